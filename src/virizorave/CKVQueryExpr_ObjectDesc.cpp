#include "virizorave/CKVQueryExpr_ObjectDesc.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryExpr_ObjectDesc::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_ObjectDesc> s_typeData("QueryExpr_ObjectDesc", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_ObjectDesc::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
