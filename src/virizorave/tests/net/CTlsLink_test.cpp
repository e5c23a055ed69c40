#include "virizorave/net/CTlsLink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "testsupport/LogCapture.h"
#include "virizorave/net/CNetworkConnection.h"
#include "virizorave/tests/net/TlsTestSupport.h"

namespace zt::test {
namespace {

using namespace std::chrono_literals;

// A client and a server TLS link over 127.0.0.1 with their handshake done, the client trusting the
// test authority and expecting the host 127.0.0.1.
class TlsLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto [client, server] = MakeDgramSocketPair();
    m_upServerContext = MakeTlsTestServerContext(m_server);
    m_pServer = MakeTlsTestServerLink(m_upServerContext.get(), std::move(server));
    m_upClientContext = CTlsClientContextOpenSSL::CreateWithTrustedCertificates(m_ca.Trusted());
    ASSERT_NE(m_upClientContext, nullptr);
    m_pClient = m_upClientContext->CreateClientLink(std::make_shared<CSocketLink>(std::move(client), "127.0.0.1"));
    ASSERT_NE(m_pClient, nullptr);
    // Both ends are non-blocking: alternate until both have finished.
    int nClient = 0;
    int nServer = 0;
    for (int i = 0; i < 10000 && (nClient <= 0 || nServer <= 0); ++i) {
      if (nClient <= 0) nClient = m_pClient->DoHandshake();
      if (nServer <= 0) nServer = m_pServer->DoHandshake();
      if (nClient <= 0) ASSERT_TRUE(m_pClient->ShouldRetry());
      if (nServer <= 0) ASSERT_TRUE(m_pServer->ShouldRetry());
    }
    ASSERT_GT(nClient, 0);
    ASSERT_GT(nServer, 0);
  }

  TlsTestAuthority m_ca{"Link Test CA"};
  TlsTestIdentity m_server = m_ca.Issue("IP:127.0.0.1");
  TlsServerContextPtr m_upServerContext;
  std::unique_ptr<CTlsClientContextOpenSSL> m_upClientContext;
  std::shared_ptr<CTlsLink> m_pServer;
  NetLinkPtr m_pClient;
};

// The connection waits in the direction the link names; a TLS write that cannot go on must name
// "writable", or a writer waits for data that never comes while the peer waits for it.
TEST_F(TlsLinkTest, ABlockedWriteWaitsForWritableAndABlockedReadForReadable) {
  char c = 0;
  EXPECT_LE(m_pClient->Read(&c, 1), 0);
  EXPECT_TRUE(m_pClient->ShouldRetry());
  EXPECT_FALSE(m_pClient->RetryWantsWrite());

  const std::string strChunk(64 * 1024, 'x');
  int nWritten = 0;
  for (int i = 0; i < 1000; ++i) {
    const int nResult = m_pClient->Write(strChunk.data(), static_cast<int>(strChunk.size()));
    if (nResult <= 0) break;
    nWritten += nResult;
  }
  ASSERT_GT(nWritten, 0);
  EXPECT_TRUE(m_pClient->ShouldRetry()) << "the socket filled up";
  EXPECT_TRUE(m_pClient->RetryWantsWrite());

  // Through a connection, the blocked chunk and then a large send complete once a slow reader
  // drains the other end.
  CNetworkConnection conn;
  ASSERT_TRUE(conn.OnConnect(m_pClient));
  std::string strBig(4 * 1024 * 1024, '\0');
  for (std::size_t i = 0; i < strBig.size(); ++i) strBig[i] = static_cast<char>(i * 7 + i / 4096);
  const std::size_t nWanted = static_cast<std::size_t>(nWritten) + strChunk.size() + strBig.size();
  auto reader = std::async(std::launch::async, [&] {
    std::this_thread::sleep_for(50ms);
    std::string strGot;
    std::string strBuffer(256 * 1024, '\0');
    while (strGot.size() < nWanted) {
      const int nResult = m_pServer->Read(strBuffer.data(), static_cast<int>(strBuffer.size()));
      if (nResult > 0) {
        strGot.append(strBuffer.data(), static_cast<std::size_t>(nResult));
        continue;
      }
      if (!CNetworkConnection::IsReadyToRetry(m_pServer.get(), true, 5s)) break;
    }
    return strGot;
  });
  EXPECT_TRUE(conn.SendData(strChunk.data(), static_cast<int>(strChunk.size())));
  EXPECT_TRUE(conn.SendData(strBig.data(), static_cast<int>(strBig.size())));
  const std::string strGot = reader.get();
  ASSERT_EQ(strGot.size(), nWanted);
  EXPECT_EQ(strGot.substr(nWanted - strBig.size()), strBig);
}

// TLS decrypts a whole record at once: the part a read left behind is in the link, not in the
// socket, so a timed read must not wait for the socket to signal it.
TEST_F(TlsLinkTest, BytesTlsAlreadyHoldsAreReadWithoutWaitingOnTheSocket) {
  CNetworkConnection conn;
  ASSERT_TRUE(conn.OnConnect(m_pClient));
  ASSERT_EQ(m_pServer->Write("12345678", 8), 8);
  char acFirst[4] = {};
  ASSERT_TRUE(conn.ReceiveDataWithTimeout(acFirst, 4, 5s));
  EXPECT_EQ(std::string(acFirst, 4), "1234");
  // Readers that poll sockets themselves (the notice threads) ask the connection first.
  EXPECT_TRUE(conn.HasBufferedInput());
  LogCapture capture;
  char acSecond[4] = {};
  ASSERT_TRUE(conn.ReceiveDataWithTimeout(acSecond, 4, 100ms));
  EXPECT_EQ(std::string(acSecond, 4), "5678");
  EXPECT_FALSE(conn.HasBufferedInput());

  ASSERT_EQ(m_pServer->Write("abcdefgh", 8), 8);
  ASSERT_TRUE(conn.ReceiveDataWithClockTimeout(acFirst, 4, 5s));
  ASSERT_TRUE(conn.ReceiveDataWithClockTimeout(acSecond, 4, 100ms));
  EXPECT_EQ(std::string(acFirst, 4) + std::string(acSecond, 4), "abcdefgh");
  EXPECT_TRUE(conn.IsConnected());
}

// The client refuses a link it could not check: no host name to match the certificate against.
TEST(TlsClientContext, ATransportWithoutAHostNameGetsNoTlsLink) {
  TlsTestAuthority ca("Context Test CA");
  auto upContext = CTlsClientContextOpenSSL::CreateWithTrustedCertificates(ca.Trusted());
  ASSERT_NE(upContext, nullptr);
  auto [client, server] = MakeDgramSocketPair();
  LogCapture capture;
  EXPECT_EQ(upContext->CreateClientLink(std::make_shared<CSocketLink>(std::move(client))), nullptr);
  EXPECT_TRUE(capture.Contains("!strHost.empty() is false"));
}

}  // namespace
}  // namespace zt::test
