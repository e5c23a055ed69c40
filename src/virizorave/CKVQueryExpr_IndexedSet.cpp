#include "virizorave/CKVQueryExpr_IndexedSet.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryExpr_IndexedSet::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_IndexedSet> s_typeData("QueryExpr_IndexedSet", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_IndexedSet::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
