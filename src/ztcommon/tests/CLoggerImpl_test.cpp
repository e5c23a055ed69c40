#include "ztcommon/CLoggerImpl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/DebugOutput.h"
#include "testsupport/TempDir.h"
#include "ztcommon/ZTLogSources.h"

using namespace std::chrono_literals;

namespace {

class RecordingOutput : public CLogOutput {
 public:
  void WriteLine(const CZTString& strLine) override { m_vecLines.push_back(strLine.ToStd()); }
  std::vector<std::string> m_vecLines;
};

// Collects what reaches the debugger output stand-in.
class DebugOutputCapture {
 public:
  DebugOutputCapture() {
    m_previous = zt::platform::SetDebugOutputSink([this](std::string_view text) { m_vecTexts.emplace_back(text); });
  }
  ~DebugOutputCapture() { zt::platform::SetDebugOutputSink(std::move(m_previous)); }
  std::vector<std::string> m_vecTexts;

 private:
  zt::platform::DebugOutputSink m_previous;
};

std::string Format(CLogFormat& rFormat, const CLogSource* pSource, std::chrono::microseconds elapsed, int32_t nLevel,
                   const char* szFunction, const char* szFile, int32_t nLine, const char* szText) {
  return rFormat.FormatLogMessage(pSource, elapsed, nLevel, szFunction, szFile, nLine, szText).ToStd();
}

}  // namespace

TEST(LogFormatStd, ColumnsOfTheStandardOutput) {
  CLogFormat_Std format(10, 0, 6, 50, false);
  EXPECT_EQ(Format(format, &g_LogSrc_ZTCommon, 1234ms, 1, "CZTString::FromUTF8", "CZTString", 44,
                   "Invalid UTF-8 encoding detected."),
            "00:00:01.234 ERROR(1)    44 CZTString::FromUTF8                               "
            "Invalid UTF-8 encoding detected.\n");
}

TEST(LogFormatStd, ColumnsOfTheFileOutput) {
  CLogFormat_Std format(10, 40, 6, 53, false);
  EXPECT_EQ(Format(format, &g_LogSrc_ZTCommon, 3723004ms, 7, "CMemPool::Alloc", "CMemPool", 1234, "text"),
            "01:02:03.004 INFO(7)   CMemPool" + std::string(32, ' ') + "1234 CMemPool::Alloc" +
                std::string(38, ' ') + "text\n");
}

TEST(LogFormatStd, EdgesOfTheColumns) {
  CLogFormat_Std format(10, 0, 6, 50, false);
  // A level name and number longer than the column are cut.
  EXPECT_EQ(Format(format, nullptr, 0ms, 123, "", "", 7, "t"), "00:00:00.000 DEBUG(123    7 t\n");
  EXPECT_EQ(FormatElapsedTime(std::chrono::hours(100)), "100:00:00.000");
  // Empty function and tiny widths leave their columns out.
  CLogFormat_Std bare(1, 2, 1, 3, false);
  EXPECT_EQ(Format(bare, nullptr, 61001ms, 1, "F::G", "File", 3, "t"), "00:01:01.001 t\n");
}

TEST(LogFormatStd, WallClockSwitchStaysOnOnceAsked) {
  // The switch is process-wide: later tests expect elapsed-time stamps again.
  struct Restore {
    ~Restore() { CLogFormat_Std::RestoreWallClock(bWas); }
    bool bWas = CLogFormat_Std::UsesWallClock();
  } restore;
  CLogFormat_Std elapsedFormat(10, 0, 6, 50, false);
  EXPECT_EQ(Format(elapsedFormat, nullptr, 0ms, 7, "", "", 1, "t").substr(0, 13), "00:00:00.000 ");
  CLogFormat_Std wallFormat(10, 0, 6, 50, true);
  const std::string strLine = Format(elapsedFormat, nullptr, 0ms, 7, "", "", 1, "t");
  // "20261217T182344" and perhaps ".123456": the ISO basic form of the local time.
  EXPECT_EQ(strLine[8], 'T') << strLine;
  EXPECT_TRUE(CLogFormat_Std::UsesWallClock());
}

TEST(LogFormatCLI, LineBreakForAllButTheUnnamedSource) {
  CLogFormat_CLI format;
  EXPECT_EQ(Format(format, &g_LogSrc_ZTCommon, 5s, 1, "F", "File", 3, "text"), "text\n");
  EXPECT_EQ(Format(format, &g_LogSrc_Unnamed, 5s, 1, "F", "File", 3, "raw"), "raw");
}

