// Start and stop of the extension in-process: table checks and the versions written back, what a
// refusal leaves behind, and which log lines reach the host.
#include "trelmar/TR2Extension.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "testsupport/LogCapture.h"
#include "trelmar/CExtension.h"
#include "trelmar/CLogOutput_Extension.h"
#include "trelmar/tests/RecordingHost.h"
#include "virizorave/core/CKeltorInterface.h"
#include "virizorave/modules/CModuleItemsList.h"
#include "virizorave/modules/CXMLEltParse_keltor.h"
#include "ztcommon/ZTLogSources.h"

using keltor::trelmar::CleanupExtension;
using keltor::trelmar::InitExtension;
using zt::test::FullFunctionTable;
using zt::test::LogCapture;
using zt::test::RecordingHost;

namespace {

constexpr size_t kVersion1Size = TR2_SLOT_END(TE2Funcs, TE2_HandleInputEvent);
constexpr size_t kVersion5Size = TR2_SLOT_END(TE2Funcs, TE2_StartHeadlessClient);
constexpr size_t kVersion7Size = TR2_SLOT_END(TE2Funcs, TE2_SetFrameRenderedCallbackV7);

// An extension table inside a larger buffer of a known pattern, so that any byte written outside
// the size the host declared shows.
struct GuardedFunctionTable {
  static constexpr unsigned char kPattern = 0xA5;
  alignas(TE2Funcs) unsigned char bytes[sizeof(TE2Funcs) + 64];

  explicit GuardedFunctionTable(size_t nSize) {
    std::memset(bytes, kPattern, sizeof(bytes));
    std::memset(bytes, 0, nSize);
    Get()->size = static_cast<uint32_t>(nSize);
  }
  TE2Funcs* Get() { return reinterpret_cast<TE2Funcs*>(bytes); }
  bool PatternIntactFrom(size_t nOffset) const {
    for (size_t i = nOffset; i < sizeof(bytes); ++i)
      if (bytes[i] != kPattern) return false;
    return true;
  }
};

// Each test stops what it started while its host is still alive; the check here only catches a
// test that forgot.
class TR2ExtensionTest : public ::testing::Test {
 protected:
  void TearDown() override {
    EXPECT_EQ(CExtension::GetTRFuncs(), nullptr) << "a test left the extension running";
    EXPECT_FALSE(CLogger::Exists()) << "a test left a logger behind";
  }
};

}  // namespace

TEST_F(TR2ExtensionTest, AcceptedTableSizesGetTheirVersionAndNothingOutsideIsWritten) {
  struct Case {
    size_t nSize;
    uint32_t nVersion;
    bool bHeadless;
    bool bFrames;
  };
  const Case cases[] = {
      {kVersion1Size, 1, false, false},
      {kVersion5Size - 1, 1, false, false},
      {kVersion5Size, 5, true, false},
      {kVersion7Size - 1, 5, true, false},
      {kVersion7Size, 7, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nSize);
    RecordingHost host;
    GuardedFunctionTable guarded(c.nSize);
    // The word between the headless and frame slots belongs to the host.
    if (c.nSize >= TR2_SLOT_END(TE2Funcs, pvReserved)) guarded.Get()->pvReserved = &host;

    ASSERT_TRUE(InitExtension(&host.table, guarded.Get()));
    TE2Funcs* pFuncs = guarded.Get();
    EXPECT_EQ(pFuncs->version, c.nVersion);
    EXPECT_NE(pFuncs->TE2_GetOperationStatus, nullptr);
    EXPECT_NE(pFuncs->TE2_StartServer, nullptr);
    EXPECT_NE(pFuncs->TE2_HandleInputEvent, nullptr);
    if (c.bHeadless) {
      EXPECT_NE(pFuncs->TE2_StartHeadlessClient, nullptr);
    }
    if (c.bFrames) {
      EXPECT_NE(pFuncs->TE2_SetFrameRenderedCallbackV7, nullptr);
    }
    if (c.nSize >= TR2_SLOT_END(TE2Funcs, pvReserved)) {
      EXPECT_EQ(pFuncs->pvReserved, &host);
    }
    EXPECT_TRUE(guarded.PatternIntactFrom(c.nSize));
    CleanupExtension();
  }
}

