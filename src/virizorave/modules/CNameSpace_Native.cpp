// The module's native side: classes of its module items, enumerations (native and from
// documents), value types and GO types, as the object manager, the name tables and the module
// value each keep them.
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/modules/CGOType.h"
#include "virizorave/modules/CKVModule.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/modules/CNameSpace_Log.h"
#include "virizorave/objects/CEnum.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CNameSpaceNameTable.h"
#include "virizorave/objects/CObjectFactory.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/values/CKVEnumDef.h"
#include "virizorave/values/CKVString.h"

namespace {
constexpr int32_t kClassesTable = 0;
constexpr int32_t kEnumsTable = 2;

// A name of a table: own names first, "alias.name" in the aliased module, a plain name also in
// the using imports in import order.
int32_t LookupName(CNameSpace* pNameSpace, CNameSpaceNameTable* (*pfTable)(CNameSpace*), CKVString* lvStrName) {
  CNameSpace* pQualified = nullptr;
  KeltorPtr<CKVString> lvStrPlain = lvStrName->FindSubString(".") >= 0
                                        ? pNameSpace->ProcessQualifiedName(lvStrName, pQualified)
                                        : KeltorPtr<CKVString>(lvStrName);
  if (!lvStrPlain) return -1;
  if (pQualified && pQualified != pNameSpace) {
    CNameSpaceNameTable* pTable = pfTable(pQualified);
    return pTable ? pTable->LookupID(lvStrPlain.get()) : -1;
  }
  CNameSpaceNameTable* pTable = pfTable(pNameSpace);
  if (!pTable) return -1;
  const int32_t nID = pTable->LookupID(lvStrPlain.get());
  if (nID >= 0) return nID;
  for (int32_t i = 0; i < pNameSpace->GetNumImports(); ++i) {
    CNameSpace* pImported = pNameSpace->IsImportUsing(i) ? pNameSpace->GetImportNameSpace(i) : nullptr;
    CNameSpaceNameTable* pImportedTable = pImported ? pfTable(pImported) : nullptr;
    const int32_t nImportedID = pImportedTable ? pImportedTable->LookupID(lvStrPlain.get()) : -1;
    if (nImportedID >= 0) return nImportedID;
  }
  return -1;
}

CNameSpaceNameTable* ClassesTable(CNameSpace* pNameSpace) { return pNameSpace->GetNameTable(kClassesTable); }
CNameSpaceNameTable* EnumsTable(CNameSpace* pNameSpace) { return pNameSpace->GetNameTable(kEnumsTable); }
}  // namespace

// -- classes --

bool CNameSpace::AddClass(CObjectFactory* pFactory) {
  if (!NS_CHECK_HANDED_IN(pFactory)) return false;
  CObjectManager* pOM = GetObjectManager();
  CNameSpaceNameTable* pNameTable = m_arrNameTables[kClassesTable];
  if (!NS_CHECK_NOT_NULL(pOM) || !NS_CHECK_NOT_NULL(m_pPool) || !NS_CHECK_NOT_NULL(pNameTable)) return false;
  KeltorPtr<CKVString> lvStrClassName = m_pPool->GetString(pFactory->GetClassName().c_str());
  if (!NS_CHECK_NOT_NULL(lvStrClassName)) return false;
  // A class a using import already offers under this name is not registered twice.
  if (LookupName(this, &ClassesTable, lvStrClassName.get()) >= 0) return true;
  const int32_t nClassID = pOM->AddClass(pFactory);
  if (!NS_CHECK(nClassID >= 0)) return false;
  if (!pNameTable->AddNameMapping(lvStrClassName.get(), nClassID)) {
    NS_CHECK_AS(false, "pNameTable->AddNameMapping(lvStrClassName.get(), nClassID)");
    pOM->RemoveClass(nClassID);
    return false;
  }
  m_mapClassIDs[pFactory] = nClassID;
  return true;
}

bool CNameSpace::RemoveClass(CObjectFactory* pFactory) {
  if (!NS_CHECK_HANDED_IN(pFactory)) return false;
  CObjectManager* pOM = GetObjectManager();
  CNameSpaceNameTable* pNameTable = m_arrNameTables[kClassesTable];
  if (!NS_CHECK_NOT_NULL(pOM) || !NS_CHECK_NOT_NULL(m_pPool) || !NS_CHECK_NOT_NULL(pNameTable)) return false;
  KeltorPtr<CKVString> lvStrClassName = m_pPool->GetString(pFactory->GetClassName().c_str());
  if (!NS_CHECK_NOT_NULL(lvStrClassName)) return false;
  // Only what this name space registered goes: a class its using import offers under the same
  // name stays with the module that registered it.
  auto it = m_mapClassIDs.find(pFactory);
  if (it == m_mapClassIDs.end()) return true;
  const int32_t nClassID = it->second;
  m_mapClassIDs.erase(it);
  NS_CHECK_AS(pNameTable->RemoveNameMapping(lvStrClassName.get()),
              "pNameTable->RemoveNameMapping(lvStrClassName.get())");
  if (nClassID >= 0) NS_CHECK_AS(pOM->RemoveClass(nClassID), "pOM->RemoveClass(nClassID)");
  return true;
}

