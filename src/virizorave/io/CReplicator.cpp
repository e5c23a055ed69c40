#include "virizorave/io/CReplicator.h"

#include <new>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/notices/CNoticeConnection.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"

CReplicator* CReplicator::Create(CKeltorPool* pPool, CNoticeConnection* pConnection, bool bForServer) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(pConnection)) return nullptr;
  CReplicator* pReplicator = new (std::nothrow) CReplicator(pPool, pConnection, bForServer);
  if (!pReplicator) {
    zt_LogCreationFailed("pReplicator");
    return nullptr;
  }
  pReplicator->m_objModules.AttachReplicator(pReplicator);
  pReplicator->m_objObjects.AttachReplicator(pReplicator);
  // A module the pool cannot announce is the pool's to report; the link works without it.
  (void)pPool->AddReplicator(&pReplicator->m_objModules);
  return pReplicator;
}

CReplicator::CReplicator(CKeltorPool* pPool, CNoticeConnection* pConnection, bool bForServer)
    : m_objObjects(bForServer), m_spPool(pPool), m_pConnection(pConnection) {}

CReplicator::~CReplicator() {
  // Withdrawing the modules sends notices, so the table stays attached until the pool is done.
  if (m_spPool) (void)m_spPool->RemoveReplicator(&m_objModules);
  m_objObjects.DetachReplicator(this);
  m_objModules.DetachReplicator(this);
  m_spPool = nullptr;
}

CKeltorValue* CReplicator::GetConnectionObject() const {
  if (!ZT_CHECK_NOT_NULL(m_pConnection)) return nullptr;
  return m_pConnection->GetConnectionObject();
}

CKeltorValue* CReplicator::GetRunnable() const {
  if (!ZT_CHECK_NOT_NULL(m_spPool)) return nullptr;
  CKeltorValue* pRunnable = m_spPool->GetRunnable();
  if (!ZT_CHECK_NOT_NULL(pRunnable)) return nullptr;
  return pRunnable;
}

bool CReplicator::SendNoticeToRemote(CNotice& rNotice) {
  if (!ZT_CHECK_HANDED_IN(m_pConnection)) return false;
  if (!m_pConnection->SendNoticeToRemote(rNotice)) {
    zt_LogCallFailed("m_pConnection->SendNoticeToRemote(rNotice)");
    return false;
  }
  return true;
}
