#include "virizorave/query/CKVQueryExprKOTKeyed.h"

#include <cstdio>

#include "virizorave/containers/CKVIndexedSetForProperty.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/dispatch/KeltorMessages_ObjectsAndTables.h"
#include "virizorave/objects/CKOTEntryRef.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CKVPropDef.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/objects/PropData.h"
#include "virizorave/query/CKVKOTEntry.h"
#include "virizorave/query/CKVKOTIndex.h"
#include "virizorave/query/CKVKeyedObjectTable.h"
#include "virizorave/query/CKVQueryExpr_KOTFilter.h"
#include "virizorave/query/CKVQueryExpr_KOTFind.h"
#include "virizorave/query/CQueryOptimizer.h"

namespace {

const char* DebugCStr(const CKeltorValue* kvValue) {
  const char* sz = CKeltorValue::ToSafeDebugCStr(kvValue);
  return sz ? sz : "";
}

}  // namespace

// The checks of the value-bound kind, made at the kind's site (see Site) rather than at this base.
#define KOT_CHECK_AS(cond, exprText) \
  (static_cast<bool>(cond) ? true : (LogCheck("%s is false in %s", (exprText), site), false))
#define KOT_CHECK(cond) KOT_CHECK_AS(cond, #cond)
#define KOT_CHECK_NOT_NULL_AS(ptr, exprText) \
  ((ptr) != nullptr ? true : (LogCheck("%s is NULL in %s", (exprText), site), false))
#define KOT_CHECK_NOT_NULL(ptr) KOT_CHECK_NOT_NULL_AS(ptr, #ptr)
#define KOT_CHECK_HANDED_IN(ptr) ((ptr) != nullptr ? true : (LogCheck("Handed in NULL %s to %s", #ptr, site), false))

// ---- Node

