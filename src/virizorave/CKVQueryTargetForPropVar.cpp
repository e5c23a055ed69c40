#include "virizorave/CKVQueryTargetForPropVar.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryTargetForPropVar::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryTargetForPropVar> s_typeData("QueryTargetForPropVar", CKVQueryTargetForPropBase::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryTargetForPropVar::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
