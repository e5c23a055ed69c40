#include "virizorave/CKVIterKOTEntryRefItems.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVIterKOTEntryRefItems::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterKOTEntryRefItems> s_typeData("IterKOTEntryRefItems", CKVIterKOTEntryRef::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterKOTEntryRefItems::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