KeltorPtr<CKVQueryExpr> CKVQueryExprKOTKeyed::OptimizeToKeyed(CKVQueryExpr* kvNode, bool bFind,
                                                              CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                                              CKeltorValue* kvVarNameSpace, CKVQueryExpr* kvFromExpr,
                                                              CKVString* kvVarName, CKVQueryExpr* kvWhereExpr,
                                                              const zt::LogSite& site) {
  KeltorPtr<CKVQueryExpr> kvKeep(kvNode);
  CKeltorPool* pPool = kvNode->GetPool();
  KeltorPtr<CKVPropList> kvWherePropList = CKVPropList::Create(pPool, nullptr);
  if (!kvWherePropList) {
    kvNode->LogCheck("Creation of %s failed in %s", "kvWherePropList", site);
    return nullptr;
  }
  if (!kvNode->ParseExprIntoNameExprPairs(kvVarName, kvWhereExpr, kvWherePropList.get())) {
    if (bFind)
      zt_Log(&g_LogSrc_Virizorave, ZT_LOG_DEBUG, site,
             "Failing to optimize to a KOT find where expressions in not name-value pairs: %s", DebugCStr(kvNode));
    return kvKeep;
  }
  const int32_t nNumPairs = kvWherePropList->GetSizeImpl();
  zt_Log(&g_LogSrc_Virizorave, ZT_LOG_DEBUG, site, "Figured out that %s can be interpreted as %d name-query pairs",
         DebugCStr(kvWhereExpr), nNumPairs);
  KeltorValuePtr kvKeyedObjectDefValue = kvFromExpr->AnalyzeKeyedObjectDefResult(kvSelf, kvVarNameSpace);
  auto* kvKeyedObjectDef = KeltorCast<CKVObjectDef>(kvKeyedObjectDefValue.get());
  if (!kvKeyedObjectDef) {
    if (bFind)
      zt_Log(&g_LogSrc_Virizorave, ZT_LOG_DEBUG, site,
             "Failing to optimize to a KOT find because input is not a var store property of objects: %s",
             DebugCStr(kvNode));
    if (!pOptimizer) {
      kvNode->LogCheck("%s is NULL in %s", "pOptimizer", site);
    } else if (!pOptimizer->NotifyHighPriorityExpressionFailedToOptimize(kvNode, kvSelf, kvVarNameSpace)) {
      kvNode->LogCheck("Call %s failed in %s",
                       "pOptimizer->NotifyHighPriorityExpressionFailedToOptimize(this, kvSelf, kvVarNameSpace)", site);
    }
    return kvKeep;
  }
  const CParseContext& rContext = kvNode->GetParseContext();
  KeltorPtr<CKVQueryExprKOTKeyed> kvKeyed;
  if (bFind)
    kvKeyed = CKVQueryExpr_KOTFind::Create(rContext, kvFromExpr, kvVarName, kvKeyedObjectDef, nNumPairs);
  else
    kvKeyed = CKVQueryExpr_KOTFilter::Create(rContext, kvFromExpr, kvVarName, kvKeyedObjectDef, nNumPairs);
  if (!kvKeyed) {
    kvNode->LogCheck("Creation of %s failed in %s", bFind ? "kvKOTFind" : "kvKOTFilter", site);
    zt_Log(&g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Where prop list is: %s", DebugCStr(kvWherePropList.get()));
    return nullptr;
  }
  KeltorValuePtr kvItems = kvWherePropList->IterPropItemsImpl();
  CKeltorIterator itWhereExpr(kvItems);
  if (!kvItems || !itWhereExpr.IsStarted()) {
    kvNode->LogCheck("%s is false in %s", "itWhereExpr.IsValid()", site);
    return nullptr;
  }
  int32_t nWhere = 0;
  for (; itWhereExpr.IsValid(); itWhereExpr.Advance()) {
    CKeltorValue* kvWhereItem = itWhereExpr.GetValue();
    if (!kvWhereItem) {
      kvNode->LogCheck("%s is NULL in %s", "kvWhereItem", site);
      return nullptr;
    }
    KeltorValuePtr kvPropNameValue = keltor::GetIndexedValue(kvWhereItem, 0);
    auto* kvPropName = KeltorCast<CKVString>(kvPropNameValue.get());
    if (!kvPropName) {
      kvNode->LogCheck("%s is NULL in %s", "kvPropName", site);
      return nullptr;
    }
    CKVPropDef* kvPropDef = kvKeyedObjectDef->GetPropDef(kvPropName);
    if (!kvPropDef) {
      zt_Log(&g_LogSrc_Virizorave, ZT_LOG_DEBUG, site, "'%s' wasn't a property a property in %s.",
             kvPropName->GetChars(), DebugCStr(kvKeyedObjectDef));
      return kvKeep;
    }
    KeltorValuePtr kvWhereExprValue = keltor::GetIndexedValue(kvWhereItem, 1);
    auto* kvPairExpr = KeltorCast<CKVQueryExpr>(kvWhereExprValue.get());
    if (!kvPairExpr) {
      kvNode->LogCheck("%s is NULL in %s", "kvWhereExpr", site);
      return nullptr;
    }
    if (!kvKeyed->SetWhereExpr(nWhere, kvPropDef, kvPairExpr)) {
      kvNode->LogCheck("Call %s failed in %s",
                       bFind ? "kvKOTFind->SetWhereExpr(nWhere, kvPropDef.get(), kvWhereExpr.get())"
                             : "kvKOTFilter->SetWhereExpr(nWhere, kvPropDef.get(), kvWhereExpr.get())",
                       site);
      return nullptr;
    }
    ++nWhere;
  }
  zt_Log(&g_LogSrc_Virizorave, ZT_LOG_DEBUG, site, "Optimized %s => %s", DebugCStr(kvNode), DebugCStr(kvKeyed.get()));
  return kvKeyed;
}

bool CKVQueryExprKOTKeyed::Init(const CParseContext& rParseContext, CKVQueryExpr* kvFromExpr, CKVString* kvVarName,
                                CKVObjectDef* kvKeyedObjectDef, int32_t nNumWhereExprs) {
  SetParseContext(rParseContext);
  m_kvFromExpr = kvFromExpr;
  m_kvVarName = kvVarName;
  m_kvKeyedObjectDef = kvKeyedObjectDef;
  m_nNumWhereExprs = nNumWhereExprs;
  m_arrPropDefs.resize(static_cast<size_t>(nNumWhereExprs));
  m_arrWhereExprs.resize(static_cast<size_t>(nNumWhereExprs));
  return true;
}

void CKVQueryExprKOTKeyed::DestroyValue() {
  m_arrWhereExprs.clear();
  m_arrPropDefs.clear();
  m_kvKeyedObjectDef = nullptr;
  m_kvVarName = nullptr;
  m_kvFromExpr = nullptr;
  CKVQueryExpr::DestroyValue();
}

KeltorPtr<CKVPropDef> CKVQueryExprKOTKeyed::GetWherePropDef(int32_t nIndex) {
  const zt::LogSite site = Site(EKOTSite::GetWherePropDef);
  if (!KOT_CHECK_AS(nIndex >= 0 && nIndex < m_nNumWhereExprs, "nIndex >= 0 && nIndex < m_nNumWhereExprs"))
    return nullptr;
  return m_arrPropDefs[static_cast<size_t>(nIndex)];
}

KeltorPtr<CKVQueryExpr> CKVQueryExprKOTKeyed::GetWhereExpr(int32_t nIndex) {
  const zt::LogSite site = Site(EKOTSite::GetWhereExpr);
  if (!KOT_CHECK_AS(nIndex >= 0 && nIndex < m_nNumWhereExprs, "nIndex >= 0 && nIndex < m_nNumWhereExprs"))
    return nullptr;
  return m_arrWhereExprs[static_cast<size_t>(nIndex)];
}

bool CKVQueryExprKOTKeyed::SetWhereExpr(int32_t nIndex, CKVPropDef* kvPropDef, CKVQueryExpr* kvQueryExpr) {
  const zt::LogSite site = Site(EKOTSite::SetWhereExpr);
  if (!KOT_CHECK_HANDED_IN(kvPropDef)) return false;
  if (!KOT_CHECK_HANDED_IN(kvQueryExpr)) return false;
  if (!KOT_CHECK(nIndex >= 0)) return false;
  if (!KOT_CHECK(nIndex < m_nNumWhereExprs)) return false;
  if (GetNumLiveInstances() > 0) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site,
              "Tried to set a case on a KOT%s expression after it started updating values in %s", GetKeyword(),
              DebugCStr(this));
    return false;
  }
  const size_t n = static_cast<size_t>(nIndex);
  if (!m_arrPropDefs[n] && !m_arrWhereExprs[n]) ++m_nNumWhereExprsSet;
  m_arrPropDefs[n] = kvPropDef;
  m_arrWhereExprs[n] = kvQueryExpr;
  return true;
}

