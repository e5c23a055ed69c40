#include "appengine/CAppOperation.h"

#include <cinttypes>
#include <mutex>

#include "appengine/CAppInstance.h"
#include "ztcommon/ZTLogSources.h"

namespace {
// One lock for all operations, so that exactly one of Release and NotifyRemovedFromQueue deletes.
std::mutex& GetOperationLock() {
  static std::mutex s_mutex;
  return s_mutex;
}

uintptr_t AddressOf(const void* p) { return reinterpret_cast<uintptr_t>(p); }
}  // namespace

bool CAppOperation::CanQueue(const CAppInstance* pInstance) const {
  return pInstance && pInstance->GetAppState() == CAppInstance::STATE_RUNNING;
}

bool CAppOperation::NotifyAddedToQueue() {
  std::lock_guard lock(GetOperationLock());
  if (!ZT_CHECK_AS(!m_bIsInQueue, "!m_bIsInQueue")) return false;
  ZT_LOG(g_LogSrc_AppEngine, ZT_LOG_DEBUG, "Notified added to queue: 0x%016" PRIXPTR, AddressOf(this));
  m_bIsInQueue = true;
  return true;
}

bool CAppOperation::NotifyRemovedFromQueue() {
  std::lock_guard lock(GetOperationLock());
  if (!ZT_CHECK(m_bIsInQueue)) return false;
  ZT_LOG(g_LogSrc_AppEngine, ZT_LOG_DEBUG, "Notified removed from queue: 0x%016" PRIXPTR, AddressOf(this));
  m_bIsInQueue = false;
  if (m_bReleased) {
    ZT_LOG(g_LogSrc_AppEngine, ZT_LOG_DEBUG, "No longer in queue and previously released.  Deleting 0x%016" PRIXPTR,
           AddressOf(this));
    delete this;
  }
  return true;
}

void CAppOperation::MarkFinished() {
  ZT_LOG(g_LogSrc_AppEngine, ZT_LOG_DEBUG, "Finished in 0x%016" PRIXPTR, AddressOf(this));
  m_eStatus.store(STATUS_FINISHED, std::memory_order_release);
}

void CAppOperation::MarkFailed() {
  ZT_LOG(g_LogSrc_AppEngine, ZT_LOG_DEBUG, "Failed in 0x%016" PRIXPTR, AddressOf(this));
  m_eStatus.store(STATUS_FAILED, std::memory_order_release);
}

void CAppOperation::Release() {
  std::lock_guard lock(GetOperationLock());
  ZT_LOG(g_LogSrc_AppEngine, ZT_LOG_DEBUG, "Releasing 0x%016" PRIXPTR, AddressOf(this));
  m_bReleased = true;
  if (!m_bIsInQueue) {
    ZT_LOG(g_LogSrc_AppEngine, ZT_LOG_DEBUG, "Releasing and not in queue.  Deleting 0x%016" PRIXPTR, AddressOf(this));
    delete this;
  }
}
