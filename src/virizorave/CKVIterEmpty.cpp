#include "virizorave/CKVIterEmpty.h"

#include "virizorave/CKVType.h"
#include "virizorave/CKeltorPool.h"
#include "virizorave/KeltorNewValue.h"
#include "virizorave/KeltorValueInterfaces.h"

const CKeltorTypeData* CKVIterEmpty::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterEmpty> s_typeData("IterEmpty", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterEmpty::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    ZT_REPORT(zt_LogCreationFailed, "lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorIterableImpl<CKVIterEmpty>>();
  lvType->AddInterface<CKeltorIteratorImpl<CKVIterEmpty>>();
  return lvType;
}

KeltorPtr<CKVIterEmpty> CKVIterEmpty::Create(CKeltorPool* lpObjPool) {
  return KV_NEW_POOL_VALUE(CKVIterEmpty, lpObjPool);
}
