#include "virizorave/CKVQueryFromMethodCall.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryFromMethodCall::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryFromMethodCall> s_typeData("QueryFromMethodCall", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryFromMethodCall::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
