#include "virizorave/query/CKVQueryExpr_BinaryOp.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"

namespace {

const char* DebugCStr(const CKeltorValue* lvValue) {
  const char* sz = CKeltorValue::ToSafeDebugCStr(lvValue);
  return sz ? sz : "";
}

}  // namespace

// ---- Node

const CKeltorTypeData* CKVQueryExpr_BinaryOp::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_BinaryOp> s_typeData("QueryExpr_BinaryOp", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_BinaryOp::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) zt_LogCreationFailed("lvType");
  return lvType;
}

KeltorPtr<CKVQueryExpr_BinaryOp> CKVQueryExpr_BinaryOp::Create(const CParseContext& rParseContext,
                                                               const CQueryBinaryOperator& rOperator,
                                                               CKVQueryExpr* lvLeftChildExpr,
                                                               CKVQueryExpr* lvRightChildExpr) {
  CKeltorPool* pPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvLeftChildExpr)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvRightChildExpr)) return nullptr;
  KeltorPtr<CKVQueryExpr_BinaryOp> lvBinaryOp = pPool->CreateValue<CKVQueryExpr_BinaryOp>();
  if (!lvBinaryOp) {
    zt_LogCreationFailed("lvBinaryOp");
    return nullptr;
  }
  lvBinaryOp->m_objOperator = rOperator;
  lvBinaryOp->m_lvLeftChildExpr = lvLeftChildExpr;
  lvBinaryOp->m_lvRightChildExpr = lvRightChildExpr;
  lvBinaryOp->SetParseContext(rParseContext);
  return lvBinaryOp;
}

void CKVQueryExpr_BinaryOp::DestroyValue() {
  m_lvLeftChildExpr = nullptr;
  m_lvRightChildExpr = nullptr;
  CKVQueryExpr::DestroyValue();
}

bool CKVQueryExpr_BinaryOp::GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) {
  if (!KV_CHECK_NOT_NULL(m_lvLeftChildExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_lvRightChildExpr)) return false;
  rListChildren.push_back(m_lvLeftChildExpr);
  rListChildren.push_back(m_lvRightChildExpr);
  return true;
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_BinaryOp::OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* lvSelf,
                                                                  CKeltorValue* lvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(lvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(lvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_lvLeftChildExpr)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_lvRightChildExpr)) return nullptr;
  KeltorPtr<CKVQueryExpr> lvLeft = m_lvLeftChildExpr->OptimizeExpression(pOptimizer, lvSelf, lvVarNameSpace);
  if (!lvLeft) {
    LogCheck("Call %s failed in %s", "m_lvLeftChildExpr->OptimizeExpression(pOptimizer, lvSelf, lvVarNameSpace)");
    return nullptr;
  }
  KeltorPtr<CKVQueryExpr> lvRight = m_lvRightChildExpr->OptimizeExpression(pOptimizer, lvSelf, lvVarNameSpace);
  if (!lvRight) {
    LogCheck("Call %s failed in %s", "m_lvRightChildExpr->OptimizeExpression(pOptimizer, lvSelf, lvVarNameSpace)");
    return nullptr;
  }
  // The operands are replaced first, so that a folded literal prints through optimised operands
  // and a fold that fails leaves the node as optimised as it gets.
  m_lvLeftChildExpr = lvLeft;
  m_lvRightChildExpr = lvRight;
  auto* lvLeftLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(lvLeft);
  auto* lvRightLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(lvRight);
  if (!lvLeftLiteral || !lvRightLiteral) return KeltorPtr<CKVQueryExpr>(this);

  CKeltorValue* lvLeftValue = lvLeftLiteral->GetValue();
  if (!KV_CHECK_NOT_NULL(lvLeftValue)) return nullptr;
  CKeltorValue* lvRightValue = lvRightLiteral->GetValue();
  if (!KV_CHECK_NOT_NULL(lvRightValue)) return nullptr;
  KeltorValuePtr lvResult = m_objOperator.Apply(GetPool(), lvLeftValue, lvRightValue);
  if (KeltorIsFailure(lvResult)) {
    // Computed live, the same operands give the same failure where the author sees it; failing
    // the whole optimisation would lose the rest of the module's.
    LogErrorIn("lvResult", SafeToDebugString(lvResult.get()).c_str());
    return KeltorPtr<CKVQueryExpr>(this);
  }
  KeltorPtr<CKVQueryExpr_Literal> lvLiteral = CKVQueryExpr_Literal::Create(m_objParseContext, lvResult.get(), this);
  if (!lvLiteral) {
    LogCheck("Creation of %s failed in %s", "lvLiteral");
    return nullptr;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Optimized %s => %s", DebugCStr(this), DebugCStr(lvLiteral.get()));
  return lvLiteral;
}

KeltorValuePtr CKVQueryExpr_BinaryOp::AnalyzeResult(CKeltorValue*, CKeltorValue*) {
  return KeltorValuePtr(GetPool()->GetUnknownTypeWrapper());
}

