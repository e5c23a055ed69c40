#include "virizorave/notices/CNoticeServer_Network.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <new>
#include <vector>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/net/CNetworkConnection.h"
#include "virizorave/notices/CKeltorInterface_NoticeServer.h"
#include "virizorave/notices/ReplicationMemory.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

using zt::platform::PollEntry;

namespace {

bool HasInput(int nFd) {
  PollEntry entry{nFd, true, false};
  int nError = 0;
  return zt::platform::Poll({&entry, 1}, std::chrono::microseconds(0), &nError) > 0 && entry.bReadable;
}

// One sending pass writes each datagram as several small pieces: held back while the pass runs,
// they leave as full segments when it ends.
void HoldSegments(int nSocket, bool bHold) {
  const int nOn = bHold ? 1 : 0;
  ::setsockopt(nSocket, IPPROTO_TCP, TCP_CORK, &nOn, sizeof(nOn));
}

}  // namespace

bool CNoticeStation_Network::Equals(const std::shared_ptr<CNoticeStation>& spOther) const {
  const auto* pOther = dynamic_cast<const CNoticeStation_Network*>(spOther.get());
  return pOther && pOther->m_objAddress == m_objAddress;
}

std::string& CNoticeStation_Network::GetDescription(std::string& rstrDescription) const {
  rstrDescription = m_objAddress.GetText();
  return rstrDescription;
}

void CNoticeServer_Network::CConnectionQueue::Push(Connection* pConnection) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_que.push_back(pConnection);
}

bool CNoticeServer_Network::CConnectionQueue::IsEmpty() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_que.empty();
}

bool CNoticeServer_Network::CConnectionQueue::TryPop(Connection*& rpConnection) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_que.empty()) return false;
  rpConnection = m_que.front();
  m_que.pop_front();
  return true;
}

CNoticeServer_Network* CNoticeServer_Network::Create(CKeltorPool* pPool, const CNetAddress& rAddress,
                                                     const zt::IClock& rClock) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  static_assert(alignof(CNoticeServer_Network) <= 8, "the replication memory pool hands out 8-byte aligned blocks");
  void* pvServer = keltor::ReplicationAlloc(sizeof(CNoticeServer_Network));
  if (!pvServer) {
    zt_LogCreationFailed("pServer");
    return nullptr;
  }
  return new (pvServer) CNoticeServer_Network(pPool, rAddress, rClock);
}

CNoticeServer_Network::CNoticeServer_Network(CKeltorPool* pPool, const CNetAddress& rAddress,
                                             const zt::IClock& rClock)
    : m_spPool(pPool), m_rClock(rClock), m_objListenAddress(rAddress) {
  if (!CNetworkService::InitService()) zt_LogCallFailed("CNetworkService::InitService()");
}

CNoticeServer_Network::~CNoticeServer_Network() {
  if (!StopListeningForClients(nullptr)) zt_LogCallFailed("StopListeningForClients(0)");
  if (!CNetworkService::CleanupService()) zt_LogCallFailed("CNetworkService::CleanupService()");
  m_kvServer = nullptr;
  m_spPool = nullptr;
}

CNetAddress CNoticeServer_Network::GetListenAddress() const {
  std::lock_guard<std::mutex> lock(m_mutexAddress);
  return m_objListenAddress;
}

