#include "virizorave/CKVQueryExprCache.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryExprCache::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprCache> s_typeData("QueryExprCache", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprCache::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
