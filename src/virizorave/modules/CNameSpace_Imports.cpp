// Imports of other modules and the two directions of qualified names ("alias.name").
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVError.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/core/KeltorConvertArgs.h"
#include "virizorave/modules/CKVModule.h"
#include "virizorave/modules/CModuleDesc.h"
#include "virizorave/modules/CModuleManager.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/modules/CNameSpace_Log.h"

namespace {
const char* Text(const CKVString* lvString) { return lvString ? lvString->GetChars() : ""; }
}  // namespace

bool CNameSpace::LoadImports() {
  bool bAlready = false;
  if (!CheckIsReadyToLoad(LOAD_STATE_IMPORTS, bAlready)) {
    if (bAlready) m_nLoadState = LOAD_STATE_IMPORTS;
    return bAlready;
  }
  if (!m_spDesc) {
    NS_LOG(ZT_LOG_ERROR, "Trying to load imports for namespace %s that has no description.", GetNameCStr());
    return false;
  }
  const std::vector<CModuleImportInfo>& rVecImports = m_spDesc->GetImports();
  if (!rVecImports.empty()) NS_LOG(15, "Loading imports for module %s", GetNameCStr());
  CModuleManager* pModuleManager = GetModuleManager();
  bool bFailed = !pModuleManager;
  for (std::size_t i = 0; !bFailed && i < rVecImports.size(); ++i) {
    const CModuleImportInfo& rObjImportInfo = rVecImports[i];
    const CModuleRef& rImportRef = rObjImportInfo.GetModuleRef();
    CModuleID objModuleID = pModuleManager->LoadModule(rImportRef, DONT_CARE, CZTString(), nullptr, false);
    CNameSpace* pImported = objModuleID.GetNameSpace();
    if (!objModuleID.IsValid()) {
      NS_LOG(ZT_LOG_ERROR, "Failed to load module %s imported into module %s.", Text(rImportRef.GetFullName()),
             GetNameCStr());
      bFailed = true;
    } else if (!pImported) {
      NS_LOG(ZT_LOG_ERROR, "Loaded module %s imported into module %s, but it had a NULL namespace.",
             Text(rImportRef.GetFullName()), GetNameCStr());
      bFailed = true;
    } else if (pImported->GetLoadState() != LOAD_STATE_LOADED) {
      // Registered but not finished: it is still loading further up this same call chain.
      NS_LOG(ZT_LOG_ERROR,
             "Import loop detected!!! %s directly imports %s and %s either directly indirectly imports %s.",
             GetNameCStr(), pImported->GetNameCStr(), pImported->GetNameCStr(), GetNameCStr());
      bFailed = true;
    } else if (!AddImport(objModuleID, rObjImportInfo.GetAlias(), rObjImportInfo.IsUsing())) {
      NS_CALL_FAILED("AddImport(objModuleID, rObjImportInfo.GetAlias(), rObjImportInfo.IsUsing())");
      bFailed = true;
    }
  }
  if (bFailed) {
    for (int32_t nIndex = GetNumImports() - 1; nIndex >= 0; --nIndex) RemoveImport(nIndex);
    m_vecImports.clear();
    return false;
  }
  m_nLoadState = LOAD_STATE_IMPORTS;
  return true;
}

void CNameSpace::UnloadImports() {
  if (!CheckIsReadyToUnload(LOAD_STATE_IMPORTS)) return;
  if (!m_vecImports.empty()) NS_LOG(15, "Unloading imports for module %s", GetNameCStr());
  for (int32_t nIndex = GetNumImports() - 1; nIndex >= 0; --nIndex) RemoveImport(nIndex);
  m_vecImports.clear();
  m_nLoadState = LOAD_STATE_START;
}

