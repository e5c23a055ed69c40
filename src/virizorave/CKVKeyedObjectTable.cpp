#include "virizorave/CKVKeyedObjectTable.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVKeyedObjectTable::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVKeyedObjectTable> s_typeData("KeyedObjectTable", CKVMap::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVKeyedObjectTable::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
