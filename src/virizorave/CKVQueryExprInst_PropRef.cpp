#include "virizorave/CKVQueryExprInst_PropRef.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryExprInst_PropRef::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_PropRef> s_typeData("QueryExprInst_PropRef", CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_PropRef::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
