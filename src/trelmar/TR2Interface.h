/* The two tables that cross the boundary between a host program and an engine extension library.
 *
 * The host fills a TRFuncs (its services) and zero-fills a TE2Funcs, writes both sizes and calls
 * the library's TE2_Init. The library checks the host's minor version, fills the TE2Funcs slots
 * that fit in the size the host wrote and writes back the version it implements. Both tables start
 * with a 32-bit size and version followed by pointer-width slots in a fixed order; a slot exists
 * only when the size covers it entirely (TR2_HAS_SLOT), so an older, shorter table stays valid.
 *
 *   TRFuncs host = {0};
 *   host.size = sizeof host;  host.version = TR2_MINOR_VERSION;  host.TR2_LogMessage = MyLog;
 *   TE2Funcs ext = {0};
 *   ext.size = sizeof ext;
 *   if (TE2_Init(&host, &ext) && TR2_HAS_SLOT(TE2Funcs, &ext, TE2_StartHeadlessClient)) ...
 *
 * Plain C so that a host in any language can include it. Strings are zero-terminated UTF-8. */
#ifndef KELTOR_TRELMAR_TR2INTERFACE_H
#define KELTOR_TRELMAR_TR2INTERFACE_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The host's minor interface version (2.x) that this header describes, and the lowest the library
 * accepts. */
#define TR2_MINOR_VERSION 4
#define TR2_MIN_MINOR_VERSION 4

/* Versions of the extension-function table the library writes back. */
#define TE2_VERSION_BASE 1     /* slots TE2_GetOperationStatus .. TE2_HandleInputEvent */
#define TE2_VERSION_HEADLESS 5 /* and TE2_StartHeadlessClient */
#define TE2_VERSION_FRAMES 7   /* and TE2_SetFrameRenderedCallbackV7 */

/* True when a table of the given type, at pTable, is large enough to hold the whole slot. */
#define TR2_SLOT_END(Type, slot) (offsetof(Type, slot) + sizeof(((Type*)0)->slot))
#define TR2_HAS_SLOT(Type, pTable, slot) ((size_t)(pTable)->size >= TR2_SLOT_END(Type, slot))

/* The host's records of one client or server. m_pvTEData carries the library's adapter. */
typedef struct TE2Client {
  void* m_pvHostData;
  void* m_pvTEData;
} TE2Client;

typedef struct TE2Server {
  void* m_pvHostData;
  void* m_pvTEData;
} TE2Server;

/* Records whose layouts belong to the parts that fill them. */
typedef struct TE2Playable TE2Playable;
typedef struct TE2DisplayMode TE2DisplayMode;
typedef struct TE2ServerData TE2ServerData;
typedef struct TE2ClientData TE2ClientData;
typedef struct TE2AttrValue TE2AttrValue;
typedef struct TE2AttrDef TE2AttrDef;
typedef struct TE2UserData TE2UserData;
typedef struct TE2SaveResults TE2SaveResults;
typedef struct TR2AutoResumeTime TR2AutoResumeTime;
typedef struct TR2ProxyCredentials TR2ProxyCredentials;

/* An operation handle: opaque to the side that did not make it. */
typedef void* TR2Operation;

/* ---- Host services (handed to TE2_Init by the host) ------------------------------------------ */

typedef struct TRFuncs {
  uint32_t size;    /* bytes of the table the host filled */
  uint32_t version; /* the host's minor interface version (2.x) */
  void* pvHostContext; /* first argument of every service */

  char* (*TR2_AllocString)(void* pvHostContext, size_t nLength); /* nLength + 1 writable chars */
  bool (*TR2_FreeString)(void* pvHostContext, char* szString);   /* null allowed */
  char** (*TR2_AllocStringArray)(void* pvHostContext, uint32_t nCount);
  bool (*TR2_FreeStringArray)(void* pvHostContext, uint32_t nCount, char** pArray);
  TE2AttrDef* (*TR2_AllocAttrDefArray)(void* pvHostContext, uint32_t nCount);
  bool (*TR2_FreeAttrDefArray)(void* pvHostContext, uint32_t nCount, TE2AttrDef* pArray);
  TE2UserData* (*TR2_AllocUserDataArray)(void* pvHostContext, uint32_t nCount);
  bool (*TR2_FreeUserDataArray)(void* pvHostContext, uint32_t nCount, TE2UserData* pArray);
  int32_t (*TR2_GetOperationStatus)(void* pvHostContext, TR2Operation pvHostOperation);
  bool (*TR2_FinishOperation)(void* pvHostContext, TR2Operation pvHostOperation);
  bool (*TR2_NotifyClientWantsToStop)(void* pvHostContext, TE2Client* pClient);
  bool (*TR2_NotifyServerWantsToStop)(void* pvHostContext, TE2Server* pServer);
  TR2Operation (*TR2_LookupSaveNames)(void* pvHostContext, TE2Server* pServer);
  bool (*TR2_GetLookupSaveNamesResults)(void* pvHostContext, void* pvArg1, void* pvArg2, void* pvArg3);
  TR2Operation (*TR2_RequestSave)(void* pvHostContext, TE2Server* pServer, const char* szSaveName,
                                  const char* szSaveDescription, int32_t nSaveID);
  TR2Operation (*TR2_RequestSaveWithID)(void* pvHostContext, void* pvArg1, void* pvArg2, void* pvArg3);
  TR2Operation (*TR2_RequestAutoSaveWithID)(void* pvHostContext, void* pvArg1, void* pvArg2, void* pvArg3,
                                            void* pvArg4);
  TE2AttrValue* (*TR2_AllocAttrValueArray)(void* pvHostContext, uint32_t nCount);
  bool (*TR2_FreeAttrValueArray)(void* pvHostContext, uint32_t nCount, TE2AttrValue* pArray);
  TR2Operation (*TR2_RequestAutoSave)(void* pvHostContext, TE2Server* pServer, const char* szSaveName,
                                      const char* szSaveDescription, int32_t nMaxAutoSaves, int32_t nSaveID);
  bool (*TR2_SuspendPocket)(void* pvHostContext, TE2Server* pServer, const TR2AutoResumeTime* pAutoResumeTime);
  bool (*TR2_LogMessage)(void* pvHostContext, int32_t nLevel, const char* szFunction, const char* szFile,
                         int32_t nLine, const char* szMessage);
  bool (*TR2_GetProxyCredentials)(void* pvHostContext, const char* szProxyHost, const char* szProxyRealm,
                                  TR2ProxyCredentials* pCredentials);
  char* (*TR2_GetProxyServerForURL)(void* pvHostContext, const char* szURL);
  bool (*TR2_SetClientExitCode)(void* pvHostContext, TE2Client* pClient, int32_t nExitCode);
  bool (*TR2_SetServerExitCode)(void* pvHostContext, TE2Server* pServer, int32_t nExitCode);
  bool (*TR2_SetClientFailErrorCode)(void* pvHostContext, TE2Client* pClient, int32_t nFailCode);
  bool (*TR2_SetServerFailErrorCode)(void* pvHostContext, TE2Server* pServer, int32_t nFailCode);
} TRFuncs;

