#include "virizorave/CKVQueryInst_GetGOExtension.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryInst_GetGOExtension::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryInst_GetGOExtension> s_typeData("QueryInst_GetGOExtension", CKVQueryInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryInst_GetGOExtension::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
