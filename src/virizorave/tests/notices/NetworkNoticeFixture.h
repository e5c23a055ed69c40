// A game server pool with a TCP notice server on 127.0.0.1 (port 0) and a game client pool whose
// network clients reach it directly or through a relay; both pools are driven on the test's thread
// and share one manual clock, so every timer of the transport moves only when a test moves it.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/context/KeltorHostCallbacks.h"
#include "virizorave/net/CNetConnectMethod.h"
#include "virizorave/notices/CNoticeClient_Network.h"
#include "virizorave/notices/CNoticeServer_Network.h"
#include "virizorave/testing/PoolFixture.h"
#include "virizorave/tests/notices/LocalNoticeTestSupport.h"
#include "virizorave/tests/notices/NetworkNoticeTestSupport.h"
#include "ztcommon/ZTLogSources.h"

namespace zt::test {

// The host's end of the quit callback: a pool stores fail codes only while it has one.
class TNetNoticeQuitCallback : public CCallbackQuit {
 public:
  bool QuitGame(int32_t) override { return true; }
  bool SuspendGame(const int64_t*) override { return true; }
  bool SetFailCode(int32_t) override { return true; }
};

class NetworkNoticeFixture : public ::testing::Test {
 protected:
  struct Client {
    CNoticeClient_Network* pClient = nullptr;
    KeltorPtr<TNetGameClient> lvGame;
  };

  void SetUp() override {
    EnsureNoticeServerInterfaceKind();
    EnsureNoticeClientInterfaceKind();
    RegisterLocalNoticeTypes();
    ASSERT_TRUE(m_serverPool.Start<TLocalGameServer>());
    ASSERT_TRUE(m_clientPool.Start<TNetGameClient>());
    zt::IntrusivePtr<TNetNoticeQuitCallback> spQuit(new TNetNoticeQuitCallback);
    ASSERT_TRUE(m_clientPool.Get()->SetCallbackQuit(spQuit.get()));
    m_lvGame = m_serverPool.Get()->CreateValue<TLocalGameServer>();
    m_pServer = CNoticeServer_Network::Create(m_serverPool.Get(), CNetAddress("127.0.0.1", 0), m_clock);
    ASSERT_NE(m_pServer, nullptr);
    ASSERT_TRUE(m_pServer->StartListeningForClients(m_lvGame.get(), m_serverPool.Get()->GetString("pocket-7").get()));
  }

  void TearDown() override {
    for (Client& rClient : m_vecClients) rClient.pClient->Destroy();
    m_vecClients.clear();
    if (m_pServer) m_pServer->Destroy();
    m_upRelay.reset();
    m_lvGame = nullptr;
    EXPECT_TRUE(m_serverPool.Finish());
    EXPECT_TRUE(m_clientPool.Finish());
  }

  uint16_t ServerPort() const { return static_cast<uint16_t>(m_pServer->GetListenAddress().GetPort()); }
  TNoticeRelay& Relay() {
    if (!m_upRelay) m_upRelay = std::make_unique<TNoticeRelay>(ServerPort());
    return *m_upRelay;
  }

  // A connected client (null when ConnectToServer failed), with an inbox on its connection.
  Client* Connect(uint16_t uiPort) {
    Client client;
    client.pClient = CNoticeClient_Network::Create(m_clientPool.Get(), CNetAddress("127.0.0.1", uiPort), m_clock,
                                                   &m_vecDirectOnly);
    if (!client.pClient) return nullptr;
    client.lvGame = m_clientPool.Get()->CreateValue<TNetGameClient>();
    m_vecClients.push_back(client);
    if (!client.pClient->ConnectToServer(client.lvGame.get(), m_clientPool.Get()->GetString("pocket-7").get()))
      return nullptr;
    client.pClient->GetConnectionToServer()->AddConnectionData(CNoticeConnectionData::Create<CNCD_LocalInbox>());
    return &m_vecClients.back();
  }

  bool ClientSends(Client& rClient, int32_t n) {
    CNotice_LocalText notice(m_clientPool.Get(), n, "from client " + std::to_string(n));
    return rClient.pClient->SendNoticeToServer(notice);
  }
  bool ServerSends(CNoticeConnection* pConnection, int32_t n) {
    CNotice_LocalText notice(m_serverPool.Get(), n, "from server");
    auto spStation = std::make_shared<CNoticeStation_Network>(
        static_cast<CNoticeConnection_NetworkServer*>(pConnection)->GetAddress());
    return m_pServer->SendNoticeToClient(spStation, notice);
  }
  int ServerTick() {
    int nCount = -1;
    EXPECT_TRUE(m_pServer->ReadAllNotices(nCount));
    return nCount;
  }
  int ClientTick(Client& rClient) {
    int nCount = -1;
    EXPECT_TRUE(rClient.pClient->ReadAllNotices(nullptr, nullptr, nCount));
    return nCount;
  }

  static std::vector<int32_t> Numbers(CNoticeConnection* pConnection) {
    std::vector<int32_t> vec;
    auto* pInbox = pConnection ? pConnection->GetConnectionData<CNCD_LocalInbox>() : nullptr;
    if (pInbox)
      for (const LocalReceived& r : pInbox->m_vecTexts) vec.push_back(r.nNumber);
    return vec;
  }
  static std::vector<int32_t> Range(int32_t nFirst, int32_t nLast) {
    std::vector<int32_t> vec;
    for (int32_t n = nFirst; n <= nLast; ++n) vec.push_back(n);
    return vec;
  }

  // Ticks the server until the connection last reported to the game has received nCount notices.
  bool ServerReceives(std::size_t nCount) {
    return WaitUntil([&] {
      ServerTick();
      return Numbers(m_lvGame->m_pLastConnection).size() >= nCount;
    });
  }
  bool ServerHears(const std::vector<std::string>& vecCalls) {
    return WaitUntil([&] {
      ServerTick();
      return m_lvGame->m_vecCalls == vecCalls;
    });
  }
  bool ClientHears(Client& rClient, const std::vector<std::string>& vecCalls) {
    return WaitUntil([&] {
      ClientTick(rClient);
      return rClient.lvGame->m_vecCalls == vecCalls;
    });
  }
  // Moves the clock a second at a time, pausing between steps so that the transport's threads
  // see each step, until the condition holds.
  bool AdvanceUntil(const std::function<bool()>& fnDone) {
    return WaitUntil([&] {
      if (fnDone()) return true;
      m_clock.Advance(std::chrono::seconds(1));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      return false;
    });
  }

  // The process logger exists before any transport thread logs, so that captures a test makes
  // later only add outputs to it.
  LogCapture m_logger;
  ManualClock m_clock;
  PoolFixture m_serverPool;
  PoolFixture m_clientPool;
  KeltorPtr<TLocalGameServer> m_lvGame;
  CNoticeServer_Network* m_pServer = nullptr;
  std::unique_ptr<TNoticeRelay> m_upRelay;
  CNetConnectMethod_Direct m_direct;
  CNoticeClient_Network::ConnectMethods m_vecDirectOnly{&m_direct};
  std::deque<Client> m_vecClients;
};

}  // namespace zt::test
