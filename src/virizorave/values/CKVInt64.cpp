#include "virizorave/values/CKVInt64.h"

#include "virizorave/values/CKVBool.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/values/KeltorNumberFormat.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/core/CKeltorArithmeticInterface.h"
#include "virizorave/core/CKeltorComparableInterface.h"
#include "virizorave/core/CKeltorConversionInterface.h"
#include "virizorave/core/CKeltorDefaultInterface.h"
#include "virizorave/core/CKeltorHashableInterface.h"
#include "virizorave/core/CKeltorQueryStringInterface.h"
#include "virizorave/core/CKeltorScriptInterface.h"
#include "virizorave/core/CKeltorStreamingInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "ztcommon/CInt.h"
#include "ztcommon/ZTLogSources.h"

const CKeltorTypeData* CKVInt64::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVInt64> s_typeData("int64", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVInt64::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorConversionImpl<CKVInt64>>();
  lvType->AddInterface<CKeltorArithmeticImpl<CKVInt64>>();
  lvType->AddInterface<CKeltorComparableImpl<CKVInt64>>();
  lvType->AddInterface<CKeltorDefaultImpl<CKVInt64>>();
  lvType->AddInterface<CKeltorValueStringImpl<CKVInt64>>();
  lvType->AddInterface<CKeltorQueryStringImpl<CKVInt64>>();
  lvType->AddInterface<CKeltorHashableImpl<CKVInt64>>();
  lvType->AddInterface<CKeltorStreamingImpl<CKVInt64>>();
  if (!BindBuiltins(lvType.get())) {
    zt_LogCallFailed("BindBuiltins(lvType)");
    return nullptr;
  }
  return lvType;
}

bool CKVInt64::BindBuiltins(CKVType* lvType) {
  if (!ZT_CHECK_HANDED_IN(lvType)) return false;
  return lvType->AddBuiltinQuery("formatNumber", &keltor::Query_formatNumber) &&
         lvType->AddBuiltinQuery("formatCents", &keltor::Query_formatCents);
}

KeltorPtr<CKVInt64> CKVInt64::Create(CKeltorPool* lpObjPool, int64_t nValue) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  KeltorPtr<CKVInt64> lvInt64 = lpObjPool->CreateValue<CKVInt64>();
  if (!lvInt64) {
    if (lpObjPool->IsTypeRegistered<CKVInt64>())
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to allocate a keltor value.");
    return nullptr;
  }
  lvInt64->m_n64Value = nValue;
  return lvInt64;
}

CZTString CKVInt64::ToDebugString() const {
  return StringPrintf("[%s %lld]", GetTypeData()->GetName(), static_cast<long long>(m_n64Value));
}

namespace {

bool GetIntegerOperand(CKeltorValue* lvOther, int64_t& rnValue) {
  if (const CKVInt64* lvInt64 = KeltorCast<CKVInt64>(lvOther)) return rnValue = lvInt64->GetValue(), true;
  if (const CKVInt* lvInt = KeltorCast<CKVInt>(lvOther)) return rnValue = lvInt->GetValue(), true;
  return false;
}

int64_t Wrap(uint64_t n) { return static_cast<int64_t>(n); }

}  // namespace

KeltorValuePtr CKVInt64::NegativeImpl() { return Create(GetPool(), Wrap(0u - static_cast<uint64_t>(m_n64Value))); }

KeltorValuePtr CKVInt64::Compute(int64_t a, int64_t b, EOp eOp, const CKeltorValue* lvNamed) {
  const uint64_t ua = static_cast<uint64_t>(a);
  const uint64_t ub = static_cast<uint64_t>(b);
  switch (eOp) {
    case EOp::Plus: return Create(GetPool(), Wrap(ua + ub));
    case EOp::Minus: return Create(GetPool(), Wrap(ua - ub));
    case EOp::Multiply: return Create(GetPool(), Wrap(ua * ub));
    case EOp::Divide:
    case EOp::Modulus:
      if (b == 0) {
        if (g_LogSrc_Virizorave.Admits(ZT_LOG_ERROR)) {
          const char* szNamed = ToSafeDebugCStr(lvNamed);
          ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
                 eOp == EOp::Divide ? "Tried to divide %s by 0" : "Tried to modulus %s by 0", szNamed ? szNamed : "");
        }
        return keltor::CountedNotImplemented(this);
      }
      // INT64_MIN / -1 does not fit: it wraps to INT64_MIN with remainder 0.
      if (b == -1) return Create(GetPool(), eOp == EOp::Divide ? Wrap(0u - ua) : 0);
      return Create(GetPool(), eOp == EOp::Divide ? a / b : a % b);
  }
  return nullptr;
}

