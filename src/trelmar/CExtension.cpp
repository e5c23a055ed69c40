#include "trelmar/CExtension.h"

#include <cstring>
#include <vector>

#include "appengine/CAppOperation.h"
#include "trelmar/CExtClient.h"
#include "trelmar/CExtServer.h"
#include "virizorave/core/CKeltorInterface.h"
#include "virizorave/modules/CModuleItemsList.h"
#include "virizorave/notices/NoticeInterfaceKinds.h"
#include "virizorave/context/virizorave_library.h"
#include "ztcommon/ZTLogSources.h"

std::atomic<TRFuncs*> CExtension::ms_pTRFuncs{nullptr};
CModuleItemsList* CExtension::ms_pModuleItemsList = nullptr;
bool CExtension::ms_bValueKindsRegistered = false;
std::unordered_set<CExtClient*> CExtension::ms_setClients;
std::unordered_set<CExtServer*> CExtension::ms_setServers;
std::unordered_map<std::string, CExtServer*> CExtension::ms_mapLocalServers;

// ---------------------------------------------------------------------------------------------
// Start and stop

bool CExtension::Init(TRFuncs* pTRFuncs, TE2Funcs* pTE2Funcs) {
  ZT_LOG(g_LogSrc_KeltorTrelmarExtension, ZT_LOG_INFO, "Initializing Keltor extension");
  if (!ZT_CHECK_HANDED_IN(pTRFuncs)) return false;
  if (!ZT_CHECK_HANDED_IN(pTE2Funcs)) return false;

  if (!keltor::virizorave::InitLibrary()) {
    zt_LogCallFailed("keltor::virizorave::InitLibrary()");
    return false;
  }
  // The value interface kinds get their IDs before any engine context builds a type object.
  if (!RegisterValueInterfaceKinds()) {
    // Kinds that someone else registered stay theirs.
    zt_LogCallFailed("RegisterValueInterfaceKinds()");
    keltor::virizorave::CleanupLibrary();
    return false;
  }
  // The notice transports' kinds take the IDs after the value kinds.
  if (!RegisterNoticeInterfaceKinds()) {
    zt_LogCallFailed("RegisterNoticeInterfaceKinds()");
    UnregisterNoticeInterfaceKinds();
    UnregisterValueInterfaceKinds();
    keltor::virizorave::CleanupLibrary();
    return false;
  }
  ms_bValueKindsRegistered = true;
  // All built on this call: a refusal below takes them down again, so that the host can call
  // TE2_Init once more instead of meeting an object core that refuses to start twice.
  auto refuse = [] {
    ReleaseModuleItemsList();
    UnregisterNoticeInterfaceKinds();
    UnregisterValueInterfaceKinds();
    ms_bValueKindsRegistered = false;
    keltor::virizorave::CleanupLibrary();
    return false;
  };

  ms_pModuleItemsList = new CModuleItemsList;
  ms_pModuleItemsList->AddBuiltInModules();
  CModuleItemsList::SetProcessList(ms_pModuleItemsList);

  // The version word itself must lie inside the table the host describes.
  if (!ZT_CHECK_AS(TR2_HAS_SLOT(TRFuncs, pTRFuncs, version),
                   "pTRFuncs->size >= offsetof(TRFuncs, version) + sizeof(pTRFuncs->version)"))
    return refuse();
  ZT_LOG(g_LogSrc_KeltorTrelmarExtension, ZT_LOG_INFO, "Loaded by trelmar implementing version 2.%d",
         static_cast<int>(pTRFuncs->version));
  if (pTRFuncs->version < TR2_MIN_MINOR_VERSION) {
    ZT_LOG(g_LogSrc_KeltorTrelmarExtension, ZT_LOG_ERROR,
           "Tried to load keltor with an old version of trelmar.  Expected TRFuncs version 2.%d, passed in 2.%d.",
           TR2_MIN_MINOR_VERSION, static_cast<int>(pTRFuncs->version));
    return refuse();
  }
  if (!FillExtensionTable(pTE2Funcs)) return refuse();

  ms_pTRFuncs.store(pTRFuncs, std::memory_order_release);
  return true;
}

