#include "virizorave/CKVIterKOTEntryRefKeys.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVIterKOTEntryRefKeys::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterKOTEntryRefKeys> s_typeData("IterKOTEntryRefKeys", CKVIterKOTEntryRef::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterKOTEntryRefKeys::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