bool CNoticeServer_Network::StartListeningForClients(CKeltorValue* kvServer, CKVString* kvPocketID) {
  if (!ZT_CHECK_HANDED_IN(kvServer)) return false;
  if (!ZT_CHECK_HANDED_IN(kvPocketID)) return false;
  if (!ZT_CHECK_AS(!m_kvServer, "m_kvServer == NULL")) return false;
  if (!ZT_CHECK_AS(!m_sListening.IsValid(), "m_sListening == (SOCKET)(~0)")) return false;
  if (!ZT_CHECK_AS(!m_bKeepListening.load(), "!m_bKeepListening")) return false;
  // A stopped server has handed its connections back; it is not started again.
  if (!ZT_CHECK_AS(!m_bStarted, "!m_bStarted")) return false;
  m_strPocketID.assign(kvPocketID->CStr(), static_cast<std::size_t>(kvPocketID->GetLength()));
  int nError = 0;
  m_sListening = zt::platform::TcpSocket::Open(&nError);
  if (!ZT_CHECK_AS(m_sListening.IsValid(), "m_sListening != (SOCKET)(~0)")) return false;
  m_sListening.SetReuseAddress(true);
  const CNetAddress objAddress = GetListenAddress();
  const bool bLoopback = objAddress.GetHost() == "127.0.0.1";
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO,
         bLoopback ? "Start listening for connections on 127.0.0.1:%d... (Pocket ID: %s)"
                   : "Start listening for connections on *:%d... (Pocket ID: %s)",
         objAddress.GetPort(), m_strPocketID.c_str());
  if (const int nBindError = m_sListening.Bind(htonl(bLoopback ? INADDR_LOOPBACK : INADDR_ANY),
                                               static_cast<uint16_t>(objAddress.GetPort()))) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Error binding the socket: %d", nBindError);
    return false;
  }
  uint16_t uiPort = 0;
  if (const int nNameError = m_sListening.GetLocalPort(&uiPort)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Error looking up socket name: %d", nNameError);
    return false;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Actually listening for connections on port %d", static_cast<int>(uiPort));
  if (const int nListenError = m_sListening.Listen()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Error listening on the socket: %d", nListenError);
    return false;
  }
  // Accepting must not block the listening thread when a peer gave up between poll and accept.
  m_sListening.SetNonBlocking(true);
  {
    std::lock_guard<std::mutex> lock(m_mutexAddress);
    m_objListenAddress.SetPort(uiPort);
  }
  m_kvServer = KeltorPtr<CKeltorValue>(kvServer);
  m_bStarted = true;
  m_bKeepListening.store(true);
  m_bUpdate.store(true);
  m_threadListen = std::thread([this] { UpdateListeningSockets(); });
  m_threadReceive = std::thread([this] { UpdateReceivingSockets(); });
  m_threadSend = std::thread([this] { UpdateSendingSockets(); });
  return true;
}

bool CNoticeServer_Network::StopListeningForClients(CKeltorValue* /*kvServer*/) {
  m_bKeepListening.store(false);
  if (m_threadListen.joinable()) m_threadListen.join();
  ReapHandshakes(true);
  if (m_sListening.IsValid()) {
    m_sListening.Shutdown();
    m_sListening.Close();
  }
  m_bUpdate.store(false);
  WakeSender(this);
  if (m_threadReceive.joinable()) m_threadReceive.join();
  if (m_threadSend.joinable()) m_threadSend.join();

  auto* pInterface = m_kvServer ? m_kvServer->GetInterface<CKeltorInterface_NoticeServer>() : nullptr;
  // Resume attempts never entered the set: their links simply close.
  Connection* pConnection = nullptr;
  while (m_queueReconnects.TryPop(pConnection)) delete pConnection;
  std::unordered_set<Connection*> setClosed;
  while (m_queueConnectionsClosed.TryPop(pConnection)) {
    if (!ZT_CHECK_NOT_NULL(pConnection)) continue;
    setClosed.insert(pConnection);
  }
  // The other queues only point into the set.
  while (m_queueConnectionsLost.TryPop(pConnection)) {}
  while (m_queueConnectionsReestablished.TryPop(pConnection)) {}
  while (m_queueConnectionsNew.TryPop(pConnection)) {}
  std::unordered_set<Connection*> setAll;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutexServer);
    setAll.swap(m_setConnections);
  }
  setAll.insert(setClosed.begin(), setClosed.end());
  for (Connection* pEntry : setAll) CloseAndDelete(pEntry, pInterface);
  m_kvServer = nullptr;
  return true;
}

