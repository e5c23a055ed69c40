#include "virizorave/query/CKVQueryExprJunction.h"

#include "virizorave/query/CQueryExprChain.h"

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

void CKVQueryExprJunction::SetSides(CKVQueryExpr* kvLeftExpr, CKVQueryExpr* kvRightExpr) {
  m_kvLeftExpr = kvLeftExpr;
  m_kvRightExpr = kvRightExpr;
}

void CKVQueryExprJunction::DestroyValue() {
  QueryExprChain::ReleaseChildren(m_kvLeftExpr, m_kvRightExpr);
  CKVQueryExpr::DestroyValue();
}

void CKVQueryExprJunction::TakeChildren(std::vector<KeltorPtr<CKVQueryExpr>>& rVecChildren) {
  rVecChildren.push_back(std::move(m_kvLeftExpr));
  rVecChildren.push_back(std::move(m_kvRightExpr));
  m_kvLeftExpr = nullptr;
  m_kvRightExpr = nullptr;
}

bool CKVQueryExprJunction::GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) {
  if (!KV_CHECK_NOT_NULL(m_kvLeftExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvRightExpr)) return false;
  rListChildren.push_back(m_kvLeftExpr);
  rListChildren.push_back(m_kvRightExpr);
  return true;
}

bool CKVQueryExprJunction::AnalyzesAsBool(CKVQueryExpr* kvExpr, CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  KeltorValuePtr kvResult = kvExpr->AnalyzeResult(kvSelf, kvVarNameSpace);
  if (KeltorPtrCast<CKVBool>(kvResult)) return true;
  auto* kvWrapper = KeltorPtrCast<CKVTypeWrapper>(kvResult);
  CKVType* kvBoolType = GetPool()->GetRegisteredType<CKVBool>();
  return kvWrapper && kvBoolType && kvWrapper->GetWrapped() == kvBoolType;
}

KeltorPtr<CKVQueryExpr> CKVQueryExprJunction::FoldTo(KeltorPtr<CKVQueryExpr> kvResult) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Optimized %s => %s", DebugCStr(this), DebugCStr(kvResult.get()));
  return kvResult;
}

KeltorPtr<CKVQueryExpr> CKVQueryExprJunction::FoldToDecidingValue() {
  // Keeps this node as what it was folded from, so the query still prints as written.
  KeltorPtr<CKVQueryExpr_Literal> kvLiteral =
      CKVQueryExpr_Literal::Create(m_objParseContext, GetPool()->GetBool(GetForm().bDecidingValue), this);
  if (!kvLiteral) {
    LogCheck("Creation of %s failed in %s", GetForm().szFoldedName);
    return nullptr;
  }
  return FoldTo(kvLiteral);
}

KeltorPtr<CKVBool> CKVQueryExprJunction::LiteralBool(const KeltorPtr<CKVQueryExpr>& kvSide, const char* szSide,
                                                     bool& rbFailed) {
  auto* kvLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(kvSide);
  rbFailed = false;
  if (!kvLiteral) return nullptr;
  if (!KV_CHECK_NOT_NULL_AS(kvLiteral->GetValue(), "kvLiteral->GetValue()")) {
    rbFailed = true;
    return nullptr;
  }
  KeltorPtr<CKVBool> kvBool = kvLiteral->GetValue()->ToBoolValue();
  if (!kvBool) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Optimized literal value %s for %s side could not be converted to a bool in %s",
           DebugCStr(kvLiteral->GetValue()), szSide, DebugCStr(this));
  }
  return kvBool;
}

