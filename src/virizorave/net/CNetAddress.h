// CNetAddress: a peer of the TCP transport, as host text (a name or a dotted address) and port.
//
//   CNetAddress addr("127.0.0.1", 11111);
//   addr.GetText();   // "127.0.0.1:11111"
#pragma once

#include <cstdint>
#include <string>

class CNetAddress {
 public:
  CNetAddress() = default;
  CNetAddress(std::string strHost, int32_t nPort) : m_strHost(std::move(strHost)), m_nPort(nPort) {}

  const std::string& GetHost() const { return m_strHost; }
  int32_t GetPort() const { return m_nPort; }
  void SetHost(std::string strHost) { m_strHost = std::move(strHost); }
  void SetPort(int32_t nPort) { m_nPort = nPort; }

  // "%s:%d" of host and port.
  std::string GetText() const { return m_strHost + ":" + std::to_string(m_nPort); }

  bool operator==(const CNetAddress&) const = default;

 private:
  std::string m_strHost;
  int32_t m_nPort = 0;
};
