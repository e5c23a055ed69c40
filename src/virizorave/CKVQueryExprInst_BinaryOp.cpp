#include "virizorave/CKVQueryExprInst_BinaryOp.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryExprInst_BinaryOp::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_BinaryOp> s_typeData("QueryExprInst_BinaryOp", CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_BinaryOp::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