bool CKVQueryExprKOTKeyed::CheckComplete(const zt::LogSite& site) {
  if (m_nNumWhereExprsSet == m_nNumWhereExprs) return true;
  zt_Log(&g_LogSrc_Virizorave, ZT_LOG_ERROR, site,
         "Tried to create an instance when only %d of %d where expressions had been set in %s", m_nNumWhereExprsSet,
         m_nNumWhereExprs, DebugCStr(this));
  return false;
}

bool CKVQueryExprKOTKeyed::GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) {
  const zt::LogSite site = Site(EKOTSite::GetChildExprs);
  if (!KOT_CHECK_NOT_NULL(m_kvFromExpr)) return false;
  rListChildren.push_back(m_kvFromExpr);
  for (const KeltorPtr<CKVQueryExpr>& kvWhereExpr : m_arrWhereExprs) {
    if (!KOT_CHECK_NOT_NULL_AS(kvWhereExpr, "m_arrWhereExprs[nWhere]")) return false;
    rListChildren.push_back(kvWhereExpr);
  }
  return true;
}

KeltorPtr<CKVQueryExpr> CKVQueryExprKOTKeyed::OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                                                 CKeltorValue* kvVarNameSpace) {
  const zt::LogSite site = Site(EKOTSite::OptimizeExpression);
  if (!KOT_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KOT_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KOT_CHECK_NOT_NULL(m_kvFromExpr)) return nullptr;
  KeltorPtr<CKVQueryExpr> kvOptimizedFromExpr = m_kvFromExpr->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace);
  if (!KOT_CHECK_NOT_NULL(kvOptimizedFromExpr)) return nullptr;
  m_kvFromExpr = kvOptimizedFromExpr;
  for (KeltorPtr<CKVQueryExpr>& kvWhereExpr : m_arrWhereExprs) {
    if (!KOT_CHECK_NOT_NULL_AS(kvWhereExpr, "m_arrWhereExprs[nWhere]")) return nullptr;
    KeltorPtr<CKVQueryExpr> kvOptimizedWhereExpr = kvWhereExpr->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace);
    if (!KOT_CHECK_NOT_NULL(kvOptimizedWhereExpr)) return nullptr;
    kvWhereExpr = kvOptimizedWhereExpr;
  }
  return KeltorPtr<CKVQueryExpr>(this);
}

KeltorValuePtr CKVQueryExprKOTKeyed::AnalyzeResult(CKeltorValue*, CKeltorValue*) {
  return KeltorValuePtr(GetPool()->GetUnknownTypeWrapper());
}

