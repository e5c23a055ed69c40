#include "virizorave/containers/CKVIterIndexedContainer.h"

#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorIteratorInterface.h"

const CKeltorTypeData* CKVIterIndexedContainer::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterIndexedContainer> s_typeData("IterIndexedContainer", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterIndexedContainer::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorIterableImpl<CKVIterIndexedContainer>>();
  lvType->AddInterface<CKeltorIteratorImpl<CKVIterIndexedContainer>>();
  return lvType;
}

int64_t CKVIterIndexedContainer::GetModificationCountOf(CKeltorValue* lvContainer) {
  auto* pInterface = lvContainer->GetInterface<CKeltorIndexedContainerInterface>();
  return pInterface ? pInterface->GetModificationCount(lvContainer) : -1;
}

KeltorPtr<CKVIterIndexedContainer> CKVIterIndexedContainer::Create(CKeltorPool* lpObjPool,
                                                                   CKeltorValue* lvIndexedContainer) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvIndexedContainer)) return nullptr;
  KeltorPtr<CKVIterIndexedContainer> lvIter = KV_NEW_POOL_VALUE(CKVIterIndexedContainer, lpObjPool);
  if (!lvIter) return nullptr;
  lvIter->m_lvIndexedContainer = lvIndexedContainer;
  lvIter->m_nLastIndex = -1;
  lvIter->m_nInitialSize = keltor::GetSize(lvIndexedContainer);
  lvIter->m_nInitialModCount = GetModificationCountOf(lvIndexedContainer);
  return lvIter;
}

CZTString CKVIterIndexedContainer::ToDebugString() const {
  const char* szContainer = ToSafeDebugCStr(m_lvIndexedContainer.get());
  return StringPrintf("[%s m_nLastIndex=%d container=%s]", GetTypeData()->GetName(), m_nLastIndex,
                      szContainer ? szContainer : "(null)");
}

KeltorValuePtr CKVIterIndexedContainer::GetNextImpl() {
  if (!m_lvIndexedContainer) return KeltorValuePtr(GetEndOfIterValue());
  CKeltorValue* lvContainer = m_lvIndexedContainer.get();
  if (keltor::GetSize(lvContainer) != m_nInitialSize || GetModificationCountOf(lvContainer) != m_nInitialModCount) {
    if (g_LogSrc_Virizorave.Admits(ZT_LOG_ERROR)) {
      const CZTString strContainer = SafeToDebugString(lvContainer);
      const CZTString strIter = SafeToDebugString(this);
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Indexed container %s changed size during iteration of %s",
             strContainer.c_str(), strIter.c_str());
    }
    return nullptr;
  }
  // The bound is asked again before every try: reading an index is sound only while it is valid.
  for (int32_t nIndex = m_nLastIndex + 1; nIndex < keltor::GetIndexUpperBound(lvContainer); ++nIndex) {
    if (!keltor::IsValidIndex(lvContainer, nIndex)) continue;
    m_nLastIndex = nIndex;
    return keltor::GetIndexedValue(lvContainer, nIndex);
  }
  KeltorValuePtr lvEnd(GetEndOfIterValue());
  m_lvIndexedContainer = nullptr;
  return lvEnd;
}
