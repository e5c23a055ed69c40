#include "virizorave/values/CKVColor.h"

#include <algorithm>

#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/core/KeltorConvertArgs.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/core/CKeltorComparableInterface.h"
#include "virizorave/core/CKeltorConversionInterface.h"
#include "virizorave/core/CKeltorDefaultInterface.h"
#include "virizorave/core/CKeltorHashableInterface.h"
#include "virizorave/core/CKeltorStreamingInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "ztcommon/ZTLogSources.h"

const CKeltorTypeData* CKVColor::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVColor> s_typeData("Color", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVColor::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::CreateWithPropsAndCtor(pPool, pTypeData, 0, &Constructor, nullptr);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorConversionImpl<CKVColor>>();
  lvType->AddInterface<CKeltorComparableImpl<CKVColor>>();
  lvType->AddInterface<CKeltorDefaultImpl<CKVColor>>();
  lvType->AddInterface<CKeltorValueStringImpl<CKVColor>>();
  lvType->AddInterface<CKeltorHashableImpl<CKVColor>>();
  lvType->AddInterface<CKeltorStreamingImpl<CKVColor>>();
  if (!BindBuiltins(lvType.get())) {
    zt_LogCallFailed("BindBuiltins(lvType)");
    return nullptr;
  }
  return lvType;
}

KeltorPtr<CKVColor> CKVColor::Create(CKeltorPool* lpObjPool, const CColor& objColor) {
  KeltorPtr<CKVColor> lvColor = KV_NEW_POOL_VALUE(CKVColor, lpObjPool);
  if (lvColor) lvColor->m_objValue = objColor;
  return lvColor;
}

KeltorPtr<CKeltorValue> CKVColor::Constructor(CKeltorPool* lpObjPool, CKVType* lvType, const CKeltorArray& rArgs) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  CKVType* lvSelfType = nullptr;
  KeltorPtr<CKeltorValue> lvSelfConvertResult = KV_ConvertArg(lvType, lvSelfType);
  if (KV_IS_LOGGED_FAILURE(g_LogSrc_Verification, lvSelfConvertResult)) return lvSelfConvertResult;
  CColor objColor;
  KeltorPtr<CKeltorValue> lvArgsConvertResult;
  if (rArgs.GetSize() == 3) {
    lvArgsConvertResult = KV_ConvertArgs(rArgs, objColor.r, objColor.g, objColor.b);
  } else if (rArgs.GetSize() == 4) {
    lvArgsConvertResult = KV_ConvertArgs(rArgs, objColor.r, objColor.g, objColor.b, objColor.a);
  } else {
    return keltor::DefaultConstructor(lpObjPool, lvSelfType, rArgs);
  }
  if (KV_IS_LOGGED_FAILURE(g_LogSrc_Verification, lvArgsConvertResult)) return lvArgsConvertResult;
  KeltorPtr<CKVColor> lvColor = Create(lpObjPool, objColor);
  if (!lvColor) zt_LogCreationFailed("lvColor");
  return lvColor;
}

CZTString CKVColor::ToText(const CColor& objColor) {
  const auto Byte = [](float f) { return static_cast<unsigned>(std::clamp(CColor::ChannelToInt(f), 0, 255)); };
  return StringPrintf("#%2.2X%2.2X%2.2X%2.2X", Byte(objColor.r), Byte(objColor.g), Byte(objColor.b), Byte(objColor.a));
}

CZTString CKVColor::ToDebugString() const {
  return StringPrintf("[%s %s]", GetTypeData()->GetName(), ToText(m_objValue).c_str());
}

namespace {

template <typename F>
KeltorPtr<CKeltorValue> ColorProperty(CKeltorPool* lpObjPool, CKeltorValue* lvSelf, F fnGet) {
  if (!ZT_CHECK_NOT_NULL(lpObjPool)) return nullptr;
  if (!ZT_CHECK_NOT_NULL(lvSelf)) return KeltorPtr<CKeltorValue>(lpObjPool->GetNotImplemented());
  CKVColor* lvColor = KeltorCast<CKVColor>(lvSelf);
  if (!lvColor) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Only valid on colors.");
    return KeltorPtr<CKeltorValue>(lpObjPool->GetNotImplemented());
  }
  KeltorPtr<CKVFloat> lvFloat = CKVFloat::Create(lpObjPool, fnGet(lvColor->GetValue()));
  if (!ZT_CHECK_NOT_NULL(lvFloat)) return nullptr;
  return lvFloat;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

KeltorPtr<CKeltorValue> CKVColor::CKVColor_GetBuiltinPropValueR(CKeltorPool* lpObjPool, CKeltorValue* lvSelf) {
  return ColorProperty(lpObjPool, lvSelf, [](const CColor& c) { return c.r; });
}
KeltorPtr<CKeltorValue> CKVColor::CKVColor_GetBuiltinPropValueG(CKeltorPool* lpObjPool, CKeltorValue* lvSelf) {
  return ColorProperty(lpObjPool, lvSelf, [](const CColor& c) { return c.g; });
}
KeltorPtr<CKeltorValue> CKVColor::CKVColor_GetBuiltinPropValueB(CKeltorPool* lpObjPool, CKeltorValue* lvSelf) {
  return ColorProperty(lpObjPool, lvSelf, [](const CColor& c) { return c.b; });
}
KeltorPtr<CKeltorValue> CKVColor::CKVColor_GetBuiltinPropValueA(CKeltorPool* lpObjPool, CKeltorValue* lvSelf) {
  return ColorProperty(lpObjPool, lvSelf, [](const CColor& c) { return c.a; });
}

KeltorPtr<CKeltorValue> CKVColor::ConvertToImpl(CKVType* lvType, CKeltorValue* /*lvRestriction*/) {
  if (!KV_CHECK_HANDED_IN(lvType)) return nullptr;
  if (lvType->GetObjTypeData() == CKVString::GetStaticTypeData()) return GetString(ToText(m_objValue).c_str());
  return keltor::CountedNotImplemented(this);
}

KeltorPtr<CKeltorValue> CKVColor::ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* /*lvRestriction*/) {
  if (!ZT_CHECK_HANDED_IN(lvValue)) return nullptr;
  return keltor::CountedNotImplemented(lvValue);
}

