#include "virizorave/net/CNetConnectMethod.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/context/KeltorHostCallbacks.h"
#include "virizorave/net/CDatagramConnection.h"
#include "virizorave/net/CTlsLink.h"
#include "virizorave/tests/net/TlsTestSupport.h"

namespace zt::test {
namespace {

using namespace std::chrono_literals;
using zt::platform::PollEntry;
using zt::platform::SocketIo;
using zt::platform::TcpSocket;

const uint32_t kLoopback = htonl(INADDR_LOOPBACK);

TcpSocket Listen(uint16_t* puiPort) {
  int nError = 0;
  TcpSocket listener = TcpSocket::Open(&nError);
  EXPECT_EQ(listener.Bind(kLoopback, 0), 0);
  EXPECT_EQ(listener.GetLocalPort(puiPort), 0);
  EXPECT_EQ(listener.Listen(), 0);
  return listener;
}

// A port on 127.0.0.1 that nobody listens on: connecting is refused at once.
uint16_t ClosedPort() {
  uint16_t uiPort = 0;
  Listen(&uiPort);
  return uiPort;
}

TcpSocket AcceptWithin(const TcpSocket& rListener, std::chrono::milliseconds timeOut) {
  PollEntry entry{rListener.Fd(), true, false};
  int nError = 0;
  if (zt::platform::Poll({&entry, 1}, timeOut, &nError) <= 0) return TcpSocket();
  uint32_t uiAddr = 0;
  uint16_t uiPort = 0;
  return rListener.Accept(&uiAddr, &uiPort, &nError);
}

bool SendAll(TcpSocket& rSocket, std::string_view sv) {
  while (!sv.empty()) {
    const SocketIo io = rSocket.Send(sv.data(), sv.size());
    if (io.eStatus == SocketIo::Status::Done) {
      sv.remove_prefix(io.nBytes);
      continue;
    }
    if (io.eStatus != SocketIo::Status::WouldBlock) return false;
    PollEntry entry{rSocket.Fd(), false, true};
    int nError = 0;
    if (zt::platform::Poll({&entry, 1}, 5s, &nError) <= 0) return false;
  }
  return true;
}

// --- the game server: accepts one link (optionally TLS) and answers the handshake ---------------

struct ServedLink {
  bool bLinked = false;  // a TCP link arrived
  bool bTls = false;     // and its TLS handshake finished
  bool bAccepted = false;
  bool bIsReconnect = false;
  std::unique_ptr<CDatagramConnection> upConn;  // kept until the test has its answer
};

class TestGameServer {
 public:
  explicit TestGameServer(SSL_CTX* pTlsContext = nullptr, bool bRejectResume = false)
      : m_listener(Listen(&m_uiPort)), m_pTlsContext(pTlsContext), m_bRejectResume(bRejectResume) {
    m_served = std::async(std::launch::async, [this] { return Serve(); });
  }

  uint16_t Port() const { return m_uiPort; }
  ServedLink Result() { return m_served.get(); }

 private:
  ServedLink Serve() {
    ServedLink served;
    TcpSocket socket = AcceptWithin(m_listener, 10s);
    if (!socket.IsValid()) return served;
    served.bLinked = true;
    NetLinkPtr pLink;
    if (m_pTlsContext) {
      pLink = MakeTlsTestServerLink(m_pTlsContext, std::move(socket));
      if (!RunTlsTestServerHandshake(*pLink)) return served;
      served.bTls = true;
    } else {
      pLink = std::make_shared<CSocketLink>(std::move(socket));
    }
    served.upConn = std::make_unique<CDatagramConnection>();
    if (!served.upConn->OnConnect(pLink)) return served;
    uint32_t uiID = 0;
    uint32_t uiLast = 0;
    served.bAccepted = NetworkHandshake_Accept(served.upConn.get(), &served.bIsReconnect, &uiID, &uiLast);
    if (served.bAccepted && served.bIsReconnect && m_bRejectResume)
      NetworkHandshake_RejectReconnect(served.upConn.get());
    return served;
  }

