// The in-process notice server and its client: the life of a link as the game server sees it, the
// checks of each operation, and a server pool and a client pool on two threads exchanging notices.
#include "virizorave/notices/CNoticeServer_Local.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/notices/CNoticeClient_Local.h"
#include "virizorave/notices/CNoticeStation.h"
#include "virizorave/testing/PoolFixture.h"
#include "virizorave/tests/notices/LocalNoticeTestSupport.h"
#include "virizorave/tests/notices/NoticeTestSupport.h"

namespace zt::test {
namespace {

using Calls = std::vector<std::string>;

// A server pool and a client pool, both used on the test's thread; the pools must come out clean.
class LocalNoticeServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureNoticeServerInterfaceKind();
    RegisterLocalNoticeTypes();
    ASSERT_TRUE(m_serverPool.Start<TLocalGameServer>());
    ASSERT_TRUE(m_clientPool.Start<>());
    // Pools without modules: the links carry only what the tests send.
    DropCoreModule(m_serverPool.Get());
    DropCoreModule(m_clientPool.Get());
    m_lvGame = m_serverPool.Get()->CreateValue<TLocalGameServer>();
    m_pServer = CNoticeServer_Local::Create(m_serverPool.Get());
    ASSERT_NE(m_pServer, nullptr);
  }
  void TearDown() override {
    for (CNoticeClient* pClient : m_vecClients) pClient->Destroy();
    if (m_pServer) m_pServer->Destroy();
    m_lvGame = nullptr;
    for (PoolFixture* pPool : {&m_serverPool, &m_clientPool}) {
      ScopedLogLevel level(g_LogSrc_Virizorave, ZT_LOG_INFO);
      LogCapture capture;
      const int32_t nIndex = pPool->Get()->GetPoolIndex();
      EXPECT_TRUE(pPool->Finish());
      EXPECT_TRUE(capture.Contains(std::to_string(nIndex) + " => Pool is fully clean! Yay!!!"));
    }
  }

  CNoticeClient* AttachClient() {
    auto spFactory = CNoticeClientFactory_Local::Create(m_pServer);
    CNoticeClient* pClient = spFactory ? spFactory->CreateNoticeClient(m_clientPool.Get()) : nullptr;
    if (pClient) {
      m_vecClients.push_back(pClient);
      pClient->GetConnectionToServer()->AddConnectionData(CNoticeConnectionData::Create<CNCD_LocalInbox>());
    }
    return pClient;
  }
  static CNCD_LocalInbox& Inbox(CNoticeConnection* pConnection) {
    static CNCD_LocalInbox s_none;
    auto* pInbox = pConnection->GetConnectionData<CNCD_LocalInbox>();
    return pInbox ? *pInbox : s_none;
  }
  static std::vector<int32_t> Numbers(const CNCD_LocalInbox& rInbox) {
    std::vector<int32_t> vec;
    for (const LocalReceived& r : rInbox.m_vecTexts) vec.push_back(r.nNumber);
    return vec;
  }
  bool ServerSends(int32_t n) {
    CNotice_LocalText notice(m_serverPool.Get(), n, "from server");
    return m_pServer->SendNoticeToClient(m_pServer->GetClientStation(), notice);
  }
  bool ClientSends(CNoticeClient* pClient, int32_t n) {
    CNotice_LocalText notice(m_clientPool.Get(), n, "from client " + std::to_string(n));
    return pClient->SendNoticeToServer(notice);
  }
  int ServerTick() {
    int nCount = -1;
    EXPECT_TRUE(m_pServer->ReadAllNotices(nCount));
    return nCount;
  }
  int ClientTick(CNoticeClient* pClient) {
    int nCount = -1;
    EXPECT_TRUE(pClient->ReadAllNotices(nullptr, nullptr, nCount));
    return nCount;
  }
  CNoticeConnection_Local* ServerEnd() { return m_pServer->GetLocalConnectionToClient(); }

  PoolFixture m_serverPool;
  PoolFixture m_clientPool;
  KeltorPtr<TLocalGameServer> m_lvGame;
  CNoticeServer_Local* m_pServer = nullptr;
  std::vector<CNoticeClient*> m_vecClients;
};

