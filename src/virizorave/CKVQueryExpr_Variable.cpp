#include "virizorave/CKVQueryExpr_Variable.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryExpr_Variable::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_Variable> s_typeData("QueryExpr_Variable", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_Variable::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
