#include "ztcommon/CRefObject.h"

#include <new>

#include "ztcommon/ZTLogSources.h"

namespace {
unsigned long long AddressOf(const void* pv) { return static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pv)); }
}  // namespace

int32_t CRefObject::AddRef() {
  int32_t nCount = m_nRefCount.load(std::memory_order_relaxed);
  do {
    if (nCount < 0) {
      ZT_LOG(g_LogSrc_ZTCommon, ZT_LOG_ERROR, "Attempt to AddRef() deleted CRefObject at 0x%016llx", AddressOf(this));
      return -1;
    }
  } while (!m_nRefCount.compare_exchange_weak(nCount, nCount + 1, std::memory_order_relaxed));
  return nCount + 1;
}

int32_t CRefObject::Release() {
  const int32_t nCount = m_nRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (nCount > 0) return nCount;
  if (nCount == 0) {
    m_nRefCount.store(kDeletedCount, std::memory_order_release);
    delete this;
    return 0;
  }
  ZT_LOG(g_LogSrc_ZTCommon, ZT_LOG_ERROR, "Attempt to Release() deleted CRefObject at 0x%016llx", AddressOf(this));
  return nCount;
}

bool CRefObject::TryAddRef() {
  int32_t nCount = m_nRefCount.load(std::memory_order_relaxed);
  do {
    if (nCount <= 0) return false;
  } while (!m_nRefCount.compare_exchange_weak(nCount, nCount + 1, std::memory_order_acq_rel));
  return true;
}

void intrusive_ptr_add_ref(CRefObject* pObject) {
  if (pObject) pObject->AddRef();
}

void intrusive_ptr_release(CRefObject* pObject) {
  if (pObject) pObject->Release();
}

// ---------------------------------------------------------------------------------------------

CRefObjectTombstone* CRefObjectTombstone::GetOrCreateTombstone(CRefObjectEnableWPtr* pEnableObject,
                                                               CRefObject* pObject) {
  if (!pObject || pObject->GetRefCount() <= 0) return nullptr;
  if (!ZT_CHECK_HANDED_IN(pEnableObject)) return nullptr;

  CRefObjectTombstone* pTombstone = pEnableObject->m_pTombstone.load(std::memory_order_acquire);
  if (!pTombstone) {
    CRefObjectTombstone* pNew = new (std::nothrow) CRefObjectTombstone(pObject);
    if (!pNew) {
      zt_LogIsNull("pEnableObject->m_pTombstone");
      return nullptr;
    }
    pNew->m_nCount.store(1, std::memory_order_relaxed);  // the object's own count
    // Two threads may make the first weak pointer at once: one tombstone wins.
    if (pEnableObject->m_pTombstone.compare_exchange_strong(pTombstone, pNew, std::memory_order_acq_rel)) {
      pTombstone = pNew;
    } else {
      delete pNew;
    }
  }
  pTombstone->m_nCount.fetch_add(1, std::memory_order_relaxed);
  return pTombstone;
}

CRefObject* CRefObjectTombstone::Lock() {
  std::lock_guard<std::mutex> lock(m_mutex);
  CRefObject* pObject = m_pObject.load(std::memory_order_acquire);
  // The object cannot be freed while we hold the mutex: its destructor must take it first to
  // clear m_pObject. A count of 0 or less means its last holder is already deleting it.
  if (pObject && pObject->TryAddRef()) return pObject;
  return nullptr;
}

void CRefObjectTombstone::ObjectDestroyed(CRefObjectTombstone*& rpObjTombstone) {
  if (!ZT_CHECK_AS((this == rpObjTombstone) && (GetObject() != nullptr),
                   "(this == rpObjTombstone) && (m_pObject != 0)"))
    return;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pObject.store(nullptr, std::memory_order_release);
  }
  rpObjTombstone = nullptr;
  Drop();
}

void CRefObjectTombstone::WeakPointerDetached(CRefObjectTombstone*& rpObjTombstone) {
  if (!ZT_CHECK(this == rpObjTombstone)) return;
  rpObjTombstone = nullptr;
  Drop();
}

void CRefObjectTombstone::Drop() {
  if (m_nCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

CRefObjectEnableWPtr::~CRefObjectEnableWPtr() {
  CRefObjectTombstone* pTombstone = m_pTombstone.exchange(nullptr, std::memory_order_acq_rel);
  if (pTombstone) pTombstone->ObjectDestroyed(pTombstone);
}
