// Connect methods: the ways a game client reaches its server and sets up the link of its notice
// connection, and the shared functions that open links. The client tries its methods in turn
// (proxy tunnel, direct, other ports, TLS), skipping any that answers CONNECTION_NOT_APPLICABLE.
//
//   CNetConnectMethod_Direct direct;
//   uint32_t uiReconnectID = 0;
//   if (direct.Connect(&client, &connection, "pocket-7", &uiReconnectID) == CONNECTION_ACCEPTED) ...
//
// Each method opens a link, hands it to the connection (with TLS where the method uses it) and runs
// the network handshake; any result but CONNECTION_ACCEPTED leaves the connection disconnected.
// Methods keep no state besides their port and run on the client's connecting thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "virizorave/net/CNetAddress.h"
#include "virizorave/net/CNetLink.h"
#include "virizorave/net/NetworkHandshake.h"
#include "ztcommon/IntrusivePtr.h"
#include "ztcommon/ZTClock.h"

class CDatagramConnection;
class CProxyInfoProvider;

// What a connect method needs from the client it connects: the TLS set-up for its links and the
// provider that names proxies and their credentials (the engine context's).
class CNetConnectClient {
 public:
  virtual ~CNetConnectClient() = default;
  virtual const CTlsClientContext* GetSSLContext() const = 0;
  virtual zt::IntrusivePtr<CProxyInfoProvider> GetProxyInfoProvider() const = 0;
};

class CNetConnectMethod {
 public:
  virtual ~CNetConnectMethod() = default;
  // For log lines; the port formatted in where the name has one.
  virtual std::string GetName() const = 0;
  // A new link; *puiReconnectID receives the server's token.
  virtual EConnectResult Connect(CNetConnectClient* pClient, CDatagramConnection* pConnection,
                                 std::string_view svPocketID, uint32_t* puiReconnectID) = 0;
  // Resumes a lost link quoting *puiReconnectID, which changes only when the server accepts.
  virtual EConnectResult Reconnect(CNetConnectClient* pClient, CDatagramConnection* pConnection,
                                   std::string_view svPocketID, uint32_t* puiReconnectID) = 0;
};

class CNetConnectMethod_Direct final : public CNetConnectMethod {
 public:
  std::string GetName() const override { return "Direct Connection"; }
  EConnectResult Connect(CNetConnectClient* pClient, CDatagramConnection* pConnection, std::string_view svPocketID,
                         uint32_t* puiReconnectID) override;
  EConnectResult Reconnect(CNetConnectClient* pClient, CDatagramConnection* pConnection,
                           std::string_view svPocketID, uint32_t* puiReconnectID) override;
};

class CNetConnectMethod_AltPort final : public CNetConnectMethod {
 public:
  explicit CNetConnectMethod_AltPort(int32_t nPort) : m_nPort(nPort) {}
  std::string GetName() const override { return "Alternate port " + std::to_string(m_nPort); }
  EConnectResult Connect(CNetConnectClient* pClient, CDatagramConnection* pConnection, std::string_view svPocketID,
                         uint32_t* puiReconnectID) override;
  EConnectResult Reconnect(CNetConnectClient* pClient, CDatagramConnection* pConnection,
                           std::string_view svPocketID, uint32_t* puiReconnectID) override;

 private:
  int32_t m_nPort;
};

class CNetConnectMethod_SSL final : public CNetConnectMethod {
 public:
  explicit CNetConnectMethod_SSL(int32_t nPort) : m_nPort(nPort) {}
  std::string GetName() const override { return "SSL on port " + std::to_string(m_nPort); }
  EConnectResult Connect(CNetConnectClient* pClient, CDatagramConnection* pConnection, std::string_view svPocketID,
                         uint32_t* puiReconnectID) override;
  EConnectResult Reconnect(CNetConnectClient* pClient, CDatagramConnection* pConnection,
                           std::string_view svPocketID, uint32_t* puiReconnectID) override;

 private:
  int32_t m_nPort;
};

// TLS through an HTTP proxy's CONNECT tunnel to the server host on port 443.
class CNetConnectMethod_Proxy final : public CNetConnectMethod {
 public:
  std::string GetName() const override { return "Proxy"; }
  EConnectResult Connect(CNetConnectClient* pClient, CDatagramConnection* pConnection, std::string_view svPocketID,
                         uint32_t* puiReconnectID) override;
  EConnectResult Reconnect(CNetConnectClient* pClient, CDatagramConnection* pConnection,
                           std::string_view svPocketID, uint32_t* puiReconnectID) override;
};

// How often one attempt answers a proxy's 407 with credentials before it gives the proxy up.
inline constexpr int MAX_PROXY_AUTH_ATTEMPTS = 3;

// A TCP link to "host:port" within the time limit, or null.
std::shared_ptr<CSocketLink> Helper_BIO_connect(const std::string& strAddress, zt::IClock::Micros timeOut);
// Links the connection to the address, layering TLS when a context is given.
bool Helper_ConnectToAddress(const CNetAddress& rAddress, CDatagramConnection* pConnection,
                             const CTlsClientContext* pSSLContext);
// Links the connection through the client's HTTP proxy with TLS to the server host: 0 linked,
// 1 no usable HTTP proxy, 2 failed.
EConnectResult Helper_ConnectViaProxy(CNetConnectClient* pClient, CDatagramConnection* pConnection);
