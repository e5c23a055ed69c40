#include "virizorave/CKVIterEnum.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVIterEnum::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterEnum> s_typeData("IterEnum", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterEnum::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
