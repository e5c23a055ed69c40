#include "virizorave/core/CKVTypeProperty.h"

#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/core/CKeltorMethodInterface.h"

const CKeltorTypeData* CKVTypeProperty::GetStaticTypeData() {
  static CTmplBootstrapKeltorTypeData<CKVTypeProperty> s_typeData("TypeProperty", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVTypeProperty::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorMethodImpl<CKVTypeProperty>>();
  return lvType;
}

KeltorPtr<CKVTypeProperty> CKVTypeProperty::Create(CKeltorPool* lpObjPool, CKVString* lvStrName, PFKeltorGetPropValue pfGetPropValue) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvStrName)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(pfGetPropValue)) return nullptr;
  KeltorPtr<CKVTypeProperty> lvValue = KV_NEW_POOL_VALUE(CKVTypeProperty, lpObjPool);
  if (!lvValue) return nullptr;
  lvValue->m_lvStrName = lvStrName;
  lvValue->m_pfGetPropValue = pfGetPropValue;
  return lvValue;
}

CZTString CKVTypeProperty::ToDebugString() const {
  return StringPrintf("[%s name=%s]", GetTypeData()->GetName(), m_lvStrName ? m_lvStrName->GetChars() : "");
}

KeltorValuePtr CKVTypeProperty::CallImpl(CKeltorValue* lvSelf, CKeltorValue*, const CKeltorArray&) {
  if (!KV_CHECK_HANDED_IN(lvSelf)) return KeltorValuePtr(GetNotImplementedValue());
  if (!KV_CHECK_NOT_NULL(m_pfGetPropValue)) return nullptr;
  return m_pfGetPropValue(GetPool(), lvSelf);
}
