#include "virizorave/query/CKVQueryExpr_Call.h"

#include <cstring>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorMethodInterface.h"
#include "virizorave/core/CKeltorQueryArgsInterface.h"
#include "virizorave/core/CKeltorQueryInterface.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/values/CKVTuple.h"
#include "ztcommon/ZTLog.h"

namespace {

const char* DebugCStr(const CKeltorValue* kvValue) {
  const char* sz = CKeltorValue::ToSafeDebugCStr(kvValue);
  return sz ? sz : "";
}

CZTString FailureText(const CKeltorValue* kvValue) {
  return kvValue ? CKeltorValue::SafeToDebugString(kvValue) : CZTString("NULL VALUE");
}

}  // namespace

// ---- Node

const CKeltorTypeData* CKVQueryExpr_Call::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_Call> s_typeData("QueryExpr_Call", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_Call::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExpr_Call> CKVQueryExpr_Call::Create(const CParseContext& rParseContext, CKVQueryExpr* kvBaseExpr,
                                                       int32_t nNumArgs) {
  CKeltorPool* pPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvBaseExpr)) return nullptr;
  if (!ZT_CHECK(nNumArgs >= 0)) return nullptr;
  KeltorPtr<CKVQueryExpr_Call> kvCall = pPool->CreateValue<CKVQueryExpr_Call>();
  if (!kvCall) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to allocate a keltor value.");
    return nullptr;
  }
  kvCall->m_kvBaseExpr = kvBaseExpr;
  kvCall->SetParseContext(rParseContext);
  kvCall->m_nNumArgs = nNumArgs;
  if (nNumArgs > 0)
    kvCall->m_arrArgs = ExprVector(nNumArgs, nullptr, CKeltorPoolAllocator<KeltorPtr<CKVQueryExpr>>(pPool));
  return kvCall;
}

void CKVQueryExpr_Call::DestroyValue() {
  m_kvBaseExpr = nullptr;
  ExprVector().swap(m_arrArgs);
  CKVQueryExpr::DestroyValue();
}

bool CKVQueryExpr_Call::SetArgExpr(int32_t nArgIndex, CKVQueryExpr* kvArgExpr) {
  if (!KV_CHECK_HANDED_IN(kvArgExpr)) return false;
  if (m_arrArgs.empty()) {
    LogCheck("%s is NULL in %s", "m_arrArgs");
    return false;
  }
  if (!KV_CHECK(nArgIndex >= 0 && nArgIndex < m_nNumArgs)) return false;
  if (GetNumLiveInstances() > 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Tried to set a argument on a call expression after it started updating values in %s", DebugCStr(this));
    return false;
  }
  if (!m_arrArgs[nArgIndex]) ++m_nNumArgsSet;
  m_arrArgs[nArgIndex] = kvArgExpr;
  return true;
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_Call::GetArgExpr(int32_t nArgIndex) {
  if (!KV_CHECK(nArgIndex >= 0 && nArgIndex < m_nNumArgs)) return nullptr;
  return m_arrArgs[nArgIndex];
}

bool CKVQueryExpr_Call::IsBaseQueryFromExpr() const {
  auto* kvLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(m_kvBaseExpr);
  CKeltorValue* kvValue = kvLiteral ? kvLiteral->GetValue() : nullptr;
  return kvValue && std::strcmp(kvValue->GetTypeData()->GetName(), "QueryFromExpr") == 0;
}

bool CKVQueryExpr_Call::GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) {
  if (!KV_CHECK_NOT_NULL(m_kvBaseExpr)) return false;
  rListChildren.push_back(m_kvBaseExpr);
  for (int32_t nArg = 0; nArg < m_nNumArgs; ++nArg) {
    CKVQueryExpr* kvArgExpr = m_arrArgs[nArg].get();
    if (!KV_CHECK_NOT_NULL(kvArgExpr)) return false;
    rListChildren.push_back(m_arrArgs[nArg]);
  }
  return true;
}

