#include "virizorave/objects/CInstTable.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CModuleID.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/objects/CKVPropList.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {
constexpr int32_t kInitialEntries = 8;

const char* Text(const CKVString* lvString) { return lvString ? lvString->GetChars() : "(null)"; }
}  // namespace

std::shared_ptr<CInstTable> CInstTable::Create(CNameSpace* pNameSpace) {
  if (!ZT_CHECK_NOT_NULL(pNameSpace)) return nullptr;
  return std::make_shared<CInstTable>(pNameSpace);
}

CInstTable::CInstTable(CNameSpace* pNameSpace)
    : m_pNameSpace(pNameSpace), m_listEntries(CInstTableEntry(), kInitialEntries) {}

CInstTable::~CInstTable() {
  for (int32_t nIndex = 0; nIndex < m_listEntries.GetSize(); ++nIndex)
    if (IsValidInstIndex(nIndex)) m_listEntries.Remove(nIndex);
  m_mapNameToIndex.clear();
  m_vecInstData.clear();
  m_vecDescsWithPrototypes.clear();
}

bool CInstTable::IsValidInstIndex(int32_t nInstIndex) const {
  return nInstIndex >= 0 && nInstIndex < m_listEntries.GetSize() &&
         m_listEntries.GetAt(nInstIndex).GetName() != nullptr;
}

int32_t CInstTable::GetInstIndex(CKVString* lvStrName) const {
  auto itFound = m_mapNameToIndex.find(KeltorPtr<CKVString>(lvStrName));
  if (itFound == m_mapNameToIndex.end()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in invalid name \"%s\"", Text(lvStrName));
    return -1;
  }
  return itFound->second;
}

CKVObjectDesc* CInstTable::GetObjectDesc(int32_t nInstIndex) const {
  if (!ZT_CHECK(nInstIndex >= 0) || !ZT_CHECK(IsValidInstIndex(nInstIndex))) return nullptr;
  return m_listEntries.GetAt(nInstIndex).GetObjectDesc();
}

CKVObjectDesc* CInstTable::GetObjectDesc(CKVString* lvStrName) const {
  const int32_t nInstIndex = GetInstIndex(lvStrName);
  if (nInstIndex < 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to get description for an unknown name: %s.", Text(lvStrName));
    return nullptr;
  }
  return GetObjectDesc(nInstIndex);
}

bool CInstTable::ClearObjectDescs() {
  for (int32_t nIndex = 0; nIndex < m_listEntries.GetSize(); ++nIndex)
    if (IsValidInstIndex(nIndex)) m_listEntries.GetAt(nIndex).ClearObjectDesc();
  return true;
}

bool CInstTable::ClearTable() {
  if (!ZT_CHECK_NOT_NULL(m_pNameSpace)) return false;
  KeltorPtr<CKVPropList> lvModule(m_pNameSpace->GetModuleValue());
  if (!ZT_CHECK_NOT_NULL(lvModule)) return false;
  // Removing an entry can shrink the list, so its bound is read again before every step.
  for (int32_t nIndex = 0; nIndex < m_listEntries.GetSize(); ++nIndex) {
    if (!IsValidInstIndex(nIndex)) continue;
    if (!ZT_CHECK_NOT_NULL_AS(m_pNameSpace->GetPool(), "pPool")) break;
    CInstTableEntry& rObjEntry = m_listEntries.GetAt(nIndex);
    if (!lvModule->RemovePropValueImpl(rObjEntry.GetName())) {
      zt_LogCallFailed("lvModule->RemovePropValue(rObjEntry.GetName())");
      continue;
    }
    m_listEntries.Remove(nIndex);
  }
  m_mapNameToIndex.clear();
  m_vecInstData.clear();
  m_eProcessState = PROCESS_STATE_READING_INSTS;
  return true;
}

bool CInstTable::AddInstBlueprint(CKVString* lvFileName, CBlueprintObject* spBlueprint) {
  if (!ZT_CHECK(GetProcessState() == PROCESS_STATE_READING_INSTS) || !ZT_CHECK_NOT_NULL(m_pNameSpace) ||
      !ZT_CHECK_HANDED_IN(spBlueprint) ||
      !ZT_CHECK_AS(spBlueprint->GetNameKind() == CBlueprintObject::NAME_MODULE_OBJECT,
                   "spBlueprint->GetNameType() == CBlueprintObject::NAME_TYPE_INST"))
    return false;
  m_vecInstData.emplace_back(lvFileName, spBlueprint);
  return true;
}

