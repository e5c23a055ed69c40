#include "virizorave/CKVIterPropListPropItems.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVIterPropListPropItems::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterPropListPropItems> s_typeData("IterPropListPropItems", CKVIterPropList::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterPropListPropItems::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
