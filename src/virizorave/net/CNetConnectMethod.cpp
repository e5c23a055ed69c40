#include "virizorave/net/CNetConnectMethod.h"

#include <cerrno>
#include <charconv>

#include "platform/Socket.h"
#include "virizorave/context/KeltorHostCallbacks.h"
#include "virizorave/net/CDatagramConnection.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {

// "host:port" split at its last colon; false when either part is missing or the port is no port.
bool SplitAddress(const std::string& strAddress, std::string* pstrHost, uint16_t* puiPort) {
  const std::size_t nColon = strAddress.rfind(':');
  if (nColon == std::string::npos || nColon == 0) return false;
  const char* const pEnd = strAddress.data() + strAddress.size();
  unsigned int uiPort = 0;
  const auto [pStop, ec] = std::from_chars(strAddress.data() + nColon + 1, pEnd, uiPort);
  if (ec != std::errc() || pStop != pEnd || uiPort == 0 || uiPort > 65535) return false;
  *pstrHost = strAddress.substr(0, nColon);
  *puiPort = static_cast<uint16_t>(uiPort);
  return true;
}

// Steps shared by every method once the connection holds its link: the handshake, and the
// disconnect when the server did not accept.
EConnectResult Handshake(CDatagramConnection* pConnection, std::string_view svPocketID, uint32_t* puiReconnectID,
                         bool bReconnect, const zt::LogSite& site = zt::LogSite()) {
  if (!::zt_Checked(puiReconnectID != nullptr, &::zt_LogHandedInNull, "puiReconnectID", site)) {
    pConnection->OnDisconnect();
    return CONNECTION_FAILED;
  }
  EConnectResult eResult;
  if (bReconnect) {
    uint32_t uiNewReconnectID = 0;
    eResult = NetworkHandshake_Reconnect(pConnection, svPocketID, *puiReconnectID, &uiNewReconnectID);
    if (eResult == CONNECTION_ACCEPTED) *puiReconnectID = uiNewReconnectID;
  } else {
    eResult = NetworkHandshake_Connect(pConnection, svPocketID, puiReconnectID);
  }
  if (!::zt_Checked(eResult == CONNECTION_ACCEPTED, &::zt_LogIsFalse, "eResult == CONNECTION_ACCEPTED", site)) {
    pConnection->OnDisconnect();
    return eResult;
  }
  return CONNECTION_ACCEPTED;
}

EConnectResult ConnectToHost(const CNetAddress& rAddress, const CTlsClientContext* pSSLContext,
                             CDatagramConnection* pConnection, std::string_view svPocketID, uint32_t* puiReconnectID,
                             bool bReconnect, const zt::LogSite& site = zt::LogSite()) {
  if (!Helper_ConnectToAddress(rAddress, pConnection, pSSLContext)) return CONNECTION_FAILED;
  return Handshake(pConnection, svPocketID, puiReconnectID, bReconnect, site);
}

void LogHeaders(const CNetworkConnection::HTTPResponse& rResponse, int32_t nLevel) {
  for (const auto& [strName, strValue] : rResponse.m_mapHeaders)
    ZT_LOG(g_LogSrc_Virizorave, nLevel, "  %s: %s", strName.c_str(), strValue.c_str());
}

bool EqualsIgnoringCase(std::string_view svA, std::string_view svB) {
  if (svA.size() != svB.size()) return false;
  for (std::size_t i = 0; i < svA.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(svA[i]) != lower(svB[i])) return false;
  }
  return true;
}

}  // namespace

// --- links ---------------------------------------------------------------------------------------

std::shared_ptr<CSocketLink> Helper_BIO_connect(const std::string& strAddress, zt::IClock::Micros timeOut) {
  std::string strHost;
  uint16_t uiPort = 0;
  if (!SplitAddress(strAddress, &strHost, &uiPort)) {
    zt_LogCreationFailed("pBIO");
    return nullptr;
  }
  uint32_t uiAddress = 0;
  int nError = 0;
  zt::platform::TcpSocket socket;
  if (zt::platform::ResolveIPv4(strHost, &uiAddress))
    socket = zt::platform::ConnectTcp(uiAddress, uiPort, timeOut, &nError);
  if (!socket.IsValid()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           nError == ETIMEDOUT ? "Timed out connecting to %s" : "Failed to connect to %s", strAddress.c_str());
    return nullptr;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Successfully connected to %s", strAddress.c_str());
  return std::make_shared<CSocketLink>(std::move(socket), strHost);
}

