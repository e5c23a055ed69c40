#include "virizorave/modules/CModuleManager.h"

#include <utility>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/context/CKeltorVersion.h"
#include "virizorave/io/CReplicatorModules.h"
#include "virizorave/modules/CKVModule.h"
#include "virizorave/modules/CModuleDesc.h"
#include "virizorave/modules/CModuleRepositoryList.h"
#include "virizorave/modules/CNameSpace.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {

const char* FullNameOf(const CModuleRef& rModuleRef) {
  const char* szName = rModuleRef.GetFullNameCStr();
  return szName ? szName : "";
}

const char* SavePotentialText(int32_t eSavePotential) { return ModuleSavePotentialToString(eSavePotential); }

}  // namespace

CModuleManager::CModuleManager(CKeltorPool* pPool, std::shared_ptr<CModuleRepositoryList> spLoadReposList)
    : m_pPool(pPool), m_spLoadReposList(std::move(spLoadReposList)) {}

CModuleManager::~CModuleManager() {
  m_vecManualModules.clear();
  // A module still in the table here lingers (DumpLingerers said so): it is unloaded so that its
  // module items and imports are let go. Unloading drops imports, which may take other entries.
  while (!m_mapLoadedModules.empty()) {
    auto it = m_mapLoadedModules.begin();
    CNameSpace* pNameSpace = it->second.GetNameSpace();
    CModuleID objHeld;
    objHeld.Set(pNameSpace, CNameSpace::LOAD_STATE_START);
    m_mapLoadedModules.erase(it);
    if (pNameSpace && pNameSpace->GetStatus() != CNameSpace::STATUS_IDLE) pNameSpace->UnloadNameSpace();
  }
  m_spLoadReposList.reset();
}

CModuleID CModuleManager::LoadModule(const CModuleRef& rModuleRef, std::shared_ptr<CModuleDesc> spDesc) {
  return LoadModule(rModuleRef, DONT_CARE, CZTString(), std::move(spDesc), false);
}

CModuleID CModuleManager::LoadModule(const CModuleRef& rModuleRef, ModuleSavePotential eSavePotential,
                                     const CZTString& strSavePath, std::shared_ptr<CModuleDesc> spDesc,
                                     bool bMaintainObjectRefs) {
  if (!ZT_CHECK_NOT_NULL(m_pPool) || !ZT_CHECK_NOT_NULL(m_spLoadReposList)) return CModuleID();
  const char* szName = FullNameOf(rModuleRef);

  if (auto it = m_mapLoadedModules.find(szName); it != m_mapLoadedModules.end()) {
    if (spDesc)
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
             "Tried to load name space for module %s with a module description when the module was already loaded.",
             szName);
    CNameSpace* pLoaded = it->second.GetNameSpace();
    // A copy taken now counts in the name space's present load state.
    if (eSavePotential == DONT_CARE || eSavePotential == DEFER_TO_MODULE_DESC) return CModuleID(pLoaded);
    if (pLoaded && pLoaded->GetSavePotential() == eSavePotential) return CModuleID(pLoaded);
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Asked to load module %s with save potential %s, but was already loaded with save potential %s", szName,
           SavePotentialText(eSavePotential), SavePotentialText(pLoaded ? pLoaded->GetSavePotential() : DONT_CARE));
    return CModuleID();
  }

  if (!spDesc) {
    spDesc = m_spLoadReposList->LoadModuleDesc(m_pPool, rModuleRef);
    if (!spDesc) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to load description of module %s.", szName);
      return CModuleID();
    }
  }

  const ModuleSavePotential eDescSavePotential = spDesc->GetSavePotential();
  ModuleSavePotential eSettled = eSavePotential;
  if (eSavePotential == DEFER_TO_MODULE_DESC) {
    if (eDescSavePotential == DONT_CARE)
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_WARN,
             "Loading module %s with save potential deferred to the module description.  However, the module "
             "description didn't contain a save potential value.",
             szName);
    else
      eSettled = eDescSavePotential;
  } else if (eSavePotential == DONT_CARE) {
    eSettled = eDescSavePotential == DONT_CARE ? NONE : eDescSavePotential;
  } else if (eDescSavePotential != DONT_CARE && eDescSavePotential != eSavePotential) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO,
           "Asked to load module %s with save potential %s.  However, description had save potential %s.  Ignoring "
           "description.",
           szName, SavePotentialText(eSavePotential), SavePotentialText(eDescSavePotential));
  }

  if (!CKeltorVersion::IsCompatible(spDesc->GetKeltorVersion())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Module %s has version %s KeltorScript, which cannot be parsed by version %s",
           szName, spDesc->GetKeltorVersion().GetString().c_str(), CKeltorVersion::GetCurrent().GetString().c_str());
    return CModuleID();
  }

  CModuleID objEarlyID =
      CNameSpace::Create(std::move(spDesc), m_pPool, strSavePath, eSettled, bMaintainObjectRefs, rModuleRef);
  CNameSpace* pNameSpace = objEarlyID.GetNameSpace();
  if (!pNameSpace) {
    zt_LogCreationFailed("pNameSpace");
    return CModuleID();
  }
  // Entered before the pipeline runs: an import loop finds the module here instead of loading it twice.
  const std::string strKey(szName);
  m_mapLoadedModules.emplace(strKey, objEarlyID);

  if (!pNameSpace->LoadNameSpace()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Error loading name space for module %s.", szName);
    // Undoes the steps that completed, so that the module's ID, classes, definitions and imports
    // do not outlive the failed load and a later load registers them afresh.
    pNameSpace->UnloadNameSpace();
    m_mapLoadedModules.erase(strKey);
    return CModuleID();
  }

  for (CReplicatorModules* pReplicator : m_pPool->GetReplicators()) {
    if (!ZT_CHECK_NOT_NULL(pReplicator)) continue;
    if (!pReplicator->AddLocalModule(pNameSpace)) zt_LogCallFailed("pReplicator->Modules().AddLocalModule(pNameSpace)");
  }
  return CModuleID(pNameSpace);
}

