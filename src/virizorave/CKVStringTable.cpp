#include "virizorave/CKVStringTable.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVStringTable::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVStringTable> s_typeData("StringTable", CKVPropList::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVStringTable::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
