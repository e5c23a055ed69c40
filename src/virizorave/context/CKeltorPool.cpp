#include "virizorave/context/CKeltorPool.h"

#include <algorithm>
#include <cstdarg>
#include <mutex>
#include <utility>

#include "virizorave/context/CKeltorDebugText.h"
#include "virizorave/context/CKeltorHostLinks.h"
#include "virizorave/context/CKeltorInterner.h"
#include "virizorave/context/CKeltorPoolDataRegistry.h"
#include "virizorave/context/CKeltorScripts.h"
#include "virizorave/context/CKeltorStringKey.h"
#include "virizorave/core/CKVError.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/io/CKVReplicatorMessageTarget.h"
#include "virizorave/modules/CModuleManager.h"
#include "virizorave/modules/CModuleRepositoryList.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/modules/CRunnable.h"
#include "virizorave/objects/CInstTable.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/values/CKVString.h"

static_assert(CKeltorPool::DEBUG_CSTR_SIZE == CKeltorDebugText::DEBUG_CSTR_SIZE);

namespace {

std::atomic<CKeltorPool*>* GetPoolTable() {
  static std::atomic<CKeltorPool*> s_arrPools[CKeltorPool::MAX_POOLS] = {};
  return s_arrPools;
}

// Two pools are never cleaned up at the same time; a clean-up may re-enter on its own thread.
std::recursive_mutex& GetCleanupMutex() {
  static std::recursive_mutex* s_pMutex = new std::recursive_mutex();
  return *s_pMutex;
}

}  // namespace

CKeltorPool::CKeltorPool()
    : CMemPool("KeltorPool"),
      m_upInterner(std::make_unique<CKeltorInterner>(this)),
      m_objBuiltinTypes(KeltorPtr<CKVType>(), 16),
      m_upPoolData(std::make_unique<CKeltorPoolDataRegistry>(this)),
      m_upScripts(std::make_unique<CKeltorScripts>(this)),
      m_upHostLinks(std::make_unique<CKeltorHostLinks>()),
      m_upDebugText(std::make_unique<CKeltorDebugText>()) {
  AddPool(this);
}

CKeltorPool::~CKeltorPool() {
  if (m_bIsInitialized) CleanupPool();
  // Values still held here go back to this pool, so they are released while the pool can still
  // be found through its table slot.
  ReleasePoolServices();
  ReleaseHeldValues();
  for (CKVType** ppCell : m_vecTypeHolders) delete ppCell;
  m_vecTypeHolders.clear();
  RemovePool(this);
}

bool CKeltorPool::AddPool(CKeltorPool* pPool) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return false;
  std::atomic<CKeltorPool*>* arrPools = GetPoolTable();
  for (int32_t i = 0; i < MAX_LIVE_POOLS; ++i) {
    CKeltorPool* pExpected = nullptr;
    if (arrPools[i].compare_exchange_strong(pExpected, pPool, std::memory_order_acq_rel)) {
      pPool->m_nPoolIndex = i;
      return true;
    }
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Allocated more than %d pools.", MAX_LIVE_POOLS);
  return false;
}

bool CKeltorPool::RemovePool(CKeltorPool* pPool) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return false;
  if (!ZT_CHECK(pPool->m_nPoolIndex >= 0)) return false;
  if (!ZT_CHECK(pPool->m_nPoolIndex < MAX_POOLS)) return false;
  std::atomic<CKeltorPool*>& rSlot = GetPoolTable()[pPool->m_nPoolIndex];
  if (!ZT_CHECK_AS(rSlot.load(std::memory_order_acquire) == pPool, "rArrPools[pPool->m_nPoolIndex] == pPool"))
    return false;
  rSlot.store(nullptr, std::memory_order_release);
  pPool->m_nPoolIndex = -1;
  return true;
}

CKeltorPool* CKeltorPool::GetPool(int32_t nIndex) {
  if (!ZT_CHECK(nIndex >= 0)) return nullptr;
  if (!ZT_CHECK(nIndex < MAX_POOLS)) return nullptr;
  return GetPoolTable()[nIndex].load(std::memory_order_acquire);
}

