// The proleptic Gregorian calendar as plain day arithmetic, the one implementation behind the
// calendar dates (CDate) and the engine's date-time values. A day is counted from 1 January 1970,
// negative before it; years are astronomical (0 is 1 BC). No range is imposed: callers keep their
// own bounds.
//
//   int64_t nDays = zt::calendar::DaysFromCivil(1400, 1, 1);   // -208188
//   zt::calendar::CivilFromDays(nDays + 59, nYear, nMonth, nDay);   // 1400-03-01 (not a leap year)
//
// Everything is constexpr, so callers can fix their epochs at compile time.
#pragma once

#include <cstdint>

namespace zt::calendar {

// a / b rounded toward minus infinity. REQUIRES: b != 0.
constexpr int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

constexpr bool IsLeapYear(int64_t nYear) { return (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0; }

// 28 to 31; 0 for a month outside 1 to 12.
constexpr int32_t DaysInMonth(int64_t nYear, int32_t nMonth) {
  constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (nMonth < 1 || nMonth > 12) return 0;
  return kDays[nMonth - 1] + (nMonth == 2 && IsLeapYear(nYear) ? 1 : 0);
}

// A month from 1 to 12 and a day that month has.
constexpr bool IsValidDate(int64_t nYear, int32_t nMonth, int32_t nDay) {
  return nDay >= 1 && nDay <= DaysInMonth(nYear, nMonth);
}

// The day count of a date. REQUIRES: nMonth from 1 to 12; a day past the month's end counts on
// into the next.
constexpr int64_t DaysFromCivil(int64_t nYear, int32_t nMonth, int32_t nDay) {
  // Years start on 1 March here, so the leap day is the last day of its year.
  const int64_t y = nYear - (nMonth <= 2);
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (nMonth + (nMonth > 2 ? -3 : 9)) + 2) / 5 + nDay - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The date of a day count.
constexpr void CivilFromDays(int64_t n64Days, int64_t& rnYear, int32_t& rnMonth, int32_t& rnDay) {
  const int64_t z = n64Days + 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  rnDay = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  rnMonth = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  rnYear = yoe + era * 400 + (rnMonth <= 2);
}

}  // namespace zt::calendar
