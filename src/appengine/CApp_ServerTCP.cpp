#include "appengine/CApp_ServerTCP.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/notices/CKeltorInterface_NoticeServer.h"
#include "virizorave/notices/CNoticeServer_Network.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

CApp_ServerTCP::CApp_ServerTCP(CKeltorPool* pPool, CKeltorValue* kvRunnable, const CNetAddress& rListenAddress,
                               std::string strPocketID, const zt::IClock& rClock)
    : m_spPool(pPool),
      m_kvRunnable(kvRunnable),
      m_strPocketID(std::move(strPocketID)),
      m_rClock(rClock),
      m_objListenAddress(rListenAddress) {}

CApp_ServerTCP::~CApp_ServerTCP() {
  if (m_pNoticeServer) m_pNoticeServer->Destroy();
  m_pNoticeServer = nullptr;
  m_kvRunnable = nullptr;
}

bool CApp_ServerTCP::GetServerAddress(std::string& rStrAddress) const {
  rStrAddress = m_objListenAddress.GetText();
  return true;
}

bool CApp_ServerTCP::InitNoticeServer() {
  CKeltorPool* pPool = m_spPool.get();
  if (!ZT_CHECK_NOT_NULL(pPool)) return false;
  if (!ZT_CHECK_NOT_NULL_AS(m_kvRunnable, "kvRunnable")) return false;
  auto* pInterface = m_kvRunnable->GetInterface<CKeltorInterface_NoticeServer>();
  if (!ZT_CHECK_NOT_NULL(pInterface)) return false;
  m_pNoticeServer = CNoticeServer_Network::Create(pPool, m_objListenAddress, m_rClock);
  if (!m_pNoticeServer) {
    zt_LogCreationFailed("m_pNoticeServer");
    return false;
  }
  KeltorPtr<CKVString> kvPocketID = pPool->GetString(m_strPocketID.c_str());
  if (!kvPocketID) {
    zt_LogCreationFailed("kvPocketID");
    return false;
  }
  ZT_LOG(g_LogSrc_AppEngine, ZT_LOG_INFO, "Hooking up the notice server for pocket %s", m_strPocketID.c_str());
  if (!pInterface->HookupNoticeServer(m_kvRunnable.get(), m_pNoticeServer, kvPocketID.get())) {
    zt_LogCallFailed("pInterface->HookupNoticeServer(kvRunnable, m_pNoticeServer, kvPocketID)");
    return false;
  }
  return true;
}

bool CApp_ServerTCP::CleanupNoticeServer() {
  if (!m_pNoticeServer) return true;
  auto* pInterface = m_kvRunnable ? m_kvRunnable->GetInterface<CKeltorInterface_NoticeServer>() : nullptr;
  if (ZT_CHECK_NOT_NULL(pInterface) && !pInterface->UnhookNoticeServer(m_kvRunnable.get(), m_pNoticeServer))
    zt_LogCallFailed("pInterface->UnhookNoticeServer(kvRunnable, m_pNoticeServer)");
  m_pNoticeServer->Destroy();
  m_pNoticeServer = nullptr;
  return true;
}

void CApp_ServerTCP::Update() {
  if (m_pNoticeServer) m_objListenAddress = m_pNoticeServer->GetListenAddress();
}
