#include "appengine/CAppOperations.h"

#include "ztcommon/ZTLogSources.h"

bool CAppOperJoinGame::Perform() {
  return ZT_CHECK_NOT_NULL(m_pGameServer) && m_pGameServer->JoinGame(m_strUserName, m_strUserID);
}

bool CAppOperLeaveGame::Perform() {
  return ZT_CHECK_NOT_NULL(m_pGameServer) && m_pGameServer->LeaveGame(m_strUserID);
}

bool CAppOperSaveGame::Perform() {
  if (!ZT_CHECK_NOT_NULL(m_pGameServer) || !m_pGameServer->SaveGame(m_strFilename)) return false;
  ZT_LOG(g_LogSrc_AppEngine, ZT_LOG_INFO, "Saved to '%s'", m_strFilename.c_str());
  return true;
}

bool CAppOperSetGameAttribute::Perform() {
  return ZT_CHECK_NOT_NULL(m_pGameServer) && m_pGameServer->SetGameAttributeValue(m_strAttrName, m_strAttrValue);
}

bool CAppOperSetUserAttribute::Perform() {
  return ZT_CHECK_NOT_NULL(m_pGameServer) &&
         m_pGameServer->SetUserAttributeValue(m_strUserID, m_strAttrName, m_strAttrValue);
}

bool CAppOperSetPocketId::Perform() {
  return ZT_CHECK_NOT_NULL(m_pGameServer) && m_pGameServer->SetPocketID(m_strPocketID);
}

bool CAppOperSetClientAttribute::Perform() {
  return ZT_CHECK_NOT_NULL(m_pGameClient) && m_pGameClient->SetClientAttributeValue(m_strAttrName, m_strAttrValue);
}

bool CAppOperSetResolution::Perform() {
  if (!m_pGameClient) return true;
  if (!m_pGameClient->SetResolution(m_objDisplayMode)) {
    zt_LogCallFailed("m_pGameClient->SetResolution(m_objDisplayMode)");
    return false;
  }
  return true;
}

bool CAppOperNotifySaveFinished::Perform() {
  return ZT_CHECK_NOT_NULL(m_pGameServer) && m_pGameServer->GameNotifySaveFinished(m_nSaveID, m_eResult);
}

bool CApp_GameServer::NotifySaveFinished(int32_t nSaveID, int32_t eSaveResult) {
  auto* pOperation = new CAppOperNotifySaveFinished(this, nSaveID, eSaveResult);
  const bool bQueued = QueueOperation(pOperation);
  // Queued, it goes once carried out; refused, this release deletes it.
  pOperation->Release();
  return bQueued;
}
