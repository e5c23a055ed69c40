#include "virizorave/query/CKVQueryExpr_UnaryOp.h"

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

const CKeltorTypeData* CKVQueryExpr_UnaryOp::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_UnaryOp> s_typeData("QueryExpr_UnaryOp", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_UnaryOp::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) zt_LogCreationFailed("lvType");
  return lvType;
}

KeltorPtr<CKVQueryExpr_UnaryOp> CKVQueryExpr_UnaryOp::Create(const CParseContext& rParseContext,
                                                             const CQueryUnaryOp& rUnaryOp, CKVQueryExpr* lvChildExpr) {
  CKeltorPool* pPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvChildExpr)) return nullptr;
  KeltorPtr<CKVQueryExpr_UnaryOp> lvUnaryOp = pPool->CreateValue<CKVQueryExpr_UnaryOp>();
  if (!lvUnaryOp) {
    zt_LogCreationFailed("lvUnaryOp");
    return nullptr;
  }
  lvUnaryOp->m_objUnaryOp = rUnaryOp;
  lvUnaryOp->m_lvChildExpr = lvChildExpr;
  lvUnaryOp->SetParseContext(rParseContext);
  return lvUnaryOp;
}

void CKVQueryExpr_UnaryOp::DestroyValue() {
  m_lvChildExpr = nullptr;
  CKVQueryExpr::DestroyValue();
}

bool CKVQueryExpr_UnaryOp::GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) {
  if (!KV_CHECK_NOT_NULL(m_lvChildExpr)) return false;
  rListChildren.push_back(m_lvChildExpr);
  return true;
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_UnaryOp::OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* lvSelf,
                                                                 CKeltorValue* lvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(lvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(lvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_lvChildExpr)) return nullptr;
  KeltorPtr<CKVQueryExpr> lvOptimizedChildExpr = m_lvChildExpr->OptimizeExpression(pOptimizer, lvSelf, lvVarNameSpace);
  if (!KV_CHECK_NOT_NULL(lvOptimizedChildExpr)) return nullptr;
  // The operand is replaced first, so that a folded literal prints through the optimised operand
  // and a fold that fails leaves the node as optimised as it gets.
  m_lvChildExpr = lvOptimizedChildExpr;
  auto* lvChildLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(lvOptimizedChildExpr);
  if (!lvChildLiteral) return KeltorPtr<CKVQueryExpr>(this);
  CKeltorValue* lvChildValue = lvChildLiteral->GetValue();
  if (!KV_CHECK_NOT_NULL(lvChildValue)) return nullptr;
  KeltorValuePtr lvValue = m_objUnaryOp.Apply(lvChildValue);
  if (KeltorIsFailure(lvValue)) {
    // Computed live, the same operand gives the same failure where the author sees it; failing
    // the whole optimisation would lose the rest of the module's.
    LogErrorIn("lvValue", SafeToDebugString(lvValue.get()).c_str());
    return KeltorPtr<CKVQueryExpr>(this);
  }
  KeltorPtr<CKVQueryExpr_Literal> lvOptimizedExpr = CKVQueryExpr_Literal::Create(m_objParseContext, lvValue.get(), this);
  if (!lvOptimizedExpr) {
    LogCheck("Creation of %s failed in %s", "lvOptimizedExpr");
    return nullptr;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Optimized %s => %s", DebugCStr(this), DebugCStr(lvOptimizedExpr.get()));
  return lvOptimizedExpr;
}

KeltorValuePtr CKVQueryExpr_UnaryOp::AnalyzeResult(CKeltorValue*, CKeltorValue*) {
  return KeltorValuePtr(GetPool()->GetUnknownTypeWrapper());
}

bool CKVQueryExpr_UnaryOp::ToRawExprString(CZTString& rStrExpr, int32_t eType) {
  if (!KV_CHECK_NOT_NULL(m_lvChildExpr)) return false;
  CZTString strChild;
  if (!m_lvChildExpr->ToExprString(strChild, eType)) {
    LogCheck("Call %s failed in %s", "m_lvChildExpr->ToExprString(strChild, eType)");
    return false;
  }
  rStrExpr = CZTString(m_objUnaryOp.GetText(eType).c_str()) + strChild;
  return true;
}

KeltorValuePtr CKVQueryExpr_UnaryOp::Evaluate(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(lvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(lvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_lvChildExpr)) return nullptr;
  KeltorValuePtr lvChildValue = m_lvChildExpr->Evaluate(lvSelf, lvVarNameSpace);
  if (KeltorIsFailure(lvChildValue)) {
    LogErrorIn("lvChildValue", SafeToDebugString(lvChildValue.get()).c_str());
    return lvChildValue;
  }
  return m_objUnaryOp.Apply(lvChildValue.get());
}

bool CKVQueryExpr_UnaryOp::GetTreeLabel(CZTString& rStrLabel) {
  rStrLabel = StringPrintf("unary(%s)", m_objUnaryOp.GetSymbol().c_str());
  return true;
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_UnaryOp::CreateInstance(CKeltorValue* lvQueryTarget, int32_t nTargetIndex,
                                                                 CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) {
  return CKVQueryExprInst_UnaryOp::Create(GetPool(), this, lvQueryTarget, nTargetIndex, lvSelf, lvVarNameSpace);
}

// ---- Live instance

const CKeltorTypeData* CKVQueryExprInst_UnaryOp::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_UnaryOp> s_typeData("QueryExprInst_UnaryOp",
                                                                 CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_UnaryOp::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) zt_LogCreationFailed("lvType");
  return lvType;
}

KeltorPtr<CKVQueryExprInst_UnaryOp> CKVQueryExprInst_UnaryOp::Create(CKeltorPool* pPool, CKVQueryExpr_UnaryOp* lvExpr,
                                                                     CKeltorValue* lvQueryTarget, int32_t nTargetIndex,
                                                                     CKeltorValue* lvSelf,
                                                                     CKeltorValue* lvVarNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvExpr)) return nullptr;
  KeltorPtr<CKVQueryExprInst_UnaryOp> lvValue = pPool->CreateValue<CKVQueryExprInst_UnaryOp>();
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

