// The state of the extension library between TE2_Init and TE2_Cleanup: the host-service table it
// keeps, the wrappers through which engine code calls the host, and the registries of the clients
// and servers it runs.
//
// Every wrapper tests the kept table and the slot before it calls the host; a slot that the table's
// size does not cover counts as null, so an older host's shorter table is never read past its end.
//
//   char* szHost = CExtension::AllocString("pocket-7");   // null, and logged, when the host refuses
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "trelmar/TR2Interface.h"
#include "ztcommon/CZTString.h"

class CExtClient;
class CExtServer;
class CModuleItemsList;
class CSharedAppData;

class CExtension {
 public:
  CExtension() = delete;

  // The core of TE2_Init: starts the object core, installs the module-items list, checks both
  // tables, fills the extension table and, last, keeps the host table. A refusal undoes what this
  // call started, so that a later call can succeed.
  static bool Init(TRFuncs* pTRFuncs, TE2Funcs* pTE2Funcs);
  // The core of TE2_Cleanup: destroys the clients, then the servers, forgets the host table and
  // stops the object core. Harmless when nothing was started. Always true.
  static bool Cleanup();

  static TRFuncs* GetTRFuncs() { return ms_pTRFuncs.load(std::memory_order_acquire); }

  // Host services. Each returns the service's failure value (null, false, 2 for a status) after
  // "%s is NULL" when there is no table or no slot.
  static char* TR2_AllocString(size_t nLength);
  static bool TR2_FreeString(char* szString);
  static char** TR2_AllocStringArray(uint32_t nCount);
  static bool TR2_FreeStringArray(uint32_t nCount, char** pArray);
  static TE2AttrDef* TR2_AllocAttrDefArray(uint32_t nCount);
  static bool TR2_FreeAttrDefArray(uint32_t nCount, TE2AttrDef* pArray);
  static TE2UserData* TR2_AllocUserDataArray(uint32_t nCount);
  static bool TR2_FreeUserDataArray(uint32_t nCount, TE2UserData* pArray);
  static int32_t TR2_GetOperationStatus(TR2Operation pvHostOperation);
  static bool TR2_FinishOperation(TR2Operation pvHostOperation);
  static bool TR2_NotifyClientWantsToStop(TE2Client* pClient);
  static bool TR2_NotifyServerWantsToStop(TE2Server* pServer);
  static TR2Operation TR2_LookupSaveNames(TE2Server* pServer);
  static bool TR2_GetLookupSaveNamesResults(void* pvArg1, void* pvArg2, void* pvArg3);
  static TR2Operation TR2_RequestSave(TE2Server* pServer, const char* szSaveName, const char* szSaveDescription,
                                      int32_t nSaveID);
  static TR2Operation TR2_RequestSaveWithID(void* pvArg1, void* pvArg2, void* pvArg3);
  static TR2Operation TR2_RequestAutoSaveWithID(void* pvArg1, void* pvArg2, void* pvArg3, void* pvArg4);
  static TE2AttrValue* TR2_AllocAttrValueArray(uint32_t nCount);
  static bool TR2_FreeAttrValueArray(uint32_t nCount, TE2AttrValue* pArray);
  static TR2Operation TR2_RequestAutoSave(TE2Server* pServer, const char* szSaveName,
                                          const char* szSaveDescription, int32_t nMaxAutoSaves, int32_t nSaveID);
  static bool TR2_SuspendPocket(TE2Server* pServer, const TR2AutoResumeTime* pAutoResumeTime);
  // Exit code 0 counts as reported when the host's table has no slot for it.
  static bool TR2_SetClientExitCode(TE2Client* pClient, int32_t nExitCode);
  static bool TR2_SetServerExitCode(TE2Server* pServer, int32_t nExitCode);
  static bool TR2_SetClientFailErrorCode(TE2Client* pClient, int32_t nFailCode);
  static bool TR2_SetServerFailErrorCode(TE2Server* pServer, int32_t nFailCode);

  // These three are silent: without a table or slot they fail without logging, since logging about
  // a missing log service would recurse.
  static bool HostLogMessage(int32_t nLevel, const char* szFunction, const char* szFile, int32_t nLine,
                             const char* szText);
  static bool HostGetProxyCredentials(const char* szProxyHost, const char* szProxyRealm,
                                      TR2ProxyCredentials* pCredentials);
  static char* HostGetProxyServerForURL(const char* szURL);

  // A host-owned copy of a string, or null after "Creation of %s failed".
  static char* AllocString(const char* szValue);
  static char* AllocString(const CZTString& strValue);

  // Playables and server addresses (CExtension_Playable.cpp). Outputs the input does not name are
  // left as the caller set them; outputs written before a failure stay written.
  // The application data of this library for the playable, with the module names and the renderer
  // (0 none, 1 "(opengl)", 2 "(directx)"); null when the playable is refused.
  static std::shared_ptr<CSharedAppData> ParsePlayable(const TE2Playable& rPlayable, CZTString& strServerModule,
                                                       CZTString& strClientModule, CZTString& strUIModule,
                                                       CZTString& strLocaleModule, int32_t& eRenderer);
  // The same for a library whose file is szLibraryFile (ParsePlayable passes this library's own).
  static std::shared_ptr<CSharedAppData> ParsePlayableForLibrary(const char* szLibraryFile,
                                                                 const TE2Playable& rPlayable,
                                                                 CZTString& strServerModule,
                                                                 CZTString& strClientModule, CZTString& strUIModule,
                                                                 CZTString& strLocaleModule, int32_t& eRenderer);
  // "host:port" (port 0 to 65535) or "LOCAL:<id>" (port -1); an empty address changes nothing.
  static bool ParseServerAddress(const char* szServerAddress, CZTString& strServer, int32_t& nServerPort,
                                 CZTString& strLocalServerID);
  static bool CreatePlayableParams(const CZTString& strServerModule, const CZTString& strClientModule,
                                   const CZTString& strUIModule, CZTString& rStrPlayableParams);
  static CZTString MakeLocalServerAddress(const CZTString& strLocalServerID);

  // Operation slots of the extension-function table.
  static int32_t TE2_GetOperationStatus(TR2Operation pvOperation) noexcept;
  static bool TE2_FinishOperation(TR2Operation pvOperation) noexcept;

  // Registries of the running clients and servers; they own nothing.
  static bool AddClient(CExtClient* pClient);
  static bool RemoveClient(CExtClient* pClient);
  static bool AddServer(CExtServer* pServer);
  static bool RemoveServer(CExtServer* pServer);
  static CExtServer* GetServer(const CZTString& rStrLocalID);
  static std::size_t GetClientCount() { return ms_setClients.size(); }
  static std::size_t GetServerCount() { return ms_setServers.size(); }
  static std::size_t GetLocalServerCount() { return ms_mapLocalServers.size(); }

 private:
  static bool FillExtensionTable(TE2Funcs* pTE2Funcs);
  static void ReleaseModuleItemsList();

  // Written on the host's driving thread only; read by every thread that calls the host.
  static std::atomic<TRFuncs*> ms_pTRFuncs;
  static CModuleItemsList* ms_pModuleItemsList;
  static bool ms_bValueKindsRegistered;
  static std::unordered_set<CExtClient*> ms_setClients;
  static std::unordered_set<CExtServer*> ms_setServers;
  static std::unordered_map<std::string, CExtServer*> ms_mapLocalServers;
};
