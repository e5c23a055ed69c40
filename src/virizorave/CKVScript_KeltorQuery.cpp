#include "virizorave/CKVScript_KeltorQuery.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVScript_KeltorQuery::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVScript_KeltorQuery> s_typeData("Script_KeltorQuery", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVScript_KeltorQuery::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