bool CKVQueryExpr_Call::ToRawExprString(CZTString& rStrExpr, int32_t eType) {
  if (!KV_CHECK_NOT_NULL(m_kvBaseExpr)) return false;
  CZTString strBase;
  if (!m_kvBaseExpr->ToExprString(strBase, eType)) {
    LogCheck("Call %s failed in %s", "m_kvBaseExpr->ToExprString(strBase, eType)");
    return false;
  }
  CZTString strText = strBase + "(";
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
  rStrExpr = strText + ")";
  return true;
}

bool CKVQueryExpr_Call::GetTreeLabel(CZTString& rStrLabel) {
  rStrLabel = "call";
  return true;
}

KeltorValuePtr CKVQueryExpr_Call::Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvBaseExpr)) return nullptr;
  if (!KV_CHECK(m_nNumArgs == m_nNumArgsSet)) return nullptr;
  KeltorValuePtr kvBaseValue = m_kvBaseExpr->Evaluate(kvSelf, kvVarNameSpace);
  if (KeltorIsFailure(kvBaseValue)) {
    LogErrorIn("kvBaseValue", FailureText(kvBaseValue.get()).c_str());
    return kvBaseValue;
  }
  if (!kvBaseValue->Implements<CKeltorQueryInterface>()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s does not implement the Query interface in %s",
           DebugCStr(kvBaseValue.get()), DebugCStr(this));
    return nullptr;
  }
  CKeltorArray arrArgs(GetPool(), m_nNumArgs);
  for (int32_t nArg = 0; nArg < m_nNumArgs; ++nArg) {
    CKVQueryExpr* kvArgExpr = m_arrArgs[nArg].get();
    if (!KV_CHECK_NOT_NULL(kvArgExpr)) return nullptr;
    KeltorValuePtr kvArg = kvArgExpr->Evaluate(kvSelf, kvVarNameSpace);
    if (KeltorIsFailure(kvArg)) {
      LogErrorIn("kvArg", FailureText(kvArg.get()).c_str());
      return kvArg;
    }
    arrArgs[nArg] = kvArg;
  }
  KeltorValuePtr kvResult = IsBaseQueryFromExpr() ? keltor::Call(kvBaseValue.get(), kvSelf, kvVarNameSpace, arrArgs)
                                                  : keltor::Call(kvBaseValue.get(), nullptr, nullptr, arrArgs);
  if (KeltorIsFailure(kvResult)) LogErrorIn("kvResult", FailureText(kvResult.get()).c_str());
  return kvResult;
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_Call::OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                                              CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvBaseExpr)) return nullptr;
  KeltorPtr<CKVQueryExpr> kvOptimizedBaseExpr = m_kvBaseExpr->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace);
  if (!KV_CHECK_NOT_NULL(kvOptimizedBaseExpr)) return nullptr;
  m_kvBaseExpr = kvOptimizedBaseExpr;
  for (int32_t nArg = 0; nArg < m_nNumArgs; ++nArg) {
    CKVQueryExpr* kvArgExpr = m_arrArgs[nArg].get();
    if (!KV_CHECK_NOT_NULL(kvArgExpr)) return nullptr;
    KeltorPtr<CKVQueryExpr> kvOptimizedArgExpr = kvArgExpr->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace);
    if (!KV_CHECK_NOT_NULL(kvOptimizedArgExpr)) return nullptr;
    m_arrArgs[nArg] = kvOptimizedArgExpr;
  }

  KeltorPtr<CKVQueryExpr> kvThis(this);
  auto* kvBaseLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(m_kvBaseExpr);
  if (!kvBaseLiteral) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Not a literal: %s", DebugCStr(m_kvBaseExpr.get()));
    return kvThis;
  }
  CKeltorValue* kvBaseValue = kvBaseLiteral->GetValue();
  if (!KV_CHECK_NOT_NULL(kvBaseValue)) return nullptr;
  if (!keltor::CanCallToOptimizeQuery(kvBaseValue)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Not allowed to call to optimize a query: %s", DebugCStr(kvBaseValue));
    return kvThis;
  }
  CKeltorArray arrArgs(GetPool(), m_nNumArgs);
  for (int32_t nArg = 0; nArg < m_nNumArgs; ++nArg) {
    auto* kvArgLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(m_arrArgs[nArg]);
    if (!kvArgLiteral) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Not a literal: %s", DebugCStr(m_arrArgs[nArg].get()));
      return kvThis;
    }
    CKeltorValue* kvArgValue = kvArgLiteral->GetValue();
    if (!KV_CHECK_NOT_NULL(kvArgValue)) return nullptr;
    // An object can change after the fold; the call must see it as it is then.
    if (KeltorCast<CZTObject>(kvArgValue)) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Mutable argument: %s", DebugCStr(kvArgValue));
      return kvThis;
    }
    arrArgs[nArg] = kvArgValue;
  }
  KeltorValuePtr kvResult = keltor::Call(kvBaseValue, nullptr, nullptr, arrArgs);
  if (KeltorIsFailure(kvResult)) {
    LogErrorIn("kvResult", FailureText(kvResult.get()).c_str());
    return kvThis;
  }
  KeltorPtr<CKVQueryExpr_Literal> kvOptimizedExpr =
      CKVQueryExpr_Literal::Create(m_objParseContext, kvResult.get(), this);
  if (!kvOptimizedExpr) {
    LogCheck("Creation of %s failed in %s", "kvOptimizedExpr");
    return nullptr;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Optimized %s => %s", DebugCStr(this), DebugCStr(kvOptimizedExpr.get()));
  return kvOptimizedExpr;
}

