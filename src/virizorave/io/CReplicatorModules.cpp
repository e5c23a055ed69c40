#include "virizorave/io/CReplicatorModules.h"

#include <vector>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/io/CReplStateModule.h"
#include "virizorave/io/CReplicator.h"
#include "virizorave/modules/CModuleManager.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/notices/CNotice_ReplModule.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {

const char* TextOrEmpty(const char* sz) { return sz ? sz : ""; }

CNameSpace* FindLoadedModule(CModuleManager* pModuleManager, int32_t nModuleID) {
  std::vector<CNameSpace*> listLoadedModules;
  pModuleManager->GetLoadedModules(listLoadedModules);
  for (CNameSpace* pNameSpace : listLoadedModules)
    if (pNameSpace && pNameSpace->m_nModuleID == nModuleID) return pNameSpace;
  return nullptr;
}

}  // namespace

CReplicatorModules::~CReplicatorModules() {
  for (auto& [lvStrName, pState] : m_mapModuleStateByName) delete pState;
  m_mapModuleStateByName.clear();
  m_mapModuleStateByLocalID.clear();
  m_mapModuleStateByRemoteID.clear();
}

bool CReplicatorModules::AttachReplicator(CReplicator* pReplicator) {
  if (!ZT_CHECK_HANDED_IN(pReplicator)) return false;
  if (!ZT_CHECK(m_pReplicator == 0)) return false;
  m_pReplicator = pReplicator;
  return true;
}

bool CReplicatorModules::DetachReplicator(CReplicator* pReplicator) {
  if (!ZT_CHECK_HANDED_IN(pReplicator)) return false;
  if (!ZT_CHECK(m_pReplicator == pReplicator)) return false;
  m_pReplicator = nullptr;
  return true;
}

CReplStateModule* CReplicatorModules::FindModuleState(CKVString* lvStrModuleName) const {
  auto it = m_mapModuleStateByName.find(KeltorPtr<CKVString>(lvStrModuleName));
  return it == m_mapModuleStateByName.end() ? nullptr : it->second;
}

CReplStateModule* CReplicatorModules::GetOrCreateModuleState(CKVString* lvStrModuleName) {
  if (CReplStateModule* pState = FindModuleState(lvStrModuleName)) return pState;
  CReplStateModule* pState = CReplStateModule::Create(lvStrModuleName);
  if (!pState) {
    zt_LogCreationFailed("pState");
    return nullptr;
  }
  m_mapModuleStateByName.emplace(KeltorPtr<CKVString>(lvStrModuleName), pState);
  return pState;
}

bool CReplicatorModules::AddLocalModule(CNameSpace* pNameSpace) {
  if (!ZT_CHECK_NOT_NULL(m_pReplicator)) return false;
  if (!ZT_CHECK_HANDED_IN(pNameSpace)) return false;
  CKeltorPool* pPool = m_pReplicator->GetPool();
  KeltorPtr<CKVString> lvStrModuleName = pPool ? pPool->GetString(pNameSpace->GetNameCStr()) : nullptr;
  if (!ZT_CHECK_NOT_NULL(lvStrModuleName)) return false;
  const int32_t nModuleID = pNameSpace->m_nModuleID;
  KeltorPtr<CKVString> lvStrSignature = pPool->GetString(pNameSpace->GetVersionInfoCStr());
  if (!ZT_CHECK(m_mapModuleStateByLocalID.find(nModuleID) == m_mapModuleStateByLocalID.end())) return false;
  CReplStateModule* pState = GetOrCreateModuleState(lvStrModuleName.get());
  if (!ZT_CHECK_NOT_NULL(pState)) return false;
  if (!pState->SetLocalInfo(nModuleID, lvStrSignature.get())) {
    zt_LogCallFailed("pState->SetLocalInfo(nModuleID, lvStrSignature)");
    return false;
  }
  m_mapModuleStateByLocalID[nModuleID] = pState;
  CNotice_ReplModuleAdded objNotice(lvStrModuleName.get(), nModuleID, lvStrSignature.get());
  if (!m_pReplicator->SendNoticeToRemote(objNotice)) zt_LogCallFailed("m_pReplicator->SendNoticeToRemote(objNotice)");
  return true;
}

bool CReplicatorModules::RemoveLocalModule(CNameSpace* pNameSpace) {
  if (!ZT_CHECK_NOT_NULL(m_pReplicator)) return false;
  if (!ZT_CHECK_HANDED_IN(pNameSpace)) return false;
  CKeltorPool* pPool = m_pReplicator->GetPool();
  KeltorPtr<CKVString> lvStrModuleName = pPool ? pPool->GetString(pNameSpace->GetNameCStr()) : nullptr;
  if (!ZT_CHECK_NOT_NULL(lvStrModuleName)) return false;
  CReplStateModule* pState = FindModuleState(lvStrModuleName.get());
  if (!pState) {
    zt_LogIsNull("pState");
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, KV_PTR_FMT " - Didn't have module '%s' to remove.", KV_PTR_ARG(this),
           pNameSpace->GetNameCStr());
    return false;
  }
  const int32_t nModuleID = pState->GetLocalModuleID();
  if (!ZT_CHECK(nModuleID >= 0)) return false;
  if (!pState->ClearLocalInfo()) zt_LogCallFailed("pState->ClearLocalInfo()");
  auto itState = m_mapModuleStateByLocalID.find(nModuleID);
  if (!ZT_CHECK(itState != m_mapModuleStateByLocalID.end())) return false;
  m_mapModuleStateByLocalID.erase(itState);
  CNotice_ReplModuleRemoved objNotice(lvStrModuleName.get());
  if (!m_pReplicator->SendNoticeToRemote(objNotice)) zt_LogCallFailed("m_pReplicator->SendNoticeToRemote(objNotice)");
  return true;
}

