#include "virizorave/CKVObjectDef.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVObjectDef::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVObjectDef> s_typeData("ObjectType", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVObjectDef::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