CKeltorPool* CKeltorPool::GetPoolUnchecked(int32_t nIndex) {
  return GetPoolTable()[nIndex].load(std::memory_order_acquire);
}

int32_t CKeltorPool::AddRef() {
  int32_t nCount = m_nRefCount.load(std::memory_order_relaxed);
  do {
    if (!ZT_CHECK_AS(nCount >= 0, "m_nRefCount >= 0")) return -1;
  } while (!m_nRefCount.compare_exchange_weak(nCount, nCount + 1, std::memory_order_acq_rel));
  return nCount + 1;
}

int32_t CKeltorPool::Release() {
  int32_t nCount = m_nRefCount.load(std::memory_order_relaxed);
  do {
    if (!ZT_CHECK_AS(nCount > 0, "m_nRefCount > 0")) return -1;
  } while (!m_nRefCount.compare_exchange_weak(nCount, nCount - 1, std::memory_order_acq_rel));
  if (nCount == 1) delete this;
  return nCount - 1;
}

bool CKeltorPool::InitPool(const CZTString& rStrBasePath, const CZTString& rStrSystemPath,
                           const CZTString& rStrSchemaPath, const CZTString& rStrBinDir,
                           std::shared_ptr<CModuleRepositoryList> spModuleLoadRepositories) {
  if (!ZT_CHECK_HANDED_IN(spModuleLoadRepositories)) return false;
  if (!ZT_CHECK(!m_bIsInitialized)) return false;
  // Left behind by an earlier call that failed half-way: what it made stays until the clean-up.
  if (!ZT_CHECK_AS(!m_upInterner->HasIntArray(), "m_arrInternedInts == 0")) return false;

  if (!m_upInterner->MakeIntArray()) {
    zt_LogCreationFailed("m_arrInternedInts");
    return false;
  }
  if (!QueueBuiltinTypes()) return false;
  // Every type object copies the universals when it is made, so they come before the first type.
  if (!AddStartupUniversals()) return false;
  if (!RegisterBootstrapTypes()) return false;
  if (!RegisterTypes(m_listBuiltinTypes.data(), m_listBuiltinTypes.data() + m_listBuiltinTypes.size())) {
    zt_LogCallFailed("RegisterTypes(m_listBuiltinTypes.begin(), m_listBuiltinTypes.end())");
    return false;
  }
  if (!CreateCachedValues()) return false;
  if (!AddStartupBuiltins()) return false;
  if (!InitManagers(rStrBasePath, rStrSystemPath, rStrSchemaPath, rStrBinDir, spModuleLoadRepositories)) {
    zt_LogCallFailed("InitManagers(spModuleLoadRepositories, rStrBasePath, rStrSystemPath, rStrSchemaPath, rStrBinDir)");
    return false;
  }

  m_bIsInitialized = true;
  return true;
}

bool CKeltorPool::InitManagers(const CZTString& rStrBasePath, const CZTString& rStrSystemPath,
                               const CZTString& rStrSchemaPath, const CZTString& rStrBinDir,
                               std::shared_ptr<CModuleRepositoryList> spModuleLoadRepositories) {
  if (!ZT_CHECK_HANDED_IN(spModuleLoadRepositories)) return false;
  m_pModuleManager = new (std::nothrow) CModuleManager(this, spModuleLoadRepositories);
  if (!m_pModuleManager) {
    zt_LogCreationFailed("m_pModuleManager");
    DeleteManagers();
    return false;
  }
  m_pObjectManager = new (std::nothrow)
      CObjectManager(this, m_pModuleManager, rStrBasePath, rStrSystemPath, rStrSchemaPath, rStrBinDir);
  if (!m_pObjectManager) {
    zt_LogCreationFailed("m_pObjectManager");
    DeleteManagers();
    return false;
  }
  if (!m_pObjectManager->Init()) {
    zt_LogCallFailed("m_pObjectManager->Init()");
    DeleteManagers();
    return false;
  }
  return true;
}

