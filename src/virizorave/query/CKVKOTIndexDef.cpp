#include "virizorave/query/CKVKOTIndexDef.h"

#include "virizorave/core/CKVType.h"
#include "virizorave/core/KeltorNewValue.h"
#include "ztcommon/CZTString.h"

const CKeltorTypeData* CKVKOTIndexDef::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVKOTIndexDef> s_typeData("KOTIndexDef", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVKOTIndexDef::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) zt_LogCreationFailed("lvType");
  return lvType;
}

KeltorPtr<CKVKOTIndexDef> CKVKOTIndexDef::Create(CKeltorPool* lpObjPool, CKeltorValue* lvKeys) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvKeys)) return nullptr;
  KeltorPtr<CKVKOTIndexDef> lvIndexDef = KV_NEW_POOL_VALUE(CKVKOTIndexDef, lpObjPool);
  if (!lvIndexDef) return nullptr;
  lvIndexDef->m_lvKeys = KeltorPtr<CKeltorValue>(lvKeys);
  lvIndexDef->m_bPrimary = true;
  return lvIndexDef;
}

CZTString CKVKOTIndexDef::ToDebugString() const {
  const char* szKeys = CKeltorValue::ToSafeDebugCStr(m_lvKeys.get());
  return StringPrintf("[%s keys=%s primary=%d]", GetTypeData()->GetName(), szKeys ? szKeys : "", m_bPrimary ? 1 : 0);
}

void CKVKOTIndexDef::DestroyValue() {
  m_lvKeys = nullptr;
  CKeltorValue::DestroyValue();
}
