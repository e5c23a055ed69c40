#include "virizorave/CKVKOTIndexDef.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVKOTIndexDef::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVKOTIndexDef> s_typeData("KOTIndexDef", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVKOTIndexDef::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
