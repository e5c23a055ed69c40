#include "virizorave/values/CKVFrustum.h"

#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/values/CKVVec2D.h"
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

const CKeltorTypeData* CKVFrustum::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVFrustum> s_typeData("Frustum", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVFrustum::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::CreateWithPropsAndCtor(pPool, pTypeData, 0, &Constructor, nullptr);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorConversionImpl<CKVFrustum>>();
  lvType->AddInterface<CKeltorComparableImpl<CKVFrustum>>();
  lvType->AddInterface<CKeltorDefaultImpl<CKVFrustum>>();
  lvType->AddInterface<CKeltorValueStringImpl<CKVFrustum>>();
  lvType->AddInterface<CKeltorHashableImpl<CKVFrustum>>();
  lvType->AddInterface<CKeltorStreamingImpl<CKVFrustum>>();
  return lvType;
}

KeltorPtr<CKVFrustum> CKVFrustum::Create(CKeltorPool* lpObjPool, const CFrustum& objValue) {
  KeltorPtr<CKVFrustum> lvFrustum = KV_NEW_POOL_VALUE(CKVFrustum, lpObjPool);
  if (lvFrustum) lvFrustum->m_objValue = objValue;
  return lvFrustum;
}

KeltorPtr<CKeltorValue> CKVFrustum::Constructor(CKeltorPool* lpObjPool, CKVType* lvType, const CKeltorArray& rArgs) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  CKVType* lvSelfType = nullptr;
  KeltorPtr<CKeltorValue> lvSelfConvertResult = KV_ConvertArg(lvType, lvSelfType);
  if (KV_IS_LOGGED_FAILURE(g_LogSrc_Verification, lvSelfConvertResult)) return lvSelfConvertResult;
  if (rArgs.GetSize() != 6) return keltor::DefaultConstructor(lpObjPool, lvSelfType, rArgs);
  CFrustum f;
  KeltorPtr<CKeltorValue> lvArgsConvertResult = KV_ConvertArgs(rArgs, f.left, f.right, f.top, f.bottom, f.near, f.far);
  if (KV_IS_LOGGED_FAILURE(g_LogSrc_Verification, lvArgsConvertResult)) return lvArgsConvertResult;
  KeltorPtr<CKVFrustum> lvFrustum = Create(lpObjPool, f);
  if (!lvFrustum) zt_LogCreationFailed("lvFrustum");
  return lvFrustum;
}

CZTString CKVFrustum::ToDebugString() const {
  return StringPrintf("[%s %s]", GetTypeData()->GetName(), m_objValue.ToString().c_str());
}

KeltorPtr<CKeltorValue> CKVFrustum::ConvertToImpl(CKVType* lvType, CKeltorValue* /*lvRestriction*/) {
  if (!KV_CHECK_HANDED_IN(lvType)) return nullptr;
  if (lvType->GetObjTypeData() == CKVString::GetStaticTypeData()) return GetString(m_objValue.ToString().c_str());
  return keltor::CountedNotImplemented(this);
}

KeltorPtr<CKeltorValue> CKVFrustum::ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* /*lvRestriction*/) {
  if (!ZT_CHECK_HANDED_IN(lvValue)) return nullptr;
  return keltor::CountedNotImplemented(lvValue);
}

CKeltorValue* CKVFrustum::EqualsImpl(CKeltorValue* lvOther) {
  CKVFrustum* lvFrustum = KeltorCast<CKVFrustum>(lvOther);
  if (!lvFrustum) return GetNotImplementedValue();
  const CFrustum& a = m_objValue;
  const CFrustum& b = lvFrustum->m_objValue;
  return GetBoolValue(a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom &&
                      a.near == b.near && a.far == b.far);
}

KeltorPtr<CKeltorValue> CKVFrustum::GetDefaultValueImpl(CKeltorPool* pPool, CKeltorValue* /*lvRestriction*/) {
  return Create(pPool);
}

KeltorPtr<CKVString> CKVFrustum::ToValueStringImpl(const CParseContext& /*rContext*/) {
  return GetString(m_objValue.ToString().c_str());
}

KeltorPtr<CKeltorValue> CKVFrustum::FromValueStringImpl(const CParseContext& rContext, CKVString* lvString) {
  if (!ZT_CHECK_HANDED_IN(lvString)) return nullptr;
  float af[6];
  if (!CKVFloat::ParseNumberList(lvString->GetChars(), 6, af)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "'%s' is not a valid string for a Frustum", lvString->GetChars());
    return nullptr;
  }
  return Create(rContext.m_pPool, CFrustum(af[0], af[1], af[2], af[3], af[4], af[5]));
}

int32_t CKVFrustum::GetHashCodeImpl() {
  const CFrustum& f = m_objValue;
  return static_cast<int32_t>(keltor::FloatBits(f.left) ^ keltor::FloatBits(f.right) ^ keltor::FloatBits(f.top) ^
                              keltor::FloatBits(f.bottom) ^ keltor::FloatBits(f.near) ^ keltor::FloatBits(f.far));
}

KeltorPtr<CKeltorValue> CKVFrustum::CreateEmptyValueImpl(CKeltorPool* pPool) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  return Create(pPool);
}

bool CKVFrustum::ApplyStreamImpl(CKeltorStream& rStream) {
  if (!rStream.ApplyStream(m_objValue)) {
    LogCheck("Call %s failed in %s", "pStream->ApplyStream(m_objValue)");
    return false;
  }
  return true;
}
