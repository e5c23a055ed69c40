#include "virizorave/net/CDatagramConnection.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/tests/net/DatagramTestSupport.h"

namespace zt::test {
namespace {

using namespace std::chrono_literals;
using Header = CDoubleBufferedStream::DatagramHeader;
constexpr uint32_t kInvalid = CDatagramConnection::INVALID_DATAGRAM_ID;

// What the owner does for every notice: frame it into the outgoing stream and count it.
void FrameOutgoing(CDatagramConnection& rConn, uint32_t uiType, const std::string& strBody) {
  CDoubleBufferedStream& rStream = rConn.GetOutgoingStream();
  ASSERT_TRUE(rStream.StartWritingDatagram(Header{uiType, static_cast<uint32_t>(strBody.size())}));
  if (!strBody.empty()) {
    ASSERT_TRUE(rStream.WriteDatagramBody(strBody.data(), strBody.size()));
  }
  ASSERT_TRUE(rStream.FinishWritingDatagram());
  rConn.IncReadyToSendCount();
}

// What the application thread does once per tick: read every complete datagram.
std::vector<std::pair<Header, std::string>> DrainIncoming(CDatagramConnection& rConn) {
  std::vector<std::pair<Header, std::string>> vec;
  CDoubleBufferedStream& rStream = rConn.GetIncomingStream();
  while (rStream.GetReadableByteCount() > 0) {
    Header header;
    EXPECT_TRUE(rStream.StartReadingDatagram(header));
    std::string strBody(header.m_uiSize, '\0');
    if (header.m_uiSize > 0) {
      EXPECT_TRUE(rStream.ReadDatagramBody(strBody.data(), strBody.size()));
    }
    EXPECT_TRUE(rStream.FinishReadingDatagram());
    vec.emplace_back(header, std::move(strBody));
  }
  return vec;
}

class DatagramConnectionTest : public DatagramPeerFixture {};

// --- message words ----------------------------------------------------------------------------

TEST_F(DatagramConnectionTest, WordTypesAboveTwoAreRefusedAndTheOthersHandled) {
  struct Case {
    uint32_t uiWord;
    bool bResult;
    const char* szLog;  // null: nothing at error level
    uint32_t uiReadyToSend;
  };
  const Case cases[] = {
      {DgramMsgWord(2, 0), true, nullptr, 0},
      {DgramMsgWord(1, 5), true, nullptr, 1},  // an acknowledgement to apply is a work item
      {DgramMsgWord(3, 0), false, "Received unknown network message type 0x03", 1},
      {DgramMsgWord(0xFF, 0x123456), false, "Received unknown network message type 0xFF", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uiWord);
    LogCapture capture;
    PeerSend(DgramWords({c.uiWord}));
    EXPECT_EQ(m_upConn->RecvMsg(), c.bResult);
    if (c.szLog) {
      EXPECT_TRUE(capture.Contains(c.szLog));
      const auto records = capture.Records();
      ASSERT_FALSE(records.empty());
      EXPECT_EQ(records.back().strSource, "Virizorave");
      EXPECT_EQ(records.back().nLevel, 1);
      EXPECT_EQ(records.back().strFunction, "CDatagramConnection::RecvMsg");
    } else {
      EXPECT_TRUE(capture.Records().empty());
    }
    EXPECT_EQ(m_upConn->GetReadyToSendCount(), c.uiReadyToSend);
    EXPECT_TRUE(m_upConn->IsConnected()) << "dropping the link is the owner's";
  }
}

TEST_F(DatagramConnectionTest, ALostLinkMakesRecvMsgSucceedWithoutALink) {
  m_peer.Close();
  EXPECT_TRUE(m_upConn->RecvMsg());
  EXPECT_FALSE(m_upConn->IsConnected());
  EXPECT_FALSE(m_upConn->IsReadyToSend());
}

TEST_F(DatagramConnectionTest, OutgoingWordsRefuseAPayloadWiderThanTwentyFourBits) {
  LogCapture capture;
  EXPECT_FALSE(m_upConn->SendNetMsg_Ack(0x01000000));
  EXPECT_TRUE(capture.Contains("uiDatagramID <= MAX_NET_MSG_PAYLOAD is false"));
  EXPECT_EQ(capture.Records().at(0).strFunction, "CDatagramConnection::SendNetMsg_Ack");
  ASSERT_TRUE(m_upConn->SendNetMsg_Datagram(0xFFFFFF));
  EXPECT_EQ(PeerReceive(4), DgramWords({0x00FFFFFF}));
}

// --- receiving --------------------------------------------------------------------------------

TEST_F(DatagramConnectionTest, DatagramsArriveWholeInTheIncomingStream) {
  std::string strLong(3000, '\0');  // three chunks of the receiver's buffer
  for (std::size_t i = 0; i < strLong.size(); ++i) strLong[i] = static_cast<char>(i * 31);
  PeerSend(DgramOnWire(7, 0x7E000001, "hello") + DgramOnWire(8, 0x7E000002, "") + DgramOnWire(9, 3, strLong));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(m_upConn->RecvMsg());

  const auto vec = DrainIncoming(*m_upConn);
  ASSERT_EQ(vec.size(), 3u);
  EXPECT_EQ(vec[0].first, (Header{0x7E000001, 5}));
  EXPECT_EQ(vec[0].second, "hello");
  EXPECT_EQ(vec[1].first, (Header{0x7E000002, 0}));
  EXPECT_TRUE(vec[2].second == strLong);
  EXPECT_EQ(m_upConn->GetLastDatagramIDReceived(), 9u);
  EXPECT_EQ(m_upConn->GetDatagramDest().GetDatagramsReceived(), 3u);
}

TEST_F(DatagramConnectionTest, TheSixtyFourthDatagramMakesAnAcknowledgementDue) {
  CDatagramDest& rDest = m_upConn->GetDatagramDest();
  std::string strWire;
  for (uint32_t i = 0; i < 63; ++i) strWire += DgramOnWire(i, 1, "x");
  PeerSend(strWire);
  for (int i = 0; i < 63; ++i) ASSERT_TRUE(m_upConn->RecvMsg());
  EXPECT_EQ(rDest.GetNextDgramIDToAck(), kInvalid);
  EXPECT_EQ(m_upConn->GetReadyToSendCount(), 0u);
  EXPECT_FALSE(m_upConn->IsReadyToSend());

  PeerSend(DgramOnWire(63, 1, "x"));
  ASSERT_TRUE(m_upConn->RecvMsg());
  EXPECT_EQ(rDest.GetNextDgramIDToAck(), 63u);
  EXPECT_EQ(m_upConn->GetReadyToSendCount(), 1u);
  EXPECT_TRUE(m_upConn->IsReadyToSend());

  // The 128th replaces the due acknowledgement that was not sent yet; still one work item.
  strWire.clear();
  for (uint32_t i = 64; i < 128; ++i) strWire += DgramOnWire(i, 1, "x");
  PeerSend(strWire);
  for (int i = 0; i < 64; ++i) ASSERT_TRUE(m_upConn->RecvMsg());
  EXPECT_EQ(rDest.GetNextDgramIDToAck(), 127u);
  EXPECT_EQ(m_upConn->GetReadyToSendCount(), 1u);

  ASSERT_TRUE(m_upConn->SendMessages());
  EXPECT_EQ(PeerReceive(4), DgramWords({DgramMsgWord(1, 127)}));
  EXPECT_EQ(rDest.GetNextDgramIDToAck(), kInvalid);
  EXPECT_EQ(m_upConn->GetReadyToSendCount(), 0u);
  EXPECT_EQ(DrainIncoming(*m_upConn).size(), 128u);
}

TEST_F(DatagramConnectionTest, ALinkLostInsideABodyLeavesNothingBehind) {
  LogCapture capture;
  PeerSend(DgramOnWire(4, 1, "ok") + DgramWords({DgramMsgWord(0, 5), 1, 100}) + std::string(50, 'p'));
  ASSERT_TRUE(m_upConn->RecvMsg());
  m_peer.Close();
  EXPECT_TRUE(m_upConn->RecvMsg());
  EXPECT_TRUE(capture.Contains("<= 127.0.0.1:11111 - PARTIAL DG #5 type=1 size=100"));
  EXPECT_FALSE(m_upConn->IsConnected());
  EXPECT_EQ(m_upConn->GetLastDatagramIDReceived(), 4u);
  const auto vec = DrainIncoming(*m_upConn);
  ASSERT_EQ(vec.size(), 1u);
  EXPECT_EQ(vec[0].second, "ok");
}

TEST_F(DatagramConnectionTest, ABodyLargerThanAcceptedDropsThePeer) {
  LogCapture capture;
  const uint32_t uiTooLarge = CNetworkConnection::MAX_INCOMING_DATAGRAM_SIZE + 1;
  PeerSend(DgramWords({DgramMsgWord(0, 0), 1, uiTooLarge}));
  EXPECT_FALSE(m_upConn->RecvMsg());
  EXPECT_FALSE(m_upConn->IsConnected());
  EXPECT_EQ(m_upConn->GetIncomingStream().GetReadableByteCount(), 0u);
  EXPECT_EQ(m_upConn->GetLastDatagramIDReceived(), kInvalid);
  EXPECT_TRUE(capture.Contains("Call m_objDgramDst.ReceiveDatagram(this, m_objIncomingStream, uiPayload) failed"));
}

// --- sending ----------------------------------------------------------------------------------

TEST_F(DatagramConnectionTest, ADatagramGoesOutAsWordHeaderAndBodyAndStaysCached) {
  FrameOutgoing(*m_upConn, 0x7E000001, "body");
  FrameOutgoing(*m_upConn, 0x7E000002, "");
  EXPECT_TRUE(m_upConn->IsReadyToSend());
  ASSERT_TRUE(m_upConn->SendMessages());
  const std::string strExpected = DgramOnWire(0, 0x7E000001, "body") + DgramOnWire(1, 0x7E000002, "");
  EXPECT_EQ(PeerReceive(strExpected.size()), strExpected);
  EXPECT_EQ(m_upConn->GetReadyToSendCount(), 0u);
  EXPECT_FALSE(m_upConn->IsReadyToSend());
  const CUnackedDatagramCache& rCache = m_upConn->GetDatagramSource().GetUnackedCache();
  EXPECT_EQ(rCache.GetFirstDatagramID(), 0u);
  EXPECT_EQ(rCache.GetLastDatagramID(), 1u);
  EXPECT_EQ(m_upConn->GetDatagramSource().GetDatagramsSent(), 2u);
}

TEST_F(DatagramConnectionTest, NumbersWrapFromTheLastTwentyFourBitValueToZero) {
  CDatagramSource& rSource = m_upConn->GetDatagramSource();
  for (uint32_t i = 0; i < 0xFFFFFFu; ++i) rSource.GetNextDatagramID();
  FrameOutgoing(*m_upConn, 1, "a");
  FrameOutgoing(*m_upConn, 1, "b");
  ASSERT_TRUE(m_upConn->SendMessages());
  const std::string strExpected = DgramOnWire(0xFFFFFF, 1, "a") + DgramOnWire(0, 1, "b");
  EXPECT_EQ(PeerReceive(strExpected.size()), strExpected);

  // An acknowledgement across the wrap frees both.
  PeerSend(DgramWords({DgramMsgWord(1, 0)}));
  ASSERT_TRUE(m_upConn->RecvMsg());
  ASSERT_TRUE(m_upConn->SendMessages());
  EXPECT_EQ(rSource.GetUnackedCache().GetByteCount(), 0u);

  // The receiving side records a peer's 0xFFFFFF as a number, not as "none".
  PeerSend(DgramOnWire(0xFFFFFF, 1, ""));
  ASSERT_TRUE(m_upConn->RecvMsg());
  EXPECT_EQ(m_upConn->GetLastDatagramIDReceived(), 0xFFFFFFu);
}

TEST_F(DatagramConnectionTest, OnlyTheNewestOfTwoAcknowledgementsIsApplied) {
  for (int i = 0; i < 4; ++i) FrameOutgoing(*m_upConn, 1, "d");
  ASSERT_TRUE(m_upConn->SendMessages());
  PeerReceive(4 * DgramOnWire(0, 1, "d").size());

  PeerSend(DgramWords({DgramMsgWord(1, 0), DgramMsgWord(1, 2)}));
  ASSERT_TRUE(m_upConn->RecvMsg());
  ASSERT_TRUE(m_upConn->RecvMsg());
  EXPECT_EQ(m_upConn->GetReadyToSendCount(), 1u);
  EXPECT_EQ(m_upConn->GetDatagramSource().GetLastDgramAcked(), 2);
  ASSERT_TRUE(m_upConn->SendMessages());
  EXPECT_EQ(m_upConn->GetReadyToSendCount(), 0u);
  const CUnackedDatagramCache& rCache = m_upConn->GetDatagramSource().GetUnackedCache();
  EXPECT_EQ(rCache.GetFirstDatagramID(), 3u);
  EXPECT_EQ(rCache.GetLastDatagramID(), 3u);
}

TEST_F(DatagramConnectionTest, AKeepAliveGoesOutAfterFiftyMillisecondsOnTheClock) {
  m_clock.Advance(CDatagramConnection::KEEP_ALIVE_INTERVAL - 1us);
  EXPECT_FALSE(m_upConn->IsReadyToSend());
  m_clock.Advance(1us);
  EXPECT_TRUE(m_upConn->IsReadyToSend());
  ASSERT_TRUE(m_upConn->SendMessages());
  EXPECT_EQ(PeerReceive(4), DgramWords({DgramMsgWord(2, 0)}));
  EXPECT_FALSE(m_upConn->IsReadyToSend());
}

// About a mebibyte goes out before the cache is full, so the peer drains on a thread of its own.
TEST_F(DatagramConnectionTest, AFullCacheHoldsTheNextDatagramBackUntilAnAcknowledgementFreesRoom) {
  auto drained = std::async(std::launch::async, [&] { return PeerReceiveToEnd().size(); });
  const std::string strBody(1000, 'b');
  const CUnackedDatagramCache& rCache = m_upConn->GetDatagramSource().GetUnackedCache();
  uint64_t nSent = 0;
  while (rCache.HasSpaceForDatagram(1000)) {
    FrameOutgoing(*m_upConn, 1, strBody);
    ASSERT_TRUE(m_upConn->SendMessages());
    ASSERT_EQ(m_upConn->GetDatagramSource().GetDatagramsSent(), ++nSent);
  }
  FrameOutgoing(*m_upConn, 1, strBody);
  ASSERT_TRUE(m_upConn->SendMessages());
  EXPECT_EQ(m_upConn->GetDatagramSource().GetDatagramsSent(), nSent);
  EXPECT_GT(m_upConn->GetOutgoingStream().GetReadableByteCount(), 0u) << "still first in the stream";
  EXPECT_EQ(m_upConn->GetReadyToSendCount(), 1u);

  PeerSend(DgramWords({DgramMsgWord(1, 0)}));
  ASSERT_TRUE(m_upConn->RecvMsg());
  ASSERT_TRUE(m_upConn->SendMessages());
  EXPECT_EQ(m_upConn->GetDatagramSource().GetDatagramsSent(), nSent + 1);
  EXPECT_EQ(m_upConn->GetOutgoingStream().GetReadableByteCount(), 0u);
  EXPECT_EQ(m_upConn->GetReadyToSendCount(), 0u);
  EXPECT_EQ(rCache.GetFirstDatagramID(), 1u);
  EXPECT_EQ(rCache.GetLastDatagramID(), static_cast<uint32_t>(nSent));

  m_upConn->OnDisconnect();
  EXPECT_EQ(drained.get(), (nSent + 1) * DgramOnWire(0, 1, strBody).size());
}

TEST_F(DatagramConnectionTest, AResumeSendsAgainWhatThePeerLacksWithTheFirstNumbers) {
  for (const char* sz : {"zero", "one", "two"}) FrameOutgoing(*m_upConn, 9, sz);
  ASSERT_TRUE(m_upConn->SendMessages());
  PeerReceive(DgramOnWire(0, 9, "zero").size() + DgramOnWire(1, 9, "one").size() + DgramOnWire(2, 9, "two").size());
  // An acknowledgement not applied yet is stale once the resume settles what the peer has.
  PeerSend(DgramWords({DgramMsgWord(1, 0)}));
  ASSERT_TRUE(m_upConn->RecvMsg());
  ASSERT_EQ(m_upConn->GetReadyToSendCount(), 1u);

  LogCapture capture;
  ASSERT_TRUE(m_upConn->SendCachedDatagrams(0));
  const std::string strExpected = DgramOnWire(1, 9, "one") + DgramOnWire(2, 9, "two");
  EXPECT_EQ(PeerReceive(strExpected.size()), strExpected);
  EXPECT_TRUE(capture.Contains("=> 127.0.0.1:11111 - DG #1 type=9 size= 3"));
  EXPECT_EQ(m_upConn->GetReadyToSendCount(), 0u);
  EXPECT_EQ(m_upConn->GetDatagramSource().GetLastDgramAcked(), -1);
  // They stay until acknowledged, so a second resume sends them again.
  ASSERT_TRUE(m_upConn->SendCachedDatagrams(0));
  const std::string strAll = DgramOnWire(1, 9, "one") + DgramOnWire(2, 9, "two");
  EXPECT_EQ(PeerReceive(strAll.size()), strAll);
  EXPECT_EQ(m_upConn->GetDatagramSource().GetDatagramsSent(), 7u);
}

TEST(DatagramConnectionNames, TheStreamsAreRenamedAfterThePeer) {
  auto upConn = std::make_unique<CDatagramConnection>();
  EXPECT_EQ(upConn->GetIncomingStream().GetName(), "Incoming");
  EXPECT_EQ(upConn->GetOutgoingStream().GetName(), "Outgoing");
  EXPECT_EQ(upConn->GetOutgoingStream().GetWriteLimit(), 33'554'432u);
  upConn->SetAddress(CNetAddress("10.1.2.3", 11111));
  EXPECT_EQ(upConn->GetIncomingStream().GetName(), "From 10.1.2.3:11111");
  EXPECT_EQ(upConn->GetOutgoingStream().GetName(), "To 10.1.2.3:11111");
  EXPECT_EQ(upConn->GetAddress().GetText(), "10.1.2.3:11111");
}

}  // namespace
}  // namespace zt::test
