#include "virizorave/CKVObjectRef.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVObjectRef::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVObjectRef> s_typeData("ObjectRef", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVObjectRef::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