int32_t CNameSpace::GetClassID(CKVString* lvStrClassName) {
  if (!NS_CHECK_HANDED_IN(lvStrClassName)) return -1;
  CNameSpaceNameTable* pNameTable = m_arrNameTables[kClassesTable];
  if (!NS_CHECK_NOT_NULL(pNameTable)) return -1;
  return LookupName(this, &ClassesTable, lvStrClassName);
}

// -- enumerations --

bool CNameSpace::LoadEnum(const std::shared_ptr<CEnum>& spEnum) {
  if (!spEnum) {
    NS_LOG(ZT_LOG_ERROR, "Handed in NULL enum to %d %s", m_nModuleID, GetNameCStr());
    return false;
  }
  if (!NS_CHECK_NOT_NULL(m_lvModule)) return false;
  CObjectManager* pOM = GetObjectManager();
  CNameSpaceNameTable* pTable = m_arrNameTables[kEnumsTable];
  if (!NS_CHECK_NOT_NULL(pOM) || !NS_CHECK_NOT_NULL_AS(pTable, "m_arrNameTables[2]")) return false;
  const int32_t nEnumID = pOM->AddEnum(spEnum);
  if (nEnumID < 0) return false;
  KeltorPtr<CKVEnumDef> lvEnumDef = CKVEnumDef::Create(m_pPool, CModuleID(this), spEnum);
  // The module value holds the definition: its reference must not keep the module loaded, as
  // none the documents take while loading does.
  if (lvEnumDef && m_nLoadState >= LOAD_STATE_KELTOR_SCRIPT)
    lvEnumDef->ResetModuleID(this, LOAD_STATE_KELTOR_SCRIPT - 1);
  if (!spEnum->GetName() || !lvEnumDef || !keltor::AddPropValue(m_lvModule.get(), spEnum->GetName(), lvEnumDef.get())) {
    NS_CHECK_AS(false, "m_lvModule->AddPropValue(spEnum->GetName(), CKVEnumDef::Create(m_pPool, this, spEnum))");
    pOM->RemoveEnum(nEnumID);
    return false;
  }
  pTable->AddNameMapping(spEnum->GetName(), nEnumID);
  m_vecEnumIDs.push_back(nEnumID);
  return true;
}

bool CNameSpace::UnloadEnums() {
  CObjectManager* pOM = GetObjectManager();
  CNameSpaceNameTable* pTable = m_arrNameTables[kEnumsTable];
  if (!NS_CHECK_NOT_NULL(pOM) || !NS_CHECK_NOT_NULL_AS(pTable, "m_arrNameTables[2]")) return false;
  for (int32_t nEnumID : m_vecEnumIDs) {
    if (std::shared_ptr<CEnum> spEnum = pOM->GetEnum(nEnumID); spEnum && spEnum->GetName()) {
      // The table maps a name once: a later enumeration of the same name was never entered.
      if (pTable->LookupID(spEnum->GetName()) == nEnumID) {
        pTable->RemoveNameMapping(spEnum->GetName());
        if (m_lvModule) keltor::RemovePropValue(m_lvModule.get(), spEnum->GetName());
      }
    }
    pOM->RemoveEnum(nEnumID);
  }
  m_vecEnumIDs.clear();
  return true;
}

int32_t CNameSpace::GetEnumID(CKVString* lvStrEnumName) {
  if (!lvStrEnumName || !m_arrNameTables[kEnumsTable]) return -1;
  return LookupName(this, &EnumsTable, lvStrEnumName);
}

std::shared_ptr<CEnum> CNameSpace::GetEnum(CKVString* lvStrEnumName) {
  CObjectManager* pOM = GetObjectManager();
  if (!NS_CHECK_NOT_NULL(pOM) || !NS_CHECK_HANDED_IN(lvStrEnumName)) return nullptr;
  if (!m_arrNameTables[kEnumsTable]) {
    NS_LOG(ZT_LOG_ERROR, "Had NULL table to look up enum '%s'", lvStrEnumName->CStr());
    return nullptr;
  }
  const int32_t nID = GetEnumID(lvStrEnumName);
  if (nID < 0) {
    NS_LOG(ZT_LOG_ERROR, "Found invalid enum ID %d for '%s'", nID, lvStrEnumName->CStr());
    return nullptr;
  }
  return pOM->GetEnum(nID);
}

// -- value types --