void CKeltorPool::DeleteManagers() {
  if (m_pObjectManager) m_pObjectManager->Cleanup();
  delete m_pObjectManager;
  m_pObjectManager = nullptr;
  delete m_pModuleManager;
  m_pModuleManager = nullptr;
}

CRunnable* CKeltorPool::StartRunnable(const CModuleRef& rModuleRef, ModuleSavePotential eSavePotential,
                                      const CZTString& rStrSavePath) {
  if (!ZT_CHECK_AS(!m_spRunnable, "m_spRunnable == 0")) return nullptr;
  if (!ZT_CHECK_NOT_NULL(m_pModuleManager)) return nullptr;
  m_upScripts->SetCollectUnresolvedQueries(true);
  KeltorPtr<CRunnable> spRunnable = CRunnable::Load(this, rModuleRef, eSavePotential, rStrSavePath, false);
  if (!spRunnable) {
    zt_LogCreationFailed("spRunnable");
    return nullptr;
  }
  if (!spRunnable->InitRunnable()) {
    zt_LogCallFailed("spRunnable->InitRunnable()");
    return nullptr;
  }
  m_upScripts->SetCollectUnresolvedQueries(false);
  if (!HandleUnresolvedQueries()) {
    zt_LogCallFailed("HandleUnresolvedQueries()");
    return nullptr;
  }
  m_spRunnable = KeltorPtr<CKeltorValue>(spRunnable.get());
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "StartRunnable is complete.");
  return spRunnable.get();
}

bool CKeltorPool::OnModuleLoadingFinished() {
  if (GetEditorCount() >= 1) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "NOT clearing object descriptions because there are editors.");
    return true;
  }
  // Called without a module manager, there are no loaded modules to clear.
  if (!ZT_CHECK_NOT_NULL(m_pModuleManager)) return true;
  ClearLoadedObjectDescs();
  return true;
}

bool CKeltorPool::StopRunnable() {
  if (!m_spRunnable) return true;
  if (CRunnable* pRunnable = CRunnable::FromObject(m_spRunnable.get())) {
    if (!pRunnable->CleanupRunnable()) zt_LogCallFailed("m_spRunnable->CleanupRunnable()");
    if (!pRunnable->Unload()) zt_LogCallFailed("m_spRunnable->Unload()");
  }
  m_spRunnable = nullptr;
  if (!ZT_CHECK_NOT_NULL(m_pModuleManager)) return true;
  ClearLoadedObjectDescs();
  return true;
}

void CKeltorPool::ClearLoadedObjectDescs(const zt::LogSite& site) {
  std::vector<CNameSpace*> listModules;
  if (!m_pModuleManager->GetLoadedModules(listModules))
    zt_LogCallFailed("m_pModuleManager->GetLoadedModules(listModules)", site);
  for (CNameSpace* pNameSpace : listModules) {
    if (!pNameSpace) {
      zt_LogIsNull("pNameSpace", site);
      continue;
    }
    std::shared_ptr<CInstTable> spInstTable = pNameSpace->GetInstTable();
    if (!spInstTable) {
      zt_LogIsNull("spInstTable", site);
      continue;
    }
    if (!spInstTable->ClearObjectDescs()) zt_LogCallFailed("spInstTable->ClearObjectDescs()", site);
  }
}

