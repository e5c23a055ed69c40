// The network notice client over real sockets: what the game client hears of its link, that a cut
// link resumes with every notice delivered once and in order wherever the cut falls, the give-up
// after the reconnect window, and the ways of disconnecting.
#include "virizorave/notices/CNoticeClient_Network.h"

#include <gtest/gtest.h>

#include "virizorave/tests/notices/NetworkNoticeFixture.h"

namespace zt::test {
namespace {

using Calls = std::vector<std::string>;
using Dir = TNoticeRelay::EDirection;

class NetworkNoticeClientTest : public NetworkNoticeFixture {};

TEST_F(NetworkNoticeClientTest, NoticesTravelBothWays) {
  Client* pClient = Connect(ServerPort());
  ASSERT_NE(pClient, nullptr);
  for (int32_t n = 1; n <= 3; ++n) ASSERT_TRUE(ClientSends(*pClient, n));
  ASSERT_TRUE(ServerReceives(3));
  EXPECT_EQ(m_lvGame->m_vecCalls, (Calls{"Established"}));
  EXPECT_EQ(Numbers(m_lvGame->m_pLastConnection), Range(1, 3));

  ASSERT_TRUE(ServerSends(m_lvGame->m_pLastConnection, 42));
  CNoticeConnection* pClientEnd = pClient->pClient->GetConnectionToServer();
  ASSERT_TRUE(WaitUntil([&] {
    ClientTick(*pClient);
    return !Numbers(pClientEnd).empty();
  }));
  EXPECT_EQ(Numbers(pClientEnd), (std::vector<int32_t>{42}));
  EXPECT_TRUE(pClient->lvGame->m_vecCalls.empty());
}

struct CutCase {
  const char* szName;
  // Cut once the server has read 6-10 (the client still waits for their acknowledgement), rather
  // than while they travel.
  bool bAfterDelivery;
  // Arms the relay; the link in use is the one the client opened first.
  void (*pfArm)(TNoticeRelay& rRelay);
};

// The client sends 1-5, the link is cut as the case says while it sends 6-10, then it sends 11-12.
// Whatever the cut hits, the server reads 1-12 once each, in order, and the game client hears the
// loss and the resumption once each.
TEST_F(NetworkNoticeClientTest, ACutLinkResumesAndDeliversEveryNoticeOnceInOrder) {
  const CutCase aCases[] = {
      {"inside a datagram towards the server", false, [](TNoticeRelay& r) { r.CutOpenLinksAfter(Dir::ToServer, 30); }},
      {"before the server's acknowledgement arrives", true,
       [](TNoticeRelay& r) { r.CutOpenLinksAfter(Dir::ToServer, 0); }},
      {"inside the resume's request", false,
       [](TNoticeRelay& r) {
         r.CutNextLinkAfter(Dir::ToServer, 10);
         r.CutOpenLinksAfter(Dir::ToServer, 30);
       }},
      {"inside the server's confirmation of the resume", false,
       [](TNoticeRelay& r) {
         r.CutNextLinkAfter(Dir::ToClient, 12);
         r.CutOpenLinksAfter(Dir::ToServer, 30);
       }},
  };
  for (const CutCase& rCase : aCases) {
    SCOPED_TRACE(rCase.szName);
    TearDown();
    SetUp();
    Client* pClient = Connect(Relay().GetPort());
    ASSERT_NE(pClient, nullptr);
    for (int32_t n = 1; n <= 5; ++n) ASSERT_TRUE(ClientSends(*pClient, n));
    ASSERT_TRUE(ServerReceives(5));
    CNoticeConnection* pServerEnd = m_lvGame->m_pLastConnection;

    if (!rCase.bAfterDelivery) rCase.pfArm(Relay());
    for (int32_t n = 6; n <= 10; ++n) ASSERT_TRUE(ClientSends(*pClient, n));
    if (rCase.bAfterDelivery) {
      ASSERT_TRUE(ServerReceives(10));
      rCase.pfArm(Relay());
    }
    ASSERT_TRUE(ClientHears(*pClient, {"Lost"}));
    // A failed attempt pauses on the clock before the next.
    ASSERT_TRUE(AdvanceUntil([&] {
      ClientTick(*pClient);
      return pClient->lvGame->m_vecCalls.size() >= 2;
    }));
    EXPECT_EQ(pClient->lvGame->m_vecCalls, (Calls{"Lost", "Reestablished"}));
    for (int32_t n = 11; n <= 12; ++n) ASSERT_TRUE(ClientSends(*pClient, n));
    ASSERT_TRUE(ServerReceives(12));
    ServerTick();
    EXPECT_EQ(m_lvGame->m_pLastConnection, pServerEnd);
    EXPECT_EQ(Numbers(pServerEnd), Range(1, 12));
    EXPECT_EQ(m_clientPool.Get()->GetFailCode(), 0);
  }
}

TEST_F(NetworkNoticeClientTest, AServerUnreachableForTheReconnectWindowClosesTheLinkWithFailCode10) {
  Client* pClient = Connect(Relay().GetPort());
  ASSERT_NE(pClient, nullptr);
  Relay().SetRefusing(true);
  ASSERT_TRUE(ClientHears(*pClient, {"Lost"}));
  ASSERT_TRUE(AdvanceUntil([&] {
    ClientTick(*pClient);
    return pClient->lvGame->m_vecCalls.size() >= 2;
  }));
  EXPECT_EQ(pClient->lvGame->m_vecCalls, (Calls{"Lost", "Closed"}));
  EXPECT_EQ(m_clientPool.Get()->GetFailCode(), 10);
  // Closed for good: later ticks still succeed and report nothing more.
  EXPECT_EQ(ClientTick(*pClient), 0);
  EXPECT_EQ(pClient->lvGame->m_vecCalls.size(), 2u);
}

TEST_F(NetworkNoticeClientTest, DisconnectingTellsTheGameClientBeforeItReturns) {
  for (const bool bIdle : {false, true}) {
    SCOPED_TRACE(bIdle ? "idle" : "not idle");
    Client* pClient = Connect(ServerPort());
    ASSERT_NE(pClient, nullptr);
    ASSERT_TRUE(pClient->pClient->DisconnectFromServer(bIdle));
    EXPECT_EQ(pClient->lvGame->m_vecCalls, (Calls{bIdle ? "Idle" : "Closed"}));
    EXPECT_EQ(pClient->pClient->GetConnectionToServer(), nullptr);
  }
}

TEST_F(NetworkNoticeClientTest, AnIdleDisconnectDeliversItsNoticeBeforeTheLinkCloses) {
  Client* pClient = Connect(ServerPort());
  ASSERT_NE(pClient, nullptr);
  ASSERT_TRUE(ServerHears({"Established"}));
  CNotice_LocalText notice(m_clientPool.Get(), 99, "goodbye");
  ASSERT_TRUE(pClient->pClient->IdleDisconnect(notice));
  EXPECT_EQ(pClient->lvGame->m_vecCalls, (Calls{"Idle"}));
  ASSERT_TRUE(ServerReceives(1));
  EXPECT_EQ(Numbers(m_lvGame->m_pLastConnection), (std::vector<int32_t>{99}));
}

TEST_F(NetworkNoticeClientTest, RefusalsAndMisuse) {
  // Nobody listens: every method fails and the pool learns why.
  uint16_t uiClosedPort = 0;
  {
    int nError = 0;
    zt::platform::TcpSocket probe = zt::platform::TcpSocket::Open(&nError);
    ASSERT_EQ(probe.Bind(htonl(INADDR_LOOPBACK), 0), 0);
    ASSERT_EQ(probe.GetLocalPort(&uiClosedPort), 0);
  }
  {
    LogCapture capture;
    EXPECT_EQ(Connect(uiClosedPort), nullptr);
    EXPECT_TRUE(capture.Contains("Failed to connect to 127.0.0.1:" + std::to_string(uiClosedPort) +
                                 " through any known connection method."));
  }
  EXPECT_EQ(m_clientPool.Get()->GetFailCode(), 6);

  Client* pClient = Connect(ServerPort());
  ASSERT_NE(pClient, nullptr);
  LogCapture capture;
  EXPECT_FALSE(pClient->pClient->ConnectToServer(pClient->lvGame.get(), m_clientPool.Get()->GetString("p").get()));
  EXPECT_TRUE(capture.Contains("!m_bOpenedConnection is false"));

  // Before a connect there is nothing to read and nothing to report.
  CNoticeClient_Network* pFresh =
      CNoticeClient_Network::Create(m_clientPool.Get(), CNetAddress("127.0.0.1", ServerPort()), m_clock);
  ASSERT_NE(pFresh, nullptr);
  int nCount = -1;
  EXPECT_TRUE(pFresh->ReadAllNotices(nullptr, nullptr, nCount));
  EXPECT_EQ(nCount, 0);
  EXPECT_EQ(pFresh->GetConnectionToServer(), nullptr);
  pFresh->Destroy();
  EXPECT_EQ(CNoticeClientFactory_Network(CNetAddress("127.0.0.1", 1)).CreateNoticeClient(nullptr), nullptr);
}

}  // namespace
}  // namespace zt::test
