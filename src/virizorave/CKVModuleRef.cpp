#include "virizorave/CKVModuleRef.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVModuleRef::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVModuleRef> s_typeData("ModuleRef", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVModuleRef::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
