#include "virizorave/query/CKVQueryInst_ExprCache.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorQueryArgsInterface.h"
#include "virizorave/query/CKVQueryExpr_Call.h"
#include "ztcommon/ZTLogSources.h"

const CKeltorTypeData* CKVQueryInst_ExprCache::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryInst_ExprCache> s_typeData("QueryInst_ExprCache",
                                                                CKVQueryInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryInst_ExprCache::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryInst_ExprCache> CKVQueryInst_ExprCache::Create(CKeltorPool* pPool, CKeltorValue* kvQueryTarget,
                                                                 int32_t nTargetIndex, CKVQueryExprCache* kvExprCache,
                                                                 CKeltorValue* kvArgs) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvExprCache)) return nullptr;
  KeltorPtr<CKVQueryInst_ExprCache> kvValue = pPool->CreateValue<CKVQueryInst_ExprCache>();
  if (!kvValue) {
    zt_LogCreationFailed("kvValue");
    return nullptr;
  }
  if (!kvValue->InitQueryInst(kvQueryTarget, nTargetIndex)) {
    zt_LogCallFailed("kvValue->InitQueryInst(kvQueryTarget, nTargetIndex)");
    return nullptr;
  }
  kvValue->m_kvExprCache = kvExprCache;
  kvValue->m_kvArgs = kvArgs;
  return kvValue;
}

CZTString CKVQueryInst_ExprCache::ToDebugString() const {
  return StringPrintf("[%s target=%s targetindex=%d exprcache=%s self=%s vars=%s]", GetTypeData()->GetName(),
                      SafeToDebugString(m_kvQueryTarget).c_str(), m_nTargetIndex,
                      SafeToDebugString(m_kvExprCache.get()).c_str(), SafeToDebugString(m_kvSelf).c_str(),
                      SafeToDebugString(m_kvVarNameSpace.get()).c_str());
}

void CKVQueryInst_ExprCache::DestroyValue() {
  m_arrArgs = CKeltorArray();
  m_kvArgs = nullptr;
  m_kvExprCache = nullptr;
  CKVQueryInst::DestroyValue();
}

bool CKVQueryInst_ExprCache::StartUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExprCache)) return false;
  CKeltorValue* kvArgNames = m_kvExprCache->GetArgNames();
  if (!KV_CHECK_NOT_NULL(kvArgNames)) return false;
  const int32_t nNames = keltor::GetSize(kvArgNames);
  const int32_t nArgs = m_kvArgs ? keltor::GetNumQueryArgs(m_kvArgs.get()) : 0;
  if (nArgs != nNames) {
    ReportOutputError("Passed %d arguments to query taking %d arguments", nArgs, nNames);
    return false;
  }
  if (nNames == 0) {
    if (!StartUpdatingViaCache()) {
      LogCheck("Call %s failed in %s", "StartUpdatingViaCache()");
      return false;
    }
    return true;
  }
  m_arrArgs = CKeltorArray(GetPool(), nArgs);
  m_nNumArgsSet = 0;
  if (!m_kvArgs->StartUpdatingAllQueryArgs(this)) {
    LogCheck("Call %s failed in %s", "m_kvArgs->StartUpdatingAllQueryArgs(this)");
    return false;
  }
  return true;
}

bool CKVQueryInst_ExprCache::StopUpdatingQueryTarget() {
  // Without an argument source the query takes none and attached at its start: it must still
  // withdraw, or its target would keep a fan running for ever.
  const int32_t nArgs = m_kvArgs ? keltor::GetNumQueryArgs(m_kvArgs.get()) : 0;
  if (nArgs <= 0 || m_arrArgs.GetSize() == 0) {
    if (m_bAttached && !StopUpdatingViaCache()) {
      LogCheck("Call %s failed in %s", "StopUpdatingViaCache()");
      return false;
    }
    return true;
  }
  if (!m_kvArgs->StopUpdatingAllQueryArgs(this)) {
    LogCheck("Call %s failed in %s", "m_kvArgs->StopUpdatingAllQueryArgs(this)");
    return false;
  }
  // Arguments that stop without withdrawing their values leave the target attached.
  if (m_bAttached && !StopUpdatingViaCache()) LogCheck("Call %s failed in %s", "StopUpdatingViaCache()");
  m_arrArgs = CKeltorArray();
  m_nNumArgsSet = 0;
  return true;
}

bool CKVQueryInst_ExprCache::CheckArgIndex(int32_t nArgIndex, const zt::LogSite& site) {
  if (nArgIndex < 0) {
    LogCheck("%s is false in %s", "nArgIndex >= 0", site);
    return false;
  }
  if (nArgIndex >= m_arrArgs.GetSize()) {
    LogCheck("%s is false in %s", "nArgIndex < m_arrArgs.GetSize()", site);
    return false;
  }
  return true;
}

