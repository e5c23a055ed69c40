#include "virizorave/query/CKVQueryInst.h"

#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"

const CKeltorTypeData* CKVQueryInst::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryInst> s_typeData("QueryInst", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryInst::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) zt_LogCreationFailed("lvType");
  return lvType;
}

bool CKVQueryInst::SetSelf(CKeltorValue* lvSelf) {
  if (!KV_CHECK_HANDED_IN(lvSelf)) return false;
  if (!KV_CHECK_AS(m_lvSelf == nullptr, "m_lvSelf == 0")) return false;
  m_lvSelf = lvSelf;
  return true;
}

bool CKVQueryInst::SetVarNameSpace(CKeltorValue* lvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(lvVarNameSpace)) return false;
  if (!KV_CHECK_AS(m_lvVarNameSpace == nullptr, "m_lvVarNameSpace == 0")) return false;
  m_lvVarNameSpace = lvVarNameSpace;
  return true;
}

void CKVQueryInst::DestroyValue() {
  m_lvVarNameSpace = nullptr;
  m_lvSelf = nullptr;
}
