#include "virizorave/values/CKVVec2D.h"

#include <array>
#include <bit>
#include <cmath>
#include <functional>

#include "virizorave/core/CKMF_KeltorValue.h"
#include "virizorave/core/CKVError.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/values/CKVVec3D.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/core/KeltorConvertArgs.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/core/CKeltorArithmeticInterface.h"
#include "virizorave/core/CKeltorComparableInterface.h"
#include "virizorave/core/CKeltorConversionInterface.h"
#include "virizorave/core/CKeltorDefaultInterface.h"
#include "virizorave/core/CKeltorHashableInterface.h"
#include "virizorave/core/CKeltorStreamingInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "virizorave/values/KeltorVecValue.h"
#include "ztcommon/ZTLogSources.h"

namespace keltor {

bool ConvertToFloatOperand(CKeltorValue* lvSelf, CKeltorValue* lvOther, float& rfOut) {
  if (!lvOther) return false;
  if (CKVFloat* lvFloat = KeltorCast<CKVFloat>(lvOther)) return rfOut = lvFloat->GetValue(), true;
  CKeltorPool* pPool = lvSelf->GetPool();
  CKVType* lvFloatType = pPool ? pPool->GetRegisteredType<CKVFloat>() : nullptr;
  if (!lvFloatType) return false;
  KeltorPtr<CKeltorValue> lvConverted = lvOther->ConvertTo(lvFloatType, nullptr);
  CKVFloat* lvFloat = KeltorCast<CKVFloat>(lvConverted.get());
  if (!lvFloat) return false;
  rfOut = lvFloat->GetValue();
  return true;
}

float FlipSign(float f) { return std::bit_cast<float>(std::bit_cast<uint32_t>(f) ^ 0x80000000u); }
uint32_t FloatBits(float f) { return std::bit_cast<uint32_t>(f); }

}  // namespace keltor

const CKeltorTypeData* CKVVec2D::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVVec2D> s_typeData("Vec2D", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVVec2D::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::CreateWithPropsAndCtor(pPool, pTypeData, 0, &Constructor, nullptr);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorConversionImpl<CKVVec2D>>();
  lvType->AddInterface<CKeltorComparableImpl<CKVVec2D>>();
  lvType->AddInterface<CKeltorArithmeticImpl<CKVVec2D>>();
  lvType->AddInterface<CKeltorDefaultImpl<CKVVec2D>>();
  lvType->AddInterface<CKeltorValueStringImpl<CKVVec2D>>();
  lvType->AddInterface<CKeltorHashableImpl<CKVVec2D>>();
  lvType->AddInterface<CKeltorStreamingImpl<CKVVec2D>>();
  if (!BindBuiltins(lvType.get())) {
    zt_LogCallFailed("BindBuiltins(lvType)");
    return nullptr;
  }
  return lvType;
}

KeltorPtr<CKVVec2D> CKVVec2D::Create(CKeltorPool* lpObjPool, const CZTVec2D& vValue) {
  KeltorPtr<CKVVec2D> lvVec = KV_NEW_POOL_VALUE(CKVVec2D, lpObjPool);
  if (lvVec) lvVec->m_vValue = vValue;
  return lvVec;
}

KeltorPtr<CKeltorValue> CKVVec2D::Constructor(CKeltorPool* lpObjPool, CKVType* lvType, const CKeltorArray& rArgs) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  CKVType* lvSelfType = nullptr;
  KeltorPtr<CKeltorValue> lvConvertResult = KV_ConvertArg(lvType, lvSelfType);
  if (KV_IS_LOGGED_FAILURE(g_LogSrc_KeltorVerification, lvConvertResult)) return lvConvertResult;
  if (rArgs.GetSize() != 2) return keltor::DefaultConstructor(lpObjPool, lvSelfType, rArgs);
  CZTVec2D v;
  KeltorPtr<CKeltorValue> lvArgsConvertResult = KV_ConvertArgs(rArgs, v.x, v.y);
  if (KV_IS_LOGGED_FAILURE(g_LogSrc_KeltorVerification, lvArgsConvertResult)) return lvArgsConvertResult;
  KeltorPtr<CKVVec2D> lvVec2D = Create(lpObjPool, v);
  if (!lvVec2D) zt_LogCreationFailed("lvVec2D");
  return lvVec2D;
}

namespace {

constexpr const char* kNotAVec2D = "Only valid on 2D Vectors.";

}  // namespace

