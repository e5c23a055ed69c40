#include "virizorave/query/CKVQueryExpr_Or.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/values/CKVBool.h"

namespace {

const char* DebugCStr(const CKeltorValue* lvValue) {
  const char* sz = CKeltorValue::ToSafeDebugCStr(lvValue);
  return sz ? sz : "";
}

}  // namespace

// ---- Node

const CKeltorTypeData* CKVQueryExpr_Or::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_Or> s_typeData("QueryExpr_Or", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_Or::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) zt_LogCreationFailed("lvType");
  return lvType;
}

KeltorPtr<CKVQueryExpr_Or> CKVQueryExpr_Or::Create(const CParseContext& rParseContext, CKVQueryExpr* lvLeftExpr,
                                                   CKVQueryExpr* lvRightExpr) {
  CKeltorPool* pPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvLeftExpr)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvRightExpr)) return nullptr;
  KeltorPtr<CKVQueryExpr_Or> lvOr = pPool->CreateValue<CKVQueryExpr_Or>();
  if (!lvOr) {
    zt_LogCreationFailed("lvOr");
    return nullptr;
  }
  lvOr->m_lvLeftExpr = lvLeftExpr;
  lvOr->m_lvRightExpr = lvRightExpr;
  lvOr->SetParseContext(rParseContext);
  return lvOr;
}

void CKVQueryExpr_Or::DestroyValue() {
  m_lvLeftExpr = nullptr;
  m_lvRightExpr = nullptr;
  CKVQueryExpr::DestroyValue();
}

bool CKVQueryExpr_Or::GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) {
  if (!KV_CHECK_NOT_NULL(m_lvLeftExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_lvRightExpr)) return false;
  rListChildren.push_back(m_lvLeftExpr);
  rListChildren.push_back(m_lvRightExpr);
  return true;
}

bool CKVQueryExpr_Or::AnalyzesAsBool(CKVQueryExpr* lvExpr, CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) {
  KeltorValuePtr lvResult = lvExpr->AnalyzeResult(lvSelf, lvVarNameSpace);
  if (KeltorPtrCast<CKVBool>(lvResult)) return true;
  auto* lvWrapper = KeltorPtrCast<CKVTypeWrapper>(lvResult);
  CKVType* lvBoolType = GetPool()->GetRegisteredType<CKVBool>();
  return lvWrapper && lvBoolType && lvWrapper->GetWrapped() == lvBoolType;
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_Or::FoldTo(KeltorPtr<CKVQueryExpr> lvResult) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Optimized %s => %s", DebugCStr(this), DebugCStr(lvResult.get()));
  return lvResult;
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_Or::FoldToTrue() {
  // Keeps this node as what it was folded from, so the query still prints as written.
  KeltorPtr<CKVQueryExpr_Literal> lvLiteral = CKVQueryExpr_Literal::Create(m_objParseContext, GetPool()->GetTrue(), this);
  if (!lvLiteral) {
    LogCheck("Creation of %s failed in %s", "lvOptimizedExpr");
    return nullptr;
  }
  return FoldTo(lvLiteral);
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_Or::OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* lvSelf,
                                                            CKeltorValue* lvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(lvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(lvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_lvLeftExpr)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_lvRightExpr)) return nullptr;
  KeltorPtr<CKVQueryExpr> lvLeft = m_lvLeftExpr->OptimizeExpression(pOptimizer, lvSelf, lvVarNameSpace);
  if (!KV_CHECK_NOT_NULL_AS(lvLeft, "lvOptimizedLeftExpr")) return nullptr;
  // A literal left side that is true decides alone; the right side is not even optimised.
  KeltorPtr<CKVBool> lvLeftBool;
  if (auto* lvLeftLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(lvLeft)) {
    if (!KV_CHECK_NOT_NULL_AS(lvLeftLiteral->GetValue(), "lvLeftLiteralValue")) return nullptr;
    lvLeftBool = lvLeftLiteral->GetValue()->ToBoolValue();
    if (!lvLeftBool) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
             "Optimized literal value %s for left side could not be converted to a bool in %s",
             DebugCStr(lvLeftLiteral->GetValue()), DebugCStr(this));
    } else if (lvLeftBool->GetValue()) {
      return FoldToTrue();
    }
  }
  KeltorPtr<CKVQueryExpr> lvRight = m_lvRightExpr->OptimizeExpression(pOptimizer, lvSelf, lvVarNameSpace);
  if (!KV_CHECK_NOT_NULL_AS(lvRight, "lvOptimizedRightExpr")) return nullptr;
  KeltorPtr<CKVBool> lvRightBool;
  if (auto* lvRightLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(lvRight)) {
    if (!KV_CHECK_NOT_NULL_AS(lvRightLiteral->GetValue(), "lvRightLiteralValue")) return nullptr;
    lvRightBool = lvRightLiteral->GetValue()->ToBoolValue();
    if (!lvRightBool) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
             "Optimized literal value %s for right side could not be converted to a bool in %s",
             DebugCStr(lvRightLiteral->GetValue()), DebugCStr(this));
    } else if (lvRightBool->GetValue()) {
      // Whatever the left side yields, the Or is true.
      return FoldToTrue();
    }
  }
  // A literal false gives way to the other side only when that side's value is a bool already:
  // "false OR 5" is true, and 5 in its place would change the result.
  if (lvLeftBool && AnalyzesAsBool(lvRight.get(), lvSelf, lvVarNameSpace)) return FoldTo(lvRight);
  if (lvRightBool && AnalyzesAsBool(lvLeft.get(), lvSelf, lvVarNameSpace)) return FoldTo(lvLeft);
  // Not folded (a side that is no bool, or a literal that does not convert): the node stays, and
  // computes the same live as before the optimisation.
  m_lvLeftExpr = lvLeft;
  m_lvRightExpr = lvRight;
  return KeltorPtr<CKVQueryExpr>(this);
}