TEST_F(LocalNoticeServerTest, AClientsEarlyNoticesAreReadRightAfterTheGameServerLearnsOfIt) {
  ASSERT_TRUE(m_pServer->StartListeningForClients(m_lvGame.get(), nullptr));
  EXPECT_EQ(ServerTick(), 0) << "no client yet";
  EXPECT_TRUE(m_lvGame->m_vecCalls.empty());

  CNoticeClient* pClient = AttachClient();
  ASSERT_NE(pClient, nullptr);
  EXPECT_FALSE(pClient->IsRemote());
  EXPECT_TRUE(pClient->ConnectToServer(nullptr, nullptr));
  EXPECT_EQ(pClient->GetConnectionToServer()->GetPool(), m_clientPool.Get()) << "the client's end is ready at once";
  EXPECT_EQ(ServerEnd()->GetPool(), nullptr) << "the server's end waits for the server's thread";
  EXPECT_TRUE(m_pServer->HasClientConnections());
  for (int32_t n = 1; n <= 3; ++n) ASSERT_TRUE(ClientSends(pClient, n));

  EXPECT_EQ(ServerTick(), 3);
  EXPECT_EQ(m_lvGame->m_vecCalls, Calls{"Established"});
  EXPECT_EQ(m_lvGame->m_pLastConnection, ServerEnd());
  EXPECT_EQ(ServerEnd()->GetPool(), m_serverPool.Get());
  const CNCD_LocalInbox& rServerInbox = Inbox(ServerEnd());
  EXPECT_EQ(Numbers(rServerInbox), (std::vector<int32_t>{1, 2, 3}));
  for (const LocalReceived& r : rServerInbox.m_vecTexts) {
    EXPECT_EQ(r.pPool, m_serverPool.Get());
    EXPECT_EQ(r.lvText.get(), m_serverPool.Get()->GetString(("from client " + std::to_string(r.nNumber)).c_str()).get())
        << "strings are interned in the receiving pool";
  }

  ASSERT_TRUE(ServerSends(10));
  EXPECT_EQ(ClientTick(pClient), 1);
  EXPECT_EQ(Numbers(Inbox(pClient->GetConnectionToServer())), std::vector<int32_t>{10});
  ASSERT_TRUE(ClientSends(pClient, 4));
  EXPECT_EQ(ServerTick(), 1);
  EXPECT_EQ(m_lvGame->m_vecCalls, Calls{"Established"}) << "told once per link";

  ASSERT_TRUE(m_pServer->StopListeningForClients(m_lvGame.get()));
  EXPECT_EQ(m_lvGame->m_vecCalls, (Calls{"Established", "Closed"}));
  EXPECT_FALSE(m_pServer->HasClientConnections());
  EXPECT_EQ(ServerEnd()->GetPool(), nullptr) << "the server's end was cleaned up";
  EXPECT_FALSE(pClient->ConnectToServer(nullptr, nullptr));
}

TEST_F(LocalNoticeServerTest, AfterTheServerClosesTheLinkSendsAreDroppedButWhatArrivedCanStillBeRead) {
  ASSERT_TRUE(m_pServer->StartListeningForClients(m_lvGame.get(), nullptr));
  CNoticeClient* pClient = AttachClient();
  ASSERT_NE(pClient, nullptr);
  ServerTick();
  ASSERT_TRUE(ServerSends(7));
  ASSERT_TRUE(m_pServer->CloseClientConnection(ServerEnd()));
  EXPECT_EQ(m_lvGame->m_vecCalls, (Calls{"Established", "Closed"}));

  LogCapture capture;
  EXPECT_TRUE(ClientSends(pClient, 1)) << "dropped, not failed";
  EXPECT_TRUE(ServerSends(8));
  EXPECT_EQ(ServerEnd()->GetIncomingStream().GetReadableByteCount(), 0u);
  EXPECT_EQ(ServerTick(), 0);
  EXPECT_EQ(ClientTick(pClient), 1);
  EXPECT_EQ(Numbers(Inbox(pClient->GetConnectionToServer())), std::vector<int32_t>{7});
  EXPECT_TRUE(capture.Texts().empty());
}

