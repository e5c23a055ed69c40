#include "virizorave/values/CKVTimeDuration.h"

#include <charconv>
#include <cmath>

#include "virizorave/values/CKVDateDuration.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVString.h"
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
#include "virizorave/core/CKeltorDefaultInterface.h"
#include "virizorave/core/CKeltorHashableInterface.h"
#include "virizorave/core/CKeltorQueryStringInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "ztcommon/ZTLogSources.h"

namespace {

int64_t WrapAdd(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

}  // namespace

const CKeltorTypeData* CKVTimeDuration::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVTimeDuration> s_typeData("TimeDuration", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVTimeDuration::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::CreateWithPropsAndCtor(pPool, pTypeData, 0, &Constructor, nullptr);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorConversionImpl<CKVTimeDuration>>();
  lvType->AddInterface<CKeltorComparableImpl<CKVTimeDuration>>();
  lvType->AddInterface<CKeltorArithmeticImpl<CKVTimeDuration>>();
  lvType->AddInterface<CKeltorDefaultImpl<CKVTimeDuration>>();
  lvType->AddInterface<CKeltorValueStringImpl<CKVTimeDuration>>();
  lvType->AddInterface<CKeltorQueryStringImpl<CKVTimeDuration>>();
  lvType->AddInterface<CKeltorHashableImpl<CKVTimeDuration>>();
  lvType->AddInterface<CKeltorAsymmetricStreamingImpl<CKVTimeDuration>>();
  if (!BindBuiltins(lvType.get())) {
    zt_LogCallFailed("BindBuiltins(lvType)");
    return nullptr;
  }
  return lvType;
}

KeltorPtr<CKVTimeDuration> CKVTimeDuration::Create(CKeltorPool* pPool, int64_t n64Microseconds) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  KeltorPtr<CKVTimeDuration> lvValue = pPool->CreateValue<CKVTimeDuration>();
  if (!lvValue) {
    zt_LogCreationFailed("lvValue");
    return nullptr;
  }
  lvValue->m_n64Value = n64Microseconds;
  return lvValue;
}

KeltorPtr<CKeltorValue> CKVTimeDuration::Constructor(CKeltorPool* pPool, CKVType* lvType, const CKeltorArray& rArgs) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  CKVType* lvSelfType = nullptr;
  KeltorPtr<CKeltorValue> lvSelfConvertResult = KV_ConvertArg(lvType, lvSelfType);
  if (KV_IS_LOGGED_FAILURE(g_LogSrc_Verification, lvSelfConvertResult)) return lvSelfConvertResult;
  int32_t anParts[4] = {0, 0, 0, 0};  // hours, minutes, seconds, milliseconds
  KeltorPtr<CKeltorValue> lvResult;
  switch (rArgs.GetSize()) {
    case 2: lvResult = KV_ConvertArgs(rArgs, anParts[0], anParts[1]); break;
    case 3: lvResult = KV_ConvertArgs(rArgs, anParts[0], anParts[1], anParts[2]); break;
    case 4: lvResult = KV_ConvertArgs(rArgs, anParts[0], anParts[1], anParts[2], anParts[3]); break;
    default: return keltor::DefaultConstructor(pPool, lvSelfType, rArgs);
  }
  if (KeltorIsFailure(lvResult)) return lvResult;
  KeltorPtr<CKVTimeDuration> lvTimeDuration = Create(pPool, MicrosFromParts(anParts));
  if (!lvTimeDuration) zt_LogCreationFailed("lvTimeDuration");
  return lvTimeDuration;
}

int64_t CKVTimeDuration::MicrosFromParts(const int32_t (&anParts)[4]) {
  bool bNegative = false;
  int64_t an64[4];
  for (int i = 0; i < 4; ++i) {
    bNegative = bNegative || anParts[i] < 0;
    an64[i] = anParts[i] < 0 ? -static_cast<int64_t>(anParts[i]) : anParts[i];
  }
  const int64_t n64Micros = ((an64[0] * 3600 + an64[1] * 60 + an64[2]) * kMicrosPerSecond) + an64[3] * 1000;
  return bNegative ? -n64Micros : n64Micros;
}