CKeltorValue* CKVColor::EqualsImpl(CKeltorValue* lvOther) {
  CKVColor* lvColor = KeltorCast<CKVColor>(lvOther);
  if (!lvColor) return GetNotImplementedValue();
  return GetBoolValue(m_objValue == lvColor->m_objValue);
}

KeltorPtr<CKeltorValue> CKVColor::GetDefaultValueImpl(CKeltorPool* pPool, CKeltorValue* /*lvRestriction*/) {
  return Create(pPool, CColor());
}

KeltorPtr<CKVString> CKVColor::ToValueStringImpl(const CParseContext& /*rContext*/) {
  return GetString(ToText(m_objValue).c_str());
}

KeltorPtr<CKeltorValue> CKVColor::FromValueStringImpl(const CParseContext& rContext, CKVString* lvString) {
  if (!ZT_CHECK_HANDED_IN(lvString)) return nullptr;
  const char* szText = lvString->GetChars();
  const int32_t nLength = lvString->GetLength();
  if (nLength == 0 || szText[0] != '#') {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Color strings must start with a #.  '%s' did not.", szText);
    return nullptr;
  }
  const int32_t nDigits = nLength - 1;
  if (nDigits != 8 && nDigits != 6 && nDigits != 4 && nDigits != 3) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Color strings must contain 8, 6, 4, or 3 hex characters.  '%s' has %d",
           szText, nDigits);
    return nullptr;
  }
  int anDigits[8];
  for (int32_t i = 0; i < nDigits; ++i) {
    anDigits[i] = HexDigit(szText[i + 1]);
    if (anDigits[i] < 0) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
             "Color strings must only contain hex characters after the #.  '%s' did not.", szText);
      return nullptr;
    }
  }
  float afChannels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const bool bPairs = nDigits >= 6;
  const int32_t nChannels = (nDigits == 8 || nDigits == 4) ? 4 : 3;
  for (int32_t i = 0; i < nChannels; ++i) {
    afChannels[i] = bPairs ? static_cast<float>(anDigits[2 * i] * 16 + anDigits[2 * i + 1]) / 255.0f
                           : static_cast<float>(anDigits[i]) / 15.0f;
  }
  return Create(rContext.m_pPool, CColor(afChannels[0], afChannels[1], afChannels[2], afChannels[3]));
}

int32_t CKVColor::GetHashCodeImpl() {
  return CColor::ChannelToInt(m_objValue.a) ^ CColor::ChannelToInt(m_objValue.b) ^
         CColor::ChannelToInt(m_objValue.g) ^ CColor::ChannelToInt(m_objValue.r);
}

KeltorPtr<CKeltorValue> CKVColor::CreateEmptyValueImpl(CKeltorPool* pPool) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  return Create(pPool, CColor());
}

bool CKVColor::ApplyStreamImpl(CKeltorStream& rStream) {
  if (!rStream.ApplyStream(m_objValue)) {
    LogCheck("Call %s failed in %s", "pStream->ApplyStream(m_objValue)");
    return false;
  }
  return true;
}

bool CKVColor::BindBuiltins(CKVType* lvType) {
  if (!ZT_CHECK_HANDED_IN(lvType)) return false;
  return lvType->AddBuiltinProperty("r", &CKVColor_GetBuiltinPropValueR) &&
         lvType->AddBuiltinProperty("g", &CKVColor_GetBuiltinPropValueG) &&
         lvType->AddBuiltinProperty("b", &CKVColor_GetBuiltinPropValueB) &&
         lvType->AddBuiltinProperty("a", &CKVColor_GetBuiltinPropValueA);
}
