#include "ztcommon/CDate.h"

#include <cmath>
#include <limits>

#include "ztcommon/CInt.h"
#include "ztcommon/CStringStateParser.h"
#include "ztcommon/ZTCalendar.h"
#include "ztcommon/ZTLogSources.h"

namespace {

constexpr int kFirstYear = 1400;
constexpr int kLastYear = 9999;

// Day counts of the calendar, which starts 1 January 1970.
constexpr int64_t kDayZero = zt::calendar::DaysFromCivil(kFirstYear, 1, 1);
constexpr int64_t kLastDay = zt::calendar::DaysFromCivil(kLastYear, 12, 31) - kDayZero;

const char* const kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

#define ZT_DATE_LOG(function, ...) \
  ZT_LOG_AT(g_LogSrc_ZTCommon, ZT_LOG_ERROR, (zt::LogSiteName{function, "CDate"}), __VA_ARGS__)

bool IsDelimiter(char c) { return c == '/' || c == '-'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The calendar day of a count of days, or false where the calendar has none (past 9999).
bool DaysToYearMonthDay(int32_t nDays, int& rYear, int& rMonth, int& rDay) {
  if (nDays < 0 || nDays > kLastDay) return false;
  int64_t nYear = 0;
  int32_t nMonth = 0, nDay = 0;
  zt::calendar::CivilFromDays(kDayZero + nDays, nYear, nMonth, nDay);
  rYear = static_cast<int>(nYear);
  rMonth = nMonth;
  rDay = nDay;
  return true;
}

CStringStateTable* BuildDateStateTable() {
  auto* pTable = new CStringStateTable("CDate");
  const int32_t nDelimiter = pTable->AddTest(&IsDelimiter, "Delimiter");
  const int32_t nDigit = pTable->AddTest(&IsDigit, "Digit");
  const StateOutcome fail{-1, false};
  pTable->AddState("Month", 2, fail, {{nDigit, {0, true}}, {nDelimiter, {1, true}}});
  pTable->AddState("FirstDelimiter", 1, fail, {{nDelimiter, {1, true}}, {nDigit, {2, true}}});
  pTable->AddState("Day", 2, fail, {{nDigit, {2, true}}, {nDelimiter, {3, true}}});
  pTable->AddState("SecondDelimiter", 1, fail, {{nDelimiter, {3, true}}, {nDigit, {4, true}}});
  pTable->AddState("Year", 4, {-1, true}, {{nDigit, {4, true}}});
  return pTable;
}

// The length of "<integer><white space>days" at the start of the text, or 0; rIntLength receives
// the integer's length.
int32_t DurationLiteralLength(const CZTString& str, int32_t& rIntLength) {
  rIntLength = CInt::BeginsString(str);
  const auto n = static_cast<std::size_t>(rIntLength);
  if (rIntLength < 1 || n >= str.size() || !IsSpace(str[n])) return 0;
  if (str.compare(n + 1, 4, CDateDuration::kUnitText) != 0) return 0;
  return rIntLength + 5;
}

}  // namespace

const CStringStateTable& GetDateStateTable() {
  // Never destroyed: static data of other libraries may still read dates at exit.
  static const CStringStateTable* s_pTable = BuildDateStateTable();
  return *s_pTable;
}

// ---- CDate --------------------------------------------------------------------------------------

bool CDate::CreateFromYearMonthDay(int nYear, int nMonth, int nDay, CDate* pDate) {
  static const char* const kFunction = "CDate::CreateFromYearMonthDay";
  if (!pDate) {
    ZT_DATE_LOG(kFunction, "Had NULL output object.");
    return false;
  }
  if (nYear < kFirstYear || nYear > kLastYear) {
    ZT_DATE_LOG(kFunction, "Got invalid year %d", nYear);
    return false;
  }
  if (nMonth < 1 || nMonth > 12) {
    ZT_DATE_LOG(kFunction, "Got invalid month %d", nMonth);
    return false;
  }
  if (nDay < 1 || nDay > 31) {
    ZT_DATE_LOG(kFunction, "Got invalid day %d", nDay);
    return false;
  }
  if (!zt::calendar::IsValidDate(nYear, nMonth, nDay)) {  // 30 February, 31 April ...
    ZT_DATE_LOG(kFunction, "Got exception from underlying date library.");
    return false;
  }
  pDate->m_nDays = static_cast<int32_t>(zt::calendar::DaysFromCivil(nYear, nMonth, nDay) - kDayZero);
  return true;
}

bool CDate::GetYearMonthDay(int* pYear, int* pMonth, int* pDay) const {
  static const char* const kFunction = "CDate::GetYearMonthDay";
  if (!IsValid()) {
    ZT_DATE_LOG(kFunction, "Tried to get year/month/day on invalid date.");
    return false;
  }
  int nYear = 0, nMonth = 0, nDay = 0;
  if (!DaysToYearMonthDay(m_nDays, nYear, nMonth, nDay)) {
    ZT_DATE_LOG(kFunction, "Got exception from underlying date library.");
    return false;
  }
  if (pYear) *pYear = nYear;
  if (pMonth) *pMonth = nMonth;
  if (pDay) *pDay = nDay;
  return true;
}

bool CDate::CreateFromString(const CZTString& str, CDate* pDate) {
  static const char* const kFunction = "CDate::CreateFromString";
  if (!pDate) {
    ZT_DATE_LOG(kFunction, "Had NULL output object.");
    return false;
  }
  if (str == kInvalidText) {
    pDate->m_nDays = kInvalidDays;
    return true;
  }

  int nMonthEnd = -1;
  int nDayEnd = -1;
  bool bExtraDelimiter = false;
  for (std::size_t i = 0; i < str.size(); ++i) {
    if (IsDelimiter(str[i])) {
      if (nMonthEnd < 0) {
        nMonthEnd = static_cast<int>(i);
      } else if (nDayEnd < 0) {
        nDayEnd = static_cast<int>(i);
      } else {
        bExtraDelimiter = true;
        break;
      }
    } else if (!IsDigit(str[i])) {
      break;
    }
  }
  if (nDayEnd < 0 || bExtraDelimiter) {
    ZT_DATE_LOG(kFunction, "Error parsing date from string %s.  Month ends at: %d - Day ends at: %d - Extra delimiter: %d",
                str.c_str(), nMonthEnd, nDayEnd, bExtraDelimiter ? 1 : 0);
    return false;
  }

  // The year runs to the end of the text, whatever stopped the scan.
  const CZTString strMonth = str.substr(0, static_cast<std::size_t>(nMonthEnd));
  const CZTString strDay =
      str.substr(static_cast<std::size_t>(nMonthEnd) + 1, static_cast<std::size_t>(nDayEnd - nMonthEnd - 1));
  const CZTString strYear = str.substr(static_cast<std::size_t>(nDayEnd) + 1);
  if (strMonth.empty() || strDay.empty() || strYear.empty()) {
    ZT_DATE_LOG(kFunction, "Error parsing date from string %s.  Month: %s - Day: %s - Year: %s", str.c_str(),
                strMonth.c_str(), strDay.c_str(), strYear.c_str());
    return false;
  }

  int32_t nMonth = 0, nDay = 0, nYear = 0;
  if (!CInt::FromString(strMonth, nMonth)) {
    zt_LogCallFailed("CInt::FromString(strMonth, nMonth)");
    return false;
  }
  if (!CInt::FromString(strDay, nDay)) {
    zt_LogCallFailed("CInt::FromString(strDay, nDay)");
    return false;
  }
  if (!CInt::FromString(strYear, nYear)) {
    zt_LogCallFailed("CInt::FromString(strYear, nYear)");
    return false;
  }
  if (!CreateFromYearMonthDay(nYear, nMonth, nDay, pDate)) {
    ZT_DATE_LOG(kFunction,
                "Error creating from year/month/day with year = %d, month = %d, day = %d and orginal string = %s",
                nYear, nMonth, nDay, str.c_str());
    return false;
  }
  return true;
}

bool CDate::IsValidDateString(const CZTString& str) {
  CDate scratch;
  return CreateFromString(str, &scratch);
}

int32_t CDate::BeginsString(const CZTString& str) {
  const std::size_t nInvalidLength = std::char_traits<char>::length(kInvalidText);
  if (str.compare(0, nInvalidLength, kInvalidText) == 0) return static_cast<int32_t>(nInvalidLength);
  return CStringStateParser(&GetDateStateTable()).TestString(str);
}

bool CDate::ConvertToString(CZTString* pStr) const {
  static const char* const kFunction = "CDate::ConvertToString";
  if (!pStr) {
    ZT_DATE_LOG(kFunction, "Had NULL output string.");
    return false;
  }
  if (!IsValid()) {
    *pStr = kInvalidText;
    return true;
  }
  int nYear = 0, nMonth = 0, nDay = 0;
  if (!GetYearMonthDay(&nYear, &nMonth, &nDay)) {
    ZT_DATE_LOG(kFunction, "Couldn't get year/month/day");
    return false;
  }
  *pStr = StringPrintf("%2.2d/%2.2d/%4.4d", nMonth, nDay, nYear);
  return true;
}

bool CDate::GetMonthAsString(CZTString* pStr) const {
  static const char* const kFunction = "CDate::GetMonthAsString";
  if (!IsValid()) {
    ZT_DATE_LOG(kFunction, "Tried to get month from invalid date.");
    return false;
  }
  if (!pStr) {
    ZT_DATE_LOG(kFunction, "Had NULL output string.");
    return false;
  }
  int nYear = 0, nMonth = 0, nDay = 0;
  if (!DaysToYearMonthDay(m_nDays, nYear, nMonth, nDay)) {
    ZT_DATE_LOG(kFunction, "Got exception from underlying date library.");
    return false;
  }
  *pStr = kMonthNames[nMonth - 1];
  return true;
}

bool CDate::GetYearAsString(CZTString* pStr) const {
  static const char* const kFunction = "CDate::GetYearAsString";
  if (!IsValid()) {
    ZT_DATE_LOG(kFunction, "Tried to get year from invalid date.");
    return false;
  }
  if (!pStr) {
    ZT_DATE_LOG(kFunction, "Had NULL output string.");
    return false;
  }
  int nYear = 0, nMonth = 0, nDay = 0;
  if (!DaysToYearMonthDay(m_nDays, nYear, nMonth, nDay)) {
    ZT_DATE_LOG(kFunction, "Got exception from underlying date library.");
    return false;
  }
  *pStr = StringPrintf("%4.4d", nYear);
  return true;
}

// ---- CDateDuration ------------------------------------------------------------------------------

bool CDateDuration::CreateFromString(const CZTString& rStrDuration, CDateDuration* pDuration) {
  int32_t nFirstNonIntChar = 0;
  int32_t nNumDays = 0;
  bool bRead = false;
  if (DurationLiteralLength(rStrDuration, nFirstNonIntChar) > 0) {
    bRead = CInt::FromString(rStrDuration.substr(0, static_cast<std::size_t>(nFirstNonIntChar)), nNumDays);
    if (!bRead) {
      zt_LogCallFailed("CInt::FromString(rStrDuration.substr(0, nFirstNonIntChar), nNumDays)");
      nNumDays = 0;
    }
  }
  if (pDuration) pDuration->m_nDays = nNumDays;
  return bRead;
}

int32_t CDateDuration::BeginsString(const CZTString& str) {
  int32_t nIntLength = 0;
  return DurationLiteralLength(str, nIntLength);
}

int32_t CDateDuration::YearsToDays(int32_t nYears) {
  const float fDays = static_cast<float>(nYears) * 365.2422f;
  // Beyond some 5.8 million years the days no longer fit; they saturate rather than convert out
  // of range, which is undefined.
  if (fDays >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (fDays < -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(fDays);
}

bool CDateDuration::ConvertToString(CZTString* pStr) const {
  if (!pStr) return true;
  CZTString strNumDays;
  if (!CInt::ToString(GetNumDays(), strNumDays)) {
    zt_LogCallFailed("CInt::ToString(GetNumDays(), strNumDays)");
    return false;
  }
  *pStr = strNumDays + " " + kUnitText;
  return true;
}
