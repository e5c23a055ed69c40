// A smart pointer to an object that keeps its own count, reached through the two hooks
// intrusive_ptr_add_ref(T*) and intrusive_ptr_release(T*) found by argument-dependent lookup.
//
//   zt::IntrusivePtr<CMyObject> spObject(new CMyObject);   // count 1
//   zt::IntrusivePtr<CRefObject> spBase = spObject;        // count 2
//   spObject.reset();                                      // count 1; the last holder deletes it
#pragma once

#include <cstddef>
#include <utility>

namespace zt {

template <typename T>
class IntrusivePtr {
 public:
  using element_type = T;

  IntrusivePtr() noexcept = default;
  IntrusivePtr(std::nullptr_t) noexcept {}
  // bAddRef false adopts a count the caller already holds.
  IntrusivePtr(T* p, bool bAddRef = true) : m_p(p) {
    if (m_p && bAddRef) intrusive_ptr_add_ref(m_p);
  }
  IntrusivePtr(const IntrusivePtr& other) : IntrusivePtr(other.m_p) {}
  IntrusivePtr(IntrusivePtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
  template <typename U>
  IntrusivePtr(const IntrusivePtr<U>& other) : IntrusivePtr(other.get()) {}
  template <typename U>
  IntrusivePtr(IntrusivePtr<U>&& other) noexcept : m_p(other.detach()) {}
  ~IntrusivePtr() {
    if (m_p) intrusive_ptr_release(m_p);
  }

  IntrusivePtr& operator=(const IntrusivePtr& other) {
    IntrusivePtr(other).swap(*this);
    return *this;
  }
  IntrusivePtr& operator=(IntrusivePtr&& other) noexcept {
    IntrusivePtr(std::move(other)).swap(*this);
    return *this;
  }
  IntrusivePtr& operator=(T* p) {
    IntrusivePtr(p).swap(*this);
    return *this;
  }

  void reset() noexcept { IntrusivePtr().swap(*this); }
  void reset(T* p, bool bAddRef = true) { IntrusivePtr(p, bAddRef).swap(*this); }
  // Gives up the pointer without releasing its count.
  T* detach() noexcept { return std::exchange(m_p, nullptr); }
  void swap(IntrusivePtr& other) noexcept { std::swap(m_p, other.m_p); }

  T* get() const noexcept { return m_p; }
  T& operator*() const noexcept { return *m_p; }
  T* operator->() const noexcept { return m_p; }
  explicit operator bool() const noexcept { return m_p != nullptr; }

  template <typename U>
  bool operator==(const IntrusivePtr<U>& other) const noexcept { return m_p == other.get(); }
  bool operator==(std::nullptr_t) const noexcept { return m_p == nullptr; }

 private:
  T* m_p = nullptr;
};

}  // namespace zt
