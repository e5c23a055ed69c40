#include "virizorave/query/CKVQueryExpr_Or.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/values/CKVBool.h"

namespace {

const char* DebugCStr(const CKeltorValue* kvValue) {
  const char* sz = CKeltorValue::ToSafeDebugCStr(kvValue);
  return sz ? sz : "";
}

}  // namespace

// ---- Node

const CKeltorTypeData* CKVQueryExpr_Or::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_Or> s_typeData("QueryExpr_Or", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_Or::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExpr_Or> CKVQueryExpr_Or::Create(const CParseContext& rParseContext, CKVQueryExpr* kvLeftExpr,
                                                   CKVQueryExpr* kvRightExpr) {
  CKeltorPool* pPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvLeftExpr)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvRightExpr)) return nullptr;
  KeltorPtr<CKVQueryExpr_Or> kvOr = pPool->CreateValue<CKVQueryExpr_Or>();
  if (!kvOr) {
    zt_LogCreationFailed("kvOr");
    return nullptr;
  }
  kvOr->m_kvLeftExpr = kvLeftExpr;
  kvOr->m_kvRightExpr = kvRightExpr;
  kvOr->SetParseContext(rParseContext);
  return kvOr;
}

void CKVQueryExpr_Or::DestroyValue() {
  m_kvLeftExpr = nullptr;
  m_kvRightExpr = nullptr;
  CKVQueryExpr::DestroyValue();
}

bool CKVQueryExpr_Or::GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) {
  if (!KV_CHECK_NOT_NULL(m_kvLeftExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvRightExpr)) return false;
  rListChildren.push_back(m_kvLeftExpr);
  rListChildren.push_back(m_kvRightExpr);
  return true;
}

bool CKVQueryExpr_Or::AnalyzesAsBool(CKVQueryExpr* kvExpr, CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  KeltorValuePtr kvResult = kvExpr->AnalyzeResult(kvSelf, kvVarNameSpace);
  if (KeltorPtrCast<CKVBool>(kvResult)) return true;
  auto* kvWrapper = KeltorPtrCast<CKVTypeWrapper>(kvResult);
  CKVType* kvBoolType = GetPool()->GetRegisteredType<CKVBool>();
  return kvWrapper && kvBoolType && kvWrapper->GetWrapped() == kvBoolType;
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_Or::FoldTo(KeltorPtr<CKVQueryExpr> kvResult) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Optimized %s => %s", DebugCStr(this), DebugCStr(kvResult.get()));
  return kvResult;
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_Or::FoldToTrue() {
  // Keeps this node as what it was folded from, so the query still prints as written.
  KeltorPtr<CKVQueryExpr_Literal> kvLiteral = CKVQueryExpr_Literal::Create(m_objParseContext, GetPool()->GetTrue(), this);
  if (!kvLiteral) {
    LogCheck("Creation of %s failed in %s", "kvOptimizedExpr");
    return nullptr;
  }
  return FoldTo(kvLiteral);
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_Or::OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                                            CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvLeftExpr)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvRightExpr)) return nullptr;
  KeltorPtr<CKVQueryExpr> kvLeft = m_kvLeftExpr->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace);
  if (!KV_CHECK_NOT_NULL_AS(kvLeft, "kvOptimizedLeftExpr")) return nullptr;
  // A literal left side that is true decides alone; the right side is not even optimised.
  KeltorPtr<CKVBool> kvLeftBool;
  if (auto* kvLeftLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(kvLeft)) {
    if (!KV_CHECK_NOT_NULL_AS(kvLeftLiteral->GetValue(), "kvLeftLiteralValue")) return nullptr;
    kvLeftBool = kvLeftLiteral->GetValue()->ToBoolValue();
    if (!kvLeftBool) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
             "Optimized literal value %s for left side could not be converted to a bool in %s",
             DebugCStr(kvLeftLiteral->GetValue()), DebugCStr(this));
    } else if (kvLeftBool->GetValue()) {
      return FoldToTrue();
    }
  }
  KeltorPtr<CKVQueryExpr> kvRight = m_kvRightExpr->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace);
  if (!KV_CHECK_NOT_NULL_AS(kvRight, "kvOptimizedRightExpr")) return nullptr;
  KeltorPtr<CKVBool> kvRightBool;
  if (auto* kvRightLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(kvRight)) {
    if (!KV_CHECK_NOT_NULL_AS(kvRightLiteral->GetValue(), "kvRightLiteralValue")) return nullptr;
    kvRightBool = kvRightLiteral->GetValue()->ToBoolValue();
    if (!kvRightBool) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
             "Optimized literal value %s for right side could not be converted to a bool in %s",
             DebugCStr(kvRightLiteral->GetValue()), DebugCStr(this));
    } else if (kvRightBool->GetValue()) {
      // Whatever the left side yields, the Or is true.
      return FoldToTrue();
    }
  }
  // A literal false gives way to the other side only when that side's value is a bool already:
  // "false OR 5" is true, and 5 in its place would change the result.
  if (kvLeftBool && AnalyzesAsBool(kvRight.get(), kvSelf, kvVarNameSpace)) return FoldTo(kvRight);
  if (kvRightBool && AnalyzesAsBool(kvLeft.get(), kvSelf, kvVarNameSpace)) return FoldTo(kvLeft);
  // Not folded (a side that is no bool, or a literal that does not convert): the node stays, and
  // computes the same live as before the optimisation.
  m_kvLeftExpr = kvLeft;
  m_kvRightExpr = kvRight;
  return KeltorPtr<CKVQueryExpr>(this);
}

