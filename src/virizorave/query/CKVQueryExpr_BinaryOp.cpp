#include "virizorave/query/CKVQueryExpr_BinaryOp.h"

#include "virizorave/query/CQueryExprChain.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"

namespace {

const char* DebugCStr(const CKeltorValue* kvValue) {
  const char* sz = CKeltorValue::ToSafeDebugCStr(kvValue);
  return sz ? sz : "";
}

}  // namespace

// ---- Node

const CKeltorTypeData* CKVQueryExpr_BinaryOp::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_BinaryOp> s_typeData("QueryExpr_BinaryOp", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_BinaryOp::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExpr_BinaryOp> CKVQueryExpr_BinaryOp::Create(const CParseContext& rParseContext,
                                                               const CQueryBinaryOperator& rOperator,
                                                               CKVQueryExpr* kvLeftChildExpr,
                                                               CKVQueryExpr* kvRightChildExpr) {
  CKeltorPool* pPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvLeftChildExpr)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvRightChildExpr)) return nullptr;
  KeltorPtr<CKVQueryExpr_BinaryOp> kvBinaryOp = pPool->CreateValue<CKVQueryExpr_BinaryOp>();
  if (!kvBinaryOp) {
    zt_LogCreationFailed("kvBinaryOp");
    return nullptr;
  }
  kvBinaryOp->m_objOperator = rOperator;
  kvBinaryOp->m_kvLeftChildExpr = kvLeftChildExpr;
  kvBinaryOp->m_kvRightChildExpr = kvRightChildExpr;
  kvBinaryOp->SetParseContext(rParseContext);
  return kvBinaryOp;
}

void CKVQueryExpr_BinaryOp::DestroyValue() {
  QueryExprChain::ReleaseChildren(m_kvLeftChildExpr, m_kvRightChildExpr);
  CKVQueryExpr::DestroyValue();
}

void CKVQueryExpr_BinaryOp::TakeChildren(std::vector<KeltorPtr<CKVQueryExpr>>& rVecChildren) {
  rVecChildren.push_back(std::move(m_kvLeftChildExpr));
  rVecChildren.push_back(std::move(m_kvRightChildExpr));
  m_kvLeftChildExpr = nullptr;
  m_kvRightChildExpr = nullptr;
}

bool CKVQueryExpr_BinaryOp::GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) {
  if (!KV_CHECK_NOT_NULL(m_kvLeftChildExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvRightChildExpr)) return false;
  rListChildren.push_back(m_kvLeftChildExpr);
  rListChildren.push_back(m_kvRightChildExpr);
  return true;
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_BinaryOp::OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                                                  CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvLeftChildExpr)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvRightChildExpr)) return nullptr;
  KeltorPtr<CKVQueryExpr> kvLeft = m_kvLeftChildExpr->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace);
  if (!kvLeft) {
    LogCheck("Call %s failed in %s", "m_kvLeftChildExpr->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace)");
    return nullptr;
  }
  KeltorPtr<CKVQueryExpr> kvRight = m_kvRightChildExpr->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace);
  if (!kvRight) {
    LogCheck("Call %s failed in %s", "m_kvRightChildExpr->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace)");
    return nullptr;
  }
  // The operands are replaced first, so that a folded literal prints through optimised operands
  // and a fold that fails leaves the node as optimised as it gets.
  m_kvLeftChildExpr = kvLeft;
  m_kvRightChildExpr = kvRight;
  auto* kvLeftLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(kvLeft);
  auto* kvRightLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(kvRight);
  if (!kvLeftLiteral || !kvRightLiteral) return KeltorPtr<CKVQueryExpr>(this);

  CKeltorValue* kvLeftValue = kvLeftLiteral->GetValue();
  if (!KV_CHECK_NOT_NULL(kvLeftValue)) return nullptr;
  CKeltorValue* kvRightValue = kvRightLiteral->GetValue();
  if (!KV_CHECK_NOT_NULL(kvRightValue)) return nullptr;
  KeltorValuePtr kvResult = m_objOperator.Apply(GetPool(), kvLeftValue, kvRightValue);
  if (KeltorIsFailure(kvResult)) {
    // Computed live, the same operands give the same failure where the author sees it; failing
    // the whole optimisation would lose the rest of the module's.
    LogErrorIn("kvResult", SafeToDebugString(kvResult.get()).c_str());
    return KeltorPtr<CKVQueryExpr>(this);
  }
  KeltorPtr<CKVQueryExpr_Literal> kvLiteral = CKVQueryExpr_Literal::Create(m_objParseContext, kvResult.get(), this);
  if (!kvLiteral) {
    LogCheck("Creation of %s failed in %s", "kvLiteral");
    return nullptr;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Optimized %s => %s", DebugCStr(this), DebugCStr(kvLiteral.get()));
  return kvLiteral;
}

