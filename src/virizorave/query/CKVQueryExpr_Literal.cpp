#include "virizorave/query/CKVQueryExpr_Literal.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorQueryTargetInterface.h"

const CKeltorTypeData* CKVQueryExpr_Literal::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_Literal> s_typeData("QueryExpr_Literal", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_Literal::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) zt_LogCreationFailed("lvType");
  return lvType;
}

KeltorPtr<CKVQueryExpr_Literal> CKVQueryExpr_Literal::Create(const CParseContext& rParseContext, CKeltorValue* lvValue,
                                                             CKVQueryExpr* lvFoldedExpr) {
  CKeltorPool* lpObjPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvValue)) return nullptr;
  KeltorPtr<CKVQueryExpr_Literal> lvLiteral = lpObjPool->CreateValue<CKVQueryExpr_Literal>();
  if (!lvLiteral) {
    zt_LogCreationFailed("lvLiteral");
    return nullptr;
  }
  lvLiteral->m_lvValue = lvValue;
  lvLiteral->m_lvFoldedExpr = lvFoldedExpr;
  lvLiteral->SetParseContext(rParseContext);
  return lvLiteral;
}

void CKVQueryExpr_Literal::DestroyValue() {
  m_lvValue = nullptr;
  m_lvFoldedExpr = nullptr;
  CKVQueryExpr::DestroyValue();
}

bool CKVQueryExpr_Literal::CountSubExprs(CountMap& /*rCountMap*/) { return true; }

bool CKVQueryExpr_Literal::GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& /*rListChildren*/) { return true; }

KeltorPtr<CKVQueryExpr> CKVQueryExpr_Literal::OptimizeExpression(CQueryOptimizer*, CKeltorValue*, CKeltorValue*) {
  return KeltorPtr<CKVQueryExpr>(this);
}

KeltorValuePtr CKVQueryExpr_Literal::AnalyzeResult(CKeltorValue*, CKeltorValue*) { return m_lvValue; }

KeltorValuePtr CKVQueryExpr_Literal::Evaluate(CKeltorValue*, CKeltorValue*) { return m_lvValue; }

bool CKVQueryExpr_Literal::StartUpdatingQueryTarget(KeltorPtr<CKVQueryExprInst>* /*plvExprInst*/,
                                                    CKeltorValue* lvQueryTarget, int32_t nTargetIndex,
                                                    CKeltorValue* /*lvSelf*/, CKeltorValue* /*lvVarNameSpace*/) {
  if (!KV_CHECK_HANDED_IN(lvQueryTarget)) return false;
  if (!KV_CHECK_NOT_NULL(m_lvValue)) return false;
  if (!keltor::SetQueryTargetValue(lvQueryTarget, nTargetIndex, m_lvValue.get())) {
    LogCheck("Call %s failed in %s", "lvQueryTarget->SetQueryTargetValue(nTargetIndex, m_lvValue)");
    return false;
  }
  return true;
}

bool CKVQueryExpr_Literal::StopUpdatingQueryTarget(KeltorPtr<CKVQueryExprInst>* /*plvExprInst*/,
                                                   CKeltorValue* lvQueryTarget, int32_t nTargetIndex) {
  if (!KV_CHECK_HANDED_IN(lvQueryTarget)) return false;
  if (!KV_CHECK_NOT_NULL(m_lvValue)) return false;
  if (!keltor::ClearQueryTargetValue(lvQueryTarget, nTargetIndex)) {
    LogCheck("Call %s failed in %s", "lvQueryTarget->ClearQueryTargetValue(nTargetIndex)");
    return false;
  }
  return true;
}

bool CKVQueryExpr_Literal::ToRawExprString(CZTString& rStrExpr, int32_t eType) {
  if (m_lvFoldedExpr) return m_lvFoldedExpr->ToExprString(rStrExpr, eType);
  if (!KV_CHECK_NOT_NULL(m_lvValue)) return false;
  KeltorPtr<CKVString> lvStrValue = m_lvValue->ToQueryString(m_objParseContext);
  if (!KV_CHECK_NOT_NULL(lvStrValue)) return false;
  rStrExpr = lvStrValue->GetChars();
  return true;
}

bool CKVQueryExpr_Literal::GetTreeLabel(CZTString& rStrLabel) {
  rStrLabel = "literal";
  return true;
}

void CKVQueryExpr_Literal::WalkQueryTree(CQueryTreeWalker& rWalker, CKVQueryExprInst*, CKeltorValue*, CKeltorValue*,
                                         const char* szEdgeLabel, uint32_t nFlags) {
  AddTreeNode(rWalker, m_lvValue.get(), szEdgeLabel, nFlags | CQueryTreeWalker::FLAG_MARKED_INSTANCE);
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_Literal::CreateInstance(CKeltorValue*, int32_t, CKeltorValue*,
                                                                 CKeltorValue*) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
         "Start and stop updating query are overridden, so this shouldn't have been called in %s", ToSafeDebugCStr());
  return nullptr;
}