KeltorPtr<CKVQueryExpr> CKVQueryExprJunction::OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                                                 CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvLeftExpr)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvRightExpr)) return nullptr;
  const bool bDeciding = GetForm().bDecidingValue;
  bool bFailed = false;
  KeltorPtr<CKVQueryExpr> kvLeft = m_kvLeftExpr->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace);
  if (!kvLeft) {
    LogCheck("Call %s failed in %s", "m_kvLeftExpr->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace)");
    return nullptr;
  }
  // A literal left side with the deciding value decides alone; the right side is not even optimised.
  KeltorPtr<CKVBool> kvLeftBool = LiteralBool(kvLeft, "left", bFailed);
  if (bFailed) return nullptr;
  if (kvLeftBool && kvLeftBool->GetValue() == bDeciding) return FoldToDecidingValue();
  KeltorPtr<CKVQueryExpr> kvRight = m_kvRightExpr->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace);
  if (!kvRight) {
    LogCheck("Call %s failed in %s", "m_kvRightExpr->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace)");
    return nullptr;
  }
  KeltorPtr<CKVBool> kvRightBool = LiteralBool(kvRight, "right", bFailed);
  if (bFailed) return nullptr;
  // Whatever the left side yields, a deciding right side decides the result.
  if (kvRightBool && kvRightBool->GetValue() == bDeciding) return FoldToDecidingValue();
  // A literal of the other value gives way to the other side only when that side's value is a bool
  // already: "true AND 5" is true, and 5 in its place would change the result.
  if (kvLeftBool && AnalyzesAsBool(kvRight.get(), kvSelf, kvVarNameSpace)) return FoldTo(kvRight);
  if (kvRightBool && AnalyzesAsBool(kvLeft.get(), kvSelf, kvVarNameSpace)) return FoldTo(kvLeft);
  // Not folded (a side that is no bool, or a literal that does not convert): the node stays, and
  // computes the same live as before the optimisation.
  m_kvLeftExpr = kvLeft;
  m_kvRightExpr = kvRight;
  return KeltorPtr<CKVQueryExpr>(this);
}

KeltorValuePtr CKVQueryExprJunction::AnalyzeResult(CKeltorValue*, CKeltorValue*) {
  return CKVTypeWrapper::CreateForType(GetPool(), GetPool()->GetRegisteredType<CKVBool>());
}

bool CKVQueryExprJunction::ToRawExprString(CZTString& rStrExpr, int32_t eType) {
  if (!KV_CHECK_NOT_NULL(m_kvLeftExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvRightExpr)) return false;
  CZTString strLeft;
  if (!QueryExprChain::LeftToExprString(m_kvLeftExpr.get(), strLeft, eType)) {
    LogCheck("Call %s failed in %s", "m_kvLeftExpr->ToExprString(strLeft, eType)");
    return false;
  }
  if (!AppendRightText(strLeft, eType)) return false;
  rStrExpr = std::move(strLeft);
  return true;
}

bool CKVQueryExprJunction::AppendRightText(CZTString& rStrExpr, int32_t eType) {
  if (!KV_CHECK_NOT_NULL(m_kvRightExpr)) return false;
  CZTString strRight;
  if (!m_kvRightExpr->ToExprString(strRight, eType)) {
    LogCheck("Call %s failed in %s", "m_kvRightExpr->ToExprString(strRight, eType)");
    return false;
  }
  rStrExpr += GetForm().szKeyword;
  rStrExpr += strRight;
  return true;
}

KeltorValuePtr CKVQueryExprJunction::Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvLeftExpr)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvRightExpr)) return nullptr;
  return EvaluateWithLeft(QueryExprChain::EvaluateLeft(m_kvLeftExpr.get(), kvSelf, kvVarNameSpace), kvSelf,
                          kvVarNameSpace);
}

