// The module's object definitions: registered with the object manager, the Definitions name
// table, a local slot and the module value; and the observers told about them by type name.
#include <algorithm>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/modules/CKVModule.h"
#include "virizorave/modules/CModuleManager.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/modules/CNameSpace_Log.h"
#include "virizorave/objects/CBlueprintObjectDef.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CNameSpaceNameTable.h"
#include "virizorave/objects/CObjectManager.h"

namespace {
constexpr int32_t kDefinitionsTable = 1;
const char* Text(const CKVString* lvString) { return lvString ? lvString->GetChars() : ""; }
}  // namespace

bool CNameSpace::AddDefinition(std::shared_ptr<const CBlueprintObjectDef> spBlueprint) {
  CKVModule* lvModule = GetKeltorValue();
  if (!NS_CHECK_NOT_NULL_AS(lvModule, "m_lvModule") || !NS_CHECK_NOT_NULL(m_pPool)) return false;
  CObjectManager* pOM = m_pPool->GetObjectManager();
  if (!NS_CHECK_NOT_NULL(pOM)) return false;
  CNameSpaceNameTable* pTable = m_arrNameTables[kDefinitionsTable];
  if (!NS_CHECK_NOT_NULL_AS(pTable, "m_arrNameTables[1]")) return false;
  KeltorPtr<CKVObjectDef> lvObjDef = pOM->AddObjectDef();
  if (!lvObjDef) {
    NS_CREATION_FAILED("lvObjDef");
    return false;
  }
  const int32_t nTypeID = lvObjDef->GetTypeID();
  lvObjDef->SetHost(pOM, m_nModuleID);
  lvObjDef->SetBlueprint(std::move(spBlueprint));
  CKVString* lvTypeName = lvObjDef->GetTypeName();

  // What this call registered, so a later failure can withdraw exactly that.
  bool bMapped = false;
  int32_t nSlot = -1;
  bool bProperty = false;
  auto withdraw = [&]() {
    if (bProperty) keltor::RemovePropValue(lvModule, lvTypeName);
    if (nSlot >= 0) {
      m_vecDefTypeIDs[static_cast<std::size_t>(nSlot)] = -1;
      m_vecFreeDefSlots.push_back(nSlot);
      m_mapTypeIDToSlot.erase(nTypeID);
    }
    if (bMapped) pTable->RemoveNameMapping(lvTypeName);
    lvObjDef->SetHost(pOM, -1);
    pOM->RemoveObjectDef(lvObjDef.get());
    return false;
  };

  if (!lvTypeName || !pTable->AddNameMapping(lvTypeName, nTypeID)) {
    NS_LOG(ZT_LOG_ERROR, "Failed to add definition mapping from %s to type ID %d.  Called from name space %s.",
           Text(lvTypeName), nTypeID, GetNameCStr());
    return withdraw();
  }
  bMapped = true;
  if (!m_vecFreeDefSlots.empty()) {
    nSlot = m_vecFreeDefSlots.front();
    m_vecFreeDefSlots.erase(m_vecFreeDefSlots.begin());
    m_vecDefTypeIDs[static_cast<std::size_t>(nSlot)] = nTypeID;
  } else {
    nSlot = static_cast<int32_t>(m_vecDefTypeIDs.size());
    m_vecDefTypeIDs.push_back(nTypeID);
  }
  m_mapTypeIDToSlot[nTypeID] = nSlot;
  if (!keltor::AddPropValue(lvModule, lvTypeName, lvObjDef.get())) {
    NS_CALL_FAILED("m_lvModule->AddPropValue(lvObjDef->GetTypeName(), lvObjDef)");
    return withdraw();
  }
  bProperty = true;
  // Seam: a definition named like a GO type of the module is bound to it once name spaces keep GO types.
  if (!NotifyObserversObjectDefAdded(lvObjDef.get())) {
    NS_CALL_FAILED("NotifyObserversObjectDefAdded(lvObjDef)");
    return withdraw();
  }
  return true;
}

