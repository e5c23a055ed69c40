#include "virizorave/context/CKeltorPool.h"

#include <cstring>

#include "virizorave/values/CKVBool.h"
#include "virizorave/callables/CKVBoundMethod.h"
#include "virizorave/callables/CKVBoundQuery.h"
#include "virizorave/callables/CKVBuiltinProperty.h"
#include "virizorave/callables/CKVBuiltinsNameSpace.h"
#include "virizorave/callables/CKVMethodFromFunctionCall.h"
#include "virizorave/callables/CKVMethodFromMemberFunction.h"
#include "virizorave/callables/CKVQueryFromCode.h"
#include "virizorave/callables/CKVQueryFromFunctionCall.h"
#include "virizorave/query/CKVQueryExpr.h"
#include "virizorave/callables/CKVQueryFromMemberFunction.h"
#include "virizorave/core/CKVTypeProperty.h"
#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/callables/Builtins.h"
#include "virizorave/values/CKVTuple.h"
#include "virizorave/callables/Universals.h"
#include "virizorave/core/CKVEndOfIter.h"
#include "virizorave/core/CKVError.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVInt64.h"
#include "virizorave/containers/CKVIterEmpty.h"
#include "virizorave/containers/CKVIterIndexedContainer.h"
#include "virizorave/containers/CKVIterSingleValue.h"
#include "virizorave/core/CKVNotImplemented.h"
#include "virizorave/core/CKVNull.h"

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