TEST_F(LocalNoticeServerTest, TheGameServerHearsOfAClosedLinkOnlyWhenItHeardOfTheLink) {
  ASSERT_TRUE(m_pServer->StartListeningForClients(m_lvGame.get(), nullptr));
  ASSERT_NE(AttachClient(), nullptr);
  ASSERT_TRUE(m_pServer->CloseClientConnection(ServerEnd()));
  EXPECT_TRUE(m_lvGame->m_vecCalls.empty());
  EXPECT_FALSE(m_pServer->HasClientConnections());
  EXPECT_EQ(ServerTick(), 0);
  EXPECT_TRUE(m_lvGame->m_vecCalls.empty());
}

TEST_F(LocalNoticeServerTest, ASecondClientIsRefusedAtTheLinkAndTheFirstLinkKeepsWorking) {
  ASSERT_TRUE(m_pServer->StartListeningForClients(m_lvGame.get(), nullptr));
  CNoticeClient* pFirst = AttachClient();
  ASSERT_NE(pFirst, nullptr);
  LogCapture capture;
  EXPECT_EQ(AttachClient(), nullptr);
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"!pRemote->IsConnected() is false",
                                                       "Call pClient->m_objConnectionToServer.Connect(pServerConnection) failed"}));
  ASSERT_TRUE(ClientSends(pFirst, 1));
  EXPECT_EQ(ServerTick(), 1);
  ASSERT_TRUE(ServerSends(2));
  EXPECT_EQ(ClientTick(pFirst), 1);
}

TEST_F(LocalNoticeServerTest, AClientCannotAttachBeforeTheServerListensAndTheServerCountsNone) {
  LogCapture capture;
  EXPECT_EQ(AttachClient(), nullptr);
  EXPECT_EQ(capture.Texts(),
            (std::vector<std::string>{"m_kvServer is NULL", "Call pNoticeServer->NotifyClientConnected() failed"}));
  EXPECT_EQ(capture.Records().at(0).strFunction, "CNoticeServer_Local::NotifyClientConnected");
  EXPECT_FALSE(m_pServer->HasClientConnections());
  EXPECT_FALSE(m_pServer->GetLocalConnectionToClient()->IsConnected());
}

// The server's end outlives its clients: a link made after an earlier one was broken, or after a
// refused attempt, delivers in both directions.
TEST_F(LocalNoticeServerTest, TheServersEndDeliversAgainOnANewLink) {
  EXPECT_EQ(AttachClient(), nullptr);  // refused: not listening yet
  ASSERT_TRUE(m_pServer->StartListeningForClients(m_lvGame.get(), nullptr));
  CNoticeClient* pFirst = AttachClient();
  ASSERT_NE(pFirst, nullptr);
  ServerTick();
  ASSERT_TRUE(m_pServer->CloseClientConnection(ServerEnd()));

  CNoticeClient* pSecond = AttachClient();
  ASSERT_NE(pSecond, nullptr);
  ASSERT_TRUE(ClientSends(pSecond, 5));
  EXPECT_EQ(ServerTick(), 1);
  EXPECT_EQ(m_lvGame->m_vecCalls, (Calls{"Established", "Closed", "Established"}));
  ASSERT_TRUE(ServerSends(6));
  EXPECT_EQ(ClientTick(pSecond), 1);
  EXPECT_EQ(Numbers(Inbox(pSecond->GetConnectionToServer())), std::vector<int32_t>{6});
  EXPECT_EQ(ClientTick(pFirst), 0);
}

// A game server that refuses the link, or a server value without the listener, leaves the link
// waiting: the next tick tries again from the start, and the waiting notices are read then.
TEST_F(LocalNoticeServerTest, AFailedSetUpOfTheServersEndIsTriedAgainNextTick) {
  ASSERT_TRUE(m_pServer->StartListeningForClients(m_lvGame.get(), nullptr));
  CNoticeClient* pClient = AttachClient();
  ASSERT_NE(pClient, nullptr);
  ASSERT_TRUE(ClientSends(pClient, 1));

  m_lvGame->m_bAnswer = false;
  LogCapture capture;
  int nCount = -1;
  EXPECT_FALSE(m_pServer->ReadAllNotices(nCount));
  EXPECT_EQ(nCount, 0);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{
                                 "Call pListener->NotifyConnectionEstablished(m_kvServer, this, &m_objConnectionToClient) failed"});
  EXPECT_EQ(ServerEnd()->GetPool(), nullptr);

  m_lvGame->m_bAnswer = true;
  capture.Clear();
  EXPECT_EQ(ServerTick(), 1);
  EXPECT_TRUE(capture.Texts().empty());
  EXPECT_EQ(m_lvGame->m_vecCalls, (Calls{"Established", "Established"}));
  EXPECT_EQ(Numbers(Inbox(ServerEnd())), std::vector<int32_t>{1});
}

