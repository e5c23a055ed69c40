#include "virizorave/notices/CNoticeConnection_NetworkClient.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cerrno>

#include "platform/Socket.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/context/KeltorHostCallbacks.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/net/CTlsLink.h"
#include "virizorave/notices/CKeltorInterface_NoticeClient.h"
#include "virizorave/notices/CNoticeEnds.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

using zt::platform::PollEntry;

namespace {

// A datagram goes out as its word, header and body in separate writes: held back for the peer's
// delayed acknowledgement, a lone notice would wait tens of milliseconds.
void SendWithoutDelay(int nSocket) {
  const int nOn = 1;
  if (nSocket >= 0) ::setsockopt(nSocket, IPPROTO_TCP, TCP_NODELAY, &nOn, sizeof(nOn));
}

// One sending pass writes each datagram as several small pieces: held back while the pass runs,
// they leave as full segments when it ends.
void HoldSegments(int nSocket, bool bHold) {
  const int nOn = bHold ? 1 : 0;
  if (nSocket >= 0) ::setsockopt(nSocket, IPPROTO_TCP, TCP_CORK, &nOn, sizeof(nOn));
}

}  // namespace

const CNoticeConnection_NetworkClient::ConnectMethods& CNoticeConnection_NetworkClient::GetDefaultConnectMethods() {
  // Never destroyed: a client may still be connecting while the process exits.
  static const ConnectMethods* s_pMethods = new ConnectMethods{
      new CNetConnectMethod_Proxy(),         new CNetConnectMethod_Direct(), new CNetConnectMethod_AltPort(11111),
      new CNetConnectMethod_AltPort(80), new CNetConnectMethod_SSL(443)};
  return *s_pMethods;
}

CNoticeConnection_NetworkClient::CNoticeConnection_NetworkClient(const CNetAddress& rAddress,
                                                                 zt::IntrusivePtr<CProxyInfoProvider> spProvider,
                                                                 const zt::IClock& rClock,
                                                                 const ConnectMethods* pMethods)
    : m_rClock(rClock),
      m_rMethods(pMethods ? *pMethods : GetDefaultConnectMethods()),
      m_objNetConn(rClock),
      m_spProxyInfoProvider(std::move(spProvider)) {
  if (!CNetworkService::InitService()) zt_LogCallFailed("CNetworkService::InitService()");
  m_objNetConn.SetAddress(rAddress);
  m_threadReceive = std::thread([this] { UpdateReceivingSockets(); });
  m_threadSend = std::thread([this] { UpdateSendingSockets(); });
}

CNoticeConnection_NetworkClient::~CNoticeConnection_NetworkClient() {
  m_bRunning.store(false, std::memory_order_release);
  Wake();
  if (m_threadReceive.joinable()) m_threadReceive.join();
  if (m_threadSend.joinable()) m_threadSend.join();
  if (!CleanupConnection()) zt_LogCallFailed("CleanupConnection()");
  m_objNetConn.OnDisconnect();
  if (!CNetworkService::CleanupService()) zt_LogCallFailed("CNetworkService::CleanupService()");
}

bool CNoticeConnection_NetworkClient::IsLinkUp() const {
  std::lock_guard<std::mutex> lock(m_mutexConnection);
  return m_bConnected && m_objNetConn.IsConnected();
}

bool CNoticeConnection_NetworkClient::OpenConnection(CKeltorPool* pPool, CKVString* kvPocketID) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return false;
  if (!ZT_CHECK_HANDED_IN(kvPocketID)) return false;
  if (!ZT_CHECK_AS(m_bRunning.load(), "m_bRunning")) return false;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Pocket ID: %s", kvPocketID->CStr());
  const std::string strPocketID(kvPocketID->CStr(), static_cast<std::size_t>(kvPocketID->GetLength()));
  const std::string strAddress = m_objNetConn.GetAddress().GetText();
  m_pFailCodePool.store(pPool, std::memory_order_release);
  for (CNetConnectMethod* pMethod : m_rMethods) {
    const std::string strName = pMethod->GetName();
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Trying to connect to %s via %s", strAddress.c_str(), strName.c_str());
    uint32_t uiReconnectID = m_uiReconnectID.load(std::memory_order_acquire);
    const EConnectResult eResult = pMethod->Connect(this, &m_objNetConn, strPocketID, &uiReconnectID);
    switch (eResult) {
      case CONNECTION_ACCEPTED: {
        SendWithoutDelay(m_objNetConn.GetSocket());
        m_strPocketID = strPocketID;
        m_uiReconnectID.store(uiReconnectID, std::memory_order_release);
        m_pSuccessfulConnectMethod.store(pMethod, std::memory_order_release);
        {
          std::lock_guard<std::mutex> lock(m_mutexConnection);
          m_bConnected = true;
          ++m_nLinkGeneration;
        }
        Wake();
        return true;
      }
      case CONNECTION_NOT_APPLICABLE:
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Skipping non-applicable connection method %s.", strName.c_str());
        break;
      case CONNECTION_REJECTED:
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Connection to %s was rejected via %s.", strAddress.c_str(),
               strName.c_str());
        return false;
      default:
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_WARN,
               "Failed to connect to %s via %s.  Attempting fallback connection method if available.",
               strAddress.c_str(), strName.c_str());
        break;
    }
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to connect to %s through any known connection method.",
         strAddress.c_str());
  pPool->SetFailCode(6);
  return false;
}

