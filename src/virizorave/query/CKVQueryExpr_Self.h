// CKVQueryExpr_Self ("QueryExpr_Self"): the value a query runs for, the word "self" of the query
// text. Like the literal it needs no live instance: a start writes the self value into the target.
// Optimised with a known self value it becomes a literal of that value that still prints "self".
#pragma once

#include "virizorave/query/CKVQueryExpr.h"

class CKVQueryExpr_Self : public CTmplTypedValue<CKVQueryExpr_Self, CKVQueryExpr> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExpr_Self> Create(const CParseContext& rParseContext);

  bool CountSubExprs(CountMap& rCountMap) override;
  bool GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) override;
  // A literal of kvSelf, unless kvSelf is missing or only describes a type (a CKVTypeWrapper).
  KeltorPtr<CKVQueryExpr> OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  KeltorValuePtr AnalyzeResult(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  bool StartUpdatingQueryTarget(KeltorPtr<CKVQueryExprInst>* plvExprInst, CKeltorValue* kvQueryTarget,
                                int32_t nTargetIndex, CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  bool StopUpdatingQueryTarget(KeltorPtr<CKVQueryExprInst>* plvExprInst, CKeltorValue* kvQueryTarget,
                               int32_t nTargetIndex = -1) override;
  bool ToRawExprString(CZTString& rStrExpr, int32_t eType) override;
  KeltorValuePtr Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  bool GetTreeLabel(CZTString& rStrLabel) override;
  void WalkQueryTree(CQueryTreeWalker& rWalker, CKVQueryExprInst* kvExprInst, CKeltorValue* kvSelf,
                     CKeltorValue* kvVarNameSpace, const char* szEdgeLabel, uint32_t nFlags) override;
  KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  void GetShape(CQueryExprShape& rShape) override { rShape = CQueryExprShape(); }
};