bool CKVQueryExpr_BinaryOp::ToRawExprString(CZTString& rStrExpr, int32_t eType) {
  if (!KV_CHECK_NOT_NULL(m_lvLeftChildExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_lvRightChildExpr)) return false;
  CZTString strLeft, strRight;
  if (!m_lvLeftChildExpr->ToExprString(strLeft, eType)) {
    LogCheck("Call %s failed in %s", "m_lvLeftChildExpr->ToExprString(strLeft, eType)");
    return false;
  }
  if (!m_lvRightChildExpr->ToExprString(strRight, eType)) {
    LogCheck("Call %s failed in %s", "m_lvRightChildExpr->ToExprString(strRight, eType)");
    return false;
  }
  const std::string& strOperator =
      eType == EXPR_STRING_PLAIN ? m_objOperator.GetSymbol() : m_objOperator.GetWord();
  rStrExpr = strLeft + " " + strOperator.c_str() + " " + strRight;
  return true;
}

KeltorValuePtr CKVQueryExpr_BinaryOp::Evaluate(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(lvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(lvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_lvLeftChildExpr)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_lvRightChildExpr)) return nullptr;
  KeltorValuePtr lvLeft = m_lvLeftChildExpr->Evaluate(lvSelf, lvVarNameSpace);
  if (KeltorIsFailure(lvLeft)) {
    LogErrorIn("lvLeft", SafeToDebugString(lvLeft.get()).c_str());
    return lvLeft;
  }
  KeltorValuePtr lvRight = m_lvRightChildExpr->Evaluate(lvSelf, lvVarNameSpace);
  if (KeltorIsFailure(lvRight)) {
    LogErrorIn("lvRight", SafeToDebugString(lvRight.get()).c_str());
    return lvRight;
  }
  return m_objOperator.Apply(GetPool(), lvLeft.get(), lvRight.get());
}

bool CKVQueryExpr_BinaryOp::GetTreeLabel(CZTString& rStrLabel) {
  rStrLabel = StringPrintf("binary(%s)", m_objOperator.GetSymbol().c_str());
  return true;
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_BinaryOp::CreateInstance(CKeltorValue* lvQueryTarget, int32_t nTargetIndex,
                                                                  CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) {
  return CKVQueryExprInst_BinaryOp::Create(GetPool(), this, lvQueryTarget, nTargetIndex, lvSelf, lvVarNameSpace);
}

void CKVQueryExpr_BinaryOp::GetShape(CQueryExprShape& rShape) {
  rShape = CQueryExprShape();
  rShape.eKind = CQueryExprShape::BINARY_OP;
  rShape.lvLeft = m_lvLeftChildExpr.get();
  rShape.lvRight = m_lvRightChildExpr.get();
  rShape.szOperator = m_objOperator.GetSymbol().c_str();
}

// ---- Live instance

const CKeltorTypeData* CKVQueryExprInst_BinaryOp::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_BinaryOp> s_typeData("QueryExprInst_BinaryOp",
                                                                  CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_BinaryOp::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) zt_LogCreationFailed("lvType");
  return lvType;
}

KeltorPtr<CKVQueryExprInst_BinaryOp> CKVQueryExprInst_BinaryOp::Create(CKeltorPool* pPool, CKVQueryExpr_BinaryOp* lvExpr,
                                                                       CKeltorValue* lvQueryTarget, int32_t nTargetIndex,
                                                                       CKeltorValue* lvSelf,
                                                                       CKeltorValue* lvVarNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvExpr)) return nullptr;
  KeltorPtr<CKVQueryExprInst_BinaryOp> lvValue = pPool->CreateValue<CKVQueryExprInst_BinaryOp>();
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

void CKVQueryExprInst_BinaryOp::DestroyValue() {
  m_lvLeftInst = nullptr;
  m_lvRightInst = nullptr;
  m_lvLeftValue = nullptr;
  m_lvRightValue = nullptr;
  CKVQueryExprInst::DestroyValue();
}

KeltorPtr<CKVQueryExpr> CKVQueryExprInst_BinaryOp::GetExpr() const { return KeltorPtr<CKVQueryExpr>(m_lvExpr); }

bool CKVQueryExprInst_BinaryOp::StartUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_lvExpr)) return false;
  CKVQueryExpr* lvLeftExpr = m_lvExpr->GetLeftChildExpr();
  CKVQueryExpr* lvRightExpr = m_lvExpr->GetRightChildExpr();
  if (!KV_CHECK_NOT_NULL_AS(lvLeftExpr, "m_lvExpr->GetLeftChildExpr()")) return false;
  if (!KV_CHECK_NOT_NULL_AS(lvRightExpr, "m_lvExpr->GetRightChildExpr()")) return false;
  if (!lvLeftExpr->StartUpdatingQueryTarget(&m_lvLeftInst, this, 0, GetSelf(), GetVarNameSpace())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to start updating output value of left child expression %s in %s.",
           DebugCStr(lvLeftExpr), DebugCStr(this));
    return false;
  }
  if (!lvRightExpr->StartUpdatingQueryTarget(&m_lvRightInst, this, 1, GetSelf(), GetVarNameSpace())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to start updating output value of right child expression %s in %s.", DebugCStr(lvRightExpr),
           DebugCStr(this));
    // The owner drops this instance: the left operand must not go on writing into it.
    if (!lvLeftExpr->StopUpdatingQueryTarget(&m_lvLeftInst, this, 0)) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
             "Failed to stop updating output value of left child expression %s in %s.", DebugCStr(lvLeftExpr),
             DebugCStr(this));
    }
    return false;
  }
  return true;
}