CKeltorPool::CKeltorPool() : CMemPool("KeltorPool") {
  AddPool(this);
  std::memset(m_szDebugCStr, 0, sizeof(m_szDebugCStr));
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

bool CKeltorPool::InitPool() {
  if (!ZT_CHECK(!m_bIsInitialized)) return false;
  // Left behind by an earlier call that failed half-way: what it made stays until the clean-up.
  if (!ZT_CHECK_AS(m_arrInternedInts == nullptr, "m_arrInternedInts == 0")) return false;

#define KELTOR_INIT_STEP(expr, text)           \
  if (!(expr)) {                               \
    zt_LogCallFailed(text);         \
    return false;                              \
  }
  m_arrInternedInts = AllocPointerArray(CKVInt::NUM_INTERNED_INTS, nullptr);
  if (!m_arrInternedInts) {
    zt_LogCreationFailed("m_arrInternedInts");
    return false;
  }
  if (!QueueBuiltinTypes()) return false;
  // Every type object copies the universals when it is made, so they come before the first type.
  KELTOR_INIT_STEP(keltor::universals::RegisterUniversals(this), "keltor::universals::RegisterUniversals(this)")
  if (!RegisterBootstrapTypes()) return false;
  std::vector<const CKeltorTypeData*> vecQueued(m_listBuiltinTypes.begin(), m_listBuiltinTypes.end());
  KELTOR_INIT_STEP(RegisterTypes(vecQueued.data(), vecQueued.data() + vecQueued.size()),
                   "RegisterTypes(m_listBuiltinTypes.begin(), m_listBuiltinTypes.end())")
  if (!CreateCachedValues()) return false;
  KELTOR_INIT_STEP(keltor::builtins::RegisterBuiltins(this), "keltor::builtins::RegisterBuiltins(this)")
  KELTOR_INIT_STEP(AddBuiltin(GetPropName("notImplemented"), m_lvNotImplemented),
                   "AddBuiltin(GetPropName(\"notImplemented\"), m_lvNotImplemented)")
  KELTOR_INIT_STEP(AddBuiltin(GetPropName("strPlatform"), m_lvPlatformString),
                   "AddBuiltin(GetPropName(\"strPlatform\"), m_lvPlatformString)")
#undef KELTOR_INIT_STEP

  m_bIsInitialized = true;
  return true;
}

bool CKeltorPool::CreateCachedValues() {
  // A missing shared value would only surface later as a crash far from its cause, so a creation
  // that fails ends the initialisation here.
#define KELTOR_CACHE(member, expr)             \
  if (!((member) = (expr))) {                  \
    zt_LogCreationFailed(#member);  \
    return false;                              \
  }
  KELTOR_CACHE(m_lvBuiltins, CreateValue<CKVBuiltinsNameSpace>())
  KELTOR_CACHE(m_lvNull, CreateValue<CKVNull>())
  KELTOR_CACHE(m_lvNotImplemented, CreateValue<CKVNotImplemented>())
  KELTOR_CACHE(m_lvEndOfIter, CreateValue<CKVEndOfIter>())
  KELTOR_CACHE(m_lvTrue, CKVBool::Create(this, true))
  KELTOR_CACHE(m_lvFalse, CKVBool::Create(this, false))
  KELTOR_CACHE(m_lvEmptyTuple, CKVTuple::Create(this, 0))
  KELTOR_CACHE(m_lvEmptyString, CKVString::CreateInternal("", 0, this))
  KELTOR_CACHE(m_lvPlatformString, GetString("win32"))
  KELTOR_CACHE(m_lvUnknownTypeWrapper, CKVTypeWrapper::CreateForUnknown(this))
  KELTOR_CACHE(m_lvStrNull, GetString("null"))
  KELTOR_CACHE(m_lvStrNotImplemented, GetString("notImplemented"))
  KELTOR_CACHE(m_lvStrEndOfIter, GetString("endOfIter"))
  KELTOR_CACHE(m_lvStrTrue, GetString("true"))
  KELTOR_CACHE(m_lvStrFalse, GetString("false"))
  KELTOR_CACHE(m_lvPropNameSelf, GetPropName("self"))
  KELTOR_CACHE(m_lvPropNameDef, GetPropName("def"))
  KELTOR_CACHE(m_lvPropNameParent, GetPropName("parent"))
  KELTOR_CACHE(m_lvPropNameTiedTo, GetPropName("tiedTo"))
  KELTOR_CACHE(m_lvPropNameLocale, GetPropName("locale"))
  KELTOR_CACHE(m_lvPropNameIsZombie, GetPropName("isZombie"))
#undef KELTOR_CACHE
  return true;
}

bool CKeltorPool::CleanupPool() {
  std::lock_guard lock(GetCleanupMutex());
  if (!ZT_CHECK(m_bIsInitialized)) return false;

  CleanupPoolServices();
  if (!ClearBuiltins()) zt_LogCallFailed("ClearBuiltins()");
  FreePointerArray(m_arrInternedInts);
  m_arrInternedInts = nullptr;

  m_lvNull = nullptr;
  m_lvNotImplemented = nullptr;
  m_lvEndOfIter = nullptr;
  m_lvTrue = nullptr;
  m_lvFalse = nullptr;
  m_lvEmptyTuple = nullptr;
  m_lvEmptyString = nullptr;
  m_lvPlatformString = nullptr;
  m_lvUnknownTypeWrapper = nullptr;
  m_lvStrNull = nullptr;
  m_lvStrNotImplemented = nullptr;
  m_lvStrEndOfIter = nullptr;
  m_lvStrTrue = nullptr;
  m_lvStrFalse = nullptr;
  m_lvPropNameSelf = nullptr;
  m_lvPropNameDef = nullptr;
  m_lvPropNameParent = nullptr;
  m_lvPropNameTiedTo = nullptr;
  m_lvPropNameLocale = nullptr;
  m_lvPropNameIsZombie = nullptr;
  m_lvBuiltins = nullptr;

  for (const CKeltorTypeData* pTypeData : m_listBuiltinTypes) UnregisterType(pTypeData, nullptr);
  m_listBuiltinTypes.clear();
  for (auto it = m_vecBootstrapTypes.rbegin(); it != m_vecBootstrapTypes.rend(); ++it) UnregisterType(*it, nullptr);
  m_vecBootstrapTypes.clear();

  if (!ClearUniversals()) zt_LogCallFailed("ClearUniversals()");
  m_tableStrings.Clear();

  DumpLingerers();

  m_mapBuiltins.clear();
  m_mapScriptTypes.clear();
  m_mapDataToType.clear();
  m_mapNameToType.clear();
  m_vecUniversals.clear();

  m_bIsInitialized = false;
  return true;
}

void CKeltorPool::ReleaseHeldValues() {
  FreePointerArray(m_arrInternedInts);
  m_arrInternedInts = nullptr;
  m_mapBuiltins.clear();
  m_vecUniversals.clear();
  m_mapScriptTypes.clear();
  m_lvBuiltins = m_lvUnknownTypeWrapper = nullptr;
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

KeltorPtr<CKVError> CKeltorPool::CreateError(const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  KeltorPtr<CKVError> lvError = CKVError::Create(this, szFormat, args);
  va_end(args);
  return lvError;
}

bool CKeltorPool::AddBuiltin(CKVString* lvName, CKeltorValue* lvValue) {
  if (!ZT_CHECK_HANDED_IN(lvName)) return false;
  if (!ZT_CHECK_HANDED_IN(lvValue)) return false;
  KeltorPtr<CKVString> lvKey(lvName);
  if (m_mapBuiltins.count(lvKey)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Already had builtin value named '%s'", lvName->GetChars());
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

bool CKeltorPool::AddUniversal(CKVString* lvName, CKeltorValue* lvValue) {
  if (!ZT_CHECK_HANDED_IN(lvName)) return false;
  if (!ZT_CHECK_HANDED_IN(lvValue)) return false;
  for (const auto& entry : m_vecUniversals) {
    if (entry.first.get() == lvName) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Already had universal type builtin value named '%s'",
             lvName->GetChars());
      return false;
    }
  }
  m_vecUniversals.emplace_back(KeltorPtr<CKVString>(lvName), KeltorPtr<CKeltorValue>(lvValue));
  return true;
}

bool CKeltorPool::ClearUniversals() {
  auto vecOld = std::move(m_vecUniversals);
  m_vecUniversals.clear();
  vecOld.clear();
  return true;
}