bool CExtension::FillExtensionTable(TE2Funcs* pTE2Funcs) {
  if (!TR2_HAS_SLOT(TE2Funcs, pTE2Funcs, TE2_HandleInputEvent)) {
    ZT_LOG(g_LogSrc_KeltorTrelmarExtension, ZT_LOG_ERROR,
           "Tried to load keltor with version of trelmar that doesn't support all version 1 functions.");
    return false;
  }
  pTE2Funcs->version = TE2_VERSION_BASE;
  pTE2Funcs->TE2_GetOperationStatus = &CExtension::TE2_GetOperationStatus;
  pTE2Funcs->TE2_FinishOperation = &CExtension::TE2_FinishOperation;
  pTE2Funcs->TE2_StartClient = &CExtClient::TE2_StartClient;
  pTE2Funcs->TE2_StopClient = &CExtClient::TE2_StopClient;
  pTE2Funcs->TE2_DestroyClient = &CExtClient::TE2_DestroyClient;
  pTE2Funcs->TE2_GetClientStatus = &CExtClient::TE2_GetClientStatus;
  pTE2Funcs->TE2_GetClientData = &CExtClient::TE2_GetClientData;
  pTE2Funcs->TE2_GetClientAttrValue = &CExtClient::TE2_GetClientAttrValue;
  pTE2Funcs->TE2_SetClientResolution = &CExtClient::TE2_SetClientResolution;
  pTE2Funcs->TE2_SetClientAttrValue = &CExtClient::TE2_SetClientAttrValue;
  pTE2Funcs->TE2_StopServer = &CExtServer::TE2_StopServer;
  pTE2Funcs->TE2_DestroyServer = &CExtServer::TE2_DestroyServer;
  pTE2Funcs->TE2_GetServerStatus = &CExtServer::TE2_GetServerStatus;
  pTE2Funcs->TE2_GetServerData = &CExtServer::TE2_GetServerData;
  pTE2Funcs->TE2_GetServerAttrValue = &CExtServer::TE2_GetServerAttrValue;
  pTE2Funcs->TE2_GetUserAttrValue = &CExtServer::TE2_GetUserAttrValue;
  pTE2Funcs->TE2_Join = &CExtServer::TE2_Join;
  pTE2Funcs->TE2_Leave = &CExtServer::TE2_Leave;
  pTE2Funcs->TE2_Save = &CExtServer::TE2_Save;
  pTE2Funcs->TE2_SetServerAttrValue = &CExtServer::TE2_SetServerAttrValue;
  pTE2Funcs->TE2_SetUserAttrValue = &CExtServer::TE2_SetUserAttrValue;
  pTE2Funcs->TE2_NotifySaveFinished = &CExtServer::TE2_NotifySaveFinished;
  pTE2Funcs->TE2_SetPocketId = &CExtServer::TE2_SetPocketId;
  pTE2Funcs->TE2_GetPocketId = &CExtServer::TE2_GetPocketId;
  pTE2Funcs->TE2_GetSaveResults = &CExtServer::TE2_GetSaveResults;
  pTE2Funcs->TE2_StartServer = &CExtServer::TE2_StartServer;
  pTE2Funcs->TE2_HandleInputEvent = &CExtClient::TE2_HandleInputEvent;
  if (TR2_HAS_SLOT(TE2Funcs, pTE2Funcs, TE2_StartHeadlessClient)) {
    pTE2Funcs->version = TE2_VERSION_HEADLESS;
    pTE2Funcs->TE2_StartHeadlessClient = &CExtClient::TE2_StartHeadlessClient;
  }
  // The word before the frame-rendered slot belongs to the host and is never written.
  if (TR2_HAS_SLOT(TE2Funcs, pTE2Funcs, TE2_SetFrameRenderedCallbackV7)) {
    pTE2Funcs->version = TE2_VERSION_FRAMES;
    pTE2Funcs->TE2_SetFrameRenderedCallbackV7 = &CExtClient::TE2_SetFrameRenderedCallbackV7;
  }
  return true;
}

void CExtension::ReleaseModuleItemsList() {
  if (!ms_pModuleItemsList) return;
  if (CModuleItemsList::GetProcessList() == ms_pModuleItemsList) CModuleItemsList::SetProcessList(nullptr);
  delete ms_pModuleItemsList;
  ms_pModuleItemsList = nullptr;
}