KeltorValuePtr CKVQueryExpr_Call::AnalyzeResult(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  KeltorValuePtr kvUnknown(GetPool()->GetUnknownTypeWrapper());
  auto* kvBaseLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(m_kvBaseExpr);
  if (!kvBaseLiteral) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "%s is not a literal query.", DebugCStr(m_kvBaseExpr.get()));
    return kvUnknown;
  }
  CKeltorValue* kvQuery = kvBaseLiteral->GetValue();
  if (!KV_CHECK_NOT_NULL(kvQuery)) return nullptr;
  if (!kvQuery->Implements<CKeltorQueryInterface>()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Not a query: %s", DebugCStr(kvQuery));
    return kvUnknown;
  }
  KeltorPtr<CKVTuple> kvArgTypes = m_nNumArgs > 0 ? CKVTuple::Create(GetPool(), m_nNumArgs) : nullptr;
  for (int32_t nArg = 0; nArg < m_nNumArgs; ++nArg) {
    KeltorValuePtr kvArgType =
        m_arrArgs[nArg] ? m_arrArgs[nArg]->AnalyzeResult(kvSelf, kvVarNameSpace) : KeltorValuePtr();
    if (!KV_CHECK_NOT_NULL_AS(kvArgType, "arrArgs[nArg]")) return nullptr;
    if (kvArgTypes) kvArgTypes->SetTupleValue(nArg, kvArgType.get());
  }
  return keltor::AnalyzeQueryResult(kvQuery, kvUnknown.get(), kvVarNameSpace, kvArgTypes.get());
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_Call::CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                              CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (m_nNumArgsSet != m_nNumArgs) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Tried to create an instance when only %d of %d arguments had been set in %s", m_nNumArgsSet, m_nNumArgs,
           DebugCStr(this));
    return nullptr;
  }
  return CKVQueryExprInst_Call::Create(GetPool(), this, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
}

// ---- Live instance

const CKeltorTypeData* CKVQueryExprInst_Call::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_Call> s_typeData("QueryExprInst_Call",
                                                               CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_Call::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) {
    zt_LogCreationFailed("kvType");
    return nullptr;
  }
  kvType->AddInterface<CKeltorQueryArgsImpl<CKVQueryExprInst_Call>>();
  return kvType;
}