KeltorPtr<CKeltorValue> CKVVec2D::CKVVec2D_GetBuiltinPropValueX(CKeltorPool* lpObjPool, CKeltorValue* lvSelf) {
  return keltor::VecProperty<CKVVec2D>(lpObjPool, lvSelf, kNotAVec2D, [](const CZTVec2D& v) { return v.x; });
}
KeltorPtr<CKeltorValue> CKVVec2D::CKVVec2D_GetBuiltinPropValueY(CKeltorPool* lpObjPool, CKeltorValue* lvSelf) {
  return keltor::VecProperty<CKVVec2D>(lpObjPool, lvSelf, kNotAVec2D, [](const CZTVec2D& v) { return v.y; });
}
KeltorPtr<CKeltorValue> CKVVec2D::CKVVec2D_GetBuiltinPropValueMagnitude(CKeltorPool* lpObjPool, CKeltorValue* lvSelf) {
  return keltor::VecProperty<CKVVec2D>(lpObjPool, lvSelf, kNotAVec2D, keltor::VecMagnitude<CZTVec2D>);
}
KeltorPtr<CKeltorValue> CKVVec2D::CKVVec2D_GetBuiltinPropValueMagsqr(CKeltorPool* lpObjPool, CKeltorValue* lvSelf) {
  return keltor::VecProperty<CKVVec2D>(lpObjPool, lvSelf, kNotAVec2D, keltor::VecMagSqr<CZTVec2D>);
}

KeltorPtr<CKeltorValue> CKVVec2D::BuiltinQuery_scale(const CKeltorArray& rArgs) {
  float fAmount = 0.0f;
  KeltorPtr<CKeltorValue> lvArgsConvertResult = KV_ConvertArgs(rArgs, fAmount);
  if (KV_IS_LOGGED_FAILURE(g_LogSrc_KeltorVerification, lvArgsConvertResult)) return lvArgsConvertResult;
  KeltorPtr<CKVVec2D> lvVec2D = Create(GetPool(), keltor::VecMap(m_vValue, [fAmount](float c) { return c * fAmount; }));
  if (!lvVec2D) LogCheck("Creation of %s failed in %s", "lvVec2D");
  return lvVec2D;
}

KeltorPtr<CKeltorValue> CKVVec2D::BuiltinQuery_cross(const CKeltorArray& rArgs) {
  CZTVec2D o;
  KeltorPtr<CKeltorValue> lvArgsConvertResult = KV_ConvertArgs(rArgs, o);
  if (KV_IS_LOGGED_FAILURE(g_LogSrc_KeltorVerification, lvArgsConvertResult)) return lvArgsConvertResult;
  KeltorPtr<CKVFloat> lvFloat = CKVFloat::Create(GetPool(), m_vValue.x * o.y - m_vValue.y * o.x);
  if (!lvFloat) LogCheck("Creation of %s failed in %s", "lvFloat");
  return lvFloat;
}

KeltorPtr<CKeltorValue> CKVVec2D::BuiltinQuery_dot(const CKeltorArray& rArgs) {
  CZTVec2D o;
  KeltorPtr<CKeltorValue> lvArgsConvertResult = KV_ConvertArgs(rArgs, o);
  if (KV_IS_LOGGED_FAILURE(g_LogSrc_KeltorVerification, lvArgsConvertResult)) return lvArgsConvertResult;
  KeltorPtr<CKVFloat> lvFloat = CKVFloat::Create(GetPool(), keltor::VecDot(m_vValue, o));
  if (!lvFloat) LogCheck("Creation of %s failed in %s", "lvFloat");
  return lvFloat;
}

KeltorPtr<CKeltorValue> CKVVec2D::BuiltinQuery_unitize(const CKeltorArray& rArgs) {
  if (rArgs.GetSize() != 0) return CKVError::CreateF(GetPool(), "Takes exactly 0 arguments.");
  const float fLength = std::sqrt(keltor::VecMagSqr(m_vValue));
  KeltorPtr<CKVVec2D> lvResultVec2D =
      Create(GetPool(), keltor::VecMap(m_vValue, [fLength](float c) { return c / fLength; }));
  if (!KV_CHECK_NOT_NULL(lvResultVec2D)) return nullptr;
  return lvResultVec2D;
}