void CKVQueryExprInst_UnaryOp::DestroyValue() {
  m_lvChildValue = nullptr;
  m_lvChild = nullptr;
  CKVQueryExprInst::DestroyValue();
}

KeltorPtr<CKVQueryExpr> CKVQueryExprInst_UnaryOp::GetExpr() const { return KeltorPtr<CKVQueryExpr>(m_lvExpr); }

bool CKVQueryExprInst_UnaryOp::StartUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_lvExpr)) return false;
  CKVQueryExpr* lvChildExpr = m_lvExpr->GetChildExpr();
  if (!KV_CHECK_NOT_NULL(lvChildExpr)) return false;
  if (!lvChildExpr->StartUpdatingQueryTarget(&m_lvChild, this, 0, GetSelf(), GetVarNameSpace())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to start updating output value of child expression %s in %s.",
           DebugCStr(lvChildExpr), DebugCStr(this));
    return false;
  }
  return true;
}

bool CKVQueryExprInst_UnaryOp::StopUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_lvExpr)) return false;
  CKVQueryExpr* lvChildExpr = m_lvExpr->GetChildExpr();
  if (!KV_CHECK_NOT_NULL(lvChildExpr)) return false;
  if (!lvChildExpr->StopUpdatingQueryTarget(&m_lvChild, this, 0)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to stop updating output value of child expression %s in %s.",
           DebugCStr(lvChildExpr), DebugCStr(this));
    return false;
  }
  return true;
}

CKeltorValue* CKVQueryExprInst_UnaryOp::GetChildValue(int32_t nChildIndex) {
  if (!KV_CHECK(nChildIndex == 0)) return nullptr;
  return m_lvChildValue.get();
}

bool CKVQueryExprInst_UnaryOp::SetChildValue(int32_t nChildIndex, CKeltorValue* lvValue) {
  if (!KV_CHECK(nChildIndex == 0)) return false;
  if (!KV_CHECK_HANDED_IN(lvValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_lvExpr)) return false;
  KeltorValuePtr lvOldValue = m_lvChildValue;
  m_lvChildValue = lvValue;
  if (lvOldValue && lvOldValue->Equals(lvValue)) return true;
  KeltorValuePtr lvResult = m_lvExpr->GetUnaryOp().Apply(lvValue);
  if (!KV_CHECK_NOT_NULL(lvResult)) {
    // The previous operand's result must not stand for this operand's.
    if (!ClearOutputValue()) LogCheck("Call %s failed in %s", "ClearOutputValue()");
    return false;
  }
  if (lvResult->IsNotImplemented()) {
    ReportOutputError("%s is not implemented for %s", m_lvExpr->GetUnaryOp().GetWord().c_str(),
                      SafeToDebugString(lvValue).c_str());
    if (!ClearOutputValue()) {
      LogCheck("Call %s failed in %s", "ClearOutputValue()");
      return false;
    }
    return true;
  }
  if (!SetOutputValue(lvResult.get())) {
    LogCheck("Call %s failed in %s", "SetOutputValue(lvResult.get())");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_UnaryOp::ClearChildValue(int32_t nChildIndex) {
  if (!KV_CHECK(nChildIndex == 0)) return false;
  if (!m_lvChildValue) return true;
  if (!ClearOutputValue()) LogCheck("Call %s failed in %s", "ClearOutputValue()");
  m_lvChildValue = nullptr;
  return true;
}

void CKVQueryExprInst_UnaryOp::WalkQueryTreeChildren(CQueryTreeWalker& rWalker) {
  if (!KV_CHECK_NOT_NULL(m_lvExpr)) return;
  CKVQueryExpr* lvChildExpr = m_lvExpr->GetChildExpr();
  if (!KV_CHECK_NOT_NULL(lvChildExpr)) return;
  lvChildExpr->WalkQueryTree(rWalker, m_lvChild.get(), GetSelf(), GetVarNameSpace(), "child",
                             CQueryTreeWalker::FLAG_LAST_CHILD);
}
