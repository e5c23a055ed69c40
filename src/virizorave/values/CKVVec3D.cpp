#include "virizorave/values/CKVVec3D.h"

#include <array>
#include <cmath>
#include <functional>

#include "virizorave/core/CKMF_KeltorValue.h"
#include "virizorave/core/CKVError.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/core/CKVType.h"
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

const CKeltorTypeData* CKVVec3D::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVVec3D> s_typeData("Vec3D", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVVec3D::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::CreateWithPropsAndCtor(pPool, pTypeData, 0, &Constructor, nullptr);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorConversionImpl<CKVVec3D>>();
  lvType->AddInterface<CKeltorComparableImpl<CKVVec3D>>();
  lvType->AddInterface<CKeltorArithmeticImpl<CKVVec3D>>();
  lvType->AddInterface<CKeltorDefaultImpl<CKVVec3D>>();
  lvType->AddInterface<CKeltorValueStringImpl<CKVVec3D>>();
  lvType->AddInterface<CKeltorHashableImpl<CKVVec3D>>();
  lvType->AddInterface<CKeltorStreamingImpl<CKVVec3D>>();
  if (!BindBuiltins(lvType.get())) {
    zt_LogCallFailed("BindBuiltins(lvType)");
    return nullptr;
  }
  return lvType;
}

KeltorPtr<CKVVec3D> CKVVec3D::Create(CKeltorPool* lpObjPool, const CZTVec3D& vValue) {
  KeltorPtr<CKVVec3D> lvVec = KV_NEW_POOL_VALUE(CKVVec3D, lpObjPool);
  if (lvVec) lvVec->m_vValue = vValue;
  return lvVec;
}

KeltorPtr<CKeltorValue> CKVVec3D::Constructor(CKeltorPool* lpObjPool, CKVType* lvType, const CKeltorArray& rArgs) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  CKVType* lvSelfType = nullptr;
  KeltorPtr<CKeltorValue> lvConvertResult = KV_ConvertArg(lvType, lvSelfType);
  if (KV_IS_LOGGED_FAILURE(g_LogSrc_KeltorVerification, lvConvertResult)) return lvConvertResult;
  CZTVec3D v;
  KeltorPtr<CKeltorValue> lvArgsConvertResult;
  if (rArgs.GetSize() == 2) {
    CZTVec2D vXY;
    lvArgsConvertResult = KV_ConvertArgs(rArgs, vXY, v.z);
    v.x = vXY.x;
    v.y = vXY.y;
  } else if (rArgs.GetSize() == 3) {
    lvArgsConvertResult = KV_ConvertArgs(rArgs, v.x, v.y, v.z);
  } else {
    return keltor::DefaultConstructor(lpObjPool, lvSelfType, rArgs);
  }
  if (KV_IS_LOGGED_FAILURE(g_LogSrc_KeltorVerification, lvArgsConvertResult)) return lvArgsConvertResult;
  KeltorPtr<CKVVec3D> lvVec3D = Create(lpObjPool, v);
  if (!lvVec3D) zt_LogCreationFailed("lvVec3D");
  return lvVec3D;
}