bool CNameSpace::AddImport(const CModuleID& objModuleID, CKVString* lvStrAlias, bool bUsing) {
  CKVModule* lvModule = GetKeltorValue();
  if (!NS_CHECK_NOT_NULL_AS(lvModule, "m_lvModule")) return false;
  CNameSpace* pNameSpace = objModuleID.GetNameSpace();
  if (!pNameSpace) {
    NS_LOG(ZT_LOG_ERROR, "Tried to add invalid module %d as import to module %d %s.", objModuleID.GetModuleIndex(),
           m_nModuleID, GetNameCStr());
    return false;
  }
  const int32_t nImportedID = pNameSpace->m_nModuleID;
  if (m_mapModuleIDToImport.count(nImportedID)) {
    NS_LOG(ZT_LOG_ERROR, "Tried to add import for module %d %s a second time to module %d %s.", nImportedID,
           pNameSpace->GetNameCStr(), m_nModuleID, GetNameCStr());
    return false;
  }
  KeltorPtr<CKVString> lvAlias(lvStrAlias);
  if (lvAlias && m_mapAliasToImport.count(lvAlias)) {
    NS_LOG(ZT_LOG_ERROR, "Already have module alias for %s.  Tried to alias it to %d %s while importing it into %d %s.",
           Text(lvStrAlias), nImportedID, pNameSpace->GetNameCStr(), m_nModuleID, GetNameCStr());
    return false;
  }
  const int32_t nIndex = GetNumImports();
  CNameSpaceImport objImport;
  objImport.m_pNameSpace = pNameSpace;
  objImport.m_objModuleID.Set(pNameSpace, -1);
  objImport.m_lvStrAlias = lvAlias;
  objImport.m_bUsing = bUsing;
  m_vecImports.push_back(std::move(objImport));
  m_mapModuleIDToImport[nImportedID] = nIndex;
  if (bUsing) {
    if (CKVModule* lvImportedModule = pNameSpace->GetKeltorValue()) lvModule->SetUsingModule(lvImportedModule);
  } else if (lvAlias) {
    m_mapAliasToImport[lvAlias] = nIndex;
    if (!keltor::AddPropValue(lvModule, lvAlias.get(), pNameSpace->GetKeltorValue())) {
      NS_CALL_FAILED("m_lvModule->AddPropValue(lvStrAlias, pNameSpace->GetKeltorValue())");
      m_mapAliasToImport.erase(lvAlias);
      m_mapModuleIDToImport.erase(nImportedID);
      m_vecImports.pop_back();
      return false;
    }
  }
  pNameSpace->IncImportedCount();
  return true;
}

bool CNameSpace::RemoveImport(int32_t nIndex) {
  if (nIndex < 0 || nIndex >= GetNumImports()) {
    NS_LOG(ZT_LOG_ERROR, "Tried to remove import at invalid index %d in module %d %s.", nIndex, m_nModuleID,
           GetNameCStr());
    return false;
  }
  CKVModule* lvModule = GetKeltorValue();
  if (!NS_CHECK_NOT_NULL_AS(lvModule, "m_lvModule")) return false;
  CNameSpaceImport& rImport = m_vecImports[static_cast<std::size_t>(nIndex)];
  if (rImport.m_pNameSpace)
    rImport.m_pNameSpace->DecImportedCount();
  else
    NS_LOG(ZT_LOG_ERROR, "Tried to remove invalid module %d as import to module %d %s.",
           rImport.m_objModuleID.GetModuleIndex(), m_nModuleID, GetNameCStr());
  if (rImport.m_lvStrAlias && m_mapAliasToImport.erase(rImport.m_lvStrAlias))
    keltor::RemovePropValue(lvModule, rImport.m_lvStrAlias.get());
  m_mapModuleIDToImport.erase(rImport.m_objModuleID.GetModuleIndex());
  m_vecImports.erase(m_vecImports.begin() + nIndex);
  return true;
}

const CNameSpace::CNameSpaceImport* CNameSpace::GetImport(int32_t nIndex) const {
  if (nIndex < 0 || nIndex >= GetNumImports()) return nullptr;
  return &m_vecImports[static_cast<std::size_t>(nIndex)];
}

int32_t CNameSpace::GetImportIndex(int32_t nModuleID) const {
  auto it = m_mapModuleIDToImport.find(nModuleID);
  return it == m_mapModuleIDToImport.end() ? -1 : it->second;
}

int32_t CNameSpace::GetImportModuleID(int32_t nIndex) const {
  const CNameSpaceImport* pImport = GetImport(nIndex);
  return pImport ? pImport->m_objModuleID.GetModuleIndex() : -1;
}

CKVString* CNameSpace::GetImportAlias(int32_t nIndex) const {
  const CNameSpaceImport* pImport = GetImport(nIndex);
  return pImport ? pImport->m_lvStrAlias.get() : nullptr;
}

bool CNameSpace::IsImportUsing(int32_t nIndex) const {
  const CNameSpaceImport* pImport = GetImport(nIndex);
  return pImport && pImport->m_bUsing;
}

CNameSpace* CNameSpace::GetImportNameSpace(int32_t nIndex) const {
  const CNameSpaceImport* pImport = GetImport(nIndex);
  return pImport ? pImport->m_pNameSpace : nullptr;
}

