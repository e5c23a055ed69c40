#include "virizorave/values/CKVDateDuration.h"

#include "virizorave/values/CKVString.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/values/KeltorNumberOperands.h"
#include "virizorave/core/CKeltorArithmeticInterface.h"
#include "virizorave/core/CKeltorComparableInterface.h"
#include "virizorave/core/CKeltorConversionInterface.h"
#include "virizorave/core/CKeltorDefaultInterface.h"
#include "virizorave/core/CKeltorHashableInterface.h"
#include "virizorave/core/CKeltorStreamingInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "ztcommon/ZTLogSources.h"

namespace keltor {

int64_t DivideRoundingAway(int64_t a, int64_t b) {
  const int64_t q = a / b;
  if (q * b == a) return q;
  return ((a < 0) == (b < 0)) ? q + 1 : q - 1;
}

}  // namespace keltor

namespace {

// Day counts wrap around in 32 bits, as the stored record does.
int32_t Wrap(int64_t n64) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(n64))); }

}  // namespace

const CKeltorTypeData* CKVDateDuration::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVDateDuration> s_typeData("DateDuration", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVDateDuration::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorConversionImpl<CKVDateDuration>>();
  lvType->AddInterface<CKeltorComparableImpl<CKVDateDuration>>();
  lvType->AddInterface<CKeltorArithmeticImpl<CKVDateDuration>>();
  lvType->AddInterface<CKeltorDefaultImpl<CKVDateDuration>>();
  lvType->AddInterface<CKeltorValueStringImpl<CKVDateDuration>>();
  lvType->AddInterface<CKeltorHashableImpl<CKVDateDuration>>();
  lvType->AddInterface<CKeltorStreamingImpl<CKVDateDuration>>();
  return lvType;
}

KeltorPtr<CKVDateDuration> CKVDateDuration::Create(CKeltorPool* lpObjPool, const CDateDuration& objDuration) {
  KeltorPtr<CKVDateDuration> lvDuration = KV_NEW_POOL_VALUE(CKVDateDuration, lpObjPool);
  if (lvDuration) lvDuration->m_objDuration = objDuration;
  return lvDuration;
}

CZTString CKVDateDuration::ToDebugString() const {
  CZTString str;
  m_objDuration.ConvertToString(&str);
  return StringPrintf("[%s %s]", GetTypeData()->GetName(), str.c_str());
}

KeltorPtr<CKeltorValue> CKVDateDuration::WithDays(int64_t n64Days) {
  return Create(GetPool(), CDateDuration(Wrap(n64Days)));
}

KeltorPtr<CKeltorValue> CKVDateDuration::ConvertToImpl(CKVType* lvType, CKeltorValue* /*lvRestriction*/) {
  if (!KV_CHECK_HANDED_IN(lvType)) return nullptr;
  if (lvType->GetObjTypeData() != CKVString::GetStaticTypeData()) return keltor::CountedNotImplemented(this);
  CZTString str;
  m_objDuration.ConvertToString(&str);
  return GetString(str.c_str());
}

KeltorPtr<CKeltorValue> CKVDateDuration::ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* /*lvRestriction*/) {
  if (!ZT_CHECK_HANDED_IN(lvValue)) return nullptr;
  return keltor::CountedNotImplemented(lvValue);
}

template <typename F>
CKeltorValue* CKVDateDuration::Compare(CKeltorValue* lvOther, F fnCompare) {
  CKVDateDuration* lvDuration = KeltorCast<CKVDateDuration>(lvOther);
  if (!lvDuration) return GetNotImplementedValue();
  return GetBoolValue(fnCompare(m_objDuration.GetNumDays(), lvDuration->m_objDuration.GetNumDays()));
}

CKeltorValue* CKVDateDuration::EqualsImpl(CKeltorValue* lvOther) {
  return Compare(lvOther, [](int32_t a, int32_t b) { return a == b; });
}
CKeltorValue* CKVDateDuration::NotEqualsImpl(CKeltorValue* lvOther) {
  return Compare(lvOther, [](int32_t a, int32_t b) { return a != b; });
}
CKeltorValue* CKVDateDuration::LessThanImpl(CKeltorValue* lvOther) {
  return Compare(lvOther, [](int32_t a, int32_t b) { return a < b; });
}
CKeltorValue* CKVDateDuration::LessThanOrEqualImpl(CKeltorValue* lvOther) {
  return Compare(lvOther, [](int32_t a, int32_t b) { return a <= b; });
}
CKeltorValue* CKVDateDuration::GreaterThanImpl(CKeltorValue* lvOther) {
  return Compare(lvOther, [](int32_t a, int32_t b) { return a > b; });
}
CKeltorValue* CKVDateDuration::GreaterThanOrEqualImpl(CKeltorValue* lvOther) {
  return Compare(lvOther, [](int32_t a, int32_t b) { return a >= b; });
}

