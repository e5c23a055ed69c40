#include "virizorave/CKVQueryInst_Ctor_LinkedList.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryInst_Ctor_LinkedList::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryInst_Ctor_LinkedList> s_typeData("QueryInst_Ctor_LinkedList", CKVQueryInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryInst_Ctor_LinkedList::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