KeltorValuePtr CKVInt64::Forward(CKeltorValue* lvOther, EOp eOp) {
  int64_t n;
  if (!GetIntegerOperand(lvOther, n)) return keltor::CountedNotImplemented(this);
  return Compute(m_n64Value, n, eOp, this);
}

// Only an int left operand: an int64 one is served by its own forward operation.
KeltorValuePtr CKVInt64::Reflected(CKeltorValue* lvOther, EOp eOp) {
  const CKVInt* lvInt = KeltorCast<CKVInt>(lvOther);
  if (!lvInt) return keltor::CountedNotImplemented(this);
  return Compute(lvInt->GetValue(), m_n64Value, eOp, lvInt);
}

KeltorValuePtr CKVInt64::PlusImpl(CKeltorValue* lvOther) { return Forward(lvOther, EOp::Plus); }
KeltorValuePtr CKVInt64::MinusImpl(CKeltorValue* lvOther) { return Forward(lvOther, EOp::Minus); }
KeltorValuePtr CKVInt64::MultiplyImpl(CKeltorValue* lvOther) { return Forward(lvOther, EOp::Multiply); }
KeltorValuePtr CKVInt64::DivideImpl(CKeltorValue* lvOther) { return Forward(lvOther, EOp::Divide); }
KeltorValuePtr CKVInt64::ModulusImpl(CKeltorValue* lvOther) { return Forward(lvOther, EOp::Modulus); }
KeltorValuePtr CKVInt64::ReflectedPlusImpl(CKeltorValue* lvOther) { return Reflected(lvOther, EOp::Plus); }
KeltorValuePtr CKVInt64::ReflectedMinusImpl(CKeltorValue* lvOther) { return Reflected(lvOther, EOp::Minus); }
KeltorValuePtr CKVInt64::ReflectedMultiplyImpl(CKeltorValue* lvOther) { return Reflected(lvOther, EOp::Multiply); }
KeltorValuePtr CKVInt64::ReflectedDivideImpl(CKeltorValue* lvOther) { return Reflected(lvOther, EOp::Divide); }
KeltorValuePtr CKVInt64::ReflectedModulusImpl(CKeltorValue* lvOther) { return Reflected(lvOther, EOp::Modulus); }

CKeltorValue* CKVInt64::EqualsImpl(CKeltorValue* lvOther) {
  // A float compares in single precision, so a NaN makes every comparison false.
  if (const CKVFloat* lvFloat = KeltorCast<CKVFloat>(lvOther))
    return GetBoolValue(static_cast<float>(m_n64Value) == lvFloat->GetValue());
  int64_t n;
  return GetIntegerOperand(lvOther, n) ? GetBoolValue(m_n64Value == n) : GetNotImplementedValue();
}
CKeltorValue* CKVInt64::LessThanImpl(CKeltorValue* lvOther) {
  // A float compares in single precision, so a NaN makes every comparison false.
  if (const CKVFloat* lvFloat = KeltorCast<CKVFloat>(lvOther))
    return GetBoolValue(static_cast<float>(m_n64Value) < lvFloat->GetValue());
  int64_t n;
  return GetIntegerOperand(lvOther, n) ? GetBoolValue(m_n64Value < n) : GetNotImplementedValue();
}
CKeltorValue* CKVInt64::LessThanOrEqualImpl(CKeltorValue* lvOther) {
  // A float compares in single precision, so a NaN makes every comparison false.
  if (const CKVFloat* lvFloat = KeltorCast<CKVFloat>(lvOther))
    return GetBoolValue(static_cast<float>(m_n64Value) <= lvFloat->GetValue());
  int64_t n;
  return GetIntegerOperand(lvOther, n) ? GetBoolValue(m_n64Value <= n) : GetNotImplementedValue();
}

KeltorValuePtr CKVInt64::GetDefaultValueImpl(CKeltorPool* pPool, CKeltorValue* /*lvRestriction*/) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  return Create(pPool, 0);
}

