#include "virizorave/objects/CTemplateNameTable.h"

#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {
constexpr int32_t kInitialEntries = 16;

const char* Text(const CKVString* lvString) { return lvString ? lvString->GetChars() : "(null)"; }
}  // namespace

void CTemplateNameTableEntry::Copy(const CTemplateNameTableEntry& rOther) {
  if (m_lvTemplate) ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Had non-NULL template in copy function.");
  m_lvStrName = rOther.m_lvStrName;
  m_lvTemplate = rOther.m_lvTemplate;
}

bool CTemplateNameTableEntry::SetTemplate(CTemplate* pTemplate) {
  if (!pTemplate) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in NULL template to entry with name %s.", Text(GetName()));
    return false;
  }
  if (m_lvTemplate) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Already had a template in entry with name %s", Text(GetName()));
    return false;
  }
  if (!pTemplate->SetName(GetName())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to set name of template %d %s to %s", pTemplate->GetObjectID(),
           pTemplate->GetTypeNameCStr(), Text(GetName()));
    return false;
  }
  m_lvTemplate = pTemplate;
  return true;
}

std::shared_ptr<CTemplateNameTable> CTemplateNameTable::Create(CKVObjectDef* lvBaseDef) {
  if (!ZT_CHECK_HANDED_IN(lvBaseDef)) return nullptr;
  return std::shared_ptr<CTemplateNameTable>(new CTemplateNameTable(lvBaseDef));
}

CTemplateNameTable::CTemplateNameTable(CKVObjectDef* lvBaseDef)
    : m_lvBaseDef(lvBaseDef), m_listEntries(CTemplateNameTableEntry(), kInitialEntries) {}

CTemplateNameTable::~CTemplateNameTable() {
  // Entries let go of their templates quietly: the set's own clean-up would copy over them.
  for (int32_t nIndex = 0; nIndex < m_listEntries.GetSize(); ++nIndex)
    if (IsValidTemplateIndex(nIndex)) m_listEntries.GetAt(nIndex).ReleaseTemplate();
}

int32_t CTemplateNameTable::AddTemplate(CKVString* lvStrName) {
  if (!ZT_CHECK_HANDED_IN(lvStrName) || !ZT_CHECK_NOT_NULL(m_lvBaseDef)) return -1;
  const std::string strName(lvStrName->GetChars());
  if (m_mapNameToIndex.contains(strName)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Already had entry for \"%s\"", strName.c_str());
    return -1;
  }
  const int32_t nIndex = m_listEntries.Add(CTemplateNameTableEntry(lvStrName));
  if (nIndex < 0) return -1;
  m_mapNameToIndex.emplace(strName, nIndex);
  return nIndex;
}

CKVString* CTemplateNameTable::GetName(int32_t nIndex) const {
  if (!IsValidTemplateIndex(nIndex)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in invalid template index %d", nIndex);
    return nullptr;
  }
  return m_listEntries.GetAt(nIndex).GetName();
}

CTemplate* CTemplateNameTable::GetTemplate(int32_t nIndex) const {
  if (!IsValidTemplateIndex(nIndex)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in invalid template index %d", nIndex);
    return nullptr;
  }
  return m_listEntries.GetAt(nIndex).GetTemplate();
}

CTemplate* CTemplateNameTable::GetTemplate(CKVString* lvStrName) const {
  if (!ZT_CHECK_HANDED_IN(lvStrName)) return nullptr;
  const int32_t nIndex = GetIndex(lvStrName);
  if (nIndex < 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to find template index for name \"%s\"", lvStrName->GetChars());
    return nullptr;
  }
  return GetTemplate(nIndex);
}

bool CTemplateNameTable::SetTemplate(int32_t nIndex, CTemplate* pTemplate) {
  if (!ZT_CHECK_NOT_NULL(m_lvBaseDef) || !ZT_CHECK_HANDED_IN(pTemplate)) return false;
  if (!IsValidTemplateIndex(nIndex)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in invalid template index %d", nIndex);
    return false;
  }
  CKVObjectDef* lvObjDef = pTemplate->GetObjDef();
  if (!lvObjDef || !lvObjDef->IsDerivedFrom(m_lvBaseDef->GetTypeID())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Template %d %s was not of correct type %d %s.",
           pTemplate->GetObjectID(), pTemplate->GetTypeNameCStr(), m_lvBaseDef->GetTypeID(),
           m_lvBaseDef->GetNameCStr());
    return false;
  }
  pTemplate->SetIsRoot();
  if (!pTemplate->TopLevelInit()) {
    zt_LogCallFailed("pTemplate->TopLevelInit()");
    return false;
  }
  CTemplateNameTableEntry& rEntry = m_listEntries.GetAt(nIndex);
  if (!rEntry.SetTemplate(pTemplate)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to set template %d %s on entry %d %s.", pTemplate->GetObjectID(),
           pTemplate->GetTypeNameCStr(), nIndex, Text(rEntry.GetName()));
    return false;
  }
  return true;
}

bool CTemplateNameTable::ClearTemplate(int32_t nIndex, CTemplate* pTemplate) {
  if (!ZT_CHECK_HANDED_IN(pTemplate) || !ZT_CHECK_NOT_NULL(m_lvBaseDef)) return false;
  if (!IsValidTemplateIndex(nIndex) || m_listEntries.GetAt(nIndex).GetTemplate() != pTemplate) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Template %s was not stored at index %d",
           pTemplate->ToDebugString().c_str(), nIndex);
    return false;
  }
  CKVString* lvStrName = pTemplate->GetName();
  auto itFound = lvStrName ? m_mapNameToIndex.find(lvStrName->GetChars()) : m_mapNameToIndex.end();
  if (itFound == m_mapNameToIndex.end()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Template %s was not in the name map.",
           pTemplate->ToDebugString().c_str());
    return false;
  }
  if (itFound->second != nIndex) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Index %d in name map did not match up to template %s",
           itFound->second, pTemplate->ToDebugString().c_str());
    return false;
  }
  if (!pTemplate->TopLevelCleanup()) zt_LogCallFailed("pTemplate->TopLevelCleanup()");
  m_mapNameToIndex.erase(itFound);
  m_listEntries.GetAt(nIndex).ReleaseTemplate();
  m_listEntries.Remove(nIndex);
  return true;
}

bool CTemplateNameTable::ClearTable() {
  for (int32_t nIndex = 0; nIndex < m_listEntries.GetSize(); ++nIndex) {
    if (!IsValidTemplateIndex(nIndex)) continue;
    CTemplate* pTemplate = m_listEntries.GetAt(nIndex).GetTemplate();
    if (pTemplate && !pTemplate->TopLevelCleanup()) zt_LogCallFailed("pTemplate->TopLevelCleanup()");
  }
  return true;
}

int32_t CTemplateNameTable::GetIndex(CKVString* lvStrName) const {
  if (!lvStrName) return -1;
  auto itFound = m_mapNameToIndex.find(lvStrName->GetChars());
  return itFound == m_mapNameToIndex.end() ? -1 : itFound->second;
}
