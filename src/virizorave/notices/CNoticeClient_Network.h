// CNoticeClient_Network: the notice client of a game client whose server runs in another process,
// reached over TCP. The client owns one CNoticeConnection_NetworkClient; ConnectToServer opens its
// link (blocking while the connect methods are tried), and every ReadAllNotices first tells the
// game client what happened to the link since the last tick, then reads the server's notices.
//
//   auto spFactory = std::make_shared<CNoticeClientFactory_Network>(CNetAddress("game.example", 11111));
//   CNoticeClient* pClient = spFactory->CreateNoticeClient(pPool);     // the client's thread
//   pClient->ConnectToServer(kvGameClient, kvPocketID);                // kvGameClient: "NoticeClient"
//   pClient->ReadAllNotices(nullptr, nullptr, nRead);                  // once per tick
//   pClient->DisconnectFromServer(false);
//   pClient->Destroy();
#pragma once

#include <memory>

#include "virizorave/core/KeltorPtr.h"
#include "virizorave/net/CNetAddress.h"
#include "virizorave/notices/CNoticeConnection_NetworkClient.h"
#include "virizorave/notices/CNoticeEnds.h"
#include "ztcommon/IntrusivePtr.h"
#include "ztcommon/ZTClock.h"

class CNoticeClient_Network : public CNoticeClient {
 public:
  using ConnectMethods = CNoticeConnection_NetworkClient::ConnectMethods;

  // A new client in the replication memory pool, or null. Its connection's threads start here.
  // rClock times the reconnect window; pMethods (not owned) replaces the default connect methods.
  static CNoticeClient_Network* Create(CKeltorPool* pPool, const CNetAddress& rAddress,
                                       const zt::IClock& rClock = zt::SteadyClock::Get(),
                                       const ConnectMethods* pMethods = nullptr);

  bool ConnectToServer(CKeltorValue* kvClient, CKVString* kvPocketID) override;
  // Closes the link and tells the game client (closed, or idle) before it returns.
  bool DisconnectFromServer(bool bIdle) override;
  CNoticeConnection* GetConnectionToServer() override {
    return m_bOpenedConnection ? &m_objConnection : nullptr;
  }
  // Hands the notice to the socket before the link closes.
  bool IdleDisconnect(CNotice& rDisconnectNotice) override;
  bool IsRemote() override { return true; }
  bool ReadAllNotices(PFNoticeReadCallback pfCallback, void* pvUserData, int& rnCount) override;

  CNoticeConnection_NetworkClient& GetNetworkConnection() { return m_objConnection; }

 protected:
  ~CNoticeClient_Network() override;

 private:
  CNoticeClient_Network(CKeltorPool* pPool, const CNetAddress& rAddress, const zt::IClock& rClock,
                        const ConnectMethods* pMethods);

  zt::IntrusivePtr<CKeltorPool> m_spPool;
  CNoticeConnection_NetworkClient m_objConnection;
  KeltorPtr<CKeltorValue> m_kvClient;
  bool m_bOpenedConnection = false;
};

// Makes network clients of one server address.
class CNoticeClientFactory_Network : public CNoticeClientFactory {
 public:
  explicit CNoticeClientFactory_Network(const CNetAddress& rAddress, const zt::IClock& rClock = zt::SteadyClock::Get())
      : m_objAddress(rAddress), m_rClock(rClock) {}

  CNoticeClient* CreateNoticeClient(CKeltorPool* pPool) override;
  const CNetAddress& GetAddress() const { return m_objAddress; }

 private:
  CNetAddress m_objAddress;
  const zt::IClock& m_rClock;
};
