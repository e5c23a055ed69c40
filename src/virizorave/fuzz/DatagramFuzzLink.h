// For the datagram and handshake fuzz targets: a connection on a test clock whose link is one end
// of a local socket pair; the other end has sent the fuzz input and closed its sending side, so
// every read past the input finds the end at once and never waits.
#pragma once

#include <sys/socket.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/Socket.h"
#include "virizorave/net/CDatagramConnection.h"
#include "ztcommon/ZTClock.h"

class CDatagramFuzzLink {
 public:
  // Stays below what a local socket buffers, so that the peer's writes never block.
  static constexpr std::size_t kMaxInput = 64 * 1024;

  CDatagramFuzzLink() {
    int anFds[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, anFds) != 0) __builtin_trap();
    m_peer = zt::platform::TcpSocket(anFds[1]);
    if (!m_upConn->OnConnect(std::make_shared<CSocketLink>(zt::platform::TcpSocket(anFds[0])))) __builtin_trap();
  }

  void Feed(const uint8_t* pData, std::size_t nSize) {
    nSize = std::min(nSize, kMaxInput);
    std::size_t nDone = 0;
    while (nDone < nSize) {
      const zt::platform::SocketIo io = m_peer.Send(pData + nDone, nSize - nDone);
      if (io.eStatus != zt::platform::SocketIo::Status::Done) __builtin_trap();
      nDone += io.nBytes;
    }
    ::shutdown(m_peer.Fd(), SHUT_WR);
  }

  CDatagramConnection& Conn() { return *m_upConn; }
  zt::ManualClock& Clock() { return m_clock; }

 private:
  zt::ManualClock m_clock;
  std::unique_ptr<CDatagramConnection> m_upConn = std::make_unique<CDatagramConnection>(m_clock);
  zt::platform::TcpSocket m_peer;
};
