#include "virizorave/CKVIterKOTEntryRefValues.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVIterKOTEntryRefValues::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterKOTEntryRefValues> s_typeData("IterKOTEntryRefValues", CKVIterKOTEntryRef::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterKOTEntryRefValues::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