CZTString CKVTimeDuration::ToText(int64_t n64) {
  if (n64 == kPosInfinity) return "+infinity";
  if (n64 == kNegInfinity) return "-infinity";
  if (n64 == kNotADateTime) return "not-a-date-time";
  const bool bNegative = n64 < 0;
  const uint64_t u = bNegative ? 0 - static_cast<uint64_t>(n64) : static_cast<uint64_t>(n64);
  const uint64_t uSeconds = u / kMicrosPerSecond;
  const uint64_t uFraction = u % kMicrosPerSecond;
  CZTString str = StringPrintf("%s%02llu:%02llu:%02llu", bNegative ? "-" : "",
                               static_cast<unsigned long long>(uSeconds / 3600),
                               static_cast<unsigned long long>(uSeconds / 60 % 60),
                               static_cast<unsigned long long>(uSeconds % 60));
  if (uFraction) str += StringPrintf(".%06llu", static_cast<unsigned long long>(uFraction));
  return str;
}

bool CKVTimeDuration::FromText(const CZTString& str, int64_t& rn64Microseconds) {
  if (str.empty()) return false;
  std::size_t nPos = 0;
  const bool bNegative = str[0] == '-';
  if (bNegative) nPos = 1;
  const auto IsDelimiter = [](char c) { return c == '-' || c == ':' || c == ',' || c == '.'; };
  int64_t an64[4] = {0, 0, 0, 0};
  for (int nPiece = 0; nPos <= str.size() && nPiece < 4; ++nPiece) {
    std::size_t nEnd = nPos;
    while (nEnd < str.size() && !IsDelimiter(str[nEnd])) ++nEnd;
    const char* pBegin = str.data() + nPos;
    const char* pEnd = str.data() + nEnd;
    if (pBegin == pEnd) return false;
    if (nPiece == 3) {
      // The fraction: its first six digits, shorter ones scaled.
      int64_t n64Fraction = 0;
      int nDigits = 0;
      for (const char* p = pBegin; p != pEnd; ++p) {
        if (*p < '0' || *p > '9') return false;
        if (nDigits < 6) n64Fraction = n64Fraction * 10 + (*p - '0'), ++nDigits;
      }
      while (nDigits++ < 6) n64Fraction *= 10;
      an64[3] = n64Fraction;
    } else {
      const bool bHours = nPiece == 0;
      uint32_t uValue = 0;
      const auto result = std::from_chars(pBegin, pEnd, uValue);
      if (result.ec != std::errc() || result.ptr != pEnd) return false;
      if ((bHours && uValue > 2147483647u) || (!bHours && uValue > 65535u)) return false;
      an64[nPiece] = uValue;
    }
    nPos = nEnd + 1;
  }
  const int64_t n64 = (an64[0] * 3600 + an64[1] * 60 + an64[2]) * kMicrosPerSecond + an64[3];
  rn64Microseconds = bNegative ? -n64 : n64;
  return true;
}

int64_t CKVTimeDuration::Add(int64_t a, int64_t b) {
  if (a == kNotADateTime || b == kNotADateTime) return kNotADateTime;
  const bool bInfA = a == kPosInfinity || a == kNegInfinity;
  const bool bInfB = b == kPosInfinity || b == kNegInfinity;
  if (bInfA && bInfB) return a == b ? a : kNotADateTime;
  if (bInfA) return a;
  if (bInfB) return b;
  return WrapAdd(a, b);
}

int64_t CKVTimeDuration::Negate(int64_t n64) {
  if (n64 == kPosInfinity) return kNegInfinity;
  if (n64 == kNegInfinity) return kPosInfinity;
  if (n64 == kNotADateTime) return n64;
  return static_cast<int64_t>(0 - static_cast<uint64_t>(n64));
}

KeltorPtr<CKVTimeDuration> CKVTimeDuration::FromSimpleString(CKeltorPool* pPool, const CZTString& rStrDuration) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  keltor::TimeSpan objDuration;
  if (!keltor::FromString(rStrDuration, objDuration)) {
    zt_LogCallFailed("keltor::FromString(rStrDuration, objDuration)");
    return nullptr;
  }
  KeltorPtr<CKVTimeDuration> lvDuration = Create(pPool, objDuration.n64Microseconds);
  if (!lvDuration) zt_LogCreationFailed("lvDuration");
  return lvDuration;
}

KeltorPtr<CKeltorValue> CKVTimeDuration::ConvertToImpl(CKVType* lvType, CKeltorValue* /*lvRestriction*/) {
  if (!KV_CHECK_HANDED_IN(lvType)) return nullptr;
  if (lvType->GetObjTypeData() == CKVString::GetStaticTypeData()) return GetString(ToText(m_n64Value).c_str());
  return keltor::CountedNotImplemented(this);
}

