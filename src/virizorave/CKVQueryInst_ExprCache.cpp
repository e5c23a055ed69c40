#include "virizorave/CKVQueryInst_ExprCache.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryInst_ExprCache::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryInst_ExprCache> s_typeData("QueryInst_ExprCache", CKVQueryInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryInst_ExprCache::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