bool CKVQueryExprKOTKeyed::ToRawExprString(CZTString& rStrExpr, int32_t eType) {
  const zt::LogSite site = Site(EKOTSite::ToRawExprString);
  if (!KOT_CHECK_NOT_NULL(m_kvFromExpr)) return false;
  if (!KOT_CHECK_NOT_NULL(m_kvVarName)) return false;
  CZTString strFrom;
  if (!m_kvFromExpr->ToExprString(strFrom, eType)) {
    LogCheck("Call %s failed in %s", "m_kvFromExpr->ToExprString(strFrom, eType)", site);
    return false;
  }
  CZTString strConditions;
  for (int32_t nWhere = 0; nWhere < m_nNumWhereExprs; ++nWhere) {
    CKVPropDef* kvPropDef = m_arrPropDefs[static_cast<size_t>(nWhere)].get();
    if (!KOT_CHECK_NOT_NULL(kvPropDef)) return false;
    CKVString* kvStrPropName = kvPropDef->GetName();
    if (!KOT_CHECK_NOT_NULL(kvStrPropName)) return false;
    CKVQueryExpr* kvQueryExpr = m_arrWhereExprs[static_cast<size_t>(nWhere)].get();
    if (!KOT_CHECK_NOT_NULL(kvQueryExpr)) return false;
    if (!strConditions.empty()) strConditions += " AND ";
    CZTString strQuery;
    if (!kvQueryExpr->ToExprString(strQuery, eType)) {
      LogCheck("Call %s failed in %s", "kvQueryExpr->ToExprString(strQuery, eType)", site);
      return false;
    }
    strConditions = strConditions + m_kvVarName->GetChars() + "." + kvStrPropName->GetChars() + " == " + strQuery;
  }
  rStrExpr = CZTString(GetKeyword()) + (eType == EXPR_STRING_DEBUG ? "<KOT>(?{" : "(?{") + m_kvVarName->GetChars() +
             ": " + strConditions + "}, " + strFrom + ")";
  return true;
}

KeltorValuePtr CKVQueryExprKOTKeyed::Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  const zt::LogSite site = Site(EKOTSite::Evaluate);
  if (!KOT_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KOT_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KOT_CHECK_NOT_NULL(m_kvFromExpr)) return nullptr;
  KeltorValuePtr kvInput = m_kvFromExpr->Evaluate(kvSelf, kvVarNameSpace);
  if (KeltorIsFailure(kvInput)) {
    LogErrorIn("kvInput", SafeToDebugString(kvInput.get()).c_str(), site);
    return kvInput;
  }
  auto* kvISFP = KeltorCast<CKVIndexedSetForProperty>(kvInput.get());
  if (!kvISFP)
    return CKVError::CreateF(GetPool(), "Evaluated %s to %s, which is not for a property.",
                             DebugCStr(m_kvFromExpr.get()), DebugCStr(kvInput.get()));
  std::vector<KeltorValuePtr> arrKeyValues(static_cast<size_t>(m_nNumWhereExprs));
  for (int32_t nWhere = 0; nWhere < m_nNumWhereExprs; ++nWhere) {
    CKVPropDef* kvPropDef = m_arrPropDefs[static_cast<size_t>(nWhere)].get();
    if (!KOT_CHECK_NOT_NULL(kvPropDef)) return nullptr;
    CKVQueryExpr* kvQueryExpr = m_arrWhereExprs[static_cast<size_t>(nWhere)].get();
    if (!KOT_CHECK_NOT_NULL(kvQueryExpr)) return nullptr;
    KeltorValuePtr kvWhereValue = kvQueryExpr->Evaluate(kvSelf, kvVarNameSpace);
    if (KeltorIsFailure(kvWhereValue)) {
      LogErrorIn("kvWhereValue", SafeToDebugString(kvWhereValue.get()).c_str(), site);
      return kvWhereValue;
    }
    arrKeyValues[static_cast<size_t>(nWhere)] = CKOTEntryRef::CreateKeyValue(kvPropDef, kvWhereValue.get());
    if (!arrKeyValues[static_cast<size_t>(nWhere)]) {
      LogCheck("Creation of %s failed in %s", "arrKeyValues[nWhere]", site);
      return nullptr;
    }
  }
  CKVKeyedObjectTable* kvKOT = kvISFP->GetOrCreateKeyedObjectTable();
  if (!KOT_CHECK_NOT_NULL(kvKOT)) return nullptr;
  KeltorPtr<CKVKOTEntry> kvEntry = kvKOT->ForceResolve(m_nNumWhereExprs, m_arrPropDefs.data(), arrKeyValues.data());
  if (!KOT_CHECK_NOT_NULL(kvEntry)) return nullptr;
  return EvaluateEntry(kvEntry.get());
}