bool CModuleManager::UnloadModule(CNameSpace* pNameSpace) {
  if (!ZT_CHECK_NOT_NULL(m_pPool) || !ZT_CHECK_HANDED_IN(pNameSpace)) return false;
  for (CReplicatorModules* pReplicator : m_pPool->GetReplicators()) {
    if (!ZT_CHECK_NOT_NULL(pReplicator)) continue;
    if (!pReplicator->RemoveLocalModule(pNameSpace))
      zt_LogCallFailed("pReplicator->Modules().RemoveLocalModule(pNameSpace)");
  }
  // Held here: dropping the table's entry must not delete the name space under this call.
  CModuleID objHeld;
  objHeld.Set(pNameSpace, CNameSpace::LOAD_STATE_START);
  const bool bUnloaded = pNameSpace->UnloadNameSpace();
  if (!bUnloaded)
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Error unloading name space for module %s.", pNameSpace->GetNameCStr());
  auto it = m_mapLoadedModules.find(FullNameOf(pNameSpace->GetModuleRef()));
  if (it != m_mapLoadedModules.end() && it->second.GetNameSpace() == pNameSpace) m_mapLoadedModules.erase(it);
  return bUnloaded;
}

bool CModuleManager::ManualLoadModule(const CModuleRef& rModuleRef) {
  CModuleID objModuleID = LoadModule(rModuleRef, DONT_CARE, CZTString(), nullptr, false);
  if (!objModuleID.IsValid()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to load module \"%s\"", FullNameOf(rModuleRef));
    return false;
  }
  m_vecManualModules.push_back(objModuleID);
  return true;
}

bool CModuleManager::ManualUnloadModule(const CModuleRef& rModuleRef) {
  const int32_t nModuleID = GetLoadedModule(rModuleRef).GetModuleIndex();
  if (nModuleID < 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Module \"%s\" doesn't appear to be loaded.", FullNameOf(rModuleRef));
    return false;
  }
  for (auto it = m_vecManualModules.begin(); it != m_vecManualModules.end(); ++it) {
    if (it->GetModuleIndex() != nModuleID) continue;
    // Moved out first: its release may unload the module, which reaches back into this manager.
    CModuleID objDropped = *it;
    m_vecManualModules.erase(it);
    return true;
  }
  return false;
}

CModuleID CModuleManager::GetLoadedModule(const CModuleRef& rModuleRef) const {
  auto it = m_mapLoadedModules.find(FullNameOf(rModuleRef));
  return it == m_mapLoadedModules.end() ? CModuleID() : CModuleID(it->second.GetNameSpace());
}

CNameSpace* CModuleManager::GetNameSpaceForModuleID(int32_t nModuleID) const {
  if (!ZT_CHECK_AS(m_objModules.IsValidIndex(nModuleID), "m_objModules.IsValid(nModuleID)")) return nullptr;
  return m_objModules.GetAt(nModuleID);
}

CNameSpace* CModuleManager::FindNameSpace(int32_t nModuleID) const {
  return m_objModules.IsValidIndex(nModuleID) ? m_objModules.GetAt(nModuleID) : nullptr;
}

bool CModuleManager::GetLoadedModules(std::vector<CModuleID>& rVecModules) const {
  for (int32_t i = 0; i < m_objModules.GetSize(); ++i)
    if (m_objModules.IsValidIndex(i)) rVecModules.emplace_back(m_objModules.GetAt(i));
  return true;
}

bool CModuleManager::GetLoadedModules(std::vector<CNameSpace*>& rListLoadedModules) const {
  for (int32_t i = 0; i < m_objModules.GetSize(); ++i)
    if (m_objModules.IsValidIndex(i)) rListLoadedModules.push_back(m_objModules.GetAt(i));
  return true;
}

int32_t CModuleManager::ReserveModuleID(CNameSpace* pNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pNameSpace)) return -1;
  return m_objModules.Add(pNameSpace);
}