KeltorValuePtr CKVQueryExpr_BinaryOp::AnalyzeResult(CKeltorValue*, CKeltorValue*) {
  return KeltorValuePtr(GetPool()->GetUnknownTypeWrapper());
}

bool CKVQueryExpr_BinaryOp::ToRawExprString(CZTString& rStrExpr, int32_t eType) {
  if (!KV_CHECK_NOT_NULL(m_kvLeftChildExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvRightChildExpr)) return false;
  CZTString strLeft;
  if (!QueryExprChain::LeftToExprString(m_kvLeftChildExpr.get(), strLeft, eType)) {
    LogCheck("Call %s failed in %s", "m_kvLeftChildExpr->ToExprString(strLeft, eType)");
    return false;
  }
  if (!AppendRightText(strLeft, eType)) return false;
  rStrExpr = std::move(strLeft);
  return true;
}

bool CKVQueryExpr_BinaryOp::AppendRightText(CZTString& rStrExpr, int32_t eType) {
  if (!KV_CHECK_NOT_NULL(m_kvRightChildExpr)) return false;
  CZTString strRight;
  if (!m_kvRightChildExpr->ToExprString(strRight, eType)) {
    LogCheck("Call %s failed in %s", "m_kvRightChildExpr->ToExprString(strRight, eType)");
    return false;
  }
  const std::string& strOperator =
      eType == EXPR_STRING_PLAIN ? m_objOperator.GetSymbol() : m_objOperator.GetWord();
  rStrExpr += " ";
  rStrExpr += strOperator.c_str();
  rStrExpr += " ";
  rStrExpr += strRight;
  return true;
}

KeltorValuePtr CKVQueryExpr_BinaryOp::Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvLeftChildExpr)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvRightChildExpr)) return nullptr;
  return EvaluateWithLeft(QueryExprChain::EvaluateLeft(m_kvLeftChildExpr.get(), kvSelf, kvVarNameSpace), kvSelf,
                          kvVarNameSpace);
}

KeltorValuePtr CKVQueryExpr_BinaryOp::EvaluateWithLeft(KeltorValuePtr kvLeft, CKeltorValue* kvSelf,
                                                      CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_NOT_NULL(m_kvRightChildExpr)) return nullptr;
  if (KeltorIsFailure(kvLeft)) {
    LogErrorIn("kvLeft", SafeToDebugString(kvLeft.get()).c_str());
    return kvLeft;
  }
  KeltorValuePtr kvRight = m_kvRightChildExpr->Evaluate(kvSelf, kvVarNameSpace);
  if (KeltorIsFailure(kvRight)) {
    LogErrorIn("kvRight", SafeToDebugString(kvRight.get()).c_str());
    return kvRight;
  }
  return m_objOperator.Apply(GetPool(), kvLeft.get(), kvRight.get());
}

