#include "virizorave/CKVFormatString.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVFormatString::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVFormatString> s_typeData("FormatString", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVFormatString::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
