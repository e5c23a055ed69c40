#include "virizorave/modules/CTemplateTable.h"

#include "virizorave/modules/CModuleID.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/objects/CTemplate.h"
#include "virizorave/values/CKVTemplateRef.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {
constexpr int32_t kInitialNameTables = 8;

const char* Text(const CKVString* lvString) { return lvString ? lvString->GetChars() : "(null)"; }
}  // namespace

// ---- CTemplateProcessData

void CTemplateProcessData::Copy(const CTemplateProcessData& rOther) {
  if (m_lvBaseDef) ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Had non-NULL base def in copy function.");
  if (m_spBlueprint) ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Had non-NULL blueprint in copy function.");
  m_lvBaseDef = rOther.m_lvBaseDef;
  m_lvObjectDesc = rOther.m_lvObjectDesc;
  m_nTemplateIndex = rOther.m_nTemplateIndex;
  m_spBlueprint = rOther.m_spBlueprint;
}

bool CTemplateProcessData::SetBaseDefAndIndex(CKVObjectDef* lvBaseDef, int32_t nTemplateIndex) {
  if (!ZT_CHECK_HANDED_IN(lvBaseDef) || !ZT_CHECK(lvBaseDef->IsTemplateBase()) || !ZT_CHECK(nTemplateIndex >= 0) ||
      !ZT_CHECK_NOT_NULL(m_spBlueprint) || !ZT_CHECK_AS(m_lvBaseDef == nullptr, "m_lvBaseDef == 0") ||
      !ZT_CHECK(m_nTemplateIndex < 0))
    return false;
  m_lvBaseDef = lvBaseDef;
  m_nTemplateIndex = nTemplateIndex;
  return true;
}

bool CTemplateProcessData::SetObjectDesc(CKVObjectDesc* lvObjectDesc) {
  if (!ZT_CHECK_HANDED_IN(lvObjectDesc) || !ZT_CHECK_NOT_NULL(m_spBlueprint) ||
      !ZT_CHECK_AS(m_lvObjectDesc == nullptr, "m_lvObjectDesc == 0"))
    return false;
  m_lvObjectDesc = lvObjectDesc;
  return true;
}

void CTemplateProcessData::Reset() {
  m_lvBaseDef.reset();
  m_lvObjectDesc.reset();
  m_nTemplateIndex = -1;
  m_spBlueprint.reset();
}

// ---- CTemplateTable

std::shared_ptr<CTemplateTable> CTemplateTable::Create(CNameSpace* pNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pNameSpace)) return nullptr;
  return std::make_shared<CTemplateTable>(pNameSpace);
}

CTemplateTable::CTemplateTable(CNameSpace* pNameSpace)
    : m_pNameSpace(pNameSpace), m_objNameTables(std::shared_ptr<CTemplateNameTable>(), kInitialNameTables) {}

CTemplateTable::~CTemplateTable() {
  // The name tables are let go without being emptied: their templates are not cleaned up here.
  for (int32_t nIndex = 0; nIndex < m_objNameTables.GetSize(); ++nIndex)
    if (m_objNameTables.IsValidIndex(nIndex)) m_objNameTables.Remove(nIndex);
  m_mapBaseTypeIDToTable.clear();
  m_vecPending.clear();
}

bool CTemplateTable::AddTemplateBlueprint(CBlueprintObject* spBlueprint) {
  if (!ZT_CHECK_HANDED_IN(spBlueprint) ||
      !ZT_CHECK_AS(spBlueprint->GetNameKind() == CBlueprintObject::NAME_TEMPLATE,
                   "spBlueprint->GetNameType() == CBlueprintObject::NAME_TYPE_TEMPLATE") ||
      !ZT_CHECK_NOT_NULL(m_pNameSpace) || !ZT_CHECK(GetProcessState() == PROCESS_STATE_READING_TEMPLATES))
    return false;
  m_vecPending.emplace_back(spBlueprint);
  return true;
}

