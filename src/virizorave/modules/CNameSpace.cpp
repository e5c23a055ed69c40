#include "virizorave/modules/CNameSpace.h"

#include <chrono>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CKVModule.h"
#include "virizorave/modules/CModuleDesc.h"
#include "virizorave/modules/CModuleManager.h"
#include "virizorave/modules/CNameSpace_Log.h"
#include "virizorave/objects/CNameSpaceNameTable.h"
#include "virizorave/objects/CObjectManager.h"

namespace {
constexpr const char* kNameTableNames[3] = {"Classes", "Definitions", "Enums"};
}  // namespace

CNameSpace::CNameSpace(const CModuleRef& rModuleRef, std::shared_ptr<CModuleDesc> spDesc, CKeltorPool* pPool,
                       const CZTString& strSavePath, ModuleSavePotential eSavePotential, bool bMaintainObjectRefs)
    : m_nModuleID(-1),
      m_pPool(pPool),
      m_strName(rModuleRef.GetFullNameCStr() ? rModuleRef.GetFullNameCStr() : ""),
      m_objModuleRef(rModuleRef),
      m_spDesc(std::move(spDesc)),
      m_strSavePath(strSavePath),
      m_eSavePotential(eSavePotential),
      m_bMaintainObjectRefs(bMaintainObjectRefs) {
  for (int32_t i = 0; i < 3; ++i) {
    m_arrNameTables[i] = new CNameSpaceNameTable(this, kNameTableNames[i], i);
    if (!m_arrNameTables[i]) NS_LOG(ZT_LOG_ERROR, "Had NULL name table at index %d", i);
  }
}

CModuleID CNameSpace::Create(std::shared_ptr<CModuleDesc> spDesc, CKeltorPool* pPool, const CZTString& strSavePath,
                             ModuleSavePotential eSavePotential, bool bMaintainObjectRefs,
                             const CModuleRef& rModuleRef) {
  if (!NS_CHECK_HANDED_IN(spDesc) || !NS_CHECK_HANDED_IN(pPool)) return CModuleID();
  CObjectManager* pOM = pPool->GetObjectManager();
  CModuleManager* pModuleManager = pPool->GetModuleManager();
  if (!NS_CHECK_NOT_NULL(pOM) || !NS_CHECK_NOT_NULL(pModuleManager)) return CModuleID();
  auto* pNameSpace =
      new CNameSpace(rModuleRef, std::move(spDesc), pPool, strSavePath, eSavePotential, bMaintainObjectRefs);
  pNameSpace->m_bOwnedByReferences = true;
  CModuleID objModuleID(pNameSpace);
  const int32_t nModuleID = pModuleManager->ReserveModuleID(pNameSpace);
  if (!NS_CHECK(nModuleID >= 0)) return CModuleID();
  pNameSpace->m_nModuleID = nModuleID;
  pNameSpace->m_bModuleIDReserved = true;
  return objModuleID;
}

CNameSpace::~CNameSpace() {
  if (!m_bOwnedByReferences) return;
  // Definitions, enumerations and classes left by a load that was never undone go first: their
  // tables are checked empty when they go.
  for (CNameSpaceNameTable*& pTable : m_arrNameTables) {
    delete pTable;
    pTable = nullptr;
  }
  DetachModuleValue();
  if (m_bModuleIDReserved && m_pPool) {
    CModuleManager* pModuleManager = m_pPool->GetModuleManager();
    if (pModuleManager && !pModuleManager->ReturnModuleID(m_nModuleID))
      NS_CALL_FAILED("pModuleManager->ReturnModuleID(m_nModuleID)");
  }
  for (CNameSpaceImport& rImport : m_vecImports)
    if (rImport.m_pNameSpace) rImport.m_pNameSpace->DecImportedCount();
  m_vecImports.clear();
  m_spInstTable.reset();
  m_spDesc.reset();
}

bool CNameSpace::AddRef(int32_t& rLoadState) {
  if (rLoadState < 0) rLoadState = m_nLoadState;
  if (!NS_CHECK(m_nTotalRefCount >= 0) || !NS_CHECK_AS(GetLoadRefCount(LOAD_STATE_LOADED) >= 0, "m_nLoadRefCount >= 0"))
    return false;
  if (static_cast<std::size_t>(rLoadState) >= m_vecLoadRefCounts.size())
    m_vecLoadRefCounts.resize(static_cast<std::size_t>(rLoadState) + 1, 0);
  ++m_nTotalRefCount;
  ++m_vecLoadRefCounts[static_cast<std::size_t>(rLoadState)];
  return true;
}

