#include "virizorave/values/CKVDateTime.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <functional>
#include <string_view>

#include "virizorave/core/CKVError.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/values/CKVTimeDuration.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/core/KeltorConvertArgs.h"
#include "virizorave/values/KeltorNumberOperands.h"
#include "virizorave/core/CKeltorArithmeticInterface.h"
#include "virizorave/core/CKeltorAsymmetricStreamingInterface.h"
#include "virizorave/core/CKeltorComparableInterface.h"
#include "virizorave/core/CKeltorConversionInterface.h"
#include "virizorave/core/CKeltorHashableInterface.h"
#include "virizorave/core/CKeltorQueryStringInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "ztcommon/ZTCalendar.h"
#include "ztcommon/ZTLogSources.h"

namespace {

using zt::calendar::CivilFromDays;
using zt::calendar::DaysFromCivil;
using zt::calendar::FloorDiv;

constexpr int64_t kMicrosPerDay = 86400LL * 1000000LL;

bool ParseNumber(const char* pBegin, const char* pEnd, int32_t& rn) {
  if (pBegin == pEnd) return false;
  const auto result = std::from_chars(pBegin, pEnd, rn);
  return result.ec == std::errc() && result.ptr == pEnd;
}

// An English month name, short or full, in any case; 0 for anything else.
int32_t MonthFromName(const CZTString& str) {
  static const char* const s_aszMonths[] = {"january", "february", "march",     "april",   "may",      "june",
                                            "july",    "august",   "september", "october", "november", "december"};
  CZTString strLower = str;
  for (char& c : strLower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  for (int32_t i = 0; i < 12; ++i) {
    const std::string_view svFull(s_aszMonths[i]);
    if (strLower == svFull || strLower == svFull.substr(0, 3)) return i + 1;
  }
  return 0;
}

}  // namespace

bool CKVDateTime::IsValidDate(int32_t nYear, int32_t nMonth, int32_t nDay) {
  return nYear >= 1400 && nYear <= 10000 && zt::calendar::IsValidDate(nYear, nMonth, nDay);
}

CZTString CKVDateTime::ToText(int64_t n64) {
  if (n64 == CKVTimeDuration::kPosInfinity) return "+infinity";
  if (n64 == CKVTimeDuration::kNegInfinity) return "-infinity";
  if (n64 == CKVTimeDuration::kNotADateTime) return "not-a-date-time";
  const int64_t n64Days = FloorDiv(n64, kMicrosPerDay);
  // The time of day from the remainder: multiplying the days back overflows near the lowest
  // microsecond counts a stream can carry.
  int64_t n64TimeOfDay = n64 % kMicrosPerDay;
  if (n64TimeOfDay < 0) n64TimeOfDay += kMicrosPerDay;
  int64_t nYear = 0;
  int32_t nMonth = 0, nDay = 0;
  CivilFromDays(n64Days, nYear, nMonth, nDay);
  return StringPrintf("%lld-%02d-%02d %s", static_cast<long long>(nYear), nMonth, nDay,
                      CKVTimeDuration::ToText(n64TimeOfDay).c_str());
}

bool CKVDateTime::FromText(const CZTString& str, int64_t& rn64) {
  const std::size_t nBlank = str.find(' ');
  if (nBlank == CZTString::npos) return false;
  const CZTString strDate = str.substr(0, nBlank);
  // Year, month (number or English name) and day, each pair separated by one of ",-./".
  constexpr const char* kSeparators = ",-./";
  const std::size_t nSep1 = strDate.find_first_of(kSeparators);
  const std::size_t nSep2 =
      nSep1 == CZTString::npos ? CZTString::npos : strDate.find_first_of(kSeparators, nSep1 + 1);
  if (nSep2 == CZTString::npos || strDate.find_first_of(kSeparators, nSep2 + 1) != CZTString::npos) return false;
  int32_t nYear = 0, nMonth = 0, nDay = 0;
  const char* p = strDate.data();
  if (!ParseNumber(p, p + nSep1, nYear) || !ParseNumber(p + nSep2 + 1, p + strDate.size(), nDay)) return false;
  const CZTString strMonth = strDate.substr(nSep1 + 1, nSep2 - nSep1 - 1);
  if (!ParseNumber(strMonth.data(), strMonth.data() + strMonth.size(), nMonth)) nMonth = MonthFromName(strMonth);
  if (!IsValidDate(nYear, nMonth, nDay)) return false;
  int64_t n64TimeOfDay = 0;
  if (!CKVTimeDuration::FromText(str.substr(nBlank + 1), n64TimeOfDay)) return false;
  rn64 = DaysFromCivil(nYear, nMonth, nDay) * kMicrosPerDay + n64TimeOfDay;
  return true;
}

const CKeltorTypeData* CKVDateTime::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVDateTime> s_typeData("DateTime", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVDateTime::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::CreateWithPropsAndCtor(pPool, pTypeData, 0, &Constructor, nullptr);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorConversionImpl<CKVDateTime>>();
  lvType->AddInterface<CKeltorComparableImpl<CKVDateTime>>();
  lvType->AddInterface<CKeltorArithmeticImpl<CKVDateTime>>();
  lvType->AddInterface<CKeltorValueStringImpl<CKVDateTime>>();
  lvType->AddInterface<CKeltorQueryStringImpl<CKVDateTime>>();
  lvType->AddInterface<CKeltorHashableImpl<CKVDateTime>>();
  lvType->AddInterface<CKeltorAsymmetricStreamingImpl<CKVDateTime>>();
  if (!BindBuiltins(lvType.get())) {
    zt_LogCallFailed("BindBuiltins(lvType)");
    return nullptr;
  }
  return lvType;
}

KeltorPtr<CKVDateTime> CKVDateTime::Create(CKeltorPool* pPool, int64_t n64Micros) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_AS(n64Micros != CKVTimeDuration::kNotADateTime, "!rDateTime.is_not_a_date_time()")) return nullptr;
  KeltorPtr<CKVDateTime> lvValue = pPool->CreateValue<CKVDateTime>();
  if (!lvValue) {
    zt_LogCreationFailed("lvValue");
    return nullptr;
  }
  lvValue->m_n64Value = n64Micros;
  return lvValue;
}