bool CTemplateTable::ProcessTemplateNames() {
  if (!ZT_CHECK_NOT_NULL(m_pNameSpace) || !ZT_CHECK(GetProcessState() == PROCESS_STATE_READING_TEMPLATES))
    return false;
  for (CTemplateProcessData& rData : m_vecPending) {
    KeltorPtr<CBlueprintObject> spBlueprint = rData.GetBlueprint();
    if (!ZT_CHECK_NOT_NULL(spBlueprint)) return false;
    CKVString* lvStrTypeName = spBlueprint->GetTypeName();
    CKVObjectDef* kvObjDef = lvStrTypeName ? m_pNameSpace->GetObjectDef(lvStrTypeName) : nullptr;
    if (!kvObjDef) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Couldn't find definition for type \"%s\" starting in name space %d %s.",
             Text(lvStrTypeName), m_pNameSpace->m_nModuleID, m_pNameSpace->GetNameCStr());
      return false;
    }
    KeltorPtr<CKVObjectDef> kvBaseDef(kvObjDef->GetFirstBaseDef());
    if (!kvBaseDef) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
             "Type \"%s\" mapped to def %s starting in name space %d %s that wasn't a template type.",
             Text(lvStrTypeName), kvObjDef->ToDebugString().c_str(), m_pNameSpace->m_nModuleID,
             m_pNameSpace->GetNameCStr());
      return false;
    }
    std::shared_ptr<CTemplateNameTable> spNameTable = GetNameTable(kvBaseDef.get());
    if (!ZT_CHECK_NOT_NULL(spNameTable)) return false;
    const int32_t nTemplateIndex = spNameTable->AddTemplate(spBlueprint->GetName());
    if (!ZT_CHECK(nTemplateIndex >= 0)) return false;
    if (!rData.SetBaseDefAndIndex(kvBaseDef.get(), nTemplateIndex)) {
      zt_LogCallFailed("rData.SetBaseDefAndIndex(kvBaseDef, nTemplateIndex)");
      return false;
    }
  }
  m_eProcessState = PROCESS_STATE_NAMES;
  return true;
}

bool CTemplateTable::BuildDescs() {
  if (!ZT_CHECK_NOT_NULL(m_pNameSpace) || !ZT_CHECK(GetProcessState() == PROCESS_STATE_NAMES)) return false;
  const CModuleID objModuleID(m_pNameSpace);
  for (CTemplateProcessData& rData : m_vecPending) {
    KeltorPtr<CBlueprintObject> spBlueprint = rData.GetBlueprint();
    if (!ZT_CHECK_NOT_NULL(spBlueprint)) return false;
    KeltorPtr<CKVObjectDesc> kvObjectDesc = spBlueprint->BuildObjectDesc(objModuleID);
    if (!ZT_CHECK_NOT_NULL(kvObjectDesc)) return false;
    if (!rData.SetObjectDesc(kvObjectDesc.get())) {
      zt_LogCallFailed("rData.SetObjectDesc(kvObjectDesc.get())");
      return false;
    }
  }
  m_eProcessState = PROCESS_STATE_DESCS;
  return true;
}

bool CTemplateTable::BuildTemplates() {
  if (!ZT_CHECK_NOT_NULL(m_pNameSpace) || !ZT_CHECK(GetProcessState() == PROCESS_STATE_DESCS)) return false;
  for (CTemplateProcessData& rData : m_vecPending) {
    if (BuildTemplate(rData)) continue;
    KeltorPtr<CBlueprintObject> spBlueprint = rData.GetBlueprint();
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to build template %s %s.",
           spBlueprint ? Text(spBlueprint->GetTypeName()) : "UNKNOWN",
           spBlueprint ? Text(spBlueprint->GetName()) : "UNKNOWN");
    return false;
  }
  m_eProcessState = PROCESS_STATE_BUILT;
  m_vecPending.clear();
  return true;
}

