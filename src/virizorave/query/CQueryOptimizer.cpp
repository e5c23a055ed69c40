#include "virizorave/query/CQueryOptimizer.h"

#include <vector>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/core/CKeltorQueryInterface.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/objects/CKVPropList.h"
#include "ztcommon/ZTLog.h"

namespace {

const char* DebugCStr(const CKeltorValue* kvValue) {
  const char* sz = CKeltorValue::ToSafeDebugCStr(kvValue);
  return sz ? sz : "";
}

}  // namespace

const char* CQueryOptimizer::GetModuleNameCStr() const { return m_pNameSpace ? m_pNameSpace->GetNameCStr() : ""; }

bool CQueryOptimizer::OptimizeModule() {
  if (!m_pNameSpace) {
    zt_LogIsNull("m_pNameSpace");
    return false;
  }
  const char* szModule = GetModuleNameCStr();
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Optimizing queries for module %s", szModule);
  m_kvModule = m_pNameSpace->GetModuleValue();
  if (!m_kvModule) {
    zt_LogIsNull("m_kvModule");
    return false;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Optimizing top-level queries for module %s", szModule);
  if (!OptimizeTopLevelQueries()) {
    zt_LogCallFailed("OptimizeTopLevelQueries()");
    return false;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Optimizing def queries for module %s", szModule);
  if (!OptimizeDefQueries()) {
    zt_LogCallFailed("OptimizeDefQueries()");
    return false;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Optimizing instance queries for module %s", szModule);
  if (!OptimizeInstQueries()) {
    zt_LogCallFailed("OptimizeInstQueries()");
    return false;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Optimizing template queries for module %s", szModule);
  if (!OptimizeTemplateQueries()) {
    zt_LogCallFailed("OptimizeTemplateQueries()");
    return false;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Finished optimizing queries for module %s", szModule);
  return true;
}

bool CQueryOptimizer::OptimizeTopLevelQueries() {
  if (!m_kvModule) {
    zt_LogIsNull("m_kvModule");
    return false;
  }
  const char* szModule = GetModuleNameCStr();
  std::vector<KeltorValuePtr> vecWork;
  KeltorValuePtr kvItems = m_kvModule->IterPropItemsImpl();
  if (!kvItems) {
    zt_LogIsFalse("itPropItem.IsValid()");
    return false;
  }
  for (CKeltorIterator itItem(kvItems); itItem.IsValid(); itItem.Advance()) {
    CKeltorValue* kvItem = itItem.GetValue();
    if (!kvItem) {
      zt_LogIsNull("kvItem");
      return false;
    }
    KeltorValuePtr kvValue = keltor::GetIndexedValue(kvItem, 1);
    if (!kvValue) {
      zt_LogIsNull("kvValue");
      return false;
    }
    if (kvValue->Implements<CKeltorQueryInterface>()) vecWork.push_back(kvValue);
  }
  if (vecWork.empty()) return true;
  // Each sweep retries only the queries that asked again; one that keeps asking keeps the tree
  // of its last sweep.
  while (true) {
    std::vector<KeltorValuePtr> vecRetry;
    for (const KeltorValuePtr& kvQuery : vecWork) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "%s: Optimizing %s", szModule, DebugCStr(kvQuery.get()));
      m_bOptimizeAgain = false;
      if (!keltor::OptimizeQuery(kvQuery.get(), this, m_kvModule->GetType(), m_kvModule.get())) {
        zt_LogCallFailed("kvQuery->OptimizeQuery(this, m_kvModule, m_kvModule)");
        return false;
      }
      if (m_bOptimizeAgain) {
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "%s: Will attempt to optimize again", szModule);
        vecRetry.push_back(kvQuery);
      }
    }
    if (vecRetry.empty()) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "%s: Successfully optimized all top level queries.", szModule);
      return true;
    }
    if (vecRetry.size() >= vecWork.size()) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "%s: %d queries might not have been fully optimized", szModule,
             static_cast<int>(vecRetry.size()));
      return true;
    }
    vecWork.swap(vecRetry);
  }
}

// Seam: object definitions, instance descriptions and the template table cannot be asked to
// optimise their queries yet; these passes succeed without work until they can.
bool CQueryOptimizer::OptimizeDefQueries() { return true; }
bool CQueryOptimizer::OptimizeInstQueries() { return true; }
bool CQueryOptimizer::OptimizeTemplateQueries() { return true; }

bool CQueryOptimizer::NotifyHighPriorityExpressionFailedToOptimize(CKVQueryExpr*, CKeltorValue*, CKeltorValue*) {
  m_bOptimizeAgain = true;
  return true;
}

bool CQueryOptimizer::RecordStatsForOptimizedQueryExpr(CKVQueryExpr*) { return true; }
