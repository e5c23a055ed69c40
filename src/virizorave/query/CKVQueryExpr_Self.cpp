#include "virizorave/query/CKVQueryExpr_Self.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/core/CKeltorQueryTargetInterface.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"

const CKeltorTypeData* CKVQueryExpr_Self::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_Self> s_typeData("QueryExpr_Self", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_Self::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExpr_Self> CKVQueryExpr_Self::Create(const CParseContext& rParseContext) {
  CKeltorPool* pPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  // The pool reports a failed creation itself.
  KeltorPtr<CKVQueryExpr_Self> kvSelfExpr = pPool->CreateValue<CKVQueryExpr_Self>();
  if (!kvSelfExpr) return nullptr;
  kvSelfExpr->SetParseContext(rParseContext);
  return kvSelfExpr;
}

bool CKVQueryExpr_Self::CountSubExprs(CountMap& /*rCountMap*/) { return true; }

bool CKVQueryExpr_Self::GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& /*rListChildren*/) { return true; }

KeltorPtr<CKVQueryExpr> CKVQueryExpr_Self::OptimizeExpression(CQueryOptimizer*, CKeltorValue* kvSelf, CKeltorValue*) {
  if (!kvSelf || KeltorCast<CKVTypeWrapper>(kvSelf)) return KeltorPtr<CKVQueryExpr>(this);
  return CKVQueryExpr_Literal::Create(m_objParseContext, kvSelf, this);
}

KeltorValuePtr CKVQueryExpr_Self::AnalyzeResult(CKeltorValue* kvSelf, CKeltorValue*) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  return KeltorValuePtr(kvSelf);
}

KeltorValuePtr CKVQueryExpr_Self::Evaluate(CKeltorValue* kvSelf, CKeltorValue*) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  return KeltorValuePtr(kvSelf);
}

bool CKVQueryExpr_Self::StartUpdatingQueryTarget(KeltorPtr<CKVQueryExprInst>* /*plvExprInst*/,
                                                 CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                 CKeltorValue* kvSelf, CKeltorValue* /*kvVarNameSpace*/) {
  if (!KV_CHECK_HANDED_IN(kvQueryTarget)) return false;
  if (!KV_CHECK_HANDED_IN(kvSelf)) return false;
  if (!keltor::SetQueryTargetValue(kvQueryTarget, nTargetIndex, kvSelf)) {
    LogCheck("Call %s failed in %s", "kvQueryTarget->SetQueryTargetValue(nTargetIndex, kvSelf)");
    return false;
  }
  return true;
}

bool CKVQueryExpr_Self::StopUpdatingQueryTarget(KeltorPtr<CKVQueryExprInst>* /*plvExprInst*/,
                                                CKeltorValue* kvQueryTarget, int32_t nTargetIndex) {
  if (!KV_CHECK_HANDED_IN(kvQueryTarget)) return false;
  if (!keltor::ClearQueryTargetValue(kvQueryTarget, nTargetIndex)) {
    LogCheck("Call %s failed in %s", "kvQueryTarget->ClearQueryTargetValue(nTargetIndex)");
    return false;
  }
  return true;
}

bool CKVQueryExpr_Self::ToRawExprString(CZTString& rStrExpr, int32_t /*eType*/) {
  rStrExpr = "self";
  return true;
}

bool CKVQueryExpr_Self::GetTreeLabel(CZTString& rStrLabel) {
  rStrLabel = "self";
  return true;
}

void CKVQueryExpr_Self::WalkQueryTree(CQueryTreeWalker& rWalker, CKVQueryExprInst*, CKeltorValue* kvSelf,
                                      CKeltorValue*, const char* szEdgeLabel, uint32_t nFlags) {
  AddTreeNode(rWalker, kvSelf, szEdgeLabel, nFlags | CQueryTreeWalker::FLAG_MARKED_INSTANCE);
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_Self::CreateInstance(CKeltorValue*, int32_t, CKeltorValue*, CKeltorValue*) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
         "Start and stop updating query are overridden, so this shouldn't have been called in %s", ToSafeDebugCStr());
  return nullptr;
}
