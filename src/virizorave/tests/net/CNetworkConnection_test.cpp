#include "virizorave/net/CNetworkConnection.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/LogCapture.h"
#include "ztcommon/ZTClock.h"

namespace zt::test {
namespace {

using namespace std::chrono_literals;
using zt::platform::SocketIo;
using zt::platform::TcpSocket;

const uint32_t kLoopback = htonl(INADDR_LOOPBACK);

// A connection linked over 127.0.0.1 to a blocking raw socket that plays the peer.
class NetworkConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int nError = 0;
    TcpSocket listener = TcpSocket::Open(&nError);
    ASSERT_EQ(listener.Bind(kLoopback, 0), 0);
    uint16_t uiPort = 0;
    ASSERT_EQ(listener.GetLocalPort(&uiPort), 0);
    ASSERT_EQ(listener.Listen(), 0);
    TcpSocket client = zt::platform::ConnectTcp(kLoopback, uiPort, 5s, &nError);
    ASSERT_TRUE(client.IsValid()) << nError;
    uint32_t uiAddr = 0;
    uint16_t uiPeerPort = 0;
    m_peer = listener.Accept(&uiAddr, &uiPeerPort, &nError);
    ASSERT_TRUE(m_peer.IsValid()) << nError;
    m_nFd = client.Fd();
    ASSERT_TRUE(m_conn.OnConnect(std::make_shared<CSocketLink>(std::move(client), "127.0.0.1")));
  }

  void PeerSend(const std::string& str) {
    std::size_t nDone = 0;
    while (nDone < str.size()) {
      const SocketIo io = m_peer.Send(str.data() + nDone, str.size() - nDone);
      ASSERT_EQ(io.eStatus, SocketIo::Status::Done);
      nDone += io.nBytes;
    }
  }

  std::string PeerReceive(std::size_t nBytes) {
    std::string str(nBytes, '\0');
    std::size_t nDone = 0;
    while (nDone < nBytes) {
      const SocketIo io = m_peer.Receive(str.data() + nDone, nBytes - nDone);
      if (io.eStatus != SocketIo::Status::Done) break;
      nDone += io.nBytes;
    }
    str.resize(nDone);
    return str;
  }

  void PeerReset() {
    const linger zeroLinger{1, 0};
    ::setsockopt(m_peer.Fd(), SOL_SOCKET, SO_LINGER, &zeroLinger, sizeof(zeroLinger));
    m_peer.Close();
  }

  ManualClock m_clock;
  CNetworkConnection m_conn{m_clock};
  TcpSocket m_peer;
  int m_nFd = -1;
};

TEST_F(NetworkConnectionTest, BytesGoBothWaysAndAreCounted) {
  EXPECT_TRUE(m_conn.IsConnected());
  EXPECT_EQ(m_conn.GetConnectedHost(), "127.0.0.1");
  EXPECT_EQ(m_conn.GetSocket(), m_nFd);
  EXPECT_FALSE(m_conn.GetTimeDisconnected());

  ASSERT_TRUE(m_conn.SendData("ping", 4));
  EXPECT_EQ(PeerReceive(4), "ping");
  PeerSend("pong!");
  char abyBuffer[5] = {};
  ASSERT_TRUE(m_conn.ReceiveData(abyBuffer, 2));
  ASSERT_TRUE(m_conn.ReceiveDataWithTimeout(abyBuffer + 2, 3, 5s));
  EXPECT_EQ(std::string(abyBuffer, 5), "pong!");
  EXPECT_EQ(m_conn.GetBytesSent(), 4);
  EXPECT_EQ(m_conn.GetBytesReceived(), 5);
}