bool CInstTable::ProcessInstNames() {
  if (!ZT_CHECK_NOT_NULL(m_pNameSpace) || !ZT_CHECK(GetProcessState() == PROCESS_STATE_READING_INSTS)) return false;
  KeltorPtr<CKVPropList> lvModule(m_pNameSpace->GetModuleValue());
  if (!ZT_CHECK_NOT_NULL(lvModule)) return false;
  for (CInstProcessData& rData : m_vecInstData) {
    CBlueprintObject* spBlueprint = rData.GetBlueprint();
    if (!ZT_CHECK_NOT_NULL(spBlueprint)) return false;
    CKVString* lvStrName = spBlueprint->GetName();
    if (!ZT_CHECK_NOT_NULL(lvStrName)) return false;
    const int32_t nIndex = m_listEntries.Add(CInstTableEntry(lvStrName));
    if (nIndex < 0) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to add an inst named %s to the table for name space %d %s",
             Text(lvStrName), m_pNameSpace->m_nModuleID, m_pNameSpace->GetNameCStr());
      return false;
    }
    if (!rData.InitIndex(nIndex)) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
             "Failed to set instantiation data for %s to index %d in table for name space %d %s", Text(lvStrName),
             nIndex, m_pNameSpace->m_nModuleID, m_pNameSpace->GetNameCStr());
      return false;
    }
    if (m_mapNameToIndex.contains(KeltorPtr<CKVString>(lvStrName))) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Adding an inst named \"%s\" but one already exists", Text(lvStrName));
      return false;
    }
    CKeltorPool* pPool = m_pNameSpace->GetPool();
    if (!ZT_CHECK_NOT_NULL(pPool)) return false;
    if (!lvModule->AddPropValueImpl(lvStrName, pPool->GetNull())) {
      zt_LogCallFailed("lvModule->AddPropValue(lvStrName, pPool->Null())");
      return false;
    }
    m_mapNameToIndex.emplace(KeltorPtr<CKVString>(lvStrName), nIndex);
  }
  m_eProcessState = PROCESS_STATE_NAMES;
  return true;
}

bool CInstTable::BuildInsts() {
  if (!ZT_CHECK_NOT_NULL(m_pNameSpace) || !ZT_CHECK(GetProcessState() == PROCESS_STATE_NAMES)) return false;
  for (CInstProcessData& rData : m_vecInstData) {
    if (BuildInst(rData)) continue;
    CBlueprintObject* pBlueprint = rData.GetBlueprint();
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to build instantiation of %s named %s.",
           pBlueprint ? Text(pBlueprint->GetTypeName()) : "UNKNOWN",
           pBlueprint ? Text(pBlueprint->GetName()) : "UNKNOWN");
    return false;
  }
  m_eProcessState = PROCESS_STATE_BUILT;
  m_vecInstData.clear();
  return true;
}

bool CInstTable::BuildInst(CInstProcessData& rData) {
  if (!ZT_CHECK_NOT_NULL(m_pNameSpace)) return false;
  KeltorPtr<CBlueprintObject> spBlueprint(rData.GetBlueprint());
  if (!ZT_CHECK_NOT_NULL(spBlueprint)) return false;
  const int32_t nIndex = rData.GetIndex();
  if (nIndex < 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Data had invalid instantiation index.");
    return false;
  }
  // Building may hand descriptions back to this table; the entry is looked up afterwards.
  KeltorPtr<CKVObjectDesc> lvObjectDesc = spBlueprint->BuildObjectDesc(CModuleID(m_pNameSpace));
  if (!lvObjectDesc) {
    zt_LogCreationFailed("lvObjectDesc");
    return false;
  }
  // The index came from this table's own list; a cleared slot would mean the data outlived it.
  if (!ZT_CHECK(IsValidInstIndex(nIndex))) return false;
  CInstTableEntry& rObjEntry = m_listEntries.GetAt(nIndex);
  if (!rObjEntry.SetObjectDesc(lvObjectDesc.get())) {
    zt_LogCallFailed("rObjEntry.SetObjectDesc(lvObjectDesc.get())");
    return false;
  }
  return true;
}

bool CInstTable::AddDescWithPrototypes(CBlueprintObject* pBlueprint, CKVObjectDesc* lvDesc) {
  if (!ZT_CHECK_HANDED_IN(pBlueprint) || !ZT_CHECK_HANDED_IN(lvDesc)) return false;
  if (GetProcessState() == PROCESS_STATE_PROTOTYPES) {
    if (!lvDesc->ProcessPrototypes(pBlueprint)) {
      zt_LogCallFailed("lvDesc->ProcessPrototypes(pBlueprint)");
      return false;
    }
    return true;
  }
  if (!ZT_CHECK(GetProcessState() == PROCESS_STATE_NAMES || GetProcessState() == PROCESS_STATE_BUILT)) return false;
  m_vecDescsWithPrototypes.emplace_back(KeltorPtr<CBlueprintObject>(pBlueprint), KeltorPtr<CKVObjectDesc>(lvDesc));
  return true;
}

bool CInstTable::ProcessPrototypes() {
  if (!ZT_CHECK(GetProcessState() == PROCESS_STATE_BUILT)) return false;
  int32_t nFailures = 0;
  // Processing a description can queue further pairs; walking by index stays valid when it does.
  for (std::size_t nPair = 0; nPair < m_vecDescsWithPrototypes.size(); ++nPair) {
    KeltorPtr<CBlueprintObject> pBlueprint = m_vecDescsWithPrototypes[nPair].first;
    KeltorPtr<CKVObjectDesc> lvDesc = m_vecDescsWithPrototypes[nPair].second;
    if (!ZT_CHECK_NOT_NULL(pBlueprint) || !ZT_CHECK_NOT_NULL(lvDesc)) continue;
    if (!lvDesc->ProcessPrototypes(pBlueprint.get())) {
      zt_LogCallFailed("lvDesc->ProcessPrototypes(pBlueprint)");
      ++nFailures;
    }
  }
  m_vecDescsWithPrototypes.clear();
  if (nFailures > 0) return false;
  m_eProcessState = PROCESS_STATE_PROTOTYPES;
  return true;
}
