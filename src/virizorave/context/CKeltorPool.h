// CKeltorPool: the engine context of one application instance. It is the named memory pool
// "KeltorPool" its values live in, the process table slot values find it through, the type
// registry, the interned strings and the pool's shared values (null, not-implemented, true ...).
//
//   CKeltorPool* pPool = new CKeltorPool();   // takes a slot of the process table
//   pPool->AddRef();
//   pPool->InitPool(strBasePath, strSystemPath, strSchemaPath, strBinDir, spRepositories);
//   KeltorPtr<CKVError> lvError = CKVError::CreateF(pPool, "Bad %d", n);
//   pPool->CleanupPool();
//   pPool->Release();                          // destroys the pool at zero
//
// A pool and its values are used on the thread of the instance that owns it. The process table
// and the pool's own reference count are shared with other threads and are atomic.
//
// The pool owns one object per service and forwards to it: the interned strings and integers
// (CKeltorInterner), the host links (CKeltorHostLinks), object scripts and unresolved queries
// (CKeltorScripts), pool data and replicators (CKeltorPoolDataRegistry) and the debug-text ring
// (CKeltorDebugText). Their lines keep the pool's "CKeltorPool::Method" names.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "virizorave/callables/KeltorFunctionTypes.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/core/CListSet.h"
#include "virizorave/core/KeltorPtr.h"
#include "ztcommon/CMemPool.h"
#include "ztcommon/CZTString.h"
#include "ztcommon/IntrusivePtr.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

class CCallbackFrameRendered;
class CCallbackPoolDataAddedBase;
class CCallbackQuit;
class CCallbackSave;
class CKeltorDebugText;
class CKeltorHostLinks;
class CKeltorInterner;
class CKeltorPoolData;
class CKeltorPoolDataRegistry;
class CKeltorScripts;
class CKeltorStringKey;
class CKVError;
class CKVInt;
class CKVQueryExprInst;
class CKVString;
class CKVType;
class CKVTypeWrapper;
class CModuleManager;
class CModuleRef;
class CModuleRepositoryList;
class CNameSpace;
class CObjectManager;
class CParseContext;
class CProxyInfoProvider;
class CKVReplicatorMessageTarget;
class CReplicatorModules;
class CRunnable;

// How much of a module may be saved; the values come with the module descriptions.
enum ModuleSavePotential : int32_t;

class CKeltorPool : public CMemPool {
 public:
  static constexpr int32_t MAX_POOLS = 16;
  // A value header names pools 0 to 14 only, so slot 15 of the table is never handed out.
  static constexpr int32_t MAX_LIVE_POOLS = CKeltorValue::DATA_MAX_POOL_INDEX + 1;
  static constexpr int32_t DEBUG_CSTR_SIZE = 2048;

  CKeltorPool();
  ~CKeltorPool();
  CKeltorPool(const CKeltorPool&) = delete;
  CKeltorPool& operator=(const CKeltorPool&) = delete;

  // Process pool table.
  static bool AddPool(CKeltorPool* pPool);
  static bool RemovePool(CKeltorPool* pPool);
  static CKeltorPool* GetPool(int32_t nIndex);
  // The table slot without the range checks, for values that know their index is in range.
  static CKeltorPool* GetPoolUnchecked(int32_t nIndex);
  int32_t GetPoolIndex() const { return m_nPoolIndex; }

  // Reference count of the pool; the last Release destroys it.
  int32_t AddRef();
  int32_t Release();
  int32_t GetRefCount() const { return m_nRefCount.load(std::memory_order_acquire); }

