// The operations the adapters hand to the host: each carries one request out on the instance's own
// thread. The instance pointer is not owned; the instance outlives its queue.
#pragma once

#include <cstdint>

#include "appengine/CAppOperation.h"
#include "appengine/CApp_GameInstances.h"
#include "ztcommon/CZTString.h"

class CAppOperJoinGame : public CAppOperation {
 public:
  CAppOperJoinGame(CApp_GameServer* pGameServer, const CZTString& strUserName, const CZTString& strUserID)
      : m_pGameServer(pGameServer), m_strUserName(strUserName), m_strUserID(strUserID) {}
  bool Perform() override;

 private:
  CApp_GameServer* m_pGameServer;
  CZTString m_strUserName;
  CZTString m_strUserID;
};

class CAppOperLeaveGame : public CAppOperation {
 public:
  CAppOperLeaveGame(CApp_GameServer* pGameServer, const CZTString& strUserID)
      : m_pGameServer(pGameServer), m_strUserID(strUserID) {}
  bool Perform() override;

 private:
  CApp_GameServer* m_pGameServer;
  CZTString m_strUserID;
};

class CAppOperSaveGame : public CAppOperation {
 public:
  CAppOperSaveGame(CApp_GameServer* pGameServer, const CZTString& strFilename)
      : m_pGameServer(pGameServer), m_strFilename(strFilename) {}
  bool Perform() override;

 private:
  CApp_GameServer* m_pGameServer;
  CZTString m_strFilename;
};

class CAppOperSetGameAttribute : public CAppOperation {
 public:
  CAppOperSetGameAttribute(CApp_GameServer* pGameServer, const CZTString& strAttrName, const CZTString& strAttrValue)
      : m_pGameServer(pGameServer), m_strAttrName(strAttrName), m_strAttrValue(strAttrValue) {}
  bool Perform() override;

 private:
  CApp_GameServer* m_pGameServer;
  CZTString m_strAttrName;
  CZTString m_strAttrValue;
};

class CAppOperSetUserAttribute : public CAppOperation {
 public:
  // The user comes before the attribute here, unlike the field order.
  CAppOperSetUserAttribute(CApp_GameServer* pGameServer, const CZTString& strUserID, const CZTString& strAttrName,
                           const CZTString& strAttrValue)
      : m_pGameServer(pGameServer), m_strAttrName(strAttrName), m_strUserID(strUserID), m_strAttrValue(strAttrValue) {}
  bool Perform() override;

 private:
  CApp_GameServer* m_pGameServer;
  CZTString m_strAttrName;
  CZTString m_strUserID;
  CZTString m_strAttrValue;
};

class CAppOperSetPocketId : public CAppOperation {
 public:
  CAppOperSetPocketId(CApp_GameServer* pGameServer, const CZTString& strPocketID)
      : m_pGameServer(pGameServer), m_strPocketID(strPocketID) {}
  bool Perform() override;

 private:
  CApp_GameServer* m_pGameServer;
  CZTString m_strPocketID;
};

class CAppOperSetClientAttribute : public CAppOperation {
 public:
  CAppOperSetClientAttribute(CApp_GameClient* pGameClient, const CZTString& strAttrName, const CZTString& strAttrValue)
      : m_pGameClient(pGameClient), m_strAttrName(strAttrName), m_strAttrValue(strAttrValue) {}
  bool Perform() override;

 private:
  CApp_GameClient* m_pGameClient;
  CZTString m_strAttrName;
  CZTString m_strAttrValue;
};

class CAppOperSetResolution : public CAppOperation {
 public:
  // A null client (a headless one) makes the operation succeed without doing anything.
  CAppOperSetResolution(CApp_GameClientWin32* pGameClient, const CDisplayMode& displayMode)
      : m_pGameClient(pGameClient), m_objDisplayMode(displayMode) {}
  bool Perform() override;

 private:
  CApp_GameClientWin32* m_pGameClient;
  CDisplayMode m_objDisplayMode;
};

class CAppOperNotifySaveFinished : public CAppOperation {
 public:
  static constexpr int32_t SAVE_RESULT_SAVED = 1;
  static constexpr int32_t SAVE_RESULT_FAILED = 2;

  CAppOperNotifySaveFinished(CApp_GameServer* pGameServer, int32_t nSaveID, int32_t eResult)
      : m_pGameServer(pGameServer), m_nSaveID(nSaveID), m_eResult(eResult) {}
  bool Perform() override;

 private:
  CApp_GameServer* m_pGameServer;
  int32_t m_nSaveID;
  int32_t m_eResult;
};
