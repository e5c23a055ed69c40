#include "virizorave/CKVQueryTargetForPropBase.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryTargetForPropBase::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryTargetForPropBase> s_typeData("QueryTargetForPropBase", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryTargetForPropBase::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
