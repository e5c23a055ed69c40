#include "virizorave/values/CKVFloat.h"

#include <bit>
#include <cmath>
#include <limits>

#include "virizorave/values/CKVString.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/values/KeltorNumberFormat.h"
#include "virizorave/values/KeltorNumberOperands.h"
#include "virizorave/core/CKeltorArithmeticInterface.h"
#include "virizorave/core/CKeltorComparableInterface.h"
#include "virizorave/core/CKeltorConversionInterface.h"
#include "virizorave/core/CKeltorDefaultInterface.h"
#include "virizorave/core/CKeltorHashableInterface.h"
#include "virizorave/core/CKeltorStreamingInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "ztcommon/CInt.h"
#include "ztcommon/ZTLogSources.h"
#include "ztcommon/ZTTextForms.h"

const CKeltorTypeData* CKVFloat::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVFloat> s_typeData("float", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVFloat::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorConversionImpl<CKVFloat>>();
  lvType->AddInterface<CKeltorArithmeticImpl<CKVFloat>>();
  lvType->AddInterface<CKeltorComparableImpl<CKVFloat>>();
  lvType->AddInterface<CKeltorDefaultImpl<CKVFloat>>();
  lvType->AddInterface<CKeltorValueStringImpl<CKVFloat>>();
  lvType->AddInterface<CKeltorHashableImpl<CKVFloat>>();
  lvType->AddInterface<CKeltorStreamingImpl<CKVFloat>>();
  if (!BindBuiltins(lvType.get())) {
    zt_LogCallFailed("BindBuiltins(lvType)");
    return nullptr;
  }
  return lvType;
}

KeltorPtr<CKVFloat> CKVFloat::Create(CKeltorPool* lpObjPool, float fValue) {
  KeltorPtr<CKVFloat> lvFloat = KV_NEW_POOL_VALUE(CKVFloat, lpObjPool);
  if (lvFloat) lvFloat->m_fValue = fValue;
  return lvFloat;
}

CZTString CKVFloat::ToDebugString() const {
  // "%f" of the widened value, spelled without the locale.
  return StringPrintf("[%s %s]", GetTypeData()->GetName(),
                      std::isfinite(m_fValue) ? zt_FormatFixed(m_fValue, 0, 6).c_str()
                                              : FloatToValueString(m_fValue).c_str());
}

CZTString CKVFloat::FloatToValueString(float fValue) {
  // The common library spells finite numbers; scripts read these three words back.
  if (std::isnan(fValue)) return "nan";
  if (std::isinf(fValue)) return fValue > 0 ? "inf" : "-inf";
  return ::FloatToValueString(fValue);
}

bool CKVFloat::ParseFloatWithConstants(const char* szText, float& rfOut) {
  if (!ZT_CHECK_HANDED_IN(szText)) return false;
  const CZTString str(szText);
  if (str == kFloatKeywordE) return rfOut = kE, true;
  if (str == kFloatKeywordPI) return rfOut = kPi, true;
  const char* p = szText;
  if (zt_ScanFloat(p, rfOut)) return true;
  // Never leave the caller with an undetermined number.
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_WARN, "'%s' is not a number; read as 0.0.", szText);
  rfOut = 0.0f;
  return false;
}

int32_t CKVFloat::FloatBeginsString(const CZTString& str) { return ::FloatBeginsString(str); }

bool CKVFloat::ParseNumberList(const CZTString& str, int32_t nCount, float* pfOut) {
  if (str.empty() || str[0] != '[') return false;
  std::size_t nPos = 1;
  for (int32_t i = 0; i < nCount; ++i) {
    if (i > 0) {
      if (str.compare(nPos, 2, ", ") != 0) return false;
      nPos += 2;
    }
    const CZTString strRest = str.substr(nPos);
    int32_t nLength = FloatBeginsString(strRest);
    if (nLength <= 0) nLength = CInt::BeginsString(strRest);
    if (nLength <= 0) return false;
    if (pfOut) {
      const CZTString strNumber = strRest.substr(0, static_cast<std::size_t>(nLength));
      int32_t nWord = 0;
      if (strNumber == CInt::kMinKeyword || strNumber == CInt::kMaxKeyword) {
        CInt::FromString(strNumber, nWord);
        pfOut[i] = static_cast<float>(nWord);
      } else {
        ParseFloatWithConstants(strNumber.c_str(), pfOut[i]);
      }
    }
    nPos += static_cast<std::size_t>(nLength);
  }
  return nPos + 1 == str.size() && str[nPos] == ']';
}

