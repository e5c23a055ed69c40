#include "virizorave/CKVQueryExprInst_UnaryOp.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryExprInst_UnaryOp::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_UnaryOp> s_typeData("QueryExprInst_UnaryOp", CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_UnaryOp::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
