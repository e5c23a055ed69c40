#include "virizorave/CKVQueryExpr_BinaryOp.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryExpr_BinaryOp::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_BinaryOp> s_typeData("QueryExpr_BinaryOp", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_BinaryOp::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