// Far more than the socket buffers hold: the writer must wait for room, the reader for data.
TEST_F(NetworkConnectionTest, LargeTransfersWaitForTheSocketInBothDirections) {
  std::string strData(8 * 1024 * 1024, '\0');
  for (std::size_t i = 0; i < strData.size(); ++i) strData[i] = static_cast<char>(i * 7 + i / 4096);
  auto echoed = std::async(std::launch::async, [&] {
    const std::string str = PeerReceive(strData.size());
    PeerSend(str);
    return str.size();
  });
  ASSERT_TRUE(m_conn.SendData(strData.data(), static_cast<int>(strData.size())));
  std::string strBack(strData.size(), '\0');
  ASSERT_TRUE(m_conn.ReceiveData(strBack.data(), static_cast<int>(strBack.size())));
  EXPECT_EQ(echoed.get(), strData.size());
  EXPECT_TRUE(strBack == strData);
}

TEST_F(NetworkConnectionTest, APeerThatClosesDisconnectsOnceAndKeepsTheSocketHandle) {
  LogCapture capture;
  m_clock.Advance(3s);
  const auto now = m_clock.Now();
  m_peer.Close();
  char c = 0;
  EXPECT_FALSE(m_conn.ReceiveData(&c, 1));
  EXPECT_TRUE(capture.Contains("Operation failed"));
  EXPECT_TRUE(capture.Contains("Unable to receive data."));
  EXPECT_FALSE(m_conn.IsConnected());
  EXPECT_EQ(m_conn.GetConnectedHost(), "");
  EXPECT_EQ(m_conn.GetSocket(), m_nFd);
  EXPECT_EQ(m_conn.GetTimeDisconnected(), now);

  // Without a link a call only fails.
  EXPECT_FALSE(m_conn.SendData("x", 1));
  EXPECT_FALSE(m_conn.ReceiveDataWithTimeout(&c, 1, 5s));
  EXPECT_EQ(capture.Count("m_pBIO is NULL"), 2u);
  std::size_t nDisconnects = 0;
  for (const LogRecord& record : capture.Records()) {
    if (record.strText.ends_with(" - Disconnect")) {
      ++nDisconnects;
      EXPECT_EQ(record.strSource, "Virizorave");
      EXPECT_EQ(record.nLevel, 7);
      EXPECT_EQ(record.strFunction, "CNetworkConnection::OnDisconnect");
    }
  }
  EXPECT_EQ(nDisconnects, 1u);
}

TEST_F(NetworkConnectionTest, ACutLinkFailsTheWriterAndDisconnects) {
  LogCapture capture;
  PeerReset();
  const std::string strChunk(64 * 1024, 'x');
  bool bSent = true;
  for (int i = 0; i < 200 && bSent; ++i) bSent = m_conn.SendData(strChunk.data(), static_cast<int>(strChunk.size()));
  EXPECT_FALSE(bSent);
  EXPECT_TRUE(capture.Contains("Unable to send data."));
  EXPECT_FALSE(m_conn.IsConnected());
  ASSERT_TRUE(m_conn.GetTimeDisconnected());
}

TEST_F(NetworkConnectionTest, ArgumentChecksFailWithoutDisconnecting) {
  LogCapture capture;
  char c = 0;
  EXPECT_TRUE(m_conn.ReceiveDataWithTimeout(&c, 0, 5s));
  EXPECT_FALSE(m_conn.SendData("x", 0));
  EXPECT_FALSE(m_conn.SendData(nullptr, 1));
  EXPECT_FALSE(m_conn.OnConnect(nullptr));
  EXPECT_TRUE(capture.Contains("numBytes > 0 is false"));
  EXPECT_TRUE(capture.Contains("Handed in NULL pvData"));
  EXPECT_TRUE(capture.Contains("Handed in NULL pBIO"));
  EXPECT_TRUE(m_conn.IsConnected());
  for (const LogRecord& record : capture.Records()) EXPECT_EQ(record.strSource, "Verification");
}

TEST_F(NetworkConnectionTest, ASilentPeerTimesOutAReadWithALimit) {
  LogCapture capture;
  PeerSend("ab");
  char abyBuffer[3] = {};
  EXPECT_FALSE(m_conn.ReceiveDataWithTimeout(abyBuffer, 3, 20ms));
  EXPECT_TRUE(capture.Contains("Timed out waiting for data on socket " + std::to_string(m_nFd)));
  EXPECT_FALSE(m_conn.IsConnected());
  EXPECT_EQ(m_conn.GetBytesReceived(), 2);
}

