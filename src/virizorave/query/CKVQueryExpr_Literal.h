// CKVQueryExpr_Literal ("QueryExpr_Literal"): a constant of the query text, or the value a subtree
// folded to when optimised. A folded literal keeps the subtree it came from and prints as that, so
// messages and stored text show the query as written:
//
//   KeltorPtr<CKVQueryExpr_Literal> lv = CKVQueryExpr_Literal::Create(rContext, kvSix.get(), kvProduct.get());
//   lv->ToExprStringDebug(str);   // "2 * 3"
//
// It needs no live instance: a start writes the value straight into the target, a stop clears it.
#pragma once

#include "virizorave/query/CKVQueryExpr.h"

class CKVQueryExpr_Literal : public CTmplTypedValue<CKVQueryExpr_Literal, CKVQueryExpr> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // The pool is the context's; kvFoldedExpr may be null.
  static KeltorPtr<CKVQueryExpr_Literal> Create(const CParseContext& rParseContext, CKeltorValue* kvValue,
                                                CKVQueryExpr* kvFoldedExpr);

  CKeltorValue* GetValue() const { return m_kvValue.get(); }
  CKVQueryExpr* GetFoldedExpr() const { return m_kvFoldedExpr.get(); }

  // A literal is not a sub-expression worth counting.
  bool CountSubExprs(CountMap& rCountMap) override;
  bool GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) override;
  KeltorPtr<CKVQueryExpr> OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  // The value itself; self and name space are not looked at.
  KeltorValuePtr AnalyzeResult(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  // The slot is neither read nor written and the live-instance count does not change.
  bool StartUpdatingQueryTarget(KeltorPtr<CKVQueryExprInst>* plvExprInst, CKeltorValue* kvQueryTarget,
                                int32_t nTargetIndex, CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  bool StopUpdatingQueryTarget(KeltorPtr<CKVQueryExprInst>* plvExprInst, CKeltorValue* kvQueryTarget,
                               int32_t nTargetIndex = -1) override;
  bool ToRawExprString(CZTString& rStrExpr, int32_t eType) override;
  KeltorValuePtr Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  bool GetTreeLabel(CZTString& rStrLabel) override;
  void WalkQueryTree(CQueryTreeWalker& rWalker, CKVQueryExprInst* kvExprInst, CKeltorValue* kvSelf,
                     CKeltorValue* kvVarNameSpace, const char* szEdgeLabel, uint32_t nFlags) override;
  // Never used: logs and gives null.
  KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  void GetShape(CQueryExprShape& rShape) override { rShape = CQueryExprShape(); }
  void DestroyValue() override;

 private:
  KeltorPtr<CKeltorValue> m_kvValue;
  KeltorPtr<CKVQueryExpr> m_kvFoldedExpr;
};
