#include "virizorave/CKVQueryInst_MemberFunction.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryInst_MemberFunction::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryInst_MemberFunction> s_typeData("QueryInst_MemberFunction", CKVQueryInstIdempotent::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryInst_MemberFunction::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