bool CKeltorPool::CleanupPool() {
  std::lock_guard lock(GetCleanupMutex());
  if (!ZT_CHECK(m_bIsInitialized)) return false;

  if (m_spRunnable && !StopRunnable()) zt_LogCallFailed("StopRunnable()");
  m_upScripts->DestroyQueryProfiler();
  m_upScripts->DestroyObjectScriptMap();
  if (m_pObjectManager) m_pObjectManager->Cleanup();
  if (m_pModuleManager) m_pModuleManager->Cleanup();
  m_upPoolData->DestroyPoolData();
  if (!ClearBuiltins()) zt_LogCallFailed("ClearBuiltins()");
  ReleaseCachedValues();

  UnregisterTypes(m_listBuiltinTypes.data(), m_listBuiltinTypes.data() + m_listBuiltinTypes.size());
  // Emptied, unlike the registries' own record of it, so that a pool cleaned up can start again.
  m_listBuiltinTypes.clear();
  for (auto it = m_vecBootstrapTypes.rbegin(); it != m_vecBootstrapTypes.rend(); ++it) UnregisterType(*it, nullptr);
  m_vecBootstrapTypes.clear();

  if (!ClearUniversals()) zt_LogCallFailed("ClearUniversals()");
  m_upInterner->ClearStrings();
  m_upInterner->FreeIntArray();

  DumpLingerers();
  DeleteManagers();

  m_mapBuiltins.clear();
  m_mapScriptTypes.clear();
  m_mapDataToType.clear();
  m_mapNameToType.clear();
  m_vecUniversals.clear();

  m_bIsInitialized = false;
  return true;
}

void CKeltorPool::ReleaseHeldValues() {
  m_spRunnable = nullptr;
  UnregisterLeftoverTypes();
  m_upInterner->FreeIntArray();
  m_mapBuiltins.clear();
  m_vecUniversals.clear();
  m_mapScriptTypes.clear();
  m_lvBuiltins = m_lvUnknownTypeWrapper = nullptr;
  m_lvReplicatorMessageTarget = nullptr;
  m_lvNull = m_lvNotImplemented = m_lvEndOfIter = m_lvTrue = m_lvFalse = m_lvEmptyTuple = nullptr;
  for (KeltorPtr<CKVString>* plv :
       {&m_lvEmptyString, &m_lvPlatformString, &m_lvStrNull, &m_lvStrNotImplemented, &m_lvStrEndOfIter, &m_lvStrTrue,
        &m_lvStrFalse, &m_lvPropNameSelf, &m_lvPropNameDef, &m_lvPropNameParent, &m_lvPropNameTiedTo,
        &m_lvPropNameLocale, &m_lvPropNameIsZombie})
    *plv = nullptr;
  m_mapNameToType.clear();
  for (int32_t i = 0; i < m_objBuiltinTypes.GetSize(); ++i)
    if (m_objBuiltinTypes.IsValidIndex(i)) m_objBuiltinTypes.GetAt(i) = nullptr;
  m_mapDataToType.clear();
}

void CKeltorPool::UnregisterLeftoverTypes() {
  // Values reach their type through a cell that holds no reference. A pool whose start failed
  // part-way still has types registered, and letting go of them in hash order would free the type
  // of types while other types' values still read it; unregistering empties the cells first, in
  // the clean-up's order: queued types, then the bootstrap types last-registered first.
  std::vector<const CKeltorTypeData*> vecLeftovers;
  for (const CKeltorTypeData* pTypeData : m_listBuiltinTypes)
    if (m_mapDataToType.count(pTypeData)) vecLeftovers.push_back(pTypeData);
  for (const auto& entry : m_mapDataToType) {
    const CKeltorTypeData* pTypeData = entry.first;
    if (std::find(vecLeftovers.begin(), vecLeftovers.end(), pTypeData) == vecLeftovers.end() &&
        std::find(m_vecBootstrapTypes.begin(), m_vecBootstrapTypes.end(), pTypeData) == m_vecBootstrapTypes.end())
      vecLeftovers.push_back(pTypeData);
  }
  for (auto it = m_vecBootstrapTypes.rbegin(); it != m_vecBootstrapTypes.rend(); ++it)
    if (m_mapDataToType.count(*it)) vecLeftovers.push_back(*it);
  for (const CKeltorTypeData* pTypeData : vecLeftovers) UnregisterType(pTypeData, nullptr);
  m_vecBootstrapTypes.clear();
}

KeltorPtr<CKVError> CKeltorPool::CreateError(const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  KeltorPtr<CKVError> lvError = CKVError::Create(this, szFormat, args);
  va_end(args);
  return lvError;
}

