// What the application operations ask of the game instances they are aimed at. The game server and
// the game clients are application instances whose game carries the requests out; the instances
// themselves (threads, engine context, module loading, notice transport) build on these classes.
#pragma once

#include <cstdint>

#include "appengine/CAppInstance.h"
#include "ztcommon/CZTString.h"

// The 16-byte display-mode record a windowed client runs in.
struct CDisplayMode {
  int32_t m_width = 0;
  int32_t m_height = 0;
  bool m_bFullScreen = false;
  int32_t m_nRefreshRate = 0;
};

class CApp_GameServer : public CAppInstance {
 public:
  // Requests for the server's game; each answers whether the game accepted it.
  virtual bool JoinGame(const CZTString& strUserName, const CZTString& strSessionToken) = 0;
  virtual bool LeaveGame(const CZTString& strSessionToken) = 0;
  virtual bool SaveGame(const CZTString& strFilename) = 0;
  virtual bool SetGameAttributeValue(const CZTString& strName, const CZTString& strValue) = 0;
  virtual bool SetUserAttributeValue(const CZTString& strSessionToken, const CZTString& strName,
                                     const CZTString& strValue) = 0;
  virtual bool SetPocketID(const CZTString& strPocketID) = 0;
  virtual bool GameNotifySaveFinished(int32_t nSaveID, int32_t eSaveResult) = 0;

  // Queues the game's notice that a save the host made has finished; nobody polls the operation,
  // so the server lets go of it at once and it goes when it has been carried out.
  bool NotifySaveFinished(int32_t nSaveID, int32_t eSaveResult);
};

class CApp_GameClient : public CAppInstance {
 public:
  virtual bool SetClientAttributeValue(const CZTString& strName, const CZTString& strValue) = 0;
};

class CApp_GameClientWin32 : public CApp_GameClient {
 public:
  virtual bool SetResolution(const CDisplayMode& displayMode) = 0;
};
