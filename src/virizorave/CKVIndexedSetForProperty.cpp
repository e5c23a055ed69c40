#include "virizorave/CKVIndexedSetForProperty.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVIndexedSetForProperty::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIndexedSetForProperty> s_typeData("IndexedSetForProperty", CKVIndexedSet::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIndexedSetForProperty::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
