#include "virizorave/core/CKeltorTypeData.h"

#include <atomic>

int32_t CKeltorTypeData::NextIndex() {
  static std::atomic<int32_t> s_nNext{0};
  return s_nNext.fetch_add(1, std::memory_order_relaxed);
}

bool CKeltorTypeData::HasInterface(int32_t nInterfaceID) const {
  for (const CKeltorTypeData* pData = this; pData; pData = pData->m_pParent) {
    std::lock_guard lock(pData->m_mutex);
    if (pData->m_arrInterfaces.IsValidIndex(nInterfaceID)) return true;
  }
  return false;
}

void CKeltorTypeData::SetHasInterface(int32_t nInterfaceID) const {
  if (nInterfaceID < 0) return;
  std::lock_guard lock(m_mutex);
  m_arrInterfaces.SetAt(nInterfaceID, true);
}
