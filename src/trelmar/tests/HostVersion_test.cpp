// Hosts newer than the lowest supported interface version start the library too: only an older
// minor version is refused, and the version line names what the host passed.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/LogCapture.h"
#include "trelmar/TR2Extension.h"
#include "trelmar/tests/RecordingHost.h"

using zt::test::FullFunctionTable;
using zt::test::LogCapture;
using zt::test::RecordingHost;

TEST(HostVersion, TheLowestAndNewerMinorVersionsAreAccepted) {
  for (uint32_t nMinor : {4u, 5u, 9u}) {
    SCOPED_TRACE(nMinor);
    LogCapture capture;
    RecordingHost host;
    host.table.version = nMinor;
    TE2Funcs funcs = FullFunctionTable();
    EXPECT_TRUE(keltor::trelmar::InitExtension(&host.table, &funcs));
    EXPECT_EQ(funcs.version, 7u);
    EXPECT_TRUE(capture.Contains("Loaded by trelmar implementing version 2." + std::to_string(nMinor)));
    keltor::trelmar::CleanupExtension();
  }
}
