#include "virizorave/containers/CKVIterSingleValue.h"

#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorIteratorInterface.h"

const CKeltorTypeData* CKVIterSingleValue::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterSingleValue> s_typeData("IterSingleValue", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterSingleValue::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorIterableImpl<CKVIterSingleValue>>();
  lvType->AddInterface<CKeltorIteratorImpl<CKVIterSingleValue>>();
  return lvType;
}

KeltorPtr<CKVIterSingleValue> CKVIterSingleValue::Create(CKeltorPool* lpObjPool, CKeltorValue* lvValue) {
  KeltorPtr<CKVIterSingleValue> lvIter = KV_NEW_POOL_VALUE(CKVIterSingleValue, lpObjPool);
  if (!lvIter) return nullptr;
  lvIter->m_lvValue = lvValue;
  return lvIter;
}

CZTString CKVIterSingleValue::ToDebugString() const {
  const char* szValue = ToSafeDebugCStr(m_lvValue.get());
  return StringPrintf("[%s value=%s]", GetTypeData()->GetName(), szValue ? szValue : "(null)");
}

KeltorValuePtr CKVIterSingleValue::GetNextImpl() {
  KeltorValuePtr lvResult = m_lvValue;
  m_lvValue = GetEndOfIterValue();
  return lvResult;
}
