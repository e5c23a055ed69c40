#include "virizorave/CKVUnparsedQuery.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVUnparsedQuery::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVUnparsedQuery> s_typeData("UnparsedQuery", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVUnparsedQuery::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
