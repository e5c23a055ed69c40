#include "virizorave/CKVScriptSource.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVScriptSource::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVScriptSource> s_typeData("ScriptSource", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVScriptSource::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