KeltorPtr<CKeltorValue> CKVTimeDuration::ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* /*lvRestriction*/) {
  if (!ZT_CHECK_HANDED_IN(lvValue)) return nullptr;
  CKVString* lvString = KeltorCast<CKVString>(lvValue);
  if (!lvString) return keltor::CountedNotImplemented(lvValue);
  KeltorPtr<CKVTimeDuration> lvDuration = FromSimpleString(lvString->GetPool(), lvString->GetChars());
  if (!lvDuration) zt_LogCreationFailed("lvDuration");
  return lvDuration;
}

KeltorPtr<CKeltorValue> CKVTimeDuration::NegativeImpl() { return Create(GetPool(), Negate(m_n64Value)); }

KeltorPtr<CKeltorValue> CKVTimeDuration::PlusImpl(CKeltorValue* lvOther) {
  CKVTimeDuration* lvDuration = KeltorCast<CKVTimeDuration>(lvOther);
  if (!lvDuration) return keltor::CountedNotImplemented(this);
  return Create(GetPool(), Add(m_n64Value, lvDuration->m_n64Value));
}

KeltorPtr<CKeltorValue> CKVTimeDuration::MinusImpl(CKeltorValue* lvOther) {
  CKVTimeDuration* lvDuration = KeltorCast<CKVTimeDuration>(lvOther);
  if (!lvDuration) return keltor::CountedNotImplemented(this);
  return Create(GetPool(), Add(m_n64Value, Negate(lvDuration->m_n64Value)));
}

KeltorPtr<CKeltorValue> CKVTimeDuration::MultiplyImpl(CKeltorValue* lvOther) {
  int32_t k = 0;
  if (!keltor::GetInt32Operand(lvOther, k)) return keltor::CountedNotImplemented(this);
  if (IsSpecial(m_n64Value)) {
    if (m_n64Value == kNotADateTime || k == 0) return Create(GetPool(), kNotADateTime);
    return Create(GetPool(), k < 0 ? Negate(m_n64Value) : m_n64Value);
  }
  return Create(GetPool(), static_cast<int64_t>(static_cast<uint64_t>(m_n64Value) * static_cast<uint64_t>(static_cast<int64_t>(k))));
}

KeltorPtr<CKeltorValue> CKVTimeDuration::ReflectedMultiplyImpl(CKeltorValue* lvOther) { return MultiplyImpl(lvOther); }

KeltorPtr<CKeltorValue> CKVTimeDuration::DivideImpl(CKeltorValue* lvOther) {
  const int64_t n = m_n64Value;
  if (CKVTimeDuration* lvDuration = KeltorCast<CKVTimeDuration>(lvOther)) {
    const int64_t m = lvDuration->m_n64Value;
    if (m == 0 || IsSpecial(n) || IsSpecial(m)) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to divide %s by %s", ToSafeDebugCStr(),
             lvDuration->ToSafeDebugCStr());
      return keltor::CountedNotImplemented(this);
    }
    if (m == -1) return keltor::MakeInt64(GetPool(), Negate(n));  // the most negative count wraps
    return keltor::MakeInt64(GetPool(), keltor::DivideRoundingAway(n, m));
  }
  int32_t k = 0;
  if (!keltor::GetInt32Operand(lvOther, k)) return keltor::CountedNotImplemented(this);
  if (k == 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to divide %s by 0", ToSafeDebugCStr());
    return keltor::CountedNotImplemented(this);
  }
  if (IsSpecial(n)) return Create(GetPool(), k < 0 ? Negate(n) : n);
  return Create(GetPool(), k == -1 ? Negate(n) : n / k);
}

KeltorPtr<CKeltorValue> CKVTimeDuration::GetDefaultValueImpl(CKeltorPool* pPool, CKeltorValue* /*lvRestriction*/) {
  return Create(pPool, 0);
}

KeltorPtr<CKeltorValue> CKVTimeDuration::FromValueStringImpl(const CParseContext& rContext, CKVString* lvString) {
  return ParseValueString(rContext, lvString);
}

bool CKVTimeDuration::WriteToStreamImpl(CKeltorStream& rStream) { return WritePayload(rStream); }

KeltorPtr<CKeltorValue> CKVTimeDuration::ReadFromStreamImpl(CKeltorStream& rStream) { return ReadPayload(rStream); }

