#include "virizorave/net/NetworkHandshake.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>

#include "testsupport/LogCapture.h"
#include "virizorave/tests/net/DatagramTestSupport.h"

namespace zt::test {
namespace {

using namespace std::chrono_literals;
using namespace NetworkHandshake;
constexpr uint32_t kPos = s_uiPositiveHeader;
constexpr uint32_t kNeg = s_uiNegativeHeader;
constexpr uint32_t kVersion = 0x01000101;
constexpr uint32_t kInvalid = CDatagramConnection::INVALID_DATAGRAM_ID;

std::string PocketField(const std::string& strPocketID) {
  return DgramWords({0, static_cast<uint32_t>(strPocketID.size())}) + strPocketID;
}

std::string Offer(std::initializer_list<uint32_t> versions) {
  std::string str = DgramWords({kPos, static_cast<uint32_t>(versions.size())});
  for (uint32_t u : versions) str += DgramWords({u});
  return str;
}

struct AcceptResult {
  bool bOk = false;
  bool bIsReconnect = false;
  uint32_t uiReconnectID = 0xAAAAAAAA;
  uint32_t uiLastReceived = 0xBBBBBBBB;
};

AcceptResult Accept(CDatagramConnection& rConn) {
  AcceptResult result;
  result.bOk = NetworkHandshake_Accept(&rConn, &result.bIsReconnect, &result.uiReconnectID, &result.uiLastReceived);
  return result;
}

// --- the accepting side, against a client played by hand ----------------------------------------

class HandshakeAcceptTest : public DatagramPeerFixture {};

TEST(HandshakeAccept, ANewLinkIsAnsweredWithTheVersionAndAFreshToken) {
  for (const std::string strPocketID : {"", "pocket-7"}) {
    SCOPED_TRACE(strPocketID);
    LogCapture capture;
    DatagramPeerLink link;
    link.Open();
    link.PeerSend(PocketField(strPocketID) + Offer({kVersion}) + DgramWords({0}));
    const AcceptResult result = Accept(*link.m_upConn);
    ASSERT_TRUE(result.bOk);
    EXPECT_FALSE(result.bIsReconnect);
    EXPECT_EQ(result.uiReconnectID, 0xAAAAAAAAu) << "untouched on a new link";
    EXPECT_EQ(result.uiLastReceived, 0xBBBBBBBBu);
    const uint32_t uiToken = link.m_upConn->GetReconnectID();
    EXPECT_NE(uiToken, 0u);
    EXPECT_NE(uiToken, static_cast<uint32_t>(link.m_nFd)) << "a token, not the descriptor";
    EXPECT_EQ(link.PeerReceive(16), DgramWords({kPos, kVersion, kPos, uiToken}));
    EXPECT_EQ(link.m_upConn->GetVersion(), kVersion);
    EXPECT_TRUE(capture.Contains("Received 1 versions."));
    EXPECT_TRUE(capture.Contains("Sent version 1.0.1.1"));
  }
}

TEST(HandshakeAccept, EachNewLinkDrawsItsOwnToken) {
  uint32_t auiTokens[2] = {};
  for (uint32_t& rToken : auiTokens) {
    DatagramPeerLink link;
    link.Open();
    link.PeerSend(PocketField("p") + Offer({kVersion}) + DgramWords({0}));
    ASSERT_TRUE(Accept(*link.m_upConn).bOk);
    rToken = link.m_upConn->GetReconnectID();
  }
  EXPECT_NE(auiTokens[0], auiTokens[1]);
}

TEST_F(HandshakeAcceptTest, APocketIdOfAnotherFormatVersionIsRefused) {
  LogCapture capture;
  PeerSend(DgramWords({1, 0}));
  EXPECT_FALSE(Accept(*m_upConn).bOk);
  EXPECT_TRUE(capture.Contains("Unknown version '1'"));
  const auto records = capture.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].strSource, "Virizorave");
  EXPECT_EQ(records[0].nLevel, 1);
}

