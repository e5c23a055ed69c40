#include "virizorave/CKVQueryInst_MethodCall.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryInst_MethodCall::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryInst_MethodCall> s_typeData("QueryInst_MethodCall", CKVQueryInstIdempotent::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryInst_MethodCall::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
