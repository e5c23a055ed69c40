#include "virizorave/CKVIterPropListPropNames.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVIterPropListPropNames::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterPropListPropNames> s_typeData("IterPropListPropNames", CKVIterPropList::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterPropListPropNames::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
