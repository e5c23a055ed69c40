// Pool data (objects a module keeps once per pool) and the pool's replicators.
#include "virizorave/context/CKeltorPool.h"

#include <algorithm>

#include "virizorave/modules/CModuleManager.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/io/CReplicatorModules.h"

// These lines keep the names they were first logged under.
namespace {
constexpr zt::LogSiteName kRegisterCallbackSite{"CKeltorPool::RegisterPoolDataAddedCallback", "CKeltorPool"};
constexpr zt::LogSiteName kUnregisterCallbackSite{"CKeltorPool::UnregisterPoolDataAddedCallback", "CKeltorPool"};
}  // namespace

bool CKeltorPool::AddPoolData(CKeltorPoolData* pPoolData) {
  if (!ZT_CHECK_HANDED_IN(pPoolData)) return false;
  for (CKeltorPoolData* pThisData : m_vecPoolData) {
    if (!ZT_CHECK_NOT_NULL(pThisData)) continue;
    if (!ZT_CHECK_AS(pThisData->GetType() != pPoolData->GetType(), "pThisData->GetType() != pPoolData->GetType()"))
      return false;
  }
  m_vecPoolData.push_back(pPoolData);

  // A copy, because a callback may register or unregister callbacks while it is told.
  const std::vector<zt::IntrusivePtr<CCallbackPoolDataAddedBase>> vecCallbacks = m_vecPoolDataAddedCallbacks;
  for (const zt::IntrusivePtr<CCallbackPoolDataAddedBase>& spCallback : vecCallbacks) {
    if (!ZT_CHECK_NOT_NULL(spCallback)) continue;
    if (!spCallback->NotifyPoolDataAdded(this, pPoolData))
      zt_LogCallFailed("spCallback->NotifyPoolDataAdded(this, pPoolData)");
  }
  return true;
}

bool CKeltorPool::RemovePoolData(const void* pType) {
  if (!ZT_CHECK_HANDED_IN(pType)) return false;
  for (auto it = m_vecPoolData.begin(); it != m_vecPoolData.end(); ++it) {
    CKeltorPoolData* pThisData = *it;
    if (!ZT_CHECK_NOT_NULL(pThisData)) continue;
    if (pThisData->IsType(pType)) {
      m_vecPoolData.erase(it);
      pThisData->Destroy(this);
      break;
    }
  }
  return true;
}

CKeltorPoolData* CKeltorPool::GetPoolData(const void* pType) const {
  if (!ZT_CHECK_HANDED_IN(pType)) return nullptr;
  for (CKeltorPoolData* pThisData : m_vecPoolData) {
    if (!ZT_CHECK_NOT_NULL(pThisData)) continue;
    if (pThisData->IsType(pType)) return pThisData;
  }
  return nullptr;
}

void CKeltorPool::UpdatePoolData() {
  for (CKeltorPoolData* pThisData : m_vecPoolData) {
    if (!ZT_CHECK_NOT_NULL(pThisData)) continue;
    pThisData->Update();
  }
}

bool CKeltorPool::RegisterPoolDataAddedCallback(const zt::IntrusivePtr<CCallbackPoolDataAddedBase>& rspCallback) {
  if (!ZT_CHECK_HANDED_IN(rspCallback)) return false;
  if (std::find(m_vecPoolDataAddedCallbacks.begin(), m_vecPoolDataAddedCallbacks.end(), rspCallback) !=
      m_vecPoolDataAddedCallbacks.end()) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_WARN, kRegisterCallbackSite,
              "Tried to register pool data callback " KV_PTR_FMT ", but it was already registered in pool %d.",
              KV_PTR_ARG(rspCallback.get()), m_nPoolIndex);
    return true;
  }
  m_vecPoolDataAddedCallbacks.push_back(rspCallback);
  return true;
}

bool CKeltorPool::UnregisterPoolDataAddedCallback(const zt::IntrusivePtr<CCallbackPoolDataAddedBase>& rspCallback) {
  if (!ZT_CHECK_HANDED_IN(rspCallback)) return false;
  auto it = std::find(m_vecPoolDataAddedCallbacks.begin(), m_vecPoolDataAddedCallbacks.end(), rspCallback);
  if (it == m_vecPoolDataAddedCallbacks.end()) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, kUnregisterCallbackSite,
              "Could not unregister callback " KV_PTR_FMT " because it was not found in pool %d",
              KV_PTR_ARG(rspCallback.get()), m_nPoolIndex);
    return false;
  }
  m_vecPoolDataAddedCallbacks.erase(it);
  return true;
}

bool CKeltorPool::AddReplicator(CReplicatorModules* pReplicator) {
  if (!ZT_CHECK_HANDED_IN(pReplicator)) return false;
  if (!ZT_CHECK_NOT_NULL(m_pModuleManager)) return false;
  if (!ZT_CHECK_AS(m_setReplicators.find(pReplicator) == m_setReplicators.end(),
                   "m_setReplicators.find(pReplicator) == m_setReplicators.end()"))
    return false;
  std::vector<CNameSpace*> listLoadedModules;
  if (!m_pModuleManager->GetLoadedModules(listLoadedModules)) {
    zt_LogCallFailed("m_pModuleManager->GetLoadedModules(listLoadedModules)");
    return false;
  }
  CReplicatorModules& rReplicatorModules = *pReplicator;
  for (CNameSpace* pNameSpace : listLoadedModules) {
    if (!ZT_CHECK_NOT_NULL(pNameSpace)) continue;
    if (!rReplicatorModules.AddLocalModule(pNameSpace)) {
      zt_LogCallFailed("rReplicatorModules.AddLocalModule(pNameSpace)");
      return false;
    }
  }
  m_setReplicators.insert(pReplicator);
  return true;
}

bool CKeltorPool::RemoveReplicator(CReplicatorModules* pReplicator) {
  if (!ZT_CHECK_HANDED_IN(pReplicator)) return false;
  if (!ZT_CHECK_NOT_NULL(m_pModuleManager)) return false;
  auto itReplicator = m_setReplicators.find(pReplicator);
  if (!ZT_CHECK(itReplicator != m_setReplicators.end())) return false;
  m_setReplicators.erase(itReplicator);
  std::vector<CNameSpace*> listLoadedModules;
  if (!m_pModuleManager->GetLoadedModules(listLoadedModules)) {
    zt_LogCallFailed("m_pModuleManager->GetLoadedModules(listLoadedModules)");
    return false;
  }
  CReplicatorModules& rReplicatorModules = *pReplicator;
  for (CNameSpace* pNameSpace : listLoadedModules) {
    if (!ZT_CHECK_NOT_NULL(pNameSpace)) continue;
    if (!rReplicatorModules.RemoveLocalModule(pNameSpace))
      zt_LogCallFailed("rReplicatorModules.RemoveLocalModule(pNameSpace)");
  }
  return true;
}
