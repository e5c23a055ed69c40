#include "virizorave/context/CKeltorScripts.h"

#include <new>
#include <utility>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/context/KeltorPoolChecks.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/KeltorValueInterfaces.h"
#include "virizorave/values/CKVString.h"

// The names and files these lines have always carried.
namespace {
constexpr zt::LogSiteName kTypeParseScriptSite{"CKVType::ParseScript", "CKVType"};
constexpr zt::LogSiteName kCreateQueryProfilerSite{"CKeltorPool::CreateQueryProfiler", "CKeltorPool"};
constexpr zt::LogSiteName kHandleUnresolvedQueriesSite{"CKeltorPool::HandleUnresolvedQueries", "CKeltorPool"};
constexpr zt::LogSiteName kParseScriptSite{"CKeltorPool::ParseScript", "CKeltorPool"};
constexpr zt::LogSiteName kParseScriptCheckSite{"CKeltorPool::ParseScript", "CKeltorPool_Scripts"};
constexpr zt::LogSiteName kGetOrCreateObjectScriptMapSite{"CKeltorPool::GetOrCreateObjectScriptMap",
                                                          "CKeltorPool_Scripts"};
constexpr zt::LogSiteName kAddObjectScriptSite{"CKeltorPool::AddObjectScript", "CKeltorPool_Scripts"};
constexpr zt::LogSiteName kRemoveObjectScriptsSite{"CKeltorPool::RemoveObjectScripts", "CKeltorPool_Scripts"};
constexpr zt::LogSiteName kGetObjectScriptsSite{"CKeltorPool::GetObjectScripts", "CKeltorPool_Scripts"};
constexpr zt::LogSiteName kAddUnresolvedQuerySite{"CKeltorPool::AddUnresolvedQuery", "CKeltorPool_Scripts"};
constexpr zt::LogSiteName kRemoveUnresolvedQuerySite{"CKeltorPool::RemoveUnresolvedQuery", "CKeltorPool_Scripts"};

constexpr int32_t kFailCodeScriptParse = 11;
}  // namespace

CKeltorScripts::CKeltorScripts(CKeltorPool* pPool) : m_pPool(pPool) {}

CKeltorScripts::~CKeltorScripts() = default;

CKeltorScripts::ObjectScriptMap* CKeltorScripts::GetOrCreateObjectScriptMap() {
  if (!m_pObjectScriptMap) {
    m_pObjectScriptMap.reset(new (std::nothrow) ObjectScriptMap());
    if (!m_pObjectScriptMap) {
      zt_LogCreationFailed("m_pObjectScriptMap", kGetOrCreateObjectScriptMapSite);
      return nullptr;
    }
  }
  return m_pObjectScriptMap.get();
}

bool CKeltorScripts::AddObjectScript(CKeltorValue* lvObject, CKeltorValue* lvScript) {
  ObjectScriptMap* pObjectScriptMap = GetOrCreateObjectScriptMap();
  if (!KELTOR_CHECK_HANDED_IN_AT(lvObject, kAddObjectScriptSite)) return false;
  if (!KELTOR_CHECK_HANDED_IN_AT(lvScript, kAddObjectScriptSite)) return false;
  if (!KELTOR_CHECK_NOT_NULL_AT(pObjectScriptMap, kAddObjectScriptSite)) return false;
  (*pObjectScriptMap)[lvObject].emplace_back(lvScript);
  return true;
}

bool CKeltorScripts::RemoveObjectScripts(CKeltorValue* lvObject) {
  if (!KELTOR_CHECK_HANDED_IN_AT(lvObject, kRemoveObjectScriptsSite)) return false;
  if (m_pObjectScriptMap) {
    // Taken out before release: a script that dies may reach back into the map.
    auto node = m_pObjectScriptMap->extract(lvObject);
  }
  return true;
}

const CKeltorScripts::ObjectScripts* CKeltorScripts::GetObjectScripts(CKeltorValue* lvObject) const {
  if (!KELTOR_CHECK_HANDED_IN_AT(lvObject, kGetObjectScriptsSite)) return nullptr;
  if (!m_pObjectScriptMap) return nullptr;
  auto it = m_pObjectScriptMap->find(lvObject);
  return it == m_pObjectScriptMap->end() ? nullptr : &it->second;
}

void CKeltorScripts::DestroyObjectScriptMap() {
  // Moved out first: releasing a script may reach back into the pool.
  std::unique_ptr<ObjectScriptMap> pOldScripts = std::move(m_pObjectScriptMap);
  pOldScripts.reset();
}

bool CKeltorScripts::AddUnresolvedQuery(CKVQueryExprInst* pExprInst, CKVString* lvStrMessage) {
  if (!KELTOR_CHECK_HANDED_IN_AT(pExprInst, kAddUnresolvedQuerySite)) return false;
  m_mapUnresolvedQueries.emplace(pExprInst, KeltorPtr<CKVString>(lvStrMessage));
  return true;
}

bool CKeltorScripts::RemoveUnresolvedQuery(CKVQueryExprInst* pExprInst) {
  if (!KELTOR_CHECK_HANDED_IN_AT(pExprInst, kRemoveUnresolvedQuerySite)) return false;
  m_mapUnresolvedQueries.erase(pExprInst);
  return true;
}

bool CKeltorScripts::HandleUnresolvedQueries() {
  for (const auto& [pExprInst, lvStrMessage] : m_mapUnresolvedQueries) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, kHandleUnresolvedQueriesSite, "%s",
              lvStrMessage ? lvStrMessage->GetChars() : "");
  }
  ForgetUnresolvedQueries();
  return true;
}

void CKeltorScripts::ForgetUnresolvedQueries() {
  // Moved out first: releasing a message may reach back into the pool.
  auto mapOld = std::move(m_mapUnresolvedQueries);
  m_mapUnresolvedQueries.clear();
  mapOld.clear();
}

KeltorPtr<CKeltorValue> CKeltorScripts::ParseScript(const ScriptTypeMap& rScriptTypes, CKVString* lvTypeName,
                                                    const CParseContext& rContext, CKeltorValue* lvSourceList) {
  KeltorPtr<CKeltorValue> lvScript;
  if (KELTOR_CHECK_HANDED_IN_AT(lvTypeName, kParseScriptCheckSite) &&
      KELTOR_CHECK_HANDED_IN_AT(lvSourceList, kParseScriptCheckSite)) {
    auto it = rScriptTypes.find(KeltorPtr<CKVString>(lvTypeName));
    if (it == rScriptTypes.end()) {
      ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, kParseScriptSite, "Invalid script type %s",
                lvTypeName->ToSafeDebugCStr());
    } else if (CKVType* lvType = it->second.get(); !KELTOR_CHECK_NOT_NULL_AT(lvType, kParseScriptCheckSite)) {
    } else if (auto* pScript = lvType->GetInterface<CKeltorScriptInterface>(); !pScript) {
      ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, kTypeParseScriptSite, "%s interface is not implemented by type %s",
                CKeltorScriptInterface::GetStaticRegData().m_szName, lvType->ToSafeDebugCStr());
    } else {
      lvScript = pScript->ParseScript(rContext, lvSourceList);
      if (!lvScript)
        ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, kParseScriptSite, "Failed to parse script of type %s",
                  lvTypeName->ToSafeDebugCStr());
    }
  }
  if (!lvScript) m_pPool->SetFailCode(kFailCodeScriptParse);
  return lvScript;
}

bool CKeltorScripts::CreateQueryProfiler() {
  ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, kCreateQueryProfilerSite,
            "Query profiler not available for this configuration (debug only)");
  return false;
}
