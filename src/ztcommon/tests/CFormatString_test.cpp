#include "ztcommon/CFormatString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "ztcommon/ZTLogSources.h"

using zt::test::LogCapture;
using zt::test::ScopedLogLevel;

namespace {

using Names = std::vector<CZTString>;

CFormatStringVariables MakeVariables(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  CFormatStringVariables vars;
  for (const auto& [szName, szValue] : pairs) EXPECT_TRUE(vars.AddValue(szName, szValue));
  return vars;
}

}  // namespace

TEST(CFormatString, ParsesNamesAndFillsThemIn) {
  const CFormatStringVariables vars = MakeVariables(
      {{"turn", "3"}, {"maxturns", "10"}, {"a", "A"}, {"b", "B"}, {"with space", "ws"}, {"v", "@x@"}});
  const struct {
    const char* szFormat;
    Names names;
    const char* szResult;
  } cases[] = {
      {"Turn @turn@ of @maxturns@", {"turn", "maxturns"}, "Turn 3 of 10"},
      {"50@@ off", {}, "50@ off"},
      {"@a@@b@", {"a", "b"}, "AB"},  // two adjacent variables, not an escape
      {"@a@ and @a@", {"a", "a"}, "A and A"},
      {"no variables at all", {}, "no variables at all"},
      {"", {}, ""},
      {"@@", {}, "@"},
      {"@@@@a@@@b@", {"b"}, "@@a@B"},
      {"[@with space@]", {"with space"}, "[ws]"},
      {"@v@!", {"v"}, "@x@!"},  // values are not interpreted
      {"x@@@a@", {"a"}, "x@A"},
  };
  for (const auto& c : cases) {
    LogCapture capture;
    zt::IntrusivePtr<CFormatString> spFormat(CFormatString::Parse(c.szFormat));
    ASSERT_TRUE(spFormat) << c.szFormat;
    EXPECT_EQ(spFormat->GetRefCount(), 1);
    EXPECT_EQ(spFormat->GetFormat(), c.szFormat);
    Names names = {"stale"};
    EXPECT_TRUE(spFormat->GetVariableNames(&names));
    EXPECT_EQ(names, c.names) << c.szFormat;
    CZTString strResult;
    EXPECT_TRUE(spFormat->BuildFormattedString(vars, &strResult)) << c.szFormat;
    EXPECT_EQ(strResult, c.szResult) << c.szFormat;
    EXPECT_TRUE(capture.Records().empty()) << c.szFormat;
  }
}

TEST(CFormatString, UnclosedVariableIsRefused) {
  for (const char* szFormat : {"Cost: @gold", "@", "@a@@", "ab@@@"}) {
    LogCapture capture;
    EXPECT_EQ(CFormatString::Parse(szFormat), nullptr) << szFormat;
    const auto records = capture.Records();
    ASSERT_EQ(records.size(), 1u) << szFormat;
    EXPECT_EQ(records[0].strText, "Had an extra delimiter @ in string.");
    EXPECT_EQ(records[0].strFunction, "CFormatString::Parse");
    EXPECT_EQ(records[0].strSource, "ZT Common");
    EXPECT_EQ(records[0].nLevel, 1);
  }
}

TEST(CFormatString, MissingVariableFailsAndLeavesTheOutput) {
  const CFormatStringVariables vars = MakeVariables({{"a", "A"}, {"X", "upper"}});
  zt::IntrusivePtr<CFormatString> spFormat(CFormatString::Parse("@a@ then @x@ then @missing@"));
  ASSERT_TRUE(spFormat);
  LogCapture capture;
  CZTString strOut = "untouched";
  EXPECT_FALSE(spFormat->BuildFormattedString(vars, &strOut));
  EXPECT_EQ(strOut, "untouched");
  // Names are compared exactly: "X" does not stand for "x"; the first missing one is reported.
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Variables didn't have value for variable \"x\""});
  EXPECT_EQ(capture.Records()[0].strFunction, "CFormatString::BuildFormattedString");
}

TEST(CFormatStringVariables, KeepsTheFirstValueOfAName) {
  LogCapture capture;
  CFormatStringVariables vars;
  EXPECT_TRUE(vars.AddValue("gold", "5"));
  EXPECT_FALSE(vars.AddValue("gold", "6"));
  EXPECT_TRUE(capture.Contains("Already had value for variable gold"));
  CZTString strValue;
  EXPECT_TRUE(vars.GetValue("gold", &strValue));
  EXPECT_EQ(strValue, "5");
  EXPECT_TRUE(vars.HasValue("gold"));
  EXPECT_FALSE(vars.HasValue("Gold"));

  strValue = "stale";
  EXPECT_FALSE(vars.GetValue("silver", &strValue));
  EXPECT_EQ(strValue, "stale");
  EXPECT_TRUE(capture.Contains("Didn't have value for variable silver"));
  EXPECT_EQ(capture.Records().back().strFunction, "CFormatStringVariables::GetValue");
}

TEST(CFormatStringVariables, DebugListingAtLevel7) {
  const CFormatStringVariables vars = MakeVariables({{"turn", "3"}, {"name", "Ann"}});
  LogCapture capture;
  {
    ScopedLogLevel quiet(g_LogSrc_ZTCommon, 6);
    vars.OutputDebugInfo();
    EXPECT_TRUE(capture.Records().empty());
  }
  ScopedLogLevel level(g_LogSrc_ZTCommon, 7);
  vars.OutputDebugInfo();
  std::vector<std::string> texts = capture.Texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], "Variables:");
  std::sort(texts.begin() + 1, texts.end());
  EXPECT_EQ(texts[1], "    \"name\" - > \"Ann\"");
  EXPECT_EQ(texts[2], "    \"turn\" - > \"3\"");
  EXPECT_EQ(capture.Records()[1].nLevel, 7);
}
