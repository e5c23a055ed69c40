#include "virizorave/values/CKVInt.h"

#include "virizorave/values/CKVBool.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVInt64.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/values/KeltorNumberFormat.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/core/CKeltorArithmeticInterface.h"
#include "virizorave/core/CKeltorAsymmetricStreamingInterface.h"
#include "virizorave/core/CKeltorComparableInterface.h"
#include "virizorave/core/CKeltorConversionInterface.h"
#include "virizorave/core/CKeltorDefaultInterface.h"
#include "virizorave/core/CKeltorHashableInterface.h"
#include "virizorave/core/CKeltorScriptInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "ztcommon/CInt.h"
#include "ztcommon/ZTLogSources.h"

const CKeltorTypeData* CKVInt::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVInt> s_typeData("int", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVInt::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorConversionImpl<CKVInt>>();
  lvType->AddInterface<CKeltorArithmeticImpl<CKVInt>>();
  lvType->AddInterface<CKeltorComparableImpl<CKVInt>>();
  lvType->AddInterface<CKeltorDefaultImpl<CKVInt>>();
  lvType->AddInterface<CKeltorValueStringImpl<CKVInt>>();
  lvType->AddInterface<CKeltorHashableImpl<CKVInt>>();
  lvType->AddInterface<CKeltorAsymmetricStreamingImpl<CKVInt>>();
  if (!BindBuiltins(lvType.get())) {
    zt_LogCallFailed("BindBuiltins(lvType)");
    return nullptr;
  }
  return lvType;
}

bool CKVInt::BindBuiltins(CKVType* lvType) {
  if (!ZT_CHECK_HANDED_IN(lvType)) return false;
  return lvType->AddBuiltinQuery("formatNumber", &keltor::Query_formatNumber) &&
         lvType->AddBuiltinQuery("formatCents", &keltor::Query_formatCents);
}

KeltorPtr<CKVInt> CKVInt::Create(CKeltorPool* lpObjPool, int32_t nValue) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (nValue >= MIN_INTERNED_INT && nValue < MIN_INTERNED_INT + NUM_INTERNED_INTS) [[likely]]
    return KeltorPtr<CKVInt>(lpObjPool->GetInternedInt(nValue));
  KeltorPtr<CKVInt> lvInt = KV_NEW_POOL_VALUE(CKVInt, lpObjPool);
  if (!lvInt) return nullptr;
  lvInt->m_nValue = nValue;
  return lvInt;
}

CZTString CKVInt::ToDebugString() const { return StringPrintf("[%s %d]", GetTypeData()->GetName(), m_nValue); }

bool CKVInt::GetIntOperand(CKeltorValue* lvOther, int32_t& rnValue) {
  const CKVInt* lvInt = KeltorCast<CKVInt>(lvOther);
  if (!lvInt) return false;
  rnValue = lvInt->m_nValue;
  return true;
}

namespace {

int32_t Wrap(uint32_t n) { return static_cast<int32_t>(n); }

}  // namespace

KeltorValuePtr CKVInt::NegativeImpl() { return Create(GetPool(), Wrap(0u - static_cast<uint32_t>(m_nValue))); }

KeltorValuePtr CKVInt::Arithmetic(CKeltorValue* lvOther, char cOperator) {
  int32_t n;
  if (!GetIntOperand(lvOther, n)) return keltor::CountedNotImplemented(this);
  return ArithmeticWithInt(n, cOperator);
}