TEST_F(LocalNoticeServerTest, AServerValueWithoutTheListenerCannotEstablishALink) {
  KeltorPtr<CKVString> lvNotAGame = m_serverPool.Get()->GetString("not a game");
  ASSERT_TRUE(m_pServer->StartListeningForClients(lvNotAGame.get(), nullptr));
  ASSERT_NE(AttachClient(), nullptr);
  LogCapture capture;
  int nCount = -1;
  EXPECT_FALSE(m_pServer->ReadAllNotices(nCount));
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"pListener is NULL"});
  EXPECT_EQ(ServerEnd()->GetPool(), nullptr);
  EXPECT_TRUE(m_pServer->StopListeningForClients(lvNotAGame.get()));
}

TEST_F(LocalNoticeServerTest, ChecksRefuseWhatTheyMust) {
  CNoticeServer_Local* pOther = CNoticeServer_Local::Create(m_serverPool.Get());
  ASSERT_NE(pOther, nullptr);
  KeltorPtr<TLocalGameServer> lvOtherGame = m_serverPool.Get()->CreateValue<TLocalGameServer>();
  int nCount = -1;
  struct Case {
    const char* szWhat;
    std::function<bool()> fn;
    std::vector<std::string> vecLog;
  };
  const std::vector<Case> vecCases = {
      {"server without pool", [] { return CNoticeServer_Local::Create(nullptr) != nullptr; }, {"Handed in NULL pPool"}},
      {"read before listening", [&] { return m_pServer->ReadAllNotices(nCount); }, {"m_kvServer is NULL"}},
      {"listen without value", [&] { return m_pServer->StartListeningForClients(nullptr, nullptr); },
       {"Handed in NULL kvServer"}},
      {"listen", [&] { return m_pServer->StartListeningForClients(m_lvGame.get(), nullptr); }, {}},
      {"listen twice", [&] { return m_pServer->StartListeningForClients(lvOtherGame.get(), nullptr); },
       {"m_kvServer == NULL is false"}},
      {"stop for another value", [&] { return m_pServer->StopListeningForClients(lvOtherGame.get()); },
       {"kvServer == m_kvServer is false"}},
      {"stop without value", [&] { return m_pServer->StopListeningForClients(nullptr); }, {"Handed in NULL kvServer"}},
      {"no station", [&] { return m_pServer->GetConnectionToClient(nullptr) != nullptr; },
       {"Handed in NULL spStation"}},
      {"the server's own station",
       [&] { return m_pServer->GetConnectionToClient(std::make_shared<CNoticeStation_Local>(true)) != nullptr; },
       {"m_spClientStation->Equals(spStation) is false"}},
      {"a client station", [&] {
         return m_pServer->GetConnectionToClient(std::make_shared<CNoticeStation_Local>(false)) == ServerEnd();
       }, {}},
      {"close another server's end", [&] { return m_pServer->CloseClientConnection(pOther->GetLocalConnectionToClient()); },
       {"pConnection == &m_objConnectionToClient is false"}},
      {"client without pool", [&] { return CNoticeClient_Local::Create(nullptr, m_pServer) != nullptr; },
       {"Handed in NULL pPool"}},
      {"client without server", [&] { return CNoticeClient_Local::Create(m_clientPool.Get(), nullptr) != nullptr; },
       {"Handed in NULL pNoticeServer"}},
      {"factory without server", [] { return CNoticeClientFactory_Local::Create(nullptr) != nullptr; },
       {"Handed in NULL pNoticeServer"}},
      {"factory without pool",
       [&] { return CNoticeClientFactory_Local::Create(m_pServer)->CreateNoticeClient(nullptr) != nullptr; },
       {"Handed in NULL pPool"}},
      {"factory of no server", [&] { return CNoticeClientFactory_Local(nullptr).CreateNoticeClient(m_clientPool.Get()) != nullptr; },
       {"m_pNoticeServer is NULL"}},
      {"stop", [&] { return m_pServer->StopListeningForClients(m_lvGame.get()); }, {}},
  };
  for (const Case& rCase : vecCases) {
    LogCapture capture;
    EXPECT_EQ(rCase.fn(), rCase.vecLog.empty()) << rCase.szWhat;
    EXPECT_EQ(capture.Texts(), rCase.vecLog) << rCase.szWhat;
  }
  EXPECT_TRUE(m_lvGame->m_vecCalls.empty());
  pOther->Destroy();
}

