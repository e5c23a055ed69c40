#include "virizorave/CKVIterEnumDefPropNames.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVIterEnumDefPropNames::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterEnumDefPropNames> s_typeData("IterEnumDefPropNames", CKVIterEnum::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterEnumDefPropNames::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
