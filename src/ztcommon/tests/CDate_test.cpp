#include "ztcommon/CDate.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <tuple>
#include <vector>

#include "testsupport/LogCapture.h"
#include "ztcommon/ZTLogSources.h"

using zt::test::LogCapture;

namespace {

constexpr int32_t kJuly4th1776 = 137516;
constexpr int32_t kLastDay = 3141084;  // 31 December 9999

}  // namespace

TEST(CDateCreate, FromYearMonthDayCountsDaysSince1400) {
  const struct {
    int nYear, nMonth, nDay;
    int32_t nExpected;
  } cases[] = {
      {1400, 1, 1, 0},         {1400, 1, 2, 1},       {1400, 3, 1, 59},  // 1400 is no leap year
      {1776, 7, 4, kJuly4th1776}, {2000, 2, 29, 219204}, {9999, 12, 31, kLastDay},
  };
  for (const auto& c : cases) {
    CDate date;
    ASSERT_TRUE(CDate::CreateFromYearMonthDay(c.nYear, c.nMonth, c.nDay, &date)) << c.nYear;
    EXPECT_EQ(date.GetDaysSince1400(), c.nExpected) << c.nYear << "-" << c.nMonth << "-" << c.nDay;
  }
}

TEST(CDateCreate, RefusalsNameTheFaultAndKeepTheOutput) {
  const struct {
    int nYear, nMonth, nDay;
    const char* szMessage;
  } cases[] = {
      {10000, 1, 1, "Got invalid year 10000"},
      {1399, 12, 31, "Got invalid year 1399"},
      {2000, 13, 1, "Got invalid month 13"},
      {2000, 0, 1, "Got invalid month 0"},
      {2000, 1, 32, "Got invalid day 32"},
      {2000, 1, 0, "Got invalid day 0"},
      {10000, 13, 32, "Got invalid year 10000"},  // the year is tested first
      {2001, 2, 29, "Got exception from underlying date library."},
      {1900, 2, 29, "Got exception from underlying date library."},
      {2000, 4, 31, "Got exception from underlying date library."},
  };
  for (const auto& c : cases) {
    LogCapture capture;
    CDate date(42);
    EXPECT_FALSE(CDate::CreateFromYearMonthDay(c.nYear, c.nMonth, c.nDay, &date)) << c.szMessage;
    EXPECT_EQ(date.GetDaysSince1400(), 42);
    const auto records = capture.Records();
    ASSERT_EQ(records.size(), 1u) << c.szMessage;
    EXPECT_EQ(records[0].strText, c.szMessage);
    EXPECT_EQ(records[0].strSource, "ZT Common");
    EXPECT_EQ(records[0].nLevel, 1);
    EXPECT_EQ(records[0].strFunction, "CDate::CreateFromYearMonthDay");
    EXPECT_EQ(records[0].strFile, "CDate");
  }

  LogCapture capture;
  EXPECT_FALSE(CDate::CreateFromYearMonthDay(2000, 1, 1, nullptr));
  EXPECT_TRUE(capture.Contains("Had NULL output object."));
}

TEST(CDateCreate, EveryDayRoundTripsThroughYearMonthDay) {
  int nPrevYear = 1399, nPrevMonth = 12, nPrevDay = 31;
  for (int32_t nDays = 0; nDays <= kLastDay; nDays += 3) {
    int nYear = 0, nMonth = 0, nDay = 0;
    ASSERT_TRUE(CDate(nDays).GetYearMonthDay(&nYear, &nMonth, &nDay)) << nDays;
    CDate back;
    ASSERT_TRUE(CDate::CreateFromYearMonthDay(nYear, nMonth, nDay, &back)) << nDays;
    ASSERT_EQ(back.GetDaysSince1400(), nDays);
    // Calendar days only move forward.
    ASSERT_GT(std::tie(nYear, nMonth, nDay), std::tie(nPrevYear, nPrevMonth, nPrevDay));
    nPrevYear = nYear, nPrevMonth = nMonth, nPrevDay = nDay;
  }
}

TEST(CDateFields, InvalidOrOutOfRangeDatesFail) {
  LogCapture capture;
  int nYear = -5;
  EXPECT_FALSE(CDate().GetYearMonthDay(&nYear, nullptr, nullptr));
  EXPECT_FALSE(CDate(-7).GetYearMonthDay(&nYear, nullptr, nullptr));
  EXPECT_EQ(nYear, -5);
  EXPECT_EQ(capture.Count("Tried to get year/month/day on invalid date."), 2u);

  // A count beyond 9999 has no calendar day.
  EXPECT_FALSE(CDate(kLastDay + 1).GetYearMonthDay(&nYear, nullptr, nullptr));
  EXPECT_FALSE(CDate(INT32_MAX).GetYearMonthDay(&nYear, nullptr, nullptr));
  EXPECT_EQ(capture.Count("Got exception from underlying date library."), 2u);

  int nMonth = 0;
  EXPECT_TRUE(CDate(kJuly4th1776).GetYearMonthDay(nullptr, &nMonth, nullptr));
  EXPECT_EQ(nMonth, 7);
}

