#include "virizorave/notices/CNoticeClient_Network.h"

#include <new>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/context/KeltorHostCallbacks.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/notices/ReplicationMemory.h"
#include "ztcommon/ZTLog.h"

CNoticeClient_Network* CNoticeClient_Network::Create(CKeltorPool* pPool, const CNetAddress& rAddress,
                                                     const zt::IClock& rClock, const ConnectMethods* pMethods) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  static_assert(alignof(CNoticeClient_Network) <= 8, "the replication memory pool hands out 8-byte aligned blocks");
  void* pvClient = keltor::ReplicationAlloc(sizeof(CNoticeClient_Network));
  if (!pvClient) {
    zt_LogCreationFailed("pClient");
    return nullptr;
  }
  return new (pvClient) CNoticeClient_Network(pPool, rAddress, rClock, pMethods);
}

CNoticeClient_Network::CNoticeClient_Network(CKeltorPool* pPool, const CNetAddress& rAddress,
                                             const zt::IClock& rClock, const ConnectMethods* pMethods)
    : m_spPool(pPool), m_objConnection(rAddress, pPool->GetProxyInfoProvider(), rClock, pMethods) {}

CNoticeClient_Network::~CNoticeClient_Network() { m_kvClient = nullptr; }

bool CNoticeClient_Network::ConnectToServer(CKeltorValue* kvClient, CKVString* kvPocketID) {
  if (!ZT_CHECK_NOT_NULL(m_spPool)) return false;
  if (!ZT_CHECK_HANDED_IN(kvClient)) return false;
  if (!ZT_CHECK(!m_bOpenedConnection)) return false;
  if (!m_objConnection.OpenConnection(m_spPool.get(), kvPocketID)) {
    zt_LogCallFailed("m_objConnection.OpenConnection(kvPocketID)");
    return false;
  }
  if (!m_objConnection.InitConnectionForClient(m_spPool.get())) {
    zt_LogCallFailed("m_objConnection.InitConnectionForClient(m_spPool)");
    return false;
  }
  m_objConnection.ArmReconnect();
  m_bOpenedConnection = true;
  m_kvClient = KeltorPtr<CKeltorValue>(kvClient);
  return true;
}

bool CNoticeClient_Network::DisconnectFromServer(bool bIdle) {
  if (m_bOpenedConnection) {
    if (!m_objConnection.CloseConnection(bIdle)) zt_LogCallFailed("m_objConnection.CloseConnection(bIdle)");
    if (m_kvClient && !m_objConnection.HandleConnectionEvents(this, m_kvClient.get()))
      zt_LogCallFailed("m_objConnection.HandleConnectionEvents(this, m_kvClient)");
  }
  m_bOpenedConnection = false;
  m_kvClient = nullptr;
  return true;
}

bool CNoticeClient_Network::IdleDisconnect(CNotice& rDisconnectNotice) {
  if (!SendNoticeToServer(rDisconnectNotice)) {
    zt_LogCallFailed("SendNoticeToServer(rDisconnectNotice)");
    return false;
  }
  // Written into the outgoing stream only, the notice would die with the link.
  if (!m_objConnection.FlushOutgoing()) zt_LogCallFailed("m_objConnection.FlushOutgoing()");
  if (!DisconnectFromServer(true)) {
    zt_LogCallFailed("DisconnectFromServer(true)");
    return false;
  }
  return true;
}

bool CNoticeClient_Network::ReadAllNotices(PFNoticeReadCallback pfCallback, void* pvUserData, int& rnCount) {
  rnCount = 0;
  if (!m_kvClient) return true;
  if (!m_objConnection.HandleConnectionEvents(this, m_kvClient.get())) {
    zt_LogCallFailed("m_objConnection.HandleConnectionEvents(this, m_kvClient)");
    return false;
  }
  if (!CNoticeClient::ReadAllNotices(pfCallback, pvUserData, rnCount)) {
    zt_LogCallFailed("CNoticeClient::ReadAllNotices(pfCallback, pvUserData, rnCount)");
    return false;
  }
  return true;
}

CNoticeClient* CNoticeClientFactory_Network::CreateNoticeClient(CKeltorPool* pPool) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  return CNoticeClient_Network::Create(pPool, m_objAddress, m_rClock);
}