TEST(LogOutput, WithoutFormatWritesTheShortLine) {
  RecordingOutput output;
  output.Log(&g_LogSrc_ZTCommon, 0ms, 7, "Bar::Baz", "Foo", 12, "text");
  EXPECT_EQ(output.m_vecLines, std::vector<std::string>{"Foo(12): Bar::Baz text"});
}

TEST(LogOutput, SourceFilter) {
  const CLogSource& rFive = *CLogSource::FindByID(5);
  const CLogSource& rSix = *CLogSource::FindByID(6);
  {
    RecordingOutput output;  // the include set wins over the exclude set and shuts out the rest
    output.AddIncludedSource(&rFive);
    output.AddExcludedSource(&rFive);
    EXPECT_TRUE(output.AcceptsSource(&rFive));
    EXPECT_FALSE(output.AcceptsSource(&rSix));
  }
  {
    RecordingOutput output;
    output.AddExcludedSource(&rFive);
    EXPECT_FALSE(output.AcceptsSource(&rFive));
    EXPECT_TRUE(output.AcceptsSource(&rSix));
  }
}

TEST(Logger, FansOutToAcceptingOutputs) {
  CLoggerImpl logger;
  auto spAll = std::make_shared<RecordingOutput>();
  auto spOnlyMath = std::make_shared<RecordingOutput>();
  spOnlyMath->AddIncludedSource(&g_LogSrc_Math);
  CLogger::AddOutput(spAll);
  CLogger::AddOutput(spOnlyMath);
  CLogger::AddOutput(spAll);  // once in the set however often added

  zt_Log(&g_LogSrc_ZTCommon, 1, zt::LogSite("F", "File", 1), "common");
  zt_Log(&g_LogSrc_Math, 1, zt::LogSite("F", "File", 2), "math");
  EXPECT_EQ(spAll->m_vecLines, (std::vector<std::string>{"File(1): F common", "File(2): F math"}));
  EXPECT_EQ(spOnlyMath->m_vecLines, (std::vector<std::string>{"File(2): F math"}));

  CLogger::RemoveOutput(spAll);
  zt_Log(&g_LogSrc_Math, 1, zt::LogSite("F", "File", 3), "later");
  EXPECT_EQ(spAll->m_vecLines.size(), 2u);
  EXPECT_EQ(spOnlyMath->m_vecLines.size(), 2u);
}

TEST(Logger, LinesStayWholeUnderConcurrentLogging) {
  CLoggerImpl logger;
  auto spOutput = std::make_shared<RecordingOutput>();
  spOutput->SetFormat(std::make_shared<CLogFormat_CLI>());
  CLogger::AddOutput(spOutput);
  std::vector<std::thread> vecThreads;
  for (int t = 0; t < 4; ++t)
    vecThreads.emplace_back([t] {
      for (int i = 0; i < 500; ++i) zt_Log(&g_LogSrc_ZTCommon, 7, zt::LogSite("F", "File", i), "thread %d line %d", t,
                                           i);
    });
  // Outputs come and go while others log.
  for (int i = 0; i < 200; ++i) {
    auto spTransient = std::make_shared<RecordingOutput>();
    CLogger::AddOutput(spTransient);
    CLogger::RemoveOutput(spTransient);
  }
  for (auto& thread : vecThreads) thread.join();
  ASSERT_EQ(spOutput->m_vecLines.size(), 2000u);
  for (const auto& strLine : spOutput->m_vecLines) EXPECT_EQ(strLine.rfind("thread ", 0), 0u) << strLine;
}

TEST(StdOutput, InstallCountsAndTheUnnamedSource) {
  CLoggerImpl logger;
  DebugOutputCapture debug;
  CLogOutput_Std::Install();
  zt_Log(&g_LogSrc_ZTCommon, 1, zt::LogSite("F::G", "File", 9), "shown");
  zt_Log(&g_LogSrc_Unnamed, 1, zt::LogSite("F::G", "File", 9), "console text");
  ASSERT_EQ(debug.m_vecTexts.size(), 1u);
  EXPECT_NE(debug.m_vecTexts[0].find("ERROR(1)     9 F::G"), std::string::npos) << debug.m_vecTexts[0];

  CLogOutput_Std::Uninstall();
  zt_Log(&g_LogSrc_ZTCommon, 1, zt::LogSite("F::G", "File", 9), "not shown");
  EXPECT_EQ(debug.m_vecTexts.size(), 1u);

  CLogOutput_Std::Install();
  zt_Log(&g_LogSrc_ZTCommon, 1, zt::LogSite("F::G", "File", 9), "shown again");
  EXPECT_EQ(debug.m_vecTexts.size(), 2u);
  CLogOutput_Std::Uninstall();
}