KeltorPtr<CKVDateTime> CKVDateTime::FromSimpleString(CKeltorPool* pPool, const CZTString& rStrDateTime) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  keltor::TimePoint objDateTime;
  if (!keltor::FromString(rStrDateTime, objDateTime)) {
    zt_LogCallFailed("keltor::FromString(rStrDateTime, objDateTime)");
    return nullptr;
  }
  KeltorPtr<CKVDateTime> lvDateTime = Create(pPool, objDateTime.n64MicrosSinceEpoch);
  if (!lvDateTime) zt_LogCreationFailed("lvDateTime");
  return lvDateTime;
}

KeltorPtr<CKVDateTime> CKVDateTime::CreateUniversalTime(CKeltorPool* pPool) {
  const auto now = std::chrono::system_clock::now();
  return Create(pPool, std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count());
}

KeltorPtr<CKVDateTime> CKVDateTime::CreateLocalTime(CKeltorPool* pPool) {
  const auto now = std::chrono::system_clock::now();
  const int64_t n64Micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tmLocal{};
  // Without a local calendar time the universal one stands in.
  if (!localtime_r(&t, &tmLocal)) return Create(pPool, n64Micros);
  return Create(pPool, n64Micros + static_cast<int64_t>(tmLocal.tm_gmtoff) * 1000000LL);
}