bool CNameSpace::AddKeltorType(CKVType* lvType) {
  if (!NS_CHECK_NOT_NULL(m_lvModule) || !NS_CHECK_HANDED_IN(lvType)) return false;
  if (!NS_CHECK(lvType->GetNameSpaceTypeID() < 0)) return false;
  CKVString* lvStrTypeName = lvType->GetName();
  if (!NS_CHECK_NOT_NULL(lvStrTypeName)) return false;
  if (!keltor::AddPropValue(m_lvModule.get(), lvStrTypeName, lvType)) {
    NS_CHECK_AS(false, "m_lvModule->AddPropValue(lvStrTypeName, lvType)");
    return false;
  }
  int32_t nNameSpaceTypeID = -1;
  if (!m_vecFreeKeltorTypeIDs.empty()) {
    nNameSpaceTypeID = m_vecFreeKeltorTypeIDs.front();
    m_vecFreeKeltorTypeIDs.erase(m_vecFreeKeltorTypeIDs.begin());
    m_vecKeltorTypes[static_cast<std::size_t>(nNameSpaceTypeID)] = lvType;
  } else {
    nNameSpaceTypeID = static_cast<int32_t>(m_vecKeltorTypes.size());
    m_vecKeltorTypes.emplace_back(lvType);
  }
  if (!NS_CHECK(nNameSpaceTypeID >= 0)) return false;
  if (!lvType->SetModuleAndNameSpaceTypeID(CModuleID(this), nNameSpaceTypeID)) {
    NS_CHECK_AS(false, "lvType->SetModuleAndNameSpaceTypeID(this, nNameSpaceTypeID)");
    m_vecKeltorTypes[static_cast<std::size_t>(nNameSpaceTypeID)].reset();
    m_vecFreeKeltorTypeIDs.push_back(nNameSpaceTypeID);
    return false;
  }
  return true;
}

bool CNameSpace::RemoveKeltorType(CKVType* lvType) {
  if (!NS_CHECK_HANDED_IN(lvType)) return false;
  if (!NS_CHECK(lvType->GetModuleID().GetNameSpace() == this)) return false;
  const int32_t nNameSpaceTypeID = lvType->GetNameSpaceTypeID();
  const bool bValid = nNameSpaceTypeID >= 0 && nNameSpaceTypeID < static_cast<int32_t>(m_vecKeltorTypes.size()) &&
                      m_vecKeltorTypes[static_cast<std::size_t>(nNameSpaceTypeID)];
  if (!NS_CHECK_AS(bValid, "m_objKeltorTypes.IsValid(nNameSpaceTypeID)")) return false;
  if (!NS_CHECK_AS(m_vecKeltorTypes[static_cast<std::size_t>(nNameSpaceTypeID)].get() == lvType,
                   "m_objKeltorTypes.GetElement(nNameSpaceTypeID) == lvType"))
    return false;
  CKVString* lvStrTypeName = lvType->GetName();
  if (lvStrTypeName && m_lvModule)
    NS_CHECK_AS(keltor::RemovePropValue(m_lvModule.get(), lvStrTypeName), "m_lvModule->RemovePropValue(lvStrTypeName)");
  // The table's reference goes last: the type must live through its own unbinding.
  KeltorPtr<CKVType> lvHeld = std::move(m_vecKeltorTypes[static_cast<std::size_t>(nNameSpaceTypeID)]);
  lvType->ClearModuleAndNameSpaceTypeID();
  m_vecFreeKeltorTypeIDs.push_back(nNameSpaceTypeID);
  return true;
}

CKVType* CNameSpace::GetKeltorType(int32_t nNameSpaceTypeID) {
  const bool bValid = nNameSpaceTypeID >= 0 && nNameSpaceTypeID < static_cast<int32_t>(m_vecKeltorTypes.size()) &&
                      m_vecKeltorTypes[static_cast<std::size_t>(nNameSpaceTypeID)];
  if (!NS_CHECK_AS(bValid, "m_objKeltorTypes.IsValid(nNameSpaceTypeID)")) return nullptr;
  return m_vecKeltorTypes[static_cast<std::size_t>(nNameSpaceTypeID)].get();
}

// -- GO types --

bool CNameSpace::RegisterGOType(const std::shared_ptr<CGOType>& spGOType) {
  if (!NS_CHECK_HANDED_IN(spGOType)) return false;
  KeltorPtr<CKVString> lvStrTypeName(spGOType->GetTypeName());
  if (!NS_CHECK_NOT_NULL(lvStrTypeName)) return false;
  if (m_mapGOTypes.count(lvStrTypeName)) {
    NS_LOG(ZT_LOG_ERROR, "Already had GO type '%s' registered in %s", lvStrTypeName->CStr(), GetNameCStr());
    return false;
  }
  m_mapGOTypes.emplace(std::move(lvStrTypeName), spGOType);
  return true;
}

bool CNameSpace::UnregisterAllGOTypes() {
  m_mapGOTypes.clear();
  return true;
}

bool CNameSpace::AppendAllGODefs(std::vector<CKVObjectDef*>& rVecGODefs) {
  for (const auto& [lvStrTypeName, spGOType] : m_mapGOTypes) {
    CGOType* pGOType = spGOType.get();
    if (!NS_CHECK_NOT_NULL(pGOType)) continue;
    if (CKVObjectDef* lvObjDef = pGOType->GetObjectDef()) rVecGODefs.push_back(lvObjDef);
  }
  return true;
}

std::shared_ptr<CGOType> CNameSpace::GetGOType(CKVString* lvStrTypeName) const {
  auto it = lvStrTypeName ? m_mapGOTypes.find(KeltorPtr<CKVString>(lvStrTypeName)) : m_mapGOTypes.end();
  return it == m_mapGOTypes.end() ? nullptr : it->second;
}
