#include "virizorave/CKVIterEnumDefPropValues.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVIterEnumDefPropValues::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterEnumDefPropValues> s_typeData("IterEnumDefPropValues", CKVIterEnum::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterEnumDefPropValues::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
