#include "virizorave/CKVQueryExpr_KOTFilter.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryExpr_KOTFilter::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_KOTFilter> s_typeData("QueryExpr_KOTFilter", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_KOTFilter::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
