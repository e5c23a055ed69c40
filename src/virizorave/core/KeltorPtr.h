// KeltorPtr<T>: the counted pointer for engine values (T derives from CKeltorValue).
//
//   KeltorPtr<CKVString> lvName = pPool->GetString("self");   // holds one reference
//   lvName = lvOther;        // takes the new reference before dropping the old one
//   lvName = nullptr;        // stores null first, then drops the old reference
//
// Counting is plain (values are used on their pool's thread only), so copies cost two
// non-atomic header updates and no call.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>

template <typename T>
class KeltorPtr {
 public:
  KeltorPtr() = default;
  KeltorPtr(std::nullptr_t) {}
  KeltorPtr(T* pValue) : m_pValue(pValue) {
    if (m_pValue) m_pValue->AddRef();
  }
  KeltorPtr(const KeltorPtr& other) : m_pValue(other.m_pValue) {
    if (m_pValue) m_pValue->AddRef();
  }
  template <typename U>
  KeltorPtr(const KeltorPtr<U>& other) : m_pValue(other.get()) {
    if (m_pValue) m_pValue->AddRef();
  }
  ~KeltorPtr() {
    if (m_pValue) m_pValue->Release();
  }

  KeltorPtr& operator=(T* pValue) {
    if (pValue) pValue->AddRef();
    T* pOld = m_pValue;
    m_pValue = pValue;
    if (pOld) pOld->Release();
    return *this;
  }
  KeltorPtr& operator=(const KeltorPtr& other) { return *this = other.m_pValue; }
  template <typename U>
  KeltorPtr& operator=(const KeltorPtr<U>& other) {
    return *this = static_cast<T*>(other.get());
  }
  KeltorPtr& operator=(std::nullptr_t) {
    T* pOld = m_pValue;
    m_pValue = nullptr;
    if (pOld) pOld->Release();
    return *this;
  }

  T* get() const { return m_pValue; }
  T* operator->() const { return m_pValue; }
  T& operator*() const { return *m_pValue; }
  explicit operator bool() const { return m_pValue != nullptr; }
  bool operator!() const { return m_pValue == nullptr; }

  void swap(KeltorPtr& other) { std::swap(m_pValue, other.m_pValue); }

 private:
  T* m_pValue = nullptr;
};

template <typename T, typename U>
bool operator==(const KeltorPtr<T>& a, const KeltorPtr<U>& b) {
  return a.get() == b.get();
}
template <typename T>
bool operator==(const KeltorPtr<T>& a, std::nullptr_t) {
  return a.get() == nullptr;
}
template <typename T, typename U>
bool operator==(const KeltorPtr<T>& a, const U* b) {
  return a.get() == b;
}

template <typename T>
void swap(KeltorPtr<T>& a, KeltorPtr<T>& b) {
  a.swap(b);
}

// Identity hash for tables keyed by interned values.
struct KeltorPtrIdentityHash {
  template <typename T>
  std::size_t operator()(const KeltorPtr<T>& lv) const {
    return std::hash<const void*>()(lv.get());
  }
};
