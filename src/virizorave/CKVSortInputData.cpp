#include "virizorave/CKVSortInputData.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVSortInputData::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVSortInputData> s_typeData("SortInputData", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVSortInputData::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