bool CNoticeConnection_NetworkClient::SendNoticeToRemote(CNotice& rNotice) {
  if (!WriteNoticeToStream(rNotice, m_objNetConn.GetOutgoingStream())) {
    zt_LogCallFailed("WriteNoticeToStream(rNotice, m_objNetConn.GetOutgoingStream())");
    return false;
  }
  if (!m_objNetConn.IncReadyToSendCount()) zt_LogCallFailed("m_objNetConn.IncReadyToSendCount()");
  Wake();
  return true;
}

bool CNoticeConnection_NetworkClient::FlushOutgoing() {
  std::lock_guard<std::mutex> lock(m_mutexSend);
  if (!IsLinkUp()) return false;
  if (!m_objNetConn.SendMessages()) zt_LogCallFailed("m_objNetConn.SendMessages()");
  return m_objNetConn.IsConnected() && m_objNetConn.GetOutgoingStream().GetReadableByteCount() == 0;
}

const CTlsClientContext* CNoticeConnection_NetworkClient::GetSSLContext() const {
  std::lock_guard<std::mutex> lock(m_mutexSSL);
  if (!m_upSSLContext) {
    m_upSSLContext = CTlsClientContextOpenSSL::CreateWithSystemTrust();
    if (!m_upSSLContext) zt_LogCreationFailed("m_pSSLContext");
  }
  return m_upSSLContext.get();
}

// --- events

void CNoticeConnection_NetworkClient::PushEvent(int nEvent) {
  std::lock_guard<std::mutex> lock(m_mutexEvents);
  m_queEvents.push_back(nEvent);
}

bool CNoticeConnection_NetworkClient::PopEvent(int& rnEvent) {
  std::lock_guard<std::mutex> lock(m_mutexEvents);
  if (m_queEvents.empty()) return false;
  rnEvent = m_queEvents.front();
  m_queEvents.pop_front();
  return true;
}

void CNoticeConnection_NetworkClient::ReportLostOnce(uint64_t nGeneration) {
  std::lock_guard<std::mutex> lock(m_mutexConnection);
  // A closed connection reports its close only.
  if (!m_bRunning.load(std::memory_order_acquire)) return;
  // A link already replaced, or already reported, is not reported again: the game client hears
  // "re-established" only after "lost", and each loss once.
  if (nGeneration != m_nLinkGeneration || m_nLostGeneration == nGeneration) return;
  m_nLostGeneration = nGeneration;
  PushEvent(EVENT_LOST);
}

bool CNoticeConnection_NetworkClient::HandleDisconnect(uint64_t nGeneration) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Handled disconnect... Address: %s - Socket: %d",
         m_objNetConn.GetAddress().GetText().c_str(), m_objNetConn.GetSocket());
  ReportLostOnce(nGeneration);
  return true;
}

bool CNoticeConnection_NetworkClient::HandleConnectionEvents(CNoticeClient* pNoticeClient, CKeltorValue* kvClient) {
  if (!ZT_CHECK_HANDED_IN(pNoticeClient)) return false;
  if (!ZT_CHECK_HANDED_IN(kvClient)) return false;
  CKeltorPool* pPool = kvClient->GetPool();
  if (!ZT_CHECK_NOT_NULL(pPool)) return false;
  auto* pInterface = kvClient->GetInterface<CKeltorInterface_NoticeClient>();
  if (!ZT_CHECK_NOT_NULL(pInterface)) return false;
  int nEvent = 0;
  while (PopEvent(nEvent)) {
    switch (nEvent) {
      case EVENT_LOST:
        if (!pInterface->NotifyConnectionLost(kvClient, pNoticeClient, this))
          zt_LogCallFailed("pInterface->NotifyConnectionLost(kvClient, pNoticeClient, this)");
        break;
      case EVENT_REESTABLISHED:
        if (!pInterface->NotifyConnectionReestablished(kvClient, pNoticeClient, this))
          zt_LogCallFailed("pInterface->NotifyConnectionReestablished(kvClient, pNoticeClient, this)");
        break;
      case EVENT_CLOSED:
      case EVENT_IDLE:
        if (!GetPool()) break;
        if (!CleanupConnection()) zt_LogCallFailed("CleanupConnection()");
        if (nEvent == EVENT_CLOSED) {
          if (!pInterface->NotifyConnectionClosed(kvClient, pNoticeClient, this))
            zt_LogCallFailed("pInterface->NotifyConnectionClosed(kvClient, pNoticeClient, this)");
        } else if (!pInterface->NotifyConnectionIdle(kvClient, pNoticeClient, this)) {
          zt_LogCallFailed("pInterface->NotifyConnectionIdle(kvClient, pNoticeClient, this)");
        }
        break;
      default:
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Unknown connection event %d", nEvent);
        break;
    }
  }
  return true;
}

