#include "virizorave/CKVQueryExpr_And.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryExpr_And::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_And> s_typeData("QueryExpr_And", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_And::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