// ---- Live instance

void CKVQueryExprInstKOTKeyed::DestroyValue() {
  m_arrKeyValues.clear();
  m_arrWhereChildren.clear();
  m_kvKOTEntry = nullptr;
  m_kvKOTIndex = nullptr;
  ReleasePropData();
  m_kvFromExprInst = nullptr;
  CKVQueryExprInst::DestroyValue();
}

void CKVQueryExprInstKOTKeyed::ReleasePropData() {
  PropData* pPropData = m_ipPropData;
  m_ipPropData = nullptr;
  if (pPropData) pPropData->ReleaseOwner();
}

void CKVQueryExprInstKOTKeyed::SetEntry(CKVKOTEntry* kvEntry) { m_kvKOTEntry = kvEntry; }

KeltorPtr<CKVKOTEntry> CKVQueryExprInstKOTKeyed::TakeEntry() {
  KeltorPtr<CKVKOTEntry> kvEntry = m_kvKOTEntry;
  m_kvKOTEntry = nullptr;
  return kvEntry;
}

bool CKVQueryExprInstKOTKeyed::StartUpdatingQueryTarget() {
  const zt::LogSite site = Site(EKOTSite::StartUpdatingQueryTarget);
  if (!KOT_CHECK_NOT_NULL(m_kvExpr)) return false;
  KeltorPtr<CKVQueryExpr> kvFromExpr = m_kvExpr->GetFromExpr();
  if (!KOT_CHECK_NOT_NULL(kvFromExpr)) return false;
  if (!kvFromExpr->StartUpdatingQueryTarget(&m_kvFromExprInst, this, -1, GetSelf(), GetVarNameSpace())) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site,
              "Failed to start updating from expression %s of expression %s in %s.", DebugCStr(kvFromExpr.get()),
              DebugCStr(m_kvExpr), DebugCStr(this));
    return false;
  }
  return true;
}

bool CKVQueryExprInstKOTKeyed::StopUpdatingQueryTarget() {
  const zt::LogSite site = Site(EKOTSite::StopUpdatingQueryTarget);
  if (!KOT_CHECK_NOT_NULL(m_kvExpr)) return false;
  KeltorPtr<CKVQueryExpr> kvFromExpr = m_kvExpr->GetFromExpr();
  if (!KOT_CHECK_NOT_NULL(kvFromExpr)) return false;
  if (!kvFromExpr->StopUpdatingQueryTarget(&m_kvFromExprInst, this, -1)) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site,
              "Failed to stop updating from expression %s of expression %s in %s.", DebugCStr(kvFromExpr.get()),
              DebugCStr(m_kvExpr), DebugCStr(this));
    return false;
  }
  // A from kind that stops without clearing must not leave the key children running.
  if (m_bHasProperty) CleanupProperty();
  return true;
}

CKeltorValue* CKVQueryExprInstKOTKeyed::GetChildValue(int32_t nChildIndex) {
  const zt::LogSite site = Site(EKOTSite::GetChildValue);
  if (nChildIndex == -1) return m_ipPropData ? m_ipPropData->GetValue() : nullptr;
  if (!KOT_CHECK_NOT_NULL(m_kvExpr)) return nullptr;
  if (!m_bHasProperty) {
    LogCheck("%s is NULL in %s", "m_arrKeyValues", site);
    return nullptr;
  }
  if (nChildIndex < 0 || nChildIndex >= static_cast<int32_t>(m_arrKeyValues.size())) {
    LogInvalidChildIndex(nChildIndex, site);
    return nullptr;
  }
  return m_arrKeyValues[static_cast<size_t>(nChildIndex)].get();
}

