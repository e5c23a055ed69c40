#include "virizorave/CKVIterKOTEntryObjects.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVIterKOTEntryObjects::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterKOTEntryObjects> s_typeData("IterKOTEntryObjects", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterKOTEntryObjects::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
