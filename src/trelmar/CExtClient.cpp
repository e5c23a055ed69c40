#include "trelmar/CExtClient.h"

#include "trelmar/CExtension.h"
#include "trelmar/ExtSlot.h"
#include "ztcommon/ZTLogSources.h"

namespace {
constexpr int32_t kStatusFailed = 4;
}  // namespace

// The two handle checks every slot but the starts make; names the adapter pClient.
#define ZT_CLIENT_ADAPTER_OR(failure)                                                 \
  if (!ZT_HANDED_IN_AS(pTE2Client, "teClient")) return failure;                       \
  if (!ZT_NOT_NULL_AS(pTE2Client->m_pvTEData, "teClient->m_pvTEData")) return failure; \
  CExtClient* pClient = static_cast<CExtClient*>(pTE2Client->m_pvTEData)

bool CExtClient::HandleInputEvent(int32_t, void*) { return true; }

bool CExtClient::RequireGameClient() const {
  zt_LogIsNull("m_spAppGameClient");
  return false;
}

bool CExtClient::StopClient() { return RequireGameClient(); }

int32_t CExtClient::GetClientStatus() {
  RequireGameClient();
  return kStatusFailed;
}

bool CExtClient::DestroyClient() {
  ZT_LOG(g_LogSrc_KeltorTrelmarExtension, ZT_LOG_INFO, "Destroying client.");
  if (!CExtension::RemoveClient(this)) zt_LogCallFailed("CExtension::RemoveClient(this)");
  if (m_pTEClient) {
    m_pTEClient->m_pvTEData = nullptr;
    m_pTEClient = nullptr;
  }
  delete this;
  return true;
}

bool CExtClient::TE2_StartClient(TE2Client* pTE2Client, const TE2Playable* pPlayable, const char* szServerAddress,
                                 const char* szPocketID, const char* szUserID, const TE2DisplayMode* pResolution,
                                 void*) noexcept {
  return CallSlot(false, [&] {
    if (!ZT_HANDED_IN_AS(pTE2Client, "teClient")) return false;
    if (!ZT_CHECK_HANDED_IN(pPlayable)) return false;
    if (!ZT_CHECK_HANDED_IN(szServerAddress)) return false;
    if (!ZT_CHECK_HANDED_IN(szUserID)) return false;
    if (!ZT_CHECK_HANDED_IN(pResolution)) return false;
    if (!ZT_CHECK_HANDED_IN(szPocketID)) return false;
    // The application data of a playable come with the playable parser and the engine context.
    zt_LogCreationFailed("spAppData");
    return false;
  });
}

bool CExtClient::TE2_StartHeadlessClient(TE2Client* pTE2Client, const TE2Playable* pPlayable,
                                         const char* szClientController, const char* szServerAddress,
                                         const char* szPocketID, const char* szUserID) noexcept {
  return CallSlot(false, [&] {
    if (!ZT_HANDED_IN_AS(pTE2Client, "teClient")) return false;
    if (!ZT_CHECK_HANDED_IN(pPlayable)) return false;
    if (!ZT_CHECK_HANDED_IN(szClientController)) return false;
    if (!ZT_CHECK_HANDED_IN(szServerAddress)) return false;
    if (!ZT_CHECK_HANDED_IN(szPocketID)) return false;
    if (!ZT_CHECK_HANDED_IN(szUserID)) return false;
    zt_LogCreationFailed("spAppData");
    return false;
  });
}

bool CExtClient::TE2_StopClient(TE2Client* pTE2Client) noexcept {
  return CallSlot(false, [&] {
    ZT_CLIENT_ADAPTER_OR(false);
    return pClient->StopClient();
  });
}

bool CExtClient::TE2_DestroyClient(TE2Client* pTE2Client) noexcept {
  return CallSlot(false, [&] {
    ZT_CLIENT_ADAPTER_OR(false);
    return pClient->DestroyClient();
  });
}

int32_t CExtClient::TE2_GetClientStatus(TE2Client* pTE2Client) noexcept {
  return CallSlot(kStatusFailed, [&] {
    ZT_CLIENT_ADAPTER_OR(kStatusFailed);
    return pClient->GetClientStatus();
  });
}

bool CExtClient::TE2_GetClientData(TE2Client* pTE2Client, TE2ClientData* pClientData) noexcept {
  return CallSlot(false, [&] {
    ZT_CLIENT_ADAPTER_OR(false);
    if (!pClientData) return false;
    return pClient->RequireGameClient();
  });
}

bool CExtClient::TE2_GetClientAttrValue(TE2Client* pTE2Client, const char* szAttrName,
                                        TE2AttrValue* pAttrValue) noexcept {
  return CallSlot(false, [&] {
    ZT_CLIENT_ADAPTER_OR(false);
    if (!ZT_CHECK_HANDED_IN(szAttrName)) return false;
    if (!ZT_CHECK_HANDED_IN(pAttrValue)) return false;
    return pClient->RequireGameClient();
  });
}

TR2Operation CExtClient::TE2_SetClientResolution(TE2Client* pTE2Client, const TE2DisplayMode* pResolution) noexcept {
  return CallSlot<TR2Operation>(nullptr, [&] {
    ZT_CLIENT_ADAPTER_OR(nullptr);
    if (!ZT_CHECK_HANDED_IN(pResolution)) return nullptr;
    pClient->RequireGameClient();
    return nullptr;
  });
}

TR2Operation CExtClient::TE2_SetClientAttrValue(TE2Client* pTE2Client, const char* szAttrName,
                                                const char* szValue) noexcept {
  return CallSlot<TR2Operation>(nullptr, [&] {
    ZT_CLIENT_ADAPTER_OR(nullptr);
    if (!ZT_CHECK_HANDED_IN(szAttrName)) return nullptr;
    if (!ZT_CHECK_HANDED_IN(szValue)) return nullptr;
    pClient->RequireGameClient();
    return nullptr;
  });
}

bool CExtClient::TE2_HandleInputEvent(TE2Client* pTE2Client, int32_t nEventKind, void* pInputData) noexcept {
  return CallSlot(false, [&] {
    ZT_CLIENT_ADAPTER_OR(false);
    if (!ZT_CHECK_NOT_NULL(pInputData)) return false;
    return pClient->HandleInputEvent(nEventKind, pInputData);
  });
}

bool CExtClient::TE2_SetFrameRenderedCallbackV7(TE2Client* pTE2Client, TE2FrameRenderedFunc pfCallback,
                                                void*) noexcept {
  return CallSlot(false, [&] {
    ZT_CLIENT_ADAPTER_OR(false);
    if (!ZT_NOT_NULL_AS(reinterpret_cast<void*>(pfCallback), "pfCallback")) return false;
    return pClient->RequireGameClient();
  });
}
