#include "virizorave/CKVQueryExprInst_PropPath.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryExprInst_PropPath::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_PropPath> s_typeData("QueryExprInst_PropPath", CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_PropPath::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
