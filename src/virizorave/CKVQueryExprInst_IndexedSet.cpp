#include "virizorave/CKVQueryExprInst_IndexedSet.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryExprInst_IndexedSet::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_IndexedSet> s_typeData("QueryExprInst_IndexedSet", CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_IndexedSet::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