void CNoticeServer_Network::CloseAndDelete(Connection* pConnection, CKeltorInterface_NoticeServer* pInterface) {
  if (pConnection->IsReported() && pInterface &&
      !pInterface->NotifyConnectionClosed(m_kvServer.get(), this, pConnection))
    zt_LogCallFailed("pInterface->NotifyConnectionClosed(m_kvServer, this, pConnection)");
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Destroying connection 0x%08X",
         static_cast<unsigned>(reinterpret_cast<uintptr_t>(pConnection)));
  if (!pConnection->CleanupConnection()) zt_LogCallFailed("pConnection->CleanupConnection()");
  delete pConnection;
}

CNoticeConnection* CNoticeServer_Network::GetConnectionToClient(const std::shared_ptr<CNoticeStation>& spStation) {
  if (!ZT_CHECK_HANDED_IN(spStation)) return nullptr;
  const auto* pStation = dynamic_cast<const CNoticeStation_Network*>(spStation.get());
  if (!ZT_CHECK_NOT_NULL(pStation)) return nullptr;
  return GetConnection(pStation->GetAddress());
}

CNoticeServer_Network::Connection* CNoticeServer_Network::GetConnection(const CNetAddress& rAddress) {
  std::lock_guard<std::recursive_mutex> lock(m_mutexServer);
  for (Connection* pConnection : m_setConnections) {
    if (!ZT_CHECK_NOT_NULL(pConnection)) continue;
    if (pConnection->GetAddress() == rAddress) return pConnection;
  }
  return nullptr;
}

bool CNoticeServer_Network::HasClientConnections() {
  std::lock_guard<std::recursive_mutex> lock(m_mutexServer);
  return !m_setConnections.empty();
}

bool CNoticeServer_Network::MarkConnection(Connection* pConnection, Connection::EStateFlag eFlag, bool bSet) {
  if (!ZT_CHECK_HANDED_IN(pConnection)) return false;
  std::lock_guard<std::recursive_mutex> lock(m_mutexServer);
  if (eFlag == Connection::STATE_REESTABLISHING)
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "pConnection %p SetReestablishing(%d)", static_cast<void*>(pConnection),
           bSet ? 1 : 0);
  pConnection->SetFlag(eFlag, bSet);
  return true;
}

CNoticeServer_Network::Connection* CNoticeServer_Network::GetConnectionAndMarkReestablishing(uint32_t uiReconnectID,
                                                                                         bool* pbAwaitingReport) {
  std::lock_guard<std::recursive_mutex> lock(m_mutexServer);
  *pbAwaitingReport = false;
  for (Connection* pConnection : m_setConnections) {
    if (!pConnection || !pConnection->AnswersToReconnectID(uiReconnectID)) continue;
    // A resume whose link died before the client read the answer leaves the client quoting the
    // same token again while the first resume still waits for the game thread: let it retry.
    if (pConnection->IsReestablishing() && !pConnection->HasLink()) {
      *pbAwaitingReport = true;
      return pConnection;
    }
    if (pConnection->IsReestablishing()) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "pConnection %p is ALREADY marked as IsReestablishing",
             static_cast<void*>(pConnection));
      return nullptr;
    }
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Marking pConnection %p as IsReestablishing",
           static_cast<void*>(pConnection));
    pConnection->SetFlag(Connection::STATE_REESTABLISHING, true);
    return pConnection;
  }
  return nullptr;
}

bool CNoticeServer_Network::AddConnection(Connection* pConnection) {
  if (!ZT_CHECK_HANDED_IN(pConnection)) return false;
  if (!ZT_CHECK_AS(pConnection->GetSocket() >= 0, "nFD >= 0")) return false;
  std::lock_guard<std::recursive_mutex> lock(m_mutexServer);
  if (!ZT_CHECK_AS(!pConnection->IsInitializing(), "!pConnection->IsInitializing()")) return false;
  pConnection->SetFlag(Connection::STATE_INITIALIZING, true);
  pConnection->SetWakeHook(&WakeSender, this);
  m_setConnections.insert(pConnection);
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Adding pConnection=%p, Address=%s, Port=%d, Socket=%d",
         static_cast<void*>(pConnection), pConnection->GetAddress().GetHost().c_str(),
         pConnection->GetAddress().GetPort(), pConnection->GetSocket());
  m_queueConnectionsNew.Push(pConnection);
  return true;
}