bool CNoticeConnection_NetworkClient::CloseConnection(bool bIdle) {
  m_bRunning.store(false, std::memory_order_release);
  m_bReconnectArmed.store(false, std::memory_order_release);
  {
    std::lock_guard<std::mutex> lock(m_mutexConnection);
    m_bConnected = false;
    PushEvent(bIdle ? EVENT_IDLE : EVENT_CLOSED);
  }
  m_objNetConn.OnDisconnect();
  Wake();
  return true;
}

// --- threads

void CNoticeConnection_NetworkClient::Wake() {
  {
    std::lock_guard<std::mutex> lock(m_mutexWake);
    m_bWakePending = true;
  }
  m_cvWake.notify_all();
}

void CNoticeConnection_NetworkClient::WaitForWork(Micros timeOut) {
  std::unique_lock<std::mutex> lock(m_mutexWake);
  m_cvWake.wait_for(lock, timeOut, [this] { return m_bWakePending || !m_bRunning.load(); });
  m_bWakePending = false;
}

void CNoticeConnection_NetworkClient::WaitOnClock(Micros duration) {
  const Micros start = m_rClock.Now();
  while (m_bRunning.load(std::memory_order_acquire) && m_rClock.Now() - start < duration) {
    std::unique_lock<std::mutex> lock(m_mutexWake);
    m_cvWake.wait_for(lock, IDLE_WAIT, [this] { return !m_bRunning.load(); });
  }
}

bool CNoticeConnection_NetworkClient::GetReadyToReceiveSet(int& rnSocket, uint64_t& rnGeneration) {
  std::lock_guard<std::mutex> lock(m_mutexConnection);
  rnSocket = -1;
  rnGeneration = m_nLinkGeneration;
  if (!m_bConnected || !m_objNetConn.IsConnected()) return true;
  const int nSocket = m_objNetConn.GetSocket();
  if (!ZT_CHECK(nSocket >= 0)) return false;
  rnSocket = nSocket;
  return true;
}

bool CNoticeConnection_NetworkClient::GetReadyToSendSet(int& rnSocket, uint64_t& rnGeneration) {
  std::lock_guard<std::mutex> lock(m_mutexConnection);
  rnSocket = -1;
  rnGeneration = m_nLinkGeneration;
  if (!m_bConnected || !m_objNetConn.IsReadyToSend()) return true;
  const int nSocket = m_objNetConn.GetSocket();
  if (!ZT_CHECK(nSocket >= 0)) return false;
  rnSocket = nSocket;
  return true;
}

void CNoticeConnection_NetworkClient::UpdateReceivingSockets() {
  while (m_bRunning.load(std::memory_order_acquire)) {
    int nSocket = -1;
    uint64_t nGeneration = 0;
    if (!GetReadyToReceiveSet(nSocket, nGeneration)) zt_LogCallFailed("GetReadyToReceiveSet(setRead, nSocket)");
    if (nSocket < 0) {
      std::unique_lock<std::mutex> lock(m_mutexWake);
      m_cvWake.wait_for(lock, IDLE_WAIT, [this] { return !m_bRunning.load(); });
      continue;
    }
    PollEntry entry{nSocket, true, false};
    int nError = 0;
    // Input the link already holds (TLS) never shows on the socket: look without waiting.
    const bool bBuffered = m_objNetConn.HasBufferedInput();
    int nReady = zt::platform::Poll({&entry, 1}, bBuffered ? Micros(0) : RECEIVE_WAIT, &nError);
    if (bBuffered && nReady >= 0) {
      entry.bReadable = true;
      nReady = 1;
    }
    if (nReady < 0) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Error in select(): %d", nError);
      continue;
    }
    if (nReady == 0) continue;
    if (entry.bException && !entry.bReadable) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Exception on socket %d", nSocket);
      m_objNetConn.OnDisconnect();
    } else {
      // Messages come in runs: read on while the socket has more, rather than a wait per message.
      bool bMore = false;
      do {
        if (!m_objNetConn.RecvMsg()) {
          zt_LogCallFailed("m_objNetConn.RecvMsg()");
          m_objNetConn.OnDisconnect();
        } else if (!m_objNetConn.IsConnected()) {
          ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Lost connection %s", m_objNetConn.GetAddress().GetText().c_str());
        }
        entry.bReadable = false;
        bMore = m_bRunning.load(std::memory_order_acquire) && m_objNetConn.IsConnected() &&
                (m_objNetConn.HasBufferedInput() ||
                 (zt::platform::Poll({&entry, 1}, Micros(0), &nError) > 0 && entry.bReadable));
      } while (bMore);
      // Acknowledgements fall due on this thread; the sender should not wait for its next round.
      if (m_objNetConn.IsReadyToSend()) Wake();
    }
    if (!m_objNetConn.IsConnected() && !HandleDisconnect(nGeneration)) zt_LogCallFailed("HandleDisconnect()");
  }
}

