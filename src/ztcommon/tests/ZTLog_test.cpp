#include "ztcommon/ZTLog.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testsupport/LogCapture.h"
#include "ztcommon/CLoggerImpl.h"
#include "ztcommon/ZTLogSources.h"

using zt::test::LogCapture;
using zt::test::ScopedLogLevel;

TEST(LogLevelName, BandsByLevel) {
  const struct {
    int32_t nLevel;
    const char* szName;
  } cases[] = {{-1, "????"}, {0, "FAIL"},  {1, "ERROR"}, {3, "ERROR"}, {4, "WARN"},
               {6, "WARN"},  {7, "INFO"},  {14, "INFO"}, {15, "DEBUG"}, {100, "DEBUG"}};
  for (const auto& c : cases) EXPECT_EQ(zt_GetLogLevelName(c.nLevel), c.szName) << c.nLevel;
}

TEST(LogSources, RegisteredInOrderWithTheirDefaultLevels) {
  const auto vecSources = CLogSource::GetAllSources();
  ASSERT_GE(vecSources.size(), 37u);
  EXPECT_EQ(vecSources.front(), &g_LogSrc_KeltorTrelmarExtension);
  EXPECT_EQ(g_LogSrc_KeltorTrelmarExtension.GetID(), 0);
  EXPECT_EQ(g_LogSrc_Verification.GetID(), 3);
  EXPECT_EQ(g_LogSrc_ZTCommon.GetID(), 4);
  EXPECT_EQ(g_LogSrc_QuillXMLSystem.GetID(), 36);
  EXPECT_EQ(g_LogSrc_TrelmarExtension.GetLevel(), 15);
  EXPECT_EQ(g_LogSrc_Streaming.GetLevel(), 3);
  EXPECT_EQ(g_LogSrc_ZTCommon.GetLevel(), 7);
}

TEST(LogSources, LaterSourceOfTheSameNameTakesTheName) {
  EXPECT_NE(g_LogSrc_SceneGraphFirst.GetID(), g_LogSrc_SceneGraph.GetID());
  EXPECT_EQ(CLogSource::FindByName("Scene Graph"), &g_LogSrc_SceneGraph);
  EXPECT_EQ(CLogSource::FindByID(g_LogSrc_SceneGraphFirst.GetID()), &g_LogSrc_SceneGraphFirst);
  EXPECT_EQ(CLogSource::FindByName("No Such Source"), nullptr);
}

TEST(LogSources, DestroyedSourceLeavesBothMaps) {
  int32_t nID = -1;
  {
    CLogSource source("Short-lived", 7);
    nID = source.GetID();
    EXPECT_EQ(CLogSource::FindByName("Short-lived"), &source);
  }
  EXPECT_EQ(CLogSource::FindByName("Short-lived"), nullptr);
  EXPECT_EQ(CLogSource::FindByID(nID), nullptr);
}

TEST(LogCall, LongTextIsCutTo2047Characters) {
  LogCapture capture;
  const std::string strLong(3000, 'x');
  ZT_LOG(g_LogSrc_ZTCommon, 1, "%s", strLong.c_str());
  ASSERT_EQ(capture.Records().size(), 1u);
  EXPECT_EQ(capture.Records()[0].strText, std::string(2047, 'x'));
}

int g_nArgumentsBuilt = 0;
int BuildArgument() { return ++g_nArgumentsBuilt; }

TEST(LogCall, SiteBelowTheSourceLevelBuildsNoArgument) {
  LogCapture capture;
  g_nArgumentsBuilt = 0;
  ZT_LOG(g_LogSrc_Streaming, 4, "skipped %d", BuildArgument());
  EXPECT_EQ(g_nArgumentsBuilt, 0);
  EXPECT_TRUE(capture.Records().empty());

  ZT_LOG(g_LogSrc_Streaming, 1, "kept %d", BuildArgument());
  EXPECT_EQ(g_nArgumentsBuilt, 1);
  ASSERT_EQ(capture.Records().size(), 1u);
  const auto record = capture.Records()[0];
  EXPECT_EQ(record.strText, "kept 1");
  EXPECT_EQ(record.strSource, "Streaming");
  EXPECT_EQ(record.nLevel, 1);
  EXPECT_EQ(record.strFile, "ZTLog_test");
  EXPECT_GT(record.nLine, 0);
}

TEST(LogCall, WithoutLoggerTheMessageIsDropped) {
  ASSERT_FALSE(CLogger::Exists());
  zt_Log(&g_LogSrc_ZTCommon, 1, zt::LogSite("f", "file", 1), "%s", "nobody hears this");
  CLogger::ReportOutOfMemory();
  CLogger::RestartClock();
}

