// CKVQueryExpr_BinaryOp ("QueryExpr_BinaryOp"): a comparison or arithmetic operator applied to two
// operands (CQueryBinaryOperator), and its live instance ("QueryExprInst_BinaryOp"), which keeps
// both operand values and applies the operator again whenever one of them changes to a different
// value. The output appears once both operands have delivered and goes when either withdraws.
//
//   KeltorPtr<CKVQueryExpr_BinaryOp> lvSum = CKVQueryExpr_BinaryOp::Create(
//       rContext, *CQueryBinaryOperator::ForTokenType(CQueryToken::TOKEN_TYPE_PLUS), lvA.get(), lvB.get());
#pragma once

#include "virizorave/query/CKVQueryExpr.h"
#include "virizorave/query/CQueryBinaryOperator.h"

class CKVQueryExpr_BinaryOp : public CTmplTypedValue<CKVQueryExpr_BinaryOp, CKVQueryExpr> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // The node keeps its own copy of the operator record.
  static KeltorPtr<CKVQueryExpr_BinaryOp> Create(const CParseContext& rParseContext,
                                                 const CQueryBinaryOperator& rOperator, CKVQueryExpr* lvLeftChildExpr,
                                                 CKVQueryExpr* lvRightChildExpr);

  const CQueryBinaryOperator& GetOperator() const { return m_objOperator; }
  CKVQueryExpr* GetLeftChildExpr() const { return m_lvLeftChildExpr.get(); }
  CKVQueryExpr* GetRightChildExpr() const { return m_lvRightChildExpr.get(); }

  bool GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) override;
  // Two literal operands fold to a literal of the result that still prints as written. A result
  // that is a failure value (1 / 0) is logged and the node stays, with its operands optimised.
  KeltorPtr<CKVQueryExpr> OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* lvSelf,
                                             CKeltorValue* lvVarNameSpace) override;
  // Not analysed: the pool's unknown wrapper.
  KeltorValuePtr AnalyzeResult(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) override;
  // The operator's symbol in the plain form, its word in the others.
  bool ToRawExprString(CZTString& rStrExpr, int32_t eType) override;
  KeltorValuePtr Evaluate(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) override;
  bool GetTreeLabel(CZTString& rStrLabel) override;
  KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue* lvQueryTarget, int32_t nTargetIndex, CKeltorValue* lvSelf,
                                             CKeltorValue* lvVarNameSpace) override;
  void GetShape(CQueryExprShape& rShape) override;
  void DestroyValue() override;

 private:
  CQueryBinaryOperator m_objOperator;
  KeltorPtr<CKVQueryExpr> m_lvLeftChildExpr;
  KeltorPtr<CKVQueryExpr> m_lvRightChildExpr;
};

class CKVQueryExprInst_BinaryOp : public CTmplTypedValue<CKVQueryExprInst_BinaryOp, CKVQueryExprInst> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExprInst_BinaryOp> Create(CKeltorPool* pPool, CKVQueryExpr_BinaryOp* lvExpr,
                                                     CKeltorValue* lvQueryTarget, int32_t nTargetIndex,
                                                     CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace);

  // Starts the left operand, then the right; a right that fails to start stops the left again.
  bool StartUpdatingQueryTarget() override;
  // Stops both operands, the right one even when the left one fails.
  bool StopUpdatingQueryTarget() override;
  CKeltorValue* GetChildValue(int32_t nChildIndex) override;
  bool SetChildValue(int32_t nChildIndex, CKeltorValue* lvValue) override;
  bool ClearChildValue(int32_t nChildIndex) override;
  void WalkQueryTreeChildren(CQueryTreeWalker& rWalker) override;
  KeltorPtr<CKVQueryExpr> GetExpr() const override;
  void DestroyValue() override;

 private:
  CKVQueryExpr_BinaryOp* m_lvExpr = nullptr;
  KeltorPtr<CKVQueryExprInst> m_lvLeftInst;
  KeltorPtr<CKVQueryExprInst> m_lvRightInst;
  KeltorPtr<CKeltorValue> m_lvLeftValue;
  KeltorPtr<CKeltorValue> m_lvRightValue;
};
