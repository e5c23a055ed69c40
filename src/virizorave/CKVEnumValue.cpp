#include "virizorave/CKVEnumValue.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVEnumValue::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVEnumValue> s_typeData("Enum", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVEnumValue::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