TEST(StdOutput, StandardOutputOnRequest) {
  CLoggerImpl logger;
  DebugOutputCapture debug;
  testing::internal::CaptureStdout();
  CLogOutput_Std::InstallStdOut(10, 0, 6, 50, false);
  zt_Log(&g_LogSrc_ZTCommon, 4, zt::LogSite("F::G", "File", 2), "to stdout");
  CLogOutput_Std::UninstallStdOut();
  zt_Log(&g_LogSrc_ZTCommon, 4, zt::LogSite("F::G", "File", 2), "nowhere");
  const std::string strOut = testing::internal::GetCapturedStdout();
  EXPECT_NE(strOut.find("WARN(4)"), std::string::npos);
  EXPECT_NE(strOut.find("to stdout\n"), std::string::npos);
  EXPECT_EQ(strOut.find("nowhere"), std::string::npos);
}

TEST(FatalErrorLog, FailLineCreatesTheLogAndReachesTheOutputs) {
  ForgetFatalErrorOutput();
  zt::test::TempDir dir;
  setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
  CLoggerImpl logger;
  DebugOutputCapture debug;
  auto spOutput = std::make_shared<RecordingOutput>();
  CLogger::AddOutput(spOutput);

  zt_Log(&g_LogSrc_ZTCommon, 0, zt::LogSite("CMemPool::Alloc", "CMemPool", 77),
         "Failed to allocate block of size %d bytes", 64);
  zt_Log(&g_LogSrc_ZTCommon, 1, zt::LogSite("F", "File", 1), "not fatal");
  zt_Log(&g_LogSrc_ZTCommon, 0, zt::LogSite("F", "File", 2), "second fatal");
  unsetenv("XDG_DATA_HOME");

  EXPECT_EQ(spOutput->m_vecLines.size(), 3u);
  const auto folder = dir.Path() / "Keltor";
  std::vector<std::filesystem::path> vecFiles;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) vecFiles.push_back(entry.path());
  ASSERT_EQ(vecFiles.size(), 1u);
  const std::string strName = vecFiles[0].filename().string();
  EXPECT_EQ(strName.rfind("FatalErrors_", 0), 0u);
  EXPECT_EQ(strName.substr(strName.size() - 4), ".log");

  std::ifstream file(vecFiles[0]);
  std::stringstream contents;
  contents << file.rdbuf();
  const std::string strContents = contents.str();
  EXPECT_NE(strContents.find(" FAIL(0)   CMemPool" + std::string(32, ' ') + "  77 CMemPool::Alloc" +
                             std::string(38, ' ') + "Failed to allocate block of size 64 bytes\n"),
            std::string::npos)
      << strContents;
  EXPECT_NE(strContents.find("second fatal\n"), std::string::npos);
  EXPECT_EQ(strContents.find("not fatal"), std::string::npos);
  ASSERT_FALSE(debug.m_vecTexts.empty());
  EXPECT_EQ(debug.m_vecTexts[0].rfind("Fatal error(s) will be written to: ", 0), 0u);
  ForgetFatalErrorOutput();
}

TEST(FatalErrorLog, UnusableFolderIsReportedAndRetriedLater) {
  ForgetFatalErrorOutput();
  zt::test::TempDir dir;
  const auto blocker = dir.Path() / "file";
  std::ofstream(blocker) << "x";
  setenv("XDG_DATA_HOME", blocker.c_str(), 1);  // a file where the folder should be
  DebugOutputCapture debug;
  EXPECT_EQ(GetFatalErrorOutput(), nullptr);
  unsetenv("XDG_DATA_HOME");
  ASSERT_FALSE(debug.m_vecTexts.empty());
  EXPECT_EQ(debug.m_vecTexts.back(), "SHGetFolderPathW FAILED in GetFatalErrorOutput() itself...\r\n");

  setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
  EXPECT_NE(GetFatalErrorOutput(), nullptr);
  unsetenv("XDG_DATA_HOME");
  ForgetFatalErrorOutput();
}