TEST_F(TR2ExtensionTest, RefusedTablesGetTheirMessagesAndLeaveNothingBehind) {
  struct Case {
    const char* szName;
    size_t nHostSize;
    uint32_t nHostVersion;
    size_t nExtSize;
    std::vector<std::string> vecMessages;
  };
  const Case cases[] = {
      {"old host", sizeof(TRFuncs), 3, sizeof(TE2Funcs),
       {"Initializing Keltor extension", "Loaded by trelmar implementing version 2.3",
        "Tried to load keltor with an old version of trelmar.  Expected TRFuncs version 2.4, passed in 2.3.",
        "Call CExtension::Init(pTRFuncs, pTEFuncs) failed"}},
      {"short extension table", sizeof(TRFuncs), 4, kVersion1Size - 1,
       {"Initializing Keltor extension", "Loaded by trelmar implementing version 2.4",
        "Tried to load keltor with version of trelmar that doesn't support all version 1 functions.",
        "Call CExtension::Init(pTRFuncs, pTEFuncs) failed"}},
      {"host table without its version", offsetof(TRFuncs, version), 4, sizeof(TE2Funcs),
       {"Initializing Keltor extension",
        "pTRFuncs->size >= offsetof(TRFuncs, version) + sizeof(pTRFuncs->version) is false",
        "Call CExtension::Init(pTRFuncs, pTEFuncs) failed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    LogCapture capture;
    RecordingHost host;
    host.table.size = static_cast<uint32_t>(c.nHostSize);
    host.table.version = c.nHostVersion;
    GuardedFunctionTable guarded(c.nExtSize);

    EXPECT_FALSE(InitExtension(&host.table, guarded.Get()));

    std::vector<std::string> vecTexts = capture.Texts();
    // The pre-existing logger gets the standard output installed once more first.
    ASSERT_FALSE(vecTexts.empty());
    EXPECT_EQ(vecTexts.front(), "Logged through keltor");
    vecTexts.erase(vecTexts.begin());
    EXPECT_EQ(vecTexts, c.vecMessages);
    EXPECT_TRUE(host.Lines().empty()) << "a refused start reached the host";
    EXPECT_EQ(guarded.Get()->version, 0u);
    EXPECT_EQ(guarded.Get()->TE2_GetOperationStatus, nullptr);
    EXPECT_TRUE(guarded.PatternIntactFrom(c.nExtSize));
    EXPECT_EQ(CModuleItemsList::GetProcessList(), nullptr);
    EXPECT_TRUE(CXMLEltParse_keltor::GetChildParserRegistry().empty());
    EXPECT_EQ(CKeltorInterface::CRegistrar::FindByName("Script"), nullptr);
    EXPECT_EQ(CExtension::GetTRFuncs(), nullptr);

    // Nothing of the refused start is in the way of the next one.
    RecordingHost good;
    TE2Funcs funcs = FullFunctionTable();
    EXPECT_TRUE(InitExtension(&good.table, &funcs));
    EXPECT_EQ(funcs.version, 7u);
    CleanupExtension();
  }
}

TEST_F(TR2ExtensionTest, NullTablesAreRefused) {
  LogCapture capture;
  RecordingHost host;
  TE2Funcs funcs = FullFunctionTable();
  EXPECT_FALSE(InitExtension(nullptr, &funcs));
  EXPECT_TRUE(capture.Contains("Handed in NULL pTRFuncs"));
  EXPECT_FALSE(InitExtension(&host.table, nullptr));
  EXPECT_TRUE(capture.Contains("Handed in NULL pTE2Funcs"));
  EXPECT_EQ(capture.Count("Call CExtension::Init(pTRFuncs, pTEFuncs) failed"), 2u);
  EXPECT_EQ(funcs.version, 0u);
}

TEST_F(TR2ExtensionTest, LogLinesReachTheHostFromKeepingTheTableUntilCleanup) {
  ASSERT_FALSE(CLogger::Exists());
  RecordingHost host;
  TE2Funcs funcs = FullFunctionTable();

  ASSERT_TRUE(InitExtension(&host.table, &funcs));
  // Init's own lines were logged before the table was kept.
  EXPECT_TRUE(host.Lines().empty());
  ASSERT_NE(CLogOutput_Extension::GetInstance(), nullptr);

  const int32_t nLine = __LINE__ + 1;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Lost %d of %s", 3, "the modules");
  ZT_LOG(g_LogSrc_Unnamed, ZT_LOG_ERROR, "console text");
  auto vecLines = host.Lines();
  ASSERT_EQ(vecLines.size(), 1u);
  EXPECT_EQ(vecLines[0].nLevel, ZT_LOG_ERROR);
  EXPECT_EQ(vecLines[0].strFunction, "TR2ExtensionTest_LogLinesReachTheHostFromKeepingTheTableUntilCleanup_Test::TestBody");
  EXPECT_EQ(vecLines[0].strFile, "TR2Extension_test");
  EXPECT_EQ(vecLines[0].nLine, nLine);
  EXPECT_EQ(vecLines[0].strText, "Lost 3 of the modules");

  CleanupExtension();
  EXPECT_EQ(host.Texts(), (std::vector<std::string>{"Lost 3 of the modules", "Cleaning up Keltor extension"}));
  EXPECT_EQ(CLogOutput_Extension::GetInstance(), nullptr);
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "after clean-up");
  EXPECT_EQ(host.Lines().size(), 2u);
}

TEST_F(TR2ExtensionTest, RefusedStartWithoutLoggerReachesNoHostAndRemovesItsLogger) {
  ASSERT_FALSE(CLogger::Exists());
  RecordingHost host;
  host.table.version = 3;
  TE2Funcs funcs = FullFunctionTable();
  EXPECT_FALSE(InitExtension(&host.table, &funcs));
  EXPECT_TRUE(host.Lines().empty());
  EXPECT_FALSE(CLogger::Exists());
  EXPECT_EQ(CLogOutput_Extension::GetInstance(), nullptr);
}

TEST_F(TR2ExtensionTest, SecondStartIsRefusedAndTheFirstKeepsLoggingToItsHost) {
  RecordingHost first;
  TE2Funcs funcs = FullFunctionTable();
  ASSERT_TRUE(InitExtension(&first.table, &funcs));

  RecordingHost second;
  TE2Funcs funcs2 = FullFunctionTable();
  EXPECT_FALSE(InitExtension(&second.table, &funcs2));
  EXPECT_TRUE(second.Lines().empty());
  // The second call's lines, refusal included, reach the host that is still kept.
  const auto vecTexts = first.Texts();
  EXPECT_NE(std::find(vecTexts.begin(), vecTexts.end(), "Logged through keltor"), vecTexts.end());
  EXPECT_NE(std::find(vecTexts.begin(), vecTexts.end(),
                      "Tried to register a second child parser for element enumDef"),
            vecTexts.end());

  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "still here");
  EXPECT_EQ(first.Texts().back(), "still here");
  EXPECT_EQ(CExtension::GetTRFuncs(), &first.table);
  EXPECT_NE(CModuleItemsList::GetProcessList(), nullptr);
  CleanupExtension();
}