TEST_F(LocalNoticeServerTest, AnIdleDisconnectChangesNothingAndDisconnectingBreaksTheLinkForBothEnds) {
  ASSERT_TRUE(m_pServer->StartListeningForClients(m_lvGame.get(), nullptr));
  CNoticeClient* pClient = AttachClient();
  ASSERT_NE(pClient, nullptr);
  ServerTick();
  CNotice_TestBytes bye(kTypeLocalBlob, {1, 2});
  EXPECT_TRUE(pClient->IdleDisconnect(bye));
  EXPECT_TRUE(pClient->ConnectToServer(nullptr, nullptr));
  EXPECT_EQ(ServerTick(), 0) << "the idle notice is not sent";

  ASSERT_TRUE(pClient->DisconnectFromServer(true));
  EXPECT_EQ(pClient->GetConnectionToServer()->GetPool(), nullptr);
  EXPECT_FALSE(m_pServer->GetLocalConnectionToClient()->IsConnected());
  EXPECT_TRUE(ServerSends(1)) << "dropped";
  EXPECT_EQ(ClientTick(pClient), 0);
  EXPECT_TRUE(m_pServer->HasClientConnections()) << "the server learns of it when it closes the link itself";
  ASSERT_TRUE(m_pServer->StopListeningForClients(m_lvGame.get()));
  EXPECT_EQ(m_lvGame->m_vecCalls, (Calls{"Established", "Closed"}));
}

// Either side may go first at the end: destroying the server leaves the client sending into
// nothing, and destroying the client leaves the server's end unlinked.
TEST_F(LocalNoticeServerTest, EitherSideCanBeDestroyedFirst) {
  ASSERT_TRUE(m_pServer->StartListeningForClients(m_lvGame.get(), nullptr));
  CNoticeClient* pClient = AttachClient();
  ASSERT_NE(pClient, nullptr);
  ServerTick();
  ASSERT_TRUE(ClientSends(pClient, 1));
  m_pServer->Destroy();
  m_pServer = nullptr;
  EXPECT_EQ(m_lvGame->m_vecCalls, Calls{"Established"}) << "the destructor tells the game server nothing";
  EXPECT_TRUE(ClientSends(pClient, 2));

  m_pServer = CNoticeServer_Local::Create(m_serverPool.Get());
  ASSERT_TRUE(m_pServer->StartListeningForClients(m_lvGame.get(), nullptr));
  CNoticeClient* pSecond = AttachClient();
  ASSERT_NE(pSecond, nullptr);
  m_vecClients.pop_back();
  pSecond->Destroy();
  EXPECT_FALSE(ServerEnd()->IsConnected());
  EXPECT_TRUE(ServerSends(3));
  ASSERT_TRUE(m_pServer->StopListeningForClients(m_lvGame.get()));
}

