#include "virizorave/CKVQueryTargetForReplicatedObject.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryTargetForReplicatedObject::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryTargetForReplicatedObject> s_typeData("QueryTargetForReplicatedObject", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryTargetForReplicatedObject::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