  uint16_t m_uiPort = 0;
  TcpSocket m_listener;
  SSL_CTX* m_pTlsContext;
  bool m_bRejectResume;
  std::future<ServedLink> m_served;
};

// --- the HTTP CONNECT proxy: answers each connection with the next scripted reply; a 2xx reply
// opens a tunnel to the backend port (whatever port the request named) ---------------------------

class TestConnectProxy {
 public:
  TestConnectProxy(std::vector<std::string> vecReplies, uint16_t uiBackendPort)
      : m_listener(Listen(&m_uiPort)), m_vecReplies(std::move(vecReplies)), m_uiBackendPort(uiBackendPort) {
    m_thread = std::thread([this] { Run(); });
  }
  ~TestConnectProxy() {
    m_bStop = true;
    m_thread.join();
  }

  uint16_t Port() const { return m_uiPort; }
  std::vector<std::string> Requests() const {
    std::lock_guard lock(m_mutex);
    return m_vecRequests;
  }

 private:
  void Run() {
    for (std::size_t nReply = 0; !m_bStop;) {
      TcpSocket client = AcceptWithin(m_listener, 50ms);
      if (!client.IsValid()) continue;
      std::string strRequest;
      if (!ReadRequest(client, &strRequest)) continue;
      {
        std::lock_guard lock(m_mutex);
        m_vecRequests.push_back(strRequest);
      }
      const std::string& strReply = m_vecReplies[std::min(nReply++, m_vecReplies.size() - 1)];
      if (!SendAll(client, strReply)) continue;
      if (strReply.compare(9, 1, "2") == 0) Relay(client);
    }
  }

  bool ReadRequest(TcpSocket& rClient, std::string* pstrRequest) {
    while (pstrRequest->find("\r\n\r\n") == std::string::npos) {
      PollEntry entry{rClient.Fd(), true, false};
      int nError = 0;
      if (zt::platform::Poll({&entry, 1}, 5s, &nError) <= 0) return false;
      char ac[512];
      const SocketIo io = rClient.Receive(ac, sizeof(ac));
      if (io.eStatus == SocketIo::Status::WouldBlock) continue;
      if (io.eStatus != SocketIo::Status::Done) return false;
      pstrRequest->append(ac, io.nBytes);
    }
    return true;
  }

  void Relay(TcpSocket& rClient) {
    int nError = 0;
    TcpSocket backend = zt::platform::ConnectTcp(kLoopback, m_uiBackendPort, 5s, &nError);
    if (!backend.IsValid()) return;
    while (!m_bStop) {
      PollEntry entries[2] = {{rClient.Fd(), true, false}, {backend.Fd(), true, false}};
      if (zt::platform::Poll(entries, 50ms, &nError) < 0) return;
      for (int i = 0; i < 2; ++i) {
        if (!entries[i].bReadable && !entries[i].bException) continue;
        TcpSocket& rFrom = i == 0 ? rClient : backend;
        TcpSocket& rTo = i == 0 ? backend : rClient;
        char ac[16 * 1024];
        const SocketIo io = rFrom.Receive(ac, sizeof(ac));
        if (io.eStatus == SocketIo::Status::WouldBlock) continue;
        if (io.eStatus != SocketIo::Status::Done || !SendAll(rTo, {ac, io.nBytes})) return;
      }
    }
  }

  uint16_t m_uiPort = 0;
  TcpSocket m_listener;
  std::vector<std::string> m_vecReplies;
  uint16_t m_uiBackendPort;
  std::atomic<bool> m_bStop{false};
  mutable std::mutex m_mutex;
  std::vector<std::string> m_vecRequests;
  std::thread m_thread;
};

// --- the client side ----------------------------------------------------------------------------

// Answers proxies from two lists (one per URL asked, the last repeating) and credentials when it
// has them; remembers what it was asked.
class TestProxyInfoProvider : public CProxyInfoProvider {
 public:
  std::vector<std::string> vecAnswers{"direct"};
  bool bHasCredentials = false;
  std::vector<std::string> vecURLs;
  std::vector<std::string> vecCredentialQueries;  // "proxy|realm"

