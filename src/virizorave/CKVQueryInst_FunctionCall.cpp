#include "virizorave/CKVQueryInst_FunctionCall.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryInst_FunctionCall::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryInst_FunctionCall> s_typeData("QueryInst_FunctionCall", CKVQueryInstIdempotent::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryInst_FunctionCall::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