TEST(Logger, SecondInstanceLeavesTheFirstInCharge) {
  LogCapture capture;
  CLogger* pFirst = CLogger::GetInstance();
  {
    CLoggerImpl second;
    EXPECT_EQ(CLogger::GetInstance(), pFirst);
  }
  EXPECT_EQ(CLogger::GetInstance(), pFirst);
  ASSERT_EQ(capture.Count("A CLogger instance already exists."), 1u);
  const auto record = capture.Records()[0];
  EXPECT_EQ(record.strSource, "");
  EXPECT_EQ(record.nLevel, 7);
  EXPECT_EQ(record.strFunction, "CLogger::CLogger");
  EXPECT_EQ(record.strFile, "CLogger");
}

namespace {
bool CheckPositive(int n) { return ZT_CHECK(n > 0); }
bool CheckPointer(const int* pValue) { return ZT_CHECK_NOT_NULL(pValue); }
bool CheckHandedIn(const int* pArgument) { return ZT_CHECK_HANDED_IN(pArgument); }
}  // namespace

TEST(CheckReports, MessageShapes) {
  LogCapture capture;
  const struct {
    ZTCheckReporter pfn;
    const char* szExpected;
  } cases[] = {{&zt_LogIsFalse, "expr is false"},
               {&zt_LogIsNull, "expr is NULL"},
               {&zt_LogHandedInNull, "Handed in NULL expr"},
               {&zt_LogCreationFailed, "Creation of expr failed"},
               {&zt_LogCallFailed, "Call expr failed"},
               {&zt_LogAssertFailed, "Assert 'expr' failed"}};
  for (const auto& c : cases) {
    capture.Clear();
    c.pfn("expr", zt::LogSite("Class::Method", "File", 12));
    ASSERT_EQ(capture.Records().size(), 1u);
    const auto record = capture.Records()[0];
    EXPECT_EQ(record.strText, c.szExpected);
    EXPECT_EQ(record.strSource, "Verification");
    EXPECT_EQ(record.nLevel, 1);
    EXPECT_EQ(record.strFunction, "Class::Method");
  }
}

TEST(CheckReports, ChecksEvaluateToTheConditionAndReportFailures) {
  LogCapture capture;
  int nValue = 1;
  EXPECT_TRUE(CheckPositive(1));
  EXPECT_TRUE(CheckPointer(&nValue));
  EXPECT_TRUE(CheckHandedIn(&nValue));
  EXPECT_TRUE(capture.Records().empty());

  EXPECT_FALSE(CheckPositive(0));
  EXPECT_FALSE(CheckPointer(nullptr));
  EXPECT_FALSE(CheckHandedIn(nullptr));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"n > 0 is false", "pValue is NULL",
                                                       "Handed in NULL pArgument"}));
  EXPECT_EQ(capture.Records()[0].strFunction, "CheckPositive");
}

TEST(CheckReports, SilentWhenVerificationIsBelowLevelOne) {
  LogCapture capture;
  ScopedLogLevel quiet(g_LogSrc_Verification, 0);
  EXPECT_FALSE(CheckPositive(-5));
  EXPECT_TRUE(capture.Records().empty());
}

TEST(SiteNames, FunctionNamesFromSignatures) {
  const struct {
    const char* szPretty;
    const char* szExpected;
  } cases[] = {
      {"static bool CMemPool::Free(void*)", "CMemPool::Free"},
      {"void keltor::virizorave::CKeltorPool::InitPool()", "CKeltorPool::InitPool"},
      {"int main()", "main"},
      {"CZTString::ToUCS2::ToUCS2(const CZTString&)", "CZTString::ToUCS2::ToUCS2"},
      {"void KeltorPtr<T>::Reset() [with T = CKVInt]", "KeltorPtr::Reset"},
      {"bool CFoo::operator()(int)", "CFoo::operator()"},
      {"std::map<int, std::vector<char> > zt::MakeMap(int)", "MakeMap"},
      {"const char* CLogSource::GetName() const", "CLogSource::GetName"},
      {"void {anonymous}::Helper()", "Helper"},
      // The same functions as clang writes them.
      {"void (anonymous namespace)::Helper()", "Helper"},
      {"void (anonymous namespace)::Anon::M()", "Anon::M"},
      {"void KeltorPtr<CKVInt>::Reset() [T = CKVInt]", "KeltorPtr::Reset"},
      // Lambdas are named after the function around them, or not at all.
      {"{anonymous}::Helper()::<lambda(int)>", "Helper"},
      {"auto (anonymous namespace)::Helper()::(anonymous class)::operator()(int) const", "Helper"},
      {"zt::CFoo::L()::<lambda(auto:1)> [with auto:1 = int]", "CFoo::L"},
      {"auto zt::CFoo::L()::(anonymous class)::operator()(auto) const [x:auto = int]", "CFoo::L"},
      {"<lambda()>", ""},
      {"auto (anonymous class)::operator()() const", ""},
  };
  for (const auto& c : cases) EXPECT_STREQ(zt_FunctionName(c.szPretty).szText, c.szExpected) << c.szPretty;
}