TEST(CDateText, ReadsMonthDayYear) {
  const struct {
    const char* szText;
    int32_t nExpected;
  } cases[] = {
      {"7/4/1776", kJuly4th1776},   {"07-04-1776", kJuly4th1776}, {"7/04-1776", kJuly4th1776},
      {"12/31/1999", 219144},       {"1/1/1400", 0},              {"INVALID DATE", CDate::kInvalidDays},
      {"012/031/01999", 219144},
  };
  for (const auto& c : cases) {
    LogCapture capture;
    CDate date(5);
    EXPECT_TRUE(CDate::CreateFromString(c.szText, &date)) << c.szText;
    EXPECT_EQ(date.GetDaysSince1400(), c.nExpected) << c.szText;
    EXPECT_TRUE(capture.Records().empty()) << c.szText;
    EXPECT_TRUE(CDate::IsValidDateString(c.szText));
  }
}

TEST(CDateText, RefusesMalformedTextWithItsMessages) {
  const struct {
    const char* szText;
    std::vector<std::string> vecMessages;
  } cases[] = {
      {"1999-12-31",
       {"Got invalid year 31",
        "Error creating from year/month/day with year = 31, month = 1999, day = 12 and orginal string = 1999-12-31"}},
      {"12/31", {"Error parsing date from string 12/31.  Month ends at: 2 - Day ends at: -1 - Extra delimiter: 0"}},
      {"1/2/3/4", {"Error parsing date from string 1/2/3/4.  Month ends at: 1 - Day ends at: 3 - Extra delimiter: 1"}},
      {"ab/1/2", {"Error parsing date from string ab/1/2.  Month ends at: -1 - Day ends at: -1 - Extra delimiter: 0"}},
      {"", {"Error parsing date from string .  Month ends at: -1 - Day ends at: -1 - Extra delimiter: 0"}},
      {"/4/1776", {"Error parsing date from string /4/1776.  Month:  - Day: 4 - Year: 1776"}},
      {"4//1776", {"Error parsing date from string 4//1776.  Month: 4 - Day:  - Year: 1776"}},
      {"12/31/", {"Error parsing date from string 12/31/.  Month: 12 - Day: 31 - Year: "}},
      {"2/30/2000",
       {"Got exception from underlying date library.",
        "Error creating from year/month/day with year = 2000, month = 2, day = 30 and orginal string = 2/30/2000"}},
      {"invalid date", {"Error parsing date from string invalid date.  Month ends at: -1 - Day ends at: -1 - Extra delimiter: 0"}},
  };
  for (const auto& c : cases) {
    LogCapture capture;
    CDate date(5);
    EXPECT_FALSE(CDate::CreateFromString(c.szText, &date)) << c.szText;
    EXPECT_EQ(date.GetDaysSince1400(), 5) << c.szText;
    EXPECT_EQ(capture.Texts(), c.vecMessages) << c.szText;
  }
}

TEST(CDateText, NumberFailuresAreReportedAsCallChecks) {
  LogCapture capture;
  CDate date;
  EXPECT_FALSE(CDate::CreateFromString("12/31/19x9", &date));
  EXPECT_TRUE(capture.Contains("Call CInt::FromString(strYear, nYear) failed"));
  bool bFound = false;
  for (const auto& record : capture.Records()) {
    if (record.strText != "Call CInt::FromString(strYear, nYear) failed") continue;
    bFound = true;
    EXPECT_EQ(record.strSource, "Verification");
    EXPECT_EQ(record.strFunction, "CDate::CreateFromString");
  }
  EXPECT_TRUE(bFound);

  EXPECT_FALSE(CDate::CreateFromString("99999999999/1/2000", &date));
  EXPECT_TRUE(capture.Contains("Call CInt::FromString(strMonth, nMonth) failed"));
  EXPECT_FALSE(CDate::CreateFromString("1/2/2000", nullptr));
  EXPECT_TRUE(capture.Contains("Had NULL output object."));
}

TEST(CDateText, WritesTwoDigitMonthAndDayAndFourDigitYear) {
  const struct {
    CDate date;
    const char* szText;
    const char* szMonth;
    const char* szYear;
  } cases[] = {
      {CDate(kJuly4th1776), "07/04/1776", "Jul", "1776"},
      {CDate(0), "01/01/1400", "Jan", "1400"},
      {CDate(kLastDay), "12/31/9999", "Dec", "9999"},
      {CDate(219144), "12/31/1999", "Dec", "1999"},
  };
  for (const auto& c : cases) {
    CZTString strText, strMonth, strYear;
    EXPECT_TRUE(c.date.ConvertToString(&strText));
    EXPECT_EQ(strText, c.szText);
    EXPECT_TRUE(c.date.GetMonthAsString(&strMonth));
    EXPECT_EQ(strMonth, c.szMonth);
    EXPECT_TRUE(c.date.GetYearAsString(&strYear));
    EXPECT_EQ(strYear, c.szYear);
    CDate back;
    EXPECT_TRUE(CDate::CreateFromString(strText, &back));
    EXPECT_EQ(back, c.date);
  }

  const char* const aszMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int nMonth = 1; nMonth <= 12; ++nMonth) {
    CDate date;
    ASSERT_TRUE(CDate::CreateFromYearMonthDay(2024, nMonth, 15, &date));
    CZTString str;
    ASSERT_TRUE(date.GetMonthAsString(&str));
    EXPECT_EQ(str, aszMonths[nMonth - 1]);
  }
}