KeltorValuePtr CKVQueryExpr_Or::AnalyzeResult(CKeltorValue*, CKeltorValue*) {
  return CKVTypeWrapper::CreateForType(GetPool(), GetPool()->GetRegisteredType<CKVBool>());
}

bool CKVQueryExpr_Or::ToRawExprString(CZTString& rStrExpr, int32_t eType) {
  if (!KV_CHECK_NOT_NULL(m_kvLeftExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvRightExpr)) return false;
  CZTString strLeftExpr, strRightExpr;
  if (!m_kvLeftExpr->ToExprString(strLeftExpr, eType)) {
    LogCheck("Call %s failed in %s", "m_kvLeftExpr->ToExprString(strLeftExpr, eType)");
    return false;
  }
  if (!m_kvRightExpr->ToExprString(strRightExpr, eType)) {
    LogCheck("Call %s failed in %s", "m_kvRightExpr->ToExprString(strRightExpr, eType)");
    return false;
  }
  rStrExpr = strLeftExpr + " OR " + strRightExpr;
  return true;
}

KeltorValuePtr CKVQueryExpr_Or::Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvLeftExpr)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvRightExpr)) return nullptr;
  KeltorValuePtr kvLeftValue = m_kvLeftExpr->Evaluate(kvSelf, kvVarNameSpace);
  if (KeltorIsFailure(kvLeftValue)) {
    LogErrorIn("kvLeftValue", SafeToDebugString(kvLeftValue.get()).c_str());
    return kvLeftValue;
  }
  KeltorPtr<CKVBool> kvLeftBool = kvLeftValue->ToBoolValue();
  if (!kvLeftBool) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to convert left value %s to a bool in %s",
           DebugCStr(kvLeftValue.get()), DebugCStr(this));
  } else if (kvLeftBool->GetValue()) {
    return KeltorValuePtr(GetPool()->GetTrue());
  }
  KeltorValuePtr kvRightValue = m_kvRightExpr->Evaluate(kvSelf, kvVarNameSpace);
  if (KeltorIsFailure(kvRightValue)) {
    LogErrorIn("kvRightValue", SafeToDebugString(kvRightValue.get()).c_str());
    return kvRightValue;
  }
  KeltorPtr<CKVBool> kvRightBool = kvRightValue->ToBoolValue();
  if (!kvRightBool) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to convert right value %s to a bool in %s",
           DebugCStr(kvRightValue.get()), DebugCStr(this));
    return KeltorValuePtr(GetPool()->GetFalse());
  }
  return KeltorValuePtr(GetPool()->GetBool(kvRightBool->GetValue()));
}