bool CNameSpace::Release(int32_t nLoadState) {
  if (!NS_CHECK(nLoadState >= LOAD_STATE_START) || !NS_CHECK(nLoadState < LOAD_STATE_COUNT) ||
      !NS_CHECK(m_nTotalRefCount > 0))
    return false;
  if (static_cast<std::size_t>(nLoadState) >= m_vecLoadRefCounts.size())
    m_vecLoadRefCounts.resize(static_cast<std::size_t>(nLoadState) + 1, 0);
  int32_t& rLoadRefCount = m_vecLoadRefCounts[static_cast<std::size_t>(nLoadState)];
  if (nLoadState != LOAD_STATE_LOADED) {
    if (rLoadRefCount > 0) --rLoadRefCount;
  } else if (NS_CHECK_AS(rLoadRefCount > 0, "m_nLoadRefCount > 0") && --rLoadRefCount == 0) {
    // Still counted in the total while it unloads, so unloading cannot delete it.
    CModuleManager* pModuleManager = GetModuleManager();
    if (pModuleManager && !pModuleManager->UnloadModule(this)) NS_CALL_FAILED("pModuleManager->UnloadModule(this)");
  }
  if (--m_nTotalRefCount == 0 && m_bOwnedByReferences) delete this;
  return true;
}

int32_t CNameSpace::GetLoadRefCount(int32_t nLoadState) const {
  if (nLoadState < 0 || static_cast<std::size_t>(nLoadState) >= m_vecLoadRefCounts.size()) return 0;
  return m_vecLoadRefCounts[static_cast<std::size_t>(nLoadState)];
}

CKVModule* CNameSpace::GetKeltorValue() const { return KeltorCast<CKVModule>(m_lvModule.get()); }

CModuleItems* CNameSpace::GetModuleItems() const {
  if (!NS_CHECK_NOT_NULL(m_spDesc)) return nullptr;
  return m_spDesc->GetModuleItems();
}

CObjectManager* CNameSpace::GetObjectManager() const {
  if (!NS_CHECK_NOT_NULL(m_pPool)) return nullptr;
  return m_pPool->GetObjectManager();
}

CModuleManager* CNameSpace::GetModuleManager() const {
  if (!NS_CHECK_NOT_NULL(m_pPool)) return nullptr;
  return m_pPool->GetModuleManager();
}

CNameSpaceNameTable* CNameSpace::GetNameTable(int32_t nIndex) const {
  if (!NS_CHECK(nIndex >= 0 && nIndex < 3)) return nullptr;
  return m_arrNameTables[nIndex];
}

void CNameSpace::SetSavedTime() {
  m_timeSaved = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                    .count();
}

void CNameSpace::DetachModuleValue() {
  if (CKVModule* lvModule = GetKeltorValue()) lvModule->DetachFromNameSpace();
  m_lvModule = nullptr;
}

void CNameSpace::OutputDebugInfo(bool bListImports) const {
  int32_t nNumUsing = 0;
  for (const CNameSpaceImport& rImport : m_vecImports) nNumUsing += rImport.m_bUsing ? 1 : 0;
  ZT_LOG_AT(g_LogSrc_VirizoraveInfo, 7, NS_SITE,
            "NameSpace 0x%08zX Name: %-32.32s ID: %3d Load Refs: %4d Total Refs: %4d Defs: %4d Imported: %3d "
            "Using: %3d Objs: %5d ObjsFrom: %5d Used: %3d State: %-32.32s Signature: %s",
            reinterpret_cast<std::size_t>(this), GetNameCStr(), m_nModuleID, GetLoadRefCount(LOAD_STATE_LOADED),
            m_nTotalRefCount, GetNumDefinitions(), GetNumImports(), nNumUsing, m_nNumObjects, m_nNumObjectsFrom,
            m_nNumImportedBy, GetLoadStateName().c_str(), m_strVersionInfo.c_str());
  if (!bListImports) return;
  ZT_LOG_AT(g_LogSrc_VirizoraveInfo, 7, NS_SITE, "  Imports:");
  for (const CNameSpaceImport& rImport : m_vecImports) {
    ZT_LOG_AT(g_LogSrc_VirizoraveInfo, 7, NS_SITE, "    Importing %-32.32s ID: %3d Using: %-5.5s Alias: %s",
              rImport.m_pNameSpace ? rImport.m_pNameSpace->GetNameCStr() : "", rImport.m_objModuleID.GetModuleIndex(),
              rImport.m_bUsing ? "true" : "false", rImport.m_lvStrAlias ? rImport.m_lvStrAlias->GetChars() : "");
  }
}