KeltorPtr<CKeltorValue> CKVDateTime::Constructor(CKeltorPool* pPool, CKVType* lvType, const CKeltorArray& rArgs) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  CKVType* lvSelfType = nullptr;
  KeltorPtr<CKeltorValue> lvSelfConvertResult = KV_ConvertArg(lvType, lvSelfType);
  if (KV_IS_LOGGED_FAILURE(g_LogSrc_Verification, lvSelfConvertResult)) return lvSelfConvertResult;
  int32_t a[7] = {0, 0, 0, 0, 0, 0, 0};  // year, month, day, hour, minute, second, millisecond
  KeltorPtr<CKeltorValue> lvArgsConvertResult;
  switch (rArgs.GetSize()) {
    case 3: lvArgsConvertResult = KV_ConvertArgs(rArgs, a[0], a[1], a[2]); break;
    case 4: lvArgsConvertResult = KV_ConvertArgs(rArgs, a[0], a[1], a[2], a[3]); break;
    case 5: lvArgsConvertResult = KV_ConvertArgs(rArgs, a[0], a[1], a[2], a[3], a[4]); break;
    case 6: lvArgsConvertResult = KV_ConvertArgs(rArgs, a[0], a[1], a[2], a[3], a[4], a[5]); break;
    case 7: lvArgsConvertResult = KV_ConvertArgs(rArgs, a[0], a[1], a[2], a[3], a[4], a[5], a[6]); break;
    default: return keltor::DefaultConstructor(pPool, lvSelfType, rArgs);
  }
  if (KV_IS_LOGGED_FAILURE(g_LogSrc_Verification, lvArgsConvertResult)) return lvArgsConvertResult;
  // The calendar refuses such parts; a script gets to know why instead of the call failing blindly.
  if (!IsValidDate(a[0], a[1], a[2]))
    return CKVError::CreateF(pPool, "DateTime got an invalid date: year %d, month %d, day %d.", a[0], a[1], a[2]);
  const int32_t anTime[4] = {a[3], a[4], a[5], a[6]};
  const int64_t n64Micros = DaysFromCivil(a[0], a[1], a[2]) * kMicrosPerDay + CKVTimeDuration::MicrosFromParts(anTime);
  KeltorPtr<CKVDateTime> lvDateTime = Create(pPool, n64Micros);
  if (!lvDateTime) zt_LogCreationFailed("lvDateTime");
  return lvDateTime;
}

KeltorPtr<CKeltorValue> CKVDateTime::ConvertToImpl(CKVType* lvType, CKeltorValue* /*lvRestriction*/) {
  if (!KV_CHECK_HANDED_IN(lvType)) return nullptr;
  if (lvType->GetObjTypeData() == CKVString::GetStaticTypeData()) return GetString(ToText(m_n64Value).c_str());
  return keltor::CountedNotImplemented(this);
}

KeltorPtr<CKeltorValue> CKVDateTime::ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* /*lvRestriction*/) {
  if (!ZT_CHECK_HANDED_IN(lvValue)) return nullptr;
  CKVString* lvString = KeltorCast<CKVString>(lvValue);
  if (!lvString) return keltor::CountedNotImplemented(lvValue);
  KeltorPtr<CKVDateTime> lvDateTime = FromSimpleString(lvString->GetPool(), lvString->GetChars());
  if (!lvDateTime) zt_LogCreationFailed("lvDateTime");
  return lvDateTime;
}

CKeltorValue* CKVDateTime::NotEqualsImpl(CKeltorValue* lvOther) {
  return Compare(lvOther, std::not_equal_to<int64_t>());
}

KeltorPtr<CKeltorValue> CKVDateTime::PlusImpl(CKeltorValue* lvOther) {
  CKVTimeDuration* lvDuration = KeltorCast<CKVTimeDuration>(lvOther);
  if (!lvDuration) return keltor::CountedNotImplemented(this);
  return Create(GetPool(), CKVTimeDuration::Add(m_n64Value, lvDuration->GetMicroseconds()));
}

KeltorPtr<CKeltorValue> CKVDateTime::ReflectedPlusImpl(CKeltorValue* lvOther) { return PlusImpl(lvOther); }