KeltorValuePtr CKVInt::ArithmeticWithInt(int32_t n, char cOperator) {
  const uint32_t a = static_cast<uint32_t>(m_nValue);
  const uint32_t b = static_cast<uint32_t>(n);
  int32_t nResult = 0;
  switch (cOperator) {
    case '+': nResult = Wrap(a + b); break;
    case '-': nResult = Wrap(a - b); break;
    case '*': nResult = Wrap(a * b); break;
    case '/':
    case '%':
      if (n == 0) {
        if (g_LogSrc_Virizorave.Admits(ZT_LOG_ERROR)) {
          const char* szSelf = ToSafeDebugCStr();
          ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
                 cOperator == '/' ? "Tried to divide %s by 0" : "Tried to modulus %s by 0", szSelf ? szSelf : "");
        }
        return keltor::CountedNotImplemented(this);
      }
      // The one quotient that does not fit: INT_MIN / -1 wraps to INT_MIN, its remainder is 0.
      if (n == -1) {
        nResult = cOperator == '/' ? Wrap(0u - a) : 0;
      } else {
        nResult = cOperator == '/' ? m_nValue / n : m_nValue % n;
      }
      break;
    default: return nullptr;
  }
  return Create(GetPool(), nResult);
}

KeltorValuePtr CKVInt::PlusImpl(CKeltorValue* lvOther) { return Arithmetic(lvOther, '+'); }
KeltorValuePtr CKVInt::MinusImpl(CKeltorValue* lvOther) { return Arithmetic(lvOther, '-'); }
KeltorValuePtr CKVInt::MultiplyImpl(CKeltorValue* lvOther) { return Arithmetic(lvOther, '*'); }
KeltorValuePtr CKVInt::DivideImpl(CKeltorValue* lvOther) { return Arithmetic(lvOther, '/'); }
KeltorValuePtr CKVInt::ModulusImpl(CKeltorValue* lvOther) { return Arithmetic(lvOther, '%'); }

namespace {

// An int or int64 operand compares exactly once both are widened to 64 bits.
template <typename TCompare>
CKeltorValue* CompareInt(CKVInt* lvSelf, CKeltorValue* lvOther, TCompare fnCompare) {
  const int64_t nSelf = lvSelf->GetValue();
  if (const CKVInt* lvInt = KeltorCast<CKVInt>(lvOther)) return lvSelf->GetBoolValue(fnCompare(nSelf, lvInt->GetValue()));
  if (const CKVInt64* lvInt64 = KeltorCast<CKVInt64>(lvOther))
    return lvSelf->GetBoolValue(fnCompare(nSelf, lvInt64->GetValue()));
  return lvSelf->GetNotImplementedValue();
}

// A value of exactly the float class is a float without asking its type data (a virtual call).
const CKVFloat* AsFloat(CKeltorValue* lvOther) {
  const CKVType* lvType = lvOther ? lvOther->GetType() : nullptr;
  if (lvType && lvType->GetObjTypeData() == CKVFloat::GetStaticTypeData()) return static_cast<const CKVFloat*>(lvOther);
  return KeltorCast<CKVFloat>(lvOther);
}

// A float operand compares in single precision, so every comparison with a NaN is false.
template <typename TCompare>
CKeltorValue* CompareFloat(CKeltorValue* lvSelf, float fSelf, CKeltorValue* lvOther, TCompare fnCompare) {
  const CKVFloat* lvFloat = AsFloat(lvOther);
  return lvFloat ? lvSelf->GetBoolValue(fnCompare(fSelf, lvFloat->GetValue())) : nullptr;
}

}  // namespace

CKeltorValue* CKVInt::EqualsImpl(CKeltorValue* lvOther) {
  if (CKeltorValue* lvResult =
          CompareFloat(this, static_cast<float>(m_nValue), lvOther, [](float a, float b) { return a == b; }))
    return lvResult;
  return CompareInt(this, lvOther, [](int64_t a, int64_t b) { return a == b; });
}
CKeltorValue* CKVInt::LessThanImpl(CKeltorValue* lvOther) {
  if (CKeltorValue* lvResult =
          CompareFloat(this, static_cast<float>(m_nValue), lvOther, [](float a, float b) { return a < b; }))
    return lvResult;
  return CompareInt(this, lvOther, [](int64_t a, int64_t b) { return a < b; });
}
CKeltorValue* CKVInt::LessThanOrEqualImpl(CKeltorValue* lvOther) {
  if (CKeltorValue* lvResult =
          CompareFloat(this, static_cast<float>(m_nValue), lvOther, [](float a, float b) { return a <= b; }))
    return lvResult;
  return CompareInt(this, lvOther, [](int64_t a, int64_t b) { return a <= b; });
}