TEST_F(NetworkConnectionTest, LinesEndAtLFWithAnOptionalCR) {
  struct Case {
    const char* szSent;
    bool bOk;
    const char* szLine;
    const char* szError;
  };
  const Case cases[] = {
      {"plain\n", true, "plain", nullptr},
      {"crlf\r\n", true, "crlf", nullptr},
      {"\n", true, "", nullptr},
      {"two\r\r\n", false, "two", "Received two CR characters in a row."},
      {"lone\rx\n", false, "lone", "Received CR not followed by LF."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szSent);
    LogCapture capture;
    PeerSend(c.szSent);
    std::string strLine = "kept:";
    EXPECT_EQ(m_conn.ReceiveLine(strLine, 5s), c.bOk);
    EXPECT_EQ(strLine, std::string("kept:") + c.szLine);
    if (c.szError) {
      EXPECT_TRUE(capture.Contains(c.szError));
      // Drain what the failed line left unread.
      std::string strRest;
      m_conn.ReceiveLine(strRest, 5s);
    }
  }
}

TEST_F(NetworkConnectionTest, AnEndlessLineDropsThePeer) {
  LogCapture capture;
  PeerSend(std::string(CNetworkConnection::MAX_LINE_LENGTH + 1, 'a'));
  std::string strLine;
  EXPECT_FALSE(m_conn.ReceiveLine(strLine, 5s));
  EXPECT_EQ(strLine.size(), CNetworkConnection::MAX_LINE_LENGTH);
  EXPECT_TRUE(capture.Contains("Received line longer than 8192 bytes."));
  EXPECT_FALSE(m_conn.IsConnected());
}

TEST_F(NetworkConnectionTest, ADatagramSizeAboveTheCapDropsThePeer) {
  LogCapture capture;
  m_conn.SetAddress(CNetAddress("127.0.0.1", 4000));
  EXPECT_TRUE(m_conn.AcceptIncomingDatagramSize(CNetworkConnection::MAX_INCOMING_DATAGRAM_SIZE));
  EXPECT_TRUE(m_conn.IsConnected());
  EXPECT_FALSE(m_conn.AcceptIncomingDatagramSize(CNetworkConnection::MAX_INCOMING_DATAGRAM_SIZE + 1));
  EXPECT_TRUE(capture.Contains("Peer 127.0.0.1:4000 announced a datagram of 33554433 bytes; at most 33554432 are accepted."));
  EXPECT_FALSE(m_conn.IsConnected());
}

// --- HTTP CONNECT ---------------------------------------------------------------------------------

TEST_F(NetworkConnectionTest, AProxyReplyGivesVersionStatusReasonAndTrimmedHeaders) {
  LogCapture capture;
  PeerSend("HTTP/1.0 407 Proxy Authentication Required\r\n"
           "Proxy-Authenticate:  Basic realm=\"x\" \t\r\n"
           "no colon here\r\n"
           "Empty: \t \r\n"
           "Via: first\r\n"
           "Via: second\r\n"
           "\r\n");
  CNetworkConnection::HTTPResponse response;
  response.m_mapHeaders["Stale"] = "dropped";
  ASSERT_TRUE(m_conn.MakeHTTPConnectRequest("game.example:443", response, 5s));
  EXPECT_EQ(PeerReceive(std::strlen("CONNECT game.example:443 HTTP/1.1\r\n\r\n")), "CONNECT game.example:443 HTTP/1.1\r\n\r\n");
  EXPECT_EQ(response.m_nVersion, 10);
  EXPECT_EQ(response.m_nStatusCode, 407);
  EXPECT_EQ(response.m_strReason, "Proxy Authentication Required");
  const std::unordered_map<std::string, std::string> expected{
      {"Proxy-Authenticate", "Basic realm=\"x\""}, {"Empty", ""}, {"Via", "second"}};
  EXPECT_EQ(response.m_mapHeaders, expected);
  EXPECT_TRUE(capture.Contains("Invalid HTTP header line: no colon here"));
  EXPECT_TRUE(capture.Contains("Sending request: CONNECT game.example:443 HTTP/1.1\r\n\r\n"));
}

