#include "virizorave/CKVKOTEntry.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVKOTEntry::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVKOTEntry> s_typeData("KOTEntry", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVKOTEntry::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