  // Life cycle: registers the built-in types (CKeltorPool_BuiltinTypes.cpp), the universals and
  // builtins, makes the shared values and then the managers. Runs once; a second call is refused.
  // The paths are handed on unchanged to the managers.
  bool InitPool(const CZTString& rStrBasePath, const CZTString& rStrSystemPath, const CZTString& rStrSchemaPath,
                const CZTString& rStrBinDir, std::shared_ptr<CModuleRepositoryList> spModuleLoadRepositories);
  // InitPool's last step: the module manager, and the object manager with the paths. On failure
  // neither manager is left.
  bool InitManagers(const CZTString& rStrBasePath, const CZTString& rStrSystemPath,
                    const CZTString& rStrSchemaPath, const CZTString& rStrBinDir,
                    std::shared_ptr<CModuleRepositoryList> spModuleLoadRepositories);
  // Loads the module's runnable object and starts it; null on failure. The pool keeps the
  // reference. While it loads, property paths that do not resolve are collected, and reported
  // once loading is over.
  CRunnable* StartRunnable(const CModuleRef& rModuleRef, ModuleSavePotential eSavePotential,
                           const CZTString& rStrSavePath);
  // Once loading is over the loaded modules' object descriptions are dropped, unless an editor
  // is open. Always true.
  bool OnModuleLoadingFinished();
  // Cleans the runnable up and unloads its module. Always true.
  bool StopRunnable();
  bool CleanupPool();
  bool IsInitialized() const { return m_bIsInitialized; }
  CObjectManager* GetObjectManager() const { return m_pObjectManager; }
  CModuleManager* GetModuleManager() const { return m_pModuleManager; }

  // Type registry.
  bool InitBuiltinType(const CKeltorTypeData* pTypeData);
  template <typename T>
  bool InitBuiltinType() {
    return InitBuiltinType(T::GetStaticTypeData());
  }
  bool RegisterType(const CKeltorTypeData* pTypeData, CNameSpace* pNameSpace);
  bool UnregisterType(const CKeltorTypeData* pTypeData, CNameSpace* pNameSpace);
  bool RegisterTypes(const CKeltorTypeData* const* ppBegin, const CKeltorTypeData* const* ppEnd);
  // Unregisters each type without a name space, in order. Always true.
  bool UnregisterTypes(const CKeltorTypeData* const* ppBegin, const CKeltorTypeData* const* ppEnd);
  template <typename T>
  bool RegisterBootstrapType() {
    if (!RegisterType(T::GetStaticTypeData(), nullptr)) return false;
    m_vecBootstrapTypes.push_back(T::GetStaticTypeData());
    return true;
  }
  template <typename T>
  bool UnregisterBootstrapType() {
    return UnregisterType(T::GetStaticTypeData(), nullptr);
  }
  bool RegisterScriptType(CKVString* lvTypeName, CKVType* lvScriptType);
  bool UnregisterScriptType(CKVString* lvTypeName, CKVType* lvScriptType);
  CKVType** GetTypeHolder(const CKeltorTypeData* pTypeData) {
    const std::size_t nIndex = static_cast<std::size_t>(pTypeData->GetIndex());
    if (nIndex < m_vecTypeHolders.size() && m_vecTypeHolders[nIndex]) [[likely]]
      return m_vecTypeHolders[nIndex];
    return MakeTypeHolder(pTypeData);
  }
  bool IsTypeRegistered(const CKeltorTypeData* pTypeData) const;
  CKVType* GetRegisteredType(const CKeltorTypeData* pTypeData) const;
  template <typename T>
  bool IsTypeRegistered() const {
    return IsTypeRegistered(T::GetStaticTypeData());
  }
  template <typename T>
  CKVType* GetRegisteredType() const {
    return GetRegisteredType(T::GetStaticTypeData());
  }
  template <typename T>
  static bool IsBootstrapType() {
    return T::GetStaticTypeData()->IsBootstrap();
  }
  template <typename T>
  static const char* GetTypeNameCStr() {
    return T::GetStaticTypeData()->GetName();
  }
  // Bootstrap and queued built-in types together: the types every initialised pool has.
  static int32_t GetNumBuiltinTypeRecords();
  // The record of the built-in type of that script name, reserved or not; null for none.
  static const CKeltorTypeData* FindBuiltinTypeRecord(std::string_view svScriptName);
  CKVType* GetType(CKVString* lvStrTypeName) const;
  KeltorPtr<CKVType> GetBuiltinType(int32_t nBuiltinTypeID);
  const CListSet<KeltorPtr<CKVType>>& GetBuiltinTypes() const { return m_objBuiltinTypes; }