bool CModuleManager::ReturnModuleID(int32_t nModuleID) {
  if (!ZT_CHECK_AS(m_objModules.IsValidIndex(nModuleID), "m_objModules.IsValid(nModuleID)")) return false;
  m_objModules.Remove(nModuleID);
  return true;
}

bool CModuleManager::DoesModuleExist(const CModuleRef& rModuleRef) {
  if (!ZT_CHECK_NOT_NULL(m_spLoadReposList)) return false;
  return m_spLoadReposList->DoesModuleExist(rModuleRef);
}

bool CModuleManager::GetModuleDirectory(const CModuleRef& rModuleRef, CZTString& rStrDirectory) {
  if (!ZT_CHECK_NOT_NULL(m_spLoadReposList)) return false;
  return m_spLoadReposList->GetModuleDirectory(rModuleRef, rStrDirectory);
}

bool CModuleManager::GetModuleDependencyList(const CModuleRef& rModuleRef, std::set<CZTString>& rSetModuleNames) {
  if (!ZT_CHECK_NOT_NULL(m_spLoadReposList)) return false;
  return m_spLoadReposList->GetModuleDependencyList(m_pPool, rModuleRef, rSetModuleNames);
}

bool CModuleManager::GetAllModules(std::vector<CModuleRef>& rVecModules) {
  if (!ZT_CHECK_NOT_NULL(m_spLoadReposList)) return false;
  return m_spLoadReposList->GetAllModules(m_pPool, rVecModules);
}

CModuleID CModuleManager::LoadLocaleModule(const CModuleRef& rObjLocaleModule) {
  if (!ZT_CHECK_NOT_NULL(m_pPool) || !ZT_CHECK_AS(!rObjLocaleModule.IsEmpty(), "rObjLocaleModule.IsValid()")) return CModuleID();
  CModuleID objModuleID = LoadModule(rObjLocaleModule, DONT_CARE, CZTString(), nullptr, false);
  if (!objModuleID.IsValid()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to load locale module %s", FullNameOf(rObjLocaleModule));
    return CModuleID();
  }
  CNameSpace* lpLocaleNameSpace = objModuleID.GetNameSpace();
  if (!ZT_CHECK_NOT_NULL(lpLocaleNameSpace)) return CModuleID();
  KeltorPtr<CKVModule> lvLocaleModule(lpLocaleNameSpace->GetKeltorValue());
  if (!ZT_CHECK_NOT_NULL(lvLocaleModule)) return CModuleID();
  KeltorPtr<CKeltorValue> lvCurrent = m_pPool->GetLocale();
  if (!lvCurrent) {
    if (!m_pPool->SetLocale(lvLocaleModule.get())) {
      zt_LogCallFailed("m_pPool->SetLocale(lvLocaleModule.get())");
      return CModuleID();
    }
    return objModuleID;
  }
  if (lvCurrent.get() == lvLocaleModule.get()) return objModuleID;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Already had locale %s when trying to load locale %s",
         CKeltorValue::ToSafeDebugCStr(lvCurrent.get()), FullNameOf(rObjLocaleModule));
  return CModuleID();
}

bool CModuleManager::UnloadLocaleModule(const CModuleID& rObjLocaleModule) {
  if (!ZT_CHECK_NOT_NULL(m_pPool) || !ZT_CHECK_AS(rObjLocaleModule.IsValid(), "rObjLocaleModule.IsValid()")) return false;
  CNameSpace* lpLocaleNameSpace = rObjLocaleModule.GetNameSpace();
  if (!ZT_CHECK_NOT_NULL(lpLocaleNameSpace)) return false;
  CKVModule* lvLocaleModule = lpLocaleNameSpace->GetKeltorValue();
  if (!ZT_CHECK_NOT_NULL(lvLocaleModule)) return false;
  KeltorPtr<CKeltorValue> lvCurrent = m_pPool->GetLocale();
  if (lvCurrent.get() != lvLocaleModule) return true;
  if (!m_pPool->ClearLocale()) {
    zt_LogCallFailed("m_pPool->ClearLocale()");
    return false;
  }
  return true;
}

bool CModuleManager::Cleanup() {
  // Moved out first: each release may unload a module, which reaches back into this manager.
  std::vector<CModuleID> vecManual = std::move(m_vecManualModules);
  m_vecManualModules.clear();
  vecManual.clear();
  return true;
}

void CModuleManager::DumpLingerers() {
  if (!m_mapLoadedModules.empty()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Found %d lingering modules at exit.",
           static_cast<int32_t>(m_mapLoadedModules.size()));
  } else {
    const int32_t nReserved = m_objModules.GetSize() - m_objModules.GetNumFree();
    if (nReserved == 0) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Everything from module manager cleaned up and accounted for.");
      return;
    }
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Found %d reserved modules at exit.", nReserved);
  }
  for (int32_t i = 0; i < m_objModules.GetSize(); ++i)
    if (m_objModules.IsValidIndex(i)) m_objModules.GetAt(i)->OutputDebugInfo(false);
}
