// The proxy-information provider of the extension library: asks the host which proxy serves a URL
// and with which credentials. Each adapter makes one and sets it on its engine context.
//
//   CZTString strProxy;
//   if (spProvider->GetProxyServerForURL("http://example.org/", &strProxy)) ...
//
// Called on connection and transfer threads; it keeps no state. Credentials are never logged.
#pragma once

#include "virizorave/context/KeltorHostCallbacks.h"
#include "ztcommon/IntrusivePtr.h"

class CProxyInfoProviderTRExt : public CProxyInfoProvider {
 public:
  static zt::IntrusivePtr<CProxyInfoProviderTRExt> Create() {
    return zt::IntrusivePtr<CProxyInfoProviderTRExt>(new CProxyInfoProviderTRExt);
  }

  bool GetProxyServerForURL(const CZTString& rStrURL, CZTString* pStrProxyServer) override;
  // Fields the host answers are copied; false unless it answered both.
  bool GetProxyCredentials(const CZTString& rStrProxyHost, const CZTString& rStrProxyRealm, CZTString* pStrUsername,
                           CZTString* pStrPassword) override;

 private:
  CProxyInfoProviderTRExt() = default;
};
