#include "virizorave/query/CKVQueryExpr_IndexedSet.h"

#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/core/CKeltorIndexedSetInterface.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "ztcommon/ZTLog.h"

namespace {

const char* DebugCStr(const CKeltorValue* kvValue) {
  const char* sz = CKeltorValue::ToSafeDebugCStr(kvValue);
  return sz ? sz : "";
}

}  // namespace

// ---- Node

const CKeltorTypeData* CKVQueryExpr_IndexedSet::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_IndexedSet> s_typeData("QueryExpr_IndexedSet",
                                                                 CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_IndexedSet::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExpr_IndexedSet> CKVQueryExpr_IndexedSet::Create(const CParseContext& rParseContext,
                                                                   int32_t nNumArgs) {
  CKeltorPool* pPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK(nNumArgs >= 0)) return nullptr;
  KeltorPtr<CKVQueryExpr_IndexedSet> kvList = pPool->CreateValue<CKVQueryExpr_IndexedSet>();
  if (!kvList) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to allocate a keltor value.");
    return nullptr;
  }
  kvList->SetParseContext(rParseContext);
  kvList->m_nNumArgs = nNumArgs;
  if (nNumArgs > 0)
    kvList->m_arrArgs = ExprVector(nNumArgs, nullptr, CKeltorPoolAllocator<KeltorPtr<CKVQueryExpr>>(pPool));
  return kvList;
}

void CKVQueryExpr_IndexedSet::DestroyValue() {
  ExprVector().swap(m_arrArgs);
  CKVQueryExpr::DestroyValue();
}

bool CKVQueryExpr_IndexedSet::SetArgExpr(int32_t nArgIndex, CKVQueryExpr* kvArgExpr) {
  if (!KV_CHECK_HANDED_IN(kvArgExpr)) return false;
  if (m_arrArgs.empty()) {
    LogCheck("%s is NULL in %s", "m_arrArgs");
    return false;
  }
  if (!KV_CHECK(nArgIndex >= 0 && nArgIndex < m_nNumArgs)) return false;
  if (GetNumLiveInstances() > 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Tried to set a argument on an indexed set expression after it started updating values in %s",
           DebugCStr(this));
    return false;
  }
  if (!m_arrArgs[nArgIndex]) ++m_nNumArgsSet;
  m_arrArgs[nArgIndex] = kvArgExpr;
  return true;
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_IndexedSet::GetArgExpr(int32_t nArgIndex) {
  if (!KV_CHECK(nArgIndex >= 0 && nArgIndex < m_nNumArgs)) return nullptr;
  return m_arrArgs[nArgIndex];
}

bool CKVQueryExpr_IndexedSet::GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) {
  for (int32_t nArg = 0; nArg < m_nNumArgs; ++nArg) {
    if (!KV_CHECK_NOT_NULL_AS(m_arrArgs[nArg], "m_arrArgs[nArg]")) return false;
    rListChildren.push_back(m_arrArgs[nArg]);
  }
  return true;
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_IndexedSet::OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                                                    CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  for (int32_t nArg = 0; nArg < m_nNumArgs; ++nArg) {
    CKVQueryExpr* kvArgExpr = m_arrArgs[nArg].get();
    if (!KV_CHECK_NOT_NULL(kvArgExpr)) return nullptr;
    KeltorPtr<CKVQueryExpr> kvOptimizedArgExpr = kvArgExpr->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace);
    if (!KV_CHECK_NOT_NULL(kvOptimizedArgExpr)) return nullptr;
    m_arrArgs[nArg] = kvOptimizedArgExpr;
  }
  KeltorPtr<CKVIndexedSet> kvSet = CKVIndexedSet::Create(GetPool());
  if (!kvSet) {
    LogCheck("Creation of %s failed in %s", "kvSet");
    return nullptr;
  }
  for (int32_t nArg = 0; nArg < m_nNumArgs; ++nArg) {
    auto* kvLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(m_arrArgs[nArg]);
    if (!kvLiteral) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Not a literal: %s", DebugCStr(m_arrArgs[nArg].get()));
      return KeltorPtr<CKVQueryExpr>(this);
    }
    CKeltorValue* kvValue = kvLiteral->GetValue();
    if (!KV_CHECK_NOT_NULL(kvValue)) return nullptr;
    if (!keltor::SetIndexedValue(kvSet.get(), nArg, kvValue)) {
      LogCheck("Call %s failed in %s", "kvSet->SetIndexedValue(nArg, kvValue)");
      return nullptr;
    }
  }
  KeltorPtr<CKVQueryExpr_Literal> kvOptimizedExpr = CKVQueryExpr_Literal::Create(m_objParseContext, kvSet.get(), this);
  if (!kvOptimizedExpr) {
    LogCheck("Creation of %s failed in %s", "kvOptimizedExpr");
    return nullptr;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Optimized %s => %s", DebugCStr(this), DebugCStr(kvOptimizedExpr.get()));
  return kvOptimizedExpr;
}