bool CKeltorPool::AddBuiltin(CKVString* lvPropName, CKeltorValue* lvValue) {
  if (!ZT_CHECK_HANDED_IN(lvPropName)) return false;
  if (!ZT_CHECK_HANDED_IN(lvValue)) return false;
  KeltorPtr<CKVString> lvKey(lvPropName);
  if (m_mapBuiltins.count(lvKey)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Already had builtin value named '%s'", lvPropName->GetChars());
    return false;
  }
  m_mapBuiltins.emplace(lvKey, KeltorPtr<CKeltorValue>(lvValue));
  return true;
}

CKeltorValue* CKeltorPool::GetBuiltin(CKVString* lvName) const {
  auto it = m_mapBuiltins.find(KeltorPtr<CKVString>(lvName));
  return it == m_mapBuiltins.end() ? nullptr : it->second.get();
}

bool CKeltorPool::ClearBuiltins() {
  // Moved out first: releasing an entry may reach back into the table.
  auto mapOld = std::move(m_mapBuiltins);
  m_mapBuiltins.clear();
  mapOld.clear();
  return true;
}

bool CKeltorPool::AddUniversal(CKVString* lvPropName, CKeltorValue* lvValue) {
  if (!ZT_CHECK_HANDED_IN(lvPropName)) return false;
  if (!ZT_CHECK_HANDED_IN(lvValue)) return false;
  for (const auto& entry : m_vecUniversals) {
    if (entry.first.get() == lvPropName) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Already had universal type builtin value named '%s'",
             lvPropName->GetChars());
      return false;
    }
  }
  m_vecUniversals.emplace_back(KeltorPtr<CKVString>(lvPropName), KeltorPtr<CKeltorValue>(lvValue));
  return true;
}

bool CKeltorPool::ClearUniversals() {
  auto vecOld = std::move(m_vecUniversals);
  m_vecUniversals.clear();
  vecOld.clear();
  return true;
}

// ---- Locale builtin ---------------------------------------------------------------------------

// These lines keep the names they were first logged under.
namespace {
constexpr zt::LogSiteName kClearLocaleSite{"CKeltorPool::ClearLocale", "CKeltorPool"};
constexpr zt::LogSiteName kGetLocaleSite{"CKeltorPool::GetLocale", "CKeltorPool"};
constexpr zt::LogSiteName kSetLocaleSite{"CKeltorPool::SetLocale", "CKeltorPool"};
}  // namespace

bool CKeltorPool::SetLocale(CKeltorValue* lvLocale) {
  if (!lvLocale) {
    ZT_LOG_AT(GetVerificationLogSource(), ZT_LOG_ERROR, kSetLocaleSite, "Handed in NULL %s", "lvLocale");
    return false;
  }
  if (!m_lvPropNameLocale) {
    ZT_LOG_AT(GetVerificationLogSource(), ZT_LOG_ERROR, kSetLocaleSite, "%s is NULL", "m_lvPropNameLocale");
    return false;
  }
  if (m_mapBuiltins.count(m_lvPropNameLocale)) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, kSetLocaleSite, "Already had locale.");
    return false;
  }
  m_mapBuiltins.emplace(m_lvPropNameLocale, KeltorPtr<CKeltorValue>(lvLocale));
  return true;
}

bool CKeltorPool::ClearLocale() {
  if (!m_lvPropNameLocale) {
    ZT_LOG_AT(GetVerificationLogSource(), ZT_LOG_ERROR, kClearLocaleSite, "%s is NULL", "m_lvPropNameLocale");
    return false;
  }
  m_mapBuiltins.erase(m_lvPropNameLocale);
  return true;
}

KeltorPtr<CKeltorValue> CKeltorPool::GetLocale() {
  if (!m_lvPropNameLocale) {
    ZT_LOG_AT(GetVerificationLogSource(), ZT_LOG_ERROR, kGetLocaleSite, "%s is NULL", "m_lvPropNameLocale");
    return nullptr;
  }
  auto it = m_mapBuiltins.find(m_lvPropNameLocale);
  return it == m_mapBuiltins.end() ? nullptr : it->second;
}

// ---- The pool's services ----------------------------------------------------------------------

