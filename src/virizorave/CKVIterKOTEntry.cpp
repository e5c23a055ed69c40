#include "virizorave/CKVIterKOTEntry.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVIterKOTEntry::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterKOTEntry> s_typeData("IterKOTEntry", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterKOTEntry::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
