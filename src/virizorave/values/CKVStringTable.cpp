#include "virizorave/values/CKVStringTable.h"

#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/core/KeltorNewValue.h"

const CKeltorTypeData* CKVStringTable::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVStringTable> s_typeData("StringTable", CKVPropList::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVStringTable::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorPropListImpl<CKVStringTable>>();
  return lvType;
}

KeltorPtr<CKVStringTable> CKVStringTable::Create(CKeltorPool* lpObjPool) {
  KeltorPtr<CKVStringTable> lvValue = KV_NEW_POOL_VALUE(CKVStringTable, lpObjPool);
  if (!lvValue) return nullptr;
  lvValue->m_mapProps = CKVPropListAlgorithms::MakeStorage(lpObjPool);
  return lvValue;
}