  bool GetProxyServerForURL(const CZTString& rStrURL, CZTString* pStrProxyServer) override {
    const std::size_t nAsked = vecURLs.size();
    vecURLs.push_back(rStrURL.ToStd());
    *pStrProxyServer = CZTString(vecAnswers[std::min(nAsked, vecAnswers.size() - 1)]);
    return true;
  }
  bool GetProxyCredentials(const CZTString& rStrProxyHost, const CZTString& rStrProxyRealm, CZTString* pStrUsername,
                           CZTString* pStrPassword) override {
    vecCredentialQueries.push_back(rStrProxyHost.ToStd() + "|" + rStrProxyRealm.ToStd());
    if (!bHasCredentials) return false;
    *pStrUsername = CZTString(std::string("user"));
    *pStrPassword = CZTString(std::string("pass"));
    return true;
  }
};

class TestConnectClient : public CNetConnectClient {
 public:
  const CTlsClientContext* GetSSLContext() const override { return pSSLContext; }
  zt::IntrusivePtr<CProxyInfoProvider> GetProxyInfoProvider() const override { return spProvider; }

  const CTlsClientContext* pSSLContext = nullptr;
  zt::IntrusivePtr<TestProxyInfoProvider> spProvider{new TestProxyInfoProvider};
};

class ConnectMethodsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_upClientContext = CTlsClientContextOpenSSL::CreateWithTrustedCertificates(m_ca.Trusted());
    ASSERT_NE(m_upClientContext, nullptr);
    m_client.pSSLContext = m_upClientContext.get();
  }

  TestProxyInfoProvider& Provider() { return *m_client.spProvider; }

  // What the network client does with its methods: try each in turn, skipping those that do not
  // apply, until one links. The names tried, with their results.
  std::vector<std::pair<std::string, EConnectResult>> TryInTurn(
      const std::vector<std::unique_ptr<CNetConnectMethod>>& rvecMethods) {
    std::vector<std::pair<std::string, EConnectResult>> vecTried;
    for (const auto& upMethod : rvecMethods) {
      uint32_t uiReconnectID = 0;
      const EConnectResult eResult = upMethod->Connect(&m_client, &m_conn, "pocket-7", &uiReconnectID);
      vecTried.emplace_back(upMethod->GetName(), eResult);
      if (eResult == CONNECTION_ACCEPTED) break;
    }
    return vecTried;
  }

  TlsTestAuthority m_ca{"Connect Test CA"};
  std::unique_ptr<CTlsClientContextOpenSSL> m_upClientContext;
  TestConnectClient m_client;
  CDatagramConnection m_conn;
};

using Tried = std::vector<std::pair<std::string, EConnectResult>>;

TEST_F(ConnectMethodsTest, WithNoProxyTheDirectMethodIsTriedSecond) {
  TestGameServer server;
  m_conn.SetAddress(CNetAddress("127.0.0.1", server.Port()));
  std::vector<std::unique_ptr<CNetConnectMethod>> vecMethods;
  vecMethods.push_back(std::make_unique<CNetConnectMethod_Proxy>());
  vecMethods.push_back(std::make_unique<CNetConnectMethod_Direct>());
  LogCapture capture;
  EXPECT_EQ(TryInTurn(vecMethods), (Tried{{"Proxy", CONNECTION_NOT_APPLICABLE}, {"Direct Connection", CONNECTION_ACCEPTED}}));
  EXPECT_EQ(Provider().vecURLs, (std::vector<std::string>{"https://127.0.0.1", "http://127.0.0.1"}));
  EXPECT_TRUE(m_conn.IsConnected());
  const ServedLink served = server.Result();
  EXPECT_TRUE(served.bAccepted);
  EXPECT_FALSE(served.bIsReconnect);
  EXPECT_EQ(capture.Count("Attempting connection to 127.0.0.1:" + std::to_string(server.Port())), 1u);
  EXPECT_EQ(capture.Count("Attempting connection to proxy"), 0u);
}