/* ---- Extension functions (filled by TE2_Init) ------------------------------------------------ */

typedef void (*TE2FrameRenderedFunc)(void* pvUserData, void* pvRenderData);

typedef struct TE2Funcs {
  uint32_t size;    /* written by the host */
  uint32_t version; /* written by the library: TE2_VERSION_* */

  int32_t (*TE2_GetOperationStatus)(TR2Operation pvOperation); /* 0 pending, 1 finished, 2 failed */
  bool (*TE2_FinishOperation)(TR2Operation pvOperation);
  bool (*TE2_StartClient)(TE2Client* pClient, const TE2Playable* pPlayable, const char* szServerAddress,
                          const char* szPocketID, const char* szUserID, const TE2DisplayMode* pResolution,
                          void* pvRenderParent);
  bool (*TE2_StopClient)(TE2Client* pClient);
  bool (*TE2_DestroyClient)(TE2Client* pClient);
  int32_t (*TE2_GetClientStatus)(TE2Client* pClient); /* 0 starting .. 3 stopped, 4 failed */
  bool (*TE2_GetClientData)(TE2Client* pClient, TE2ClientData* pClientData);
  bool (*TE2_GetClientAttrValue)(TE2Client* pClient, const char* szAttrName, TE2AttrValue* pAttrValue);
  TR2Operation (*TE2_SetClientResolution)(TE2Client* pClient, const TE2DisplayMode* pResolution);
  TR2Operation (*TE2_SetClientAttrValue)(TE2Client* pClient, const char* szAttrName, const char* szValue);
  bool (*TE2_StopServer)(TE2Server* pServer);
  bool (*TE2_DestroyServer)(TE2Server* pServer);
  int32_t (*TE2_GetServerStatus)(TE2Server* pServer);
  bool (*TE2_GetServerData)(TE2Server* pServer, TE2ServerData* pServerData);
  bool (*TE2_GetServerAttrValue)(TE2Server* pServer, const char* szAttrName, TE2AttrValue* pAttrValue);
  bool (*TE2_GetUserAttrValue)(TE2Server* pServer, const char* szUserID, const char* szAttrName,
                               TE2AttrValue* pAttrValue);
  TR2Operation (*TE2_Join)(TE2Server* pServer, const char* szUserName, const char* szUserID);
  TR2Operation (*TE2_Leave)(TE2Server* pServer, const char* szUserID);
  TR2Operation (*TE2_Save)(TE2Server* pServer, const char* szLayerDir);
  TR2Operation (*TE2_SetServerAttrValue)(TE2Server* pServer, const char* szAttrName, const char* szValue);
  TR2Operation (*TE2_SetUserAttrValue)(TE2Server* pServer, const char* szUserID, const char* szAttrName,
                                       const char* szValue);
  bool (*TE2_NotifySaveFinished)(TE2Server* pServer, int32_t nSaveID, int32_t eResult);
  TR2Operation (*TE2_SetPocketId)(TE2Server* pServer, const char* szPocketID);
  char* (*TE2_GetPocketId)(TE2Server* pServer); /* a host string (TR2_AllocString) or null */
  bool (*TE2_GetSaveResults)(TE2Server* pServer, TR2Operation pvOperation, TE2SaveResults* pResults);
  bool (*TE2_StartServer)(TE2Server* pServer, const TE2Playable* pPlayable, const char* szServerAddress,
                          const char* szPocketID);
  bool (*TE2_HandleInputEvent)(TE2Client* pClient, int32_t nEventKind, void* pInputData);
  /* version 5 */
  bool (*TE2_StartHeadlessClient)(TE2Client* pClient, const TE2Playable* pPlayable,
                                  const char* szClientController, const char* szServerAddress,
                                  const char* szPocketID, const char* szUserID);
  void* pvReserved; /* never written by the library */
  /* version 7 */
  bool (*TE2_SetFrameRenderedCallbackV7)(TE2Client* pClient, TE2FrameRenderedFunc pfCallback, void* pvUserData);
} TE2Funcs;

/* The library's two exported entry points. */
typedef bool (*TE2_InitFunc)(TRFuncs* pTRFuncs, TE2Funcs* pTE2Funcs);
typedef void (*TE2_CleanupFunc)(void);

#ifdef __cplusplus
}
#endif

#endif /* KELTOR_TRELMAR_TR2INTERFACE_H */
