// The load pipeline: the steps in order, the checks of their states, and the steps that are not
// imports, scripts or definitions.
#include <chrono>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CKVModule.h"
#include "virizorave/modules/CModuleDesc.h"
#include "virizorave/modules/CModuleItems.h"
#include "virizorave/modules/CModuleItemsList.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/modules/CNameSpace_Log.h"
#include "virizorave/objects/CObjectManager.h"

namespace {
constexpr const char* kLoadStateNames[CNameSpace::LOAD_STATE_COUNT] = {
    "LOAD_STATE_START",         "LOAD_STATE_IMPORTS",           "LOAD_STATE_DLL",    "LOAD_STATE_PRE_SCRIPT_ITEMS",
    "LOAD_STATE_KELTOR_SCRIPT", "LOAD_STATE_POST_SCRIPT_ITEMS", "LOAD_STATE_LOADED",
};
}  // namespace

CZTString CNameSpace::LoadStateToString(int32_t nLoadState) {
  if (nLoadState < 0 || nLoadState >= LOAD_STATE_COUNT) return StringPrintf("Unknown State %d", nLoadState);
  return CZTString(kLoadStateNames[nLoadState]);
}

bool CNameSpace::CheckIsReadyToLoad(int32_t nLoadState, bool& rbAlready) {
  rbAlready = false;
  if (m_nLoadState >= nLoadState) {
    rbAlready = true;
    return false;
  }
  if (m_nLoadState == nLoadState - 1) return true;
  NS_LOG(ZT_LOG_ERROR, "In module %d %s, tried to load state %s when in invalid state %s", m_nModuleID, GetNameCStr(),
         LoadStateToString(nLoadState).c_str(), GetLoadStateName().c_str());
  return false;
}

bool CNameSpace::CheckIsReadyToUnload(int32_t nLoadState) {
  if (m_nLoadState == nLoadState) return true;
  if (m_nLoadState > nLoadState)
    NS_LOG(ZT_LOG_ERROR, "In module %d %s, tried to unload state %s when in invalid state %s", m_nModuleID,
           GetNameCStr(), LoadStateToString(nLoadState).c_str(), GetLoadStateName().c_str());
  return false;
}

bool CNameSpace::LoadNameSpace() {
  m_timeLoaded = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                     .count();
  if (m_eStatus != STATUS_IDLE) {
    NS_LOG(ZT_LOG_ERROR, "Name space for module %s started in invalid state %d.", GetNameCStr(), m_eStatus);
    return false;
  }
  m_eStatus = STATUS_LOADING;
  if (!NS_CHECK_NOT_NULL(m_pPool)) return false;
  m_lvModule = CKVModule::Create(m_pPool, this, m_pPool->GetBuiltinsNameSpace());
  if (!m_lvModule) {
    NS_CREATION_FAILED("m_lvModule");
    return false;
  }
  struct Step {
    bool (CNameSpace::*pfLoad)();
    const char* szFailure;
  };
  static constexpr Step kSteps[] = {
      {&CNameSpace::LoadImports, "Error loading imports for module %s."},
      {&CNameSpace::LoadDLL, "Error loading DLL for module %s."},
      {&CNameSpace::LoadPreScriptItems, "Error loading standard items for module %s."},
      {&CNameSpace::LoadKeltorScript, "Error loading KeltorScript for module %s."},
      {&CNameSpace::LoadPostScriptItems, "Error loading additional items for module %s."},
      {&CNameSpace::FinishLoading, "Error finishing loading for module %s."},
  };
  for (const Step& rStep : kSteps) {
    if (!(this->*rStep.pfLoad)()) {
      NS_LOG(ZT_LOG_ERROR, rStep.szFailure, GetNameCStr());
      return false;
    }
  }
  m_eStatus = STATUS_LOADED;
  return true;
}

bool CNameSpace::UnloadNameSpace() {
  if (m_eStatus != STATUS_LOADED && m_eStatus != STATUS_LOADING) {
    NS_LOG(ZT_LOG_ERROR, "Name space for module %s started in invalid state %d.", GetNameCStr(), m_eStatus);
    return false;
  }
  m_eStatus = STATUS_UNLOADING;
  StartUnloading();
  m_mapObjectIDs.clear();
  UnloadPostScriptItems();
  UnloadKeltorScript();
  UnloadPreScriptItems();
  UnloadDLL();
  UnloadImports();
  DetachModuleValue();
  m_eStatus = STATUS_IDLE;
  return true;
}

bool CNameSpace::LoadDLL() {
  bool bAlready = false;
  if (!CheckIsReadyToLoad(LOAD_STATE_DLL, bAlready)) {
    if (bAlready) m_nLoadState = LOAD_STATE_DLL;
    return bAlready;
  }
  // Library names are look-up keys into the process's module-items list: nothing is loaded from
  // disk, so there is no library search path to restore afterwards.
  if (!m_pPool || !m_pPool->GetObjectManager()) {
    NS_LOG(ZT_LOG_ERROR, "Had NULL object manager for namespace %s.", GetNameCStr());
    return false;
  }
  if (!m_spDesc) {
    NS_LOG(ZT_LOG_ERROR, "Trying to load DLL for namespace %s that has no description.", GetNameCStr());
    return false;
  }
  const CZTString& strDLLName = m_spDesc->GetDLLName();
  if (!strDLLName.empty()) {
    CModuleItemsList* pList = CModuleItemsList::GetProcessList();
    if (!pList) {
      NS_LOG(ZT_LOG_ERROR,
             "No module items list was set for process.  This must be set to look up C++ backing for modules.");
      return false;
    }
    CModuleItems* pModuleItems = pList->GetModuleItems(std::string(strDLLName.c_str()));
    if (!pModuleItems) {
      NS_LOG(ZT_LOG_ERROR, "No module items for DLL name '%s' in module %s", strDLLName.c_str(), GetNameCStr());
      return false;
    }
    if (!m_spDesc->SetModuleItems(pModuleItems)) {
      NS_CALL_FAILED("m_spDesc->SetModuleItems(pModuleItems)");
      return false;
    }
  }
  m_nLoadState = LOAD_STATE_DLL;
  return true;
}