TEST_F(NetworkConnectionTest, CredentialsAreSentButNeverLogged) {
  LogCapture capture;
  PeerSend("HTTP/1.1 200\n\n");
  CNetworkConnection::HTTPResponse response;
  ASSERT_TRUE(m_conn.MakeHTTPConnectRequest("h:443", response, 5s, "user", "pass"));
  const std::string strExpected = "CONNECT h:443 HTTP/1.1\r\nProxy-Authorization: Basic dXNlcjpwYXNz\r\n\r\n";
  EXPECT_EQ(PeerReceive(strExpected.size()), strExpected);
  EXPECT_EQ(response.m_nVersion, 11);
  EXPECT_EQ(response.m_nStatusCode, 200);
  EXPECT_EQ(response.m_strReason, "");
  for (const std::string& strText : capture.Texts()) {
    EXPECT_EQ(strText.find("dXNlcjpwYXNz"), std::string::npos) << strText;
    EXPECT_EQ(strText.find("Proxy-Authorization"), std::string::npos) << strText;
  }
}

TEST_F(NetworkConnectionTest, MalformedFirstLinesFail) {
  struct Case {
    const char* szLine;
    const char* szError;
  };
  const Case cases[] = {
      {"HTTP/1.1 200x OK", "Received first response line with poorly formatted response: HTTP/1.1 200x OK"},
      {"HTTP/2.0 200 OK", "Received first response line with no HTTP version: HTTP/2.0 200 OK"},
      {"http/1.1 200 OK", "Received first response line with no HTTP version: http/1.1 200 OK"},
      {"HTTP/1.1 20", "Received first response line with no response code: HTTP/1.1 20"},
      {"HTTP/1.1 2x0 OK", "Received first response line with non-numeric response code: HTTP/1.1 2x0 OK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szLine);
    LogCapture capture;
    PeerSend(std::string(c.szLine) + "\r\n");
    CNetworkConnection::HTTPResponse response;
    EXPECT_FALSE(m_conn.MakeHTTPConnectRequest("h:443", response, 5s));
    EXPECT_TRUE(capture.Contains(c.szError));
    PeerReceive(std::strlen("CONNECT h:443 HTTP/1.1\r\n\r\n"));
  }
  EXPECT_TRUE(m_conn.IsConnected());
}

TEST_F(NetworkConnectionTest, AProxyThatSendsHeadersWithoutEndIsDropped) {
  LogCapture capture;
  std::string strReply = "HTTP/1.1 200 OK\n";
  for (std::size_t i = 0; i <= CNetworkConnection::MAX_HTTP_HEADERS; ++i) strReply += "X: y\n";
  PeerSend(strReply);
  CNetworkConnection::HTTPResponse response;
  EXPECT_FALSE(m_conn.MakeHTTPConnectRequest("h:443", response, 5s));
  EXPECT_TRUE(capture.Contains("Received more than 100 header lines."));
  EXPECT_FALSE(m_conn.IsConnected());
}

TEST(Base64, EncodesWithPaddingOnOneLine) {
  struct Case {
    std::string strIn;
    std::string strOut;
  };
  const Case cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                        {"foo", "Zm9v"}, {"user:pass", "dXNlcjpwYXNz"}, {std::string(100, '\xff'), ""}};
  for (const Case& c : cases) {
    std::string strOut = "old";
    ASSERT_TRUE(Base64Encode(c.strIn, strOut));
    if (c.strIn.size() == 100) {
      EXPECT_EQ(strOut.size(), 136u);
      EXPECT_EQ(strOut.find('\n'), std::string::npos);
      EXPECT_TRUE(strOut.ends_with("/w=="));
    } else {
      EXPECT_EQ(strOut, c.strOut);
    }
  }
}

