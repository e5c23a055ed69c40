#include "virizorave/query/CKVQueryExpr_Literal.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorQueryTargetInterface.h"

const CKeltorTypeData* CKVQueryExpr_Literal::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_Literal> s_typeData("QueryExpr_Literal", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_Literal::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExpr_Literal> CKVQueryExpr_Literal::Create(const CParseContext& rParseContext, CKeltorValue* kvValue,
                                                             CKVQueryExpr* kvFoldedExpr) {
  CKeltorPool* lpObjPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvValue)) return nullptr;
  KeltorPtr<CKVQueryExpr_Literal> kvLiteral = lpObjPool->CreateValue<CKVQueryExpr_Literal>();
  if (!kvLiteral) {
    zt_LogCreationFailed("kvLiteral");
    return nullptr;
  }
  kvLiteral->m_kvValue = kvValue;
  kvLiteral->m_kvFoldedExpr = kvFoldedExpr;
  kvLiteral->SetParseContext(rParseContext);
  return kvLiteral;
}

void CKVQueryExpr_Literal::DestroyValue() {
  m_kvValue = nullptr;
  m_kvFoldedExpr = nullptr;
  CKVQueryExpr::DestroyValue();
}

bool CKVQueryExpr_Literal::CountSubExprs(CountMap& /*rCountMap*/) { return true; }

bool CKVQueryExpr_Literal::GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& /*rListChildren*/) { return true; }

KeltorPtr<CKVQueryExpr> CKVQueryExpr_Literal::OptimizeExpression(CQueryOptimizer*, CKeltorValue*, CKeltorValue*) {
  return KeltorPtr<CKVQueryExpr>(this);
}

KeltorValuePtr CKVQueryExpr_Literal::AnalyzeResult(CKeltorValue*, CKeltorValue*) { return m_kvValue; }

KeltorValuePtr CKVQueryExpr_Literal::Evaluate(CKeltorValue*, CKeltorValue*) { return m_kvValue; }

bool CKVQueryExpr_Literal::StartUpdatingQueryTarget(KeltorPtr<CKVQueryExprInst>* /*plvExprInst*/,
                                                    CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                    CKeltorValue* /*kvSelf*/, CKeltorValue* /*kvVarNameSpace*/) {
  if (!KV_CHECK_HANDED_IN(kvQueryTarget)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvValue)) return false;
  if (!keltor::SetQueryTargetValue(kvQueryTarget, nTargetIndex, m_kvValue.get())) {
    LogCheck("Call %s failed in %s", "kvQueryTarget->SetQueryTargetValue(nTargetIndex, m_kvValue)");
    return false;
  }
  return true;
}

bool CKVQueryExpr_Literal::StopUpdatingQueryTarget(KeltorPtr<CKVQueryExprInst>* /*plvExprInst*/,
                                                   CKeltorValue* kvQueryTarget, int32_t nTargetIndex) {
  if (!KV_CHECK_HANDED_IN(kvQueryTarget)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvValue)) return false;
  if (!keltor::ClearQueryTargetValue(kvQueryTarget, nTargetIndex)) {
    LogCheck("Call %s failed in %s", "kvQueryTarget->ClearQueryTargetValue(nTargetIndex)");
    return false;
  }
  return true;
}

bool CKVQueryExpr_Literal::ToRawExprString(CZTString& rStrExpr, int32_t eType) {
  if (m_kvFoldedExpr) return m_kvFoldedExpr->ToExprString(rStrExpr, eType);
  if (!KV_CHECK_NOT_NULL(m_kvValue)) return false;
  KeltorPtr<CKVString> kvStrValue = m_kvValue->ToQueryString(m_objParseContext);
  if (!KV_CHECK_NOT_NULL(kvStrValue)) return false;
  rStrExpr = kvStrValue->GetChars();
  return true;
}

bool CKVQueryExpr_Literal::GetTreeLabel(CZTString& rStrLabel) {
  rStrLabel = "literal";
  return true;
}

void CKVQueryExpr_Literal::WalkQueryTree(CQueryTreeWalker& rWalker, CKVQueryExprInst*, CKeltorValue*, CKeltorValue*,
                                         const char* szEdgeLabel, uint32_t nFlags) {
  AddTreeNode(rWalker, m_kvValue.get(), szEdgeLabel, nFlags | CQueryTreeWalker::FLAG_MARKED_INSTANCE);
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_Literal::CreateInstance(CKeltorValue*, int32_t, CKeltorValue*,
                                                                 CKeltorValue*) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
         "Start and stop updating query are overridden, so this shouldn't have been called in %s", ToSafeDebugCStr());
  return nullptr;
}