TEST_F(ConnectMethodsTest, ATlsOnlyServerIsReachedAfterTheOtherMethodsFail) {
  TlsTestIdentity identity = m_ca.Issue("IP:127.0.0.1");
  TlsServerContextPtr upServerContext = MakeTlsTestServerContext(identity);
  TestGameServer server(upServerContext.get());
  const uint16_t uiClosed = ClosedPort();
  m_conn.SetAddress(CNetAddress("127.0.0.1", uiClosed));
  std::vector<std::unique_ptr<CNetConnectMethod>> vecMethods;
  vecMethods.push_back(std::make_unique<CNetConnectMethod_Proxy>());
  vecMethods.push_back(std::make_unique<CNetConnectMethod_Direct>());
  vecMethods.push_back(std::make_unique<CNetConnectMethod_AltPort>(uiClosed));
  vecMethods.push_back(std::make_unique<CNetConnectMethod_SSL>(server.Port()));
  LogCapture capture;
  const std::string strAlt = "Alternate port " + std::to_string(uiClosed);
  const std::string strSSL = "SSL on port " + std::to_string(server.Port());
  EXPECT_EQ(TryInTurn(vecMethods), (Tried{{"Proxy", CONNECTION_NOT_APPLICABLE},
                                          {"Direct Connection", CONNECTION_FAILED},
                                          {strAlt, CONNECTION_FAILED},
                                          {strSSL, CONNECTION_ACCEPTED}}));
  EXPECT_EQ(capture.Count("Failed to connect to 127.0.0.1:" + std::to_string(uiClosed)), 2u);
  const ServedLink served = server.Result();
  EXPECT_TRUE(served.bTls);
  EXPECT_TRUE(served.bAccepted);
  EXPECT_TRUE(m_conn.IsConnected());
}

// Each server presents a certificate the client must refuse for 127.0.0.1: one naming another
// host, one from an authority the client does not trust.
TEST_F(ConnectMethodsTest, ACertificateTheClientCannotTrustForTheHostIsRefused) {
  TlsTestAuthority stranger("Stranger CA");
  struct Case {
    const char* szName;
    const char* szHost;
    TlsTestIdentity identity;
    const char* szReason;
  };
  Case cases[] = {
      {"another host", "localhost", m_ca.Issue("DNS:other.example"), "TLS certificate refused: hostname mismatch"},
      {"another address", "127.0.0.1", m_ca.Issue("IP:127.0.0.2"), "TLS certificate refused: IP address mismatch"},
      {"a name where an address is dialled", "127.0.0.1", m_ca.Issue("DNS:127.0.0.1"),
       "TLS certificate refused: IP address mismatch"},
      {"unknown authority", "127.0.0.1", stranger.Issue("IP:127.0.0.1"),
       "TLS certificate refused: unable to get local issuer certificate"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.szName);
    TlsServerContextPtr upServerContext = MakeTlsTestServerContext(c.identity);
    TestGameServer server(upServerContext.get());
    m_conn.SetAddress(CNetAddress(c.szHost, 1));
    CNetConnectMethod_SSL method(server.Port());
    LogCapture capture;
    uint32_t uiReconnectID = 0;
    EXPECT_EQ(method.Connect(&m_client, &m_conn, "pocket-7", &uiReconnectID), CONNECTION_FAILED);
    EXPECT_FALSE(m_conn.IsConnected());
    EXPECT_TRUE(capture.Contains("Failed SSL handshake failed"));
    EXPECT_TRUE(capture.Contains("Call pConnection->OnConnect(pBIO, pSSLContext) failed"));
    EXPECT_TRUE(capture.Contains(c.szReason));
    const ServedLink served = server.Result();
    EXPECT_TRUE(served.bLinked);
    EXPECT_FALSE(served.bTls);
  }
}

TEST_F(ConnectMethodsTest, AHandshakeRefusalDisconnectsAndKeepsTheReconnectId) {
  TestGameServer server(nullptr, /*bRejectResume=*/true);
  m_conn.SetAddress(CNetAddress("127.0.0.1", server.Port()));
  CNetConnectMethod_Direct method;
  LogCapture capture;
  uint32_t uiReconnectID = 0x1234;
  EXPECT_EQ(method.Reconnect(&m_client, &m_conn, "pocket-7", &uiReconnectID), CONNECTION_REJECTED);
  EXPECT_EQ(uiReconnectID, 0x1234u);
  EXPECT_FALSE(m_conn.IsConnected());
  EXPECT_TRUE(capture.Contains("eResult == CONNECTION_ACCEPTED is false"));
  EXPECT_TRUE(server.Result().bIsReconnect);
}