KeltorValuePtr CKVInt::GetDefaultValueImpl(CKeltorPool* pPool, CKeltorValue* /*lvRestriction*/) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  return Create(pPool, 0);
}

KeltorPtr<CKVString> CKVInt::ToValueStringImpl(const CParseContext& /*rContext*/) {
  CZTString strValue;
  if (!CInt::ToString(GetValue(), strValue)) {
    LogCheck("Call %s failed in %s", "CInt::ToString(GetValue(), strValue)");
    return nullptr;
  }
  CKeltorPool* pPool = GetPool();
  if (!KV_CHECK_NOT_NULL(pPool)) return nullptr;
  return pPool->GetString(strValue.c_str());
}

KeltorValuePtr CKVInt::FromValueStringImpl(const CParseContext& rContext, CKVString* lvString) {
  if (!ZT_CHECK_HANDED_IN(lvString)) return nullptr;
  CKeltorPool* pPool = rContext.m_pPool;
  if (!ZT_CHECK_NOT_NULL(pPool)) return nullptr;
  int32_t nValue = 0;
  if (!CInt::FromString(CZTString(lvString->GetChars(), static_cast<std::size_t>(lvString->GetLength())), nValue)) {
    zt_LogCallFailed("CInt::FromString(lvString->CStr(), nValue)");
    return nullptr;
  }
  return Create(pPool, nValue);
}

KeltorValuePtr CKVInt::ConvertToImpl(CKVType* lvType, CKeltorValue* /*lvRestriction*/) {
  if (!KV_CHECK_HANDED_IN(lvType)) return nullptr;
  const CKeltorTypeData* pTarget = lvType->GetObjTypeData();
  if (pTarget == CKVBool::GetStaticTypeData()) return KeltorValuePtr(GetBoolValue(m_nValue != 0));
  if (pTarget == CKVInt::GetStaticTypeData()) return KeltorValuePtr(this);
  if (pTarget == CKVInt64::GetStaticTypeData()) return CKVInt64::Create(GetPool(), m_nValue);
  if (pTarget == CKVFloat::GetStaticTypeData()) return CKVFloat::Create(GetPool(), static_cast<float>(m_nValue));
  if (pTarget == CKVString::GetStaticTypeData()) {
    KeltorPtr<CKVString> lvString = ToValueStringImpl(KeltorDefaultParseContext());
    if (!lvString) return keltor::CountedNotImplemented(this);
    return lvString;
  }
  return keltor::CountedNotImplemented(this);
}

KeltorValuePtr CKVInt::ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* /*lvRestriction*/) {
  if (!ZT_CHECK_HANDED_IN(lvValue)) return nullptr;
  const CKVString* lvString = KeltorCast<CKVString>(lvValue);
  if (!lvString) return keltor::CountedNotImplemented(lvValue);
  int32_t nValue = 0;
  if (!CInt::FromString(CZTString(lvString->GetChars(), static_cast<std::size_t>(lvString->GetLength())), nValue)) {
    zt_LogCallFailed("CInt::FromString(lvString->CStr(), nValue)");
    return keltor::CountedNotImplemented(lvValue);
  }
  return Create(lvValue->GetPool(), nValue);
}

bool CKVInt::WriteToStreamImpl(CKeltorStream& rStream) {
  if (!rStream.ApplyStream(m_nValue)) {
    LogCheck("Call %s failed in %s", "pStream->ApplyStream(m_nValue)");
    return false;
  }
  return true;
}

KeltorValuePtr CKVInt::ReadFromStreamImpl(CKeltorStream& rStream) {
  CKeltorPool* pPool = rStream.GetPool();
  if (!ZT_CHECK_NOT_NULL(pPool)) return nullptr;
  int32_t nValue = 0;
  if (!rStream.ApplyStream(nValue)) {
    zt_LogCallFailed("pStream->ApplyStream(nValue)");
    return nullptr;
  }
  return Create(pPool, nValue);
}