KeltorValuePtr CKVQueryExpr_Or::AnalyzeResult(CKeltorValue*, CKeltorValue*) {
  return CKVTypeWrapper::CreateForType(GetPool(), GetPool()->GetRegisteredType<CKVBool>());
}

bool CKVQueryExpr_Or::ToRawExprString(CZTString& rStrExpr, int32_t eType) {
  if (!KV_CHECK_NOT_NULL(m_lvLeftExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_lvRightExpr)) return false;
  CZTString strLeftExpr, strRightExpr;
  if (!m_lvLeftExpr->ToExprString(strLeftExpr, eType)) {
    LogCheck("Call %s failed in %s", "m_lvLeftExpr->ToExprString(strLeftExpr, eType)");
    return false;
  }
  if (!m_lvRightExpr->ToExprString(strRightExpr, eType)) {
    LogCheck("Call %s failed in %s", "m_lvRightExpr->ToExprString(strRightExpr, eType)");
    return false;
  }
  rStrExpr = strLeftExpr + " OR " + strRightExpr;
  return true;
}

KeltorValuePtr CKVQueryExpr_Or::Evaluate(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(lvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(lvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_lvLeftExpr)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_lvRightExpr)) return nullptr;
  KeltorValuePtr lvLeftValue = m_lvLeftExpr->Evaluate(lvSelf, lvVarNameSpace);
  if (KeltorIsFailure(lvLeftValue)) {
    LogErrorIn("lvLeftValue", SafeToDebugString(lvLeftValue.get()).c_str());
    return lvLeftValue;
  }
  KeltorPtr<CKVBool> lvLeftBool = lvLeftValue->ToBoolValue();
  if (!lvLeftBool) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to convert left value %s to a bool in %s",
           DebugCStr(lvLeftValue.get()), DebugCStr(this));
  } else if (lvLeftBool->GetValue()) {
    return KeltorValuePtr(GetPool()->GetTrue());
  }
  KeltorValuePtr lvRightValue = m_lvRightExpr->Evaluate(lvSelf, lvVarNameSpace);
  if (KeltorIsFailure(lvRightValue)) {
    LogErrorIn("lvRightValue", SafeToDebugString(lvRightValue.get()).c_str());
    return lvRightValue;
  }
  KeltorPtr<CKVBool> lvRightBool = lvRightValue->ToBoolValue();
  if (!lvRightBool) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to convert right value %s to a bool in %s",
           DebugCStr(lvRightValue.get()), DebugCStr(this));
    return KeltorValuePtr(GetPool()->GetFalse());
  }
  return KeltorValuePtr(GetPool()->GetBool(lvRightBool->GetValue()));
}

bool CKVQueryExpr_Or::GetTreeLabel(CZTString& rStrLabel) {
  rStrLabel = "or";
  return true;
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_Or::CreateInstance(CKeltorValue* lvQueryTarget, int32_t nTargetIndex,
                                                            CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) {
  return CKVQueryExprInst_Or::Create(GetPool(), this, lvQueryTarget, nTargetIndex, lvSelf, lvVarNameSpace);
}

// ---- Live instance

const CKeltorTypeData* CKVQueryExprInst_Or::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_Or> s_typeData("QueryExprInst_Or", CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_Or::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) zt_LogCreationFailed("lvType");
  return lvType;
}