namespace {

constexpr const char* kNotAVec3D = "Only valid on 3D Vectors.";
CZTVec3D Cross(const CZTVec3D& a, const CZTVec3D& b) {
  return CZTVec3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

}  // namespace

KeltorPtr<CKeltorValue> CKVVec3D::CKVVec3D_GetBuiltinPropValueX(CKeltorPool* lpObjPool, CKeltorValue* lvSelf) {
  return keltor::VecProperty<CKVVec3D>(lpObjPool, lvSelf, kNotAVec3D, [](const CZTVec3D& v) { return v.x; });
}
KeltorPtr<CKeltorValue> CKVVec3D::CKVVec3D_GetBuiltinPropValueY(CKeltorPool* lpObjPool, CKeltorValue* lvSelf) {
  return keltor::VecProperty<CKVVec3D>(lpObjPool, lvSelf, kNotAVec3D, [](const CZTVec3D& v) { return v.y; });
}
KeltorPtr<CKeltorValue> CKVVec3D::CKVVec3D_GetBuiltinPropValueZ(CKeltorPool* lpObjPool, CKeltorValue* lvSelf) {
  return keltor::VecProperty<CKVVec3D>(lpObjPool, lvSelf, kNotAVec3D, [](const CZTVec3D& v) { return v.z; });
}
KeltorPtr<CKeltorValue> CKVVec3D::CKVVec3D_GetBuiltinPropValueMagnitude(CKeltorPool* lpObjPool, CKeltorValue* lvSelf) {
  return keltor::VecProperty<CKVVec3D>(lpObjPool, lvSelf, kNotAVec3D, keltor::VecMagnitude<CZTVec3D>);
}
KeltorPtr<CKeltorValue> CKVVec3D::CKVVec3D_GetBuiltinPropValueMagsqr(CKeltorPool* lpObjPool, CKeltorValue* lvSelf) {
  return keltor::VecProperty<CKVVec3D>(lpObjPool, lvSelf, kNotAVec3D, keltor::VecMagSqr<CZTVec3D>);
}

KeltorPtr<CKeltorValue> CKVVec3D::BuiltinQuery_scale(const CKeltorArray& rArgs) {
  float fAmount = 0.0f;
  KeltorPtr<CKeltorValue> lvArgsConvertResult = KV_ConvertArgs(rArgs, fAmount);
  if (KV_IS_LOGGED_FAILURE(g_LogSrc_KeltorVerification, lvArgsConvertResult)) return lvArgsConvertResult;
  KeltorPtr<CKVVec3D> lvVec3D = Create(GetPool(), keltor::VecMap(m_vValue, [fAmount](float c) { return c * fAmount; }));
  if (!lvVec3D) LogCheck("Creation of %s failed in %s", "lvVec3D");
  return lvVec3D;
}

KeltorPtr<CKeltorValue> CKVVec3D::BuiltinQuery_cross(const CKeltorArray& rArgs) {
  CZTVec3D o;
  KeltorPtr<CKeltorValue> lvArgsConvertResult = KV_ConvertArgs(rArgs, o);
  if (KV_IS_LOGGED_FAILURE(g_LogSrc_KeltorVerification, lvArgsConvertResult)) return lvArgsConvertResult;
  KeltorPtr<CKVVec3D> lvVec3D = Create(GetPool(), Cross(m_vValue, o));
  if (!lvVec3D) LogCheck("Creation of %s failed in %s", "lvVec3D");
  return lvVec3D;
}

KeltorPtr<CKeltorValue> CKVVec3D::BuiltinQuery_dot(const CKeltorArray& rArgs) {
  CZTVec3D o;
  KeltorPtr<CKeltorValue> lvArgsConvertResult = KV_ConvertArgs(rArgs, o);
  if (KV_IS_LOGGED_FAILURE(g_LogSrc_KeltorVerification, lvArgsConvertResult)) return lvArgsConvertResult;
  KeltorPtr<CKVFloat> lvFloat = CKVFloat::Create(GetPool(), keltor::VecDot(m_vValue, o));
  if (!lvFloat) LogCheck("Creation of %s failed in %s", "lvFloat");
  return lvFloat;
}

KeltorPtr<CKeltorValue> CKVVec3D::BuiltinQuery_unitize(const CKeltorArray& rArgs) {
  if (rArgs.GetSize() != 0) return CKVError::CreateF(GetPool(), "Takes exactly 0 arguments.");
  const float fLength = std::sqrt(keltor::VecMagSqr(m_vValue));
  const CZTVec3D v = fLength == 0.0f ? m_vValue : keltor::VecMap(m_vValue, [fLength](float c) { return c / fLength; });
  KeltorPtr<CKVVec3D> lvResultVec3D = Create(GetPool(), v);
  if (!KV_CHECK_NOT_NULL(lvResultVec3D)) return nullptr;
  return lvResultVec3D;
}

KeltorPtr<CKeltorValue> CKVVec3D::ConvertToImpl(CKVType* lvType, CKeltorValue* /*lvRestriction*/) {
  if (!KV_CHECK_HANDED_IN(lvType)) return nullptr;
  if (lvType->GetObjTypeData() == CKVString::GetStaticTypeData()) return GetString(m_vValue.ToString().c_str());
  return keltor::CountedNotImplemented(this);
}

KeltorPtr<CKeltorValue> CKVVec3D::ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* /*lvRestriction*/) {
  if (!ZT_CHECK_HANDED_IN(lvValue)) return nullptr;
  if (CKVString* lvString = KeltorCast<CKVString>(lvValue)) {
    CZTVec3D v;
    if (ParseText(lvString->GetChars(), v)) return Create(lvValue->GetPool(), v);
  }
  return keltor::CountedNotImplemented(lvValue);
}