TEST_F(ConnectMethodsTest, ATunnelThroughTheProxyCarriesTlsToTheServer) {
  TlsTestIdentity identity = m_ca.Issue("IP:127.0.0.1");
  TlsServerContextPtr upServerContext = MakeTlsTestServerContext(identity);
  TestGameServer server(upServerContext.get());
  TestConnectProxy proxy({"HTTP/1.1 200 Connection established\r\nConnection: ClOsE\r\n\r\n"}, server.Port());
  Provider().vecAnswers = {"http://127.0.0.1:" + std::to_string(proxy.Port())};
  m_conn.SetAddress(CNetAddress("127.0.0.1", 11111));
  CNetConnectMethod_Proxy method;
  LogCapture capture;
  uint32_t uiReconnectID = 0;
  ASSERT_EQ(method.Connect(&m_client, &m_conn, "pocket-7", &uiReconnectID), CONNECTION_ACCEPTED);
  EXPECT_EQ(proxy.Requests(), (std::vector<std::string>{"CONNECT 127.0.0.1:443 HTTP/1.1\r\n\r\n"}));
  EXPECT_EQ(Provider().vecURLs, (std::vector<std::string>{"https://127.0.0.1"}));
  EXPECT_TRUE(capture.Contains("Response: HTTP/11 200 Connection established"));
  EXPECT_TRUE(capture.Contains("  Connection: ClOsE"));
  EXPECT_TRUE(capture.Contains("Connected through a proxy that does not support persistent connections!"));
  const ServedLink served = server.Result();
  EXPECT_TRUE(served.bTls);
  EXPECT_TRUE(served.bAccepted);
  EXPECT_EQ(uiReconnectID, served.upConn->GetReconnectID());
  EXPECT_TRUE(m_conn.IsConnected());
}

TEST_F(ConnectMethodsTest, AProxyAsking407WithoutCredentialsRejectsTheMethod) {
  TestConnectProxy proxy({"HTTP/1.1 407 Proxy Authentication Required\r\n"
                          "Proxy-Authenticate: Basic realm=\"zone 7\"\r\n\r\n"},
                         ClosedPort());
  const std::string strProxy = "http://127.0.0.1:" + std::to_string(proxy.Port());
  Provider().vecAnswers = {strProxy};
  m_conn.SetAddress(CNetAddress("127.0.0.1", 11111));
  CNetConnectMethod_Proxy method;
  LogCapture capture;
  uint32_t uiReconnectID = 0;
  EXPECT_EQ(method.Connect(&m_client, &m_conn, "pocket-7", &uiReconnectID), CONNECTION_FAILED);
  EXPECT_TRUE(capture.Contains("Proxy Authenticate realm: zone 7"));
  EXPECT_TRUE(capture.Contains("No system proxy authentication data found.  Connection will fail."));
  EXPECT_TRUE(capture.Contains("Connection rejected by proxy: HTTP/11 407 Proxy Authentication Required"));
  EXPECT_TRUE(capture.Contains("  Proxy-Authenticate: Basic realm=\"zone 7\""));
  EXPECT_EQ(Provider().vecCredentialQueries, (std::vector<std::string>{strProxy + "|zone 7"}));
  EXPECT_EQ(proxy.Requests().size(), 1u);
  EXPECT_FALSE(m_conn.IsConnected());
}

TEST_F(ConnectMethodsTest, CredentialsAnswerA407AndTheRetryGoesThrough) {
  TlsTestIdentity identity = m_ca.Issue("IP:127.0.0.1");
  TlsServerContextPtr upServerContext = MakeTlsTestServerContext(identity);
  TestGameServer server(upServerContext.get());
  TestConnectProxy proxy({"HTTP/1.0 407 Who are you\r\n\r\n", "HTTP/1.0 200 OK\r\n\r\n"}, server.Port());
  Provider().vecAnswers = {"direct", "http://127.0.0.1:" + std::to_string(proxy.Port())};
  Provider().bHasCredentials = true;
  m_conn.SetAddress(CNetAddress("127.0.0.1", 11111));
  CNetConnectMethod_Proxy method;
  LogCapture capture;
  uint32_t uiReconnectID = 0;
  ASSERT_EQ(method.Connect(&m_client, &m_conn, "pocket-7", &uiReconnectID), CONNECTION_ACCEPTED);
  EXPECT_EQ(Provider().vecURLs, (std::vector<std::string>{"https://127.0.0.1", "http://127.0.0.1"}));
  // No Proxy-Authenticate header: the provider is still asked, with an empty realm.
  EXPECT_EQ(Provider().vecCredentialQueries,
            (std::vector<std::string>{"http://127.0.0.1:" + std::to_string(proxy.Port()) + "|"}));
  EXPECT_EQ(proxy.Requests(),
            (std::vector<std::string>{"CONNECT 127.0.0.1:443 HTTP/1.1\r\n\r\n",
                                      "CONNECT 127.0.0.1:443 HTTP/1.1\r\nProxy-Authorization: Basic dXNlcjpwYXNz\r\n\r\n"}));
  EXPECT_TRUE(capture.Contains("Found proxy username and password.  Trying connection again."));
  for (const std::string& strText : capture.Texts())
    EXPECT_EQ(strText.find("dXNlcjpwYXNz"), std::string::npos) << strText;
  EXPECT_TRUE(server.Result().bAccepted);
}