bool CNoticeServer_Network::RemoveConnection(Connection* pConnection, bool bForce) {
  if (!ZT_CHECK_HANDED_IN(pConnection)) return false;
  std::lock_guard<std::recursive_mutex> lock(m_mutexServer);
  if (!bForce && pConnection->IsReestablishing()) return true;
  if (m_setConnections.erase(pConnection) == 0) return true;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Removing from set: pConnection=%p, Address=%s, Socket=%d, ReconnectFD=%d",
         static_cast<void*>(pConnection), pConnection->GetAddress().GetText().c_str(), pConnection->GetSocket(),
         -1);
  m_queueConnectionsClosed.Push(pConnection);
  return true;
}

bool CNoticeServer_Network::CloseClientConnection(CNoticeConnection* pConnection) {
  if (!ZT_CHECK_HANDED_IN(pConnection)) return false;
  if (!RemoveConnection(static_cast<Connection*>(pConnection), true)) {
    zt_LogCallFailed("RemoveConnection(static_cast<CNoticeConnection_NetworkServer*>(pConnection))");
    return false;
  }
  return true;
}

// --- waking the sending thread

void CNoticeServer_Network::WakeSender(void* pvServer) {
  auto* pServer = static_cast<CNoticeServer_Network*>(pvServer);
  {
    std::lock_guard<std::mutex> lock(pServer->m_mutexWake);
    pServer->m_bWakePending = true;
  }
  pServer->m_cvWake.notify_all();
}

void CNoticeServer_Network::WaitForWork(Micros timeOut) {
  std::unique_lock<std::mutex> lock(m_mutexWake);
  m_cvWake.wait_for(lock, timeOut, [this] { return m_bWakePending || !m_bUpdate.load(); });
  m_bWakePending = false;
}

// --- listening thread and handshakes

void CNoticeServer_Network::UpdateListeningSockets() {
  while (m_bKeepListening.load()) {
    ReapHandshakes(false);
    PollEntry entry{m_sListening.Fd(), true, false};
    int nError = 0;
    const int nReady = zt::platform::Poll({&entry, 1}, LISTEN_WAIT, &nError);
    if (nReady < 0) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Error in select(): %d", nError);
      continue;
    }
    if (nReady == 0 || !entry.bReadable) continue;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Incoming connection");
    auto* pConnection = new (std::nothrow) Connection(m_rClock);
    if (pConnection && HandshakesInProgress() >= MAX_HANDSHAKES_IN_PROGRESS) {
      // Each handshake holds a thread for as long as its peer takes: peers that open links and
      // say nothing must not make the server start threads without end.
      if (pConnection->AcceptLink(m_sListening))
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Refusing %s: %d handshakes are in progress",
               pConnection->GetAddress().GetText().c_str(), MAX_HANDSHAKES_IN_PROGRESS);
      delete pConnection;
      continue;
    }
    if (!pConnection) {
      zt_LogCreationFailed("spConnection.get()");
      continue;
    }
    if (!pConnection->AcceptLink(m_sListening)) {
      zt_LogCallFailed("spConnection->Accept(m_sListening, m_lvPocketID)");
      delete pConnection;
      continue;
    }
    // The handshake waits on the peer: off this thread, so that the next link is accepted at once.
    auto upHandshake = std::make_unique<CHandshake>();
    CHandshake* pHandshake = upHandshake.get();
    pHandshake->pConnection = pConnection;
    std::lock_guard<std::mutex> lock(m_mutexHandshakes);
    m_listHandshakes.push_back(std::move(upHandshake));
    pHandshake->thread = std::thread([this, pHandshake] { RunHandshake(pHandshake); });
  }
}

