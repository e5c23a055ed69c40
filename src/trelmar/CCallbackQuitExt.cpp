#include "trelmar/CCallbackQuitExt.h"

#include "trelmar/CExtClient.h"
#include "trelmar/CExtServer.h"
#include "trelmar/CExtension.h"
#include "virizorave/values/CKVDateTime.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/core/CKeltorValue.h"
#include "ztcommon/ZTCalendar.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {

constexpr int64_t kMicrosPerSecond = 1000000;
constexpr int64_t kSecondsPerDay = 86400;

int64_t FloorDiv(int64_t n, int64_t d) { return n / d - ((n % d != 0) && ((n < 0) != (d < 0))); }

TR2AutoResumeTime MakeAutoResumeTime(int64_t n64Micros) {
  const int64_t n64Seconds = FloorDiv(n64Micros, kMicrosPerSecond);
  const int64_t n64Days = FloorDiv(n64Seconds, kSecondsPerDay);
  const int64_t n64SecondOfDay = n64Seconds - n64Days * kSecondsPerDay;
  int64_t n64Year = 0;
  TR2AutoResumeTime objTime{};
  zt::calendar::CivilFromDays(n64Days, n64Year, objTime.m_nMonth, objTime.m_nDay);
  objTime.m_nYear = static_cast<int32_t>(n64Year);
  objTime.m_nHour = static_cast<int32_t>(n64SecondOfDay / 3600);
  objTime.m_nMinute = static_cast<int32_t>(n64SecondOfDay / 60 % 60);
  objTime.m_nSecond = static_cast<int32_t>(n64SecondOfDay % 60);
  return objTime;
}

}  // namespace

// ---- Client ---------------------------------------------------------------------------------

zt::IntrusivePtr<CCallbackQuitExtClient> CCallbackQuitExtClient::Create(CExtClient* pClient) {
  if (!ZT_CHECK_HANDED_IN(pClient)) return nullptr;
  return zt::IntrusivePtr<CCallbackQuitExtClient>(new CCallbackQuitExtClient(pClient));
}

bool CCallbackQuitExtClient::QuitGame(int32_t nExitCode) {
  CExtClient* pClient = m_pClient.load(std::memory_order_acquire);
  if (!ZT_CHECK_NOT_NULL_AS(pClient, "m_pClient")) return false;
  ZT_LOG(g_LogSrc_KeltorTrelmarExtension, ZT_LOG_INFO, "Got quit call.");
  TE2Client* te2Client = pClient->GetTE2Client();
  if (!ZT_CHECK_NOT_NULL(te2Client)) return false;
  // A refused exit code still lets the client stop: the host must not keep a client that wants out.
  if (!CExtension::TR2_SetClientExitCode(te2Client, nExitCode))
    zt_LogCallFailed("CExtension::TR2_SetClientExitCode(te2Client, nExitCode)");
  if (!CExtension::TR2_NotifyClientWantsToStop(te2Client)) {
    zt_LogCallFailed("CExtension::TR2_NotifyClientWantsToStop(te2Client)");
    return false;
  }
  return true;
}

bool CCallbackQuitExtClient::SuspendGame(const int64_t*) { return true; }

bool CCallbackQuitExtClient::SetFailCode(int32_t nFailCode) {
  ZT_LOG(g_LogSrc_KeltorTrelmarExtension, ZT_LOG_INFO, "Setting fail code %d", nFailCode);
  CExtClient* pClient = m_pClient.load(std::memory_order_acquire);
  if (!ZT_CHECK_NOT_NULL_AS(pClient, "m_pClient")) return false;
  TE2Client* te2Client = pClient->GetTE2Client();
  if (!ZT_CHECK_NOT_NULL(te2Client)) return false;
  // A host without fail codes is no error here; the wrapper warns about it.
  if (!CExtension::TR2_SetClientFailErrorCode(te2Client, nFailCode))
    zt_LogCallFailed("CExtension::TR2_SetClientFailErrorCode(te2Client, nFailCode)");
  return true;
}

// ---- Server ---------------------------------------------------------------------------------

zt::IntrusivePtr<CCallbackQuitExtServer> CCallbackQuitExtServer::Create(CExtServer* pServer) {
  if (!ZT_CHECK_HANDED_IN(pServer)) return nullptr;
  return zt::IntrusivePtr<CCallbackQuitExtServer>(new CCallbackQuitExtServer(pServer));
}

bool CCallbackQuitExtServer::QuitGame(int32_t nExitCode) {
  CExtServer* pServer = m_pServer.load(std::memory_order_acquire);
  if (!ZT_CHECK_NOT_NULL_AS(pServer, "m_pServer")) return false;
  TE2Server* pTE2Server = pServer->GetTE2Server();
  if (!ZT_CHECK_NOT_NULL_AS(pTE2Server, "TE2Server")) return false;
  // Unlike a client, a server whose exit code was refused does not ask to stop.
  if (!CExtension::TR2_SetServerExitCode(pTE2Server, nExitCode)) {
    zt_LogCallFailed("CExtension::TR2_SetServerExitCode(TE2Server, nExitCode)");
    return false;
  }
  if (!CExtension::TR2_NotifyServerWantsToStop(pTE2Server)) {
    zt_LogCallFailed("CExtension::TR2_NotifyServerWantsToStop(TE2Server)");
    return false;
  }
  return true;
}

