#include "virizorave/containers/CKVIterEmpty.h"

#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorIteratorInterface.h"

const CKeltorTypeData* CKVIterEmpty::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterEmpty> s_typeData("IterEmpty", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterEmpty::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorIterableImpl<CKVIterEmpty>>();
  lvType->AddInterface<CKeltorIteratorImpl<CKVIterEmpty>>();
  return lvType;
}

KeltorPtr<CKVIterEmpty> CKVIterEmpty::Create(CKeltorPool* lpObjPool) {
  return KV_NEW_POOL_VALUE(CKVIterEmpty, lpObjPool);
}