bool CNameSpace::RemoveDefinition(CKVObjectDef* lvObjDef) {
  if (!NS_CHECK_HANDED_IN(lvObjDef)) return false;
  CKVModule* lvModule = GetKeltorValue();
  if (!NS_CHECK_NOT_NULL_AS(lvModule, "m_lvModule") || !NS_CHECK_NOT_NULL(m_pPool)) return false;
  CObjectManager* pOM = m_pPool->GetObjectManager();
  if (!NS_CHECK_NOT_NULL(pOM)) return false;
  KeltorPtr<CKVObjectDef> lvHeld(lvObjDef);
  KeltorPtr<CKVString> lvTypeName(lvObjDef->GetTypeName());
  if (lvObjDef->GetModuleID() != m_nModuleID) {
    NS_LOG(ZT_LOG_ERROR, "Asked name space %s to remove definition of type %s from name space %d.", GetNameCStr(),
           Text(lvTypeName.get()), lvObjDef->GetModuleID());
    return false;
  }
  if (!NotifyObserversObjectDefRemoved(lvObjDef)) NS_CALL_FAILED("NotifyObserversObjectDefRemoved(lvObjDef)");
  auto itSlot = m_mapTypeIDToSlot.find(lvObjDef->GetTypeID());
  if (itSlot != m_mapTypeIDToSlot.end()) {
    m_vecDefTypeIDs[static_cast<std::size_t>(itSlot->second)] = -1;
    m_vecFreeDefSlots.push_back(itSlot->second);
    m_mapTypeIDToSlot.erase(itSlot);
  }
  CNameSpaceNameTable* pTable = m_arrNameTables[kDefinitionsTable];
  if (!pTable || !lvTypeName || !pTable->RemoveNameMapping(lvTypeName.get()))
    NS_LOG(ZT_LOG_ERROR, "Error removing definition mapping for type %s from name space %s.", Text(lvTypeName.get()),
           GetNameCStr());
  if (lvTypeName) keltor::RemovePropValue(lvModule, lvTypeName.get());
  lvObjDef->SetHost(pOM, -1);
  pOM->RemoveObjectDef(lvObjDef);
  return true;
}

int32_t CNameSpace::GetTypeID(CKVString* lvStrTypeName) {
  if (!NS_CHECK_HANDED_IN(lvStrTypeName)) return -1;
  CNameSpace* pNameSpace = nullptr;
  KeltorPtr<CKVString> lvStrName = lvStrTypeName->FindSubString(".") >= 0
                                       ? ProcessQualifiedName(lvStrTypeName, pNameSpace)
                                       : KeltorPtr<CKVString>(lvStrTypeName);
  if (!lvStrName) return -1;
  if (pNameSpace && pNameSpace != this) return pNameSpace->GetTypeID(lvStrName.get());
  CNameSpaceNameTable* pTable = m_arrNameTables[kDefinitionsTable];
  if (!pTable) return -1;
  const int32_t nTypeID = pTable->LookupID(lvStrName.get());
  if (nTypeID >= 0) return nTypeID;
  // A plain name also names the things of the using imports, in import order.
  for (const CNameSpaceImport& rImport : m_vecImports) {
    if (!rImport.m_bUsing || !rImport.m_pNameSpace) continue;
    CNameSpaceNameTable* pImported = rImport.m_pNameSpace->m_arrNameTables[kDefinitionsTable];
    const int32_t nImportedTypeID = pImported ? pImported->LookupID(lvStrName.get()) : -1;
    if (nImportedTypeID >= 0) return nImportedTypeID;
  }
  return -1;
}

int32_t CNameSpace::GetDefTypeID(int32_t nNameSpaceTypeID) const {
  if (nNameSpaceTypeID < 0 || nNameSpaceTypeID >= static_cast<int32_t>(m_vecDefTypeIDs.size())) return -1;
  return m_vecDefTypeIDs[static_cast<std::size_t>(nNameSpaceTypeID)];
}

int32_t CNameSpace::GetNameSpaceTypeID(const CKVObjectDef* lvObjDef) const {
  if (!lvObjDef || lvObjDef->GetModuleID() != m_nModuleID) return -1;
  auto it = m_mapTypeIDToSlot.find(lvObjDef->GetTypeID());
  return it == m_mapTypeIDToSlot.end() ? -1 : it->second;
}

CKVObjectDef* CNameSpace::GetObjectDef(int32_t nNameSpaceTypeID) {
  CObjectManager* pOM = m_pPool ? m_pPool->GetObjectManager() : nullptr;
  if (!NS_CHECK_NOT_NULL(pOM)) return nullptr;
  const int32_t nTypeID = GetDefTypeID(nNameSpaceTypeID);
  if (nTypeID < 0) {
    NS_LOG(ZT_LOG_ERROR, "Failed to find type ID for %d in %d %s", nNameSpaceTypeID, m_nModuleID, GetNameCStr());
    return nullptr;
  }
  CKVObjectDef* lvObjDef = pOM->GetObjectDef(nTypeID);
  if (!lvObjDef)
    NS_LOG(ZT_LOG_ERROR, "Failed to find object def for type ID %d in %d %s", nTypeID, m_nModuleID, GetNameCStr());
  return lvObjDef;
}

CKVObjectDef* CNameSpace::GetObjectDef(CKVString* lvStrTypeName) {
  if (!NS_CHECK_HANDED_IN(lvStrTypeName)) return nullptr;
  CObjectManager* pOM = m_pPool ? m_pPool->GetObjectManager() : nullptr;
  if (!NS_CHECK_NOT_NULL(pOM)) return nullptr;
  const int32_t nTypeID = GetTypeID(lvStrTypeName);
  if (nTypeID < 0) {
    NS_LOG(ZT_LOG_ERROR, "Failed to find type ID for %s in %d %s", lvStrTypeName->GetChars(), m_nModuleID,
           GetNameCStr());
    return nullptr;
  }
  CKVObjectDef* lvObjDef = pOM->GetObjectDef(nTypeID);
  if (!lvObjDef)
    NS_LOG(ZT_LOG_ERROR, "Failed to find object def for type ID %d in %d %s", nTypeID, m_nModuleID, GetNameCStr());
  return lvObjDef;
}

