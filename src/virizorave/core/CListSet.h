// CListSet<T>: an index-stable set. Each stored element is identified by its index, which stays
// valid, pointing at the same element, until the element is removed; freed indices are reused
// oldest first. The arrays come from the process pool "CListSet".
//
//   CListSet<KeltorPtr<CKVType>> types(KeltorPtr<CKVType>(), 16);
//   int32_t nID = types.Add(lvType);
//   if (types.IsValidIndex(nID)) types.Remove(nID);
//
// Remove, GetAt and FreeIndex trust their index: callers test IsValidIndex first.
#pragma once

#include <cstdint>
#include <new>
#include <type_traits>

#include "virizorave/core/CFreeIndexRing.h"
#include "virizorave/core/KeltorPtr.h"
#include "ztcommon/CMemPool.h"
#include "ztcommon/CZTString.h"

class CKVType;

namespace keltor::listset {
// The element type as the allocator's function name spells it in its failure report.
template <typename T>
struct EltName {
  static constexpr const char* kText = "T";
};
template <> struct EltName<void*> { static constexpr const char* kText = "void *"; };
template <> struct EltName<int> { static constexpr const char* kText = "int"; };
template <> struct EltName<float> { static constexpr const char* kText = "float"; };
template <> struct EltName<bool> { static constexpr const char* kText = "bool"; };
template <> struct EltName<CZTString> { static constexpr const char* kText = "class CZTString"; };
template <> struct EltName<KeltorPtr<CKVType>> {
  static constexpr const char* kText = "class KeltorPtr<class CKVType> ";
};

void ReportEltArrayFailed(const char* szEltName);
}  // namespace keltor::listset

template <typename T>
class CListSetHeapAllocator {
 public:
  static T* AllocEltArray(int32_t nCount) {
    void* pvBlock = ListSetHeapAlloc(sizeof(T) * static_cast<std::size_t>(nCount > 0 ? nCount : 1));
    if (!pvBlock) {
      keltor::listset::ReportEltArrayFailed(keltor::listset::EltName<T>::kText);
      return nullptr;
    }
    T* arrElts = static_cast<T*>(pvBlock);
    if constexpr (!std::is_trivially_default_constructible_v<T>) {
      for (int32_t i = 0; i < nCount; ++i) new (&arrElts[i]) T();
    }
    return arrElts;
  }
  static void FreeEltArray(T* arrElts, int32_t nCount) {
    if (!arrElts) return;
    if constexpr (!std::is_trivially_destructible_v<T>) {
      for (int32_t i = 0; i < nCount; ++i) arrElts[i].~T();
    }
    ListSetHeapFree(arrElts);
  }
  static int32_t* AllocIndexArray(int32_t nCount) {
    return static_cast<int32_t*>(ListSetHeapAlloc(sizeof(int32_t) * static_cast<std::size_t>(nCount > 0 ? nCount : 1)));
  }
  static void FreeIndexArray(int32_t* arrIndices, int32_t) {
    if (arrIndices) ListSetHeapFree(arrIndices);
  }
};

template <typename T, typename Alloc = CListSetHeapAllocator<T>>
class CListSet {
 public:
  CListSet(const T& eltEmpty, int32_t nInitialSize)
      : m_nInitialSize(nInitialSize > 0 ? nInitialSize : 1), m_eltEmpty(eltEmpty), m_nCapacity(m_nInitialSize) {
    m_arrElts = Alloc::AllocEltArray(m_nCapacity);
    if (m_arrElts)
      for (int32_t i = 0; i < m_nCapacity; ++i) m_arrElts[i] = m_eltEmpty;
    m_ringFree.Attach(Alloc::AllocIndexArray(m_nCapacity), m_nCapacity);
  }
  ~CListSet() { Clear(); }
  CListSet(const CListSet&) = delete;
  CListSet& operator=(const CListSet&) = delete;

  int32_t Add(const T& elt) {
    const int32_t nIndex = AllocIndex();
    m_arrElts[nIndex] = elt;
    return nIndex;
  }

  T Remove(int32_t nIndex) {
    T elt = m_arrElts[nIndex];
    FreeIndex(nIndex);
    return elt;
  }

  bool IsValidIndex(int32_t nIndex) const {
    return nIndex >= 0 && nIndex < m_nSize && !(m_arrElts[nIndex] == m_eltEmpty);
  }
  T& GetAt(int32_t nIndex) { return m_arrElts[nIndex]; }
  const T& GetAt(int32_t nIndex) const { return m_arrElts[nIndex]; }

  int32_t AllocIndex() {
    if (!m_ringFree.IsEmpty()) return m_ringFree.Pop();
    if (m_nCapacity == 0) Resize(m_nInitialSize);  // after Clear
    if (m_nSize == m_nCapacity) Resize(m_nCapacity * 2);
    return m_nSize++;
  }

  void FreeIndex(int32_t nIndex) {
    m_arrElts[nIndex] = m_eltEmpty;
    if (nIndex == m_nSize - 1) {
      --m_nSize;
      const int32_t nHalf = m_nCapacity / 2;
      if (m_nSize <= nHalf) {
        const int32_t nTarget = nHalf > m_nInitialSize ? nHalf : m_nInitialSize;
        if (nTarget != m_nCapacity) Resize(nTarget);
      }
    } else {
      m_ringFree.Push(nIndex);
      if (m_ringFree.IsFull()) {
        // Every slot is free.
        m_ringFree.Reset();
        m_nSize = 0;
        if (m_nCapacity > m_nInitialSize) Resize(m_nInitialSize);
      }
    }
    if (m_nSize == GetNumFree()) {
      m_nSize = 0;
      m_ringFree.Reset();
      if (m_nCapacity > m_nInitialSize) Resize(m_nInitialSize);
    }
  }

  void Resize(int32_t nNewCapacity) {
    const int32_t nOldCapacity = m_nCapacity;
    if (nNewCapacity <= nOldCapacity && (nNewCapacity < m_nSize || m_nSize == nOldCapacity)) return;

    T* arrNew = Alloc::AllocEltArray(nNewCapacity);
    for (int32_t i = 0; i < nNewCapacity; ++i) arrNew[i] = i < m_nSize ? m_arrElts[i] : m_eltEmpty;
    Alloc::FreeEltArray(m_arrElts, nOldCapacity);
    m_arrElts = arrNew;

    // A ring that holds every slot afterwards is full here; the caller then resets the set.
    Alloc::FreeIndexArray(m_ringFree.MoveTo(Alloc::AllocIndexArray(nNewCapacity), nNewCapacity), nOldCapacity);
    m_nCapacity = nNewCapacity;
  }

  int32_t GetNumFree() const { return m_ringFree.GetCount(); }

  void Clear() {
    Alloc::FreeEltArray(m_arrElts, m_nCapacity);
    Alloc::FreeIndexArray(m_ringFree.Detach(), m_nCapacity);
    m_arrElts = nullptr;
    m_nCapacity = m_nSize = 0;
  }

  int32_t GetSize() const { return m_nSize; }
  int32_t GetCapacity() const { return m_nCapacity; }
  int32_t GetInitialSize() const { return m_nInitialSize; }
  const T& GetEmpty() const { return m_eltEmpty; }

 private:
  int32_t m_nInitialSize;
  T m_eltEmpty;
  T* m_arrElts = nullptr;
  int32_t m_nCapacity;
  int32_t m_nSize = 0;
  CFreeIndexRing m_ringFree;
};