KeltorPtr<CKVQueryExprInst_Or> CKVQueryExprInst_Or::Create(CKeltorPool* pPool, CKVQueryExpr_Or* lvExpr,
                                                           CKeltorValue* lvQueryTarget, int32_t nTargetIndex,
                                                           CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvExpr)) return nullptr;
  KeltorPtr<CKVQueryExprInst_Or> lvValue = pPool->CreateValue<CKVQueryExprInst_Or>();
  if (!lvValue) {
    zt_LogCreationFailed("lvValue");
    return nullptr;
  }
  if (!lvValue->InitExprInst(lvQueryTarget, nTargetIndex, lvSelf, lvVarNameSpace)) {
    zt_LogCallFailed("lvValue->InitExprInst(lvQueryTarget, nTargetIndex, lvSelf, lvVarNameSpace)");
    return nullptr;
  }
  lvValue->m_lvExpr = lvExpr;
  return lvValue;
}

void CKVQueryExprInst_Or::DestroyValue() {
  m_lvRightValue = nullptr;
  m_lvLeftValue = nullptr;
  m_lvRightInst = nullptr;
  m_lvLeftInst = nullptr;
  CKVQueryExprInst::DestroyValue();
}

KeltorPtr<CKVQueryExpr> CKVQueryExprInst_Or::GetExpr() const { return KeltorPtr<CKVQueryExpr>(m_lvExpr); }

bool CKVQueryExprInst_Or::StartUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_lvExpr)) return false;
  CKVQueryExpr* lvLeftExpr = m_lvExpr->GetLeftExpr();
  if (!KV_CHECK_NOT_NULL_AS(lvLeftExpr, "lvLeftExpr")) return false;
  if (!lvLeftExpr->StartUpdatingQueryTarget(&m_lvLeftInst, this, 0, GetSelf(), GetVarNameSpace())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to start updating output value of left expression %s of expression %s in %s.",
           DebugCStr(lvLeftExpr), DebugCStr(m_lvExpr), DebugCStr(this));
    // A value the left side delivered before failing may have started the right side.
    if (m_lvLeftValue) ClearLeftResult();
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Or::StopUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_lvExpr)) return false;
  CKVQueryExpr* lvLeftExpr = m_lvExpr->GetLeftExpr();
  if (!KV_CHECK_NOT_NULL_AS(lvLeftExpr, "lvLeftExpr")) return false;
  bool bStopped = lvLeftExpr->StopUpdatingQueryTarget(&m_lvLeftInst, this, 0);
  if (!bStopped) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to stop updating output value of left expression %s of expression %s in %s.",
           DebugCStr(lvLeftExpr), DebugCStr(m_lvExpr), DebugCStr(this));
  }
  // The stopped left side withdraws its value, which stops the right side; one that did not must
  // not leave the right side writing into this released instance.
  if (m_lvLeftValue && !ClearLeftResult()) bStopped = false;
  return bStopped;
}

CKeltorValue* CKVQueryExprInst_Or::GetChildValue(int32_t nChildIndex) {
  if (nChildIndex == 0) return m_lvLeftValue.get();
  if (nChildIndex == 1) return m_lvRightValue.get();
  LogInvalidChildIndex(nChildIndex);
  return nullptr;
}

bool CKVQueryExprInst_Or::SetChildValue(int32_t nChildIndex, CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return false;
  bool bResult = false;
  KeltorPtr<CKVBool> lvBool = lvValue->ToBoolValue();
  if (lvBool) {
    bResult = lvBool->GetValue();
  } else {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Can't convert %s to a bool in %s", DebugCStr(lvValue), DebugCStr(this));
  }
  CKeltorValue* lvResult = GetPool()->GetBool(bResult);
  if (nChildIndex == 0) {
    const bool bChange = m_lvLeftValue != nullptr;
    if (!(bChange ? ChangeLeftResult(lvValue, bResult) : InitLeftResult(lvValue, bResult))) {
      LogCheck("Call %s failed in %s",
               bChange ? "ChangeLeftResult(lvValue, lvResult)" : "InitLeftResult(lvValue, lvResult)");
      return false;
    }
    return true;
  }
  if (nChildIndex == 1) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Setting output to %s because right value set in %s", DebugCStr(lvResult),
           DebugCStr(this));
    if (!SetOutputValue(lvResult)) {
      LogCheck("Call %s failed in %s", "SetOutputValue(lvResult)");
      return false;
    }
    m_lvRightValue = lvValue;
    return true;
  }
  LogInvalidChildIndex(nChildIndex);
  return false;
}

