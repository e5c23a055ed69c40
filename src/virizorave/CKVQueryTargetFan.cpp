#include "virizorave/CKVQueryTargetFan.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryTargetFan::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryTargetFan> s_typeData("QueryTargetFan", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryTargetFan::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