KeltorPtr<CKVQueryExprInst_Call> CKVQueryExprInst_Call::Create(CKeltorPool* pPool, CKVQueryExpr_Call* kvExpr,
                                                               CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                               CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvExpr)) return nullptr;
  KeltorPtr<CKVQueryExprInst_Call> kvValue =
      NewBoundExprInst<CKVQueryExprInst_Call>(pPool, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
  if (!kvValue) return nullptr;
  kvValue->m_kvExpr = kvExpr;
  if (kvExpr->GetNumArgs() > 0) {
    kvValue->m_arrArgChildren =
        InstVector(kvExpr->GetNumArgs(), nullptr, CKeltorPoolAllocator<KeltorPtr<CKVQueryExprInst>>(pPool));
  }
  return kvValue;
}

void CKVQueryExprInst_Call::DestroyValue() {
  // A query instance that was never stopped would go on starting and feeding arguments into an
  // instance that is gone.
  if (m_kvQueryInst) CleanupQueryInst();
  m_kvBaseChild = nullptr;
  m_kvBaseValue = nullptr;
  InstVector().swap(m_arrArgChildren);
  CKVQueryExprInst::DestroyValue();
}

KeltorPtr<CKVQueryExpr> CKVQueryExprInst_Call::GetExpr() const { return KeltorPtr<CKVQueryExpr>(m_kvExpr); }

bool CKVQueryExprInst_Call::StartUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  KeltorPtr<CKVQueryExpr> kvBaseExpr = m_kvExpr->GetBaseExpr();
  if (!KV_CHECK_NOT_NULL(kvBaseExpr)) return false;
  if (!kvBaseExpr->StartUpdatingQueryTarget(&m_kvBaseChild, this, CHILD_INDEX_BASE, GetSelf(), GetVarNameSpace())) {
    LogCheck("Call %s failed in %s",
             "kvBaseExpr->StartUpdatingQueryTarget(&m_kvBaseChild, this, CHILD_INDEX_BASE, GetSelf(), "
             "GetVarNameSpace())");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Call::StopUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  KeltorPtr<CKVQueryExpr> kvBaseExpr = m_kvExpr->GetBaseExpr();
  if (!KV_CHECK_NOT_NULL(kvBaseExpr)) return false;
  if (!kvBaseExpr->StopUpdatingQueryTarget(&m_kvBaseChild, this, CHILD_INDEX_BASE)) {
    LogCheck("Call %s failed in %s", "kvBaseExpr->StopUpdatingQueryTarget(&m_kvBaseChild, this, CHILD_INDEX_BASE)");
    return false;
  }
  return true;
}

CKeltorValue* CKVQueryExprInst_Call::GetChildValue(int32_t nChildIndex) {
  if (nChildIndex == CHILD_INDEX_BASE) return m_kvBaseValue.get();
  if (!KV_CHECK_NOT_NULL(m_kvQueryInst)) return nullptr;
  return m_kvQueryInst->GetArgValue(nChildIndex);
}

