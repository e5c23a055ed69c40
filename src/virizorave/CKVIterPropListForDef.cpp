#include "virizorave/CKVIterPropListForDef.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVIterPropListForDef::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterPropListForDef> s_typeData("IterPropListForDef", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterPropListForDef::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
