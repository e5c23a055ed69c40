// CDate: a Gregorian calendar day from 1 January 1400 to 31 December 9999, kept as the number of
// days since 1 January 1400; CDateDuration: a whole number of days. Their text forms are
// "MM/DD/YYYY" (read also with "-" and without leading zeros) and "<n> days".
//
//   CDate date;
//   if (CDate::CreateFromString("7/4/1776", &date)) date.ConvertToString(&str);   // "07/04/1776"
//   CDateDuration duration;
//   CDateDuration::CreateFromString("3 days later", &duration);                   // 3 days
//
// Failures are logged through "ZT Common" and leave the output as it was.
#pragma once

#include <cstdint>

#include "ztcommon/CZTString.h"

class CStringStateTable;

class CDate {
 public:
  static constexpr const char* kInvalidText = "INVALID DATE";
  static constexpr int32_t kInvalidDays = -1;

  CDate() = default;  // the invalid date
  explicit CDate(int32_t nDaysSince1400) : m_nDays(nDaysSince1400) {}

  static bool CreateFromYearMonthDay(int nYear, int nMonth, int nDay, CDate* pDate);
  // Month, day and year, in that order, separated by "/" or "-"; or "INVALID DATE".
  static bool CreateFromString(const CZTString& str, CDate* pDate);
  static bool IsValidDateString(const CZTString& str);
  // The length of the date literal at the start of the text, 0 when there is none.
  static int32_t BeginsString(const CZTString& str);

  // Any of the pointers may be null.
  bool GetYearMonthDay(int* pYear, int* pMonth, int* pDay) const;
  // "MM/DD/YYYY", or "INVALID DATE".
  bool ConvertToString(CZTString* pStr) const;
  // "Jan" to "Dec".
  bool GetMonthAsString(CZTString* pStr) const;
  // Four digits.
  bool GetYearAsString(CZTString* pStr) const;

  // Any negative count is invalid.
  bool IsValid() const { return m_nDays >= 0; }
  int32_t GetDaysSince1400() const { return m_nDays; }

  bool operator==(const CDate& other) const = default;

 private:
  int32_t m_nDays = kInvalidDays;
};

class CDateDuration {
 public:
  static constexpr const char* kUnitText = "days";

  CDateDuration() = default;
  explicit CDateDuration(int32_t nDays) : m_nDays(nDays) {}

  // "<integer> days"; anything after "days" is ignored. The output, when given, receives the days
  // read, or 0 when the text is not a duration.
  static bool CreateFromString(const CZTString& rStrDuration, CDateDuration* pDuration);
  // The length of the duration literal at the start of the text, 0 when there is none.
  static int32_t BeginsString(const CZTString& str);
  // Years times 365.2422, truncated toward zero.
  static int32_t YearsToDays(int32_t nYears);

  // "<n> days"; a null output is ignored.
  bool ConvertToString(CZTString* pStr) const;
  int32_t GetNumDays() const { return m_nDays; }

  bool operator==(const CDateDuration& other) const = default;

 private:
  int32_t m_nDays = 0;
};

// "CDate": up to two digits, a delimiter, up to two digits, a delimiter and one to four digits.
const CStringStateTable& GetDateStateTable();
