#include "virizorave/CKVGORef.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVGORef::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVGORef> s_typeData("GORef", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVGORef::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