void CNoticeServer_Network::RunHandshake(CHandshake* pHandshake) {
  Connection* pConnection = pHandshake->pConnection;
  bool bKeep = false;
  if (!pConnection->Handshake()) {
    zt_LogCallFailed("spConnection->Accept(m_sListening, m_lvPocketID)");
  } else if (!m_bKeepListening.load()) {
    // The server stops: nobody would serve the link.
  } else if (pConnection->IsReconnect()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Reconnect: %p", static_cast<void*>(pConnection));
    m_queueReconnects.Push(pConnection);
    WakeSender(this);
    bKeep = true;
  } else {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Adding connection.");
    if (AddConnection(pConnection)) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Finished adding connection.");
      bKeep = true;
    } else {
      zt_LogCallFailed("AddConnection(spConnection.get())");
    }
  }
  {
    // Whoever stops the server looks at the connection only while the handshake runs.
    std::lock_guard<std::mutex> lock(m_mutexHandshakes);
    pHandshake->pConnection = nullptr;
  }
  if (!bKeep) delete pConnection;
  pHandshake->bDone.store(true);
}

std::size_t CNoticeServer_Network::HandshakesInProgress() {
  std::lock_guard<std::mutex> lock(m_mutexHandshakes);
  return m_listHandshakes.size();
}

void CNoticeServer_Network::ReapHandshakes(bool bAll) {
  std::list<std::unique_ptr<CHandshake>> listEnded;
  {
    std::lock_guard<std::mutex> lock(m_mutexHandshakes);
    for (auto it = m_listHandshakes.begin(); it != m_listHandshakes.end();) {
      if (bAll && (*it)->pConnection) (*it)->pConnection->Disconnect();  // wakes its waiting read
      if (bAll || (*it)->bDone.load()) {
        listEnded.push_back(std::move(*it));
        it = m_listHandshakes.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& upHandshake : listEnded) upHandshake->thread.join();
}

// --- receiving thread

void CNoticeServer_Network::UpdateReceivingSockets() {
  std::vector<PollEntry> vecEntries;
  std::vector<Connection*> vecPass;
  while (m_bUpdate.load()) {
    vecEntries.clear();
    vecPass.clear();
    {
      std::lock_guard<std::recursive_mutex> lock(m_mutexServer);
      for (Connection* pConnection : m_setConnections) {
        if (!pConnection || !pConnection->HasLink()) continue;
        const int nFD = pConnection->GetSocket();
        if (!ZT_CHECK_AS(nFD >= 0, "nFD >= 0")) continue;
        pConnection->SetFlag(Connection::STATE_RECEIVING_UPDATES, true);
        vecEntries.push_back(PollEntry{nFD, true, false});
        vecPass.push_back(pConnection);
      }
    }
    if (vecPass.empty()) {
      std::this_thread::sleep_for(IDLE_WAIT);
      continue;
    }
    // Input a link already holds (TLS) never shows on its socket: such links are read at once.
    std::vector<bool> vecBuffered(vecPass.size());
    bool bAnyBuffered = false;
    for (std::size_t i = 0; i < vecPass.size(); ++i) {
      vecBuffered[i] = vecPass[i]->GetNetConnection().HasBufferedInput();
      bAnyBuffered = bAnyBuffered || vecBuffered[i];
    }
    int nError = 0;
    int nReady = zt::platform::Poll(vecEntries, bAnyBuffered ? Micros(0) : RECEIVE_WAIT, &nError);
    if (nReady < 0) ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Error in select(): %d", nError);
    for (std::size_t i = 0; nReady >= 0 && i < vecPass.size(); ++i) {
      if (!vecBuffered[i] || vecEntries[i].bReadable) continue;
      vecEntries[i].bReadable = true;
      ++nReady;
    }
    bool bWakeSender = false;
    for (std::size_t i = 0; nReady > 0 && i < vecPass.size(); ++i) {
      Connection* pConnection = vecPass[i];
      const PollEntry& rEntry = vecEntries[i];
      if (rEntry.bException && !rEntry.bReadable) {
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Exception on socket %d", rEntry.nFd);
        pConnection->Disconnect();
      } else if (rEntry.bReadable) {
        // Messages come in runs: read on while the socket has more, rather than a pass per message.
        int nMessages = 0;
        do {
          if (!pConnection->ReceiveMessage()) {
            zt_LogCallFailed("pConnection->ReceiveMessage()");
            pConnection->Disconnect();
          } else if (!pConnection->HasLink()) {
            ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Lost connection %s",
                   pConnection->GetAddress().GetText().c_str());
          }
        } while (++nMessages < MAX_MESSAGES_PER_READ && pConnection->HasLink() &&
                 (pConnection->GetNetConnection().HasBufferedInput() || HasInput(rEntry.nFd)));
      }
      bWakeSender = bWakeSender || pConnection->IsReadyToSend();
    }
    const Micros now = m_rClock.Now();
    std::lock_guard<std::recursive_mutex> lock(m_mutexServer);
    for (Connection* pConnection : vecPass) {
      const auto timeDisconnected = pConnection->GetNetConnection().GetTimeDisconnected();
      if (!pConnection->HasLink() && !pConnection->HasFlag(Connection::STATE_UPDATING_LOST) && timeDisconnected &&
          now - *timeDisconnected > LOST_TIMEOUT) {
        pConnection->SetFlag(Connection::STATE_UPDATING_LOST, true);
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Disconnect: %p - Address: %s - Socket: %d",
               static_cast<void*>(pConnection), pConnection->GetAddress().GetText().c_str(),
               pConnection->GetSocket());
        m_queueConnectionsLost.Push(pConnection);
      }
      pConnection->SetFlag(Connection::STATE_RECEIVING_UPDATES, false);
    }
    // Acknowledgements fall due on this thread; the sender should not wait for its next round.
    if (bWakeSender) WakeSender(this);
  }
}

