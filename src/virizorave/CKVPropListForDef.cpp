#include "virizorave/CKVPropListForDef.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVPropListForDef::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVPropListForDef> s_typeData("PropListForDef", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVPropListForDef::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