bool CExtension::Cleanup() {
  ZT_LOG(g_LogSrc_KeltorTrelmarExtension, ZT_LOG_INFO, "Cleaning up Keltor extension");

  // Copies: each destruction removes its own entry from the real set.
  const std::vector<CExtClient*> vecClients(ms_setClients.begin(), ms_setClients.end());
  for (CExtClient* pClient : vecClients) pClient->DestroyClient();
  ms_setClients.clear();

  const std::vector<CExtServer*> vecServers(ms_setServers.begin(), ms_setServers.end());
  for (CExtServer* pServer : vecServers) pServer->DestroyServer();
  ms_setServers.clear();
  ms_mapLocalServers.clear();

  ms_pTRFuncs.store(nullptr, std::memory_order_release);
  ReleaseModuleItemsList();
  if (ms_bValueKindsRegistered) {
    UnregisterNoticeInterfaceKinds();
    UnregisterValueInterfaceKinds();
    ms_bValueKindsRegistered = false;
  }
  if (!keltor::virizorave::CleanupLibrary()) zt_LogCallFailed("keltor::virizorave::CleanupLibrary()");
  return true;
}

// ---------------------------------------------------------------------------------------------
// Host services

// The standard wrapper: a missing table, or a slot that is null or lies beyond the table's size,
// is reported and answered with the failure value.
#define ZT_CALL_HOST_SERVICE(slot, failure, ...)                                                         \
  do {                                                                                                   \
    TRFuncs* pFuncs = ms_pTRFuncs.load(std::memory_order_acquire);                                       \
    if (!pFuncs) {                                                                                       \
      zt_LogIsNull("ms_pTRFuncs");                                                            \
      return failure;                                                                                    \
    }                                                                                                    \
    if (!TR2_HAS_SLOT(TRFuncs, pFuncs, slot) || !pFuncs->slot) {                                         \
      zt_LogIsNull("ms_pTRFuncs->" #slot);                                                    \
      return failure;                                                                                    \
    }                                                                                                    \
    return pFuncs->slot(pFuncs->pvHostContext __VA_OPT__(, ) __VA_ARGS__);                               \
  } while (0)

char* CExtension::TR2_AllocString(size_t nLength) { ZT_CALL_HOST_SERVICE(TR2_AllocString, nullptr, nLength); }
bool CExtension::TR2_FreeString(char* szString) { ZT_CALL_HOST_SERVICE(TR2_FreeString, false, szString); }
char** CExtension::TR2_AllocStringArray(uint32_t nCount) {
  ZT_CALL_HOST_SERVICE(TR2_AllocStringArray, nullptr, nCount);
}
bool CExtension::TR2_FreeStringArray(uint32_t nCount, char** pArray) {
  ZT_CALL_HOST_SERVICE(TR2_FreeStringArray, false, nCount, pArray);
}
TE2AttrDef* CExtension::TR2_AllocAttrDefArray(uint32_t nCount) {
  ZT_CALL_HOST_SERVICE(TR2_AllocAttrDefArray, nullptr, nCount);
}
bool CExtension::TR2_FreeAttrDefArray(uint32_t nCount, TE2AttrDef* pArray) {
  ZT_CALL_HOST_SERVICE(TR2_FreeAttrDefArray, false, nCount, pArray);
}
TE2UserData* CExtension::TR2_AllocUserDataArray(uint32_t nCount) {
  ZT_CALL_HOST_SERVICE(TR2_AllocUserDataArray, nullptr, nCount);
}
bool CExtension::TR2_FreeUserDataArray(uint32_t nCount, TE2UserData* pArray) {
  ZT_CALL_HOST_SERVICE(TR2_FreeUserDataArray, false, nCount, pArray);
}
int32_t CExtension::TR2_GetOperationStatus(TR2Operation pvHostOperation) {
  ZT_CALL_HOST_SERVICE(TR2_GetOperationStatus, CAppOperation::STATUS_FAILED, pvHostOperation);
}
bool CExtension::TR2_FinishOperation(TR2Operation pvHostOperation) {
  ZT_CALL_HOST_SERVICE(TR2_FinishOperation, false, pvHostOperation);
}
bool CExtension::TR2_NotifyClientWantsToStop(TE2Client* pClient) {
  ZT_CALL_HOST_SERVICE(TR2_NotifyClientWantsToStop, false, pClient);
}
bool CExtension::TR2_NotifyServerWantsToStop(TE2Server* pServer) {
  ZT_CALL_HOST_SERVICE(TR2_NotifyServerWantsToStop, false, pServer);
}
TR2Operation CExtension::TR2_LookupSaveNames(TE2Server* pServer) {
  ZT_CALL_HOST_SERVICE(TR2_LookupSaveNames, nullptr, pServer);
}
bool CExtension::TR2_GetLookupSaveNamesResults(void* pvArg1, void* pvArg2, void* pvArg3) {
  ZT_CALL_HOST_SERVICE(TR2_GetLookupSaveNamesResults, false, pvArg1, pvArg2, pvArg3);
}
TR2Operation CExtension::TR2_RequestSave(TE2Server* pServer, const char* szSaveName, const char* szSaveDescription,
                                         int32_t nSaveID) {
  ZT_CALL_HOST_SERVICE(TR2_RequestSave, nullptr, pServer, szSaveName, szSaveDescription, nSaveID);
}
TR2Operation CExtension::TR2_RequestSaveWithID(void* pvArg1, void* pvArg2, void* pvArg3) {
  ZT_CALL_HOST_SERVICE(TR2_RequestSaveWithID, nullptr, pvArg1, pvArg2, pvArg3);
}
TR2Operation CExtension::TR2_RequestAutoSaveWithID(void* pvArg1, void* pvArg2, void* pvArg3, void* pvArg4) {
  ZT_CALL_HOST_SERVICE(TR2_RequestAutoSaveWithID, nullptr, pvArg1, pvArg2, pvArg3, pvArg4);
}
TE2AttrValue* CExtension::TR2_AllocAttrValueArray(uint32_t nCount) {
  ZT_CALL_HOST_SERVICE(TR2_AllocAttrValueArray, nullptr, nCount);
}
bool CExtension::TR2_FreeAttrValueArray(uint32_t nCount, TE2AttrValue* pArray) {
  ZT_CALL_HOST_SERVICE(TR2_FreeAttrValueArray, false, nCount, pArray);
}
TR2Operation CExtension::TR2_RequestAutoSave(TE2Server* pServer, const char* szSaveName,
                                             const char* szSaveDescription, int32_t nMaxAutoSaves, int32_t nSaveID) {
  ZT_CALL_HOST_SERVICE(TR2_RequestAutoSave, nullptr, pServer, szSaveName, szSaveDescription, nMaxAutoSaves, nSaveID);
}
bool CExtension::TR2_SuspendPocket(TE2Server* pServer, const TR2AutoResumeTime* pAutoResumeTime) {
  ZT_CALL_HOST_SERVICE(TR2_SuspendPocket, false, pServer, pAutoResumeTime);
}

#undef ZT_CALL_HOST_SERVICE

// Without a slot for it, exit code 0 counts as reported: it is what the host assumes anyway.
#define ZT_EXIT_CODE_WITHOUT_SLOT(nExitCode)                                                        \
  do {                                                                                              \
    if ((nExitCode) == 0) return true;                                                              \
    ZT_LOG(g_LogSrc_KeltorTrelmarExtension, ZT_LOG_ERROR,                                           \
           "Tried to set non-zero exit code but trelmar version does not support it.");             \
    return false;                                                                                   \
  } while (0)

bool CExtension::TR2_SetClientExitCode(TE2Client* pClient, int32_t nExitCode) {
  TRFuncs* pFuncs = GetTRFuncs();
  if (!pFuncs) {
    zt_LogIsNull("ms_pTRFuncs");
    return false;
  }
  if (TR2_HAS_SLOT(TRFuncs, pFuncs, TR2_SetClientExitCode) && pFuncs->TR2_SetClientExitCode)
    return pFuncs->TR2_SetClientExitCode(pFuncs->pvHostContext, pClient, nExitCode);
  ZT_EXIT_CODE_WITHOUT_SLOT(nExitCode);
}

bool CExtension::TR2_SetServerExitCode(TE2Server* pServer, int32_t nExitCode) {
  TRFuncs* pFuncs = GetTRFuncs();
  if (!pFuncs) {
    zt_LogIsNull("ms_pTRFuncs");
    return false;
  }
  if (TR2_HAS_SLOT(TRFuncs, pFuncs, TR2_SetServerExitCode)) {
    if (!pFuncs->TR2_SetServerExitCode) {
      zt_LogIsNull("ms_pTRFuncs->TR2_SetServerExitCode");
      return false;
    }
    return pFuncs->TR2_SetServerExitCode(pFuncs->pvHostContext, pServer, nExitCode);
  }
  ZT_EXIT_CODE_WITHOUT_SLOT(nExitCode);
}

#undef ZT_EXIT_CODE_WITHOUT_SLOT

bool CExtension::TR2_SetClientFailErrorCode(TE2Client* pClient, int32_t nFailCode) {
  TRFuncs* pFuncs = GetTRFuncs();
  if (!pFuncs) {
    zt_LogIsNull("ms_pTRFuncs");
    return false;
  }
  if (TR2_HAS_SLOT(TRFuncs, pFuncs, TR2_SetClientFailErrorCode) && pFuncs->TR2_SetClientFailErrorCode)
    return pFuncs->TR2_SetClientFailErrorCode(pFuncs->pvHostContext, pClient, nFailCode);
  ZT_LOG(g_LogSrc_KeltorTrelmarExtension, ZT_LOG_WARN,
         "Unable to report client nFailCode %d through trelmar interface.", nFailCode);
  return false;
}

bool CExtension::TR2_SetServerFailErrorCode(TE2Server* pServer, int32_t nFailCode) {
  TRFuncs* pFuncs = GetTRFuncs();
  if (!pFuncs) {
    zt_LogIsNull("ms_pTRFuncs");
    return false;
  }
  if (TR2_HAS_SLOT(TRFuncs, pFuncs, TR2_SetServerFailErrorCode) && pFuncs->TR2_SetServerFailErrorCode)
    return pFuncs->TR2_SetServerFailErrorCode(pFuncs->pvHostContext, pServer, nFailCode);
  ZT_LOG(g_LogSrc_KeltorTrelmarExtension, ZT_LOG_WARN,
         "Unable to report server nFailCode %d through trelmar interface.", nFailCode);
  return false;
}

bool CExtension::HostLogMessage(int32_t nLevel, const char* szFunction, const char* szFile, int32_t nLine,
                                const char* szText) {
  TRFuncs* pFuncs = GetTRFuncs();
  if (!pFuncs || !TR2_HAS_SLOT(TRFuncs, pFuncs, TR2_LogMessage) || !pFuncs->TR2_LogMessage) return false;
  return pFuncs->TR2_LogMessage(pFuncs->pvHostContext, nLevel, szFunction, szFile, nLine, szText);
}

bool CExtension::HostGetProxyCredentials(const char* szProxyHost, const char* szProxyRealm,
                                         TR2ProxyCredentials* pCredentials) {
  TRFuncs* pFuncs = GetTRFuncs();
  if (!pFuncs || !TR2_HAS_SLOT(TRFuncs, pFuncs, TR2_GetProxyCredentials) || !pFuncs->TR2_GetProxyCredentials)
    return false;
  return pFuncs->TR2_GetProxyCredentials(pFuncs->pvHostContext, szProxyHost, szProxyRealm, pCredentials);
}

char* CExtension::HostGetProxyServerForURL(const char* szURL) {
  TRFuncs* pFuncs = GetTRFuncs();
  if (!pFuncs || !TR2_HAS_SLOT(TRFuncs, pFuncs, TR2_GetProxyServerForURL) || !pFuncs->TR2_GetProxyServerForURL)
    return nullptr;
  return pFuncs->TR2_GetProxyServerForURL(pFuncs->pvHostContext, szURL);
}

char* CExtension::AllocString(const char* szValue) {
  const size_t nLength = szValue ? std::strlen(szValue) : 0;
  char* szHost = TR2_AllocString(nLength);
  if (!szHost) {
    zt_LogCreationFailed("szValue");
    return nullptr;
  }
  if (nLength) std::memcpy(szHost, szValue, nLength);
  szHost[nLength] = '\0';
  return szHost;
}

char* CExtension::AllocString(const CZTString& strValue) {
  char* szHost = TR2_AllocString(strValue.size());
  if (!szHost) {
    zt_LogCreationFailed("szValue");
    return nullptr;
  }
  if (!strValue.empty()) std::memcpy(szHost, strValue.data(), strValue.size());
  szHost[strValue.size()] = '\0';
  return szHost;
}

// ---------------------------------------------------------------------------------------------
// Operation slots

int32_t CExtension::TE2_GetOperationStatus(TR2Operation pvOperation) noexcept {
  try {
    if (!ZT_CHECK_HANDED_IN(pvOperation)) return CAppOperation::STATUS_FAILED;
    const int32_t eStatus = static_cast<CAppOperation*>(pvOperation)->GetStatus();
    switch (eStatus) {
      case CAppOperation::STATUS_PENDING:
      case CAppOperation::STATUS_FINISHED:
      case CAppOperation::STATUS_FAILED:
        return eStatus;
      default:
        ZT_LOG(g_LogSrc_KeltorTrelmarExtension, ZT_LOG_ERROR, "Unexpected operation status %d", eStatus);
        return CAppOperation::STATUS_FAILED;
    }
  } catch (...) {
    return CAppOperation::STATUS_FAILED;
  }
}

bool CExtension::TE2_FinishOperation(TR2Operation pvOperation) noexcept {
  try {
    if (!ZT_CHECK_HANDED_IN(pvOperation)) return false;
    static_cast<CAppOperation*>(pvOperation)->Release();
    return true;
  } catch (...) {
    return false;
  }
}

// ---------------------------------------------------------------------------------------------
// Registries

bool CExtension::AddClient(CExtClient* pClient) {
  if (!ZT_CHECK_HANDED_IN(pClient)) return false;
  if (!ZT_CHECK(ms_setClients.find(pClient) == ms_setClients.end())) return false;
  ms_setClients.insert(pClient);
  return true;
}

bool CExtension::RemoveClient(CExtClient* pClient) {
  if (!ZT_CHECK_HANDED_IN(pClient)) return false;
  ms_setClients.erase(pClient);
  return true;
}

bool CExtension::AddServer(CExtServer* pServer) {
  if (!ZT_CHECK_HANDED_IN(pServer)) return false;
  if (!ZT_CHECK(ms_setServers.find(pServer) == ms_setServers.end())) return false;
  const CZTString& rStrLocalID = pServer->GetLocalServerID();
  if (!rStrLocalID.empty()) {
    if (!ZT_CHECK_AS(ms_mapLocalServers.find(rStrLocalID.ToStd()) == ms_mapLocalServers.end(),
                     "ms_mapLocalServers.find(rStrLocalID) == ms_mapLocalServers.end()"))
      return false;
    ms_mapLocalServers.emplace(rStrLocalID.ToStd(), pServer);
  }
  ms_setServers.insert(pServer);
  return true;
}

bool CExtension::RemoveServer(CExtServer* pServer) {
  if (!ZT_CHECK_HANDED_IN(pServer)) return false;
  ms_setServers.erase(pServer);
  const CZTString& rStrLocalID = pServer->GetLocalServerID();
  if (!rStrLocalID.empty()) {
    // Only this server's own entry: another server may hold the ID after a refused registration.
    auto it = ms_mapLocalServers.find(rStrLocalID.ToStd());
    if (it != ms_mapLocalServers.end() && it->second == pServer) ms_mapLocalServers.erase(it);
  }
  return true;
}

CExtServer* CExtension::GetServer(const CZTString& rStrLocalID) {
  auto it = ms_mapLocalServers.find(rStrLocalID.ToStd());
  if (it == ms_mapLocalServers.end()) {
    ZT_LOG(g_LogSrc_KeltorTrelmarExtension, ZT_LOG_ERROR, "Couldn't find local server named '%s'",
           rStrLocalID.c_str());
    return nullptr;
  }
  return it->second;
}