TEST(SiteNames, FileBaseNameWithoutExtension) {
  EXPECT_STREQ(zt_FileName("/work/src/ztcommon/CMemPool.cpp").szText, "CMemPool");
  EXPECT_STREQ(zt_FileName("CZTString.h").szText, "CZTString");
  EXPECT_STREQ(zt_FileName("").szText, "");
}

// A helper that reports for its caller, the way helpers across the code base take their site.
namespace {
void ReportForCaller(const char* szText, const zt::LogSite& site = zt::LogSite()) {
  ZT_LOG_AT(g_LogSrc_ZTCommon, 1, site, "%s", szText);
}

template <typename T>
struct SiteHolder {
  int32_t ReportHere() {
    const int32_t nLine = __LINE__ + 1;
    ReportForCaller("from a template member");
    return nLine;
  }
  // The site's name and the name __PRETTY_FUNCTION__ gives, in one function.
  static std::pair<std::string, std::string> Names(const T&) {
    return {zt::LogSite().FunctionName().szText, zt_FunctionName(__PRETTY_FUNCTION__).szText};
  }
};

constexpr zt::LogSiteName kFixedSite{"CKeltorPool::InitPool", "CKeltorPool"};
}  // namespace

TEST(LogSite, DefaultedParameterNamesTheCallersFunctionFileAndLine) {
  LogCapture capture;
  const int32_t nLine = SiteHolder<int>().ReportHere();
  ASSERT_EQ(capture.Records().size(), 1u);
  const auto record = capture.Records()[0];
  EXPECT_EQ(record.strFunction, "SiteHolder::ReportHere");
  EXPECT_EQ(record.strFile, "ZTLog_test");
  EXPECT_EQ(record.nLine, nLine);
}

// Names come from std::source_location where they used to come from __PRETTY_FUNCTION__; a compiler
// whose two texts differ would rename every log line.
TEST(LogSite, SourceLocationGivesTheSameNamesAsThePrettyFunction) {
  const auto [strSite, strPretty] = SiteHolder<std::string>::Names(std::string());
  EXPECT_EQ(strSite, "SiteHolder::Names");
  EXPECT_EQ(strSite, strPretty);
  const auto inLambda = [] {
    return std::make_pair(std::string(zt::LogSite().FunctionName().szText),
                          std::string(zt_FunctionName(__PRETTY_FUNCTION__).szText));
  };
  EXPECT_EQ(inLambda().first, inLambda().second);
}

TEST(LogSite, NamedSitesShowTheirNamesAsGivenAtTheReportingLine) {
  LogCapture capture;
  const int32_t nLine = __LINE__ + 1;
  zt_LogCallFailed("RegisterBootstrapTypes()", kFixedSite);
  ReportForCaller("explicit", zt::LogSite("keltor::builtins::Query_abs", "Builtins.cpp", 7));
  ASSERT_EQ(capture.Records().size(), 2u);
  EXPECT_EQ(capture.Records()[0].strText, "Call RegisterBootstrapTypes() failed");
  EXPECT_EQ(capture.Records()[0].strFunction, "CKeltorPool::InitPool");
  EXPECT_EQ(capture.Records()[0].strFile, "CKeltorPool");
  EXPECT_EQ(capture.Records()[0].nLine, nLine);
  // Verbatim: neither the namespaces nor the extension are taken off a fixed name.
  EXPECT_EQ(capture.Records()[1].strFunction, "keltor::builtins::Query_abs");
  EXPECT_EQ(capture.Records()[1].strFile, "Builtins.cpp");
  EXPECT_EQ(capture.Records()[1].nLine, 7);
}

TEST(LogSite, InFileKeepsTheCallersFunctionUnderAFixedFile) {
  LogCapture capture;
  const zt::LogSite site;
  const int32_t nLine = __LINE__ + 1;
  zt_LogIsNull("lvPropName", site.InFile("CKeltorPool"));
  ASSERT_EQ(capture.Records().size(), 1u);
  EXPECT_EQ(capture.Records()[0].strFunction,
            "LogSite_InFileKeepsTheCallersFunctionUnderAFixedFile_Test::TestBody");
  EXPECT_EQ(capture.Records()[0].strFile, "CKeltorPool");
  EXPECT_EQ(capture.Records()[0].nLine, nLine);
}

TEST(CheckReports, ExpressionTextIsTheViewNotTheStringBehindIt) {
  LogCapture capture;
  const std::string_view svExpr = std::string_view("n > 0 && more text", 5);
  zt_LogIsFalse(svExpr);
  ASSERT_EQ(capture.Texts(), (std::vector<std::string>{"n > 0 is false"}));
}
