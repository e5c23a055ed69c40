#include "trelmar/CExtServer.h"

#include "trelmar/CExtension.h"
#include "trelmar/ExtSlot.h"
#include "ztcommon/ZTLogSources.h"

namespace {
constexpr int32_t kStatusFailed = 4;
}  // namespace

// The two handle checks every slot but the start makes; names the adapter pServer.
#define ZT_SERVER_ADAPTER_OR(failure)                                                   \
  if (!ZT_HANDED_IN_AS(pTE2Server, "TE2Server")) return failure;                        \
  if (!ZT_NOT_NULL_AS(pTE2Server->m_pvTEData, "TE2Server->m_pvTEData")) return failure; \
  CExtServer* pServer = static_cast<CExtServer*>(pTE2Server->m_pvTEData)

bool CExtServer::RequireGameServer() const {
  zt_LogIsNull("m_spGameServer");
  return false;
}

bool CExtServer::StopServer() { return RequireGameServer(); }

int32_t CExtServer::GetServerStatus() {
  RequireGameServer();
  return kStatusFailed;
}

bool CExtServer::DestroyServer() {
  ZT_LOG(g_LogSrc_KeltorTrelmarExtension, ZT_LOG_INFO, "Destroying server.");
  if (!CExtension::RemoveServer(this)) zt_LogCallFailed("CExtension::RemoveServer(this)");
  if (m_pTE2Server) {
    m_pTE2Server->m_pvTEData = nullptr;
    m_pTE2Server = nullptr;
  }
  delete this;
  return true;
}

bool CExtServer::TE2_StartServer(TE2Server* pTE2Server, const TE2Playable* pPlayable, const char* szServerAddress,
                                 const char* szPocketID) noexcept {
  return CallSlot(false, [&] {
    if (!ZT_HANDED_IN_AS(pTE2Server, "TE2Server")) return false;
    if (!ZT_CHECK_HANDED_IN(pPlayable)) return false;
    if (!ZT_CHECK_HANDED_IN(szServerAddress)) return false;
    if (!ZT_CHECK_HANDED_IN(szPocketID)) return false;
    ZT_LOG(g_LogSrc_KeltorTrelmarExtension, ZT_LOG_INFO, "Pocket ID: %s", szPocketID);
    // The application data of a playable come with the playable parser and the engine context.
    zt_LogCreationFailed("spAppData");
    return false;
  });
}

bool CExtServer::TE2_StopServer(TE2Server* pTE2Server) noexcept {
  return CallSlot(false, [&] {
    ZT_SERVER_ADAPTER_OR(false);
    return pServer->StopServer();
  });
}

bool CExtServer::TE2_DestroyServer(TE2Server* pTE2Server) noexcept {
  return CallSlot(false, [&] {
    ZT_SERVER_ADAPTER_OR(false);
    return pServer->DestroyServer();
  });
}

int32_t CExtServer::TE2_GetServerStatus(TE2Server* pTE2Server) noexcept {
  return CallSlot(kStatusFailed, [&] {
    ZT_SERVER_ADAPTER_OR(kStatusFailed);
    return pServer->GetServerStatus();
  });
}

bool CExtServer::TE2_GetServerData(TE2Server* pTE2Server, TE2ServerData* pServerData) noexcept {
  return CallSlot(false, [&] {
    ZT_SERVER_ADAPTER_OR(false);
    if (!ZT_CHECK_HANDED_IN(pServerData)) return false;
    return pServer->RequireGameServer();
  });
}

bool CExtServer::TE2_GetServerAttrValue(TE2Server* pTE2Server, const char* szAttrName,
                                        TE2AttrValue* pAttrValue) noexcept {
  return CallSlot(false, [&] {
    ZT_SERVER_ADAPTER_OR(false);
    if (!ZT_CHECK_HANDED_IN(szAttrName)) return false;
    if (!ZT_CHECK_HANDED_IN(pAttrValue)) return false;
    return pServer->RequireGameServer();
  });
}

bool CExtServer::TE2_GetUserAttrValue(TE2Server* pTE2Server, const char* szUserID, const char* szAttrName,
                                      TE2AttrValue* pAttrValue) noexcept {
  return CallSlot(false, [&] {
    ZT_SERVER_ADAPTER_OR(false);
    if (!ZT_CHECK_HANDED_IN(szUserID)) return false;
    if (!ZT_CHECK_HANDED_IN(szAttrName)) return false;
    if (!ZT_CHECK_HANDED_IN(pAttrValue)) return false;
    return pServer->RequireGameServer();
  });
}

