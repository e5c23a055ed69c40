#include "virizorave/CKVIterPropListForDefPropItems.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVIterPropListForDefPropItems::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterPropListForDefPropItems> s_typeData("IterPropListForDefPropItems", CKVIterPropListForDef::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterPropListForDefPropItems::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