  // A new value of T with one reference, or null. nExtraBytes follow the fixed part (string text).
  template <typename T>
  KeltorPtr<T> CreateValue(std::size_t nExtraBytes = 0);
  KeltorPtr<CKVError> CreateError(const char* szFormat, ...) __attribute__((format(printf, 2, 3)));

  // Interned strings (CKeltorInterner): equal texts give the same value; the table holds no
  // reference.
  KeltorPtr<CKVString> GetString(const CKeltorStringKey& rKey);
  KeltorPtr<CKVString> GetString(const char* szValue);
  // Property names are interned strings.
  KeltorPtr<CKVString> GetPropName(const char* szValue);
  void DestroyString(CKVString* lvString);
  int32_t GetNumInternedStrings() const;
  // The shared int value of n (-1024 to 1023), without a reference; null outside that range.
  CKVInt* GetInternedInt(int32_t n);
  // The locale module's value, published as the builtin "locale".
  bool SetLocale(CKeltorValue* lvLocale);
  bool ClearLocale();
  KeltorPtr<CKeltorValue> GetLocale();

  // Builtins and universals (CKeltorPool_Builtins.cpp). A name enters each table once; every type
  // made after a universal was added carries it as a built-in.
  bool AddBuiltin(CKVString* lvPropName, CKeltorValue* lvValue);
  bool AddBuiltin(const KeltorPtr<CKVString>& lvName, const KeltorPtr<CKeltorValue>& lvValue) {
    return AddBuiltin(lvName.get(), lvValue.get());
  }
  bool AddBuiltinQuery(const char* szName, PFKeltorCall pfCall);
  bool AddBuiltinQuery(const char* szName, PFKeltorCreateQuery pfCreateQuery);
  bool AddBuiltinMethod(const char* szName, PFKeltorCall pfCall);
  CKeltorValue* GetBuiltin(CKVString* lvName) const;
  bool ClearBuiltins();
  bool AddUniversal(CKVString* lvPropName, CKeltorValue* lvValue);
  bool AddUniversal(const KeltorPtr<CKVString>& lvName, const KeltorPtr<CKeltorValue>& lvValue) {
    return AddUniversal(lvName.get(), lvValue.get());
  }
  bool AddUniversalQuery(const char* szName, PFKeltorCall pfCall);
  bool AddUniversalQuery(const char* szName, PFKeltorCreateQuery pfCreateQuery);
  bool AddUniversalMethod(const char* szName, PFKeltorCall pfCall);
  bool AddUniversalProperty(const char* szName, PFKeltorGetPropValue pfGetPropValue);
  bool ClearUniversals();
  // The builtins table as the built-ins name space reads it, in hash order.
  using BuiltinsMap = std::unordered_map<KeltorPtr<CKVString>, KeltorPtr<CKeltorValue>, KeltorPtrIdentityHash>;
  const BuiltinsMap& GetBuiltinsTable() const { return m_mapBuiltins; }
  // The value through which scripts see the builtins, and the shared wrapper of an unknown result
  // type; both without a reference.
  CKeltorValue* GetBuiltinsNameSpace() const { return m_lvBuiltins.get(); }
  CKVTypeWrapper* GetUnknownTypeWrapper() const;
  const std::vector<std::pair<KeltorPtr<CKVString>, KeltorPtr<CKeltorValue>>>& GetUniversals() const {
    return m_vecUniversals;
  }

