// The server adapter: one per server the host starts, reached through the host's handle
// (TE2Server::m_pvTEData). Its static TE2_* functions are the server slots of the
// extension-function table; each checks the handle and its arguments before it forwards.
//
// So far the adapter knows its handle, its local-server ID and how to be destroyed; the game-server
// instance it runs arrives with the engine context, and until then a start fails cleanly and every
// request on an adapter answers as one without a running instance.
#pragma once

#include "trelmar/TR2Interface.h"
#include "ztcommon/CZTString.h"

class CExtServer {
 public:
  CExtServer() = default;
  ~CExtServer() = default;
  CExtServer(const CExtServer&) = delete;
  CExtServer& operator=(const CExtServer&) = delete;

  // Empty for a network server; otherwise the key under which local clients find it.
  const CZTString& GetLocalServerID() const { return m_strLocalServerID; }

  bool StopServer();
  // Unregisters the adapter, unbinds the host's handle and deletes the adapter.
  bool DestroyServer();
  int32_t GetServerStatus();
  // The host's record of this server; null once the adapter is unbound.
  TE2Server* GetTE2Server() const { return m_pTE2Server; }

  static bool TE2_StartServer(TE2Server* pTE2Server, const TE2Playable* pPlayable, const char* szServerAddress,
                              const char* szPocketID) noexcept;
  static bool TE2_StopServer(TE2Server* pTE2Server) noexcept;
  static bool TE2_DestroyServer(TE2Server* pTE2Server) noexcept;
  static int32_t TE2_GetServerStatus(TE2Server* pTE2Server) noexcept;
  static bool TE2_GetServerData(TE2Server* pTE2Server, TE2ServerData* pServerData) noexcept;
  static bool TE2_GetServerAttrValue(TE2Server* pTE2Server, const char* szAttrName,
                                     TE2AttrValue* pAttrValue) noexcept;
  static bool TE2_GetUserAttrValue(TE2Server* pTE2Server, const char* szUserID, const char* szAttrName,
                                   TE2AttrValue* pAttrValue) noexcept;
  static TR2Operation TE2_Join(TE2Server* pTE2Server, const char* szUserName, const char* szUserID) noexcept;
  static TR2Operation TE2_Leave(TE2Server* pTE2Server, const char* szUserID) noexcept;
  static TR2Operation TE2_Save(TE2Server* pTE2Server, const char* szLayerDir) noexcept;
  static TR2Operation TE2_SetServerAttrValue(TE2Server* pTE2Server, const char* szAttrName,
                                             const char* szValue) noexcept;
  static TR2Operation TE2_SetUserAttrValue(TE2Server* pTE2Server, const char* szUserID, const char* szAttrName,
                                           const char* szValue) noexcept;
  static bool TE2_NotifySaveFinished(TE2Server* pTE2Server, int32_t nSaveID, int32_t eResult) noexcept;
  static TR2Operation TE2_SetPocketId(TE2Server* pTE2Server, const char* szPocketID) noexcept;
  static char* TE2_GetPocketId(TE2Server* pTE2Server) noexcept;
  static bool TE2_GetSaveResults(TE2Server* pTE2Server, TR2Operation pvOperation,
                                 TE2SaveResults* pResults) noexcept;

 private:
  friend class CExtServerTestPeer;
  friend class CAdapterBindingTestPeer;
  // "m_spGameServer is NULL": every request that needs the running instance.
  bool RequireGameServer() const;

  TE2Server* m_pTE2Server = nullptr;
  CZTString m_strLocalServerID;
};
