#include "virizorave/CKVKOTEntryRef.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVKOTEntryRef::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVKOTEntryRef> s_typeData("KOTEntryRef", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVKOTEntryRef::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