bool Helper_ConnectToAddress(const CNetAddress& rAddress, CDatagramConnection* pConnection,
                             const CTlsClientContext* pSSLContext) {
  if (!ZT_CHECK_HANDED_IN(pConnection)) return false;
  const std::string strAddress = rAddress.GetText();
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Attempting connection to %s", strAddress.c_str());
  std::shared_ptr<CSocketLink> pBIO = Helper_BIO_connect(strAddress, CNetworkConnection::CONNECT_TIMEOUT);
  if (!pBIO) {
    zt_LogCreationFailed("pBIO");
    return false;
  }
  // A link the connection refuses is released here, as the last holder lets it go.
  if (!pConnection->OnConnect(pBIO, pSSLContext)) {
    zt_LogCallFailed("pConnection->OnConnect(pBIO, pSSLContext)");
    return false;
  }
  return true;
}

EConnectResult Helper_ConnectViaProxy(CNetConnectClient* pClient, CDatagramConnection* pConnection) {
  if (!ZT_CHECK_HANDED_IN(pClient)) return CONNECTION_FAILED;
  if (!ZT_CHECK_HANDED_IN(pConnection)) return CONNECTION_FAILED;
  const std::string strHost = pConnection->GetAddress().GetHost();
  std::string strURL = "https://" + strHost;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Looking for proxy for URL %s", strURL.c_str());

  const zt::IntrusivePtr<CProxyInfoProvider> pProxyInfoProvider = pClient->GetProxyInfoProvider();
  if (!ZT_CHECK_NOT_NULL_AS(pProxyInfoProvider.get(), "pProxyInfoProvider")) return CONNECTION_FAILED;
  CZTString strProxyServer;
  if (!pProxyInfoProvider->GetProxyServerForURL(CZTString(strURL), &strProxyServer)) {
    zt_LogCallFailed("pProxyInfoProvider->GetProxyServerForURL(strURL, &strProxyServer)");
    return CONNECTION_FAILED;
  }
  if (strProxyServer == "direct") {
    strURL = "http://" + strHost;
    strProxyServer.clear();
    if (!pProxyInfoProvider->GetProxyServerForURL(CZTString(strURL), &strProxyServer)) {
      zt_LogCallFailed("pProxyInfoProvider->GetProxyServerForURL(strURL, &strProxyServer)");
      return CONNECTION_FAILED;
    }
    if (strProxyServer == "direct") return CONNECTION_NOT_APPLICABLE;
  }
  const std::string strProxy = strProxyServer.ToStd();
  if (!strProxy.starts_with("http://")) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Only support for HTTP proxies.  Unknown protocol for proxy server: %s",
           strProxy.c_str());
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Will try direct connection instead.");
    return CONNECTION_NOT_APPLICABLE;
  }
  const CTlsClientContext* pSSLContext = pClient->GetSSLContext();
  if (!ZT_CHECK_NOT_NULL(pSSLContext)) return CONNECTION_FAILED;

  const std::string strProxyAddress = strProxy.substr(std::string_view("http://").size());
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Attempting connection to proxy %s", strProxyAddress.c_str());
  std::shared_ptr<CSocketLink> pBIO = Helper_BIO_connect(strProxyAddress, CNetworkConnection::PROXY_CONNECT_TIMEOUT);
  if (!pBIO) {
    zt_LogCreationFailed("pBIO");
    return CONNECTION_FAILED;
  }
  // Local to this call: releases any link it still holds on every way out.
  CNetworkConnection objConnection(pConnection->GetClock());
  objConnection.OnConnect(pBIO);
  const std::string strConnectTo = strHost + ":443";
  CNetworkConnection::HTTPResponse objResponse;
  if (!objConnection.MakeHTTPConnectRequest(strConnectTo, objResponse, CNetworkConnection::PROXY_TIMEOUT)) {
    zt_LogCallFailed(
        "objConnection.MakeHTTPConnectRequest(strConnectTo, objResponse, CNetworkConnection::PROXY_TIMEOUT)");
    return CONNECTION_FAILED;
  }

  // A proxy that asks again and again would otherwise hold the client here for ever.
  for (int nAttempt = 0; objResponse.m_nStatusCode == 407; ++nAttempt) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Proxy requires authentication.");
    if (nAttempt >= MAX_PROXY_AUTH_ATTEMPTS) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Proxy refused authentication %d times.", nAttempt);
      break;
    }
    std::string strRealm;
    const auto itAuth = objResponse.m_mapHeaders.find("Proxy-Authenticate");
    if (itAuth != objResponse.m_mapHeaders.end()) {
      const std::size_t nStart = itAuth->second.find("realm=\"");
      if (nStart != std::string::npos) {
        const std::size_t nFirst = nStart + std::string_view("realm=\"").size();
        const std::size_t nEnd = itAuth->second.find('"', nFirst);
        if (nEnd != std::string::npos) {
          strRealm = itAuth->second.substr(nFirst, nEnd - nFirst);
          ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Proxy Authenticate realm: %s", strRealm.c_str());
        }
      }
    }
    CZTString strProxyUsername;
    CZTString strProxyPassword;
    if (!pProxyInfoProvider->GetProxyCredentials(strProxyServer, CZTString(strRealm), &strProxyUsername,
                                                 &strProxyPassword)) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "No system proxy authentication data found.  Connection will fail.");
      break;
    }
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Found proxy username and password.  Trying connection again.");
    pBIO = Helper_BIO_connect(strProxyAddress, CNetworkConnection::PROXY_CONNECT_TIMEOUT);
    if (!pBIO) {
      zt_LogCreationFailed("pBIO");
      return CONNECTION_FAILED;
    }
    objConnection.OnConnect(pBIO);
    objResponse = CNetworkConnection::HTTPResponse();
    if (!objConnection.MakeHTTPConnectRequest(strConnectTo, objResponse, CNetworkConnection::PROXY_TIMEOUT,
                                              strProxyUsername.ToStd(), strProxyPassword.ToStd())) {
      zt_LogCallFailed(
          "objConnection.MakeHTTPConnectRequest(strConnectTo, objResponse, CNetworkConnection::PROXY_TIMEOUT, "
          "strProxyUsername, strProxyPassword)");
      return CONNECTION_FAILED;
    }
  }

  if (objResponse.m_nStatusCode < 200 || objResponse.m_nStatusCode > 299) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Connection rejected by proxy: HTTP/%d %d %s", objResponse.m_nVersion,
           objResponse.m_nStatusCode, objResponse.m_strReason.c_str());
    LogHeaders(objResponse, ZT_LOG_ERROR);
    return CONNECTION_FAILED;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Response: HTTP/%d %d %s", objResponse.m_nVersion,
         objResponse.m_nStatusCode, objResponse.m_strReason.c_str());
  LogHeaders(objResponse, ZT_LOG_INFO);
  const auto itConnection = objResponse.m_mapHeaders.find("Connection");
  if (itConnection != objResponse.m_mapHeaders.end() && EqualsIgnoringCase(itConnection->second, "close"))
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_WARN, "Connected through a proxy that does not support persistent connections!");

  objConnection.TakeBIO();
  // The tunnel leads to the server: TLS checks the certificate against its name, not the proxy's.
  pBIO->SetConnectedHost(strHost);
  if (!pConnection->OnConnect(pBIO, pSSLContext)) {
    zt_LogCallFailed("pConnection->OnConnect(pBIO, pSSLContext)");
    return CONNECTION_FAILED;
  }
  return CONNECTION_ACCEPTED;
}