bool CKVQueryExprInstKOTKeyed::SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) {
  const zt::LogSite site = Site(EKOTSite::SetChildValue);
  if (!KOT_CHECK_HANDED_IN(kvValue)) return false;
  if (nChildIndex == -1) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_DEBUG, site, "From child set to %s in %s", DebugCStr(kvValue),
              DebugCStr(this));
    auto* kvISFP = KeltorCast<CKVIndexedSetForProperty>(kvValue);
    if (!KOT_CHECK_NOT_NULL(kvISFP)) return false;
    PropData* pNewPropData = kvISFP->GetPropData();
    if (!KOT_CHECK_NOT_NULL(pNewPropData)) return false;
    if (pNewPropData == m_ipPropData) return true;
    CleanupProperty();
    if (!InitProperty(pNewPropData)) {
      LogCheck("Call %s failed in %s", "InitProperty(pNewPropData)", site);
      return false;
    }
    return true;
  }
  if (!RemoveEntryValue(nChildIndex)) {
    LogCheck("Call %s failed in %s", "RemoveEntryValue(nChildIndex)", site);
    return false;
  }
  if (!AddEntryValue(nChildIndex, kvValue)) {
    LogCheck("Call %s failed in %s", "AddEntryValue(nChildIndex, kvValue)", site);
    return false;
  }
  return true;
}

bool CKVQueryExprInstKOTKeyed::ClearChildValue(int32_t nChildIndex) {
  const zt::LogSite site = Site(EKOTSite::ClearChildValue);
  if (nChildIndex == -1) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_DEBUG, site, "From child cleared in %s", DebugCStr(this));
    CleanupProperty();
    return true;
  }
  if (!RemoveEntryValue(nChildIndex)) {
    LogCheck("Call %s failed in %s", "RemoveEntryValue(nChildIndex)", site);
    return false;
  }
  return true;
}

bool CKVQueryExprInstKOTKeyed::InitProperty(PropData* pPropData) {
  const zt::LogSite site = Site(EKOTSite::InitProperty);
  if (!KOT_CHECK_HANDED_IN(pPropData)) return false;
  if (!KOT_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!KOT_CHECK_AS(m_ipPropData == nullptr, "m_ipPropData == 0")) return false;
  const int32_t nNumWhereExprs = m_kvExpr->GetNumWhereExprs();
  if (!KOT_CHECK(nNumWhereExprs > 0)) return false;
  if (!KOT_CHECK_AS(!m_bHasProperty, "m_arrWhereChildren == 0")) return false;
  pPropData->AddRefOwner();
  m_ipPropData = pPropData;
  m_arrWhereChildren.assign(static_cast<size_t>(nNumWhereExprs), nullptr);
  m_arrKeyValues.assign(static_cast<size_t>(nNumWhereExprs), nullptr);
  m_nNumKeyValuesSet = 0;
  m_bHasProperty = true;
  for (int32_t nWhere = 0; nWhere < nNumWhereExprs; ++nWhere) {
    KeltorPtr<CKVQueryExpr> kvWhereExpr = m_kvExpr->GetWhereExpr(nWhere);
    if (!KOT_CHECK_NOT_NULL(kvWhereExpr)) return false;
    // Usually delivers its first value here, which runs SetChildValue for the slot.
    if (!kvWhereExpr->StartUpdatingQueryTarget(&m_arrWhereChildren[static_cast<size_t>(nWhere)], this, nWhere,
                                               GetSelf(), GetVarNameSpace())) {
      ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site,
                "Failed to start updating where expression %s of expression %s with index %d in %s.",
                DebugCStr(kvWhereExpr.get()), DebugCStr(m_kvExpr), nWhere, DebugCStr(this));
      return false;
    }
  }
  return true;
}

bool CKVQueryExprInstKOTKeyed::CleanupProperty() {
  const zt::LogSite site = Site(EKOTSite::CleanupProperty);
  if (m_kvExpr && m_bHasProperty) {
    for (int32_t nWhere = 0; nWhere < static_cast<int32_t>(m_arrWhereChildren.size()); ++nWhere) {
      KeltorPtr<CKVQueryExpr> kvWhereExpr = m_kvExpr->GetWhereExpr(nWhere);
      if (!kvWhereExpr) {
        LogCheck("%s is NULL in %s", "kvWhereExpr", site);
        continue;
      }
      if (!m_arrWhereChildren[static_cast<size_t>(nWhere)]) continue;
      // The stopping child clears its value here, which tears the index down.
      if (!kvWhereExpr->StopUpdatingQueryTarget(&m_arrWhereChildren[static_cast<size_t>(nWhere)], this, nWhere)) {
        ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site,
                  "Failed to stop updating where expression %s of expression %s with index %d in %s.",
                  DebugCStr(kvWhereExpr.get()), DebugCStr(m_kvExpr), nWhere, DebugCStr(this));
      }
    }
  }
  // A child that kept its value (a failed stop) must not leave the index listening.
  if (m_kvKOTIndex) CleanupKOTIndex();
  m_arrWhereChildren.clear();
  m_arrKeyValues.clear();
  m_bHasProperty = false;
  m_nNumKeyValuesSet = 0;
  ReleasePropData();
  return true;
}