KeltorValuePtr CKVQueryExpr_IndexedSet::AnalyzeResult(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  return CKVTypeWrapper::CreateForType(GetPool(), GetPool()->GetRegisteredType<CKVIndexedSet>());
}

bool CKVQueryExpr_IndexedSet::ToRawExprString(CZTString& rStrExpr, int32_t eType) {
  CZTString strText = "[";
  for (int32_t nArg = 0; nArg < m_nNumArgs; ++nArg) {
    CKVQueryExpr* kvArgExpr = m_arrArgs[nArg].get();
    if (!KV_CHECK_NOT_NULL(kvArgExpr)) return false;
    CZTString strArg;
    if (!kvArgExpr->ToExprString(strArg, eType)) {
      LogCheck("Call %s failed in %s", "kvArgExpr->ToExprString(strArg, eType)");
      return false;
    }
    if (nArg > 0) strText += ", ";
    strText += strArg;
  }
  rStrExpr = strText + "]";
  return true;
}

bool CKVQueryExpr_IndexedSet::GetTreeLabel(CZTString& rStrLabel) {
  rStrLabel = "indexed set";
  return true;
}

KeltorValuePtr CKVQueryExpr_IndexedSet::Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK(m_nNumArgs == m_nNumArgsSet)) return nullptr;
  KeltorPtr<CKVIndexedSet> kvSet = CKVIndexedSet::Create(GetPool());
  if (!kvSet) {
    LogCheck("Creation of %s failed in %s", "kvSet");
    return nullptr;
  }
  for (int32_t nArg = 0; nArg < m_nNumArgs; ++nArg) {
    CKVQueryExpr* kvArgExpr = m_arrArgs[nArg].get();
    if (!KV_CHECK_NOT_NULL(kvArgExpr)) return nullptr;
    KeltorValuePtr kvArg = kvArgExpr->Evaluate(kvSelf, kvVarNameSpace);
    if (KeltorIsFailure(kvArg)) {
      LogErrorIn("kvArg", kvArg ? SafeToDebugString(kvArg.get()).c_str() : "NULL VALUE");
      return kvArg;
    }
    if (!keltor::SetIndexedValue(kvSet.get(), nArg, kvArg.get())) {
      LogCheck("Call %s failed in %s", "kvSet->SetIndexedValue(nArg, kvArg)");
      return nullptr;
    }
  }
  return kvSet;
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_IndexedSet::CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                                    CKeltorValue* kvSelf,
                                                                    CKeltorValue* kvVarNameSpace) {
  if (m_nNumArgsSet != m_nNumArgs) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Tried to create an instance when only %d of %d arguments had been set in %s", m_nNumArgsSet, m_nNumArgs,
           DebugCStr(this));
    return nullptr;
  }
  return CKVQueryExprInst_IndexedSet::Create(GetPool(), this, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
}

// ---- Live instance

const CKeltorTypeData* CKVQueryExprInst_IndexedSet::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_IndexedSet> s_typeData("QueryExprInst_IndexedSet",
                                                                     CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_IndexedSet::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExprInst_IndexedSet> CKVQueryExprInst_IndexedSet::Create(CKeltorPool* pPool,
                                                                           CKVQueryExpr_IndexedSet* kvExpr,
                                                                           CKeltorValue* kvQueryTarget,
                                                                           int32_t nTargetIndex, CKeltorValue* kvSelf,
                                                                           CKeltorValue* kvVarNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvExpr)) return nullptr;
  KeltorPtr<CKVQueryExprInst_IndexedSet> kvValue =
      NewBoundExprInst<CKVQueryExprInst_IndexedSet>(pPool, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
  if (!kvValue) return nullptr;
  kvValue->m_kvExpr = kvExpr;
  if (kvExpr->GetNumArgs() > 0) {
    kvValue->m_arrArgChildren =
        InstVector(kvExpr->GetNumArgs(), nullptr, CKeltorPoolAllocator<KeltorPtr<CKVQueryExprInst>>(pPool));
  }
  return kvValue;
}

void CKVQueryExprInst_IndexedSet::DestroyValue() {
  InstVector().swap(m_arrArgChildren);
  m_kvIndexedSet = nullptr;
  CKVQueryExprInst::DestroyValue();
}

KeltorPtr<CKVQueryExpr> CKVQueryExprInst_IndexedSet::GetExpr() const { return KeltorPtr<CKVQueryExpr>(m_kvExpr); }