// --- methods -------------------------------------------------------------------------------------

EConnectResult CNetConnectMethod_Direct::Connect(CNetConnectClient* /*pClient*/, CDatagramConnection* pConnection,
                                                 std::string_view svPocketID, uint32_t* puiReconnectID) {
  if (!ZT_CHECK_HANDED_IN(pConnection)) return CONNECTION_FAILED;
  return ConnectToHost(pConnection->GetAddress(), nullptr, pConnection, svPocketID, puiReconnectID, false);
}

EConnectResult CNetConnectMethod_Direct::Reconnect(CNetConnectClient* /*pClient*/, CDatagramConnection* pConnection,
                                                   std::string_view svPocketID, uint32_t* puiReconnectID) {
  if (!ZT_CHECK_HANDED_IN(pConnection)) return CONNECTION_FAILED;
  return ConnectToHost(pConnection->GetAddress(), nullptr, pConnection, svPocketID, puiReconnectID, true);
}

EConnectResult CNetConnectMethod_AltPort::Connect(CNetConnectClient* /*pClient*/, CDatagramConnection* pConnection,
                                                  std::string_view svPocketID, uint32_t* puiReconnectID) {
  if (!ZT_CHECK_HANDED_IN(pConnection)) return CONNECTION_FAILED;
  return ConnectToHost(CNetAddress(pConnection->GetAddress().GetHost(), m_nPort), nullptr, pConnection, svPocketID,
                       puiReconnectID, false);
}