CKeltorValue* CKVQueryInst_ExprCache::GetArgValue(int32_t nArgIndex) {
  if (!CheckArgIndex(nArgIndex)) return nullptr;
  return m_arrArgs[nArgIndex].get();
}

bool CKVQueryInst_ExprCache::SetArgValue(int32_t nArgIndex, CKeltorValue* kvValue) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (!CheckArgIndex(nArgIndex)) return false;
  KeltorValuePtr& rkvSlot = m_arrArgs[nArgIndex];
  if (rkvSlot) {
    if (!m_bAttached) {
      rkvSlot = kvValue;
      return true;
    }
    const CKeltorArray arrOldArgs = keltor::CloneArray(m_arrArgs);
    rkvSlot = kvValue;
    if (!KV_CHECK_NOT_NULL(m_kvExprCache)) return false;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Changing value to %s in arg %d in %s",
           SafeToDebugString(kvValue).c_str(), nArgIndex, ToSafeDebugCStr());
    KeltorPtr<CKVQueryExprCache> kvExprCache = m_kvExprCache;
    if (!kvExprCache->ChangeQueryTargetArgs(this, arrOldArgs, m_arrArgs)) {
      m_bAttached = false;
      LogCheck("Call %s failed in %s", "m_kvExprCache->ChangeQueryTargetArgs(this, arrOldArgs, m_arrArgs)");
      return false;
    }
    return true;
  }
  rkvSlot = kvValue;
  ++m_nNumArgsSet;
  if (m_nNumArgsSet == m_arrArgs.GetSize() && !StartUpdatingViaCache()) {
    LogCheck("Call %s failed in %s", "StartUpdatingViaCache()");
    return false;
  }
  return true;
}

bool CKVQueryInst_ExprCache::ClearArgValue(int32_t nArgIndex) {
  if (!CheckArgIndex(nArgIndex)) return false;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Clearing value from arg %d in %s", nArgIndex, ToSafeDebugCStr());
  KeltorValuePtr& rkvSlot = m_arrArgs[nArgIndex];
  if (!rkvSlot) return true;
  if (m_bAttached && !StopUpdatingViaCache()) {
    LogCheck("Call %s failed in %s", "StopUpdatingViaCache()");
    return false;
  }
  m_arrArgs[nArgIndex] = nullptr;
  --m_nNumArgsSet;
  return true;
}

bool CKVQueryInst_ExprCache::StartUpdatingViaCache() {
  if (!KV_CHECK_NOT_NULL(m_kvExprCache)) return false;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Starting to update via cache in %s", ToSafeDebugCStr());
  KeltorPtr<CKVQueryExprCache> kvExprCache = m_kvExprCache;
  if (!kvExprCache->StartUpdatingQueryTarget(this, m_arrArgs)) {
    LogCheck("Call %s failed in %s", "m_kvExprCache->StartUpdatingQueryTarget(this, m_arrArgs)");
    return false;
  }
  m_bAttached = true;
  return true;
}

bool CKVQueryInst_ExprCache::StopUpdatingViaCache() {
  if (!KV_CHECK_NOT_NULL(m_kvExprCache)) return false;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Stopping update via cache in %s", ToSafeDebugCStr());
  KeltorPtr<CKVQueryExprCache> kvExprCache = m_kvExprCache;
  if (!kvExprCache->StopUpdatingQueryTarget(this, m_arrArgs, true)) {
    LogCheck("Call %s failed in %s", "m_kvExprCache->StopUpdatingQueryTarget(this, m_arrArgs)");
    return false;
  }
  m_bAttached = false;
  return true;
}

CZTString CKVQueryInst_ExprCache::GetDebugQueryString() {
  if (!KV_CHECK_NOT_NULL(m_kvExprCache)) return CZTString();
  CKVQueryExpr* kvExpr = m_kvExprCache->GetExpr();
  if (!KV_CHECK_NOT_NULL(kvExpr)) return CZTString();
  CZTString strQueryString;
  if (!kvExpr->ToExprStringDebug(strQueryString)) {
    LogCheck("Call %s failed in %s", "kvExpr->ToExprStringDebug(strQueryString)");
    return CZTString();
  }
  return strQueryString;
}

void CKVQueryInst_ExprCache::WalkQueryTree(CQueryTreeWalker& rWalker, CKeltorValue* kvCallInst) {
  if (!KV_CHECK_HANDED_IN(kvCallInst)) return;
  if (!KV_CHECK_NOT_NULL(m_kvExprCache)) return;
  const bool bAllSet = m_bAttached;
  if (auto* kvCall = KeltorCast<CKVQueryExprInst_Call>(kvCallInst)) {
    const int32_t nArgs = m_arrArgs.GetSize();
    for (int32_t i = 0; i < nArgs; ++i) kvCall->WalkQueryTreeArg(rWalker, i, !bAllSet && i == nArgs - 1);
  }
  if (bAllSet) m_kvExprCache->WalkQueryTree(rWalker, this, m_arrArgs);
}