bool CKVQueryExpr_BinaryOp::GetTreeLabel(CZTString& rStrLabel) {
  rStrLabel = StringPrintf("binary(%s)", m_objOperator.GetSymbol().c_str());
  return true;
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_BinaryOp::CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                                  CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  return CKVQueryExprInst_BinaryOp::Create(GetPool(), this, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
}

void CKVQueryExpr_BinaryOp::GetShape(CQueryExprShape& rShape) {
  rShape = CQueryExprShape();
  rShape.eKind = CQueryExprShape::BINARY_OP;
  rShape.lvLeft = m_kvLeftChildExpr.get();
  rShape.lvRight = m_kvRightChildExpr.get();
  rShape.szOperator = m_objOperator.GetSymbol().c_str();
}

// ---- Live instance

const CKeltorTypeData* CKVQueryExprInst_BinaryOp::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_BinaryOp> s_typeData("QueryExprInst_BinaryOp",
                                                                  CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_BinaryOp::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExprInst_BinaryOp> CKVQueryExprInst_BinaryOp::Create(CKeltorPool* pPool, CKVQueryExpr_BinaryOp* kvExpr,
                                                                       CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                                       CKeltorValue* kvSelf,
                                                                       CKeltorValue* kvVarNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvExpr)) return nullptr;
  KeltorPtr<CKVQueryExprInst_BinaryOp> kvValue =
      NewBoundExprInst<CKVQueryExprInst_BinaryOp>(pPool, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
  if (!kvValue) return nullptr;
  kvValue->m_kvExpr = kvExpr;
  return kvValue;
}

void CKVQueryExprInst_BinaryOp::DestroyValue() {
  m_kvLeftInst = nullptr;
  m_kvRightInst = nullptr;
  m_kvLeftValue = nullptr;
  m_kvRightValue = nullptr;
  CKVQueryExprInst::DestroyValue();
}

KeltorPtr<CKVQueryExpr> CKVQueryExprInst_BinaryOp::GetExpr() const { return KeltorPtr<CKVQueryExpr>(m_kvExpr); }

bool CKVQueryExprInst_BinaryOp::StartUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  CKVQueryExpr* kvLeftExpr = m_kvExpr->GetLeftChildExpr();
  CKVQueryExpr* kvRightExpr = m_kvExpr->GetRightChildExpr();
  if (!KV_CHECK_NOT_NULL_AS(kvLeftExpr, "m_kvExpr->GetLeftChildExpr()")) return false;
  if (!KV_CHECK_NOT_NULL_AS(kvRightExpr, "m_kvExpr->GetRightChildExpr()")) return false;
  if (!kvLeftExpr->StartUpdatingQueryTarget(&m_kvLeftInst, this, 0, GetSelf(), GetVarNameSpace())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to start updating output value of left child expression %s in %s.",
           DebugCStr(kvLeftExpr), DebugCStr(this));
    return false;
  }
  if (!kvRightExpr->StartUpdatingQueryTarget(&m_kvRightInst, this, 1, GetSelf(), GetVarNameSpace())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to start updating output value of right child expression %s in %s.", DebugCStr(kvRightExpr),
           DebugCStr(this));
    // The owner drops this instance: the left operand must not go on writing into it.
    if (!kvLeftExpr->StopUpdatingQueryTarget(&m_kvLeftInst, this, 0)) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
             "Failed to stop updating output value of left child expression %s in %s.", DebugCStr(kvLeftExpr),
             DebugCStr(this));
    }
    return false;
  }
  return true;
}

bool CKVQueryExprInst_BinaryOp::StopUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  CKVQueryExpr* kvLeftExpr = m_kvExpr->GetLeftChildExpr();
  CKVQueryExpr* kvRightExpr = m_kvExpr->GetRightChildExpr();
  if (!KV_CHECK_NOT_NULL_AS(kvLeftExpr, "m_kvExpr->GetLeftChildExpr()")) return false;
  if (!KV_CHECK_NOT_NULL_AS(kvRightExpr, "m_kvExpr->GetRightChildExpr()")) return false;
  bool bStopped = true;
  if (!kvLeftExpr->StopUpdatingQueryTarget(&m_kvLeftInst, this, 0)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to stop updating output value of left child expression %s in %s.",
           DebugCStr(kvLeftExpr), DebugCStr(this));
    bStopped = false;
  }
  // Stopped even after a failure on the left: this instance is released after its stop.
  if (!kvRightExpr->StopUpdatingQueryTarget(&m_kvRightInst, this, 1)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to stop updating output value of right child expression %s in %s.", DebugCStr(kvRightExpr),
           DebugCStr(this));
    bStopped = false;
  }
  return bStopped;
}

