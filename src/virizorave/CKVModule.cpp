#include "virizorave/CKVModule.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVModule::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVModule> s_typeData("Module", CKVPropList::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVModule::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
