#include "virizorave/CKVObjectRefMap.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVObjectRefMap::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVObjectRefMap> s_typeData("ObjectRefMap", CKVMap::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVObjectRefMap::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