KeltorPtr<CKeltorValue> CKVVec2D::ConvertToImpl(CKVType* lvType, CKeltorValue* /*lvRestriction*/) {
  if (!KV_CHECK_HANDED_IN(lvType)) return nullptr;
  const CKeltorTypeData* pTarget = lvType->GetObjTypeData();
  if (pTarget == CKVString::GetStaticTypeData()) return GetString(m_vValue.ToString().c_str());
  if (pTarget == CKVVec3D::GetStaticTypeData()) return CKVVec3D::Create(GetPool(), CZTVec3D(m_vValue, 0.0f));
  return keltor::CountedNotImplemented(this);
}

KeltorPtr<CKeltorValue> CKVVec2D::ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* /*lvRestriction*/) {
  if (!ZT_CHECK_HANDED_IN(lvValue)) return nullptr;
  if (CKVVec3D* lvVec3D = KeltorCast<CKVVec3D>(lvValue))
    return Create(lvValue->GetPool(), CZTVec2D(lvVec3D->GetValue().x, lvVec3D->GetValue().y));
  if (CKVString* lvString = KeltorCast<CKVString>(lvValue)) {
    CZTVec2D v;
    if (ParseText(lvString->GetChars(), v)) return Create(lvValue->GetPool(), v);
  }
  return keltor::CountedNotImplemented(lvValue);
}

KeltorPtr<CKeltorValue> CKVVec2D::MultiplyImpl(CKeltorValue* lvOther) {
  if (CKVVec2D* lvVec = KeltorCast<CKVVec2D>(lvOther))
    return CKVFloat::Create(GetPool(), m_vValue.x * lvVec->m_vValue.y - m_vValue.y * lvVec->m_vValue.x);
  float f = 0.0f;
  if (!keltor::ConvertToFloatOperand(this, lvOther, f)) return keltor::CountedNotImplemented(this);
  return Create(GetPool(), keltor::VecMap(m_vValue, [f](float c) { return c * f; }));
}

bool CKVVec2D::IsVectorOperand(CKeltorValue* lvOther) {
  return KeltorCast<CKVVec2D>(lvOther) != nullptr;
}

KeltorPtr<CKeltorValue> CKVVec2D::DivideImpl(CKeltorValue* lvOther) {
  return DivideBy(lvOther);
}

KeltorPtr<CKeltorValue> CKVVec2D::FromValueStringImpl(const CParseContext& rContext, CKVString* lvString) {
  if (!lvString) {
    ZT_LOG(g_LogSrc_KeltorVerification, ZT_LOG_ERROR, "Handed in NULL %s to %s", "lvString",
           "CKVVec2D::FromValueStringImpl");
    return nullptr;
  }
  CZTVec2D v;
  if (!ParseText(lvString->GetChars(), v)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "'%s' is not a valid string for a Vec2D", lvString->GetChars());
    return nullptr;
  }
  return Create(rContext.m_pPool, v);
}

KeltorPtr<CKeltorValue> CKVVec2D::CreateEmptyValueImpl(CKeltorPool* pPool) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  return Create(pPool);
}

bool CKVVec2D::ApplyStreamImpl(CKeltorStream& rStream) {
  if (!rStream.ApplyStream(m_vValue)) {
    LogCheck("Call %s failed in %s", "pStream->ApplyStream(m_vValue)");
    return false;
  }
  return true;
}

bool CKVVec2D::BindBuiltins(CKVType* lvType) {
  if (!ZT_CHECK_HANDED_IN(lvType)) return false;
  using KMF = CKMF_KeltorValue<CKVVec2D>;
  return lvType->AddBuiltinProperty("x", &CKVVec2D_GetBuiltinPropValueX) &&
         lvType->AddBuiltinProperty("y", &CKVVec2D_GetBuiltinPropValueY) &&
         lvType->AddBuiltinProperty("magnitude", &CKVVec2D_GetBuiltinPropValueMagnitude) &&
         lvType->AddBuiltinProperty("magsqr", &CKVVec2D_GetBuiltinPropValueMagsqr) &&
         lvType->AddBuiltinQuery("scale", KMF::Create(&CKVVec2D::BuiltinQuery_scale, "amount")) &&
         lvType->AddBuiltinQuery("cross", KMF::Create(&CKVVec2D::BuiltinQuery_cross, "otherVec")) &&
         lvType->AddBuiltinQuery("dot", KMF::Create(&CKVVec2D::BuiltinQuery_dot, "otherVec")) &&
         lvType->AddBuiltinQuery("unitize", KMF::Create(&CKVVec2D::BuiltinQuery_unitize, ""));
}