TEST_F(ConnectMethodsTest, AProxyThatKeepsAsking407IsGivenUpAfterACap) {
  TestConnectProxy proxy({"HTTP/1.1 407 Again\r\n\r\n"}, ClosedPort());
  Provider().vecAnswers = {"http://127.0.0.1:" + std::to_string(proxy.Port())};
  Provider().bHasCredentials = true;
  m_conn.SetAddress(CNetAddress("127.0.0.1", 11111));
  CNetConnectMethod_Proxy method;
  LogCapture capture;
  uint32_t uiReconnectID = 0;
  EXPECT_EQ(method.Connect(&m_client, &m_conn, "pocket-7", &uiReconnectID), CONNECTION_FAILED);
  EXPECT_EQ(proxy.Requests().size(), static_cast<std::size_t>(MAX_PROXY_AUTH_ATTEMPTS) + 1);
  EXPECT_EQ(Provider().vecCredentialQueries.size(), static_cast<std::size_t>(MAX_PROXY_AUTH_ATTEMPTS));
  EXPECT_TRUE(capture.Contains("Connection rejected by proxy: HTTP/11 407 Again"));
}

// --- the proxy method when no HTTP proxy applies: no link is opened -------------------------------

TEST(ConnectViaProxy, WithoutAnHttpProxyTheMethodDoesNotApply) {
  struct Case {
    std::vector<std::string> vecAnswers;
    std::vector<std::string> vecMessages;
  };
  const Case cases[] = {
      {{"direct", "direct"}, {}},
      {{"socks://127.0.0.1:1080"},
       {"Only support for HTTP proxies.  Unknown protocol for proxy server: socks://127.0.0.1:1080",
        "Will try direct connection instead."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vecAnswers.front());
    TestConnectClient client;
    client.spProvider->vecAnswers = c.vecAnswers;
    CDatagramConnection conn;
    conn.SetAddress(CNetAddress("game.example", 11111));
    LogCapture capture;
    uint32_t uiReconnectID = 7;
    EXPECT_EQ(CNetConnectMethod_Proxy().Connect(&client, &conn, "pocket-7", &uiReconnectID),
              CONNECTION_NOT_APPLICABLE);
    for (const std::string& strMessage : c.vecMessages) EXPECT_TRUE(capture.Contains(strMessage)) << strMessage;
    EXPECT_EQ(capture.Count("Attempting connection to proxy"), 0u);
    EXPECT_EQ(uiReconnectID, 7u);
  }
}

TEST(ConnectMethodArguments, MissingPiecesFailTheMethod) {
  TestConnectClient client;  // without a TLS context
  CDatagramConnection conn;
  conn.SetAddress(CNetAddress("127.0.0.1", 1));
  uint32_t uiID = 0;
  LogCapture capture;
  EXPECT_EQ(CNetConnectMethod_SSL(1).Connect(&client, &conn, "p", &uiID), CONNECTION_FAILED);
  EXPECT_TRUE(capture.Contains("pSSLContext is NULL"));
  EXPECT_EQ(CNetConnectMethod_SSL(1).Connect(nullptr, &conn, "p", &uiID), CONNECTION_FAILED);
  EXPECT_TRUE(capture.Contains("Handed in NULL pClient"));
  EXPECT_EQ(CNetConnectMethod_Direct().Connect(&client, nullptr, "p", &uiID), CONNECTION_FAILED);
  EXPECT_TRUE(capture.Contains("Handed in NULL pConnection"));
  client.spProvider = nullptr;
  EXPECT_EQ(CNetConnectMethod_Proxy().Connect(&client, &conn, "p", &uiID), CONNECTION_FAILED);
  EXPECT_TRUE(capture.Contains("pProxyInfoProvider is NULL"));
}

}  // namespace
}  // namespace zt::test
