#include "virizorave/CKVReplicatorMessageTarget.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVReplicatorMessageTarget::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVReplicatorMessageTarget> s_typeData("ReplicatorMessageTarget", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVReplicatorMessageTarget::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
