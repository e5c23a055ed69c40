#include "virizorave/CKVIterPropList.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVIterPropList::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterPropList> s_typeData("IterPropList", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterPropList::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