bool CKVQueryExprInst_Call::SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (nChildIndex == CHILD_INDEX_BASE) {
    if (m_kvBaseValue && m_kvBaseValue->Equals(kvValue)) return true;
    if (!CleanupQueryInst()) {
      LogCheck("Call %s failed in %s", "CleanupQueryInst()");
      return false;
    }
    if (!InitQueryInst(kvValue)) {
      LogCheck("Call %s failed in %s", "InitQueryInst(kvValue)");
      return false;
    }
    return true;
  }
  if (!KV_CHECK_NOT_NULL(m_kvQueryInst)) return false;
  if (!m_kvQueryInst->SetArgValue(nChildIndex, kvValue)) {
    LogCheck("Call %s failed in %s", "m_kvQueryInst->SetArgValue(nChildIndex, kvValue)");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Call::ClearChildValue(int32_t nChildIndex) {
  if (nChildIndex == CHILD_INDEX_BASE) {
    if (!CleanupQueryInst()) {
      LogCheck("Call %s failed in %s", "CleanupQueryInst()");
      return false;
    }
    return true;
  }
  if (!KV_CHECK_NOT_NULL(m_kvQueryInst)) return false;
  if (!m_kvQueryInst->ClearArgValue(nChildIndex)) {
    LogCheck("Call %s failed in %s", "m_kvQueryInst->ClearArgValue(nChildIndex)");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Call::InitQueryInst(CKeltorValue* kvValue) {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!KV_CHECK_AS(m_kvBaseValue == nullptr, "m_kvBaseValue == 0")) return false;
  if (!KV_CHECK_AS(m_kvQueryInst == nullptr, "m_kvQueryInst == 0")) return false;
  if (!kvValue->Implements<CKeltorQueryInterface>()) {
    ReportOutputError("Query interface is not implemented by base value %s", DebugCStr(kvValue));
    return true;
  }
  KeltorValuePtr kvCreated =
      keltor::CreateQueryInstance(kvValue, GetQueryTarget(), GetTargetIndex(), CKeltorArray(GetPool(), {this}));
  KeltorPtr<CKVQueryInst> kvQueryInst(KeltorPtrCast<CKVQueryInst>(kvCreated));
  if (!kvQueryInst) {
    LogCheck("Creation of %s failed in %s", "kvQueryInst");
    return false;
  }
  if (m_kvExpr->IsBaseQueryFromExpr()) {
    if (!kvQueryInst->SetSelf(GetSelf())) {
      LogCheck("Call %s failed in %s", "kvQueryInst->SetSelf(GetSelf())");
      return false;
    }
    if (!kvQueryInst->SetVarNameSpace(GetVarNameSpace())) {
      LogCheck("Call %s failed in %s", "kvQueryInst->SetVarNameSpace(GetVarNameSpace())");
      return false;
    }
  }
  // Recorded before the start: the arguments deliver into the query instance from inside it.
  m_kvBaseValue = kvValue;
  m_kvQueryInst = kvQueryInst;
  if (!kvQueryInst->StartUpdatingQueryTarget()) {
    StopStartedArgs();
    CKVError* kvError = kvQueryInst->GetOutputError();
    ReportOutputError("Call failed: %s", kvError ? DebugCStr(kvError) : "NULL VALUE");
    m_kvBaseValue = nullptr;
    m_kvQueryInst = nullptr;
  }
  return true;
}

void CKVQueryExprInst_Call::StopStartedArgs() {
  // Arguments started before the failure would go on writing into an instance that is gone; their
  // withdrawals still reach it, as it is recorded until they have stopped.
  for (int32_t nArg = 0; nArg < static_cast<int32_t>(m_arrArgChildren.size()); ++nArg) {
    if (!m_arrArgChildren[nArg]) continue;
    KeltorPtr<CKVQueryExpr> kvArgExpr = m_kvExpr->GetArgExpr(nArg);
    if (!kvArgExpr || !kvArgExpr->StopUpdatingQueryTarget(&m_arrArgChildren[nArg], this, nArg)) {
      LogCheck("Call %s failed in %s", "kvArgExpr->StopUpdatingQueryTarget(&m_arrArgChildren[nArg], this, nArg)");
    }
  }
}

bool CKVQueryExprInst_Call::CleanupQueryInst() {
  // Held until its stop has returned: the arguments withdraw into it while it stops.
  KeltorPtr<CKVQueryInst> kvQueryInst = m_kvQueryInst;
  if (kvQueryInst) {
    if (!kvQueryInst->StopUpdatingQueryTarget())
      LogCheck("Call %s failed in %s", "m_kvQueryInst->StopUpdatingQueryTarget()");
  }
  m_kvQueryInst = nullptr;
  m_kvBaseValue = nullptr;
  return true;
}

int32_t CKVQueryExprInst_Call::GetNumQueryArgsImpl() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return 0;
  return m_kvExpr->GetNumArgs();
}

CKVQueryExpr* CKVQueryExprInst_Call::ArgExprFor(int32_t nArgIndex, CKeltorValue* kvQueryInst, const zt::LogSite& site) {
  if (!m_kvExpr) {
    LogCheck("%s is NULL in %s", "m_kvExpr", site);
    return nullptr;
  }
  if (m_arrArgChildren.empty()) {
    LogCheck("%s is NULL in %s", "m_arrArgChildren", site);
    return nullptr;
  }
  if (nArgIndex < 0) {
    LogCheck("%s is false in %s", "nArgIndex >= 0", site);
    return nullptr;
  }
  if (nArgIndex >= m_kvExpr->GetNumArgs()) {
    LogCheck("%s is false in %s", "nArgIndex < m_kvExpr->GetNumArgs()", site);
    return nullptr;
  }
  if (kvQueryInst && !KeltorCast<CKVQueryInst>(kvQueryInst)) {
    LogCheck("%s is false in %s", "KeltorCast<CKVQueryInst>(kvQueryInst)", site);
    return nullptr;
  }
  CKVQueryExpr* kvArgExpr = m_kvExpr->GetArgExpr(nArgIndex).get();
  if (!kvArgExpr) {
    LogCheck("%s is NULL in %s", "kvArgExpr", site);
    return nullptr;
  }
  return kvArgExpr;
}

bool CKVQueryExprInst_Call::StartUpdatingQueryArgImpl(int32_t nArgIndex, CKeltorValue* kvQueryInst) {
  if (!KV_CHECK_HANDED_IN(kvQueryInst)) return false;
  CKVQueryExpr* kvArgExpr = ArgExprFor(nArgIndex, kvQueryInst);
  if (!kvArgExpr) return false;
  if (!kvArgExpr->StartUpdatingQueryTarget(&m_arrArgChildren[nArgIndex], this, nArgIndex, GetSelf(),
                                           GetVarNameSpace())) {
    LogCheck("Call %s failed in %s",
             "kvArgExpr->StartUpdatingQueryTarget(&m_arrArgChildren[nArgIndex], this, nArgIndex, GetSelf(), "
             "GetVarNameSpace())");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Call::StopUpdatingQueryArgImpl(int32_t nArgIndex, CKeltorValue* kvQueryInst) {
  if (!KV_CHECK_HANDED_IN(kvQueryInst)) return false;
  CKVQueryExpr* kvArgExpr = ArgExprFor(nArgIndex, kvQueryInst);
  if (!kvArgExpr) return false;
  if (!kvArgExpr->StopUpdatingQueryTarget(&m_arrArgChildren[nArgIndex], this, nArgIndex)) {
    LogCheck("Call %s failed in %s",
             "kvArgExpr->StopUpdatingQueryTarget(&m_arrArgChildren[nArgIndex], this, nArgIndex)");
    return false;
  }
  return true;
}

void CKVQueryExprInst_Call::WalkQueryTreeChildren(CQueryTreeWalker& rWalker) {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return;
  KeltorPtr<CKVQueryExpr> kvBaseExpr = m_kvExpr->GetBaseExpr();
  if (!KV_CHECK_NOT_NULL(kvBaseExpr)) return;
  const bool bArgEdges = m_kvQueryInst && m_kvQueryInst->HasQueryTreeChildren(this);
  kvBaseExpr->WalkQueryTree(rWalker, m_kvBaseChild.get(), GetSelf(), GetVarNameSpace(), "base",
                            bArgEdges ? 0 : CQueryTreeWalker::FLAG_LAST_CHILD);
  if (m_kvQueryInst) m_kvQueryInst->WalkQueryTree(rWalker, this);
}

void CKVQueryExprInst_Call::WalkQueryTreeArg(CQueryTreeWalker& rWalker, int32_t nArgIndex, bool bLast) {
  CKVQueryExpr* kvArgExpr = ArgExprFor(nArgIndex, nullptr);
  if (!kvArgExpr) return;
  const CZTString strLabel = StringPrintf("arg %d", nArgIndex);
  kvArgExpr->WalkQueryTree(rWalker, m_arrArgChildren[nArgIndex].get(), GetSelf(), GetVarNameSpace(), strLabel.c_str(),
                           bLast ? CQueryTreeWalker::FLAG_LAST_CHILD : 0);
}