TEST(CDateText, InvalidDatesAndNullOutputs) {
  LogCapture capture;
  CZTString str = "stale";
  EXPECT_TRUE(CDate().ConvertToString(&str));
  EXPECT_EQ(str, "INVALID DATE");

  str = "stale";
  EXPECT_FALSE(CDate().GetMonthAsString(&str));
  EXPECT_FALSE(CDate().GetYearAsString(&str));
  EXPECT_EQ(str, "stale");
  EXPECT_TRUE(capture.Contains("Tried to get month from invalid date."));
  EXPECT_TRUE(capture.Contains("Tried to get year from invalid date."));

  EXPECT_FALSE(CDate(0).ConvertToString(nullptr));
  EXPECT_FALSE(CDate(0).GetMonthAsString(nullptr));
  EXPECT_FALSE(CDate(0).GetYearAsString(nullptr));
  EXPECT_EQ(capture.Count("Had NULL output string."), 3u);

  EXPECT_FALSE(CDate(kLastDay + 1).ConvertToString(&str));
  EXPECT_TRUE(capture.Contains("Couldn't get year/month/day"));
  EXPECT_EQ(str, "stale");
}

TEST(CDateText, BeginsStringMeasuresTheLeadingLiteral) {
  const struct {
    const char* szText;
    int32_t nExpected;
  } cases[] = {
      {"12/31/1999 and", 10}, {"12/31/19999", 0}, {"INVALID DATE!", 12}, {"123/1/1", 0},
      {"7-4-1776", 8},        {"/4/1776", 7},     {"1/2/3", 5},          {"1//2/3", 0},
      {"12/31", 0},           {"", 0},            {"INVALID", 0},        {"1/2/3/4", 5},
  };
  for (const auto& c : cases) EXPECT_EQ(CDate::BeginsString(c.szText), c.nExpected) << c.szText;
}

TEST(CDateDuration, ReadsIntegerSpaceDays) {
  const struct {
    const char* szText;
    bool bRead;
    int32_t nDays;
    int32_t nBegins;
  } cases[] = {
      {"5 days", true, 5, 6},        {"-2 days", true, -2, 7},       {"3 days later", true, 3, 6},
      {"12 days of", true, 12, 7},   {"+7\tdays", true, 7, 7},       {"5 day", false, 0, 0},
      {"5days", false, 0, 0},        {"5  days", false, 0, 0},       {"days", false, 0, 0},
      {"", false, 0, 0},             {"5 Days", false, 0, 0},        {"5 ", false, 0, 0},
  };
  for (const auto& c : cases) {
    LogCapture capture;
    CDateDuration duration(42);
    EXPECT_EQ(CDateDuration::CreateFromString(c.szText, &duration), c.bRead) << c.szText;
    EXPECT_EQ(duration.GetNumDays(), c.nDays) << c.szText;
    EXPECT_EQ(CDateDuration::CreateFromString(c.szText, nullptr), c.bRead) << c.szText;
    EXPECT_EQ(CDateDuration::BeginsString(c.szText), c.nBegins) << c.szText;
    EXPECT_TRUE(capture.Records().empty()) << c.szText;  // only a failing number is logged
  }
}

TEST(CDateDuration, OverflowingNumberIsACallCheck) {
  LogCapture capture;
  CDateDuration duration(42);
  EXPECT_FALSE(CDateDuration::CreateFromString("99999999999 days", &duration));
  EXPECT_EQ(duration.GetNumDays(), 0);
  EXPECT_TRUE(capture.Contains("Call CInt::FromString(rStrDuration.substr(0, nFirstNonIntChar), nNumDays) failed"));
}

TEST(CDateDuration, WritesDaysAndReadsItBack) {
  for (const int32_t nDays : {5, 1, -3, 0, INT32_MAX, INT32_MIN}) {
    CZTString str;
    ASSERT_TRUE(CDateDuration(nDays).ConvertToString(&str));
    EXPECT_EQ(str.ToStd(), std::to_string(nDays) + " days");
    CDateDuration back;
    EXPECT_TRUE(CDateDuration::CreateFromString(str, &back)) << str;
    EXPECT_EQ(back.GetNumDays(), nDays);
  }
  EXPECT_TRUE(CDateDuration(5).ConvertToString(nullptr));
}

TEST(CDateDuration, YearsToDaysTruncatesSinglePrecision) {
  const struct {
    int32_t nYears;
    int32_t nDays;
  } cases[] = {
      {10, 3652}, {1, 365}, {4, 1460}, {0, 0}, {-10, -3652}, {100, 36524},
      {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN},  // saturated
  };
  for (const auto& c : cases) EXPECT_EQ(CDateDuration::YearsToDays(c.nYears), c.nDays) << c.nYears;
}
