#include "virizorave/CKVQueryExpr_KOTFind.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryExpr_KOTFind::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_KOTFind> s_typeData("QueryExpr_KOTFind", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_KOTFind::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
