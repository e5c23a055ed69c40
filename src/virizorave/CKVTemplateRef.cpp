#include "virizorave/CKVTemplateRef.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVTemplateRef::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVTemplateRef> s_typeData("TemplateRef", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVTemplateRef::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