TR2Operation CExtServer::TE2_Join(TE2Server* pTE2Server, const char* szUserName, const char* szUserID) noexcept {
  return CallSlot<TR2Operation>(nullptr, [&] {
    ZT_SERVER_ADAPTER_OR(nullptr);
    if (!ZT_CHECK_HANDED_IN(szUserName)) return nullptr;
    if (!ZT_CHECK_HANDED_IN(szUserID)) return nullptr;
    pServer->RequireGameServer();
    return nullptr;
  });
}

TR2Operation CExtServer::TE2_Leave(TE2Server* pTE2Server, const char* szUserID) noexcept {
  return CallSlot<TR2Operation>(nullptr, [&] {
    ZT_SERVER_ADAPTER_OR(nullptr);
    if (!ZT_CHECK_HANDED_IN(szUserID)) return nullptr;
    pServer->RequireGameServer();
    return nullptr;
  });
}

TR2Operation CExtServer::TE2_Save(TE2Server* pTE2Server, const char* szLayerDir) noexcept {
  return CallSlot<TR2Operation>(nullptr, [&] {
    ZT_SERVER_ADAPTER_OR(nullptr);
    if (!ZT_CHECK_HANDED_IN(szLayerDir)) return nullptr;
    pServer->RequireGameServer();
    return nullptr;
  });
}

TR2Operation CExtServer::TE2_SetServerAttrValue(TE2Server* pTE2Server, const char* szAttrName,
                                                const char* szValue) noexcept {
  return CallSlot<TR2Operation>(nullptr, [&] {
    ZT_SERVER_ADAPTER_OR(nullptr);
    if (!ZT_CHECK_HANDED_IN(szAttrName)) return nullptr;
    if (!ZT_CHECK_HANDED_IN(szValue)) return nullptr;
    pServer->RequireGameServer();
    return nullptr;
  });
}

TR2Operation CExtServer::TE2_SetUserAttrValue(TE2Server* pTE2Server, const char* szUserID, const char* szAttrName,
                                              const char* szValue) noexcept {
  return CallSlot<TR2Operation>(nullptr, [&] {
    ZT_SERVER_ADAPTER_OR(nullptr);
    if (!ZT_CHECK_HANDED_IN(szUserID)) return nullptr;
    if (!ZT_CHECK_HANDED_IN(szAttrName)) return nullptr;
    if (!ZT_CHECK_HANDED_IN(szValue)) return nullptr;
    pServer->RequireGameServer();
    return nullptr;
  });
}

bool CExtServer::TE2_NotifySaveFinished(TE2Server* pTE2Server, int32_t, int32_t) noexcept {
  return CallSlot(false, [&] {
    ZT_SERVER_ADAPTER_OR(false);
    return pServer->RequireGameServer();
  });
}

TR2Operation CExtServer::TE2_SetPocketId(TE2Server* pTE2Server, const char* szPocketID) noexcept {
  return CallSlot<TR2Operation>(nullptr, [&] {
    if (!ZT_HANDED_IN_AS(pTE2Server, "TE2Server")) return nullptr;
    if (!ZT_CHECK_HANDED_IN(szPocketID)) return nullptr;
    if (!ZT_NOT_NULL_AS(pTE2Server->m_pvTEData, "TE2Server->m_pvTEData")) return nullptr;
    static_cast<CExtServer*>(pTE2Server->m_pvTEData)->RequireGameServer();
    return nullptr;
  });
}

char* CExtServer::TE2_GetPocketId(TE2Server* pTE2Server) noexcept {
  return CallSlot<char*>(nullptr, [&] {
    if (!ZT_HANDED_IN_AS(pTE2Server, "TE2Server")) return nullptr;
    if (!ZT_HANDED_IN_AS(pTE2Server->m_pvTEData, "TE2Server->m_pvTEData")) return nullptr;
    static_cast<CExtServer*>(pTE2Server->m_pvTEData)->RequireGameServer();
    return nullptr;
  });
}

bool CExtServer::TE2_GetSaveResults(TE2Server* pTE2Server, TR2Operation pvOperation,
                                    TE2SaveResults* pResults) noexcept {
  return CallSlot(false, [&] {
    ZT_SERVER_ADAPTER_OR(false);
    if (!ZT_CHECK_HANDED_IN(pvOperation)) return false;
    if (!ZT_CHECK_HANDED_IN(pResults)) return false;
    return pServer->RequireGameServer();
  });
}
