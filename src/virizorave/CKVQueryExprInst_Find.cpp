#include "virizorave/CKVQueryExprInst_Find.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryExprInst_Find::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_Find> s_typeData("QueryExprInst_Find", CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_Find::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
