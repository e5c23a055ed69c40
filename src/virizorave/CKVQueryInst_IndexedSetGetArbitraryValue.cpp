#include "virizorave/CKVQueryInst_IndexedSetGetArbitraryValue.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryInst_IndexedSetGetArbitraryValue::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryInst_IndexedSetGetArbitraryValue> s_typeData("QueryInst_IndexedSetGetArbitraryValue", CKVQueryInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryInst_IndexedSetGetArbitraryValue::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
