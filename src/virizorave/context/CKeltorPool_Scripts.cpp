// Object scripts, unresolved queries, script parsing and the pool services' part of clean-up.
#include "virizorave/context/CKeltorPool.h"

#include "virizorave/core/CKeltorScriptInterface.h"

// These lines keep the names they were first logged under.
namespace {
constexpr zt::LogSiteName kTypeParseScriptSite{"CKVType::ParseScript", "CKVType"};
constexpr zt::LogSiteName kCreateQueryProfilerSite{"CKeltorPool::CreateQueryProfiler", "CKeltorPool"};
constexpr zt::LogSiteName kHandleUnresolvedQueriesSite{"CKeltorPool::HandleUnresolvedQueries", "CKeltorPool"};
constexpr zt::LogSiteName kParseScriptSite{"CKeltorPool::ParseScript", "CKeltorPool"};
}  // namespace

namespace {
constexpr int32_t kFailCodeScriptParse = 11;
}  // namespace

CKeltorPool::ObjectScriptMap* CKeltorPool::GetOrCreateObjectScriptMap() {
  if (!m_pObjectScriptMap) {
    m_pObjectScriptMap.reset(new (std::nothrow) ObjectScriptMap());
    if (!m_pObjectScriptMap) {
      zt_LogCreationFailed("m_pObjectScriptMap");
      return nullptr;
    }
  }
  return m_pObjectScriptMap.get();
}

bool CKeltorPool::AddObjectScript(CKeltorValue* lvObject, CKeltorValue* lvScript) {
  ObjectScriptMap* pObjectScriptMap = GetOrCreateObjectScriptMap();
  if (!ZT_CHECK_HANDED_IN(lvObject)) return false;
  if (!ZT_CHECK_HANDED_IN(lvScript)) return false;
  if (!ZT_CHECK_NOT_NULL(pObjectScriptMap)) return false;
  (*pObjectScriptMap)[lvObject].emplace_back(lvScript);
  return true;
}

bool CKeltorPool::RemoveObjectScripts(CKeltorValue* lvObject) {
  if (!ZT_CHECK_HANDED_IN(lvObject)) return false;
  if (m_pObjectScriptMap) {
    // Taken out before release: a script that dies may reach back into the map.
    auto node = m_pObjectScriptMap->extract(lvObject);
  }
  return true;
}

const CKeltorPool::ObjectScripts* CKeltorPool::GetObjectScripts(CKeltorValue* lvObject) const {
  if (!ZT_CHECK_HANDED_IN(lvObject)) return nullptr;
  if (!m_pObjectScriptMap) return nullptr;
  auto it = m_pObjectScriptMap->find(lvObject);
  return it == m_pObjectScriptMap->end() ? nullptr : &it->second;
}

bool CKeltorPool::AddUnresolvedQuery(CKVQueryExprInst* pExprInst, CKVString* lvStrMessage) {
  if (!ZT_CHECK_HANDED_IN(pExprInst)) return false;
  m_mapUnresolvedQueries.emplace(pExprInst, KeltorPtr<CKVString>(lvStrMessage));
  return true;
}

bool CKeltorPool::RemoveUnresolvedQuery(CKVQueryExprInst* pExprInst) {
  if (!ZT_CHECK_HANDED_IN(pExprInst)) return false;
  m_mapUnresolvedQueries.erase(pExprInst);
  return true;
}

bool CKeltorPool::HandleUnresolvedQueries() {
  for (const auto& [pExprInst, lvStrMessage] : m_mapUnresolvedQueries) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, kHandleUnresolvedQueriesSite, "%s",
              lvStrMessage ? lvStrMessage->GetChars() : "");
  }
  auto mapOld = std::move(m_mapUnresolvedQueries);
  m_mapUnresolvedQueries.clear();
  return true;
}

KeltorPtr<CKeltorValue> CKeltorPool::ParseScript(CKVString* lvTypeName, const CParseContext& rContext,
                                                 CKeltorValue* lvSourceList) {
  KeltorPtr<CKeltorValue> lvScript;
  if (ZT_CHECK_HANDED_IN(lvTypeName) && ZT_CHECK_HANDED_IN(lvSourceList)) {
    auto it = m_mapScriptTypes.find(KeltorPtr<CKVString>(lvTypeName));
    if (it == m_mapScriptTypes.end()) {
      ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, kParseScriptSite, "Invalid script type %s",
                lvTypeName->ToSafeDebugCStr());
    } else if (CKVType* lvType = it->second.get(); !ZT_CHECK_NOT_NULL(lvType)) {
    } else if (auto* pScript = lvType->GetInterface<CKeltorScriptInterface>(); !pScript) {
      ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, kTypeParseScriptSite, "%s interface is not implemented by type %s",
                CKeltorScriptInterface::GetStaticRegData().m_szName,
                lvType->ToSafeDebugCStr());
    } else {
      lvScript = pScript->ParseScript(rContext, lvSourceList);
      if (!lvScript)
        ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, kParseScriptSite, "Failed to parse script of type %s",
                  lvTypeName->ToSafeDebugCStr());
    }
  }
  if (!lvScript) SetFailCode(kFailCodeScriptParse);
  return lvScript;
}

bool CKeltorPool::CreateQueryProfiler() {
  ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, kCreateQueryProfilerSite,
            "Query profiler not available for this configuration (debug only)");
  return false;
}

// No profiler is ever made, so there is never one to delete.
bool CKeltorPool::DestroyQueryProfiler() { return true; }

void CKeltorPool::CleanupPoolServices() {
  DestroyQueryProfiler();
  // Moved out first: releasing a script may reach back into the pool.
  std::unique_ptr<ObjectScriptMap> pOldScripts = std::move(m_pObjectScriptMap);
  pOldScripts.reset();
  std::vector<CKeltorPoolData*> vecPoolData = std::move(m_vecPoolData);
  m_vecPoolData.clear();
  for (CKeltorPoolData* pThisData : vecPoolData) {
    if (!ZT_CHECK_NOT_NULL(pThisData)) continue;
    pThisData->Destroy(this);
  }
}

void CKeltorPool::ReleasePoolServices() {
  CleanupPoolServices();
  auto mapOldQueries = std::move(m_mapUnresolvedQueries);
  m_mapUnresolvedQueries.clear();
  mapOldQueries.clear();
  m_vecPoolDataAddedCallbacks.clear();
}