// --- sending thread

void CNoticeServer_Network::UpdateSendingSockets() {
  std::vector<PollEntry> vecEntries;
  std::vector<Connection*> vecPass;
  while (m_bUpdate.load()) {
    if (!HandleReconnections()) zt_LogCallFailed("HandleReconnections()");
    if (!UpdateLostConnections()) zt_LogCallFailed("UpdateLostConnections()");
    vecEntries.clear();
    vecPass.clear();
    {
      std::lock_guard<std::recursive_mutex> lock(m_mutexServer);
      for (Connection* pConnection : m_setConnections) {
        if (!pConnection || !pConnection->IsReadyToSend()) continue;
        const int nFD = pConnection->GetSocket();
        if (!ZT_CHECK_AS(nFD >= 0, "nFD >= 0")) continue;
        pConnection->SetFlag(Connection::STATE_SENDING_UPDATES, true);
        vecEntries.push_back(PollEntry{nFD, false, true});
        vecPass.push_back(pConnection);
      }
    }
    if (vecPass.empty()) {
      WaitForWork(IDLE_WAIT);
      continue;
    }
    int nError = 0;
    const int nReady = zt::platform::Poll(vecEntries, SEND_WAIT, &nError);
    if (nReady < 0) ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Error in select(): %d", nError);
    for (std::size_t i = 0; nReady > 0 && i < vecPass.size(); ++i) {
      if (!vecEntries[i].bWritable) continue;
      HoldSegments(vecEntries[i].nFd, true);
      if (!vecPass[i]->SendMessages()) zt_LogCallFailed("pConnection->SendMessages()");
      HoldSegments(vecEntries[i].nFd, false);
    }
    std::lock_guard<std::recursive_mutex> lock(m_mutexServer);
    for (Connection* pConnection : vecPass) pConnection->SetFlag(Connection::STATE_SENDING_UPDATES, false);
  }
}

