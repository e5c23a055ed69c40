#include "virizorave/notices/CNoticeClient_Local.h"

#include <new>

#include "virizorave/notices/CNoticeServer_Local.h"
#include "virizorave/notices/ReplicationMemory.h"
#include "ztcommon/ZTLog.h"

CNoticeClient_Local* CNoticeClient_Local::Create(CKeltorPool* pPool, CNoticeServer_Local* pNoticeServer,
                                                 const zt::IClock& rClock) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(pNoticeServer)) return nullptr;
  CNoticeConnection_Local* pServerConnection = pNoticeServer->GetLocalConnectionToClient();
  if (!ZT_CHECK_NOT_NULL(pServerConnection)) return nullptr;
  static_assert(alignof(CNoticeClient_Local) <= 8, "the replication memory pool hands out 8-byte aligned blocks");
  void* pvClient = keltor::ReplicationAlloc(sizeof(CNoticeClient_Local));
  if (!pvClient) {
    zt_LogCreationFailed("pClient");
    return nullptr;
  }
  auto* pClient = new (pvClient) CNoticeClient_Local(rClock);
  bool bDone = pClient->m_objConnectionToServer.Connect(pServerConnection);
  if (!bDone) zt_LogCallFailed("pClient->m_objConnectionToServer.Connect(pServerConnection)");
  if (bDone && !(bDone = pNoticeServer->NotifyClientConnected()))
    zt_LogCallFailed("pNoticeServer->NotifyClientConnected()");
  if (bDone && !(bDone = pClient->m_objConnectionToServer.InitConnectionForClient(pPool)))
    zt_LogCallFailed("pClient->m_objConnectionToServer.InitConnectionForClient(pPool)");
  if (!bDone) {
    // Its destructor breaks off whatever was linked.
    pClient->Destroy();
    return nullptr;
  }
  return pClient;
}

CNoticeClient_Local::~CNoticeClient_Local() {
  if (!DisconnectFromServer(false)) zt_LogCallFailed("DisconnectFromServer(false)");
}

bool CNoticeClient_Local::ConnectToServer(CKeltorValue*, CKVString*) {
  return ZT_CHECK(m_objConnectionToServer.IsConnected());
}

bool CNoticeClient_Local::DisconnectFromServer(bool /*bIdle*/) {
  if (!m_objConnectionToServer.CleanupConnection()) zt_LogCallFailed("m_objConnectionToServer.CleanupConnection()");
  if (!m_objConnectionToServer.Disconnect()) zt_LogCallFailed("m_objConnectionToServer.Disconnect()");
  return true;
}

bool CNoticeClient_Local::IdleDisconnect(CNotice&) { return true; }

std::shared_ptr<CNoticeClientFactory_Local> CNoticeClientFactory_Local::Create(CNoticeServer_Local* pNoticeServer) {
  if (!ZT_CHECK_HANDED_IN(pNoticeServer)) return nullptr;
  return std::make_shared<CNoticeClientFactory_Local>(pNoticeServer);
}

CNoticeClient* CNoticeClientFactory_Local::CreateNoticeClient(CKeltorPool* pPool) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_NOT_NULL(m_pNoticeServer)) return nullptr;
  return CNoticeClient_Local::Create(pPool, m_pNoticeServer);
}