  // Shared values, handed out without a reference.
  CKeltorValue* GetNull() const { return m_lvNull.get(); }
  CKeltorValue* GetNotImplemented() const { return m_lvNotImplemented.get(); }
  CKeltorValue* GetEndOfIter() const { return m_lvEndOfIter.get(); }
  CKeltorValue* GetTrue() const { return m_lvTrue.get(); }
  CKeltorValue* GetFalse() const { return m_lvFalse.get(); }
  CKeltorValue* GetBool(bool bValue) const { return bValue ? GetTrue() : GetFalse(); }
  CKVString* GetEmptyString() const { return m_lvEmptyString.get(); }
  CKeltorValue* GetEmptyTuple() const { return m_lvEmptyTuple.get(); }
  CKVString* GetPlatformString() const { return m_lvPlatformString.get(); }
  CKVString* GetPropNameDef() const { return m_lvPropNameDef.get(); }
  CKVString* GetStrNull() const { return m_lvStrNull.get(); }
  CKVString* GetStrNotImplemented() const { return m_lvStrNotImplemented.get(); }
  CKVString* GetStrEndOfIter() const { return m_lvStrEndOfIter.get(); }
  CKVString* GetTrueString() const { return m_lvStrTrue.get(); }
  CKVString* GetFalseString() const { return m_lvStrFalse.get(); }

  // Value memory.
  void* AllocMemory(std::size_t nBytes) {
    ++m_nNumAllocs;
    return Alloc(nBytes);
  }
  bool DeallocMemory(void* pvBlock);
  bool DestroyValue(CKeltorValue* lvValue);
  // nSize slots each holding one reference to lvInit, then the terminator.
  CKeltorValue** AllocPointerArray(int32_t nSize, CKeltorValue* lvInit);
  template <int32_t N>
  CKeltorValue** AllocPointerArray(CKeltorValue* lvInit) {
    return AllocPointerArray(N, lvInit);
  }
  // Releases every slot and gives the array back; true for a null array.
  bool FreePointerArray(CKeltorValue** arrValues);
  static bool IsPointerArrayEnd(const CKeltorValue* pSlot) {
    return reinterpret_cast<intptr_t>(pSlot) == -1;
  }

  // Pool data and replicators (CKeltorPoolDataRegistry). The pool owns its pool data.
  bool AddPoolData(CKeltorPoolData* pPoolData);
  bool RemovePoolData(const void* pType);
  CKeltorPoolData* GetPoolData(const void* pType) const;
  void UpdatePoolData();
  bool RegisterPoolDataAddedCallback(const zt::IntrusivePtr<CCallbackPoolDataAddedBase>& rspCallback);
  bool UnregisterPoolDataAddedCallback(const zt::IntrusivePtr<CCallbackPoolDataAddedBase>& rspCallback);
  bool AddReplicator(CReplicatorModules* pReplicator);
  bool RemoveReplicator(CReplicatorModules* pReplicator);
  // -- replication --
  // The replicators' module tables, in the set's order; each table names its replicator.
  std::vector<CReplicatorModules*> GetReplicators() const;
  // The pool's one message target for replication, without a reference; null outside
  // InitPool..CleanupPool.
  CKVReplicatorMessageTarget* GetReplicatorMessageTarget() const;
  // The running game root, without a reference; null when none runs.
  CKeltorValue* GetRunnable() const { return m_spRunnable.get(); }

  // Object scripts, unresolved queries and script parsing (CKeltorScripts). Objects are
  // keys only: the pool holds no reference to them.
  using ObjectScripts = std::vector<KeltorPtr<CKeltorValue>>;
  using ObjectScriptMap = std::unordered_map<const CKeltorValue*, ObjectScripts>;
  ObjectScriptMap* GetOrCreateObjectScriptMap();
  bool AddObjectScript(CKeltorValue* lvObject, CKeltorValue* lvScript);
  bool RemoveObjectScripts(CKeltorValue* lvObject);
  const ObjectScripts* GetObjectScripts(CKeltorValue* lvObject) const;
  bool AddUnresolvedQuery(CKVQueryExprInst* pExprInst, CKVString* lvStrMessage);
  bool RemoveUnresolvedQuery(CKVQueryExprInst* pExprInst);
  bool HandleUnresolvedQueries();
  bool IsCollectingUnresolvedQueries() const;
  void SetCollectUnresolvedQueries(bool bCollect);
  std::size_t GetNumUnresolvedQueries() const;
  // Null, and fail code 11, when the script cannot be parsed.
  KeltorPtr<CKeltorValue> ParseScript(CKVString* lvTypeName, const CParseContext& rContext,
                                      CKeltorValue* lvSourceList);
  bool CreateQueryProfiler();
  bool DestroyQueryProfiler();