CKeltorValue* CKVQueryExprInst_BinaryOp::GetChildValue(int32_t nChildIndex) {
  if (nChildIndex == 0) return m_kvLeftValue.get();
  if (nChildIndex == 1) return m_kvRightValue.get();
  LogInvalidChildIndex(nChildIndex);
  return nullptr;
}

bool CKVQueryExprInst_BinaryOp::SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (nChildIndex != 0 && nChildIndex != 1) {
    LogInvalidChildIndex(nChildIndex);
    return false;
  }
  KeltorValuePtr& rlvSlot = nChildIndex == 0 ? m_kvLeftValue : m_kvRightValue;
  KeltorValuePtr kvPrevious = rlvSlot;
  rlvSlot = kvValue;
  if (kvPrevious && kvPrevious->Equals(kvValue)) return true;
  if (!m_kvLeftValue || !m_kvRightValue) return true;

  KeltorValuePtr kvResult = m_kvExpr->GetOperator().Apply(GetPool(), m_kvLeftValue.get(), m_kvRightValue.get());
  if (!KV_CHECK_NOT_NULL(kvResult)) return false;
  if (kvResult->IsNotImplemented()) {
    if (!ClearOutputValue()) {
      LogCheck("Call %s failed in %s", "ClearOutputValue()");
      return false;
    }
    // A null operand is a value still on its way, not the author's mistake.
    if (!m_kvLeftValue->IsNull() && !m_kvRightValue->IsNull()) {
      ReportOutputError("%s is not implemented for %s and %s", m_kvExpr->GetOperator().GetWord().c_str(),
                        SafeToDebugString(m_kvLeftValue.get()).c_str(),
                        SafeToDebugString(m_kvRightValue.get()).c_str());
    }
    return true;
  }
  if (!SetOutputValue(kvResult.get())) {
    LogCheck("Call %s failed in %s", "SetOutputValue(kvResult)");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_BinaryOp::ClearChildValue(int32_t nChildIndex) {
  if (nChildIndex != 0 && nChildIndex != 1) {
    LogInvalidChildIndex(nChildIndex);
    return false;
  }
  (nChildIndex == 0 ? m_kvLeftValue : m_kvRightValue) = nullptr;
  if (!ClearOutputValue()) {
    LogCheck("Call %s failed in %s", "ClearOutputValue()");
    return false;
  }
  return true;
}

void CKVQueryExprInst_BinaryOp::WalkQueryTreeChildren(CQueryTreeWalker& rWalker) {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return;
  CKVQueryExpr* kvLeftExpr = m_kvExpr->GetLeftChildExpr();
  CKVQueryExpr* kvRightExpr = m_kvExpr->GetRightChildExpr();
  if (!KV_CHECK_NOT_NULL_AS(kvLeftExpr, "m_kvExpr->GetLeftChildExpr()")) return;
  if (!KV_CHECK_NOT_NULL_AS(kvRightExpr, "m_kvExpr->GetRightChildExpr()")) return;
  kvLeftExpr->WalkQueryTree(rWalker, m_kvLeftInst.get(), GetSelf(), GetVarNameSpace(), "left", 0);
  kvRightExpr->WalkQueryTree(rWalker, m_kvRightInst.get(), GetSelf(), GetVarNameSpace(), "right",
                             CQueryTreeWalker::FLAG_LAST_CHILD);
}