namespace {

template <typename TInt>
TInt SaturatingTruncate(float fValue) {
  if (std::isnan(fValue)) return 0;
  // Both limits are powers of two and exact as floats.
  constexpr float fUpper = -static_cast<float>(std::numeric_limits<TInt>::min());
  if (fValue >= fUpper) return std::numeric_limits<TInt>::max();
  if (fValue < -fUpper) return std::numeric_limits<TInt>::min();
  return static_cast<TInt>(fValue);
}

}  // namespace

int32_t CKVFloat::ToInt32(float fValue) { return SaturatingTruncate<int32_t>(fValue); }
int64_t CKVFloat::ToInt64(float fValue) { return SaturatingTruncate<int64_t>(fValue); }

KeltorPtr<CKeltorValue> CKVFloat::CKVFloat_TypeProp_pi(CKeltorPool* lpObjPool) {
  if (!ZT_CHECK_NOT_NULL(lpObjPool)) return nullptr;
  return Create(lpObjPool, kPi);
}

KeltorPtr<CKeltorValue> CKVFloat::CKVFloat_TypeProp_e(CKeltorPool* lpObjPool) {
  if (!ZT_CHECK_NOT_NULL(lpObjPool)) return nullptr;
  return Create(lpObjPool, kE);
}

KeltorPtr<CKeltorValue> CKVFloat::ConvertToImpl(CKVType* lvType, CKeltorValue* /*lvRestriction*/) {
  if (!KV_CHECK_HANDED_IN(lvType)) return nullptr;
  const CKeltorTypeData* pTarget = lvType->GetObjTypeData();
  if (pTarget == GetStaticTypeData()) return KeltorPtr<CKeltorValue>(this);
  if (pTarget == CKVString::GetStaticTypeData()) return GetString(FloatToValueString(m_fValue).c_str());
  if (KeltorPtr<CKeltorValue> lvInteger = keltor::MakeIntegerOfType(GetPool(), pTarget, ToInt64(m_fValue), ToInt32(m_fValue)))
    return lvInteger;
  return keltor::CountedNotImplemented(this);
}

KeltorPtr<CKeltorValue> CKVFloat::ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* /*lvRestriction*/) {
  if (!ZT_CHECK_HANDED_IN(lvValue)) return nullptr;
  CKVString* lvString = KeltorCast<CKVString>(lvValue);
  if (!lvString) return keltor::CountedNotImplemented(lvValue);
  float fValue = 0.0f;
  ParseFloatWithConstants(lvString->GetChars(), fValue);
  return Create(lvString->GetPool(), fValue);
}

CKVFloat::EOperand CKVFloat::ClassifyOperand(CKeltorValue* lvOther, float& rfOther, bool& rbIntegerZero) {
  rbIntegerZero = false;
  if (CKVFloat* lvFloat = KeltorCast<CKVFloat>(lvOther)) {
    rfOther = lvFloat->m_fValue;
    return EOperand::Float;
  }
  int64_t n64Value = 0;
  if (keltor::GetIntegerOperand(lvOther, n64Value)) {
    rfOther = static_cast<float>(n64Value);
    rbIntegerZero = n64Value == 0;
    return EOperand::Integer;
  }
  return EOperand::Other;
}

template <typename F>
KeltorPtr<CKeltorValue> CKVFloat::Arithmetic(CKeltorValue* lvOther, bool bWithFloats, F fnCompute) {
  float fOther = 0.0f;
  bool bIntegerZero = false;
  const EOperand eKind = ClassifyOperand(lvOther, fOther, bIntegerZero);
  if (eKind == EOperand::Other || (eKind == EOperand::Float && !bWithFloats)) return keltor::CountedNotImplemented(this);
  return Create(GetPool(), fnCompute(m_fValue, fOther));
}