void CNameSpace::UnloadDLL() {
  if (!CheckIsReadyToUnload(LOAD_STATE_DLL)) return;
  if (!NS_CHECK_NOT_NULL(m_spDesc)) return;
  if (!m_spDesc->ClearModuleItems()) {
    NS_CALL_FAILED("m_spDesc->ClearModuleItems()");
    return;
  }
  m_nLoadState = LOAD_STATE_DLL - 1;
}

bool CNameSpace::LoadPreScriptItems() {
  bool bAlready = false;
  if (!CheckIsReadyToLoad(LOAD_STATE_PRE_SCRIPT_ITEMS, bAlready)) {
    if (bAlready) m_nLoadState = LOAD_STATE_PRE_SCRIPT_ITEMS;
    return bAlready;
  }
  if (!NS_CHECK_NOT_NULL(m_spDesc) || !NS_CHECK_NOT_NULL(m_pPool)) return false;
  if (CModuleItems* pModuleItems = m_spDesc->GetModuleItems()) {
    if (!pModuleItems->LoadPreScriptItems(m_pPool, this)) {
      NS_CALL_FAILED("pModuleItems->LoadPreScriptItems(m_pPool, this)");
      return false;
    }
  }
  m_nLoadState = LOAD_STATE_PRE_SCRIPT_ITEMS;
  return true;
}

void CNameSpace::UnloadPreScriptItems() {
  if (!CheckIsReadyToUnload(LOAD_STATE_PRE_SCRIPT_ITEMS)) return;
  if (!NS_CHECK_NOT_NULL(m_spDesc) || !NS_CHECK_NOT_NULL(m_pPool)) return;
  UnregisterAllGOTypes();
  if (!UnloadEnums()) NS_CALL_FAILED("UnloadEnums()");
  if (CModuleItems* pModuleItems = m_spDesc->GetModuleItems()) {
    if (!pModuleItems->UnloadPreScriptItems(m_pPool, this)) {
      NS_CALL_FAILED("pModuleItems->UnloadPreScriptItems(m_pPool, this)");
      return;
    }
  }
  m_nLoadState = LOAD_STATE_PRE_SCRIPT_ITEMS - 1;
}

bool CNameSpace::LoadPostScriptItems() {
  bool bAlready = false;
  if (!CheckIsReadyToLoad(LOAD_STATE_POST_SCRIPT_ITEMS, bAlready)) {
    if (bAlready) m_nLoadState = LOAD_STATE_POST_SCRIPT_ITEMS;
    return bAlready;
  }
  if (!NS_CHECK_NOT_NULL(m_spDesc) || !NS_CHECK_NOT_NULL(m_pPool)) return false;
  if (CModuleItems* pModuleItems = m_spDesc->GetModuleItems()) {
    if (!pModuleItems->LoadPostScriptItems(m_pPool, this)) {
      NS_CALL_FAILED("pModuleItems->LoadPostScriptItems(m_pPool, this)");
      return false;
    }
  }
  m_nLoadState = LOAD_STATE_POST_SCRIPT_ITEMS;
  return true;
}

void CNameSpace::UnloadPostScriptItems() {
  if (!CheckIsReadyToUnload(LOAD_STATE_POST_SCRIPT_ITEMS)) return;
  if (!NS_CHECK_NOT_NULL(m_spDesc) || !NS_CHECK_NOT_NULL(m_pPool)) return;
  if (CModuleItems* pModuleItems = m_spDesc->GetModuleItems()) {
    if (!pModuleItems->UnloadPostScriptItems(m_pPool, this)) {
      NS_CALL_FAILED("pModuleItems->UnloadPostScriptItems(m_pPool, this)");
      return;
    }
  }
  m_nLoadState = LOAD_STATE_POST_SCRIPT_ITEMS - 1;
}

bool CNameSpace::CreateVersionInformation() {
  if (!NS_CHECK_NOT_NULL(m_pPool)) return false;
  m_strVersionInfo = CZTString();
  return true;
}

bool CNameSpace::FinishLoading() {
  bool bAlready = false;
  if (!CheckIsReadyToLoad(LOAD_STATE_LOADED, bAlready)) {
    if (bAlready) m_nLoadState = LOAD_STATE_LOADED;
    return bAlready;
  }
  if (!CreateVersionInformation()) return false;
  m_nLoadState = LOAD_STATE_LOADED;
  return true;
}

void CNameSpace::StartUnloading() {
  if (!CheckIsReadyToUnload(LOAD_STATE_LOADED)) return;
  m_strVersionInfo = CZTString();
  m_nLoadState = LOAD_STATE_POST_SCRIPT_ITEMS;
}