bool CTemplateTable::BuildTemplate(CTemplateProcessData& rData) {
  if (!ZT_CHECK_NOT_NULL(m_pNameSpace)) return false;
  KeltorPtr<CBlueprintObject> spBlueprint = rData.GetBlueprint();
  KeltorPtr<CKVObjectDef> kvBaseDef(rData.GetBaseDef());
  KeltorPtr<CKVObjectDesc> kvObjectDesc = rData.GetObjectDesc();
  if (!ZT_CHECK_NOT_NULL(spBlueprint) || !ZT_CHECK_NOT_NULL(kvBaseDef) || !ZT_CHECK_NOT_NULL(kvObjectDesc))
    return false;
  CObjectManager* pObjectManager = m_pNameSpace->GetObjectManager();
  if (!ZT_CHECK_NOT_NULL(pObjectManager)) return false;
  std::shared_ptr<CTemplateNameTable> spNameTable = GetNameTable(kvBaseDef.get());
  if (!ZT_CHECK_NOT_NULL(spNameTable)) return false;
  const int32_t nTemplateIndex = rData.GetTemplateIndex();
  if (!ZT_CHECK(nTemplateIndex >= 0) || !ZT_CHECK(spNameTable->IsValidTemplateIndex(nTemplateIndex))) return false;
  KeltorPtr<CZTObject> kvObject = pObjectManager->CreateObject(kvObjectDesc.get(), nullptr, nullptr, nullptr);
  if (!kvObject) {
    zt_LogCreationFailed("kvObject");
    return false;
  }
  CTemplate* pTemplate = CTemplate::ms_pClassSpec && kvObject->ImplementsClass(CTemplate::ms_pClassSpec)
                             ? dynamic_cast<CTemplate*>(kvObject.get())
                             : nullptr;
  if (!pTemplate) {
    zt_LogCreationFailed("pTemplate");
    return false;
  }
  if (!spNameTable->SetTemplate(nTemplateIndex, pTemplate)) {
    zt_LogCallFailed("spNameTable->SetTemplate(nTemplateIndex, pTemplate)");
    return false;
  }
  pTemplate->SetTemplateIndex(nTemplateIndex);
  return true;
}

bool CTemplateTable::ClearTable() {
  for (int32_t nIndex = 0; nIndex < m_objNameTables.GetSize(); ++nIndex) {
    if (!m_objNameTables.IsValidIndex(nIndex)) continue;
    std::shared_ptr<CTemplateNameTable> spNameTable = m_objNameTables.Remove(nIndex);
    if (spNameTable) spNameTable->ClearTable();
  }
  m_mapBaseTypeIDToTable.clear();
  m_vecPending.clear();
  m_eProcessState = PROCESS_STATE_READING_TEMPLATES;
  return true;
}

bool CTemplateTable::AddTemplate(CTemplate* kvTemplate) {
  if (!ZT_CHECK_HANDED_IN(kvTemplate) || !ZT_CHECK_NOT_NULL(m_pNameSpace) ||
      !ZT_CHECK(GetProcessState() == PROCESS_STATE_BUILT))
    return false;
  if (kvTemplate->GetTemplateIndex() >= 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Template %s has already been added to a module.",
           kvTemplate->ToDebugString().c_str());
    return false;
  }
  CKVObjectDef* kvBaseDef = kvTemplate->GetTemplateBaseDef();
  if (!kvBaseDef) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s didn't have a template base definition.",
           kvTemplate->ToDebugString().c_str());
    return false;
  }
  std::shared_ptr<CTemplateNameTable> spNameTable = GetNameTable(kvBaseDef);
  if (!ZT_CHECK_NOT_NULL(spNameTable)) return false;
  if (spNameTable->HasName(kvTemplate->GetName())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Already had template named %s of type %s",
           Text(kvTemplate->GetName()), kvBaseDef->ToDebugString().c_str());
    return false;
  }
  const int32_t nTemplateIndex = spNameTable->AddTemplate(kvTemplate->GetName());
  if (!ZT_CHECK(nTemplateIndex >= 0)) return false;
  if (!spNameTable->SetTemplate(nTemplateIndex, kvTemplate)) {
    zt_LogCallFailed("spNameTable->SetTemplate(nTemplateIndex, kvTemplate)");
    return false;
  }
  kvTemplate->SetTemplateIndex(nTemplateIndex);
  return true;
}

bool CTemplateTable::RemoveTemplate(CTemplate* kvTemplate) {
  if (!ZT_CHECK_HANDED_IN(kvTemplate) || !ZT_CHECK_NOT_NULL(m_pNameSpace) ||
      !ZT_CHECK(GetProcessState() == PROCESS_STATE_BUILT))
    return false;
  const int32_t nTemplateIndex = kvTemplate->GetTemplateIndex();
  if (nTemplateIndex < 0) return true;
  CKVObjectDef* kvBaseDef = kvTemplate->GetTemplateBaseDef();
  if (!kvBaseDef) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s didn't have a template base definition.",
           kvTemplate->ToDebugString().c_str());
    return false;
  }
  std::shared_ptr<CTemplateNameTable> spNameTable = GetNameTable(kvBaseDef);
  if (!ZT_CHECK_NOT_NULL(spNameTable)) return false;
  if (!spNameTable->ClearTemplate(nTemplateIndex, kvTemplate))
    zt_LogCallFailed("spNameTable->ClearTemplate(nTemplateIndex, kvTemplate)");
  kvTemplate->SetTemplateIndex(-1);
  return true;
}

