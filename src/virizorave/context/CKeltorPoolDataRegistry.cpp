#include "virizorave/context/CKeltorPoolDataRegistry.h"

#include <algorithm>
#include <utility>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/context/KeltorPoolChecks.h"
#include "virizorave/io/CReplicatorModules.h"
#include "virizorave/modules/CModuleManager.h"
#include "virizorave/modules/CNameSpace.h"

// The names and files these lines have always carried.
namespace {
constexpr zt::LogSiteName kAddPoolDataSite{"CKeltorPool::AddPoolData", "CKeltorPool_PoolData"};
constexpr zt::LogSiteName kRemovePoolDataSite{"CKeltorPool::RemovePoolData", "CKeltorPool_PoolData"};
constexpr zt::LogSiteName kGetPoolDataSite{"CKeltorPool::GetPoolData", "CKeltorPool_PoolData"};
constexpr zt::LogSiteName kUpdatePoolDataSite{"CKeltorPool::UpdatePoolData", "CKeltorPool_PoolData"};
constexpr zt::LogSiteName kRegisterCallbackSite{"CKeltorPool::RegisterPoolDataAddedCallback", "CKeltorPool"};
constexpr zt::LogSiteName kRegisterCallbackCheckSite{"CKeltorPool::RegisterPoolDataAddedCallback",
                                                     "CKeltorPool_PoolData"};
constexpr zt::LogSiteName kUnregisterCallbackSite{"CKeltorPool::UnregisterPoolDataAddedCallback", "CKeltorPool"};
constexpr zt::LogSiteName kUnregisterCallbackCheckSite{"CKeltorPool::UnregisterPoolDataAddedCallback",
                                                       "CKeltorPool_PoolData"};
constexpr zt::LogSiteName kAddReplicatorSite{"CKeltorPool::AddReplicator", "CKeltorPool_PoolData"};
constexpr zt::LogSiteName kRemoveReplicatorSite{"CKeltorPool::RemoveReplicator", "CKeltorPool_PoolData"};
}  // namespace

bool CKeltorPoolDataRegistry::AddPoolData(CKeltorPoolData* pPoolData) {
  if (!KELTOR_CHECK_HANDED_IN_AT(pPoolData, kAddPoolDataSite)) return false;
  for (CKeltorPoolData* pThisData : m_vecPoolData) {
    if (!KELTOR_CHECK_NOT_NULL_AT(pThisData, kAddPoolDataSite)) continue;
    if (!KELTOR_CHECK_AT(pThisData->GetType() != pPoolData->GetType(), kAddPoolDataSite)) return false;
  }
  m_vecPoolData.push_back(pPoolData);

  // A copy, because a callback may register or unregister callbacks while it is told.
  const std::vector<zt::IntrusivePtr<CCallbackPoolDataAddedBase>> vecCallbacks = m_vecPoolDataAddedCallbacks;
  for (const zt::IntrusivePtr<CCallbackPoolDataAddedBase>& spCallback : vecCallbacks) {
    if (!KELTOR_CHECK_NOT_NULL_AT(spCallback, kAddPoolDataSite)) continue;
    if (!spCallback->NotifyPoolDataAdded(m_pPool, pPoolData))
      zt_LogCallFailed("spCallback->NotifyPoolDataAdded(this, pPoolData)", kAddPoolDataSite);
  }
  return true;
}

bool CKeltorPoolDataRegistry::RemovePoolData(const void* pType) {
  if (!KELTOR_CHECK_HANDED_IN_AT(pType, kRemovePoolDataSite)) return false;
  for (auto it = m_vecPoolData.begin(); it != m_vecPoolData.end(); ++it) {
    CKeltorPoolData* pThisData = *it;
    if (!KELTOR_CHECK_NOT_NULL_AT(pThisData, kRemovePoolDataSite)) continue;
    if (pThisData->IsType(pType)) {
      m_vecPoolData.erase(it);
      pThisData->Destroy(m_pPool);
      break;
    }
  }
  return true;
}

CKeltorPoolData* CKeltorPoolDataRegistry::GetPoolData(const void* pType) const {
  if (!KELTOR_CHECK_HANDED_IN_AT(pType, kGetPoolDataSite)) return nullptr;
  for (CKeltorPoolData* pThisData : m_vecPoolData) {
    if (!KELTOR_CHECK_NOT_NULL_AT(pThisData, kGetPoolDataSite)) continue;
    if (pThisData->IsType(pType)) return pThisData;
  }
  return nullptr;
}

void CKeltorPoolDataRegistry::UpdatePoolData() {
  for (CKeltorPoolData* pThisData : m_vecPoolData) {
    if (!KELTOR_CHECK_NOT_NULL_AT(pThisData, kUpdatePoolDataSite)) continue;
    pThisData->Update();
  }
}