void CNoticeConnection_NetworkClient::UpdateSendingSockets() {
  while (m_bRunning.load(std::memory_order_acquire)) {
    if (m_bReconnectArmed.load(std::memory_order_acquire) && !m_objNetConn.IsConnected()) {
      uint64_t nGeneration = 0;
      {
        std::lock_guard<std::mutex> lock(m_mutexConnection);
        nGeneration = m_nLinkGeneration;
      }
      // A loss first seen by a failed write never reaches the receiving thread.
      ReportLostOnce(nGeneration);
      if (!AttemptReconnect()) {
        if (!m_bRunning.load(std::memory_order_acquire)) break;  // closed meanwhile: no failure
        zt_LogCallFailed("AttemptReconnect()");
        if (CKeltorPool* pPool = m_pFailCodePool.load(std::memory_order_acquire)) pPool->SetFailCode(10);
        if (!CloseConnection(false)) zt_LogCallFailed("CloseConnection(false)");
        continue;
      }
    }
    int nSocket = -1;
    uint64_t nGeneration = 0;
    if (!GetReadyToSendSet(nSocket, nGeneration)) zt_LogCallFailed("GetReadyToSendSet(setWrite, nSocket)");
    if (nSocket < 0) {
      WaitForWork(IDLE_WAIT);
      continue;
    }
    PollEntry entry{nSocket, false, true};
    int nError = 0;
    const int nReady = zt::platform::Poll({&entry, 1}, SEND_WAIT, &nError);
    if (nReady < 0) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Error in select(): %d", nError);
      continue;
    }
    if (nReady == 0 || !entry.bWritable) continue;
    std::lock_guard<std::mutex> lock(m_mutexSend);
    HoldSegments(nSocket, true);
    if (!m_objNetConn.SendMessages()) zt_LogCallFailed("m_objNetConn.SendMessages()");
    HoldSegments(nSocket, false);
  }
}

bool CNoticeConnection_NetworkClient::AttemptReconnect() {
  CNetConnectMethod* pMethod = m_pSuccessfulConnectMethod.load(std::memory_order_acquire);
  if (!ZT_CHECK_NOT_NULL_AS(pMethod, "m_pSuccessfulConnectMethod")) return false;
  {
    std::lock_guard<std::mutex> lock(m_mutexConnection);
    m_bConnected = false;
  }
  const std::string strAddress = m_objNetConn.GetAddress().GetText();
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Attempting reconnect to %s", strAddress.c_str());
  const Micros start = m_rClock.Now();
  while (m_bRunning.load(std::memory_order_acquire)) {
    if (m_rClock.Now() - start > RECONNECT_WINDOW) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Timed out attempting to reconnect to %s", strAddress.c_str());
      return false;
    }
    uint32_t uiReconnectID = m_uiReconnectID.load(std::memory_order_acquire);
    const EConnectResult eResult = pMethod->Reconnect(this, &m_objNetConn, m_strPocketID, &uiReconnectID);
    if (eResult == CONNECTION_ACCEPTED) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Successfully reconnected to %s", strAddress.c_str());
      SendWithoutDelay(m_objNetConn.GetSocket());
      m_uiReconnectID.store(uiReconnectID, std::memory_order_release);
      std::lock_guard<std::mutex> lock(m_mutexConnection);
      m_bConnected = true;
      ++m_nLinkGeneration;
      PushEvent(EVENT_REESTABLISHED);
      return true;
    }
    if (eResult == CONNECTION_REJECTED) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Connection to %s was rejected.", strAddress.c_str());
      return false;
    }
    WaitOnClock(RECONNECT_PAUSE);
  }
  return false;
}
