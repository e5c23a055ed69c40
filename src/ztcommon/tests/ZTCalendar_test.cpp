#include "ztcommon/ZTCalendar.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace zt::calendar;

static_assert(DaysFromCivil(1970, 1, 1) == 0);
static_assert(DaysFromCivil(1400, 1, 1) == -208188, "usable for compile-time epochs");

TEST(ZTCalendar, KnownDatesAndTheirDayCounts) {
  const struct {
    int64_t nYear;
    int32_t nMonth, nDay;
    int64_t nDays;
  } cases[] = {
      {1970, 1, 1, 0},       {1969, 12, 31, -1},     {2000, 2, 29, 11016},  {2000, 3, 1, 11017},
      {1400, 1, 1, -208188}, {9999, 12, 31, 2932896}, {0, 3, 1, -719468},   {-1, 12, 31, -719529},
      {10000, 12, 31, 2933262},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nYear << "-" << c.nMonth << "-" << c.nDay);
    EXPECT_EQ(DaysFromCivil(c.nYear, c.nMonth, c.nDay), c.nDays);
    int64_t nYear = 0;
    int32_t nMonth = 0, nDay = 0;
    CivilFromDays(c.nDays, nYear, nMonth, nDay);
    EXPECT_EQ(nYear, c.nYear);
    EXPECT_EQ(nMonth, c.nMonth);
    EXPECT_EQ(nDay, c.nDay);
  }
}

// The standard library's calendar as the reference, day by day over the years 1300 to 10100.
TEST(ZTCalendar, AgreesWithTheStandardCalendarEveryDay) {
  namespace chr = std::chrono;
  const int64_t nFirst = DaysFromCivil(1300, 1, 1);
  const int64_t nLast = DaysFromCivil(10100, 12, 31);
  int nMismatches = 0;
  for (int64_t n = nFirst; n <= nLast && nMismatches < 5; ++n) {
    const chr::year_month_day ymd{chr::sys_days(chr::days(n))};
    int64_t nYear = 0;
    int32_t nMonth = 0, nDay = 0;
    CivilFromDays(n, nYear, nMonth, nDay);
    const bool bSame = nYear == static_cast<int>(ymd.year()) && nMonth == static_cast<int32_t>(unsigned(ymd.month())) &&
                       nDay == static_cast<int32_t>(unsigned(ymd.day())) && DaysFromCivil(nYear, nMonth, nDay) == n;
    if (!bSame) {
      ++nMismatches;
      ADD_FAILURE() << "day " << n << " gives " << nYear << "-" << nMonth << "-" << nDay;
    }
  }
}

TEST(ZTCalendar, LeapYearsAndMonthLengths) {
  for (int64_t nYear : {1600, 2000, 2004, 1996, 0, -4}) EXPECT_TRUE(IsLeapYear(nYear)) << nYear;
  for (int64_t nYear : {1700, 1800, 1900, 2100, 2001, -1}) EXPECT_FALSE(IsLeapYear(nYear)) << nYear;
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2001, 4), 30);
  EXPECT_EQ(DaysInMonth(2001, 12), 31);
  EXPECT_EQ(DaysInMonth(2001, 0), 0);
  EXPECT_EQ(DaysInMonth(2001, 13), 0);
}

TEST(ZTCalendar, IsValidDateRefusesDaysTheMonthDoesNotHave) {
  EXPECT_TRUE(IsValidDate(2000, 2, 29));
  EXPECT_FALSE(IsValidDate(1900, 2, 29));
  EXPECT_FALSE(IsValidDate(2001, 4, 31));
  EXPECT_FALSE(IsValidDate(2001, 1, 0));
  EXPECT_FALSE(IsValidDate(2001, 0, 1));
  EXPECT_FALSE(IsValidDate(2001, 13, 1));
  EXPECT_TRUE(IsValidDate(-400, 2, 29));
}

TEST(ZTCalendar, FloorDivRoundsTowardMinusInfinity) {
  EXPECT_EQ(FloorDiv(7, 2), 3);
  EXPECT_EQ(FloorDiv(-7, 2), -4);
  EXPECT_EQ(FloorDiv(-8, 2), -4);
  EXPECT_EQ(FloorDiv(7, -2), -4);
  EXPECT_EQ(FloorDiv(-7, -2), 3);
  EXPECT_EQ(FloorDiv(0, 5), 0);
}

}  // namespace
