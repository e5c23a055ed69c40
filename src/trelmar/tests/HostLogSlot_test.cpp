// A host that hands over a table without a log service: the library keeps running, its lines go
// nowhere, and the missing service is not itself reported (which would only log into the same void).
#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "trelmar/CExtension.h"
#include "trelmar/TR2Extension.h"
#include "trelmar/tests/RecordingHost.h"
#include "ztcommon/ZTLogSources.h"

using zt::test::FullFunctionTable;
using zt::test::LogCapture;
using zt::test::RecordingHost;

TEST(HostLogSlot, ANullLogServiceDropsLinesSilently) {
  RecordingHost host;
  host.table.TR2_LogMessage = nullptr;
  TE2Funcs funcs = FullFunctionTable();
  ASSERT_TRUE(keltor::trelmar::InitExtension(&host.table, &funcs));

  {
    LogCapture capture;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "nobody hears this");
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"nobody hears this"});
    EXPECT_FALSE(CExtension::HostLogMessage(ZT_LOG_ERROR, "f", "g", 1, "direct"));
    EXPECT_EQ(capture.Texts().size(), 1u);
  }
  // The other services of the same table still work.
  EXPECT_EQ(funcs.TE2_GetOperationStatus(nullptr), 2);
  EXPECT_TRUE(CExtension::TR2_SetServerFailErrorCode(nullptr, 3));
  EXPECT_EQ(host.nServiceCalls, 1);

  keltor::trelmar::CleanupExtension();
  EXPECT_TRUE(host.Lines().empty());
  EXPECT_FALSE(CLogger::Exists());
}
