// A smart pointer to an object that keeps its own count, reached through the two hooks
// intrusive_ptr_add_ref(T*) and intrusive_ptr_release(T*) found by argument-dependent lookup.
//
//   zt::IntrusivePtr<CMyObject> spObject(new CMyObject);   // count 1
//   zt::IntrusivePtr<CRefObject> spBase = spObject;        // count 2
//   zt::IntrusivePtr<CRefObject> spMoved = std::move(spBase);   // still 2; spBase is null
//   spObject.reset();                                      // count 1; the last holder deletes it
//
// A pointer converts implicitly only where T* does, so from derived to base; the other way needs
// a cast that checks the object's class (KeltorCast for engine values).
//
// Assignment takes the new reference before it drops the old one, and the holder already points
// at the new object when the old one's release runs, so an object destroyed by that release sees
// its former holder in a consistent state, and self-assignment keeps the count.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace zt {

// Tag for taking over a reference the caller already holds.
struct AdoptRefTag {
  explicit AdoptRefTag() = default;
};
inline constexpr AdoptRefTag AdoptRef{};

template <typename T>
class IntrusivePtr {
 public:
  using element_type = T;

  IntrusivePtr() noexcept = default;
  IntrusivePtr(std::nullptr_t) noexcept {}
  IntrusivePtr(T* p) : m_p(p) {
    if (m_p) intrusive_ptr_add_ref(m_p);
  }
  // REQUIRES: the caller holds one reference on p, which the pointer now owns.
  IntrusivePtr(T* p, AdoptRefTag) noexcept : m_p(p) {}
  IntrusivePtr(const IntrusivePtr& other) : IntrusivePtr(other.m_p) {}
  IntrusivePtr(IntrusivePtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
  template <typename U>
    requires std::is_convertible_v<U*, T*>
  IntrusivePtr(const IntrusivePtr<U>& other) : IntrusivePtr(static_cast<T*>(other.get())) {}
  template <typename U>
    requires std::is_convertible_v<U*, T*>
  IntrusivePtr(IntrusivePtr<U>&& other) noexcept : m_p(other.detach()) {}
  ~IntrusivePtr() {
    if (m_p) intrusive_ptr_release(m_p);
  }

  // REQUIRES: the caller holds one reference on p, which the result now owns.
  static IntrusivePtr Adopt(T* p) noexcept { return IntrusivePtr(p, AdoptRef); }

  IntrusivePtr& operator=(const IntrusivePtr& other) {
    IntrusivePtr(other).swap(*this);
    return *this;
  }
  IntrusivePtr& operator=(IntrusivePtr&& other) noexcept {
    IntrusivePtr(std::move(other)).swap(*this);
    return *this;
  }
  template <typename U>
    requires std::is_convertible_v<U*, T*>
  IntrusivePtr& operator=(const IntrusivePtr<U>& other) {
    IntrusivePtr(other).swap(*this);
    return *this;
  }
  template <typename U>
    requires std::is_convertible_v<U*, T*>
  IntrusivePtr& operator=(IntrusivePtr<U>&& other) noexcept {
    IntrusivePtr(std::move(other)).swap(*this);
    return *this;
  }
  IntrusivePtr& operator=(T* p) {
    IntrusivePtr(p).swap(*this);
    return *this;
  }
  IntrusivePtr& operator=(std::nullptr_t) noexcept {
    reset();
    return *this;
  }

  void reset() noexcept { IntrusivePtr().swap(*this); }
  void reset(T* p) { IntrusivePtr(p).swap(*this); }
  // REQUIRES: the caller holds one reference on p, which the pointer now owns.
  void reset(T* p, AdoptRefTag) noexcept { IntrusivePtr(p, AdoptRef).swap(*this); }
  // Gives up the pointer without releasing its count.
  [[nodiscard]] T* detach() noexcept { return std::exchange(m_p, nullptr); }
  void swap(IntrusivePtr& other) noexcept { std::swap(m_p, other.m_p); }

  T* get() const noexcept { return m_p; }
  T& operator*() const noexcept { return *m_p; }
  T* operator->() const noexcept { return m_p; }
  explicit operator bool() const noexcept { return m_p != nullptr; }

 private:
  T* m_p = nullptr;
};

template <typename T, typename U>
bool operator==(const IntrusivePtr<T>& a, const IntrusivePtr<U>& b) noexcept {
  return a.get() == b.get();
}
template <typename T>
bool operator==(const IntrusivePtr<T>& a, std::nullptr_t) noexcept {
  return a.get() == nullptr;
}
template <typename T, typename U>
bool operator==(const IntrusivePtr<T>& a, const U* b) noexcept {
  return a.get() == b;
}

template <typename T>
void swap(IntrusivePtr<T>& a, IntrusivePtr<T>& b) noexcept {
  a.swap(b);
}

}  // namespace zt
