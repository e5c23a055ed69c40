#include "appengine/CAppInstance.h"

#include <cinttypes>

#include "appengine/CAppOperation.h"
#include "ztcommon/ZTLogSources.h"

CAppInstance::~CAppInstance() { DiscardQueuedOperations(); }

bool CAppInstance::QueueOperation(CAppOperation* pOperation) {
  if (!ZT_CHECK_HANDED_IN(pOperation)) return false;
  if (!ZT_CHECK_AS(pOperation->CanQueue(this), "pOperation->CanQueue(this)")) return false;
  if (!pOperation->NotifyAddedToQueue()) {
    zt_LogCallFailed("pOperation->NotifyAddedToQueue()");
    return false;
  }
  ZT_LOG(g_LogSrc_AppEngine, ZT_LOG_DEBUG, "Queuing operation: 0x%016" PRIXPTR,
         reinterpret_cast<uintptr_t>(pOperation));
  std::lock_guard lock(m_mutexQueue);
  m_queueOperations.push_back(pOperation);
  return true;
}

std::size_t CAppInstance::GetQueuedOperationCount() const {
  std::lock_guard lock(m_mutexQueue);
  return m_queueOperations.size();
}

CAppOperation* CAppInstance::TakeFirstOperation() {
  std::lock_guard lock(m_mutexQueue);
  if (m_queueOperations.empty()) return nullptr;
  CAppOperation* pOperation = m_queueOperations.front();
  m_queueOperations.pop_front();
  return pOperation;
}

void CAppInstance::PerformQueuedOperations() {
  while (CAppOperation* pOperation = TakeFirstOperation()) {
    bool bPerformed = false;
    try {
      bPerformed = pOperation->Perform();
    } catch (...) {
      // An operation that throws has failed; the instance's thread goes on.
      bPerformed = false;
    }
    if (bPerformed) {
      pOperation->MarkFinished();
    } else {
      zt_LogCallFailed("pOperation->Perform()");
      pOperation->MarkFailed();
    }
    pOperation->NotifyRemovedFromQueue();
  }
}

void CAppInstance::DiscardQueuedOperations() {
  while (CAppOperation* pOperation = TakeFirstOperation()) {
    pOperation->MarkFailed();
    pOperation->NotifyRemovedFromQueue();
  }
}