bool CKVQueryExprInst_BinaryOp::StopUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_lvExpr)) return false;
  CKVQueryExpr* lvLeftExpr = m_lvExpr->GetLeftChildExpr();
  CKVQueryExpr* lvRightExpr = m_lvExpr->GetRightChildExpr();
  if (!KV_CHECK_NOT_NULL_AS(lvLeftExpr, "m_lvExpr->GetLeftChildExpr()")) return false;
  if (!KV_CHECK_NOT_NULL_AS(lvRightExpr, "m_lvExpr->GetRightChildExpr()")) return false;
  bool bStopped = true;
  if (!lvLeftExpr->StopUpdatingQueryTarget(&m_lvLeftInst, this, 0)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to stop updating output value of left child expression %s in %s.",
           DebugCStr(lvLeftExpr), DebugCStr(this));
    bStopped = false;
  }
  // Stopped even after a failure on the left: this instance is released after its stop.
  if (!lvRightExpr->StopUpdatingQueryTarget(&m_lvRightInst, this, 1)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to stop updating output value of right child expression %s in %s.", DebugCStr(lvRightExpr),
           DebugCStr(this));
    bStopped = false;
  }
  return bStopped;
}

CKeltorValue* CKVQueryExprInst_BinaryOp::GetChildValue(int32_t nChildIndex) {
  if (nChildIndex == 0) return m_lvLeftValue.get();
  if (nChildIndex == 1) return m_lvRightValue.get();
  LogInvalidChildIndex(nChildIndex);
  return nullptr;
}

bool CKVQueryExprInst_BinaryOp::SetChildValue(int32_t nChildIndex, CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_lvExpr)) return false;
  if (nChildIndex != 0 && nChildIndex != 1) {
    LogInvalidChildIndex(nChildIndex);
    return false;
  }
  KeltorValuePtr& rlvSlot = nChildIndex == 0 ? m_lvLeftValue : m_lvRightValue;
  KeltorValuePtr lvPrevious = rlvSlot;
  rlvSlot = lvValue;
  if (lvPrevious && lvPrevious->Equals(lvValue)) return true;
  if (!m_lvLeftValue || !m_lvRightValue) return true;

  KeltorValuePtr lvResult = m_lvExpr->GetOperator().Apply(GetPool(), m_lvLeftValue.get(), m_lvRightValue.get());
  if (!KV_CHECK_NOT_NULL(lvResult)) return false;
  if (lvResult->IsNotImplemented()) {
    if (!ClearOutputValue()) {
      LogCheck("Call %s failed in %s", "ClearOutputValue()");
      return false;
    }
    // A null operand is a value still on its way, not the author's mistake.
    if (!m_lvLeftValue->IsNull() && !m_lvRightValue->IsNull()) {
      ReportOutputError("%s is not implemented for %s and %s", m_lvExpr->GetOperator().GetWord().c_str(),
                        SafeToDebugString(m_lvLeftValue.get()).c_str(),
                        SafeToDebugString(m_lvRightValue.get()).c_str());
    }
    return true;
  }
  if (!SetOutputValue(lvResult.get())) {
    LogCheck("Call %s failed in %s", "SetOutputValue(lvResult)");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_BinaryOp::ClearChildValue(int32_t nChildIndex) {
  if (nChildIndex != 0 && nChildIndex != 1) {
    LogInvalidChildIndex(nChildIndex);
    return false;
  }
  (nChildIndex == 0 ? m_lvLeftValue : m_lvRightValue) = nullptr;
  if (!ClearOutputValue()) {
    LogCheck("Call %s failed in %s", "ClearOutputValue()");
    return false;
  }
  return true;
}

void CKVQueryExprInst_BinaryOp::WalkQueryTreeChildren(CQueryTreeWalker& rWalker) {
  if (!KV_CHECK_NOT_NULL(m_lvExpr)) return;
  CKVQueryExpr* lvLeftExpr = m_lvExpr->GetLeftChildExpr();
  CKVQueryExpr* lvRightExpr = m_lvExpr->GetRightChildExpr();
  if (!KV_CHECK_NOT_NULL_AS(lvLeftExpr, "m_lvExpr->GetLeftChildExpr()")) return;
  if (!KV_CHECK_NOT_NULL_AS(lvRightExpr, "m_lvExpr->GetRightChildExpr()")) return;
  lvLeftExpr->WalkQueryTree(rWalker, m_lvLeftInst.get(), GetSelf(), GetVarNameSpace(), "left", 0);
  lvRightExpr->WalkQueryTree(rWalker, m_lvRightInst.get(), GetSelf(), GetVarNameSpace(), "right",
                             CQueryTreeWalker::FLAG_LAST_CHILD);
}