// --- Bookkeeping ----------------------------------------------------------------------------------

TEST(NetworkConnectionBookkeeping, KeepAlivesFallDueAfter50MillisecondsOfTheClock) {
  ManualClock clock;
  CNetworkConnection conn(clock);
  EXPECT_FALSE(conn.IsKeepAliveDue());
  clock.Advance(CNetworkConnection::KEEP_ALIVE_INTERVAL - 1us);
  EXPECT_FALSE(conn.IsKeepAliveDue());
  clock.Advance(1us);
  EXPECT_TRUE(conn.IsKeepAliveDue());
  EXPECT_TRUE(conn.ResetKeepAliveTime());
  EXPECT_FALSE(conn.IsKeepAliveDue());
}

TEST(NetworkConnectionBookkeeping, TheReadyToSendCountNeverGoesBelowZero) {
  LogCapture capture;
  CNetworkConnection conn;
  EXPECT_TRUE(conn.IncReadyToSendCount());
  EXPECT_TRUE(conn.IncReadyToSendCount());
  EXPECT_TRUE(conn.DecReadyToSendCount());
  EXPECT_TRUE(conn.DecReadyToSendCount());
  EXPECT_FALSE(conn.DecReadyToSendCount());
  EXPECT_EQ(conn.GetReadyToSendCount(), 0u);
  EXPECT_TRUE(capture.Contains("m_uReadyToSendCount > 0 is false"));
}

TEST(NetworkConnectionBookkeeping, ANewConnectionHasNoLinkAndNoDisconnectTime) {
  LogCapture capture;
  CNetworkConnection conn;
  EXPECT_FALSE(conn.IsConnected());
  EXPECT_EQ(conn.GetSocket(), -1);
  EXPECT_FALSE(conn.GetTimeDisconnected());
  char c = 0;
  EXPECT_FALSE(conn.ReceiveDataWithTimeout(&c, 1, 10s)) << "fails at once rather than waiting";
  EXPECT_TRUE(capture.Contains("m_pBIO is NULL"));
  EXPECT_FALSE(conn.GetTimeDisconnected());
}

TEST(NetworkConnectionThreads, ReadyToSendCountsFromManyThreadsAddUp) {
  CNetworkConnection conn;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) conn.IncReadyToSendCount();
      for (int i = 0; i < 1000; ++i) conn.DecReadyToSendCount();
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(conn.GetReadyToSendCount(), 0u);
}

// A reader waiting for data must not keep writers off the link: the peer answers only what the
// writer sends while the reader waits.
TEST_F(NetworkConnectionTest, AWaitingReaderLetsAWriterThrough) {
  std::promise<std::string> received;
  std::thread reader([&] {
    char abyBuffer[4] = {};
    received.set_value(m_conn.ReceiveData(abyBuffer, 4) ? std::string(abyBuffer, 4) : "failed");
  });
  std::this_thread::sleep_for(20ms);  // the reader is (almost surely) waiting by now
  ASSERT_TRUE(m_conn.SendData("ask?", 4));
  EXPECT_EQ(PeerReceive(4), "ask?");
  PeerSend("ans!");
  auto future = received.get_future();
  EXPECT_EQ(future.get(), "ans!");
  reader.join();
}

// Dropping the link from another thread wakes a waiting reader at once; it finds the link gone
// and does not disconnect a second time.
TEST_F(NetworkConnectionTest, ADisconnectWakesAWaitingReader) {
  LogCapture capture;
  std::atomic<bool> bDone{false};
  std::thread reader([&] {
    char c = 0;
    EXPECT_FALSE(m_conn.ReceiveData(&c, 1));
    bDone = true;
  });
  std::this_thread::sleep_for(20ms);
  m_conn.OnDisconnect();
  reader.join();
  EXPECT_TRUE(bDone);
  std::size_t nDisconnects = 0;
  for (const std::string& strText : capture.Texts()) nDisconnects += strText.ends_with(" - Disconnect");
  EXPECT_EQ(nDisconnects, 1u);
}

