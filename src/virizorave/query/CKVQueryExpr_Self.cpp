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
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) zt_LogCreationFailed("lvType");
  return lvType;
}

KeltorPtr<CKVQueryExpr_Self> CKVQueryExpr_Self::Create(const CParseContext& rParseContext) {
  CKeltorPool* pPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  // The pool reports a failed creation itself.
  KeltorPtr<CKVQueryExpr_Self> lvSelfExpr = pPool->CreateValue<CKVQueryExpr_Self>();
  if (!lvSelfExpr) return nullptr;
  lvSelfExpr->SetParseContext(rParseContext);
  return lvSelfExpr;
}

bool CKVQueryExpr_Self::CountSubExprs(CountMap& /*rCountMap*/) { return true; }

bool CKVQueryExpr_Self::GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& /*rListChildren*/) { return true; }

KeltorPtr<CKVQueryExpr> CKVQueryExpr_Self::OptimizeExpression(CQueryOptimizer*, CKeltorValue* lvSelf, CKeltorValue*) {
  if (!lvSelf || KeltorCast<CKVTypeWrapper>(lvSelf)) return KeltorPtr<CKVQueryExpr>(this);
  return CKVQueryExpr_Literal::Create(m_objParseContext, lvSelf, this);
}

KeltorValuePtr CKVQueryExpr_Self::AnalyzeResult(CKeltorValue* lvSelf, CKeltorValue*) {
  if (!KV_CHECK_HANDED_IN(lvSelf)) return nullptr;
  return KeltorValuePtr(lvSelf);
}

KeltorValuePtr CKVQueryExpr_Self::Evaluate(CKeltorValue* lvSelf, CKeltorValue*) {
  if (!KV_CHECK_HANDED_IN(lvSelf)) return nullptr;
  return KeltorValuePtr(lvSelf);
}

bool CKVQueryExpr_Self::StartUpdatingQueryTarget(KeltorPtr<CKVQueryExprInst>* /*plvExprInst*/,
                                                 CKeltorValue* lvQueryTarget, int32_t nTargetIndex,
                                                 CKeltorValue* lvSelf, CKeltorValue* /*lvVarNameSpace*/) {
  if (!KV_CHECK_HANDED_IN(lvQueryTarget)) return false;
  if (!KV_CHECK_HANDED_IN(lvSelf)) return false;
  if (!keltor::SetQueryTargetValue(lvQueryTarget, nTargetIndex, lvSelf)) {
    LogCheck("Call %s failed in %s", "lvQueryTarget->SetQueryTargetValue(nTargetIndex, lvSelf)");
    return false;
  }
  return true;
}

bool CKVQueryExpr_Self::StopUpdatingQueryTarget(KeltorPtr<CKVQueryExprInst>* /*plvExprInst*/,
                                                CKeltorValue* lvQueryTarget, int32_t nTargetIndex) {
  if (!KV_CHECK_HANDED_IN(lvQueryTarget)) return false;
  if (!keltor::ClearQueryTargetValue(lvQueryTarget, nTargetIndex)) {
    LogCheck("Call %s failed in %s", "lvQueryTarget->ClearQueryTargetValue(nTargetIndex)");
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

void CKVQueryExpr_Self::WalkQueryTree(CQueryTreeWalker& rWalker, CKVQueryExprInst*, CKeltorValue* lvSelf,
                                      CKeltorValue*, const char* szEdgeLabel, uint32_t nFlags) {
  AddTreeNode(rWalker, lvSelf, szEdgeLabel, nFlags | CQueryTreeWalker::FLAG_MARKED_INSTANCE);
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_Self::CreateInstance(CKeltorValue*, int32_t, CKeltorValue*, CKeltorValue*) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
         "Start and stop updating query are overridden, so this shouldn't have been called in %s", ToSafeDebugCStr());
  return nullptr;
}
