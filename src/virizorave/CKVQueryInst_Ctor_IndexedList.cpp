#include "virizorave/CKVQueryInst_Ctor_IndexedList.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryInst_Ctor_IndexedList::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryInst_Ctor_IndexedList> s_typeData("QueryInst_Ctor_IndexedList", CKVQueryInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryInst_Ctor_IndexedList::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
