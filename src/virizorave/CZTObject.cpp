#include "virizorave/CZTObject.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CZTObject::GetStaticTypeData() {
  static CTmplKeltorTypeData<CZTObject> s_typeData("Object", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CZTObject::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