namespace {

template <typename F>
KeltorPtr<CKeltorValue> DurationProperty(CKeltorPool* pPool, CKeltorValue* lvSelf, const char* szFunction, F fnMake) {
  if (!pPool) {
    ZT_LOG_AT(g_LogSrc_Verification, ZT_LOG_ERROR, (zt::LogSiteName{szFunction, "CKVTimeDuration"}),
              "Handed in NULL %s", "pPool");
    return nullptr;
  }
  if (!lvSelf) {
    ZT_LOG_AT(g_LogSrc_Verification, ZT_LOG_ERROR, (zt::LogSiteName{szFunction, "CKVTimeDuration"}),
              "Handed in NULL %s", "lvSelf");
    return KeltorPtr<CKeltorValue>(pPool->GetNotImplemented());
  }
  CKVTimeDuration* lvTimeDuration = KeltorCast<CKVTimeDuration>(lvSelf);
  if (!lvTimeDuration) {
    ZT_LOG_AT(g_LogSrc_KeltorVerification, ZT_LOG_ERROR, (zt::LogSiteName{szFunction, "CKVTimeDuration"}),
              "%s is NULL in %s",
              "lvTimeDuration", lvSelf->ToSafeDebugCStr());
    return KeltorPtr<CKeltorValue>(pPool->GetNotImplemented());
  }
  return fnMake(lvTimeDuration->GetMicroseconds());
}

}  // namespace

KeltorPtr<CKeltorValue> CKVTimeDuration_GetBuiltinPropValue_hours(CKeltorPool* pPool, CKeltorValue* lvSelf) {
  return DurationProperty(pPool, lvSelf, "CKVTimeDuration_GetBuiltinPropValue_hours", [&](int64_t t) {
    return keltor::MakeInt(pPool, static_cast<int32_t>(t / 3600000000LL));
  });
}
KeltorPtr<CKeltorValue> CKVTimeDuration_GetBuiltinPropValue_minutes(CKeltorPool* pPool, CKeltorValue* lvSelf) {
  return DurationProperty(pPool, lvSelf, "CKVTimeDuration_GetBuiltinPropValue_minutes", [&](int64_t t) {
    return keltor::MakeInt(pPool, static_cast<int32_t>((t / 60000000LL) % 60));
  });
}
KeltorPtr<CKeltorValue> CKVTimeDuration_GetBuiltinPropValue_seconds(CKeltorPool* pPool, CKeltorValue* lvSelf) {
  return DurationProperty(pPool, lvSelf, "CKVTimeDuration_GetBuiltinPropValue_seconds", [&](int64_t t) {
    return keltor::MakeInt(pPool, static_cast<int32_t>((t / 1000000LL) % 60));
  });
}
KeltorPtr<CKeltorValue> CKVTimeDuration_GetBuiltinPropValue_total_seconds(CKeltorPool* pPool, CKeltorValue* lvSelf) {
  return DurationProperty(pPool, lvSelf, "CKVTimeDuration_GetBuiltinPropValue_total_seconds", [&](int64_t t) {
    return keltor::MakeInt(pPool, static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(t / 1000000LL))));
  });
}
KeltorPtr<CKeltorValue> CKVTimeDuration_GetBuiltinPropValue_milliseconds(CKeltorPool* pPool, CKeltorValue* lvSelf) {
  return DurationProperty(pPool, lvSelf, "CKVTimeDuration_GetBuiltinPropValue_milliseconds", [&](int64_t t) {
    return keltor::MakeInt(pPool, static_cast<int32_t>(((t % 1000000LL) * 1000) / 1000000LL));
  });
}
KeltorPtr<CKeltorValue> CKVTimeDuration_GetBuiltinPropValue_total_milliseconds(CKeltorPool* pPool, CKeltorValue* lvSelf) {
  return DurationProperty(pPool, lvSelf, "CKVTimeDuration_GetBuiltinPropValue_total_milliseconds",
                          [&](int64_t t) { return keltor::MakeInt64(pPool, t / 1000); });
}
KeltorPtr<CKeltorValue> CKVTimeDuration_GetBuiltinPropValue_floatSeconds(CKeltorPool* pPool, CKeltorValue* lvSelf) {
  return DurationProperty(pPool, lvSelf, "CKVTimeDuration_GetBuiltinPropValue_floatSeconds", [&](int64_t t) {
    return KeltorPtr<CKeltorValue>(CKVFloat::Create(pPool, static_cast<float>(static_cast<long double>(t) / 1000000.0L)));
  });
}

