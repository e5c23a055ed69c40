// CAutoGrowArray<T>: a small table indexed by non-negative integers that grows on demand and reads
// a fixed default value wherever nothing was stored. Type objects keep their interface tables in
// one (slot = interface ID, default = null).
//
//   CAutoGrowArray<CKeltorInterface*> table(nullptr);
//   table.SetAt(40, pInterface);          // capacity 16 -> 64
//   if (table.IsValidIndex(12)) ...       // never grows
//
// Elements are copied by value; the array does not own what a pointer element points to.
#pragma once

#include <cstdint>

template <typename T>
class CAutoGrowArray {
 public:
  static constexpr int32_t kInitialCapacity = 16;

  explicit CAutoGrowArray(const T& eltDefault) : m_eltDefault(eltDefault), m_nCapacity(kInitialCapacity) {
    m_arrElts = new T[m_nCapacity];
    for (int32_t i = 0; i < m_nCapacity; ++i) m_arrElts[i] = m_eltDefault;
  }
  CAutoGrowArray(const CAutoGrowArray& other) { CopyFrom(other); }
  CAutoGrowArray& operator=(const CAutoGrowArray& other) {
    if (this != &other) {
      delete[] m_arrElts;
      CopyFrom(other);
    }
    return *this;
  }
  ~CAutoGrowArray() { delete[] m_arrElts; }

  int32_t GetCount() const { return m_nCount; }
  int32_t GetCapacity() const { return m_nCapacity; }
  const T& GetDefault() const { return m_eltDefault; }

  // REQUIRES: nIndex >= 0.
  void Reserve(int32_t nIndex) {
    if (nIndex < m_nCapacity) return;
    int32_t nNewCapacity = m_nCapacity;
    while (nNewCapacity <= nIndex) nNewCapacity *= 2;
    T* arrNew = new T[nNewCapacity];
    for (int32_t i = 0; i < m_nCapacity; ++i) arrNew[i] = m_arrElts[i];
    for (int32_t i = m_nCapacity; i < nNewCapacity; ++i) arrNew[i] = m_eltDefault;
    delete[] m_arrElts;
    m_arrElts = arrNew;
    m_nCapacity = nNewCapacity;
  }

  // REQUIRES: nIndex >= 0.
  void SetAt(int32_t nIndex, const T& elt) {
    Reserve(nIndex);
    const bool bWasDefault = m_arrElts[nIndex] == m_eltDefault;
    const bool bIsDefault = elt == m_eltDefault;
    if (bWasDefault && !bIsDefault) ++m_nCount;
    if (!bWasDefault && bIsDefault) --m_nCount;
    m_arrElts[nIndex] = elt;
  }

  // REQUIRES: nIndex >= 0. Writing through the reference bypasses the count; use SetAt to store.
  T& At(int32_t nIndex) {
    Reserve(nIndex);
    return m_arrElts[nIndex];
  }

  bool IsValidIndex(int32_t nIndex) const {
    return nIndex >= 0 && nIndex < m_nCapacity && !(m_arrElts[nIndex] == m_eltDefault);
  }

  // The slot without growing; the default outside the array.
  const T& Get(int32_t nIndex) const {
    return (nIndex >= 0 && nIndex < m_nCapacity) ? m_arrElts[nIndex] : m_eltDefault;
  }

 private:
  void CopyFrom(const CAutoGrowArray& other) {
    m_eltDefault = other.m_eltDefault;
    m_nCount = other.m_nCount;
    m_nCapacity = other.m_nCapacity;
    m_arrElts = new T[m_nCapacity];
    for (int32_t i = 0; i < m_nCapacity; ++i) m_arrElts[i] = other.m_arrElts[i];
  }

  T m_eltDefault;
  int32_t m_nCount = 0;
  int32_t m_nCapacity = 0;
  T* m_arrElts = nullptr;
};
