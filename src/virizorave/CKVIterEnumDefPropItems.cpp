#include "virizorave/CKVIterEnumDefPropItems.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVIterEnumDefPropItems::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterEnumDefPropItems> s_typeData("IterEnumDefPropItems", CKVIterEnum::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterEnumDefPropItems::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