bool CCallbackQuitExtServer::SuspendGame(const int64_t* pn64AutoResumeTime) {
  CExtServer* pServer = m_pServer.load(std::memory_order_acquire);
  if (!ZT_CHECK_NOT_NULL_AS(pServer, "m_pServer")) return false;
  TE2Server* pTE2Server = pServer->GetTE2Server();
  if (!ZT_CHECK_NOT_NULL_AS(pTE2Server, "TE2Server")) return false;
  TR2AutoResumeTime objAutoResumeTime{};
  const TR2AutoResumeTime* pTE2AutoResumeTime = nullptr;
  if (pn64AutoResumeTime) {
    objAutoResumeTime = MakeAutoResumeTime(*pn64AutoResumeTime);
    pTE2AutoResumeTime = &objAutoResumeTime;
    ZT_LOG(g_LogSrc_KeltorTrelmarExtension, ZT_LOG_INFO, "Suspending.  Auto resume at: %4d-%02d-%02d %02d:%02d:%02d",
           objAutoResumeTime.m_nYear, objAutoResumeTime.m_nMonth, objAutoResumeTime.m_nDay, objAutoResumeTime.m_nHour,
           objAutoResumeTime.m_nMinute, objAutoResumeTime.m_nSecond);
  } else {
    ZT_LOG(g_LogSrc_KeltorTrelmarExtension, ZT_LOG_INFO, "Suspending.  No auto resume.");
  }
  if (!CExtension::TR2_SuspendPocket(pTE2Server, pTE2AutoResumeTime)) {
    zt_LogCallFailed("CExtension::TR2_SuspendPocket(TE2Server, pTE2AutoResumeTime)");
    return false;
  }
  return true;
}

bool CCallbackQuitExtServer::SetFailCode(int32_t nFailCode) {
  ZT_LOG(g_LogSrc_KeltorTrelmarExtension, ZT_LOG_INFO, "Setting fail code %d", nFailCode);
  CExtServer* pServer = m_pServer.load(std::memory_order_acquire);
  if (!ZT_CHECK_NOT_NULL_AS(pServer, "m_pServer")) return false;
  TE2Server* te2Server = pServer->GetTE2Server();
  if (!ZT_CHECK_NOT_NULL(te2Server)) return false;
  if (!CExtension::TR2_SetServerFailErrorCode(te2Server, nFailCode))
    zt_LogCallFailed("CExtension::TR2_SetServerFailErrorCode(te2Server, nFailCode)");
  return true;
}

// ---- Saves ----------------------------------------------------------------------------------

zt::IntrusivePtr<CCallbackSaveExtServer> CCallbackSaveExtServer::Create(CExtServer* pServer) {
  if (!ZT_CHECK_HANDED_IN(pServer)) return nullptr;
  return zt::IntrusivePtr<CCallbackSaveExtServer>(new CCallbackSaveExtServer(pServer));
}

TE2Server* CCallbackSaveExtServer::GetHostServer() const {
  CExtServer* pServer = m_pServer.load(std::memory_order_acquire);
  if (!pServer) return nullptr;
  TE2Server* pTE2Server = pServer->GetTE2Server();
  ZT_CHECK_NOT_NULL_AS(pTE2Server, "TE2Server");
  return pTE2Server;
}

void* CCallbackSaveExtServer::StartOperation_SaveGame(CKVString* lvStrSaveName, CKVString* lvStrSaveDesc,
                                                      int32_t nSaveID) {
  if (!ZT_CHECK_NOT_NULL_AS(m_pServer.load(std::memory_order_acquire), "m_pServer")) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvStrSaveName)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvStrSaveDesc)) return nullptr;
  TE2Server* pTE2Server = GetHostServer();
  if (!pTE2Server) return nullptr;
  TR2Operation pvOperation =
      CExtension::TR2_RequestSave(pTE2Server, lvStrSaveName->GetChars(), lvStrSaveDesc->GetChars(), nSaveID);
  if (!ZT_CHECK_NOT_NULL(pvOperation)) return nullptr;
  return pvOperation;
}

void* CCallbackSaveExtServer::StartOperation_AutoSave(CKVString* lvStrSaveName, CKVString* lvStrSaveDesc,
                                                      int32_t nMaxAutoSaves, int32_t nSaveID) {
  if (!ZT_CHECK_NOT_NULL_AS(m_pServer.load(std::memory_order_acquire), "m_pServer")) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvStrSaveName)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvStrSaveDesc)) return nullptr;
  TE2Server* pTE2Server = GetHostServer();
  if (!pTE2Server) return nullptr;
  TR2Operation pvOperation = CExtension::TR2_RequestAutoSave(pTE2Server, lvStrSaveName->GetChars(),
                                                             lvStrSaveDesc->GetChars(), nMaxAutoSaves, nSaveID);
  if (!ZT_CHECK_NOT_NULL(pvOperation)) return nullptr;
  return pvOperation;
}

int32_t CCallbackSaveExtServer::GetSaveResult(void* pvOperation) {
  if (!ZT_CHECK_HANDED_IN(pvOperation)) return SAVE_RESULT_FAILED;
  const int32_t nStatus = CExtension::TR2_GetOperationStatus(pvOperation);
  switch (nStatus) {
    case SAVE_RESULT_PENDING:
    case SAVE_RESULT_FINISHED:
    case SAVE_RESULT_FAILED:
      return nStatus;
    default:
      ZT_LOG(g_LogSrc_KeltorTrelmarExtension, ZT_LOG_ERROR, "Unknown operation status %d for operation " KV_PTR_FMT,
             nStatus, KV_PTR_ARG(pvOperation));
      return SAVE_RESULT_FAILED;
  }
}

bool CCallbackSaveExtServer::FinishOperation(void* pvOperation) {
  if (!ZT_CHECK_HANDED_IN(pvOperation)) return false;
  if (!CExtension::TR2_FinishOperation(pvOperation)) {
    zt_LogCallFailed("CExtension::TR2_FinishOperation(pvOperation)");
    return false;
  }
  return true;
}
