#include "virizorave/CKVQueryInst_IndexedSetIndexOf.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryInst_IndexedSetIndexOf::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryInst_IndexedSetIndexOf> s_typeData("QueryInst_IndexedSetIndexOf", CKVQueryInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryInst_IndexedSetIndexOf::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
