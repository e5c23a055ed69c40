// CNetLink: the byte link under a network connection, and CSocketLink, the plain TCP link.
//
//   int nError = 0;
//   zt::platform::TcpSocket socket = zt::platform::ConnectTcp(uiAddr, 11111, timeout, &nError);
//   connection.OnConnect(std::make_shared<CSocketLink>(std::move(socket), "127.0.0.1"));
//
// Reads and writes never block: a call that cannot move bytes at once returns 0 or less, and
// ShouldRetry then says whether waiting on the socket (in the direction RetryWantsWrite names)
// lets it go on. A layer such as TLS wraps another link and adds a handshake.
//
// Links are shared: a thread waiting on a link's socket holds it, so that another thread dropping
// it from its connection can never close the socket under the wait (Shutdown wakes the wait).
#pragma once

#include <memory>
#include <string>

#include "platform/Socket.h"

class CNetLink {
 public:
  virtual ~CNetLink() = default;

  // Bytes moved (at least 1), or 0 or less when none were.
  virtual int Read(void* pvData, int nBytes) = 0;
  virtual int Write(const void* pvData, int nBytes) = 0;
  // Whether the last Read, Write or DoHandshake that moved nothing may succeed after a wait.
  virtual bool ShouldRetry() const = 0;
  // Whether that wait is for the socket turning writable (otherwise readable).
  virtual bool RetryWantsWrite() const = 0;
  // Above 0 once a layer's handshake is done; a plain link has none.
  virtual int DoHandshake() { return 1; }
  // --- layers that buffer: bytes a Read returns at once although the socket shows nothing
  virtual bool HasPendingInput() const { return false; }

  virtual int GetFd() const = 0;
  // The host name the link was opened to; empty when it has none.
  virtual std::string GetConnectedHost() const = 0;
  // Ends traffic both ways; the socket itself is closed when the last holder lets the link go.
  virtual void Shutdown() = 0;
};

using NetLinkPtr = std::shared_ptr<CNetLink>;

// A connected TCP socket, switched to non-blocking mode.
class CSocketLink final : public CNetLink {
 public:
  explicit CSocketLink(zt::platform::TcpSocket socket, std::string strConnectedHost = std::string());

  int Read(void* pvData, int nBytes) override;
  int Write(const void* pvData, int nBytes) override;
  bool ShouldRetry() const override { return m_bShouldRetry; }
  bool RetryWantsWrite() const override { return m_bRetryWantsWrite; }
  int GetFd() const override { return m_socket.Fd(); }
  std::string GetConnectedHost() const override { return m_strConnectedHost; }
  void Shutdown() override;
  // --- connect methods: a tunnel through a proxy leads to another host than the one dialled
  void SetConnectedHost(std::string strHost) { m_strConnectedHost = std::move(strHost); }

  // The errno value of the last failed call, 0 after a close by the peer.
  int GetLastError() const { return m_nLastError; }

 private:
  int Finish(const zt::platform::SocketIo& io, bool bWrite);

  zt::platform::TcpSocket m_socket;
  std::string m_strConnectedHost;
  bool m_bShouldRetry = false;
  bool m_bRetryWantsWrite = false;
  int m_nLastError = 0;
};

// A client TLS set-up that a connection layers on a new link: the returned link carries the TLS
// records over the given one and finishes its handshake through DoHandshake. Null when it cannot.
class CTlsClientContext {
 public:
  virtual ~CTlsClientContext() = default;
  // The link checks its peer against the transport's connected host.
  virtual NetLinkPtr CreateClientLink(NetLinkPtr pTransport) const = 0;
};
