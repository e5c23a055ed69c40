#include "virizorave/CKVIterKOTEntryRef.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVIterKOTEntryRef::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterKOTEntryRef> s_typeData("IterKOTEntryRef", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterKOTEntryRef::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
