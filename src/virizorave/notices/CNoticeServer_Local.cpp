#include "virizorave/notices/CNoticeServer_Local.h"

#include <new>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/notices/CKeltorInterface_NoticeServer.h"
#include "virizorave/notices/CNoticeStation.h"
#include "virizorave/notices/ReplicationMemory.h"
#include "ztcommon/ZTLog.h"

CNoticeServer_Local* CNoticeServer_Local::Create(CKeltorPool* pPool, const zt::IClock& rClock) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  std::shared_ptr<CNoticeStation> spClientStation(new (std::nothrow) CNoticeStation_Local(false));
  if (!spClientStation) {
    zt_LogCreationFailed("spClientStation");
    return nullptr;
  }
  static_assert(alignof(CNoticeServer_Local) <= 8, "the replication memory pool hands out 8-byte aligned blocks");
  void* pvServer = keltor::ReplicationAlloc(sizeof(CNoticeServer_Local));
  if (!pvServer) {
    zt_LogCreationFailed("pServer");
    return nullptr;
  }
  return new (pvServer) CNoticeServer_Local(pPool, std::move(spClientStation), rClock);
}

CNoticeServer_Local::CNoticeServer_Local(CKeltorPool* pPool, std::shared_ptr<CNoticeStation> spClientStation,
                                         const zt::IClock& rClock)
    : m_spPool(pPool), m_objConnectionToClient(rClock), m_spClientStation(std::move(spClientStation)) {}

CNoticeServer_Local::~CNoticeServer_Local() {
  if (!m_objConnectionToClient.CleanupConnection()) zt_LogCallFailed("m_objConnectionToClient.CleanupConnection()");
  if (!m_objConnectionToClient.Disconnect()) zt_LogCallFailed("m_objConnectionToClient.Disconnect()");
  std::lock_guard<std::mutex> lock(m_mutexServerValue);
  m_kvServer = nullptr;
}

bool CNoticeServer_Local::IsListening() const {
  std::lock_guard<std::mutex> lock(m_mutexServerValue);
  return m_kvServer != nullptr;
}

bool CNoticeServer_Local::StartListeningForClients(CKeltorValue* kvServer, CKVString* /*kvPocketID*/) {
  if (!ZT_CHECK_HANDED_IN(kvServer)) return false;
  std::lock_guard<std::mutex> lock(m_mutexServerValue);
  if (!ZT_CHECK_AS(!m_kvServer, "m_kvServer == NULL")) return false;
  m_kvServer = KeltorPtr<CKeltorValue>(kvServer);
  return true;
}

bool CNoticeServer_Local::StopListeningForClients(CKeltorValue* kvServer) {
  if (!ZT_CHECK_HANDED_IN(kvServer)) return false;
  if (!ZT_CHECK_AS(kvServer == m_kvServer.get(), "kvServer == m_kvServer")) return false;
  if (!CloseClientConnection(&m_objConnectionToClient)) {
    zt_LogCallFailed("CloseClientConnection(&m_objConnectionToClient)");
    return false;
  }
  KeltorPtr<CKeltorValue> kvReleased;
  {
    std::lock_guard<std::mutex> lock(m_mutexServerValue);
    kvReleased = std::move(m_kvServer);
  }
  return true;
}

bool CNoticeServer_Local::NotifyClientConnected() {
  if (!ZT_CHECK_NOT_NULL(m_spPool)) return false;
  if (!IsListening()) {
    zt_LogIsNull("m_kvServer");
    return false;
  }
  m_bClientConnected = true;
  return true;
}

CNoticeConnection* CNoticeServer_Local::GetConnectionToClient(const std::shared_ptr<CNoticeStation>& spStation) {
  if (!ZT_CHECK_HANDED_IN(spStation)) return nullptr;
  if (!ZT_CHECK_NOT_NULL(m_spClientStation)) return nullptr;
  if (!ZT_CHECK(m_spClientStation->Equals(spStation))) return nullptr;
  return &m_objConnectionToClient;
}

bool CNoticeServer_Local::CloseClientConnection(CNoticeConnection* pConnection) {
  if (!ZT_CHECK(pConnection == &m_objConnectionToClient)) return false;
  if (m_bEstablished) {
    auto* pListener = m_kvServer ? m_kvServer->GetInterface<CKeltorInterface_NoticeServer>() : nullptr;
    if (ZT_CHECK_NOT_NULL(pListener) && !pListener->NotifyConnectionClosed(m_kvServer.get(), this, pConnection))
      zt_LogCallFailed("pListener->NotifyConnectionClosed(m_kvServer, this, pConnection)");
    if (!m_objConnectionToClient.CleanupConnection()) zt_LogCallFailed("m_objConnectionToClient.CleanupConnection()");
  }
  if (!m_objConnectionToClient.Disconnect()) zt_LogCallFailed("m_objConnectionToClient.Disconnect()");
  m_bClientConnected = false;
  m_bEstablished = false;
  return true;
}

bool CNoticeServer_Local::ReadAllNotices(int& rnCount) {
  rnCount = 0;
  if (!ZT_CHECK_NOT_NULL(m_kvServer)) return false;
  if (!m_bClientConnected) return true;
  if (!m_bEstablished) {
    if (!m_objConnectionToClient.InitConnectionForServer(m_spPool.get())) {
      zt_LogCallFailed("m_objConnectionToClient.InitConnectionForServer(m_spPool)");
      return false;
    }
    auto* pListener = m_kvServer->GetInterface<CKeltorInterface_NoticeServer>();
    bool bTold = ZT_CHECK_NOT_NULL(pListener);
    if (bTold && !(bTold = pListener->NotifyConnectionEstablished(m_kvServer.get(), this, &m_objConnectionToClient)))
      zt_LogCallFailed("pListener->NotifyConnectionEstablished(m_kvServer, this, &m_objConnectionToClient)");
    if (!bTold) {
      // Undone, so that the next tick really starts again rather than failing to initialise twice.
      m_objConnectionToClient.CleanupConnection();
      return false;
    }
    m_bEstablished = true;
  }
  if (!m_objConnectionToClient.ReadAllNotices(rnCount)) {
    zt_LogCallFailed("m_objConnectionToClient.ReadAllNotices(rnCount)");
    return false;
  }
  return true;
}