KeltorPtr<CKeltorValue> CKVDateDuration::NegativeImpl() { return WithDays(-static_cast<int64_t>(m_objDuration.GetNumDays())); }

KeltorPtr<CKeltorValue> CKVDateDuration::PlusImpl(CKeltorValue* lvOther) {
  CKVDateDuration* lvDuration = KeltorCast<CKVDateDuration>(lvOther);
  if (!lvDuration) return keltor::CountedNotImplemented(this);
  return WithDays(static_cast<int64_t>(m_objDuration.GetNumDays()) + lvDuration->m_objDuration.GetNumDays());
}

KeltorPtr<CKeltorValue> CKVDateDuration::MinusImpl(CKeltorValue* lvOther) {
  CKVDateDuration* lvDuration = KeltorCast<CKVDateDuration>(lvOther);
  if (!lvDuration) return keltor::CountedNotImplemented(this);
  return WithDays(static_cast<int64_t>(m_objDuration.GetNumDays()) - lvDuration->m_objDuration.GetNumDays());
}

KeltorPtr<CKeltorValue> CKVDateDuration::MultiplyImpl(CKeltorValue* lvOther) {
  int32_t k = 0;
  if (!keltor::GetInt32Operand(lvOther, k)) return keltor::CountedNotImplemented(this);
  return WithDays(static_cast<int64_t>(m_objDuration.GetNumDays()) * k);
}

KeltorPtr<CKeltorValue> CKVDateDuration::ReflectedMultiplyImpl(CKeltorValue* lvOther) { return MultiplyImpl(lvOther); }

KeltorPtr<CKeltorValue> CKVDateDuration::DivideImpl(CKeltorValue* lvOther) {
  const int64_t n = m_objDuration.GetNumDays();
  if (CKVDateDuration* lvDuration = KeltorCast<CKVDateDuration>(lvOther)) {
    const int64_t m = lvDuration->m_objDuration.GetNumDays();
    if (m == 0) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to divide %s by 0", ToSafeDebugCStr());
      return keltor::CountedNotImplemented(this);
    }
    // Worked in 64 bits: the most negative count over -1 stays defined and wraps like the rest.
    return keltor::MakeInt(GetPool(), Wrap(keltor::DivideRoundingAway(n, m)));
  }
  int32_t k = 0;
  if (!keltor::GetInt32Operand(lvOther, k)) return keltor::CountedNotImplemented(this);
  if (k == 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to divide %s by 0", ToSafeDebugCStr());
    return keltor::CountedNotImplemented(this);
  }
  return WithDays(n / k);
}

KeltorPtr<CKeltorValue> CKVDateDuration::ModulusImpl(CKeltorValue* lvOther) {
  int32_t k = 0;
  if (!keltor::GetInt32Operand(lvOther, k)) return keltor::CountedNotImplemented(this);
  if (k == 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to modulus %s by 0", ToSafeDebugCStr());
    return keltor::CountedNotImplemented(this);
  }
  return WithDays(static_cast<int64_t>(m_objDuration.GetNumDays()) % k);
}

KeltorPtr<CKeltorValue> CKVDateDuration::GetDefaultValueImpl(CKeltorPool* pPool, CKeltorValue* /*lvRestriction*/) {
  return Create(pPool, CDateDuration(0));
}

KeltorPtr<CKVString> CKVDateDuration::ToValueStringImpl(const CParseContext& /*rContext*/) {
  CZTString strValue;
  if (!m_objDuration.ConvertToString(&strValue)) {
    LogCheck("Call %s failed in %s", "GetValue().ConvertToString(&strValue)");
    return nullptr;
  }
  return GetString(strValue.c_str());
}

KeltorPtr<CKeltorValue> CKVDateDuration::FromValueStringImpl(const CParseContext& rContext, CKVString* lvString) {
  if (!ZT_CHECK_HANDED_IN(lvString)) return nullptr;
  const char* szString = lvString->GetLength() > 0 ? lvString->GetChars() : nullptr;
  if (!ZT_CHECK_NOT_NULL(szString)) return nullptr;
  CDateDuration objDuration;
  if (!CDateDuration::CreateFromString(szString, &objDuration)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "'%s' was not a valid date duration string.", szString);
    return nullptr;
  }
  return Create(rContext.m_pPool, objDuration);
}

int32_t CKVDateDuration::GetHashCodeImpl() { return m_objDuration.GetNumDays(); }

KeltorPtr<CKeltorValue> CKVDateDuration::CreateEmptyValueImpl(CKeltorPool* pPool) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  return Create(pPool, CDateDuration(0));
}

bool CKVDateDuration::ApplyStreamImpl(CKeltorStream& rStream) {
  if (!rStream.ApplyStream(m_objDuration)) {
    LogCheck("Call %s failed in %s", "pStream->ApplyStream(m_objDuration)");
    return false;
  }
  return true;
}
