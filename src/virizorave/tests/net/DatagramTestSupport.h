// Test support for the datagram layer and the handshake: a CDatagramConnection linked over
// 127.0.0.1 to a raw blocking socket that plays the peer, with helpers that speak the wire format
// by hand (little-endian words, datagram headers and bodies).
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Socket.h"
#include "virizorave/net/CDatagramConnection.h"
#include "ztcommon/ZTClock.h"

namespace zt::test {

// Two connected sockets on 127.0.0.1 (port 0): the first for the connection, the second the peer.
inline std::pair<zt::platform::TcpSocket, zt::platform::TcpSocket> MakeDgramSocketPair() {
  using namespace std::chrono_literals;
  const uint32_t uiLoopback = htonl(INADDR_LOOPBACK);
  int nError = 0;
  zt::platform::TcpSocket listener = zt::platform::TcpSocket::Open(&nError);
  EXPECT_EQ(listener.Bind(uiLoopback, 0), 0);
  uint16_t uiPort = 0;
  EXPECT_EQ(listener.GetLocalPort(&uiPort), 0);
  EXPECT_EQ(listener.Listen(), 0);
  zt::platform::TcpSocket client = zt::platform::ConnectTcp(uiLoopback, uiPort, 5s, &nError);
  EXPECT_TRUE(client.IsValid()) << nError;
  uint32_t uiAddr = 0;
  uint16_t uiPeerPort = 0;
  zt::platform::TcpSocket peer = listener.Accept(&uiAddr, &uiPeerPort, &nError);
  EXPECT_TRUE(peer.IsValid()) << nError;
  return {std::move(client), std::move(peer)};
}

inline std::string DgramWords(std::initializer_list<uint32_t> words) {
  std::string str;
  for (uint32_t u : words)
    for (int i = 0; i < 4; ++i) str.push_back(static_cast<char>(u >> (8 * i)));
  return str;
}

inline uint32_t DgramMsgWord(uint32_t uiType, uint32_t uiPayload) { return (uiType << 24) | uiPayload; }

// Word, header and body of one datagram as they travel.
inline std::string DgramOnWire(uint32_t uiID, uint32_t uiType, const std::string& strBody) {
  return DgramWords({DgramMsgWord(0, uiID), uiType, static_cast<uint32_t>(strBody.size())}) + strBody;
}

// A connection (on a test clock) and the raw socket at the other end of its link.
struct DatagramPeerLink {
  void Open() {
    auto [client, peer] = MakeDgramSocketPair();
    m_peer = std::move(peer);
    m_nFd = client.Fd();
    m_upConn->SetAddress(CNetAddress("127.0.0.1", 11111));
    ASSERT_TRUE(m_upConn->OnConnect(std::make_shared<CSocketLink>(std::move(client), "127.0.0.1")));
  }

  void PeerSend(const std::string& str) {
    std::size_t nDone = 0;
    while (nDone < str.size()) {
      const zt::platform::SocketIo io = m_peer.Send(str.data() + nDone, str.size() - nDone);
      ASSERT_EQ(io.eStatus, zt::platform::SocketIo::Status::Done);
      nDone += io.nBytes;
    }
  }

  // Up to nBytes; fewer when the connection's side closed first.
  std::string PeerReceive(std::size_t nBytes) {
    std::string str(nBytes, '\0');
    std::size_t nDone = 0;
    while (nDone < nBytes) {
      const zt::platform::SocketIo io = m_peer.Receive(str.data() + nDone, nBytes - nDone);
      if (io.eStatus != zt::platform::SocketIo::Status::Done) break;
      nDone += io.nBytes;
    }
    str.resize(nDone);
    return str;
  }

  // Everything the connection sent until it closed its side.
  std::string PeerReceiveToEnd() {
    std::string str;
    char ab[4096];
    for (;;) {
      const zt::platform::SocketIo io = m_peer.Receive(ab, sizeof(ab));
      if (io.eStatus != zt::platform::SocketIo::Status::Done) return str;
      str.append(ab, io.nBytes);
    }
  }

  // Ends the peer's sending side only: the connection reads the end, the peer can still read.
  void PeerEndSending() { ::shutdown(m_peer.Fd(), SHUT_WR); }

  ManualClock m_clock;
  std::unique_ptr<CDatagramConnection> m_upConn = std::make_unique<CDatagramConnection>(m_clock);
  zt::platform::TcpSocket m_peer;
  int m_nFd = -1;
};

class DatagramPeerFixture : public ::testing::Test, public DatagramPeerLink {
 protected:
  void SetUp() override { Open(); }
};

}  // namespace zt::test
