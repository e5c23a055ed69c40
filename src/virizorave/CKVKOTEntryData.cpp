#include "virizorave/CKVKOTEntryData.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVKOTEntryData::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVKOTEntryData> s_typeData("KOTEntryData", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVKOTEntryData::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
