#include "virizorave/CKVQueryInst_Range.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryInst_Range::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryInst_Range> s_typeData("QueryInst_Range", CKVQueryInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryInst_Range::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
