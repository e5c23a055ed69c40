// The network notice server over real sockets: listening on a chosen port, what the game server
// hears of each link, the 60-second hold of a lost link, refused resumes, many clients at once,
// and a peer stalled in its handshake that holds up nobody else.
#include "virizorave/notices/CNoticeServer_Network.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "virizorave/net/NetworkHandshake.h"
#include "virizorave/tests/notices/NetworkNoticeFixture.h"

namespace zt::test {
namespace {

using namespace std::chrono_literals;
using Calls = std::vector<std::string>;
using Dir = TNoticeRelay::EDirection;

class NetworkNoticeServerTest : public NetworkNoticeFixture {};

// The client's own port, which the server sees as its peer's.
int LocalPort(int nSocket) {
  sockaddr_in addr{};
  socklen_t nLength = sizeof(addr);
  if (::getsockname(nSocket, reinterpret_cast<sockaddr*>(&addr), &nLength) != 0) return -1;
  return ntohs(addr.sin_port);
}

TEST_F(NetworkNoticeServerTest, PortZeroListensOnTheBoundPortAndLogsIt) {
  TearDown();
  ScopedLogLevel level(g_LogSrc_Virizorave, ZT_LOG_INFO);
  LogCapture capture;
  SetUp();
  const int nPort = m_pServer->GetListenAddress().GetPort();
  EXPECT_NE(nPort, 0);
  EXPECT_TRUE(capture.Contains("Start listening for connections on 127.0.0.1:0... (Pocket ID: pocket-7)"));
  EXPECT_TRUE(capture.Contains("Actually listening for connections on port " + std::to_string(nPort)));
  // A second start is refused while the first stands.
  EXPECT_FALSE(m_pServer->StartListeningForClients(m_lvGame.get(), m_serverPool.Get()->GetString("p").get()));
  EXPECT_TRUE(capture.Contains("m_kvServer == NULL is false"));
}

TEST_F(NetworkNoticeServerTest, AResumeWithinSixtySecondsKeepsTheConnection) {
  Client* pClient = Connect(Relay().GetPort());
  ASSERT_NE(pClient, nullptr);
  ASSERT_TRUE(ClientSends(*pClient, 1));
  ASSERT_TRUE(ServerReceives(1));
  CNoticeConnection* pServerEnd = m_lvGame->m_pLastConnection;

  Relay().CutOpenLinksAfter(Dir::ToClient, 0);
  ASSERT_TRUE(ServerSends(pServerEnd, 7));
  m_clock.Advance(59s);
  ASSERT_TRUE(ServerHears({"Established", "Reestablished"}));
  EXPECT_EQ(m_lvGame->m_pLastConnection, pServerEnd);
  ASSERT_TRUE(ClientSends(*pClient, 2));
  ASSERT_TRUE(ServerReceives(2));
  EXPECT_EQ(Numbers(pServerEnd), (std::vector<int32_t>{1, 2}));
  // What the server sent into the dead link arrives after the resume.
  CNoticeConnection* pClientEnd = pClient->pClient->GetConnectionToServer();
  ASSERT_TRUE(WaitUntil([&] {
    ClientTick(*pClient);
    return !Numbers(pClientEnd).empty();
  }));
  EXPECT_EQ(Numbers(pClientEnd), (std::vector<int32_t>{7}));
  EXPECT_TRUE(m_pServer->HasClientConnections());
}

TEST_F(NetworkNoticeServerTest, ALinkLostForMoreThanSixtySecondsIsClosed) {
  Client* pClient = Connect(Relay().GetPort());
  ASSERT_NE(pClient, nullptr);
  ASSERT_TRUE(ServerHears({"Established"}));
  Relay().SetRefusing(true);
  auto* pServerEnd = static_cast<CNoticeConnection_NetworkServer*>(m_lvGame->m_pLastConnection);
  // The time of the loss is noted after the link goes: wait for it, or the clock moves first.
  ASSERT_TRUE(WaitUntil([&] { return pServerEnd->GetNetConnection().GetTimeDisconnected().has_value(); }));
  m_clock.Advance(60s);
  ServerTick();
  EXPECT_EQ(m_lvGame->m_vecCalls, (Calls{"Established"}));
  m_clock.Advance(1s);
  // Whichever thread notices the expiry first: the sending thread's pass closes the connection,
  // the receiving thread's reports it lost first.
  ASSERT_TRUE(WaitUntil([&] {
    ServerTick();
    return m_lvGame->m_vecCalls.back() == "Closed";
  }));
  EXPECT_TRUE(m_lvGame->m_vecCalls == (Calls{"Established", "Closed"}) ||
              m_lvGame->m_vecCalls == (Calls{"Established", "Lost", "Closed"}));
  EXPECT_FALSE(m_pServer->HasClientConnections());
}

TEST_F(NetworkNoticeServerTest, AResumeQuotingAnUnknownTokenIsRefused) {
  Client* pClient = Connect(ServerPort());
  ASSERT_NE(pClient, nullptr);
  ASSERT_TRUE(ServerHears({"Established"}));
  const uint32_t uiGoodToken = pClient->pClient->GetNetworkConnection().GetReconnectID();
  const uint32_t uiToken = uiGoodToken ^ 0x5A5A5A5Au;

  ScopedLogLevel level(g_LogSrc_Virizorave, ZT_LOG_INFO);
  LogCapture capture;
  auto upConn = std::make_unique<CDatagramConnection>(m_clock);
  ASSERT_TRUE(Helper_ConnectToAddress(CNetAddress("127.0.0.1", ServerPort()), upConn.get(), nullptr));
  uint32_t uiNewToken = 0;
  EXPECT_EQ(NetworkHandshake_Reconnect(upConn.get(), "pocket-7", uiToken, &uiNewToken), CONNECTION_REJECTED);
  EXPECT_TRUE(capture.Contains("Old socket " + std::to_string(static_cast<int>(uiToken)) + " is no longer available."));
  ServerTick();
  EXPECT_EQ(m_lvGame->m_vecCalls, (Calls{"Established"}));
}

TEST_F(NetworkNoticeServerTest, AHundredClientsAreServed) {
  constexpr int kClients = 100;
  std::vector<Client*> vecClients;
  for (int i = 0; i < kClients; ++i) {
    Client* pClient = Connect(ServerPort());
    ASSERT_NE(pClient, nullptr) << i;
    ASSERT_TRUE(ClientSends(*pClient, i));
    vecClients.push_back(pClient);
  }
  ASSERT_TRUE(WaitUntil([&] {
    ServerTick();
    return m_lvGame->m_vecCalls.size() == kClients;
  }));
  // Every client's notice reached the server end made for it.
  std::vector<int32_t> vecAll;
  ASSERT_TRUE(WaitUntil([&] {
    ServerTick();
    vecAll.clear();
    for (Client* pClient : vecClients) {
      const int nSocket = pClient->pClient->GetNetworkConnection().GetNetConnection().GetSocket();
      CNoticeConnection* pEnd = m_pServer->GetConnection(CNetAddress("127.0.0.1", LocalPort(nSocket)));
      for (int32_t n : Numbers(pEnd)) vecAll.push_back(n);
    }
    return vecAll.size() == kClients;
  }));
  std::sort(vecAll.begin(), vecAll.end());
  EXPECT_EQ(vecAll, Range(0, kClients - 1));
}

TEST_F(NetworkNoticeServerTest, APeerStalledInItsHandshakeDelaysNoOtherClient) {
  int nError = 0;
  // Connected, and silent: its handshake waits on a clock that never moves.
  zt::platform::TcpSocket stalled = zt::platform::ConnectTcp(htonl(INADDR_LOOPBACK), ServerPort(), 5s, &nError);
  ASSERT_TRUE(stalled.IsValid());
  Client* pClient = Connect(ServerPort());
  ASSERT_NE(pClient, nullptr);
  ASSERT_TRUE(ServerHears({"Established"}));
  // A resume goes through beside it as well.
  pClient->pClient->GetNetworkConnection().GetNetConnection().OnDisconnect();
  ASSERT_TRUE(ClientHears(*pClient, {"Lost", "Reestablished"}));
  ASSERT_TRUE(ServerHears({"Established", "Reestablished"}));
}

TEST_F(NetworkNoticeServerTest, StoppingReportsEveryConnectionClosedOnce) {
  Client* pFirst = Connect(ServerPort());
  Client* pSecond = Connect(Relay().GetPort());
  ASSERT_TRUE(pFirst && pSecond);
  ASSERT_TRUE(ServerHears({"Established", "Established"}));
  Relay().SetRefusing(true);  // one of them without a link
  ASSERT_TRUE(m_pServer->StopListeningForClients(m_lvGame.get()));
  EXPECT_EQ(m_lvGame->m_vecCalls, (Calls{"Established", "Established", "Closed", "Closed"}));
  EXPECT_FALSE(m_pServer->HasClientConnections());
  EXPECT_TRUE(m_pServer->StopListeningForClients(m_lvGame.get()));
  EXPECT_EQ(m_lvGame->m_vecCalls.size(), 4u);
}

TEST_F(NetworkNoticeServerTest, CloseClientConnectionReportsAndDeletesOnTheNextTick) {
  Client* pClient = Connect(ServerPort());
  ASSERT_NE(pClient, nullptr);
  ASSERT_TRUE(ServerHears({"Established"}));
  ASSERT_TRUE(m_pServer->CloseClientConnection(m_lvGame->m_pLastConnection));
  ASSERT_TRUE(ServerHears({"Established", "Closed"}));
  EXPECT_FALSE(m_pServer->HasClientConnections());
  LogCapture capture;
  EXPECT_FALSE(m_pServer->CloseClientConnection(nullptr));
  EXPECT_TRUE(capture.Contains("Handed in NULL pConnection"));
  EXPECT_EQ(CNoticeServer_Network::Create(nullptr, CNetAddress("127.0.0.1", 0)), nullptr);
}

}  // namespace
}  // namespace zt::test
