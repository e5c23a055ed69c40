#include "virizorave/CKVFindInputData.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVFindInputData::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVFindInputData> s_typeData("FindInputData", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVFindInputData::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
