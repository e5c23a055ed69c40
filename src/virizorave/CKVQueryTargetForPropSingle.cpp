#include "virizorave/CKVQueryTargetForPropSingle.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryTargetForPropSingle::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryTargetForPropSingle> s_typeData("QueryTargetForPropSingle", CKVQueryTargetForPropBase::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryTargetForPropSingle::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
