#include "virizorave/CKVPropDef.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVPropDef::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVPropDef> s_typeData("PropDef", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVPropDef::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