  // Host callbacks, quit, fail code and editor count (CKeltorHostLinks). The callbacks, the
  // quit flag and the fail code may be touched from any thread; the getters hand out a counted
  // reference so that a callback replaced meanwhile stays alive while it is used.
  bool SetProxyInfoProvider(CProxyInfoProvider* pCallback);
  bool SetCallbackFrameRendered(CCallbackFrameRendered* pCallback);
  bool SetCallbackSave(CCallbackSave* pCallback);
  bool SetCallbackQuit(CCallbackQuit* pCallback);
  zt::IntrusivePtr<CProxyInfoProvider> GetProxyInfoProvider() const;
  zt::IntrusivePtr<CCallbackFrameRendered> GetCallbackFrameRendered() const;
  zt::IntrusivePtr<CCallbackSave> GetCallbackSave() const;
  zt::IntrusivePtr<CCallbackQuit> GetCallbackQuit() const;
  bool RequestQuit(int32_t nExitCode);
  bool IsQuitRequested() const;
  bool SetFailCode(int32_t nFailCode);
  int32_t GetFailCode() const;
  bool IncEditorCount();
  bool DecEditorCount();
  bool HasEditors() const { return GetEditorCount() > 0; }
  int32_t GetEditorCount() const;

  void OutputDebugInfo();
  void DumpLingerers();

  // Debug text (CKeltorDebugText).
  const char* ToDebugCStr(const CKeltorValue* lvValue);
  const char* ToSafeDebugCStr(const CKeltorValue* lvValue);
  const char* GetDebugCStrRing() const;
  int32_t GetNextDebugCStrStart() const;

  struct Counters {
    int32_t nNumAllocs, nNumDeallocs, nNumPointerArraysCreated, nNumPointerArraysDestroyed, nNumValuesCreated,
        nNumValuesDestroyed, nStringCacheHits, nStringCacheMisses;
  };
  Counters GetCounters() const;

 private:
  friend class CKeltorPoolTestPeer;
  // What the pool services still hold, released while the pool is still in its table slot.
  void ReleasePoolServices();
  void ReleaseHeldValues();
  // Unregisters every type still registered, as CleanupPool would.
  void UnregisterLeftoverTypes();
  // InitPool's steps over the table of built-in types (CKeltorPool_BuiltinTypes.cpp).
  bool QueueBuiltinTypes();
  bool RegisterBootstrapTypes();
  // InitPool's steps that build values (CKeltorPool_Bootstrap.cpp).
  bool AddStartupUniversals();
  bool CreateCachedValues();
  bool AddStartupBuiltins();
  void ReleaseCachedValues();
  CKVType** MakeTypeHolder(const CKeltorTypeData* pTypeData);
  // Drops the object descriptions of every loaded module; the lines name the caller.
  void ClearLoadedObjectDescs(const zt::LogSite& site = zt::LogSite());
  void DeleteManagers();

  CObjectManager* m_pObjectManager = nullptr;
  CModuleManager* m_pModuleManager = nullptr;
  // The runnable object of the started module.
  KeltorPtr<CKeltorValue> m_spRunnable;
  std::atomic<int32_t> m_nRefCount{0};
  int32_t m_nPoolIndex = -1;
  bool m_bIsInitialized = false;

  int32_t m_nNumAllocs = 0;
  int32_t m_nNumDeallocs = 0;
  int32_t m_nNumPointerArraysCreated = 0;
  int32_t m_nNumPointerArraysDestroyed = 0;
  int32_t m_nNumValuesCreated = 0;
  int32_t m_nNumValuesDestroyed = 0;

