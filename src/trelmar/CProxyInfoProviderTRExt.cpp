#include "trelmar/CProxyInfoProviderTRExt.h"

#include "trelmar/CExtension.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

bool CProxyInfoProviderTRExt::GetProxyServerForURL(const CZTString& rStrURL, CZTString* pStrProxyServer) {
  if (!ZT_CHECK_HANDED_IN(pStrProxyServer)) return false;
  char* szProxyServer = CExtension::HostGetProxyServerForURL(rStrURL.c_str());
  if (!ZT_CHECK_NOT_NULL(szProxyServer)) return false;
  *pStrProxyServer = szProxyServer;
  CExtension::TR2_FreeString(szProxyServer);
  return true;
}

bool CProxyInfoProviderTRExt::GetProxyCredentials(const CZTString& rStrProxyHost, const CZTString& rStrProxyRealm,
                                                  CZTString* pStrUsername, CZTString* pStrPassword) {
  if (!ZT_CHECK_HANDED_IN(pStrUsername)) return false;
  if (!ZT_CHECK_HANDED_IN(pStrPassword)) return false;

  TR2ProxyCredentials objCredentials{nullptr, nullptr};
  if (!pStrUsername->empty()) {
    objCredentials.m_szUserName = CExtension::AllocString(*pStrUsername);
    objCredentials.m_szPassword = CExtension::AllocString(*pStrPassword);
  }
  char* const szSentUserName = objCredentials.m_szUserName;
  char* const szSentPassword = objCredentials.m_szPassword;

  const bool bCalled = CExtension::HostGetProxyCredentials(rStrProxyHost.c_str(), rStrProxyRealm.c_str(), &objCredentials);
  if (!bCalled) {
    zt_LogCallFailed("CExtension::TR2_GetProxyCredentials(rStrProxyHost.c_str(), rStrProxyRealm.c_str(), &objCredentials)");
  }
  // A host may hand back the very strings it was given; each string is freed once only.
  const bool bHasUserName = bCalled && objCredentials.m_szUserName;
  const bool bHasPassword = bCalled && objCredentials.m_szPassword;
  if (bHasUserName) *pStrUsername = objCredentials.m_szUserName;
  if (bHasPassword) *pStrPassword = objCredentials.m_szPassword;
  if (objCredentials.m_szUserName && !CExtension::TR2_FreeString(objCredentials.m_szUserName))
    zt_LogCallFailed("CExtension::TR2_FreeString(objCredentials.m_szUserName)");
  // One string in both fields (a host that uses the same text for both) is freed once.
  if (objCredentials.m_szPassword && objCredentials.m_szPassword != objCredentials.m_szUserName &&
      !CExtension::TR2_FreeString(objCredentials.m_szPassword))
    zt_LogCallFailed("CExtension::TR2_FreeString(objCredentials.m_szPassword)");
  for (char* szSent : {szSentUserName, szSentPassword}) {
    if (szSent && szSent != objCredentials.m_szUserName && szSent != objCredentials.m_szPassword)
      CExtension::TR2_FreeString(szSent);
  }

  if (!bCalled) return false;
  if (!bHasUserName || !bHasPassword) {
    ZT_LOG(g_LogSrc_KeltorTrelmarExtension, ZT_LOG_ERROR,
           "Missing either username or password from credentials passed back from Trelmar.");
    return false;
  }
  return true;
}