bool CReplicatorModules::AddRemoteModule(CKVString* lvStrModuleName, int32_t nModuleID, CKVString* lvStrSignature) {
  if (!ZT_CHECK_HANDED_IN(lvStrModuleName)) return false;
  if (!ZT_CHECK(nModuleID >= 0)) return false;
  if (!ZT_CHECK_HANDED_IN(lvStrSignature)) return false;
  if (!ZT_CHECK(m_mapModuleStateByRemoteID.find(nModuleID) == m_mapModuleStateByRemoteID.end())) return false;
  CReplStateModule* pState = GetOrCreateModuleState(lvStrModuleName);
  if (!ZT_CHECK_NOT_NULL(pState)) return false;
  if (!pState->SetRemoteInfo(nModuleID, lvStrSignature)) {
    zt_LogCallFailed("pState->SetRemoteInfo(nModuleID, lvStrSignature)");
    return false;
  }
  m_mapModuleStateByRemoteID[nModuleID] = pState;
  return true;
}

bool CReplicatorModules::RemoveRemoteModule(CKVString* lvStrModuleName) {
  CReplStateModule* pState = lvStrModuleName ? FindModuleState(lvStrModuleName) : nullptr;
  if (!pState) {
    zt_LogIsNull("pState");
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Couldn't find replicated module for '%s'",
           TextOrEmpty(CKVString::CStr(lvStrModuleName)));
    return false;
  }
  const int32_t nModuleID = pState->GetRemoteModuleID();
  if (!ZT_CHECK(nModuleID >= 0)) return false;
  if (!pState->ClearRemoteInfo()) zt_LogCallFailed("pState->ClearRemoteInfo()");
  auto itState = m_mapModuleStateByRemoteID.find(nModuleID);
  if (!ZT_CHECK(itState != m_mapModuleStateByRemoteID.end())) return false;
  m_mapModuleStateByRemoteID.erase(itState);
  return true;
}

CModuleID CReplicatorModules::GetLocalModuleID(int32_t nRemoteModuleID, bool bLoadModuleIfNecessary) {
  if (!ZT_CHECK_NOT_NULL(m_pReplicator)) return CModuleID();
  CKeltorPool* pPool = m_pReplicator->GetPool();
  if (!ZT_CHECK_NOT_NULL(pPool)) return CModuleID();
  CModuleManager* pModuleManager = pPool->GetModuleManager();
  if (!ZT_CHECK_NOT_NULL(pModuleManager)) return CModuleID();
  auto itState = m_mapModuleStateByRemoteID.find(nRemoteModuleID);
  if (!ZT_CHECK(itState != m_mapModuleStateByRemoteID.end())) return CModuleID();
  CReplStateModule* pState = itState->second;
  if (!ZT_CHECK_NOT_NULL(pState)) return CModuleID();

  auto logMismatch = [pState] {
    zt_LogIsFalse("pState->DoSignaturesMatch()");
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Module mismatch for %s: local => id=%d signature='%s' remote => id=%d signature='%s'",
           TextOrEmpty(pState->GetModuleName()), pState->GetLocalModuleID(), TextOrEmpty(pState->GetLocalSignature()),
           pState->GetRemoteModuleID(), TextOrEmpty(pState->GetRemoteSignature()));
  };

  if (pState->GetLocalModuleID() < 0) {
    if (!bLoadModuleIfNecessary) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO,
             "Not loading '%s' that a replicated value would like for a module context, but didn't require to be "
             "loaded.",
             TextOrEmpty(pState->GetModuleName()));
      return CModuleID();
    }
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO,
           "Loading module '%s' because a replicated value needs that module context and it was not already loaded.",
           TextOrEmpty(pState->GetModuleName()));
    // Seam: the module reference from the name (CModuleRef::FromString) and its load through the
    // module manager (LoadModule), which announces the module to this table and so fills the
    // state's local side. Until the module loader exists no module is loaded here.
    CModuleID objModule;
    if (!ZT_CHECK_AS(objModule.IsValid(), "objModule.IsValid()")) return CModuleID();
    if (!pState->DoSignaturesMatch()) {
      logMismatch();
      return CModuleID();
    }
    return objModule;
  }
  if (!pState->DoSignaturesMatch()) {
    logMismatch();
    return CModuleID();
  }
  CNameSpace* pNameSpace = FindLoadedModule(pModuleManager, pState->GetLocalModuleID());
  if (!ZT_CHECK_NOT_NULL(pNameSpace)) return CModuleID();
  return CModuleID(pNameSpace);
}

bool CReplicatorModules::HasLocalModule(const CNameSpace* pNameSpace) const {
  if (!pNameSpace) return false;
  auto it = m_mapModuleStateByLocalID.find(pNameSpace->m_nModuleID);
  if (it == m_mapModuleStateByLocalID.end() || !m_pReplicator || !m_pReplicator->GetPool()) return false;
  return it->second->GetModuleNameValue() == m_pReplicator->GetPool()->GetString(pNameSpace->GetNameCStr());
}
