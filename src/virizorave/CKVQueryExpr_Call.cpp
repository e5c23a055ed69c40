#include "virizorave/CKVQueryExpr_Call.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryExpr_Call::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_Call> s_typeData("QueryExpr_Call", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_Call::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