bool CNoticeServer_Network::HandleReconnections() {
  // Every pass of the sending thread comes here: without a resume waiting it leaves the server
  // lock to the game thread.
  if (m_queueReconnects.IsEmpty()) return true;
  std::lock_guard<std::recursive_mutex> lock(m_mutexServer);
  std::vector<Connection*> vecDelayed;
  Connection* pConnection = nullptr;
  while (m_queueReconnects.TryPop(pConnection)) {
    bool bAwaitingReport = false;
    Connection* pOriginal = GetConnectionAndMarkReestablishing(pConnection->GetReconnectID(), &bAwaitingReport);
    if (!pOriginal) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Old socket %d is no longer available.",
             static_cast<int>(pConnection->GetReconnectID()));
      if (!pConnection->RejectReconnect()) zt_LogCallFailed("pConnection->RejectReconnect()");
      delete pConnection;
      continue;
    }
    // A link the receiving thread still reads must not change under it: wait for its pass to end.
    if (pOriginal->HasFlag(Connection::STATE_RECEIVING_UPDATES)) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Delaying %p", static_cast<void*>(pConnection));
      if (!bAwaitingReport) pOriginal->SetFlag(Connection::STATE_REESTABLISHING, false);
      vecDelayed.push_back(pConnection);
      continue;
    }
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "pOriginalConnection %p stealing BIO from pConnection %p",
           static_cast<void*>(pOriginal), static_cast<void*>(pConnection));
    if (pOriginal->AcceptReconnect(pConnection->TakeLink(), pConnection->GetAddress(),
                                   pConnection->GetReconnectLastDatagramIDReceivedByRemote(),
                                   pConnection->GetReconnectID())) {
      delete pConnection;
      if (!bAwaitingReport) m_queueConnectionsReestablished.Push(pOriginal);
      continue;
    }
    zt_LogCallFailed(
        "pOriginalConnection->AcceptReconnect(pConnection->TakeBIO(), pConnection->GetAddress(), "
        "pConnection->GetReconnectLastDatagramIDReceivedByRemote())");
    if (!pOriginal->RejectReconnect()) zt_LogCallFailed("pOriginalConnection->RejectReconnect()");
    pOriginal->Disconnect();
    if (!bAwaitingReport) MarkConnection(pOriginal, Connection::STATE_REESTABLISHING, false);
    delete pConnection;
  }
  for (Connection* pDelayed : vecDelayed) m_queueReconnects.Push(pDelayed);
  return true;
}

bool CNoticeServer_Network::UpdateLostConnections() {
  // Expiry is a matter of seconds: one look per LOST_CHECK_INTERVAL of the clock will do.
  const Micros now = m_rClock.Now();
  if (m_bLostChecked && now - m_timeLostChecked < LOST_CHECK_INTERVAL) return true;
  m_bLostChecked = true;
  m_timeLostChecked = now;
  std::lock_guard<std::recursive_mutex> lock(m_mutexServer);
  const std::vector<Connection*> vecCopy(m_setConnections.begin(), m_setConnections.end());
  for (Connection* pConnection : vecCopy) {
    if (!pConnection || pConnection->HasLink() || pConnection->IsReestablishing()) continue;
    const auto timeDisconnected = pConnection->GetNetConnection().GetTimeDisconnected();
    if (!timeDisconnected || now - *timeDisconnected <= LOST_TIMEOUT) continue;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Decided to close a lost connection: 0x%08X",
           static_cast<unsigned>(reinterpret_cast<uintptr_t>(pConnection)));
    if (!RemoveConnection(pConnection, false)) zt_LogCallFailed("RemoveConnection(pConnection, false)");
  }
  return true;
}

// --- game thread

