// Reference-holding slots of a pool pointer array (CKeltorPool::AllocPointerArray): the node kinds
// that keep one value, node or live instance per position store them there, sized once, so a
// change at one position allocates nothing.
//
//   kvquery::StoreSlot(m_arrArgExprs, 1, kvArgExpr);        // counted, the old entry released
//   KeltorPtr<CKVQueryExprInst> kv = kvquery::TakeSlot<CKVQueryExprInst>(m_arrArgChildren, 1);
#pragma once

#include <cstdint>

#include "virizorave/core/CKeltorValue.h"

namespace kvquery {

// REQUIRES: nIndex is inside the array.
inline void StoreSlot(CKeltorValue** arrSlots, int32_t nIndex, CKeltorValue* kvValue) {
  CKeltorValue::SafeAddRef(kvValue);
  CKeltorValue* kvOld = arrSlots[nIndex];
  arrSlots[nIndex] = kvValue;
  // Released last: the old entry's destruction may reach back into the array.
  CKeltorValue::SafeRelease(kvOld);
}

// Empties the slot and hands its reference to the caller. REQUIRES: the entry is a T or null.
template <typename T>
KeltorPtr<T> TakeSlot(CKeltorValue** arrSlots, int32_t nIndex) {
  CKeltorValue* kvOld = arrSlots[nIndex];
  arrSlots[nIndex] = nullptr;
  return KeltorPtr<T>::Adopt(static_cast<T*>(kvOld));
}

template <typename T>
T* SlotAs(CKeltorValue** arrSlots, int32_t nIndex) {
  return static_cast<T*>(arrSlots[nIndex]);
}

}  // namespace kvquery
