#include "virizorave/notices/CNoticeConnection_NetworkServer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "virizorave/net/NetworkHandshake.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

CNoticeConnection_NetworkServer::CNoticeConnection_NetworkServer(const zt::IClock& rClock) : m_objNetConn(rClock) {}

bool CNoticeConnection_NetworkServer::AcceptLink(const zt::platform::TcpSocket& rListener) {
  if (!ZT_CHECK_AS(rListener.IsValid(), "sListeningSocket != (SOCKET)(~0)")) return false;
  uint32_t uiPeerAddress = 0;
  uint16_t uiPeerPort = 0;
  int nError = 0;
  zt::platform::TcpSocket socket = rListener.Accept(&uiPeerAddress, &uiPeerPort, &nError);
  if (!ZT_CHECK_AS(socket.IsValid(), "sNewSocket != (SOCKET)(~0)")) return false;
  const CNetAddress objAddress(zt::platform::FormatIPv4(uiPeerAddress), uiPeerPort);
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Accepting a connection from %s", objAddress.GetText().c_str());
  // A datagram goes out as its word, header and body in separate writes: held back for the peer's
  // delayed acknowledgement, a lone notice would wait tens of milliseconds.
  const int nOn = 1;
  ::setsockopt(socket.Fd(), IPPROTO_TCP, TCP_NODELAY, &nOn, sizeof(nOn));
  auto pBIO = std::make_shared<CSocketLink>(std::move(socket));
  if (!m_objNetConn.OnConnect(pBIO)) {
    zt_LogCallFailed("m_objNetConn.OnConnect(pBIO)");
    return false;
  }
  m_objNetConn.SetAddress(objAddress);
  return true;
}

bool CNoticeConnection_NetworkServer::Accept(const zt::platform::TcpSocket& rListener, std::string_view svPocketID) {
  if (!ZT_CHECK_AS(!svPocketID.empty(), "kvPocketID")) return false;
  if (!AcceptLink(rListener)) {
    zt_LogCallFailed("Accept(sListeningSocket)");
    return false;
  }
  return Handshake();
}

bool CNoticeConnection_NetworkServer::Handshake() {
  bool bReconnect = false;
  uint32_t uiReconnectID = 0;
  uint32_t uiLast = CDatagramConnection::INVALID_DATAGRAM_ID;
  if (!NetworkHandshake_Accept(&m_objNetConn, &bReconnect, &uiReconnectID, &uiLast)) {
    zt_LogCallFailed("NetworkHandshake_Accept(&m_objNetConn, &bIsReconnect, &m_nReconnectFD, "
                     "&m_uiReconnectLastDatagramIDReceivedByRemote)");
    return false;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO,
         "NetworkHandshake_Accept result: this pConnection=%p, Address=%s, Socket=%d, ReconnectFD=%d",
         static_cast<void*>(this), GetAddress().GetText().c_str(), GetSocket(),
         bReconnect ? static_cast<int>(uiReconnectID) : -1);
  m_bReconnect = bReconnect;
  if (bReconnect) {
    m_uiReconnectID = uiReconnectID;
    m_uiReconnectLastDatagramIDReceivedByRemote = uiLast;
  } else {
    m_uiReconnectID = 0;
    m_uiReconnectLastDatagramIDReceivedByRemote = CDatagramConnection::INVALID_DATAGRAM_ID;
  }
  return true;
}

bool CNoticeConnection_NetworkServer::AcceptReconnect(NetLinkPtr pBIO, const CNetAddress& rAddress,
                                                      uint32_t uiLastDatagramIDReceivedByRemote,
                                                      uint32_t uiQuotedReconnectID) {
  if (!ZT_CHECK_HANDED_IN(pBIO)) return false;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Accepting a reconnect from address %s last datagram=%d",
         rAddress.GetText().c_str(), static_cast<int>(uiLastDatagramIDReceivedByRemote));
  if (!m_objNetConn.OnConnect(std::move(pBIO))) {
    zt_LogCallFailed("m_objNetConn.OnConnect(pBIO)");
    return false;
  }
  m_objNetConn.SetAddress(rAddress);
  if (uiQuotedReconnectID != 0) m_uiQuotedReconnectID = uiQuotedReconnectID;
  if (!NetworkHandshake_ConfirmReconnect(&m_objNetConn, uiLastDatagramIDReceivedByRemote)) {
    zt_LogCallFailed("NetworkHandshake_ConfirmReconnect(&m_objNetConn, uiLastDatagramIDReceivedByRemote)");
    return false;
  }
  return true;
}

bool CNoticeConnection_NetworkServer::RejectReconnect() {
  if (!NetworkHandshake_RejectReconnect(&m_objNetConn)) {
    zt_LogCallFailed("NetworkHandshake_RejectReconnect(&m_objNetConn)");
    return false;
  }
  return true;
}

bool CNoticeConnection_NetworkServer::SendNoticeToRemote(CNotice& rNotice) {
  if (!WriteNoticeToStream(rNotice, m_objNetConn.GetOutgoingStream())) {
    zt_LogCallFailed("WriteNoticeToStream(rNotice, m_objNetConn.GetOutgoingStream())");
    return false;
  }
  if (!m_objNetConn.IncReadyToSendCount()) zt_LogCallFailed("m_objNetConn.IncReadyToSendCount()");
  if (m_pfWake) m_pfWake(m_pvWakeData);
  return true;
}