KeltorPtr<CKeltorValue> CKVDateTime::MinusImpl(CKeltorValue* lvOther) {
  if (CKVDateTime* lvDateTime = KeltorCast<CKVDateTime>(lvOther)) {
    return CKVTimeDuration::Create(
        GetPool(), CKVTimeDuration::Add(m_n64Value, CKVTimeDuration::Negate(lvDateTime->m_n64Value)));
  }
  if (CKVTimeDuration* lvDuration = KeltorCast<CKVTimeDuration>(lvOther)) {
    return Create(GetPool(), CKVTimeDuration::Add(m_n64Value, CKVTimeDuration::Negate(lvDuration->GetMicroseconds())));
  }
  return keltor::CountedNotImplemented(this);
}

KeltorPtr<CKeltorValue> CKVDateTime::FromValueStringImpl(const CParseContext& rContext, CKVString* lvString) {
  return ParseValueString(rContext, lvString);
}

bool CKVDateTime::WriteToStreamImpl(CKeltorStream& rStream) { return WritePayload(rStream); }

KeltorPtr<CKeltorValue> CKVDateTime::ReadFromStreamImpl(CKeltorStream& rStream) { return ReadPayload(rStream); }

namespace {

template <typename F>
KeltorPtr<CKeltorValue> DateTimePart(CKeltorPool* pPool, CKeltorValue* lvSelf, F fnPart) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvSelf)) return KeltorPtr<CKeltorValue>(pPool->GetNotImplemented());
  CKVDateTime* lvDateTime = KeltorCast<CKVDateTime>(lvSelf);
  if (!ZT_CHECK_NOT_NULL(lvDateTime)) return KeltorPtr<CKeltorValue>(pPool->GetNotImplemented());
  const int64_t n64 = lvDateTime->GetMicrosSinceEpoch();
  int64_t nYear = 0;
  int32_t nMonth = 0, nDay = 0;
  CivilFromDays(FloorDiv(n64, kMicrosPerDay), nYear, nMonth, nDay);
  KeltorPtr<CKeltorValue> lvInt = keltor::MakeInt(pPool, fnPart(static_cast<int32_t>(nYear), nMonth, nDay));
  if (!lvInt) zt_LogCreationFailed("lvInt");
  return lvInt;
}

}  // namespace

KeltorPtr<CKeltorValue> CKVDateTime_GetBuiltinPropValueYear(CKeltorPool* pPool, CKeltorValue* lvSelf) {
  return DateTimePart(pPool, lvSelf, [](int32_t y, int32_t, int32_t) { return y; });
}
KeltorPtr<CKeltorValue> CKVDateTime_GetBuiltinPropValueMonth(CKeltorPool* pPool, CKeltorValue* lvSelf) {
  return DateTimePart(pPool, lvSelf, [](int32_t, int32_t m, int32_t) { return m; });
}
KeltorPtr<CKeltorValue> CKVDateTime_GetBuiltinPropValueDay(CKeltorPool* pPool, CKeltorValue* lvSelf) {
  return DateTimePart(pPool, lvSelf, [](int32_t, int32_t, int32_t d) { return d; });
}

bool CKVDateTime::BindBuiltins(CKVType* lvType) {
  if (!ZT_CHECK_HANDED_IN(lvType)) return false;
  return lvType->AddBuiltinProperty("year", &CKVDateTime_GetBuiltinPropValueYear) &&
         lvType->AddBuiltinProperty("month", &CKVDateTime_GetBuiltinPropValueMonth) &&
         lvType->AddBuiltinProperty("day", &CKVDateTime_GetBuiltinPropValueDay);
}

namespace keltor {

bool FromString(const CZTString& str, TimePoint& rTime) {
  int64_t n64 = 0;
  if (!CKVDateTime::FromText(str, n64)) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, (zt::LogSiteName{"keltor::FromString", "CKVDateTime"}),
              "Invalid date and time string '%s'", str.c_str());
    return false;
  }
  rTime.n64MicrosSinceEpoch = n64;
  return true;
}

CZTString ToString(TimePoint time) { return CKVDateTime::ToText(time.n64MicrosSinceEpoch); }

}  // namespace keltor