KeltorPtr<CKVString> CNameSpace::MakeQualifiedTypeName(int32_t nTypeID) {
  CObjectManager* pOM = m_pPool ? m_pPool->GetObjectManager() : nullptr;
  if (!NS_CHECK_NOT_NULL(pOM)) return nullptr;
  if (!pOM->IsValidTypeID(nTypeID)) {
    NS_LOG(ZT_LOG_ERROR, "Handed in invalid type ID %d to %d %s", nTypeID, m_nModuleID, GetNameCStr());
    return nullptr;
  }
  CKVObjectDef* lvObjDef = pOM->GetObjectDef(nTypeID);
  if (!lvObjDef) {
    NS_LOG(ZT_LOG_ERROR, "Got NULL object def for type ID %d in %d %s", nTypeID, m_nModuleID, GetNameCStr());
    return nullptr;
  }
  return MakeQualifiedTypeName(lvObjDef);
}

KeltorPtr<CKVString> CNameSpace::MakeQualifiedTypeName(CKVObjectDef* lvObjDef) {
  if (!NS_CHECK_HANDED_IN(lvObjDef)) return nullptr;
  if (lvObjDef->GetModuleID() == m_nModuleID) return KeltorPtr<CKVString>(lvObjDef->GetTypeName());
  CObjectManager* pOM = m_pPool ? m_pPool->GetObjectManager() : nullptr;
  if (!NS_CHECK_NOT_NULL(pOM)) return nullptr;
  CModuleManager* pModuleManager = m_pPool->GetModuleManager();
  if (!NS_CHECK_NOT_NULL(pModuleManager)) return nullptr;
  return MakeQualifiedName(CModuleID(pModuleManager->FindNameSpace(lvObjDef->GetModuleID())), lvObjDef->GetTypeName());
}

bool CNameSpace::RegisterDefObserver(const std::shared_ptr<CObjectDefObserver>& spObserver) {
  if (!NS_CHECK_HANDED_IN(spObserver)) return false;
  m_mapTypeNameToObserverList[KeltorPtr<CKVString>(spObserver->GetTypeName())].push_back(spObserver);
  return true;
}

bool CNameSpace::UnregisterDefObserver(const std::shared_ptr<CObjectDefObserver>& spObserver) {
  if (!NS_CHECK_HANDED_IN(spObserver)) return false;
  auto itObserverList = m_mapTypeNameToObserverList.find(KeltorPtr<CKVString>(spObserver->GetTypeName()));
  if (!NS_CHECK(itObserverList != m_mapTypeNameToObserverList.end())) return false;
  ObserverList& rList = itObserverList->second;
  auto itObserver = std::find(rList.begin(), rList.end(), spObserver);
  if (!NS_CHECK(itObserver != rList.end())) return false;
  rList.erase(itObserver);
  if (rList.empty()) m_mapTypeNameToObserverList.erase(itObserverList);
  return true;
}

bool CNameSpace::NotifyObservers(CKVObjectDef* lvObjDef, bool (CObjectDefObserver::*pfNotify)(CKVObjectDef*),
                                 const char* szCheckExpr) {
  auto itList = m_mapTypeNameToObserverList.find(KeltorPtr<CKVString>(lvObjDef->GetTypeName()));
  if (itList == m_mapTypeNameToObserverList.end()) return true;
  // A copy: an observer may unregister itself, or others, while it is told.
  const ObserverList listObservers = itList->second;
  for (const std::shared_ptr<CObjectDefObserver>& spObserver : listObservers) {
    if (!((*spObserver).*pfNotify)(lvObjDef)) {
      zt_LogIsFalse(szCheckExpr, NS_SITE);
      return false;
    }
  }
  return true;
}

bool CNameSpace::NotifyObserversObjectDefAdded(CKVObjectDef* lvObjDef) {
  if (!NS_CHECK_HANDED_IN(lvObjDef)) return false;
  return NotifyObservers(lvObjDef, &CObjectDefObserver::NotifyObjectDefAdded,
                         "spObserver->NotifyObjectDefAdded(lvObjDef)");
}

bool CNameSpace::NotifyObserversPropertiesProcessed(CKVObjectDef* lvObjDef) {
  if (!NS_CHECK_HANDED_IN(lvObjDef)) return false;
  return NotifyObservers(lvObjDef, &CObjectDefObserver::NotifyPropertiesProcessed,
                         "spObserver->NotifyPropertiesProcessed(lvObjDef)");
}

bool CNameSpace::NotifyObserversObjectDefRemoved(CKVObjectDef* lvObjDef) {
  if (!NS_CHECK_HANDED_IN(lvObjDef)) return false;
  return NotifyObservers(lvObjDef, &CObjectDefObserver::NotifyObjectDefRemoved,
                         "spObserver->NotifyObjectDefRemoved(lvObjDef)");
}
