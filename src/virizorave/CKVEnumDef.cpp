#include "virizorave/CKVEnumDef.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVEnumDef::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVEnumDef> s_typeData("EnumDef", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVEnumDef::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
