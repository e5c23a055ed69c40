#include "virizorave/CKVQueryExprInst_KOTFilter.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryExprInst_KOTFilter::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_KOTFilter> s_typeData("QueryExprInst_KOTFilter", CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_KOTFilter::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
