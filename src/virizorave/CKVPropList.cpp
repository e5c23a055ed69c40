#include "virizorave/CKVPropList.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVPropList::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVPropList> s_typeData("PropList", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVPropList::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
