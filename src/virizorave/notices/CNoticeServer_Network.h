// CNoticeServer_Network: the game server's end of the TCP notice transport. It listens on one port,
// runs the handshake of every incoming link on a thread of its own (so that a stalled peer holds up
// nobody else), keeps one CNoticeConnection_NetworkServer per client, moves datagrams on a
// receiving and a sending thread that wait on all their sockets at once, lets a client whose link
// dropped take its connection back within LOST_TIMEOUT, and tells the game server of every
// connection established, re-established, lost or closed on the game server's own thread.
//
//   CNoticeServer_Network* pServer = CNoticeServer_Network::Create(pPool, CNetAddress("127.0.0.1", 0));
//   pServer->StartListeningForClients(kvGameServer, kvPocketID);   // kvGameServer: "NoticeServer"
//   pServer->GetListenAddress().GetPort();                         // the port actually bound
//   pServer->ReadAllNotices(nRead);                                // once per server tick
//   pServer->StopListeningForClients(kvGameServer);
//   pServer->Destroy();
//
// Locks: the server lock (recursive) guards the connection set and every connection's state
// flags, and is always taken before a queue's own lock. A connection is deleted only while no
// thread's flag is set on it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>

#include "platform/Socket.h"
#include "virizorave/core/KeltorPtr.h"
#include "virizorave/net/CNetAddress.h"
#include "virizorave/notices/CNoticeConnection_NetworkServer.h"
#include "virizorave/notices/CNoticeEnds.h"
#include "virizorave/notices/CNoticeStation.h"
#include "ztcommon/IntrusivePtr.h"
#include "ztcommon/ZTClock.h"

class CKeltorInterface_NoticeServer;

// The station of a TCP client: its address as the server sees it.
class CNoticeStation_Network : public CNoticeStation {
 public:
  explicit CNoticeStation_Network(CNetAddress objAddress) : m_objAddress(std::move(objAddress)) {}
  const CNetAddress& GetAddress() const { return m_objAddress; }
  bool Equals(const std::shared_ptr<CNoticeStation>& spOther) const override;
  std::string& GetDescription(std::string& rstrDescription) const override;

 private:
  CNetAddress m_objAddress;
};

class CNoticeServer_Network : public CNoticeServer {
 public:
  using Connection = CNoticeConnection_NetworkServer;
  using Micros = zt::IClock::Micros;

  // How long a connection whose link dropped waits for its client to resume it.
  static constexpr Micros LOST_TIMEOUT{60'000'000};
  static constexpr Micros IDLE_WAIT{10'000};
  static constexpr Micros RECEIVE_WAIT{10'000};
  static constexpr Micros SEND_WAIT{250};
  static constexpr Micros LISTEN_WAIT{10'000};
  static constexpr Micros LOST_CHECK_INTERVAL{1'000'000};
  // Links past this many unfinished handshakes are closed at once.
  static constexpr int MAX_HANDSHAKES_IN_PROGRESS = 256;
  // The most messages read from one connection before the others get their turn.
  static constexpr int MAX_MESSAGES_PER_READ = 64;

  // A new server in the replication memory pool, or null. rClock times the lost-link timeout and
  // the handshakes of its connections.
  static CNoticeServer_Network* Create(CKeltorPool* pPool, const CNetAddress& rAddress,
                                       const zt::IClock& rClock = zt::SteadyClock::Get());

  bool StartListeningForClients(CKeltorValue* kvServer, CKVString* kvPocketID) override;
  bool StopListeningForClients(CKeltorValue* kvServer) override;
  CNoticeConnection* GetConnectionToClient(const std::shared_ptr<CNoticeStation>& spStation) override;
  bool CloseClientConnection(CNoticeConnection* pConnection) override;
  bool ReadAllNotices(int& rnCount) override;
  bool HasClientConnections() override;

  // After a successful start the port is the one bound.
  CNetAddress GetListenAddress() const;
  Connection* GetConnection(const CNetAddress& rAddress);

 protected:
  ~CNoticeServer_Network() override;

 private:
  // A first-in-first-out queue of connections with its own lock.
  class CConnectionQueue {
   public:
    void Push(Connection* pConnection);
    bool TryPop(Connection*& rpConnection);
    bool IsEmpty();

   private:
    std::mutex m_mutex;
    std::deque<Connection*> m_que;
  };
  struct CHandshake {
    Connection* pConnection;
    std::thread thread;
    std::atomic<bool> bDone{false};
  };

  CNoticeServer_Network(CKeltorPool* pPool, const CNetAddress& rAddress, const zt::IClock& rClock);

  // *pbAwaitingReport: the connection was resumed before and the game thread has yet to hear of it.
  Connection* GetConnectionAndMarkReestablishing(uint32_t uiReconnectID, bool* pbAwaitingReport);
  bool AddConnection(Connection* pConnection);
  bool RemoveConnection(Connection* pConnection, bool bForce);
  bool MarkConnection(Connection* pConnection, Connection::EStateFlag eFlag, bool bSet);

  void UpdateListeningSockets();
  void RunHandshake(CHandshake* pHandshake);
  // Joins the handshake threads that ended; with bAll, ends the others first and joins them too.
  void ReapHandshakes(bool bAll);
  std::size_t HandshakesInProgress();
  void UpdateReceivingSockets();
  void UpdateSendingSockets();
  bool HandleReconnections();
  bool UpdateLostConnections();
  bool UpdateConnections();
  // Deletes a connection and, when the game server was told of it, reports it closed first.
  void CloseAndDelete(Connection* pConnection, CKeltorInterface_NoticeServer* pInterface);

  static void WakeSender(void* pvServer);
  void WaitForWork(Micros timeOut);

  zt::IntrusivePtr<CKeltorPool> m_spPool;
  const zt::IClock& m_rClock;
  KeltorPtr<CKeltorValue> m_kvServer;
  std::string m_strPocketID;
  zt::platform::TcpSocket m_sListening;
  mutable std::mutex m_mutexAddress;
  CNetAddress m_objListenAddress;
  std::atomic<bool> m_bKeepListening{false};
  std::atomic<bool> m_bUpdate{false};
  bool m_bStarted = false;
  std::thread m_threadListen;
  std::thread m_threadReceive;
  std::thread m_threadSend;

  std::recursive_mutex m_mutexServer;
  std::unordered_set<Connection*> m_setConnections;

  CConnectionQueue m_queueConnectionsLost;
  CConnectionQueue m_queueConnectionsReestablished;
  CConnectionQueue m_queueConnectionsNew;
  CConnectionQueue m_queueConnectionsClosed;
  CConnectionQueue m_queueReconnects;

  // The sending thread's last look for expired connections.
  bool m_bLostChecked = false;
  Micros m_timeLostChecked{0};

  std::mutex m_mutexHandshakes;
  std::list<std::unique_ptr<CHandshake>> m_listHandshakes;

  std::mutex m_mutexWake;
  std::condition_variable m_cvWake;
  bool m_bWakePending = false;
};
