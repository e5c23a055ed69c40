#include "virizorave/CKVQueryExprInst_ObjectDesc.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryExprInst_ObjectDesc::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_ObjectDesc> s_typeData("QueryExprInst_ObjectDesc", CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_ObjectDesc::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