// The two applications' threads: the server pool ticks its server, the client pool its client, each
// sending while reading what arrives, until both have all of the other's notices; then the client
// leaves and the server stops.
TEST(LocalNoticeServerThreads, AServerPoolAndAClientPoolExchangeNoticesOnTheirOwnThreads) {
  EnsureNoticeServerInterfaceKind();
  RegisterLocalNoticeTypes();
  constexpr int32_t kCount = 300;
  std::atomic<CNoticeServer_Local*> pServerReady{nullptr};
  std::atomic<int> nFinished{0};
  std::atomic<bool> bClientGone{false};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  auto inTime = [&] { return std::chrono::steady_clock::now() < deadline; };

  std::thread serverThread([&] {
    PoolFixture pool;
    ASSERT_TRUE(pool.Start<TLocalGameServer>());
    KeltorPtr<TLocalGameServer> lvGame = pool.Get()->CreateValue<TLocalGameServer>();
    CNoticeServer_Local* pServer = CNoticeServer_Local::Create(pool.Get());
    ASSERT_NE(pServer, nullptr);
    ASSERT_TRUE(pServer->StartListeningForClients(lvGame.get(), nullptr));
    pServerReady = pServer;
    int32_t nSent = 0;
    bool bCounted = false;
    while (!bClientGone && inTime()) {
      int nRead = 0;
      ASSERT_TRUE(pServer->ReadAllNotices(nRead));
      auto* pInbox = pServer->GetLocalConnectionToClient()->GetConnectionData<CNCD_LocalInbox>();
      if (!pInbox) continue;  // the game server has not heard of the client yet
      if (nSent < kCount) {
        CNotice_LocalText notice(pool.Get(), nSent, "s" + std::to_string(nSent));
        ASSERT_TRUE(pServer->SendNoticeToClient(pServer->GetClientStation(), notice));
        ++nSent;
      }
      if (pInbox->m_vecTexts.size() == static_cast<std::size_t>(kCount) && nSent == kCount && !bCounted) {
        for (int32_t i = 0; i < kCount; ++i) {
          const LocalReceived& r = pInbox->m_vecTexts[static_cast<std::size_t>(i)];
          EXPECT_EQ(r.nNumber, i);
          EXPECT_EQ(r.lvText.get(), pool.Get()->GetString(("c" + std::to_string(i)).c_str()).get());
        }
        pInbox->m_vecTexts.clear();
        bCounted = true;
        ++nFinished;
      }
    }
    EXPECT_TRUE(bCounted);
    ASSERT_TRUE(pServer->StopListeningForClients(lvGame.get()));
    EXPECT_EQ(lvGame->m_vecCalls, (Calls{"Established", "Closed"}));
    pServer->Destroy();
  });

  std::thread clientThread([&] {
    PoolFixture pool;
    ASSERT_TRUE(pool.Start<>());
    struct Gone {
      std::atomic<bool>& rb;
      ~Gone() { rb = true; }
    } gone{bClientGone};
    while (!pServerReady && inTime()) std::this_thread::yield();
    auto spFactory = CNoticeClientFactory_Local::Create(pServerReady.load());
    ASSERT_NE(spFactory, nullptr);
    CNoticeClient* pClient = spFactory->CreateNoticeClient(pool.Get());
    ASSERT_NE(pClient, nullptr);
    auto* pInbox = CNoticeConnectionData::Create<CNCD_LocalInbox>();
    ASSERT_TRUE(pClient->GetConnectionToServer()->AddConnectionData(pInbox));
    int32_t nSent = 0;
    bool bCounted = false;
    while ((!bCounted || nFinished < 2) && inTime()) {
      if (nSent < kCount) {
        CNotice_LocalText notice(pool.Get(), nSent, "c" + std::to_string(nSent));
        ASSERT_TRUE(pClient->SendNoticeToServer(notice));
        ++nSent;
      }
      int nRead = 0;
      ASSERT_TRUE(pClient->ReadAllNotices(nullptr, nullptr, nRead));
      if (!bCounted && pInbox->m_vecTexts.size() == static_cast<std::size_t>(kCount)) {
        for (int32_t i = 0; i < kCount; ++i) {
          const LocalReceived& r = pInbox->m_vecTexts[static_cast<std::size_t>(i)];
          EXPECT_EQ(r.nNumber, i);
          EXPECT_EQ(r.pPool, pool.Get());
          EXPECT_EQ(r.lvText.get(), pool.Get()->GetString(("s" + std::to_string(i)).c_str()).get());
        }
        pInbox->m_vecTexts.clear();
        bCounted = true;
        ++nFinished;
      }
    }
    EXPECT_TRUE(bCounted);
    pClient->Destroy();
  });
  serverThread.join();
  clientThread.join();
  EXPECT_EQ(nFinished.load(), 2);
}

}  // namespace
}  // namespace zt::test
