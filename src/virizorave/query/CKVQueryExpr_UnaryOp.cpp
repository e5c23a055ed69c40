#include "virizorave/query/CKVQueryExpr_UnaryOp.h"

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

const CKeltorTypeData* CKVQueryExpr_UnaryOp::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_UnaryOp> s_typeData("QueryExpr_UnaryOp", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_UnaryOp::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExpr_UnaryOp> CKVQueryExpr_UnaryOp::Create(const CParseContext& rParseContext,
                                                             const CQueryUnaryOp& rUnaryOp, CKVQueryExpr* kvChildExpr) {
  CKeltorPool* pPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvChildExpr)) return nullptr;
  KeltorPtr<CKVQueryExpr_UnaryOp> kvUnaryOp = pPool->CreateValue<CKVQueryExpr_UnaryOp>();
  if (!kvUnaryOp) {
    zt_LogCreationFailed("kvUnaryOp");
    return nullptr;
  }
  kvUnaryOp->m_objUnaryOp = rUnaryOp;
  kvUnaryOp->m_kvChildExpr = kvChildExpr;
  kvUnaryOp->SetParseContext(rParseContext);
  return kvUnaryOp;
}

void CKVQueryExpr_UnaryOp::DestroyValue() {
  m_kvChildExpr = nullptr;
  CKVQueryExpr::DestroyValue();
}

bool CKVQueryExpr_UnaryOp::GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) {
  if (!KV_CHECK_NOT_NULL(m_kvChildExpr)) return false;
  rListChildren.push_back(m_kvChildExpr);
  return true;
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_UnaryOp::OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                                                 CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvChildExpr)) return nullptr;
  KeltorPtr<CKVQueryExpr> kvOptimizedChildExpr = m_kvChildExpr->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace);
  if (!KV_CHECK_NOT_NULL(kvOptimizedChildExpr)) return nullptr;
  // The operand is replaced first, so that a folded literal prints through the optimised operand
  // and a fold that fails leaves the node as optimised as it gets.
  m_kvChildExpr = kvOptimizedChildExpr;
  auto* kvChildLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(kvOptimizedChildExpr);
  if (!kvChildLiteral) return KeltorPtr<CKVQueryExpr>(this);
  CKeltorValue* kvChildValue = kvChildLiteral->GetValue();
  if (!KV_CHECK_NOT_NULL(kvChildValue)) return nullptr;
  KeltorValuePtr kvValue = m_objUnaryOp.Apply(kvChildValue);
  if (KeltorIsFailure(kvValue)) {
    // Computed live, the same operand gives the same failure where the author sees it; failing
    // the whole optimisation would lose the rest of the module's.
    LogErrorIn("kvValue", SafeToDebugString(kvValue.get()).c_str());
    return KeltorPtr<CKVQueryExpr>(this);
  }
  KeltorPtr<CKVQueryExpr_Literal> kvOptimizedExpr = CKVQueryExpr_Literal::Create(m_objParseContext, kvValue.get(), this);
  if (!kvOptimizedExpr) {
    LogCheck("Creation of %s failed in %s", "kvOptimizedExpr");
    return nullptr;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Optimized %s => %s", DebugCStr(this), DebugCStr(kvOptimizedExpr.get()));
  return kvOptimizedExpr;
}

KeltorValuePtr CKVQueryExpr_UnaryOp::AnalyzeResult(CKeltorValue*, CKeltorValue*) {
  return KeltorValuePtr(GetPool()->GetUnknownTypeWrapper());
}

bool CKVQueryExpr_UnaryOp::ToRawExprString(CZTString& rStrExpr, int32_t eType) {
  if (!KV_CHECK_NOT_NULL(m_kvChildExpr)) return false;
  CZTString strChild;
  if (!m_kvChildExpr->ToExprString(strChild, eType)) {
    LogCheck("Call %s failed in %s", "m_kvChildExpr->ToExprString(strChild, eType)");
    return false;
  }
  rStrExpr = CZTString(m_objUnaryOp.GetText(eType).c_str()) + strChild;
  return true;
}

KeltorValuePtr CKVQueryExpr_UnaryOp::Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvChildExpr)) return nullptr;
  KeltorValuePtr kvChildValue = m_kvChildExpr->Evaluate(kvSelf, kvVarNameSpace);
  if (KeltorIsFailure(kvChildValue)) {
    LogErrorIn("kvChildValue", SafeToDebugString(kvChildValue.get()).c_str());
    return kvChildValue;
  }
  return m_objUnaryOp.Apply(kvChildValue.get());
}