TEST_F(TR2ExtensionTest, CleanupTwiceOrWithoutStartDoesNoHarm) {
  CleanupExtension();
  CleanupExtension();
  EXPECT_FALSE(CLogger::Exists());

  RecordingHost host;
  TE2Funcs funcs = FullFunctionTable();
  ASSERT_TRUE(InitExtension(&host.table, &funcs));
  EXPECT_NE(CKeltorInterface::CRegistrar::FindByName("Default"), nullptr);
  CleanupExtension();
  const size_t nLines = host.Lines().size();
  CleanupExtension();
  EXPECT_EQ(host.Lines().size(), nLines);
  EXPECT_EQ(CModuleItemsList::GetProcessList(), nullptr);
  EXPECT_EQ(CKeltorInterface::CRegistrar::FindByName("Default"), nullptr);

  // And the extension starts again afterwards.
  TE2Funcs funcs2 = FullFunctionTable();
  EXPECT_TRUE(InitExtension(&host.table, &funcs2));
  CleanupExtension();
}

TEST_F(TR2ExtensionTest, TheNoticeTransportsInterfaceKindsComeAndGoWithTheExtension) {
  RecordingHost host;
  TE2Funcs funcs = FullFunctionTable();
  ASSERT_TRUE(InitExtension(&host.table, &funcs));
  const CKeltorInterface::CRegData* pServer = CKeltorInterface::CRegistrar::FindByName("NoticeServer");
  const CKeltorInterface::CRegData* pClient = CKeltorInterface::CRegistrar::FindByName("NoticeClient");
  ASSERT_NE(pServer, nullptr);
  ASSERT_NE(pClient, nullptr);
  // After the value kinds, whose IDs are fixed.
  EXPECT_GT(pServer->m_nID, CKeltorInterface::CRegistrar::FindByName("Default")->m_nID);
  CleanupExtension();
  EXPECT_EQ(CKeltorInterface::CRegistrar::FindByName("NoticeServer"), nullptr);
  EXPECT_EQ(CKeltorInterface::CRegistrar::FindByName("NoticeClient"), nullptr);
}
