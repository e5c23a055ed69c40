#include "virizorave/CKVIterPropListForDefPropNames.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVIterPropListForDefPropNames::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterPropListForDefPropNames> s_typeData("IterPropListForDefPropNames", CKVIterPropListForDef::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterPropListForDefPropNames::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