EConnectResult CNetConnectMethod_AltPort::Reconnect(CNetConnectClient* /*pClient*/, CDatagramConnection* pConnection,
                                                    std::string_view svPocketID, uint32_t* puiReconnectID) {
  if (!ZT_CHECK_HANDED_IN(pConnection)) return CONNECTION_FAILED;
  return ConnectToHost(CNetAddress(pConnection->GetAddress().GetHost(), m_nPort), nullptr, pConnection, svPocketID,
                       puiReconnectID, true);
}

EConnectResult CNetConnectMethod_SSL::Connect(CNetConnectClient* pClient, CDatagramConnection* pConnection,
                                              std::string_view svPocketID, uint32_t* puiReconnectID) {
  if (!ZT_CHECK_HANDED_IN(pClient)) return CONNECTION_FAILED;
  if (!ZT_CHECK_HANDED_IN(pConnection)) return CONNECTION_FAILED;
  const CTlsClientContext* pSSLContext = pClient->GetSSLContext();
  if (!ZT_CHECK_NOT_NULL(pSSLContext)) return CONNECTION_FAILED;
  return ConnectToHost(CNetAddress(pConnection->GetAddress().GetHost(), m_nPort), pSSLContext, pConnection,
                       svPocketID, puiReconnectID, false);
}

EConnectResult CNetConnectMethod_SSL::Reconnect(CNetConnectClient* pClient, CDatagramConnection* pConnection,
                                                std::string_view svPocketID, uint32_t* puiReconnectID) {
  if (!ZT_CHECK_HANDED_IN(pClient)) return CONNECTION_FAILED;
  if (!ZT_CHECK_HANDED_IN(pConnection)) return CONNECTION_FAILED;
  const CTlsClientContext* pSSLContext = pClient->GetSSLContext();
  if (!ZT_CHECK_NOT_NULL(pSSLContext)) return CONNECTION_FAILED;
  return ConnectToHost(CNetAddress(pConnection->GetAddress().GetHost(), m_nPort), pSSLContext, pConnection,
                       svPocketID, puiReconnectID, true);
}

EConnectResult CNetConnectMethod_Proxy::Connect(CNetConnectClient* pClient, CDatagramConnection* pConnection,
                                                std::string_view svPocketID, uint32_t* puiReconnectID) {
  if (!ZT_CHECK_HANDED_IN(pClient)) return CONNECTION_FAILED;
  if (!ZT_CHECK_HANDED_IN(pConnection)) return CONNECTION_FAILED;
  const EConnectResult eResult = Helper_ConnectViaProxy(pClient, pConnection);
  if (eResult != CONNECTION_ACCEPTED) return eResult;
  return Handshake(pConnection, svPocketID, puiReconnectID, false);
}

EConnectResult CNetConnectMethod_Proxy::Reconnect(CNetConnectClient* pClient, CDatagramConnection* pConnection,
                                                  std::string_view svPocketID, uint32_t* puiReconnectID) {
  if (!ZT_CHECK_HANDED_IN(pClient)) return CONNECTION_FAILED;
  if (!ZT_CHECK_HANDED_IN(pConnection)) return CONNECTION_FAILED;
  const EConnectResult eResult = Helper_ConnectViaProxy(pClient, pConnection);
  if (eResult != CONNECTION_ACCEPTED) return eResult;
  return Handshake(pConnection, svPocketID, puiReconnectID, true);
}