bool CKVQueryExprInst_Or::StartRight() {
  CKVQueryExpr* lvRightExpr = m_lvExpr->GetRightExpr();
  if (!lvRightExpr->StartUpdatingQueryTarget(&m_lvRightInst, this, 1, GetSelf(), GetVarNameSpace())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to start updating output value of right expression %s of expression %s in %s.",
           DebugCStr(lvRightExpr), DebugCStr(m_lvExpr), DebugCStr(this));
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Or::StopRight() {
  CKVQueryExpr* lvRightExpr = m_lvExpr->GetRightExpr();
  if (!lvRightExpr->StopUpdatingQueryTarget(&m_lvRightInst, this, 1)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to stop updating output value of right expression %s of expression %s in %s.",
           DebugCStr(lvRightExpr), DebugCStr(m_lvExpr), DebugCStr(this));
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Or::InitLeftResult(CKeltorValue* lvValue, bool bResult) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_lvExpr)) return false;
  if (!KV_CHECK_AS(m_lvLeftValue == nullptr, "m_lvLeftValue == NULL")) return false;
  if (!KV_CHECK_NOT_NULL_AS(m_lvExpr->GetRightExpr(), "lvRightExpr")) return false;
  m_lvLeftValue = lvValue;
  m_bLeftResult = bResult;
  if (bResult) return SetOutputValue(GetPool()->GetTrue());
  // The output stays unset until the right side delivers.
  return StartRight();
}

bool CKVQueryExprInst_Or::ChangeLeftResult(CKeltorValue* lvValue, bool bResult) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_lvExpr)) return false;
  if (!KV_CHECK_NOT_NULL_AS(m_lvLeftValue, "m_lvLeftValue")) return false;
  if (!KV_CHECK_NOT_NULL_AS(m_lvExpr->GetRightExpr(), "lvRightExpr")) return false;
  const bool bOldResult = m_bLeftResult;
  m_lvLeftValue = lvValue;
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
  if (!KV_CHECK_NOT_NULL(m_lvExpr)) return false;
  if (!KV_CHECK_NOT_NULL_AS(m_lvLeftValue, "m_lvLeftValue")) return false;
  if (!KV_CHECK_NOT_NULL_AS(m_lvExpr->GetRightExpr(), "lvRightExpr")) return false;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Clearing left result from %d in %s", m_bLeftResult ? 1 : 0,
         DebugCStr(this));
  m_lvLeftValue = nullptr;
  if (m_bLeftResult) return ClearOutputValue();
  // The stopping right side clears the output through ClearChildValue(1).
  return StopRight();
}

bool CKVQueryExprInst_Or::ClearChildValue(int32_t nChildIndex) {
  if (nChildIndex == 0) {
    if (m_lvLeftValue && !ClearLeftResult()) {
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
    m_lvRightValue = nullptr;
    return true;
  }
  LogInvalidChildIndex(nChildIndex);
  return false;
}

void CKVQueryExprInst_Or::WalkQueryTreeChildren(CQueryTreeWalker& rWalker) {
  if (!KV_CHECK_NOT_NULL(m_lvExpr)) return;
  CKVQueryExpr* lvLeftExpr = m_lvExpr->GetLeftExpr();
  CKVQueryExpr* lvRightExpr = m_lvExpr->GetRightExpr();
  if (!KV_CHECK_NOT_NULL_AS(lvLeftExpr, "lvLeftExpr")) return;
  if (!KV_CHECK_NOT_NULL_AS(lvRightExpr, "lvRightExpr")) return;
  if (!m_lvLeftValue || m_bLeftResult) {
    lvLeftExpr->WalkQueryTree(rWalker, m_lvLeftInst.get(), GetSelf(), GetVarNameSpace(), "left",
                              CQueryTreeWalker::FLAG_LAST_CHILD);
    return;
  }
  lvLeftExpr->WalkQueryTree(rWalker, m_lvLeftInst.get(), GetSelf(), GetVarNameSpace(), "left", 0);
  lvRightExpr->WalkQueryTree(rWalker, m_lvRightInst.get(), GetSelf(), GetVarNameSpace(), "right",
                             CQueryTreeWalker::FLAG_LAST_CHILD);
}
