// The client adapter: one per client the host starts, reached through the host's handle
// (TE2Client::m_pvTEData). Its static TE2_* functions are the client slots of the
// extension-function table; each checks the handle and its arguments before it forwards.
//
// So far the adapter knows its handle and how to be destroyed; the game-client instance it runs
// arrives with the engine context, and until then a start fails cleanly and every request on an
// adapter answers as one without a running instance.
#pragma once

#include "trelmar/TR2Interface.h"
#include "ztcommon/CZTString.h"

class CExtClient {
 public:
  CExtClient() = default;
  virtual ~CExtClient() = default;
  CExtClient(const CExtClient&) = delete;
  CExtClient& operator=(const CExtClient&) = delete;

  // Input reaches the game through its own window; the slot exists for the table's layout.
  virtual bool HandleInputEvent(int32_t nEventKind, void* pInputData);

  bool StopClient();
  // Unregisters the adapter, unbinds the host's handle and deletes the adapter.
  bool DestroyClient();
  int32_t GetClientStatus();
  // The host's record of this client; null once the adapter is unbound.
  TE2Client* GetTE2Client() const { return m_pTEClient; }

  static bool TE2_StartClient(TE2Client* pTE2Client, const TE2Playable* pPlayable, const char* szServerAddress,
                              const char* szPocketID, const char* szUserID, const TE2DisplayMode* pResolution,
                              void* pvRenderParent) noexcept;
  static bool TE2_StartHeadlessClient(TE2Client* pTE2Client, const TE2Playable* pPlayable,
                                      const char* szClientController, const char* szServerAddress,
                                      const char* szPocketID, const char* szUserID) noexcept;
  static bool TE2_StopClient(TE2Client* pTE2Client) noexcept;
  static bool TE2_DestroyClient(TE2Client* pTE2Client) noexcept;
  static int32_t TE2_GetClientStatus(TE2Client* pTE2Client) noexcept;
  static bool TE2_GetClientData(TE2Client* pTE2Client, TE2ClientData* pClientData) noexcept;
  static bool TE2_GetClientAttrValue(TE2Client* pTE2Client, const char* szAttrName,
                                     TE2AttrValue* pAttrValue) noexcept;
  static TR2Operation TE2_SetClientResolution(TE2Client* pTE2Client, const TE2DisplayMode* pResolution) noexcept;
  static TR2Operation TE2_SetClientAttrValue(TE2Client* pTE2Client, const char* szAttrName,
                                             const char* szValue) noexcept;
  static bool TE2_HandleInputEvent(TE2Client* pTE2Client, int32_t nEventKind, void* pInputData) noexcept;
  static bool TE2_SetFrameRenderedCallbackV7(TE2Client* pTE2Client, TE2FrameRenderedFunc pfCallback,
                                             void* pvUserData) noexcept;

 private:
  friend class CExtClientTestPeer;
  friend class CAdapterBindingTestPeer;
  // "m_spAppGameClient is NULL": every request that needs the running instance.
  bool RequireGameClient() const;

  TE2Client* m_pTEClient = nullptr;
};