KeltorValuePtr CKVQueryExprJunction::EvaluateWithLeft(KeltorValuePtr kvLeft, CKeltorValue* kvSelf,
                                                     CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_NOT_NULL(m_kvRightExpr)) return nullptr;
  const bool bDeciding = GetForm().bDecidingValue;
  if (KeltorIsFailure(kvLeft)) {
    LogErrorIn("kvLeft", SafeToDebugString(kvLeft.get()).c_str());
    return kvLeft;
  }
  KeltorPtr<CKVBool> kvLeftBool = kvLeft->ToBoolValue();
  if (!kvLeftBool) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to convert left value %s to a bool in %s",
           DebugCStr(kvLeft.get()), DebugCStr(this));
  }
  if ((kvLeftBool && kvLeftBool->GetValue()) == bDeciding) return KeltorValuePtr(GetPool()->GetBool(bDeciding));
  KeltorValuePtr kvRight = m_kvRightExpr->Evaluate(kvSelf, kvVarNameSpace);
  if (KeltorIsFailure(kvRight)) {
    LogErrorIn("kvRight", SafeToDebugString(kvRight.get()).c_str());
    return kvRight;
  }
  KeltorPtr<CKVBool> kvRightBool = kvRight->ToBoolValue();
  if (!kvRightBool) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to convert right value %s to a bool in %s",
           DebugCStr(kvRight.get()), DebugCStr(this));
    return KeltorValuePtr(GetPool()->GetFalse());
  }
  return KeltorValuePtr(GetPool()->GetBool(kvRightBool->GetValue()));
}

bool CKVQueryExprJunction::GetTreeLabel(CZTString& rStrLabel) {
  rStrLabel = GetForm().szTreeLabel;
  return true;
}

// ---- Live instance

void CKVQueryExprJunctionInst::DestroyValue() {
  m_kvLeftInst = nullptr;
  m_kvRightInst = nullptr;
  m_kvLeftValue = nullptr;
  m_kvRightValue = nullptr;
  CKVQueryExprInst::DestroyValue();
}

KeltorPtr<CKVQueryExpr> CKVQueryExprJunctionInst::GetExpr() const { return KeltorPtr<CKVQueryExpr>(m_kvExpr); }

bool CKVQueryExprJunctionInst::StartUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  CKVQueryExpr* kvLeftExpr = m_kvExpr->GetLeftExpr();
  if (!KV_CHECK_NOT_NULL_AS(kvLeftExpr, "m_kvExpr->GetLeftExpr()")) return false;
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

bool CKVQueryExprJunctionInst::StopUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  CKVQueryExpr* kvLeftExpr = m_kvExpr->GetLeftExpr();
  if (!KV_CHECK_NOT_NULL_AS(kvLeftExpr, "m_kvExpr->GetLeftExpr()")) return false;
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

CKeltorValue* CKVQueryExprJunctionInst::GetChildValue(int32_t nChildIndex) {
  if (nChildIndex == 0) return m_kvLeftValue.get();
  if (nChildIndex == 1) return m_kvRightValue.get();
  LogInvalidChildIndex(nChildIndex);
  return nullptr;
}

bool CKVQueryExprJunctionInst::SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) {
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

bool CKVQueryExprJunctionInst::SetDecidingOutput() {
  return SetOutputValue(GetPool()->GetBool(m_kvExpr->GetForm().bDecidingValue));
}

bool CKVQueryExprJunctionInst::StartRight() {
  CKVQueryExpr* kvRightExpr = m_kvExpr->GetRightExpr();
  if (!kvRightExpr->StartUpdatingQueryTarget(&m_kvRightInst, this, 1, GetSelf(), GetVarNameSpace())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to start updating output value of right expression %s of expression %s in %s.",
           DebugCStr(kvRightExpr), DebugCStr(m_kvExpr), DebugCStr(this));
    return false;
  }
  return true;
}

bool CKVQueryExprJunctionInst::StopRight() {
  CKVQueryExpr* kvRightExpr = m_kvExpr->GetRightExpr();
  if (!kvRightExpr->StopUpdatingQueryTarget(&m_kvRightInst, this, 1)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to stop updating output value of right expression %s of expression %s in %s.",
           DebugCStr(kvRightExpr), DebugCStr(m_kvExpr), DebugCStr(this));
    return false;
  }
  return true;
}

