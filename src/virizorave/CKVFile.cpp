#include "virizorave/CKVFile.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVFile::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVFile> s_typeData("File", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVFile::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) ZT_REPORT(zt_LogCreationFailed, "lvType");
  return lvType;
}
