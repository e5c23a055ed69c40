// CNoticeConnection_NetworkClient: a game client's end of a TCP notice link. Notices travel as
// numbered datagrams through the connection's own CDatagramConnection; two threads of the
// connection move the bytes: one receives, one sends and, after the link dropped, resumes it with
// the connect method that first made it. What happens to the link is queued as connection events
// and handed to the game client on its own thread by HandleConnectionEvents.
//
//   CNoticeConnection_NetworkClient conn(CNetAddress("game.example", 11111), pProvider);
//   conn.OpenConnection(pPool, "pocket-7");         // tries the connect methods in turn
//   conn.InitConnectionForClient(pPool);
//   conn.ArmReconnect();                           // from now on a lost link is resumed
//   conn.SendNoticeToRemote(notice);
//   conn.HandleConnectionEvents(pClient, kvClient); // once per tick, then read the notices
//
// Every timer (the reconnect window, the pause between attempts) runs on the injectable clock.
// The threads start with the object and end when it is closed or destroyed.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "virizorave/context/KeltorHostCallbacks.h"
#include "virizorave/net/CDatagramConnection.h"
#include "virizorave/net/CNetConnectMethod.h"
#include "virizorave/notices/CNoticeConnection.h"
#include "ztcommon/ZTClock.h"

class CKeltorPool;
class CKeltorValue;
class CNoticeClient;

class CNoticeConnection_NetworkClient : public CNoticeConnection, public CNetConnectClient {
 public:
  using Micros = zt::IClock::Micros;
  using ConnectMethods = std::vector<CNetConnectMethod*>;

  enum EConnectionEvent : int {
    EVENT_LOST = 1,
    EVENT_REESTABLISHED = 2,
    EVENT_CLOSED = 3,
    EVENT_IDLE = 4,
  };

  static constexpr Micros RECONNECT_WINDOW{45'000'000};
  static constexpr Micros RECONNECT_PAUSE{5'000'000};
  static constexpr Micros IDLE_WAIT{10'000};
  static constexpr Micros RECEIVE_WAIT{10'000};
  static constexpr Micros SEND_WAIT{250};

  // Proxy tunnel, direct, port 11111, port 80, TLS on port 443: the process-wide list, in order.
  static const ConnectMethods& GetDefaultConnectMethods();

  // pMethods (not owned, must outlive the connection) replaces the default list.
  CNoticeConnection_NetworkClient(const CNetAddress& rAddress, zt::IntrusivePtr<CProxyInfoProvider> spProvider,
                                  const zt::IClock& rClock = zt::SteadyClock::Get(),
                                  const ConnectMethods* pMethods = nullptr);
  ~CNoticeConnection_NetworkClient() override;

  // Tries each connect method in turn; blocks the calling thread meanwhile. pPool receives fail
  // code 6 when no method reached the server, and 10 later when a lost link stays lost.
  bool OpenConnection(CKeltorPool* pPool, CKVString* kvPocketID);
  // From now on the sending thread resumes a lost link (once the connection serves its pool).
  void ArmReconnect() { m_bReconnectArmed.store(true, std::memory_order_release); }
  // The sending thread's resumption of a lost link, for up to RECONNECT_WINDOW on the clock.
  bool AttemptReconnect();
  // Ends the link for good; both threads end. Queues EVENT_IDLE when idle, else EVENT_CLOSED.
  bool CloseConnection(bool bIdle);
  // Hands every queued event to the game client's "NoticeClient" interface, in order.
  bool HandleConnectionEvents(CNoticeClient* pNoticeClient, CKeltorValue* kvClient);
  // Hands the notices written so far to the socket on the calling thread, so that a close right
  // after cannot lose them. False when there is no link to write to.
  bool FlushOutgoing();

  bool SendNoticeToRemote(CNotice& rNotice) override;
  CDoubleBufferedStream& GetIncomingStream() override { return m_objNetConn.GetIncomingStream(); }

  const CTlsClientContext* GetSSLContext() const override;
  zt::IntrusivePtr<CProxyInfoProvider> GetProxyInfoProvider() const override { return m_spProxyInfoProvider; }

  CDatagramConnection& GetNetConnection() { return m_objNetConn; }
  bool IsLinkUp() const;
  uint32_t GetReconnectID() const { return m_uiReconnectID.load(std::memory_order_acquire); }

 private:
  bool HandleDisconnect(uint64_t nGeneration);
  // A link that dropped is reported once, by whichever thread finds it gone first.
  void ReportLostOnce(uint64_t nGeneration);
  // The socket to wait on, or -1; nGeneration names the link it belongs to.
  bool GetReadyToReceiveSet(int& rnSocket, uint64_t& rnGeneration);
  bool GetReadyToSendSet(int& rnSocket, uint64_t& rnGeneration);
  void UpdateReceivingSockets();
  void UpdateSendingSockets();
  void PushEvent(int nEvent);
  bool PopEvent(int& rnEvent);
  // Waits for work or the close, at most the real time given.
  void WaitForWork(Micros timeOut);
  // Waits until the clock moved on by the time given, or the connection closed.
  void WaitOnClock(Micros duration);
  void Wake();

  const zt::IClock& m_rClock;
  const ConnectMethods& m_rMethods;
  CDatagramConnection m_objNetConn;
  zt::IntrusivePtr<CProxyInfoProvider> m_spProxyInfoProvider;
  std::atomic<CNetConnectMethod*> m_pSuccessfulConnectMethod{nullptr};
  mutable std::mutex m_mutexSSL;
  mutable std::unique_ptr<CTlsClientContext> m_upSSLContext;

  // Guards the connected flag and the link generations; events pushed under it keep their order.
  mutable std::mutex m_mutexConnection;
  bool m_bConnected = false;
  uint64_t m_nLinkGeneration = 0;
  uint64_t m_nLostGeneration = UINT64_MAX;

  std::string m_strPocketID;
  std::atomic<uint32_t> m_uiReconnectID{0};
  std::atomic<CKeltorPool*> m_pFailCodePool{nullptr};
  std::atomic<bool> m_bRunning{true};
  std::atomic<bool> m_bReconnectArmed{false};

  // One sender at a time: the sending thread's passes and FlushOutgoing.
  std::mutex m_mutexSend;

  std::mutex m_mutexWake;
  std::condition_variable m_cvWake;
  bool m_bWakePending = false;

  std::mutex m_mutexEvents;
  std::deque<int> m_queEvents;

  std::thread m_threadReceive;
  std::thread m_threadSend;
};
