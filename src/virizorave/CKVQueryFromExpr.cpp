#include "virizorave/CKVQueryFromExpr.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryFromExpr::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryFromExpr> s_typeData("QueryFromExpr", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryFromExpr::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
