#include "platform/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace zt::platform {

namespace {

sockaddr_in MakeAddress(uint32_t uiAddress, uint16_t uiPort) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = uiAddress;
  addr.sin_port = htons(uiPort);
  return addr;
}

int ErrorOf(int nResult) { return nResult == 0 ? 0 : errno; }

}  // namespace

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept {
  if (this != &other) {
    Close();
    m_nFd = other.Release();
  }
  return *this;
}

TcpSocket TcpSocket::Open(int* pnError) {
  const int nFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  *pnError = nFd < 0 ? errno : 0;
  return TcpSocket(nFd);
}

int TcpSocket::Release() {
  const int nFd = m_nFd;
  m_nFd = kInvalidSocket;
  return nFd;
}

void TcpSocket::Close() {
  if (m_nFd >= 0) ::close(m_nFd);
  m_nFd = kInvalidSocket;
}

int TcpSocket::SetNonBlocking(bool bNonBlocking) {
  const int nFlags = ::fcntl(m_nFd, F_GETFL);
  if (nFlags < 0) return errno;
  const int nNew = bNonBlocking ? (nFlags | O_NONBLOCK) : (nFlags & ~O_NONBLOCK);
  return ErrorOf(::fcntl(m_nFd, F_SETFL, nNew));
}

int TcpSocket::SetReuseAddress(bool bReuse) {
  const int nValue = bReuse ? 1 : 0;
  return ErrorOf(::setsockopt(m_nFd, SOL_SOCKET, SO_REUSEADDR, &nValue, sizeof(nValue)));
}

int TcpSocket::Bind(uint32_t uiAddress, uint16_t uiPort) {
  const sockaddr_in addr = MakeAddress(uiAddress, uiPort);
  return ErrorOf(::bind(m_nFd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)));
}

int TcpSocket::GetLocalPort(uint16_t* puiPort) const {
  sockaddr_in addr{};
  socklen_t nLength = sizeof(addr);
  if (::getsockname(m_nFd, reinterpret_cast<sockaddr*>(&addr), &nLength) != 0) return errno;
  *puiPort = ntohs(addr.sin_port);
  return 0;
}

int TcpSocket::Listen(int nBacklog) { return ErrorOf(::listen(m_nFd, nBacklog < 0 ? SOMAXCONN : nBacklog)); }

int TcpSocket::StartConnect(uint32_t uiAddress, uint16_t uiPort) {
  const sockaddr_in addr = MakeAddress(uiAddress, uiPort);
  int nResult;
  do {
    nResult = ::connect(m_nFd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr));
  } while (nResult != 0 && errno == EINTR);
  return ErrorOf(nResult);
}

int TcpSocket::GetPendingError() const {
  int nError = 0;
  socklen_t nLength = sizeof(nError);
  if (::getsockopt(m_nFd, SOL_SOCKET, SO_ERROR, &nError, &nLength) != 0) return errno;
  return nError;
}

int TcpSocket::Shutdown() { return ErrorOf(::shutdown(m_nFd, SHUT_RDWR)); }

int GetSocketIntOption(int nFd, int nOption, int* pnValue) {
  *pnValue = 0;
  socklen_t nLength = sizeof(*pnValue);
  return ::getsockopt(nFd, SOL_SOCKET, nOption, pnValue, &nLength);
}

TcpSocket TcpSocket::Accept(uint32_t* puiPeerAddress, uint16_t* puiPeerPort, int* pnError) const {
  sockaddr_in addr{};
  socklen_t nLength = sizeof(addr);
  int nFd;
  do {
    nFd = ::accept4(m_nFd, reinterpret_cast<sockaddr*>(&addr), &nLength, SOCK_CLOEXEC);
  } while (nFd < 0 && errno == EINTR);
  *pnError = nFd < 0 ? errno : 0;
  if (nFd >= 0) {
    *puiPeerAddress = addr.sin_addr.s_addr;
    *puiPeerPort = ntohs(addr.sin_port);
  }
  return TcpSocket(nFd);
}