  const std::unique_ptr<CKeltorInterner> m_upInterner;
  std::vector<const CKeltorTypeData*> m_listBuiltinTypes;
  std::vector<const CKeltorTypeData*> m_vecBootstrapTypes;
  // Type holder cells by type-data index; a cell keeps its address for the pool's life.
  std::vector<CKVType**> m_vecTypeHolders;
  std::unordered_map<const CKeltorTypeData*, KeltorPtr<CKVType>> m_mapDataToType;
  std::unordered_map<KeltorPtr<CKVString>, KeltorPtr<CKVType>, KeltorPtrIdentityHash> m_mapNameToType;
  // Initial capacity 16, empty value null (made in the constructor, where CKVType is complete).
  CListSet<KeltorPtr<CKVType>> m_objBuiltinTypes;
  BuiltinsMap m_mapBuiltins;
  KeltorPtr<CKeltorValue> m_lvBuiltins;
  KeltorPtr<CKeltorValue> m_lvUnknownTypeWrapper;
  std::vector<std::pair<KeltorPtr<CKVString>, KeltorPtr<CKeltorValue>>> m_vecUniversals;
  std::unordered_map<KeltorPtr<CKVString>, KeltorPtr<CKVType>, KeltorPtrIdentityHash> m_mapScriptTypes;

  KeltorPtr<CKeltorValue> m_lvNull;
  KeltorPtr<CKeltorValue> m_lvNotImplemented;
  KeltorPtr<CKeltorValue> m_lvEndOfIter;
  KeltorPtr<CKeltorValue> m_lvTrue;
  KeltorPtr<CKeltorValue> m_lvFalse;
  KeltorPtr<CKeltorValue> m_lvEmptyTuple;
  KeltorPtr<CKVString> m_lvEmptyString;
  KeltorPtr<CKVString> m_lvPlatformString;
  KeltorPtr<CKVString> m_lvStrNull;
  KeltorPtr<CKVString> m_lvStrNotImplemented;
  KeltorPtr<CKVString> m_lvStrEndOfIter;
  KeltorPtr<CKVString> m_lvStrTrue;
  KeltorPtr<CKVString> m_lvStrFalse;
  KeltorPtr<CKVString> m_lvPropNameSelf;
  KeltorPtr<CKVString> m_lvPropNameDef;
  KeltorPtr<CKVString> m_lvPropNameParent;
  KeltorPtr<CKVString> m_lvPropNameTiedTo;
  KeltorPtr<CKVString> m_lvPropNameLocale;
  KeltorPtr<CKVString> m_lvPropNameIsZombie;
  KeltorPtr<CKeltorValue> m_lvReplicatorMessageTarget;  // replication

  const std::unique_ptr<CKeltorPoolDataRegistry> m_upPoolData;
  const std::unique_ptr<CKeltorScripts> m_upScripts;
  const std::unique_ptr<CKeltorHostLinks> m_upHostLinks;
  const std::unique_ptr<CKeltorDebugText> m_upDebugText;
};

template <typename T>
KeltorPtr<T> CKeltorPool::CreateValue(std::size_t nExtraBytes) {
  const CKeltorTypeData* pTypeData = T::GetStaticTypeData();
  // The cell is filled exactly while the type is registered.
  CKVType** ppTypeCell = GetTypeHolder(pTypeData);
  if (!*ppTypeCell && !pTypeData->IsBootstrap()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to create a value of type %s that was not registered.",
           GetTypeNameCStr<T>());
    return nullptr;
  }
  void* pvBlock = AllocMemory(sizeof(T) + nExtraBytes);
  if (!pvBlock) return nullptr;
  T* lvValue = new (pvBlock) T();
  lvValue->DataSetPoolIndex(m_nPoolIndex);
  lvValue->SetTypeCell(ppTypeCell);
  ++m_nNumValuesCreated;
  return KeltorPtr<T>(lvValue);
}

// The counted-pointer hooks: whatever keeps a pool holds it through zt::IntrusivePtr<CKeltorPool>.
inline void intrusive_ptr_add_ref(CKeltorPool* pPool) {
  if (pPool) pPool->AddRef();
}
inline void intrusive_ptr_release(CKeltorPool* pPool) {
  if (pPool) pPool->Release();
}
