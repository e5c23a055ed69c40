#include "virizorave/CKVQueryInst_IndexedSetContains.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryInst_IndexedSetContains::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryInst_IndexedSetContains> s_typeData("QueryInst_IndexedSetContains", CKVQueryInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryInst_IndexedSetContains::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
