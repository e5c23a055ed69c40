#include "virizorave/net/CNetLink.h"

using zt::platform::SocketIo;

CSocketLink::CSocketLink(zt::platform::TcpSocket socket, std::string strConnectedHost)
    : m_socket(std::move(socket)), m_strConnectedHost(std::move(strConnectedHost)) {
  if (m_socket.IsValid()) m_socket.SetNonBlocking(true);
}

int CSocketLink::Read(void* pvData, int nBytes) {
  if (nBytes <= 0) return 0;
  return Finish(m_socket.Receive(pvData, static_cast<std::size_t>(nBytes)), false);
}

int CSocketLink::Write(const void* pvData, int nBytes) {
  if (nBytes <= 0) return 0;
  return Finish(m_socket.Send(pvData, static_cast<std::size_t>(nBytes)), true);
}

int CSocketLink::Finish(const SocketIo& io, bool bWrite) {
  m_bShouldRetry = io.eStatus == SocketIo::Status::WouldBlock;
  m_bRetryWantsWrite = bWrite;
  m_nLastError = io.nError;
  if (io.eStatus == SocketIo::Status::Done) return static_cast<int>(io.nBytes);
  return io.eStatus == SocketIo::Status::Closed ? 0 : -1;
}

void CSocketLink::Shutdown() {
  if (m_socket.IsValid()) m_socket.Shutdown();
}
