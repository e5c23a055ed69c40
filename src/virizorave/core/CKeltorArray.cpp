#include "virizorave/core/CKeltorArray.h"

#include "virizorave/context/CKeltorPool.h"
#include "ztcommon/ZTLog.h"

CKeltorArray::CKeltorArray(CKeltorPool* lpObjPool, int32_t nSize) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return;
  if (!ZT_CHECK(nSize >= 0)) return;
  m_pPool = lpObjPool;
  m_nSize = nSize;
  m_arrValues = std::make_shared<std::vector<KeltorPtr<CKeltorValue>>>(static_cast<std::size_t>(nSize));
}

CKeltorArray::CKeltorArray(CKeltorPool* lpObjPool, std::initializer_list<CKeltorValue*> values)
    : CKeltorArray(lpObjPool, static_cast<int32_t>(values.size())) {
  if (!m_arrValues) return;
  std::size_t i = 0;
  for (CKeltorValue* lvValue : values) (*m_arrValues)[i++] = lvValue;
}

KeltorPtr<CKeltorValue>& CKeltorArray::operator[](int32_t nIndex) const {
  // Handed out when the index is bad; emptied each time so that no caller sees another's value.
  thread_local KeltorPtr<CKeltorValue> t_lvEmptySlot;
  t_lvEmptySlot = nullptr;
  if (!ZT_CHECK(nIndex >= 0 && nIndex < m_nSize)) return t_lvEmptySlot;
  if (!ZT_CHECK_NOT_NULL(m_arrValues)) return t_lvEmptySlot;
  return (*m_arrValues)[static_cast<std::size_t>(nIndex)];
}
