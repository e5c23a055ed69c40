#include "virizorave/query/CKVKOTIndex.h"

#include "virizorave/core/CKVType.h"
#include "virizorave/dispatch/CKeltorMessageTargetImpl.h"
#include "virizorave/context/CKeltorPool.h"

const CKeltorTypeData* CKVKOTIndex::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVKOTIndex> s_typeData("KOTIndex", CKVMap::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVKOTIndex::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorMessageTargetImpl<CKVKOTIndex>>();
  return lvType;
}