bool CKVQueryExpr_Or::GetTreeLabel(CZTString& rStrLabel) {
  rStrLabel = "or";
  return true;
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_Or::CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                            CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  return CKVQueryExprInst_Or::Create(GetPool(), this, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
}

// ---- Live instance

const CKeltorTypeData* CKVQueryExprInst_Or::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_Or> s_typeData("QueryExprInst_Or", CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_Or::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExprInst_Or> CKVQueryExprInst_Or::Create(CKeltorPool* pPool, CKVQueryExpr_Or* kvExpr,
                                                           CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                           CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvExpr)) return nullptr;
  KeltorPtr<CKVQueryExprInst_Or> kvValue =
      NewBoundExprInst<CKVQueryExprInst_Or>(pPool, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
  if (!kvValue) return nullptr;
  kvValue->m_kvExpr = kvExpr;
  return kvValue;
}

void CKVQueryExprInst_Or::DestroyValue() {
  m_kvRightValue = nullptr;
  m_kvLeftValue = nullptr;
  m_kvRightInst = nullptr;
  m_kvLeftInst = nullptr;
  CKVQueryExprInst::DestroyValue();
}

KeltorPtr<CKVQueryExpr> CKVQueryExprInst_Or::GetExpr() const { return KeltorPtr<CKVQueryExpr>(m_kvExpr); }

bool CKVQueryExprInst_Or::StartUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  CKVQueryExpr* kvLeftExpr = m_kvExpr->GetLeftExpr();
  if (!KV_CHECK_NOT_NULL_AS(kvLeftExpr, "kvLeftExpr")) return false;
  if (!kvLeftExpr->StartUpdatingQueryTarget(&m_kvLeftInst, this, 0, GetSelf(), GetVarNameSpace())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to start updating output value of left expression %s of expression %s in %s.",
           DebugCStr(kvLeftExpr), DebugCStr(m_kvExpr), DebugCStr(this));
    // A value the left side delivered before failing may have started the right side.
    if (m_kvLeftValue) ClearLeftResult();
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Or::StopUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  CKVQueryExpr* kvLeftExpr = m_kvExpr->GetLeftExpr();
  if (!KV_CHECK_NOT_NULL_AS(kvLeftExpr, "kvLeftExpr")) return false;
  bool bStopped = kvLeftExpr->StopUpdatingQueryTarget(&m_kvLeftInst, this, 0);
  if (!bStopped) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to stop updating output value of left expression %s of expression %s in %s.",
           DebugCStr(kvLeftExpr), DebugCStr(m_kvExpr), DebugCStr(this));
  }
  // The stopped left side withdraws its value, which stops the right side; one that did not must
  // not leave the right side writing into this released instance.
  if (m_kvLeftValue && !ClearLeftResult()) bStopped = false;
  return bStopped;
}

CKeltorValue* CKVQueryExprInst_Or::GetChildValue(int32_t nChildIndex) {
  if (nChildIndex == 0) return m_kvLeftValue.get();
  if (nChildIndex == 1) return m_kvRightValue.get();
  LogInvalidChildIndex(nChildIndex);
  return nullptr;
}

bool CKVQueryExprInst_Or::SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  bool bResult = false;
  KeltorPtr<CKVBool> kvBool = kvValue->ToBoolValue();
  if (kvBool) {
    bResult = kvBool->GetValue();
  } else {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Can't convert %s to a bool in %s", DebugCStr(kvValue), DebugCStr(this));
  }
  CKeltorValue* kvResult = GetPool()->GetBool(bResult);
  if (nChildIndex == 0) {
    const bool bChange = m_kvLeftValue != nullptr;
    if (!(bChange ? ChangeLeftResult(kvValue, bResult) : InitLeftResult(kvValue, bResult))) {
      LogCheck("Call %s failed in %s",
               bChange ? "ChangeLeftResult(kvValue, kvResult)" : "InitLeftResult(kvValue, kvResult)");
      return false;
    }
    return true;
  }
  if (nChildIndex == 1) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Setting output to %s because right value set in %s", DebugCStr(kvResult),
           DebugCStr(this));
    if (!SetOutputValue(kvResult)) {
      LogCheck("Call %s failed in %s", "SetOutputValue(kvResult)");
      return false;
    }
    m_kvRightValue = kvValue;
    return true;
  }
  LogInvalidChildIndex(nChildIndex);
  return false;
}