void CKeltorPoolDataRegistry::DestroyPoolData(const zt::LogSite& site) {
  // Moved out first: an object that is destroyed may reach back into the pool.
  std::vector<CKeltorPoolData*> vecPoolData = std::move(m_vecPoolData);
  m_vecPoolData.clear();
  for (CKeltorPoolData* pThisData : vecPoolData) {
    if (!KELTOR_CHECK_NOT_NULL_AT(pThisData, site)) continue;
    pThisData->Destroy(m_pPool);
  }
}

bool CKeltorPoolDataRegistry::RegisterPoolDataAddedCallback(
    const zt::IntrusivePtr<CCallbackPoolDataAddedBase>& rspCallback) {
  if (!KELTOR_CHECK_HANDED_IN_AT(rspCallback, kRegisterCallbackCheckSite)) return false;
  if (std::find(m_vecPoolDataAddedCallbacks.begin(), m_vecPoolDataAddedCallbacks.end(), rspCallback) !=
      m_vecPoolDataAddedCallbacks.end()) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_WARN, kRegisterCallbackSite,
              "Tried to register pool data callback " KV_PTR_FMT ", but it was already registered in pool %d.",
              KV_PTR_ARG(rspCallback.get()), m_pPool->GetPoolIndex());
    return true;
  }
  m_vecPoolDataAddedCallbacks.push_back(rspCallback);
  return true;
}

bool CKeltorPoolDataRegistry::UnregisterPoolDataAddedCallback(
    const zt::IntrusivePtr<CCallbackPoolDataAddedBase>& rspCallback) {
  if (!KELTOR_CHECK_HANDED_IN_AT(rspCallback, kUnregisterCallbackCheckSite)) return false;
  auto it = std::find(m_vecPoolDataAddedCallbacks.begin(), m_vecPoolDataAddedCallbacks.end(), rspCallback);
  if (it == m_vecPoolDataAddedCallbacks.end()) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, kUnregisterCallbackSite,
              "Could not unregister callback " KV_PTR_FMT " because it was not found in pool %d",
              KV_PTR_ARG(rspCallback.get()), m_pPool->GetPoolIndex());
    return false;
  }
  m_vecPoolDataAddedCallbacks.erase(it);
  return true;
}

bool CKeltorPoolDataRegistry::AddReplicator(CReplicatorModules* pReplicator) {
  if (!KELTOR_CHECK_HANDED_IN_AT(pReplicator, kAddReplicatorSite)) return false;
  CModuleManager* pModuleManager = m_pPool->GetModuleManager();
  if (!KELTOR_CHECK_NOT_NULL_AS_AT(pModuleManager, "m_pModuleManager", kAddReplicatorSite)) return false;
  if (!KELTOR_CHECK_AT(m_setReplicators.find(pReplicator) == m_setReplicators.end(), kAddReplicatorSite))
    return false;
  std::vector<CNameSpace*> listLoadedModules;
  if (!pModuleManager->GetLoadedModules(listLoadedModules)) {
    zt_LogCallFailed("m_pModuleManager->GetLoadedModules(listLoadedModules)", kAddReplicatorSite);
    return false;
  }
  CReplicatorModules& rReplicatorModules = *pReplicator;
  for (CNameSpace* pNameSpace : listLoadedModules) {
    if (!KELTOR_CHECK_NOT_NULL_AT(pNameSpace, kAddReplicatorSite)) continue;
    if (!rReplicatorModules.AddLocalModule(pNameSpace)) {
      zt_LogCallFailed("rReplicatorModules.AddLocalModule(pNameSpace)", kAddReplicatorSite);
      return false;
    }
  }
  m_setReplicators.insert(pReplicator);
  return true;
}

bool CKeltorPoolDataRegistry::RemoveReplicator(CReplicatorModules* pReplicator) {
  if (!KELTOR_CHECK_HANDED_IN_AT(pReplicator, kRemoveReplicatorSite)) return false;
  CModuleManager* pModuleManager = m_pPool->GetModuleManager();
  if (!KELTOR_CHECK_NOT_NULL_AS_AT(pModuleManager, "m_pModuleManager", kRemoveReplicatorSite)) return false;
  auto itReplicator = m_setReplicators.find(pReplicator);
  if (!KELTOR_CHECK_AT(itReplicator != m_setReplicators.end(), kRemoveReplicatorSite)) return false;
  m_setReplicators.erase(itReplicator);
  std::vector<CNameSpace*> listLoadedModules;
  if (!pModuleManager->GetLoadedModules(listLoadedModules)) {
    zt_LogCallFailed("m_pModuleManager->GetLoadedModules(listLoadedModules)", kRemoveReplicatorSite);
    return false;
  }
  CReplicatorModules& rReplicatorModules = *pReplicator;
  for (CNameSpace* pNameSpace : listLoadedModules) {
    if (!KELTOR_CHECK_NOT_NULL_AT(pNameSpace, kRemoveReplicatorSite)) continue;
    if (!rReplicatorModules.RemoveLocalModule(pNameSpace))
      zt_LogCallFailed("rReplicatorModules.RemoveLocalModule(pNameSpace)", kRemoveReplicatorSite);
  }
  return true;
}