bool CKVQueryExprJunctionInst::InitLeftResult(CKeltorValue* kvValue, bool bResult) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!KV_CHECK_AS(m_kvLeftValue == nullptr, "m_kvLeftValue == NULL")) return false;
  if (!KV_CHECK_NOT_NULL_AS(m_kvExpr->GetRightExpr(), "m_kvExpr->GetRightExpr()")) return false;
  m_kvLeftValue = kvValue;
  m_bLeftResult = bResult;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Initializing left result to %d in %s", bResult ? 1 : 0, DebugCStr(this));
  if (LeftDecides()) return SetDecidingOutput();
  // The output stays unset until the right side delivers.
  return StartRight();
}

bool CKVQueryExprJunctionInst::ChangeLeftResult(CKeltorValue* kvValue, bool bResult) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvLeftValue)) return false;
  if (!KV_CHECK_NOT_NULL_AS(m_kvExpr->GetRightExpr(), "m_kvExpr->GetRightExpr()")) return false;
  const bool bOldResult = m_bLeftResult;
  m_kvLeftValue = kvValue;
  m_bLeftResult = bResult;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Changing left result from %d to %d in %s", bOldResult ? 1 : 0,
         bResult ? 1 : 0, DebugCStr(this));
  if (bOldResult == bResult) return true;
  if (LeftDecides()) {
    // The right side's clear reaches the target before the deciding value.
    if (!StopRight()) return false;
    return SetDecidingOutput();
  }
  // A deciding output must not stand for the right side's answer while it is being computed.
  if (!ClearOutputValue()) return false;
  return StartRight();
}

bool CKVQueryExprJunctionInst::ClearLeftResult() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvLeftValue)) return false;
  if (!KV_CHECK_NOT_NULL_AS(m_kvExpr->GetRightExpr(), "m_kvExpr->GetRightExpr()")) return false;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Clearing left result from %d in %s", m_bLeftResult ? 1 : 0,
         DebugCStr(this));
  m_kvLeftValue = nullptr;
  if (LeftDecides()) return ClearOutputValue();
  // The stopping right side clears the output through ClearChildValue(1).
  return StopRight();
}

bool CKVQueryExprJunctionInst::ClearChildValue(int32_t nChildIndex) {
  if (nChildIndex == 0) {
    if (m_kvLeftValue && !ClearLeftResult()) {
      LogCheck("Call %s failed in %s", "ClearLeftResult()");
      return false;
    }
    return true;
  }
  if (nChildIndex == 1) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Clearing output because right value cleared in %s", DebugCStr(this));
    const bool bCleared = ClearOutputValue();
    if (!bCleared) LogCheck("Call %s failed in %s", "ClearOutputValue()");
    m_kvRightValue = nullptr;
    return bCleared;
  }
  LogInvalidChildIndex(nChildIndex);
  return false;
}

void CKVQueryExprJunctionInst::WalkQueryTreeChildren(CQueryTreeWalker& rWalker) {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return;
  CKVQueryExpr* kvLeftExpr = m_kvExpr->GetLeftExpr();
  CKVQueryExpr* kvRightExpr = m_kvExpr->GetRightExpr();
  if (!KV_CHECK_NOT_NULL_AS(kvLeftExpr, "m_kvExpr->GetLeftExpr()")) return;
  if (!KV_CHECK_NOT_NULL_AS(kvRightExpr, "m_kvExpr->GetRightExpr()")) return;
  if (!m_kvLeftValue || LeftDecides()) {
    kvLeftExpr->WalkQueryTree(rWalker, m_kvLeftInst.get(), GetSelf(), GetVarNameSpace(), "left",
                              CQueryTreeWalker::FLAG_LAST_CHILD);
    return;
  }
  kvLeftExpr->WalkQueryTree(rWalker, m_kvLeftInst.get(), GetSelf(), GetVarNameSpace(), "left", 0);
  kvRightExpr->WalkQueryTree(rWalker, m_kvRightInst.get(), GetSelf(), GetVarNameSpace(), "right",
                             CQueryTreeWalker::FLAG_LAST_CHILD);
}