bool CKVQueryExpr_UnaryOp::GetTreeLabel(CZTString& rStrLabel) {
  rStrLabel = StringPrintf("unary(%s)", m_objUnaryOp.GetSymbol().c_str());
  return true;
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_UnaryOp::CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                                 CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  return CKVQueryExprInst_UnaryOp::Create(GetPool(), this, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
}

// ---- Live instance

const CKeltorTypeData* CKVQueryExprInst_UnaryOp::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_UnaryOp> s_typeData("QueryExprInst_UnaryOp",
                                                                 CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_UnaryOp::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExprInst_UnaryOp> CKVQueryExprInst_UnaryOp::Create(CKeltorPool* pPool, CKVQueryExpr_UnaryOp* kvExpr,
                                                                     CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                                     CKeltorValue* kvSelf,
                                                                     CKeltorValue* kvVarNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvExpr)) return nullptr;
  KeltorPtr<CKVQueryExprInst_UnaryOp> kvValue =
      NewBoundExprInst<CKVQueryExprInst_UnaryOp>(pPool, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
  if (!kvValue) return nullptr;
  kvValue->m_kvExpr = kvExpr;
  return kvValue;
}

void CKVQueryExprInst_UnaryOp::DestroyValue() {
  m_kvChildValue = nullptr;
  m_kvChild = nullptr;
  CKVQueryExprInst::DestroyValue();
}

KeltorPtr<CKVQueryExpr> CKVQueryExprInst_UnaryOp::GetExpr() const { return KeltorPtr<CKVQueryExpr>(m_kvExpr); }

bool CKVQueryExprInst_UnaryOp::StartUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  CKVQueryExpr* kvChildExpr = m_kvExpr->GetChildExpr();
  if (!KV_CHECK_NOT_NULL(kvChildExpr)) return false;
  if (!kvChildExpr->StartUpdatingQueryTarget(&m_kvChild, this, 0, GetSelf(), GetVarNameSpace())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to start updating output value of child expression %s in %s.",
           DebugCStr(kvChildExpr), DebugCStr(this));
    return false;
  }
  return true;
}

bool CKVQueryExprInst_UnaryOp::StopUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  CKVQueryExpr* kvChildExpr = m_kvExpr->GetChildExpr();
  if (!KV_CHECK_NOT_NULL(kvChildExpr)) return false;
  if (!kvChildExpr->StopUpdatingQueryTarget(&m_kvChild, this, 0)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to stop updating output value of child expression %s in %s.",
           DebugCStr(kvChildExpr), DebugCStr(this));
    return false;
  }
  return true;
}

CKeltorValue* CKVQueryExprInst_UnaryOp::GetChildValue(int32_t nChildIndex) {
  if (!KV_CHECK(nChildIndex == 0)) return nullptr;
  return m_kvChildValue.get();
}

bool CKVQueryExprInst_UnaryOp::SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) {
  if (!KV_CHECK(nChildIndex == 0)) return false;
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  KeltorValuePtr kvOldValue = m_kvChildValue;
  m_kvChildValue = kvValue;
  if (kvOldValue && kvOldValue->Equals(kvValue)) return true;
  KeltorValuePtr kvResult = m_kvExpr->GetUnaryOp().Apply(kvValue);
  if (!KV_CHECK_NOT_NULL(kvResult)) {
    // The previous operand's result must not stand for this operand's.
    if (!ClearOutputValue()) LogCheck("Call %s failed in %s", "ClearOutputValue()");
    return false;
  }
  if (kvResult->IsNotImplemented()) {
    ReportOutputError("%s is not implemented for %s", m_kvExpr->GetUnaryOp().GetWord().c_str(),
                      SafeToDebugString(kvValue).c_str());
    if (!ClearOutputValue()) {
      LogCheck("Call %s failed in %s", "ClearOutputValue()");
      return false;
    }
    return true;
  }
  if (!SetOutputValue(kvResult.get())) {
    LogCheck("Call %s failed in %s", "SetOutputValue(kvResult.get())");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_UnaryOp::ClearChildValue(int32_t nChildIndex) {
  if (!KV_CHECK(nChildIndex == 0)) return false;
  if (!m_kvChildValue) return true;
  if (!ClearOutputValue()) LogCheck("Call %s failed in %s", "ClearOutputValue()");
  m_kvChildValue = nullptr;
  return true;
}

void CKVQueryExprInst_UnaryOp::WalkQueryTreeChildren(CQueryTreeWalker& rWalker) {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return;
  CKVQueryExpr* kvChildExpr = m_kvExpr->GetChildExpr();
  if (!KV_CHECK_NOT_NULL(kvChildExpr)) return;
  kvChildExpr->WalkQueryTree(rWalker, m_kvChild.get(), GetSelf(), GetVarNameSpace(), "child",
                             CQueryTreeWalker::FLAG_LAST_CHILD);
}
