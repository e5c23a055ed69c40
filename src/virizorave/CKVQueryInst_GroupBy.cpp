#include "virizorave/CKVQueryInst_GroupBy.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryInst_GroupBy::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryInst_GroupBy> s_typeData("QueryInst_GroupBy", CKVQueryInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryInst_GroupBy::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
