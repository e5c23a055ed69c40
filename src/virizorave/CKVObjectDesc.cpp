#include "virizorave/CKVObjectDesc.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVObjectDesc::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVObjectDesc> s_typeData("ObjectDesc", CKVMap::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVObjectDesc::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