KeltorPtr<CKeltorValue> CKVVec3D::MultiplyImpl(CKeltorValue* lvOther) {
  if (CKVVec3D* lvVec = KeltorCast<CKVVec3D>(lvOther)) return Create(GetPool(), Cross(m_vValue, lvVec->m_vValue));
  float f = 0.0f;
  if (KeltorCast<CKVVec2D>(lvOther) || !keltor::ConvertToFloatOperand(this, lvOther, f))
    return keltor::CountedNotImplemented(this);
  return Create(GetPool(), keltor::VecMap(m_vValue, [f](float c) { return c * f; }));
}

bool CKVVec3D::IsVectorOperand(CKeltorValue* lvOther) {
  return KeltorCast<CKVVec3D>(lvOther) || KeltorCast<CKVVec2D>(lvOther);
}

KeltorPtr<CKeltorValue> CKVVec3D::DivideImpl(CKeltorValue* lvOther) {
  return DivideBy(lvOther);
}

KeltorPtr<CKeltorValue> CKVVec3D::FromValueStringImpl(const CParseContext& rContext, CKVString* lvString) {
  if (!lvString) {
    ZT_LOG(g_LogSrc_KeltorVerification, ZT_LOG_ERROR, "Handed in NULL %s to %s", "lvString",
           "CKVVec3D::FromValueStringImpl");
    return nullptr;
  }
  CZTVec3D v;
  if (!ParseText(lvString->GetChars(), v)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "'%s' is not a valid string for a Vec3D", lvString->GetChars());
    return nullptr;
  }
  return Create(rContext.m_pPool, v);
}

KeltorPtr<CKeltorValue> CKVVec3D::CreateEmptyValueImpl(CKeltorPool* pPool) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  return Create(pPool);
}

bool CKVVec3D::ApplyStreamImpl(CKeltorStream& rStream) {
  if (!rStream.ApplyStream(m_vValue)) {
    LogCheck("Call %s failed in %s", "pStream->ApplyStream(m_vValue)");
    return false;
  }
  return true;
}

bool CKVVec3D::BindBuiltins(CKVType* lvType) {
  if (!ZT_CHECK_HANDED_IN(lvType)) return false;
  using KMF = CKMF_KeltorValue<CKVVec3D>;
  return lvType->AddBuiltinProperty("x", &CKVVec3D_GetBuiltinPropValueX) &&
         lvType->AddBuiltinProperty("y", &CKVVec3D_GetBuiltinPropValueY) &&
         lvType->AddBuiltinProperty("z", &CKVVec3D_GetBuiltinPropValueZ) &&
         lvType->AddBuiltinProperty("magnitude", &CKVVec3D_GetBuiltinPropValueMagnitude) &&
         lvType->AddBuiltinProperty("magsqr", &CKVVec3D_GetBuiltinPropValueMagsqr) &&
         lvType->AddBuiltinQuery("scale", KMF::Create(&CKVVec3D::BuiltinQuery_scale, "amount")) &&
         lvType->AddBuiltinQuery("cross", KMF::Create(&CKVVec3D::BuiltinQuery_cross, "otherVec")) &&
         lvType->AddBuiltinQuery("dot", KMF::Create(&CKVVec3D::BuiltinQuery_dot, "otherVec")) &&
         lvType->AddBuiltinQuery("unitize", KMF::Create(&CKVVec3D::BuiltinQuery_unitize, ""));
}
