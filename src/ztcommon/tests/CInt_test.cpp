#include "ztcommon/CInt.h"

#include <gtest/gtest.h>

#include <string>

#include "testsupport/LogCapture.h"
#include "ztcommon/ZTLogSources.h"

using zt::test::LogCapture;

TEST(IntText, WritesPlainDecimal) {
  const struct {
    int32_t n;
    const char* szText;
  } cases[] = {{0, "0"}, {7, "7"}, {-7, "-7"}, {1234567, "1234567"}, {INT32_MIN, "-2147483648"}, {INT32_MAX, "2147483647"}};
  for (const auto& c : cases) {
    CZTString str = "junk";
    EXPECT_TRUE(CInt::ToString(c.n, str));
    EXPECT_EQ(str, c.szText);
  }
  CZTString str;
  EXPECT_TRUE(CInt64::ToString(INT64_MIN, str));
  EXPECT_EQ(str, "-9223372036854775808");
  EXPECT_TRUE(CInt64::ToString(1234567890123LL, str));
  EXPECT_EQ(str, "1234567890123");
}

TEST(IntText, ParsesSignedDecimalAndKeywords) {
  const struct {
    const char* szText;
    int32_t n;
  } cases[] = {{"INT_MIN", INT32_MIN}, {"INT_MAX", INT32_MAX}, {"-2147483648", INT32_MIN}, {"2147483647", INT32_MAX},
               {"+7", 7},             {"-7", -7},             {"007", 7},                  {"-0", 0}};
  LogCapture capture;
  for (const auto& c : cases) {
    int32_t n = 99;
    EXPECT_TRUE(CInt::FromString(c.szText, n)) << c.szText;
    EXPECT_EQ(n, c.n) << c.szText;
  }
  EXPECT_TRUE(capture.Texts().empty());
}

TEST(IntText, RefusesAnythingButOneWholeInteger) {
  const char* cases[] = {"",   " 7", "7 ", "0x10", "-",   "+",     "+-1", "--1",         "++1",        "1e3",
                         "7a", "1.5", "int_max", "INT_MINX", "2147483648", "-2147483649", "99999999999999999999"};
  for (const char* szText : cases) {
    LogCapture capture;
    int32_t n = 99;
    EXPECT_FALSE(CInt::FromString(szText, n)) << '"' << szText << '"';
    EXPECT_EQ(n, 0) << '"' << szText << '"';
    const auto records = capture.Records();
    ASSERT_EQ(records.size(), 1u) << '"' << szText << '"';
    EXPECT_EQ(records[0].strText, "Couldn't cast '" + std::string(szText) + "' to an int");
    EXPECT_EQ(records[0].strSource, "ZT Common");
    EXPECT_EQ(records[0].nLevel, 1);
    EXPECT_EQ(records[0].strFunction, "CInt::FromString");
    EXPECT_EQ(records[0].strFile, "CInt");
  }
}

TEST(IntText, RefusalIsSilentBelowLevel1) {
  LogCapture capture;
  zt::test::ScopedLogLevel level(g_LogSrc_ZTCommon, 0);
  int32_t n = 99;
  EXPECT_FALSE(CInt::FromString("x", n));
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(capture.Texts().empty());
}

TEST(Int64Text, ParsesWithTheWiderRange) {
  const struct {
    const char* szText;
    int64_t n;
  } cases[] = {{"I64_MAX", INT64_MAX},
               {"I64_MIN", INT64_MIN},
               {"9223372036854775807", INT64_MAX},
               {"-9223372036854775808", INT64_MIN},
               {"+2147483648", 2147483648LL}};
  for (const auto& c : cases) {
    int64_t n = 99;
    EXPECT_TRUE(CInt64::FromString(c.szText, n)) << c.szText;
    EXPECT_EQ(n, c.n) << c.szText;
  }
}

TEST(Int64Text, RefusalsLogTheirOwnMessages) {
  LogCapture capture;
  int64_t n = 99;
  EXPECT_FALSE(CInt64::FromString("", n));
  EXPECT_EQ(n, 0);
  auto records = capture.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].strText, "rStrValue.length() is false");
  EXPECT_EQ(records[0].strSource, "Verification");
  EXPECT_EQ(records[0].strFunction, "CInt64::FromString");
  EXPECT_EQ(records[0].strFile, "CInt64");
  capture.Clear();

  for (const char* szText : {"9223372036854775808", "INT_MAX", " 1", "1-"}) {
    n = 99;
    EXPECT_FALSE(CInt64::FromString(szText, n)) << szText;
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(capture.Contains("Couldn't cast '" + std::string(szText) + "' to an int64")) << szText;
  }
}

TEST(IntBeginsString, CountsTheLeadingInteger) {
  const struct {
    const char* szText;
    int32_t nLength;
  } cases[] = {{"", 0},        {"-42abc", 3}, {"+-1", 0},       {"x1", 0},      {"123", 3},     {"INT_MAXIMUM", 7},
               {"INT_MIN", 7}, {"INT_MI", 0}, {"INT_MIN-5", 7}, {"+", 0},       {"007 ", 3},    {" 5", 0}};
  for (const auto& c : cases) EXPECT_EQ(CInt::BeginsString(c.szText), c.nLength) << '"' << c.szText << '"';
}

TEST(IntOrdinalSuffix, FollowsTheTensAndUnits) {
  const struct {
    int32_t n;
    const char* szSuffix;
  } cases[] = {{1, "st"},   {2, "nd"},   {3, "rd"},   {4, "th"},   {11, "th"},  {12, "th"},     {13, "th"},
               {21, "st"},  {22, "nd"},  {23, "rd"},  {101, "st"}, {111, "th"}, {112, "th"},    {0, "th"},
               {-1, "th"},  {-11, "th"}, {1001, "st"}, {INT32_MAX, "th"}, {INT32_MIN, "th"}};
  for (const auto& c : cases) {
    CZTString str;
    CInt::GetOrdinalSuffix(str, c.n);
    EXPECT_EQ(str, c.szSuffix) << c.n;
  }
}
