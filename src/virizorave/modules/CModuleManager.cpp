#include "virizorave/modules/CModuleManager.h"

#include "virizorave/modules/CModuleDesc.h"
#include "virizorave/modules/CModuleRef.h"
#include "virizorave/modules/CNameSpace.h"
#include "ztcommon/ZTLog.h"

bool CModuleManager::GetLoadedModules(std::vector<CNameSpace*>& rListLoadedModules) const {
  for (const auto& [nModuleID, pNameSpace] : m_mapLoadedModules) rListLoadedModules.push_back(pNameSpace);
  return true;
}

bool CModuleManager::AddLoadedModule(CNameSpace* pNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pNameSpace)) return false;
  return ZT_CHECK_AS(m_mapLoadedModules.emplace(pNameSpace->m_nModuleID, pNameSpace).second,
                     "m_mapLoadedModules.emplace(pNameSpace->m_nModuleID, pNameSpace).second");
}

bool CModuleManager::RemoveLoadedModule(CNameSpace* pNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pNameSpace)) return false;
  auto it = m_mapLoadedModules.find(pNameSpace->m_nModuleID);
  if (!ZT_CHECK_AS(it != m_mapLoadedModules.end() && it->second == pNameSpace, "itModule != m_mapLoadedModules.end()"))
    return false;
  m_mapLoadedModules.erase(it);
  return true;
}

// -- name-space loading seam --

CModuleManager::~CModuleManager() {
  // Unloading drops imports, which may unload and release other modules of this table.
  while (!m_mapModulesByName.empty()) {
    auto it = m_mapModulesByName.begin();
    CNameSpace* pNameSpace = it->second.GetNameSpace();
    CModuleID objModuleID;
    objModuleID.Set(pNameSpace, CNameSpace::LOAD_STATE_START);
    m_mapModulesByName.erase(it);
    if (pNameSpace && pNameSpace->GetStatus() != CNameSpace::STATUS_IDLE) {
      RemoveLoadedModule(pNameSpace);
      pNameSpace->UnloadNameSpace();
    }
  }
}

int32_t CModuleManager::ReserveModuleID(CNameSpace* pNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pNameSpace)) return -1;
  int32_t nModuleID = 0;
  while (m_mapReservedModuleIDs.count(nModuleID) || m_mapLoadedModules.count(nModuleID)) ++nModuleID;
  m_mapReservedModuleIDs[nModuleID] = pNameSpace;
  return nModuleID;
}

bool CModuleManager::ReturnModuleID(int32_t nModuleID) { return m_mapReservedModuleIDs.erase(nModuleID) == 1; }

CNameSpace* CModuleManager::FindNameSpace(int32_t nModuleID) const {
  auto it = m_mapReservedModuleIDs.find(nModuleID);
  return it == m_mapReservedModuleIDs.end() ? nullptr : it->second;
}

bool CModuleManager::AddKnownModule(std::shared_ptr<CModuleDesc> spDesc) {
  if (!ZT_CHECK_HANDED_IN(spDesc)) return false;
  const char* szName = spDesc->GetModuleRef().GetFullNameCStr();
  if (!ZT_CHECK_NOT_NULL(szName)) return false;
  return m_mapKnownModules.emplace(szName, std::move(spDesc)).second;
}

CModuleID CModuleManager::LoadModule(const CModuleRef& rModuleRef, ModuleSavePotential eSavePotential,
                                     const CZTString& strSavePath, std::shared_ptr<CModuleDesc> spDesc,
                                     bool bMaintainObjectRefs) {
  const char* szName = rModuleRef.GetFullNameCStr();
  if (!ZT_CHECK_NOT_NULL(szName)) return CModuleID();
  if (auto it = m_mapModulesByName.find(szName); it != m_mapModulesByName.end()) return it->second;
  if (!spDesc) {
    auto itKnown = m_mapKnownModules.find(szName);
    if (itKnown == m_mapKnownModules.end()) return CModuleID();
    spDesc = itKnown->second;
  }
  CModuleID objModuleID =
      CNameSpace::Create(std::move(spDesc), m_pPool, strSavePath, eSavePotential, bMaintainObjectRefs, rModuleRef);
  CNameSpace* pNameSpace = objModuleID.GetNameSpace();
  if (!pNameSpace) return CModuleID();
  m_mapModulesByName.emplace(szName, objModuleID);
  if (!pNameSpace->LoadNameSpace()) {
    pNameSpace->UnloadNameSpace();
    m_mapModulesByName.erase(szName);
    return CModuleID();
  }
  AddLoadedModule(pNameSpace);
  return CModuleID(pNameSpace);
}

bool CModuleManager::UnloadModule(CNameSpace* pNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pNameSpace)) return false;
  // Held here: dropping the table's entry must not delete the name space under this call.
  CModuleID objHeld;
  objHeld.Set(pNameSpace, CNameSpace::LOAD_STATE_START);
  auto it = m_mapLoadedModules.find(pNameSpace->m_nModuleID);
  if (it != m_mapLoadedModules.end() && it->second == pNameSpace) m_mapLoadedModules.erase(it);
  const bool bUnloaded = pNameSpace->UnloadNameSpace();
  if (const char* szName = pNameSpace->GetNameCStr(); szName) {
    auto itByName = m_mapModulesByName.find(szName);
    if (itByName != m_mapModulesByName.end() && itByName->second.GetNameSpace() == pNameSpace)
      m_mapModulesByName.erase(itByName);
  }
  return bUnloaded;
}
// -- end name-space loading seam --