KeltorPtr<CKVString> CNameSpace::ProcessQualifiedName(CKVString* lvStrQualifiedName, CNameSpace*& rpNameSpace) {
  CModuleManager* pModMan = m_pPool ? m_pPool->GetModuleManager() : nullptr;
  if (!NS_CHECK_NOT_NULL(pModMan) || !NS_CHECK_NOT_NULL_AS(GetKeltorValue(), "m_lvModule") ||
      !NS_CHECK_HANDED_IN(lvStrQualifiedName))
    return nullptr;
  const int32_t nDot = lvStrQualifiedName->FindSubString(".");
  if (nDot < 0) {
    rpNameSpace = nullptr;
    return KeltorPtr<CKVString>(lvStrQualifiedName);
  }
  const std::string strWhole(lvStrQualifiedName->GetChars());
  KeltorPtr<CKVString> lvStrModule = m_pPool->GetString(strWhole.substr(0, static_cast<std::size_t>(nDot)).c_str());
  KeltorPtr<CKVString> lvStrName;
  const std::size_t nNameStart = static_cast<std::size_t>(nDot) + 1;
  if (nNameStart < strWhole.size()) {
    lvStrName = m_pPool->GetString(strWhole.substr(nNameStart).c_str());
  } else {
    // The substring operation refuses a start at the end of the string.
    KeltorPtr<CKVError> lvStringResult = m_pPool->CreateError(
        "Invalid start position %d is past end of string.", static_cast<int32_t>(nNameStart));
    keltor::LogErrorValue(g_LogSrc_Verification, "lvStringResult", lvStringResult.get(), NS_SITE);
  }
  if (!lvStrModule || !lvStrName) {
    NS_CREATION_FAILED(!lvStrModule ? "lvStrModule" : "lvStrName");
    return nullptr;
  }
  KeltorValuePtr lvAliased = keltor::GetPropValue(GetKeltorValue(), lvStrModule.get());
  CKVModule* lvAliasedModule = KeltorCast<CKVModule>(lvAliased.get());
  if (!lvAliasedModule) {
    NS_LOG(ZT_LOG_ERROR,
           "%s does not translate to a loaded module while parsing %s as a qualified name in name space %d %s.",
           lvStrModule->GetChars(), strWhole.c_str(), m_nModuleID, GetNameCStr());
    return nullptr;
  }
  rpNameSpace = lvAliasedModule->GetNameSpace();
  if (!NS_CHECK_NOT_NULL(rpNameSpace)) return nullptr;
  return lvStrName;
}

KeltorPtr<CKVString> CNameSpace::MakeQualifiedName(const CModuleID& objModuleID, CKVString* lvStrName) {
  if (objModuleID.GetModuleIndex() == m_nModuleID) return KeltorPtr<CKVString>(lvStrName);
  CNameSpace* pNameSpace = objModuleID.GetNameSpace();
  if (!NS_CHECK_NOT_NULL(pNameSpace) || !NS_CHECK_NOT_NULL_AS(GetKeltorValue(), "m_lvModule") ||
      !NS_CHECK_NOT_NULL(m_pPool))
    return nullptr;
  CKVModule* lvModule = pNameSpace->GetKeltorValue();
  if (!NS_CHECK_NOT_NULL(lvModule)) return nullptr;
  KeltorPtr<CKVString> lvStrAlias;
  KeltorPtr<CKVString> lvStrLocale = m_pPool->GetString("locale");
  if (lvStrLocale && keltor::GetPropValue(GetKeltorValue(), lvStrLocale.get()).get() == lvModule) {
    lvStrAlias = lvStrLocale;
  } else {
    const int32_t nIndex = GetImportIndex(objModuleID.GetModuleIndex());
    if (nIndex < 0) {
      NS_LOG(ZT_LOG_ERROR, "Module %d %s was not imported into module %d %s", objModuleID.GetModuleIndex(),
             pNameSpace->GetNameCStr(), m_nModuleID, GetNameCStr());
      return nullptr;
    }
    if (IsImportUsing(nIndex)) return KeltorPtr<CKVString>(lvStrName);
    lvStrAlias = GetImportAlias(nIndex);
    if (!lvStrAlias) {
      NS_LOG(ZT_LOG_ERROR, "Couldn't find an alias for %s in %d %s", pNameSpace->GetNameCStr(), m_nModuleID,
             GetNameCStr());
      return nullptr;
    }
  }
  std::string strQualified = std::string(lvStrAlias->GetChars()) + "." + Text(lvStrName);
  KeltorPtr<CKVString> lvStrQualifiedName = m_pPool->GetString(strQualified.c_str());
  if (!lvStrQualifiedName) NS_CREATION_FAILED("lvStrQualifiedName");
  return lvStrQualifiedName;
}
