#include "virizorave/CKVQueryExpr_UnaryOp.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryExpr_UnaryOp::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_UnaryOp> s_typeData("QueryExpr_UnaryOp", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_UnaryOp::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