bool CNoticeServer_Network::ReadAllNotices(int& rnCount) {
  rnCount = 0;
  if (!UpdateConnections()) {
    zt_LogCallFailed("UpdateConnections()");
    return false;
  }
  if (!HasClientConnections()) return true;
  std::lock_guard<std::recursive_mutex> lock(m_mutexServer);
  const std::vector<Connection*> vecCopy(m_setConnections.begin(), m_setConnections.end());
  for (Connection* pConnection : vecCopy) {
    if (!pConnection || !pConnection->GetReplicator()) continue;
    int nRead = 0;
    if (!pConnection->ReadAllNotices(nRead)) zt_LogCallFailed("pConnection->ReadAllNotices(rnNoticesRead)");
    rnCount += nRead;
  }
  return true;
}

bool CNoticeServer_Network::UpdateConnections() {
  if (!ZT_CHECK_NOT_NULL_AS(m_spPool, "m_spPool")) return false;
  if (!ZT_CHECK_NOT_NULL_AS(m_kvServer, "m_kvServer")) return false;
  auto* pInterface = m_kvServer->GetInterface<CKeltorInterface_NoticeServer>();
  if (!ZT_CHECK_NOT_NULL(pInterface)) return false;
  CKeltorValue* kvServer = m_kvServer.get();

  Connection* pConnection = nullptr;
  while (m_queueConnectionsLost.TryPop(pConnection)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Removing pConnection %p (processing m_queueConnectionsLost)",
           static_cast<void*>(pConnection));
    if (pConnection->IsReported() && !pInterface->NotifyConnectionLost(kvServer, this, pConnection))
      zt_LogCallFailed("pInterface->NotifyConnectionLost(m_kvServer, this, pConnection)");
    if (!RemoveConnection(pConnection, false)) zt_LogCallFailed("RemoveConnection(pConnection, false)");
    MarkConnection(pConnection, Connection::STATE_UPDATING_LOST, false);
  }

  std::vector<Connection*> vecBusy;
  while (m_queueConnectionsClosed.TryPop(pConnection)) {
    bool bInUse = false;
    {
      std::lock_guard<std::recursive_mutex> lock(m_mutexServer);
      bInUse = pConnection->IsInUse();
    }
    if (bInUse) {
      vecBusy.push_back(pConnection);
      continue;
    }
    CloseAndDelete(pConnection, pInterface);
  }
  for (Connection* pBusy : vecBusy) m_queueConnectionsClosed.Push(pBusy);

  while (m_queueConnectionsNew.TryPop(pConnection)) {
    if (!pConnection->InitConnectionForServer(m_spPool.get())) {
      zt_LogCallFailed("pConnection->InitConnectionForServer(m_spPool.get())");
      MarkConnection(pConnection, Connection::STATE_INITIALIZING, false);
      // A connection whose notices would never be read is of no use to its client: drop it.
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Dropping connection %p from %s: it could not be set up",
             static_cast<void*>(pConnection), pConnection->GetAddress().GetText().c_str());
      pConnection->Disconnect();
      RemoveConnection(pConnection, true);
      continue;
    }
    pConnection->SetReported();
    if (!pInterface->NotifyConnectionEstablished(kvServer, this, pConnection))
      zt_LogCallFailed("pInterface->NotifyConnectionEstablished(m_kvServer, this, pConnection)");
    MarkConnection(pConnection, Connection::STATE_INITIALIZING, false);
  }

  while (m_queueConnectionsReestablished.TryPop(pConnection)) {
    if (pConnection->IsReported() && !pInterface->NotifyConnectionReestablished(kvServer, this, pConnection))
      zt_LogCallFailed("pInterface->NotifyConnectionReestablished(m_kvServer, this, pConnection)");
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO,
           "MarkConnectionReestablishing false for pConnection %p from m_queueConnectionsReestablished",
           static_cast<void*>(pConnection));
    MarkConnection(pConnection, Connection::STATE_REESTABLISHING, false);
  }
  return true;
}