bool CTemplateTable::HasNameTable(CKVObjectDef* kvBaseDef) const {
  if (!ZT_CHECK_HANDED_IN(kvBaseDef) || !ZT_CHECK(kvBaseDef->IsTemplateBase())) return false;
  return m_mapBaseTypeIDToTable.contains(kvBaseDef->GetTypeID());
}

std::shared_ptr<CTemplateNameTable> CTemplateTable::GetNameTable(CKVObjectDef* kvBaseDef) {
  if (!ZT_CHECK_HANDED_IN(kvBaseDef) || !ZT_CHECK(kvBaseDef->IsTemplateBase())) return nullptr;
  auto itFound = m_mapBaseTypeIDToTable.find(kvBaseDef->GetTypeID());
  if (itFound != m_mapBaseTypeIDToTable.end()) {
    const int32_t nTableIndex = itFound->second;
    if (!ZT_CHECK_AS(m_objNameTables.IsValidIndex(nTableIndex), "m_objNameTables.IsValid(nTableIndex)")) return nullptr;
    return m_objNameTables.GetAt(nTableIndex);
  }
  std::shared_ptr<CTemplateNameTable> spNameTable = CTemplateNameTable::Create(kvBaseDef);
  if (!spNameTable) {
    zt_LogCreationFailed("spNameTable");
    return nullptr;
  }
  const int32_t nTableIndex = m_objNameTables.Add(spNameTable);
  m_mapBaseTypeIDToTable.emplace(kvBaseDef->GetTypeID(), nTableIndex);
  return spNameTable;
}

bool CTemplateTable::GetNameTables(std::vector<std::shared_ptr<CTemplateNameTable>>& rVecNameTables) const {
  for (int32_t nIndex = 0; nIndex < m_objNameTables.GetSize(); ++nIndex)
    if (m_objNameTables.IsValidIndex(nIndex)) rVecNameTables.push_back(m_objNameTables.GetAt(nIndex));
  return true;
}

bool CTemplateTable::GetAllTemplatesOfType(CKVObjectDef* kvBaseDef, std::vector<CTemplate*>& rVecTemplates) {
  if (!ZT_CHECK_HANDED_IN(kvBaseDef) || !ZT_CHECK(kvBaseDef->IsTemplateBase())) return false;
  std::shared_ptr<CTemplateNameTable> spNameTable = GetNameTable(kvBaseDef);
  if (!ZT_CHECK_NOT_NULL(spNameTable)) return false;
  for (int32_t nIndex = 0; nIndex < spNameTable->GetNumEntries(); ++nIndex) {
    if (!spNameTable->IsValidTemplateIndex(nIndex)) continue;
    CTemplate* pTemplate = spNameTable->GetTemplate(nIndex);
    if (!ZT_CHECK_NOT_NULL(pTemplate)) continue;
    rVecTemplates.push_back(pTemplate);
  }
  return true;
}

bool CTemplateTable::GetAllTemplateRefsOfType(CKVObjectDef* kvBaseDef,
                                              std::vector<KeltorPtr<CKVTemplateRef>>& rVecTemplateRefs) {
  if (!ZT_CHECK_NOT_NULL(m_pNameSpace) || !ZT_CHECK_HANDED_IN(kvBaseDef) || !ZT_CHECK(kvBaseDef->IsTemplateBase()))
    return false;
  const CModuleID objModuleID(m_pNameSpace);
  std::shared_ptr<CTemplateNameTable> spNameTable = GetNameTable(kvBaseDef);
  if (!ZT_CHECK_NOT_NULL(spNameTable)) return false;
  for (int32_t nIndex = 0; nIndex < spNameTable->GetNumEntries(); ++nIndex) {
    if (!spNameTable->IsValidTemplateIndex(nIndex)) continue;
    KeltorPtr<CKVTemplateRef> lvRef = CKVTemplateRef::Create(m_pNameSpace->GetPool(), objModuleID, kvBaseDef, nIndex);
    if (lvRef) rVecTemplateRefs.push_back(std::move(lvRef));
  }
  return true;
}
