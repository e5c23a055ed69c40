// Stand-in for the socket library: IPv4 TCP sockets with errors as errno values, waits on one or
// several sockets with microsecond time limits, and name lookup.
//
//   int nError = 0;
//   zt::platform::TcpSocket listener = zt::platform::TcpSocket::Open(&nError);
//   listener.Bind(htonl(INADDR_LOOPBACK), 0);
//   listener.Listen();
//   zt::platform::TcpSocket peer = zt::platform::ConnectTcp(uiAddr, uiPort, std::chrono::seconds(5), &nError);
//
// Sends never raise SIGPIPE: a peer that has gone away is an error value like any other.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace zt::platform {

constexpr int kInvalidSocket = -1;

// What one send or receive did.
struct SocketIo {
  enum class Status {
    Done,        // nBytes (at least 1) moved
    WouldBlock,  // non-blocking socket not ready; wait and try again
    Closed,      // receive only: the peer closed its side
    Failed,      // nError says why
  };
  Status eStatus = Status::Failed;
  std::size_t nBytes = 0;
  int nError = 0;
};

// One owned socket descriptor, closed with the object.
class TcpSocket {
 public:
  TcpSocket() = default;
  explicit TcpSocket(int nFd) : m_nFd(nFd) {}
  ~TcpSocket() { Close(); }
  TcpSocket(TcpSocket&& other) noexcept : m_nFd(other.Release()) {}
  TcpSocket& operator=(TcpSocket&& other) noexcept;
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;

  // A new IPv4 stream socket (close-on-exec); invalid with *pnError set on failure.
  static TcpSocket Open(int* pnError);

  bool IsValid() const { return m_nFd >= 0; }
  int Fd() const { return m_nFd; }
  // Hands the descriptor to the caller, leaving this object invalid.
  int Release();
  void Close();

  // Each of these returns 0 or an errno value.
  int SetNonBlocking(bool bNonBlocking);
  int SetReuseAddress(bool bReuse);
  // Address in network byte order (INADDR_ANY, the loopback address, ...), port in host order.
  int Bind(uint32_t uiAddress, uint16_t uiPort);
  int GetLocalPort(uint16_t* puiPort) const;
  int Listen(int nBacklog = -1);  // -1: the largest backlog the system allows
  // 0 when connected at once, EINPROGRESS on a non-blocking socket still connecting, else an error.
  int StartConnect(uint32_t uiAddress, uint16_t uiPort);
  // The outcome of a connect that was in progress once the socket turned writable.
  int GetPendingError() const;
  // Ends traffic in both directions; threads waiting on the socket wake up.
  int Shutdown();

  // A waiting connection, or an invalid socket with *pnError set (EAGAIN when none waits on a
  // non-blocking listener). The peer's address comes back in network order, its port in host order.
  TcpSocket Accept(uint32_t* puiPeerAddress, uint16_t* puiPeerPort, int* pnError) const;

  SocketIo Send(const void* pvData, std::size_t nBytes);
  SocketIo Receive(void* pvData, std::size_t nBytes);

 private:
  int m_nFd = kInvalidSocket;
};

// One socket of a wait: what to wait for, and what was found.
struct PollEntry {
  int nFd = kInvalidSocket;
  bool bWantRead = false;
  bool bWantWrite = false;
  bool bReadable = false;
  bool bWritable = false;
  // An error condition on the socket (or a descriptor that is not open).
  bool bException = false;
};

// Waits until at least one entry is ready or the time limit passes. Returns the number of ready
// entries, 0 on time-out, -1 on failure with *pnError set. A peer that closed counts as readable,
// so that the next receive reports it.
int Poll(std::span<PollEntry> entries, std::chrono::microseconds timeout, int* pnError);

// getsockopt of one SOL_SOCKET option of any socket, read as a 4-byte integer; the getsockopt
// result (0 or -1).
int GetSocketIntOption(int nFd, int nOption, int* pnValue);

// A non-blocking socket connected to the address within the time limit, or an invalid socket with
// *pnError set (ETIMEDOUT when the limit passed).
TcpSocket ConnectTcp(uint32_t uiAddress, uint16_t uiPort, std::chrono::microseconds timeout, int* pnError);

// A dotted IPv4 address or a host name to an address in network byte order; false when neither.
bool ResolveIPv4(const std::string& strHost, uint32_t* puiAddress);
// Dotted text of an address in network byte order.
std::string FormatIPv4(uint32_t uiAddress);

}  // namespace zt::platform