namespace {

// A unit duration read on the type; the type itself carries nothing the result depends on.
template <int64_t N64Microseconds>
KeltorPtr<CKeltorValue> UnitDuration(CKeltorPool* pPool, CKeltorValue* /*lvType*/) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  KeltorPtr<CKVTimeDuration> lvDuration = CKVTimeDuration::Create(pPool, N64Microseconds);
  if (!lvDuration) {
    zt_LogCreationFailed("lvDuration");
    return nullptr;
  }
  return lvDuration;
}

}  // namespace

bool CKVTimeDuration::BindBuiltins(CKVType* lvType) {
  if (!ZT_CHECK_HANDED_IN(lvType)) return false;
  return lvType->AddBuiltinProperty("hours", &CKVTimeDuration_GetBuiltinPropValue_hours) &&
         lvType->AddBuiltinProperty("minutes", &CKVTimeDuration_GetBuiltinPropValue_minutes) &&
         lvType->AddBuiltinProperty("seconds", &CKVTimeDuration_GetBuiltinPropValue_seconds) &&
         lvType->AddBuiltinProperty("totalSeconds", &CKVTimeDuration_GetBuiltinPropValue_total_seconds) &&
         lvType->AddBuiltinProperty("milliseconds", &CKVTimeDuration_GetBuiltinPropValue_milliseconds) &&
         lvType->AddBuiltinProperty("totalMilliseconds", &CKVTimeDuration_GetBuiltinPropValue_total_milliseconds) &&
         lvType->AddBuiltinProperty("floatSeconds", &CKVTimeDuration_GetBuiltinPropValue_floatSeconds) &&
         lvType->AddBuiltinTypeProperty("hour", &UnitDuration<3600000000LL>) &&
         lvType->AddBuiltinTypeProperty("minute", &UnitDuration<60000000LL>) &&
         lvType->AddBuiltinTypeProperty("second", &UnitDuration<1000000LL>) &&
         lvType->AddBuiltinTypeProperty("millisecond", &UnitDuration<1000LL>);
}

namespace keltor {

namespace {

constexpr zt::LogSiteName kFromStringSite{"keltor::FromString", "CKVTimeDuration"};
constexpr zt::LogSiteName kDurationModuloSite{"keltor::DurationModulo", "CKVTimeDuration"};
// The zero span every test for zero compares with.
constexpr TimeSpan kZeroDuration{};

}  // namespace

bool FromString(const CZTString& str, TimeSpan& rDuration) {
  int64_t n64 = 0;
  if (!CKVTimeDuration::FromText(str, n64)) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, kFromStringSite, "Invalid time duration string '%s'", str.c_str());
    return false;
  }
  rDuration.n64Microseconds = n64;
  return true;
}

CZTString ToString(TimeSpan duration) { return CKVTimeDuration::ToText(duration.n64Microseconds); }

float ToFloatSeconds(TimeSpan duration) {
  return static_cast<float>(duration.n64Microseconds) / static_cast<float>(CKVTimeDuration::kMicrosPerSecond);
}

TimeSpan FromFloatSeconds(float fSeconds) {
  const float fMicros = fSeconds * static_cast<float>(CKVTimeDuration::kMicrosPerSecond);
  // Converting a float outside the 64-bit range to an integer is undefined; 2^63 is exact in float.
  constexpr float kTwoPow63 = 9223372036854775808.0f;
  if (std::isnan(fMicros)) return TimeSpan{CKVTimeDuration::kNotADateTime};
  if (fMicros >= kTwoPow63) return TimeSpan{CKVTimeDuration::kPosInfinity};
  if (fMicros < -kTwoPow63) return TimeSpan{CKVTimeDuration::kNegInfinity};
  return FromMicroseconds(static_cast<int64_t>(fMicros));
}

TimeSpan FromMilliseconds(int64_t n64Milliseconds) {
  return FromMicroseconds(static_cast<int64_t>(static_cast<uint64_t>(n64Milliseconds) * 1000u));
}

TimeSpan FromMicroseconds(int64_t n64Microseconds) { return TimeSpan{n64Microseconds}; }

TimeSpan DurationModulo(TimeSpan a, TimeSpan b) {
  if (IsZeroDuration(b)) {
    zt_LogIsFalse("!keltor::IsZeroDuration(b)", kDurationModuloSite);
    return kZeroDuration;
  }
  // The smallest count by -1 would overflow; every count is a whole multiple of -1.
  if (b.n64Microseconds == -1) return kZeroDuration;
  return TimeSpan{a.n64Microseconds % b.n64Microseconds};
}

bool IsZeroDuration(TimeSpan duration) { return duration == kZeroDuration; }

}  // namespace keltor
