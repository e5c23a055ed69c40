#include "virizorave/CKVMapChildData.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVMapChildData::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVMapChildData> s_typeData("MapChildData", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVMapChildData::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
