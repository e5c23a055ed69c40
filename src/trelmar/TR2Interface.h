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

/* ---- Records across the boundary -------------------------------------------------------------
 * Strings are zero-terminated UTF-8; those the library writes come from TR2_AllocString, arrays
 * from the TR2_Alloc*Array service of their element and arrive zero-filled. The host owns every
 * record and frees it with its matching free services. A count is never above 0 while its array
 * pointer is null. */

/* What to play: the content layers, the parameter string that names the modules and the locale.
 * Owned by the host, read during the start call only. */
typedef struct TE2Playable {
  uint32_t m_layerCount;        /* at least 1 */
  const char* const* m_aszLayerDirs; /* m_layerCount folders, in the host's order */
  const char* m_szParams;       /* "server|client|ui", "server|ui" or "client(client)|ui" */
  const char* m_szLocale;       /* the locale module's name */
} TE2Playable;

/* A client window's display mode; all zero without a window. */
typedef struct TE2DisplayMode {
  int32_t m_width;
  int32_t m_height;
  bool m_bFullScreen;
  int32_t m_nRefreshRate;
} TE2DisplayMode;

typedef struct TE2AttrValue {
  char* m_szValue;
  char* m_szDisplay;
} TE2AttrValue;

/* A field that depends on a flag keeps its zero while the flag is clear. */
typedef struct TE2AttrDef {
  char* m_szType;
  char* m_szName;
  char* m_szDisplayName;
  bool m_bHasMinValue;
  bool m_bHasMaxValue;
  bool m_bHasMinLength;
  bool m_bHasMaxLength;
  bool m_bHasValidValues;
  bool m_bHasValidationFunc;
  bool m_bIsUserSettable;
  bool m_bIsMutex;
  char* m_szMinValue;
  char* m_szMaxValue;
  int32_t m_nMinLength;
  int32_t m_nMaxLength;
  uint32_t m_nValidValueCount;
  TE2AttrValue* m_arrValidValues;
} TE2AttrDef;

typedef struct TE2UserData {
  char* m_szUserName;
  char* m_szUserID;
  bool m_bConnected;
  uint32_t m_nAttrValueCount;   /* one per user attribute of the server data */
  TE2AttrValue* m_arrAttrValues; /* in the order of TE2ServerData::m_arrUserAttributes */
} TE2UserData;

typedef struct TE2ServerData {
  char* m_szServerAddress; /* "LOCAL:<id>" for a server in the same process */
  int32_t m_nMaxUsers;
  uint32_t m_nUserCount;
  TE2UserData* m_arrUsers;
  uint32_t m_nServerAttributeCount;
  TE2AttrDef* m_arrServerAttributes;
  TE2AttrValue* m_arrServerAttrValues; /* same count and order as m_arrServerAttributes */
  uint32_t m_nUserAttributeCount;
  TE2AttrDef* m_arrUserAttributes;
} TE2ServerData;

typedef struct TE2ClientData {
  TE2DisplayMode m_objDisplayMode;
  uint32_t m_nAttributeCount;
  TE2AttrDef* m_arrAttributes;
  TE2AttrValue* m_arrAttrValues; /* same count and order as m_arrAttributes */
} TE2ClientData;

/* One content layer of a saved game: the host names it, the library says whether to keep it. */
typedef struct TE2SaveLayer {
  const char* m_szLayerDir;
  bool m_bKeep;
} TE2SaveLayer;

typedef struct TE2SaveResults {
  char* m_szPlayableParams;  /* written by the library */
  uint32_t m_nLayerCount;    /* set by the host */
  TE2SaveLayer* m_arrLayers; /* the host's own memory */
} TE2SaveResults;

/* When a suspended game is to resume by itself; lives on the caller's stack during the call. */
typedef struct TR2AutoResumeTime {
  int32_t m_nYear;
  int32_t m_nMonth; /* 1 to 12 */
  int32_t m_nDay;
  int32_t m_nHour;
  int32_t m_nMinute;
  int32_t m_nSecond;
} TR2AutoResumeTime;

/* Host strings (TR2_AllocString) or null, in both directions; the library frees what is left. */
typedef struct TR2ProxyCredentials {
  char* m_szUserName;
  char* m_szPassword;
} TR2ProxyCredentials;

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