bool CKVQueryExprInstKOTKeyed::AddEntryValue(int32_t nIndex, CKeltorValue* kvValue) {
  const zt::LogSite site = Site(EKOTSite::AddEntryValue);
  if (!KOT_CHECK_HANDED_IN(kvValue)) return false;
  if (!KOT_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!KOT_CHECK_NOT_NULL_AS(m_bHasProperty ? this : nullptr, "m_arrKeyValues")) return false;
  if (nIndex < 0 || nIndex >= static_cast<int32_t>(m_arrKeyValues.size())) {
    LogInvalidChildIndex(nIndex, site);
    return false;
  }
  KeltorPtr<CKVPropDef> kvPropDef = m_kvExpr->GetWherePropDef(nIndex);
  KeltorValuePtr kvKeyValue = CKOTEntryRef::CreateKeyValue(kvPropDef.get(), kvValue);
  if (!kvKeyValue) {
    LogCheck("Creation of %s failed in %s", "kvKeyValue", site);
    return false;
  }
  KeltorValuePtr& kvSlot = m_arrKeyValues[static_cast<size_t>(nIndex)];
  if (!kvSlot) ++m_nNumKeyValuesSet;
  kvSlot = kvKeyValue;
  if (m_nNumKeyValuesSet == m_kvExpr->GetNumWhereExprs() && !InitKOTIndex()) {
    LogCheck("Call %s failed in %s", "InitKOTIndex()", site);
    return false;
  }
  return true;
}

bool CKVQueryExprInstKOTKeyed::RemoveEntryValue(int32_t nIndex) {
  const zt::LogSite site = Site(EKOTSite::RemoveEntryValue);
  if (!KOT_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!KOT_CHECK_NOT_NULL_AS(m_bHasProperty ? this : nullptr, "m_arrKeyValues")) return false;
  if (nIndex < 0 || nIndex >= static_cast<int32_t>(m_arrKeyValues.size())) {
    LogInvalidChildIndex(nIndex, site);
    return false;
  }
  KeltorValuePtr& kvSlot = m_arrKeyValues[static_cast<size_t>(nIndex)];
  if (!kvSlot) return true;
  if (m_nNumKeyValuesSet == m_kvExpr->GetNumWhereExprs() && m_kvKOTIndex && !CleanupKOTIndex())
    LogCheck("Call %s failed in %s", "CleanupKOTIndex()", site);
  kvSlot = nullptr;
  --m_nNumKeyValuesSet;
  return true;
}

bool CKVQueryExprInstKOTKeyed::InitKOTIndex() {
  const zt::LogSite site = Site(EKOTSite::InitKOTIndex);
  if (!KOT_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!KOT_CHECK_NOT_NULL(m_ipPropData)) return false;
  if (!KOT_CHECK_AS(m_kvKOTIndex == nullptr, "m_kvKOTIndex == 0")) return false;
  ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_DEBUG, site, "Initializing the KOT index in %s", DebugCStr(this));
  CKVKeyedObjectTable* kvKOT = m_ipPropData->GetOrCreateKeyedObjectTable();
  if (!KOT_CHECK_NOT_NULL(kvKOT)) return false;
  const int32_t nNumWhereExprs = m_kvExpr->GetNumWhereExprs();
  m_kvKOTIndex = kvKOT->GetOrCreateIndex(nNumWhereExprs, m_kvExpr->GetPropDefs());
  if (!KOT_CHECK_NOT_NULL(m_kvKOTIndex)) return false;
  if (!StartReceivingMessagesFrom(m_kvKOTIndex->GetDispatcher())) {
    LogCheck("Call %s failed in %s", "StartReceivingMessagesFrom(m_kvKOTIndex.get())", site);
    return false;
  }
  if (!OnIndexReady()) return false;
  KeltorPtr<CKVKOTEntry> kvEntry =
      m_kvKOTIndex->Resolve(nNumWhereExprs, m_kvExpr->GetPropDefs(), m_arrKeyValues.data());
  if (kvEntry) {
    if (!SetKOTEntry(kvEntry.get())) {
      LogCheck("Call %s failed in %s", "SetKOTEntry(kvEntry.get())", site);
      return false;
    }
    return true;
  }
  return OnNoEntry();
}