bool CKVQueryExprInst_IndexedSet::CheckPresence(const zt::LogSite& site) {
  if (!m_kvExpr) {
    LogCheck("%s is NULL in %s", "m_kvExpr", site);
    return false;
  }
  if (m_kvExpr->GetNumArgs() > 0 && m_arrArgChildren.empty()) {
    LogCheck("%s is NULL in %s", "m_arrArgChildren", site);
    return false;
  }
  return true;
}

bool CKVQueryExprInst_IndexedSet::StartUpdatingQueryTarget() {
  if (!CheckPresence()) return false;
  KeltorPtr<CKVIndexedSet> kvSet = CKVIndexedSet::Create(GetPool());
  if (!kvSet) {
    LogCheck("Creation of %s failed in %s", "kvIndexedSet");
    return false;
  }
  if (!SetOutputValue(kvSet.get())) {
    LogCheck("Call %s failed in %s", "SetOutputValue(kvIndexedSet)");
    return false;
  }
  m_kvIndexedSet = kvSet;
  for (int32_t nArg = 0; nArg < m_kvExpr->GetNumArgs(); ++nArg) {
    KeltorPtr<CKVQueryExpr> kvArgExpr = m_kvExpr->GetArgExpr(nArg);
    if (!KV_CHECK_NOT_NULL(kvArgExpr)) return false;
    if (!kvArgExpr->StartUpdatingQueryTarget(&m_arrArgChildren[nArg], this, nArg, GetSelf(), GetVarNameSpace())) {
      LogCheck(
          "Call %s failed in %s",
          "kvArgExpr->StartUpdatingQueryTarget(&m_arrArgChildren[nArg], this, nArg, GetSelf(), GetVarNameSpace())");
      return false;
    }
  }
  return true;
}

bool CKVQueryExprInst_IndexedSet::StopUpdatingQueryTarget() {
  if (!CheckPresence()) return false;
  for (int32_t nArg = 0; nArg < m_kvExpr->GetNumArgs(); ++nArg) {
    KeltorPtr<CKVQueryExpr> kvArgExpr = m_kvExpr->GetArgExpr(nArg);
    if (!KV_CHECK_NOT_NULL(kvArgExpr)) return false;
    if (!kvArgExpr->StopUpdatingQueryTarget(&m_arrArgChildren[nArg], this, nArg)) {
      LogCheck("Call %s failed in %s", "kvArgExpr->StopUpdatingQueryTarget(&m_arrArgChildren[nArg], this, nArg)");
      return false;
    }
  }
  m_kvIndexedSet = nullptr;
  if (!ClearOutputValue()) {
    LogCheck("Call %s failed in %s", "ClearOutputValue()");
    return false;
  }
  return true;
}

CKeltorValue* CKVQueryExprInst_IndexedSet::GetChildValue(int32_t nChildIndex) {
  if (!KV_CHECK_NOT_NULL(m_kvIndexedSet)) return nullptr;
  // The set hands out a counted value; the element stays held by the set.
  return keltor::GetIndexedValue(m_kvIndexedSet.get(), nChildIndex).get();
}

bool CKVQueryExprInst_IndexedSet::SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) {
  if (!KV_CHECK_NOT_NULL(m_kvIndexedSet)) return false;
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (!keltor::SetIndexedValue(m_kvIndexedSet.get(), nChildIndex, kvValue)) {
    LogCheck("Call %s failed in %s", "m_kvIndexedSet->SetIndexedValue(nChildIndex, kvValue)");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_IndexedSet::ClearChildValue(int32_t nChildIndex) {
  if (!KV_CHECK_NOT_NULL(m_kvIndexedSet)) return false;
  if (!keltor::IsValidIndex(m_kvIndexedSet.get(), nChildIndex)) return true;
  if (!keltor::RemoveIndexedValue(m_kvIndexedSet.get(), nChildIndex)) {
    LogCheck("Call %s failed in %s", "m_kvIndexedSet->RemoveIndexedValue(nChildIndex)");
    return false;
  }
  return true;
}

void CKVQueryExprInst_IndexedSet::WalkQueryTreeChildren(CQueryTreeWalker& rWalker) {
  if (!CheckPresence()) return;
  const int32_t nNumArgs = m_kvExpr->GetNumArgs();
  for (int32_t nArg = 0; nArg < nNumArgs; ++nArg) {
    KeltorPtr<CKVQueryExpr> kvArgExpr = m_kvExpr->GetArgExpr(nArg);
    if (!KV_CHECK_NOT_NULL(kvArgExpr)) return;
    const CZTString strLabel = StringPrintf("arg %d", nArg);
    kvArgExpr->WalkQueryTree(rWalker, m_arrArgChildren[nArg].get(), GetSelf(), GetVarNameSpace(), strLabel.c_str(),
                             nArg == nNumArgs - 1 ? CQueryTreeWalker::FLAG_LAST_CHILD : 0);
  }
}