TEST(HandshakeAccept, APeerBeyondACapIsDroppedUnanswered) {
  struct Case {
    const char* szName;
    std::string strSent;
    const char* szLog;
  };
  const Case cases[] = {
      {"no versions", PocketField("p") + DgramWords({kPos, 0}), "objHandshake.m_uiVersionCount > 0 is false"},
      {"513 versions", PocketField("p") + DgramWords({kPos, 513}),
       "objHandshake.m_uiVersionCount <= s_uiMaxVersions is false"},
      {"long pocket id", DgramWords({0, s_uiMaxPocketIDLength + 1}),
       "Received a pocket id of 4097 bytes; at most 4096 are accepted."},
      {"huge pocket id", DgramWords({0, 0xFFFFFFFF}),
       "Received a pocket id of 4294967295 bytes; at most 4096 are accepted."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    LogCapture capture;
    DatagramPeerLink link;
    link.Open();
    link.PeerSend(c.strSent);
    EXPECT_FALSE(Accept(*link.m_upConn).bOk);
    EXPECT_TRUE(capture.Contains(c.szLog));
    EXPECT_FALSE(link.m_upConn->IsConnected());
    EXPECT_EQ(link.PeerReceiveToEnd(), "");
  }
}

TEST(HandshakeAccept, TheLargestSupportedOfferedVersionIsChosen) {
  struct Case {
    const char* szName;
    std::string strOffer;
    std::string strAnswer;
    uint32_t uiRecorded;
  };
  const Case cases[] = {
      {"only the supported one", Offer({kVersion}), DgramWords({kPos, kVersion}), kVersion},
      {"among larger and smaller unknown ones", Offer({0xFF000000, 0x00000001, kVersion, 0x01000100}),
       DgramWords({kPos, kVersion}), kVersion},
      {"none supported", Offer({0x02000000, 0x00000001}), DgramWords({kNeg, 0}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    DatagramPeerLink link;
    link.Open();
    link.m_upConn->SetVersion(0x77);
    link.PeerSend(PocketField("p") + c.strOffer);
    link.PeerEndSending();  // the client ends the link after reading the answer
    EXPECT_FALSE(Accept(*link.m_upConn).bOk) << "the state read finds the end";
    EXPECT_EQ(link.PeerReceive(8), c.strAnswer);
    EXPECT_EQ(link.m_upConn->GetVersion(), c.uiRecorded);
  }
}

TEST_F(HandshakeAcceptTest, AnUnknownConnectionStateIsAnsweredNegatively) {
  LogCapture capture;
  PeerSend(PocketField("p") + Offer({kVersion}) + DgramWords({2}));
  EXPECT_FALSE(Accept(*m_upConn).bOk);
  EXPECT_TRUE(capture.Contains("Unexpected connection state 2"));
  EXPECT_EQ(PeerReceive(12), DgramWords({kPos, kVersion, kNeg}));
}

// The state word alone marks a resume: the quoted token is negative as a signed word.
TEST_F(HandshakeAcceptTest, AResumeReportsTheQuotedTokenAndWaitsForTheResumePass) {
  PeerSend(PocketField("p") + Offer({kVersion}) + DgramWords({1, 0xDEADBEEF, 41}));
  const AcceptResult result = Accept(*m_upConn);
  ASSERT_TRUE(result.bOk);
  EXPECT_TRUE(result.bIsReconnect);
  EXPECT_EQ(result.uiReconnectID, 0xDEADBEEFu);
  EXPECT_EQ(result.uiLastReceived, 41u);
  EXPECT_EQ(PeerReceive(8), DgramWords({kPos, kVersion}));

  // Nothing came in between: the confirmation is the next thing the client reads.
  ASSERT_TRUE(NetworkHandshake_ConfirmReconnect(m_upConn.get(), 41));
  const uint32_t uiNewToken = m_upConn->GetReconnectID();
  EXPECT_NE(uiNewToken, 0u);
  EXPECT_EQ(PeerReceive(12), DgramWords({kPos, uiNewToken, kInvalid}));
  ASSERT_TRUE(NetworkHandshake_RejectReconnect(m_upConn.get()));
  EXPECT_EQ(PeerReceive(4), DgramWords({kNeg}));
}

TEST(HandshakeArguments, MissingArgumentsAreNamed) {
  LogCapture capture;
  uint32_t uiID = 0;
  bool bReconnect = false;
  EXPECT_EQ(NetworkHandshake_Connect(nullptr, "p", &uiID), CONNECTION_FAILED);
  EXPECT_TRUE(capture.Contains("Handed in NULL pConnection"));
  auto upConn = std::make_unique<CDatagramConnection>();
  EXPECT_EQ(NetworkHandshake_Reconnect(upConn.get(), "p", 1, nullptr), CONNECTION_FAILED);
  EXPECT_TRUE(capture.Contains("Handed in NULL puiNewReconnectID"));
  EXPECT_FALSE(NetworkHandshake_Accept(upConn.get(), &bReconnect, nullptr, &uiID));
  EXPECT_TRUE(capture.Contains("Handed in NULL puiReconnectID"));
}

// --- the connecting side, against a server played by hand ---------------------------------------

class HandshakeClientTest : public DatagramPeerFixture {};

TEST_F(HandshakeClientTest, ANewLinkSendsPocketIdOfferAndStateAndKeepsTheToken) {
  LogCapture capture;
  PeerSend(DgramWords({kPos, kVersion, kPos, 0x12345678}));
  uint32_t uiReconnectID = 0;
  EXPECT_EQ(NetworkHandshake_Connect(m_upConn.get(), "pocket-7", &uiReconnectID), CONNECTION_ACCEPTED);
  EXPECT_EQ(uiReconnectID, 0x12345678u);
  EXPECT_EQ(m_upConn->GetVersion(), kVersion);
  const std::string strExpected = PocketField("pocket-7") + Offer({kVersion}) + DgramWords({0});
  EXPECT_EQ(PeerReceive(strExpected.size()), strExpected);
  EXPECT_TRUE(capture.Contains("Received version 1.0.1.1"));
  EXPECT_TRUE(capture.Contains("Received reconnect ID 305419896 from remote"));
}

TEST(HandshakeClient, TheServersAnswerDecidesTheResult) {
  struct Case {
    const char* szName;
    std::string strAnswer;
    EConnectResult eResult;
    const char* szLog;
  };
  const Case cases[] = {
      {"no common version", DgramWords({kNeg, 0}), CONNECTION_REJECTED,
       "objResponse.m_uiHeader == s_uiPositiveHeader is false"},
      {"a version the client lacks", DgramWords({kPos, 0x02000000}), CONNECTION_FAILED,
       "rSetValidVersions.find(objVersion) != rSetValidVersions.end() is false"},
      {"state refused", DgramWords({kPos, kVersion, kNeg}), CONNECTION_REJECTED,
       "Received negative response 0x4B48534E to connection state."},
      {"link ends before the token", DgramWords({kPos, kVersion, kPos}), CONNECTION_FAILED,
       "Call pConnection->ReceiveDataWithTimeout(puiReconnectID, sizeof(uint32_t), "
       "CNetworkConnection::HANDSHAKE_TIMEOUT) failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    LogCapture capture;
    DatagramPeerLink link;
    link.Open();
    link.PeerSend(c.strAnswer);
    link.PeerEndSending();
    uint32_t uiID = 0x5555;
    EXPECT_EQ(NetworkHandshake_Connect(link.m_upConn.get(), "", &uiID), c.eResult);
    EXPECT_TRUE(capture.Contains(c.szLog));
  }
}

TEST_F(HandshakeClientTest, ARefusedResumeKeepsTheTokenAndLogsTheResult) {
  LogCapture capture;
  PeerSend(DgramWords({kPos, kVersion, kNeg}));
  uint32_t uiID = 0x5555;
  EXPECT_EQ(NetworkHandshake_Reconnect(m_upConn.get(), "p", 0x1234, &uiID), CONNECTION_REJECTED);
  EXPECT_EQ(uiID, 0x5555u);
  EXPECT_TRUE(capture.Contains("eResult=3"));
  const std::string strExpected = PocketField("p") + Offer({kVersion}) + DgramWords({1, 0x1234, kInvalid});
  EXPECT_EQ(PeerReceive(strExpected.size()), strExpected);
}

// The server's resume pass answers within the client's 5 seconds, or the client gives up; the time
// is the connection's clock, moved by the peer once the client has sent its state.
TEST_F(HandshakeClientTest, AResumeAnswerWithinFiveSecondsIsAccepted) {
  PeerSend(DgramWords({kPos, kVersion}));
  auto result = std::async(std::launch::async, [&] {
    uint32_t uiNewID = 0;
    const EConnectResult eResult = NetworkHandshake_Reconnect(m_upConn.get(), "", 0xCAFE0001, &uiNewID);
    return std::make_pair(eResult, uiNewID);
  });
  const std::string strSent = PeerReceive(8 + 12 + 12);
  EXPECT_EQ(strSent.substr(20), DgramWords({1, 0xCAFE0001, kInvalid}));
  m_clock.Advance(4s);
  PeerSend(DgramWords({kPos, 0x0BADF00D, kInvalid}));
  const auto [eResult, uiNewID] = result.get();
  EXPECT_EQ(eResult, CONNECTION_ACCEPTED);
  EXPECT_EQ(uiNewID, 0x0BADF00Du);
}

TEST_F(HandshakeClientTest, AResumeAnswerLaterThanFiveSecondsFails) {
  LogCapture capture;
  PeerSend(DgramWords({kPos, kVersion}));
  auto result = std::async(std::launch::async, [&] {
    uint32_t uiNewID = 0x5555;
    const EConnectResult eResult = NetworkHandshake_Reconnect(m_upConn.get(), "", 0xCAFE0001, &uiNewID);
    return std::make_pair(eResult, uiNewID);
  });
  PeerReceive(8 + 12 + 12);
  const auto start = m_clock.Now();
  while (result.wait_for(5ms) != std::future_status::ready) {
    ASSERT_LT(m_clock.Now() - start, 1000s) << "the client never gave up";
    m_clock.Advance(1s);
  }
  const auto [eResult, uiNewID] = result.get();
  EXPECT_EQ(eResult, CONNECTION_FAILED);
  EXPECT_EQ(uiNewID, 0x5555u);
  EXPECT_GE(m_clock.Now() - start, CNetworkConnection::HANDSHAKE_TIMEOUT);
  EXPECT_TRUE(capture.Contains("Timed out waiting for data on socket " + std::to_string(m_nFd)));
  EXPECT_TRUE(capture.Contains("eResult=2"));
  EXPECT_FALSE(m_upConn->IsConnected());
}

// --- both sides ---------------------------------------------------------------------------------

// A client and a server connection exchange datagrams, lose the link and resume it: the client
// quotes its token, the server confirms with a new one, and each side sends again exactly what
// the other had not received.
TEST(HandshakeBothSides, AResumedLinkDeliversWhatWasLostExactlyOnce) {
  ManualClock clock;
  auto upClient = std::make_unique<CDatagramConnection>(clock);
  auto upServer = std::make_unique<CDatagramConnection>(clock);
  auto link = [](CDatagramConnection& rClient, CDatagramConnection& rServer) {
    auto [client, server] = MakeDgramSocketPair();
    ASSERT_TRUE(rClient.OnConnect(std::make_shared<CSocketLink>(std::move(client))));
    ASSERT_TRUE(rServer.OnConnect(std::make_shared<CSocketLink>(std::move(server))));
  };
  link(*upClient, *upServer);

  auto connected = std::async(std::launch::async, [&] {
    uint32_t uiID = 0;
    const EConnectResult eResult = NetworkHandshake_Connect(upClient.get(), "pocket-7", &uiID);
    return std::make_pair(eResult, uiID);
  });
  const AcceptResult accepted = Accept(*upServer);
  ASSERT_TRUE(accepted.bOk);
  EXPECT_FALSE(accepted.bIsReconnect);
  const auto [eConnect, uiToken] = connected.get();
  ASSERT_EQ(eConnect, CONNECTION_ACCEPTED);
  EXPECT_EQ(uiToken, upServer->GetReconnectID());

  // The server sends two datagrams; the client reads only the first before the link drops.
  auto frame = [](CDatagramConnection& rConn, const std::string& strBody) {
    CDoubleBufferedStream& rStream = rConn.GetOutgoingStream();
    ASSERT_TRUE(rStream.StartWritingDatagram({5, static_cast<uint32_t>(strBody.size())}));
    ASSERT_TRUE(rStream.WriteDatagramBody(strBody.data(), strBody.size()));
    ASSERT_TRUE(rStream.FinishWritingDatagram());
    rConn.IncReadyToSendCount();
  };
  frame(*upServer, "first");
  frame(*upServer, "second");
  ASSERT_TRUE(upServer->SendMessages());
  ASSERT_TRUE(upClient->RecvMsg());
  EXPECT_EQ(upClient->GetLastDatagramIDReceived(), 0u);
  upClient->OnDisconnect();
  upServer->OnDisconnect();

  // The resume arrives on a fresh server connection; the old one takes its link over.
  auto upFresh = std::make_unique<CDatagramConnection>(clock);
  link(*upClient, *upFresh);
  auto resumed = std::async(std::launch::async, [&] {
    uint32_t uiNewID = 0;
    const EConnectResult eResult = NetworkHandshake_Reconnect(upClient.get(), "pocket-7", uiToken, &uiNewID);
    return std::make_pair(eResult, uiNewID);
  });
  const AcceptResult resume = Accept(*upFresh);
  ASSERT_TRUE(resume.bOk);
  EXPECT_TRUE(resume.bIsReconnect);
  EXPECT_EQ(resume.uiReconnectID, upServer->GetReconnectID());
  EXPECT_EQ(resume.uiLastReceived, 0u);
  upServer->SetBIO(upFresh->TakeBIO());
  ASSERT_TRUE(NetworkHandshake_ConfirmReconnect(upServer.get(), resume.uiLastReceived));
  const auto [eResume, uiNewToken] = resumed.get();
  ASSERT_EQ(eResume, CONNECTION_ACCEPTED);
  EXPECT_EQ(uiNewToken, upServer->GetReconnectID());
  EXPECT_NE(uiNewToken, uiToken) << "the quoted token is spent";

  ASSERT_TRUE(upClient->RecvMsg());
  CDoubleBufferedStream& rIncoming = upClient->GetIncomingStream();
  std::vector<std::string> vecBodies;
  while (rIncoming.GetReadableByteCount() > 0) {
    CDoubleBufferedStream::DatagramHeader header;
    ASSERT_TRUE(rIncoming.StartReadingDatagram(header));
    std::string strBody(header.m_uiSize, '\0');
    ASSERT_TRUE(rIncoming.ReadDatagramBody(strBody.data(), strBody.size()));
    ASSERT_TRUE(rIncoming.FinishReadingDatagram());
    vecBodies.push_back(strBody);
  }
  EXPECT_EQ(vecBodies, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(upClient->GetLastDatagramIDReceived(), 1u);
}

}  // namespace
}  // namespace zt::test
