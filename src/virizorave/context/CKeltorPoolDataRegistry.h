// CKeltorPoolDataRegistry: an engine context's pool data (objects a module keeps once per pool,
// CKeltorPoolData.h), the callbacks told of each arrival, and the replicators that learn the
// pool's loaded modules.
//
//   registry.AddPoolData(pData);                       // owned from here on
//   auto* pMine = registry.GetPoolData(CMyData::Kind());
//
// Owned by its pool and used on the pool's thread; replicators are not owned.
#pragma once

#include <unordered_set>
#include <vector>

#include "virizorave/context/CKeltorPoolData.h"
#include "ztcommon/ZTLogSite.h"

class CKeltorPool;
class CReplicatorModules;

class CKeltorPoolDataRegistry {
 public:
  explicit CKeltorPoolDataRegistry(CKeltorPool* pPool) : m_pPool(pPool) {}
  CKeltorPoolDataRegistry(const CKeltorPoolDataRegistry&) = delete;
  CKeltorPoolDataRegistry& operator=(const CKeltorPoolDataRegistry&) = delete;

  // Refuses a second object of the same kind.
  bool AddPoolData(CKeltorPoolData* pPoolData);
  bool RemovePoolData(const void* pType);
  CKeltorPoolData* GetPoolData(const void* pType) const;
  void UpdatePoolData();
  // Destroys every pool data object, in the order they were added; a null entry is reported
  // under the caller's site.
  void DestroyPoolData(const zt::LogSite& site = zt::LogSite());

  bool RegisterPoolDataAddedCallback(const zt::IntrusivePtr<CCallbackPoolDataAddedBase>& rspCallback);
  bool UnregisterPoolDataAddedCallback(const zt::IntrusivePtr<CCallbackPoolDataAddedBase>& rspCallback);
  void ReleasePoolDataAddedCallbacks() { m_vecPoolDataAddedCallbacks.clear(); }

  // A replicator learns every module the pool's module manager has loaded.
  bool AddReplicator(CReplicatorModules* pReplicator);
  bool RemoveReplicator(CReplicatorModules* pReplicator);
  std::vector<CReplicatorModules*> GetReplicators() const {
    return std::vector<CReplicatorModules*>(m_setReplicators.begin(), m_setReplicators.end());
  }

 private:
  CKeltorPool* m_pPool;
  std::vector<CKeltorPoolData*> m_vecPoolData;
  std::vector<zt::IntrusivePtr<CCallbackPoolDataAddedBase>> m_vecPoolDataAddedCallbacks;
  std::unordered_set<CReplicatorModules*> m_setReplicators;
};
