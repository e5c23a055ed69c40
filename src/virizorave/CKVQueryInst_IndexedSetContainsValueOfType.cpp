#include "virizorave/CKVQueryInst_IndexedSetContainsValueOfType.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryInst_IndexedSetContainsValueOfType::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryInst_IndexedSetContainsValueOfType> s_typeData("QueryInst_IndexedSetContainsValueOfType", CKVQueryInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryInst_IndexedSetContainsValueOfType::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
