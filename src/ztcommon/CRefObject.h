// Counted objects outside the value system, and weak pointers to them through tombstones.
//
// A CRefObject keeps its own count: the first holder raises it to 1 and the release that brings it
// back to 0 deletes the object. A class that must also be referenced weakly derives from
// CRefObject first and CRefObjectEnableWPtr second; its weak pointers point at a small shared
// record, the tombstone, which outlives the object and forgets it when it dies.
//
//   class CModel : public CRefObject, public CRefObjectEnableWPtr { ... };
//   zt::IntrusivePtr<CModel> spModel(new CModel);
//   CRefObjectWPtr<CModel> wpModel(spModel.get());
//   if (zt::IntrusivePtr<CModel> spAlive = wpModel.lock()) ...   // null once the model is gone
//
// Counts are atomic, so holders and weak pointers may be taken and dropped on several threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "ztcommon/IntrusivePtr.h"

class CRefObject {
 public:
  // Marks an object whose last reference was released; any negative count means deleted.
  static constexpr int32_t kDeletedCount = -1000;

  CRefObject() = default;
  // A copy is a new object: nobody holds it yet.
  CRefObject(const CRefObject&) noexcept {}
  CRefObject& operator=(const CRefObject&) noexcept { return *this; }
  virtual ~CRefObject() = default;

  // The new count, or -1 (logged) for a deleted object.
  int32_t AddRef();
  // The count after the release: 0 when this call deleted the object, negative (logged) when it
  // was already deleted.
  int32_t Release();
  int32_t GetRefCount() const { return m_nRefCount.load(std::memory_order_acquire); }

 private:
  friend class CRefObjectTombstone;
  // Takes a count only while the object is held by someone; never logs.
  bool TryAddRef();

  std::atomic<int32_t> m_nRefCount{0};
};

void intrusive_ptr_add_ref(CRefObject* pObject);
void intrusive_ptr_release(CRefObject* pObject);

class CRefObjectEnableWPtr;

// Shared by an object and its weak pointers: one count for the object while it lives plus one per
// weak pointer; deleted when the count reaches 0.
class CRefObjectTombstone {
 public:
  // A tombstone with one more count for the caller, or null when the object is null or not held.
  static CRefObjectTombstone* GetOrCreateTombstone(CRefObjectEnableWPtr* pEnableObject, CRefObject* pObject);
  // Both clear the caller's pointer and may delete the tombstone.
  void ObjectDestroyed(CRefObjectTombstone*& rpObjTombstone);
  void WeakPointerDetached(CRefObjectTombstone*& rpObjTombstone);
  // One more count for a weak pointer copied from another of the same tombstone.
  void AddWeak() { m_nCount.fetch_add(1, std::memory_order_relaxed); }

  // The object while it lives. Only safe to use on the thread that holds it; other threads Lock.
  CRefObject* GetObject() const { return m_pObject.load(std::memory_order_acquire); }
  // The object with one more count taken, or null when it is gone or going.
  CRefObject* Lock();
  int32_t GetCount() const { return m_nCount.load(std::memory_order_acquire); }

 private:
  explicit CRefObjectTombstone(CRefObject* pObject) : m_pObject(pObject) {}
  void Drop();

  std::atomic<CRefObject*> m_pObject;
  std::atomic<int32_t> m_nCount{0};
  // Keeps the object's memory from going while a Lock reads its count.
  std::mutex m_mutex;
};

class CRefObjectEnableWPtr {
 public:
  CRefObjectEnableWPtr() = default;
  // A copy is a new object with no weak pointers of its own.
  CRefObjectEnableWPtr(const CRefObjectEnableWPtr&) noexcept {}
  CRefObjectEnableWPtr& operator=(const CRefObjectEnableWPtr&) noexcept { return *this; }
  virtual ~CRefObjectEnableWPtr();

  CRefObjectTombstone* GetTombstone() const { return m_pTombstone.load(std::memory_order_acquire); }

 private:
  friend class CRefObjectTombstone;
  std::atomic<CRefObjectTombstone*> m_pTombstone{nullptr};
};

template <typename T>
class CRefObjectWPtr {
 public:
  CRefObjectWPtr() noexcept = default;
  CRefObjectWPtr(T* pObject) { Attach(pObject); }
  CRefObjectWPtr(const CRefObjectWPtr& other) { Attach(other); }
  CRefObjectWPtr(CRefObjectWPtr&& other) noexcept : m_pTombstone(other.m_pTombstone) {
    other.m_pTombstone = nullptr;
  }
  ~CRefObjectWPtr() { reset(); }

  CRefObjectWPtr& operator=(T* pObject) {
    reset();
    Attach(pObject);
    return *this;
  }
  CRefObjectWPtr& operator=(const CRefObjectWPtr& other) {
    if (this != &other) {
      reset();
      Attach(other);
    }
    return *this;
  }
  CRefObjectWPtr& operator=(CRefObjectWPtr&& other) noexcept {
    if (this != &other) {
      reset();
      m_pTombstone = other.m_pTombstone;
      other.m_pTombstone = nullptr;
    }
    return *this;
  }

  void reset() {
    if (m_pTombstone) m_pTombstone->WeakPointerDetached(m_pTombstone);
  }

  // The object while it lives, null afterwards. The answer is only good on the thread that holds
  // the object; a caller that keeps it or runs beside other holders uses lock().
  T* get() const {
    return m_pTombstone ? static_cast<T*>(m_pTombstone->GetObject()) : nullptr;
  }
  // A counted reference when the object is still alive, null otherwise.
  zt::IntrusivePtr<T> lock() const {
    CRefObject* pObject = m_pTombstone ? m_pTombstone->Lock() : nullptr;
    return zt::IntrusivePtr<T>::Adopt(static_cast<T*>(pObject));
  }
  explicit operator bool() const { return get() != nullptr; }

  CRefObjectTombstone* GetTombstone() const { return m_pTombstone; }

 private:
  void Attach(T* pObject) {
    m_pTombstone = CRefObjectTombstone::GetOrCreateTombstone(pObject, pObject);
  }
  void Attach(const CRefObjectWPtr& other) {
    // A copy shares the tombstone even when the object is already gone.
    m_pTombstone = other.m_pTombstone;
    if (m_pTombstone) m_pTombstone->AddWeak();
  }

  CRefObjectTombstone* m_pTombstone = nullptr;
};