void CKeltorPool::ReleasePoolServices() {
  m_upScripts->DestroyQueryProfiler();
  m_upScripts->DestroyObjectScriptMap();
  m_upPoolData->DestroyPoolData();
  m_upScripts->ForgetUnresolvedQueries();
  m_upPoolData->ReleasePoolDataAddedCallbacks();
}

KeltorPtr<CKVString> CKeltorPool::GetString(const CKeltorStringKey& rKey) { return m_upInterner->GetString(rKey); }
KeltorPtr<CKVString> CKeltorPool::GetString(const char* szValue) { return m_upInterner->GetString(szValue); }
KeltorPtr<CKVString> CKeltorPool::GetPropName(const char* szValue) { return m_upInterner->GetString(szValue); }
void CKeltorPool::DestroyString(CKVString* lvString) { m_upInterner->DestroyString(lvString); }
int32_t CKeltorPool::GetNumInternedStrings() const { return static_cast<int32_t>(m_upInterner->GetNumStrings()); }
CKVInt* CKeltorPool::GetInternedInt(int32_t n) { return m_upInterner->GetInternedInt(n); }

CKeltorPool::Counters CKeltorPool::GetCounters() const {
  return {m_nNumAllocs,         m_nNumDeallocs,
          m_nNumPointerArraysCreated, m_nNumPointerArraysDestroyed,
          m_nNumValuesCreated,  m_nNumValuesDestroyed,
          m_upInterner->GetStringCacheHits(), m_upInterner->GetStringCacheMisses()};
}

bool CKeltorPool::AddPoolData(CKeltorPoolData* pPoolData) { return m_upPoolData->AddPoolData(pPoolData); }
bool CKeltorPool::RemovePoolData(const void* pType) { return m_upPoolData->RemovePoolData(pType); }
CKeltorPoolData* CKeltorPool::GetPoolData(const void* pType) const { return m_upPoolData->GetPoolData(pType); }
void CKeltorPool::UpdatePoolData() { m_upPoolData->UpdatePoolData(); }
bool CKeltorPool::RegisterPoolDataAddedCallback(const zt::IntrusivePtr<CCallbackPoolDataAddedBase>& rspCallback) {
  return m_upPoolData->RegisterPoolDataAddedCallback(rspCallback);
}
bool CKeltorPool::UnregisterPoolDataAddedCallback(const zt::IntrusivePtr<CCallbackPoolDataAddedBase>& rspCallback) {
  return m_upPoolData->UnregisterPoolDataAddedCallback(rspCallback);
}
bool CKeltorPool::AddReplicator(CReplicatorModules* pReplicator) { return m_upPoolData->AddReplicator(pReplicator); }
bool CKeltorPool::RemoveReplicator(CReplicatorModules* pReplicator) {
  return m_upPoolData->RemoveReplicator(pReplicator);
}
std::vector<CReplicatorModules*> CKeltorPool::GetReplicators() const { return m_upPoolData->GetReplicators(); }
CKVReplicatorMessageTarget* CKeltorPool::GetReplicatorMessageTarget() const {
  return static_cast<CKVReplicatorMessageTarget*>(m_lvReplicatorMessageTarget.get());
}

