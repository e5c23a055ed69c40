#include "virizorave/CBlueprintObject.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CBlueprintObject::GetStaticTypeData() {
  static CTmplKeltorTypeData<CBlueprintObject> s_typeData("BlueprintObject", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CBlueprintObject::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