// --- TLS layering ---------------------------------------------------------------------------------

// A layer whose handshake never finishes and reports that a wait would help; each attempt costs a
// second of the test clock.
class StalledLayer : public CTlsClientContext {
 public:
  explicit StalledLayer(ManualClock& rClock, bool bCreates) : m_rClock(rClock), m_bCreates(bCreates) {}
  NetLinkPtr CreateClientLink(NetLinkPtr pTransport) const override {
    if (!m_bCreates) return nullptr;
    class Link : public CNetLink {
     public:
      Link(NetLinkPtr p, ManualClock& rClock) : m_p(std::move(p)), m_rClock(rClock) {}
      int Read(void* pv, int n) override { return m_p->Read(pv, n); }
      int Write(const void* pv, int n) override { return m_p->Write(pv, n); }
      bool ShouldRetry() const override { return true; }
      bool RetryWantsWrite() const override { return true; }
      int DoHandshake() override {
        m_rClock.Advance(1s);
        return 0;
      }
      int GetFd() const override { return m_p->GetFd(); }
      std::string GetConnectedHost() const override { return m_p->GetConnectedHost(); }
      void Shutdown() override { m_p->Shutdown(); }

     private:
      NetLinkPtr m_p;
      ManualClock& m_rClock;
    };
    return std::make_shared<Link>(std::move(pTransport), m_rClock);
  }

 private:
  ManualClock& m_rClock;
  bool m_bCreates;
};

TEST(NetworkConnectionTls, AStalledHandshakeTimesOutOnTheConnectionsClock) {
  LogCapture capture;
  int nError = 0;
  TcpSocket listener = TcpSocket::Open(&nError);
  ASSERT_EQ(listener.Bind(kLoopback, 0), 0);
  uint16_t uiPort = 0;
  ASSERT_EQ(listener.GetLocalPort(&uiPort), 0);
  ASSERT_EQ(listener.Listen(), 0);

  ManualClock clock;
  CNetworkConnection conn(clock);
  for (bool bCreates : {false, true}) {
    TcpSocket client = zt::platform::ConnectTcp(kLoopback, uiPort, 5s, &nError);
    ASSERT_TRUE(client.IsValid());
    StalledLayer layer(clock, bCreates);
    EXPECT_FALSE(conn.OnConnect(std::make_shared<CSocketLink>(std::move(client)), &layer));
    EXPECT_FALSE(conn.IsConnected());
  }
  EXPECT_TRUE(capture.Contains("Creation of pBIOSSL failed"));
  EXPECT_TRUE(capture.Contains("Timed out doing SSL handshake"));
}

// --- Network service ------------------------------------------------------------------------------

TEST(NetworkService, StartsAndStopsCountedAndLooksUpOnlyWhileStarted) {
  LogCapture capture;
  ASSERT_EQ(CNetworkService::GetRefCount(), 0);
  EXPECT_FALSE(CNetworkService::CleanupService());
  EXPECT_TRUE(capture.Contains("s_nRefCount > 0 is false"));
  EXPECT_EQ(CNetworkService::GetRefCount(), 0);

  EXPECT_EQ(CNetworkService::LookupAddress("127.0.0.1"), 0u);
  EXPECT_TRUE(capture.Contains("WinSock is not initialized."));

  EXPECT_TRUE(CNetworkService::InitService());
  EXPECT_TRUE(CNetworkService::InitService());
  EXPECT_EQ(CNetworkService::LookupAddress("127.0.0.1"), kLoopback);
  EXPECT_EQ(CNetworkService::LookupAddress(""), INADDR_NONE);
  EXPECT_TRUE(CNetworkService::CleanupService());
  EXPECT_EQ(CNetworkService::GetRefCount(), 1);
  EXPECT_TRUE(CNetworkService::CleanupService());
  EXPECT_EQ(CNetworkService::GetRefCount(), 0);
}

}  // namespace
}  // namespace zt::test
