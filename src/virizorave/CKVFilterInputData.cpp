#include "virizorave/CKVFilterInputData.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVFilterInputData::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVFilterInputData> s_typeData("FilterInputData", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVFilterInputData::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