bool CKVQueryExprInstKOTKeyed::CleanupKOTIndex() {
  const zt::LogSite site = Site(EKOTSite::CleanupKOTIndex);
  if (m_kvKOTEntry && !ClearKOTEntry(false)) LogCheck("Call %s failed in %s", "ClearKOTEntry(false)", site);
  ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_DEBUG, site, "Clearing output in %s", DebugCStr(this));
  if (!ClearOutputValue()) {
    LogCheck("Call %s failed in %s", "ClearOutputValue()", site);
    return false;
  }
  OnIndexReleased();
  if (!StopReceivingAllMessages()) LogCheck("Call %s failed in %s", "StopReceivingAllMessages()", site);
  m_kvKOTIndex = nullptr;
  ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_DEBUG, site, "Cleaned up KOT index in %s", DebugCStr(this));
  return true;
}

bool CKVQueryExprInstKOTKeyed::HandleMessageImpl(CDispatcher* pDispatcher, const CKeltorMessage* pMsg) {
  const zt::LogSite site = Site(EKOTSite::HandleMessageImpl);
  if (!KOT_CHECK_HANDED_IN(pDispatcher)) return false;
  if (!KOT_CHECK_HANDED_IN(pMsg)) return false;
  if (KeltorMessageCast<CKMsg_KOTEntryAdded>(pMsg)) {
    if (m_kvKOTEntry) return true;
    if (!KOT_CHECK_NOT_NULL(m_kvKOTIndex)) return false;
    if (!KOT_CHECK_NOT_NULL(m_kvExpr)) return false;
    KeltorPtr<CKVKOTEntry> kvEntry =
        m_kvKOTIndex->Resolve(m_kvExpr->GetNumWhereExprs(), m_kvExpr->GetPropDefs(), m_arrKeyValues.data());
    if (kvEntry && !SetKOTEntry(kvEntry.get())) {
      LogCheck("Call %s failed in %s", "SetKOTEntry(kvEntry.get())", site);
      return false;
    }
    return true;
  }
  if (auto* pRemoved = KeltorMessageCast<CKMsg_KOTEntryRemoved>(pMsg)) {
    if (!m_kvKOTEntry || pRemoved->GetEntry() != m_kvKOTEntry.get()) return true;
    if (!ClearKOTEntry(true)) {
      LogCheck("Call %s failed in %s", "ClearKOTEntry()", site);
      return false;
    }
    return true;
  }
  if (KeltorMessageCast<CKMsg_ObjectAddedToKOTEntry>(pMsg) || KeltorMessageCast<CKMsg_ObjectRemovedFromKOTEntry>(pMsg))
    return HandleEntryObjectMessage(pMsg);
  return true;
}

void CKVQueryExprInstKOTKeyed::WalkQueryTreeChildren(CQueryTreeWalker& rWalker) {
  const zt::LogSite site = Site(EKOTSite::WalkQueryTreeChildren);
  if (!KOT_CHECK_NOT_NULL(m_kvExpr)) return;
  KeltorPtr<CKVQueryExpr> kvFromExpr = m_kvExpr->GetFromExpr();
  if (!KOT_CHECK_NOT_NULL(kvFromExpr)) return;
  kvFromExpr->WalkQueryTree(rWalker, m_kvFromExprInst.get(), GetSelf(), GetVarNameSpace(), "input",
                            m_bHasProperty ? 0u : CQueryTreeWalker::FLAG_LAST_CHILD);
  if (!m_bHasProperty) return;
  const int32_t nCount = static_cast<int32_t>(m_arrWhereChildren.size());
  for (int32_t nWhere = 0; nWhere < nCount; ++nWhere) {
    KeltorPtr<CKVQueryExpr> kvWhereExpr = m_kvExpr->GetWhereExpr(nWhere);
    if (!kvWhereExpr) {
      LogCheck("%s is NULL in %s", "kvWhereExpr", site);
      continue;
    }
    char szLabel[32];
    std::snprintf(szLabel, sizeof(szLabel), "where %d", nWhere);
    kvWhereExpr->WalkQueryTree(rWalker, m_arrWhereChildren[static_cast<size_t>(nWhere)].get(), GetSelf(),
                               GetVarNameSpace(), szLabel,
                               nWhere == nCount - 1 ? CQueryTreeWalker::FLAG_LAST_CHILD : 0u);
  }
}