CKeltorPool::ObjectScriptMap* CKeltorPool::GetOrCreateObjectScriptMap() {
  return m_upScripts->GetOrCreateObjectScriptMap();
}
bool CKeltorPool::AddObjectScript(CKeltorValue* lvObject, CKeltorValue* lvScript) {
  return m_upScripts->AddObjectScript(lvObject, lvScript);
}
bool CKeltorPool::RemoveObjectScripts(CKeltorValue* lvObject) { return m_upScripts->RemoveObjectScripts(lvObject); }
const CKeltorPool::ObjectScripts* CKeltorPool::GetObjectScripts(CKeltorValue* lvObject) const {
  return m_upScripts->GetObjectScripts(lvObject);
}
bool CKeltorPool::AddUnresolvedQuery(CKVQueryExprInst* pExprInst, CKVString* lvStrMessage) {
  return m_upScripts->AddUnresolvedQuery(pExprInst, lvStrMessage);
}
bool CKeltorPool::RemoveUnresolvedQuery(CKVQueryExprInst* pExprInst) {
  return m_upScripts->RemoveUnresolvedQuery(pExprInst);
}
bool CKeltorPool::HandleUnresolvedQueries() { return m_upScripts->HandleUnresolvedQueries(); }
bool CKeltorPool::IsCollectingUnresolvedQueries() const { return m_upScripts->IsCollectingUnresolvedQueries(); }
void CKeltorPool::SetCollectUnresolvedQueries(bool bCollect) { m_upScripts->SetCollectUnresolvedQueries(bCollect); }
std::size_t CKeltorPool::GetNumUnresolvedQueries() const { return m_upScripts->GetNumUnresolvedQueries(); }
KeltorPtr<CKeltorValue> CKeltorPool::ParseScript(CKVString* lvTypeName, const CParseContext& rContext,
                                                 CKeltorValue* lvSourceList) {
  return m_upScripts->ParseScript(m_mapScriptTypes, lvTypeName, rContext, lvSourceList);
}
bool CKeltorPool::CreateQueryProfiler() { return m_upScripts->CreateQueryProfiler(); }
bool CKeltorPool::DestroyQueryProfiler() { return m_upScripts->DestroyQueryProfiler(); }

bool CKeltorPool::SetProxyInfoProvider(CProxyInfoProvider* pCallback) {
  return m_upHostLinks->SetProxyInfoProvider(pCallback);
}
bool CKeltorPool::SetCallbackFrameRendered(CCallbackFrameRendered* pCallback) {
  return m_upHostLinks->SetCallbackFrameRendered(pCallback);
}
bool CKeltorPool::SetCallbackSave(CCallbackSave* pCallback) { return m_upHostLinks->SetCallbackSave(pCallback); }
bool CKeltorPool::SetCallbackQuit(CCallbackQuit* pCallback) { return m_upHostLinks->SetCallbackQuit(pCallback); }
zt::IntrusivePtr<CProxyInfoProvider> CKeltorPool::GetProxyInfoProvider() const {
  return m_upHostLinks->GetProxyInfoProvider();
}
zt::IntrusivePtr<CCallbackFrameRendered> CKeltorPool::GetCallbackFrameRendered() const {
  return m_upHostLinks->GetCallbackFrameRendered();
}
zt::IntrusivePtr<CCallbackSave> CKeltorPool::GetCallbackSave() const { return m_upHostLinks->GetCallbackSave(); }
zt::IntrusivePtr<CCallbackQuit> CKeltorPool::GetCallbackQuit() const { return m_upHostLinks->GetCallbackQuit(); }
bool CKeltorPool::RequestQuit(int32_t nExitCode) { return m_upHostLinks->RequestQuit(nExitCode); }
bool CKeltorPool::IsQuitRequested() const { return m_upHostLinks->IsQuitRequested(); }
bool CKeltorPool::SetFailCode(int32_t nFailCode) { return m_upHostLinks->SetFailCode(nFailCode); }
int32_t CKeltorPool::GetFailCode() const { return m_upHostLinks->GetFailCode(); }
bool CKeltorPool::IncEditorCount() { return m_upHostLinks->IncEditorCount(); }
bool CKeltorPool::DecEditorCount() { return m_upHostLinks->DecEditorCount(); }
int32_t CKeltorPool::GetEditorCount() const { return m_upHostLinks->GetEditorCount(); }

const char* CKeltorPool::ToDebugCStr(const CKeltorValue* lvValue) { return m_upDebugText->ToDebugCStr(lvValue); }
const char* CKeltorPool::ToSafeDebugCStr(const CKeltorValue* lvValue) {
  return m_upDebugText->ToSafeDebugCStr(lvValue);
}
const char* CKeltorPool::GetDebugCStrRing() const { return m_upDebugText->GetRing(); }
int32_t CKeltorPool::GetNextDebugCStrStart() const { return m_upDebugText->GetNextStart(); }