KeltorPtr<CKeltorValue> CKVFloat::NegativeImpl() {
  return Create(GetPool(), std::bit_cast<float>(std::bit_cast<uint32_t>(m_fValue) ^ 0x80000000u));
}
KeltorPtr<CKeltorValue> CKVFloat::PlusImpl(CKeltorValue* lvOther) {
  return Arithmetic(lvOther, true, [](float s, float o) { return s + o; });
}
KeltorPtr<CKeltorValue> CKVFloat::MinusImpl(CKeltorValue* lvOther) {
  return Arithmetic(lvOther, true, [](float s, float o) { return s - o; });
}
KeltorPtr<CKeltorValue> CKVFloat::MultiplyImpl(CKeltorValue* lvOther) {
  return Arithmetic(lvOther, true, [](float s, float o) { return s * o; });
}
KeltorPtr<CKeltorValue> CKVFloat::DivideImpl(CKeltorValue* lvOther) {
  float fOther = 0.0f;
  bool bIntegerZero = false;
  if (ClassifyOperand(lvOther, fOther, bIntegerZero) == EOperand::Integer && bIntegerZero) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to divide %s by 0", ToSafeDebugCStr());
    return keltor::CountedNotImplemented(this);
  }
  return Arithmetic(lvOther, true, [](float s, float o) { return s / o; });
}
KeltorPtr<CKeltorValue> CKVFloat::ReflectedPlusImpl(CKeltorValue* lvOther) {
  return Arithmetic(lvOther, false, [](float s, float o) { return o + s; });
}
KeltorPtr<CKeltorValue> CKVFloat::ReflectedMinusImpl(CKeltorValue* lvOther) {
  return Arithmetic(lvOther, false, [](float s, float o) { return o - s; });
}
KeltorPtr<CKeltorValue> CKVFloat::ReflectedMultiplyImpl(CKeltorValue* lvOther) {
  return Arithmetic(lvOther, false, [](float s, float o) { return o * s; });
}
KeltorPtr<CKeltorValue> CKVFloat::ReflectedDivideImpl(CKeltorValue* lvOther) {
  return Arithmetic(lvOther, false, [](float s, float o) { return o / s; });
}

template <typename F>
CKeltorValue* CKVFloat::Compare(CKeltorValue* lvOther, F fnCompare) {
  float fOther = 0.0f;
  bool bIntegerZero = false;
  if (ClassifyOperand(lvOther, fOther, bIntegerZero) == EOperand::Other) return GetNotImplementedValue();
  return GetBoolValue(fnCompare(m_fValue, fOther));
}

CKeltorValue* CKVFloat::EqualsImpl(CKeltorValue* lvOther) {
  // Two NaNs are equal, so that a NaN can be found again as a key.
  return Compare(lvOther, [](float s, float o) { return std::isnan(s) ? std::isnan(o) : s == o; });
}
CKeltorValue* CKVFloat::LessThanImpl(CKeltorValue* lvOther) {
  return Compare(lvOther, [](float s, float o) { return s < o; });
}
CKeltorValue* CKVFloat::LessThanOrEqualImpl(CKeltorValue* lvOther) {
  return Compare(lvOther, [](float s, float o) { return s <= o; });
}

KeltorPtr<CKeltorValue> CKVFloat::GetDefaultValueImpl(CKeltorPool* pPool, CKeltorValue* /*lvRestriction*/) {
  return Create(pPool, 0.0f);
}

KeltorPtr<CKVString> CKVFloat::ToValueStringImpl(const CParseContext& /*rContext*/) {
  return GetString(FloatToValueString(m_fValue).c_str());
}

KeltorPtr<CKeltorValue> CKVFloat::FromValueStringImpl(const CParseContext& rContext, CKVString* lvString) {
  if (!ZT_CHECK_HANDED_IN(lvString)) return nullptr;
  float fValue = 0.0f;
  ParseFloatWithConstants(lvString->GetChars(), fValue);
  return Create(rContext.m_pPool, fValue);
}

int32_t CKVFloat::GetHashCodeImpl() {
  // Values that compare equal hash alike: both zeros, and every NaN.
  if (m_fValue == 0.0f) return 0;
  if (std::isnan(m_fValue)) return 0x7FC00000;
  return static_cast<int32_t>(std::bit_cast<uint32_t>(m_fValue));
}

KeltorPtr<CKeltorValue> CKVFloat::CreateEmptyValueImpl(CKeltorPool* pPool) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  return Create(pPool, 0.0f);
}

bool CKVFloat::ApplyStreamImpl(CKeltorStream& rStream) {
  if (!rStream.ApplyStream(m_fValue)) {
    LogCheck("Call %s failed in %s", "pStream->ApplyStream(m_fValue)");
    return false;
  }
  return true;
}

bool CKVFloat::BindBuiltins(CKVType* lvType) {
  if (!ZT_CHECK_HANDED_IN(lvType)) return false;
  // Read on the type, so the self value carries nothing the constants depend on.
  auto pfPi = [](CKeltorPool* pPool, CKeltorValue*) { return CKVFloat_TypeProp_pi(pPool); };
  auto pfE = [](CKeltorPool* pPool, CKeltorValue*) { return CKVFloat_TypeProp_e(pPool); };
  return lvType->AddBuiltinQuery("formatNumber", &keltor::Query_formatNumber) &&
         lvType->AddBuiltinTypeProperty("pi", +pfPi) && lvType->AddBuiltinTypeProperty("e", +pfE);
}