bool CKVQueryExprInst_Or::StartRight() {
  CKVQueryExpr* kvRightExpr = m_kvExpr->GetRightExpr();
  if (!kvRightExpr->StartUpdatingQueryTarget(&m_kvRightInst, this, 1, GetSelf(), GetVarNameSpace())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to start updating output value of right expression %s of expression %s in %s.",
           DebugCStr(kvRightExpr), DebugCStr(m_kvExpr), DebugCStr(this));
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Or::StopRight() {
  CKVQueryExpr* kvRightExpr = m_kvExpr->GetRightExpr();
  if (!kvRightExpr->StopUpdatingQueryTarget(&m_kvRightInst, this, 1)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to stop updating output value of right expression %s of expression %s in %s.",
           DebugCStr(kvRightExpr), DebugCStr(m_kvExpr), DebugCStr(this));
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Or::InitLeftResult(CKeltorValue* kvValue, bool bResult) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!KV_CHECK_AS(m_kvLeftValue == nullptr, "m_kvLeftValue == NULL")) return false;
  if (!KV_CHECK_NOT_NULL_AS(m_kvExpr->GetRightExpr(), "kvRightExpr")) return false;
  m_kvLeftValue = kvValue;
  m_bLeftResult = bResult;
  if (bResult) return SetOutputValue(GetPool()->GetTrue());
  // The output stays unset until the right side delivers.
  return StartRight();
}

bool CKVQueryExprInst_Or::ChangeLeftResult(CKeltorValue* kvValue, bool bResult) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!KV_CHECK_NOT_NULL_AS(m_kvLeftValue, "m_kvLeftValue")) return false;
  if (!KV_CHECK_NOT_NULL_AS(m_kvExpr->GetRightExpr(), "kvRightExpr")) return false;
  const bool bOldResult = m_bLeftResult;
  m_kvLeftValue = kvValue;
  m_bLeftResult = bResult;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Changing left result from %d to %d in %s", bOldResult ? 1 : 0,
         bResult ? 1 : 0, DebugCStr(this));
  if (bOldResult == bResult) return true;
  if (bResult) {
    // The right side's clear reaches the target before the true.
    if (!StopRight()) return false;
    return SetOutputValue(GetPool()->GetTrue());
  }
  // A true output must not stand for the right side's answer while it is being computed.
  if (!ClearOutputValue()) return false;
  return StartRight();
}

bool CKVQueryExprInst_Or::ClearLeftResult() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!KV_CHECK_NOT_NULL_AS(m_kvLeftValue, "m_kvLeftValue")) return false;
  if (!KV_CHECK_NOT_NULL_AS(m_kvExpr->GetRightExpr(), "kvRightExpr")) return false;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Clearing left result from %d in %s", m_bLeftResult ? 1 : 0,
         DebugCStr(this));
  m_kvLeftValue = nullptr;
  if (m_bLeftResult) return ClearOutputValue();
  // The stopping right side clears the output through ClearChildValue(1).
  return StopRight();
}

bool CKVQueryExprInst_Or::ClearChildValue(int32_t nChildIndex) {
  if (nChildIndex == 0) {
    if (m_kvLeftValue && !ClearLeftResult()) {
      LogCheck("Call %s failed in %s", "ClearLeftResult()");
      return false;
    }
    return true;
  }
  if (nChildIndex == 1) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Clearing output because right value cleared in %s", DebugCStr(this));
    if (!ClearOutputValue()) {
      LogCheck("Call %s failed in %s", "ClearOutputValue()");
      return false;
    }
    m_kvRightValue = nullptr;
    return true;
  }
  LogInvalidChildIndex(nChildIndex);
  return false;
}

void CKVQueryExprInst_Or::WalkQueryTreeChildren(CQueryTreeWalker& rWalker) {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return;
  CKVQueryExpr* kvLeftExpr = m_kvExpr->GetLeftExpr();
  CKVQueryExpr* kvRightExpr = m_kvExpr->GetRightExpr();
  if (!KV_CHECK_NOT_NULL_AS(kvLeftExpr, "kvLeftExpr")) return;
  if (!KV_CHECK_NOT_NULL_AS(kvRightExpr, "kvRightExpr")) return;
  if (!m_kvLeftValue || m_bLeftResult) {
    kvLeftExpr->WalkQueryTree(rWalker, m_kvLeftInst.get(), GetSelf(), GetVarNameSpace(), "left",
                              CQueryTreeWalker::FLAG_LAST_CHILD);
    return;
  }
  kvLeftExpr->WalkQueryTree(rWalker, m_kvLeftInst.get(), GetSelf(), GetVarNameSpace(), "left", 0);
  kvRightExpr->WalkQueryTree(rWalker, m_kvRightInst.get(), GetSelf(), GetVarNameSpace(), "right",
                             CQueryTreeWalker::FLAG_LAST_CHILD);
}