SocketIo TcpSocket::Send(const void* pvData, std::size_t nBytes) {
  ssize_t nSent;
  do {
    nSent = ::send(m_nFd, pvData, nBytes, MSG_NOSIGNAL);
  } while (nSent < 0 && errno == EINTR);
  if (nSent > 0) return {SocketIo::Status::Done, static_cast<std::size_t>(nSent), 0};
  if (nSent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return {SocketIo::Status::WouldBlock, 0, errno};
  return {SocketIo::Status::Failed, 0, nSent < 0 ? errno : EPIPE};
}

SocketIo TcpSocket::Receive(void* pvData, std::size_t nBytes) {
  ssize_t nReceived;
  do {
    nReceived = ::recv(m_nFd, pvData, nBytes, 0);
  } while (nReceived < 0 && errno == EINTR);
  if (nReceived > 0) return {SocketIo::Status::Done, static_cast<std::size_t>(nReceived), 0};
  if (nReceived == 0) return {SocketIo::Status::Closed, 0, 0};
  if (errno == EAGAIN || errno == EWOULDBLOCK) return {SocketIo::Status::WouldBlock, 0, errno};
  return {SocketIo::Status::Failed, 0, errno};
}

int Poll(std::span<PollEntry> entries, std::chrono::microseconds timeout, int* pnError) {
  std::vector<pollfd> fds(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    fds[i].fd = entries[i].nFd;
    fds[i].events = static_cast<short>((entries[i].bWantRead ? POLLIN : 0) | (entries[i].bWantWrite ? POLLOUT : 0));
  }
  if (timeout.count() < 0) timeout = std::chrono::microseconds(0);
  const timespec limit{static_cast<time_t>(timeout.count() / 1'000'000),
                       static_cast<long>((timeout.count() % 1'000'000) * 1000)};
  const int nReady = ::ppoll(fds.data(), fds.size(), &limit, nullptr);
  *pnError = nReady < 0 ? errno : 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const short revents = nReady > 0 ? fds[i].revents : 0;
    // A hang-up leaves the data before it to read; the receive that follows reports the close.
    entries[i].bReadable = entries[i].bWantRead && (revents & (POLLIN | POLLHUP)) != 0;
    entries[i].bWritable = entries[i].bWantWrite && (revents & POLLOUT) != 0;
    entries[i].bException = (revents & (POLLERR | POLLNVAL)) != 0;
  }
  return nReady;
}

TcpSocket ConnectTcp(uint32_t uiAddress, uint16_t uiPort, std::chrono::microseconds timeout, int* pnError) {
  TcpSocket socket = TcpSocket::Open(pnError);
  if (!socket.IsValid()) return socket;
  if ((*pnError = socket.SetNonBlocking(true)) != 0) return TcpSocket();
  *pnError = socket.StartConnect(uiAddress, uiPort);
  if (*pnError == 0) return socket;
  if (*pnError != EINPROGRESS) return TcpSocket();
  PollEntry entry{socket.Fd(), false, true};
  const int nReady = Poll({&entry, 1}, timeout, pnError);
  if (nReady < 0) return TcpSocket();
  if (nReady == 0) {
    *pnError = ETIMEDOUT;
    return TcpSocket();
  }
  *pnError = socket.GetPendingError();
  return *pnError == 0 ? std::move(socket) : TcpSocket();
}

bool ResolveIPv4(const std::string& strHost, uint32_t* puiAddress) {
  in_addr addr{};
  if (::inet_pton(AF_INET, strHost.c_str(), &addr) == 1) {
    *puiAddress = addr.s_addr;
    return true;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* pResults = nullptr;
  if (::getaddrinfo(strHost.c_str(), nullptr, &hints, &pResults) != 0 || pResults == nullptr) return false;
  *puiAddress = reinterpret_cast<const sockaddr_in*>(pResults->ai_addr)->sin_addr.s_addr;
  ::freeaddrinfo(pResults);
  return true;
}

std::string FormatIPv4(uint32_t uiAddress) {
  char szText[INET_ADDRSTRLEN] = {};
  in_addr addr{};
  addr.s_addr = uiAddress;
  ::inet_ntop(AF_INET, &addr, szText, sizeof(szText));
  return szText;
}

}  // namespace zt::platform