KeltorPtr<CKVString> CKVInt64::ToValueStringImpl(const CParseContext& /*rContext*/) {
  return CKVString::Format(GetPool(), "%lld", static_cast<long long>(m_n64Value));
}

KeltorPtr<CKVString> CKVInt64::ToQueryStringImpl(const CParseContext& /*rContext*/) {
  return CKVString::Format(GetPool(), "%lldi64", static_cast<long long>(m_n64Value));
}

namespace {

bool ParseInt64(const CKVString* lvString, int64_t& rnValue) {
  return CInt64::FromString(CZTString(lvString->GetChars(), static_cast<std::size_t>(lvString->GetLength())), rnValue);
}

void ReportStatic(const char* szShape, const char* szExpr, const char* szFunction) {
  ZT_LOG_AT(GetVerificationLogSource(), ZT_LOG_ERROR, (zt::LogSiteName{szFunction, "CKVInt64"}), szShape, szExpr,
            szFunction);
}

}  // namespace

KeltorValuePtr CKVInt64::FromValueStringImpl(const CParseContext& rContext, CKVString* lvString) {
  constexpr const char* kFunction = "CKVInt64::FromValueStringImpl";
  if (!lvString) {
    ReportStatic("Handed in NULL %s to %s", "lvString", kFunction);
    return nullptr;
  }
  CKeltorPool* pPool = rContext.m_pPool;
  if (!ZT_CHECK_NOT_NULL(pPool)) return nullptr;
  int64_t nValue = 0;
  if (!ParseInt64(lvString, nValue)) {
    ReportStatic("Call %s failed in %s", "CInt64::FromString(lvString->CStr(), nValue)", kFunction);
    return nullptr;
  }
  return Create(pPool, nValue);
}

int32_t CKVInt64::GetHashCodeImpl() const {
  const uint64_t n = static_cast<uint64_t>(m_n64Value);
  return static_cast<int32_t>(static_cast<uint32_t>(n) ^ static_cast<uint32_t>(n >> 32));
}

KeltorValuePtr CKVInt64::ConvertToImpl(CKVType* lvType, CKeltorValue* /*lvRestriction*/) {
  if (!KV_CHECK_HANDED_IN(lvType)) return nullptr;
  const CKeltorTypeData* pTarget = lvType->GetObjTypeData();
  if (pTarget == CKVBool::GetStaticTypeData()) return KeltorValuePtr(GetBoolValue(m_n64Value != 0));
  if (pTarget == CKVInt::GetStaticTypeData())
    return CKVInt::Create(GetPool(), static_cast<int32_t>(static_cast<uint32_t>(m_n64Value)));
  if (pTarget == CKVInt64::GetStaticTypeData()) return KeltorValuePtr(this);
  if (pTarget == CKVFloat::GetStaticTypeData()) return CKVFloat::Create(GetPool(), static_cast<float>(m_n64Value));
  if (pTarget == CKVString::GetStaticTypeData()) return ToValueStringImpl(KeltorDefaultParseContext());
  return keltor::CountedNotImplemented(this);
}

KeltorValuePtr CKVInt64::ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* /*lvRestriction*/) {
  if (!lvValue) return nullptr;
  const CKVString* lvString = KeltorCast<CKVString>(lvValue);
  if (!lvString) return keltor::CountedNotImplemented(lvValue);
  int64_t nValue = 0;
  if (!ParseInt64(lvString, nValue)) {
    ReportStatic("Call %s failed in %s", "CInt64::FromString(KeltorCast<CKVString>(lvValue)->CStr(), nValue)",
                 "CKVInt64::ConvertFromImpl");
    return nullptr;
  }
  return Create(lvValue->GetPool(), nValue);
}

KeltorValuePtr CKVInt64::CreateEmptyValueImpl(CKeltorPool* pPool) {
  if (!pPool) {
    ReportStatic("Handed in NULL %s to %s", "pPool", "CKeltorStreamingImpl<class CKVInt64>::CreateEmptyValue");
    return nullptr;
  }
  return Create(pPool, 0);
}

bool CKVInt64::ApplyStreamImpl(CKeltorStream& rStream) {
  if (!rStream.ApplyStream(m_n64Value)) {
    LogCheck("Call %s failed in %s", "pStream->ApplyStream(m_n64Value)");
    return false;
  }
  return true;
}
