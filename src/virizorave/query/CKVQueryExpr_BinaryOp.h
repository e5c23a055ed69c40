// CKVQueryExpr_BinaryOp ("QueryExpr_BinaryOp"): a comparison or arithmetic operator applied to two
// operands (CQueryBinaryOperator), and its live instance ("QueryExprInst_BinaryOp"), which keeps
// both operand values and applies the operator again whenever one of them changes to a different
// value. The output appears once both operands have delivered and goes when either withdraws.
//
//   KeltorPtr<CKVQueryExpr_BinaryOp> kvSum = CKVQueryExpr_BinaryOp::Create(
//       rContext, *CQueryBinaryOperator::ForTokenType(CQueryToken::TOKEN_TYPE_PLUS), kvA.get(), kvB.get());
#pragma once

#include "virizorave/query/CKVQueryExpr.h"
#include "virizorave/query/CQueryBinaryOperator.h"

class CKVQueryExpr_BinaryOp : public CTmplTypedValue<CKVQueryExpr_BinaryOp, CKVQueryExpr> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // The node keeps its own copy of the operator record.
  static KeltorPtr<CKVQueryExpr_BinaryOp> Create(const CParseContext& rParseContext,
                                                 const CQueryBinaryOperator& rOperator, CKVQueryExpr* kvLeftChildExpr,
                                                 CKVQueryExpr* kvRightChildExpr);

  const CQueryBinaryOperator& GetOperator() const { return m_objOperator; }
  CKVQueryExpr* GetLeftChildExpr() const { return m_kvLeftChildExpr.get(); }
  CKVQueryExpr* GetRightChildExpr() const { return m_kvRightChildExpr.get(); }

  bool GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) override;
  // Two literal operands fold to a literal of the result that still prints as written. A result
  // that is a failure value (1 / 0) is logged and the node stays, with its operands optimised.
  KeltorPtr<CKVQueryExpr> OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  // Not analysed: the pool's unknown wrapper.
  KeltorValuePtr AnalyzeResult(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  // The operator's symbol in the plain form, its word in the others.
  bool ToRawExprString(CZTString& rStrExpr, int32_t eType) override;
  KeltorValuePtr Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  bool GetTreeLabel(CZTString& rStrLabel) override;
  KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  void GetShape(CQueryExprShape& rShape) override;
  void DestroyValue() override;

  // One step of a left-nested chain (CQueryExprChain): the operator applied to a left value
  // already computed, and " op right" appended to the left side's text.
  KeltorValuePtr EvaluateWithLeft(KeltorValuePtr kvLeft, CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace);
  bool AppendRightText(CZTString& rStrExpr, int32_t eType);
  void TakeChildren(std::vector<KeltorPtr<CKVQueryExpr>>& rVecChildren);

 private:
  CQueryBinaryOperator m_objOperator;
  KeltorPtr<CKVQueryExpr> m_kvLeftChildExpr;
  KeltorPtr<CKVQueryExpr> m_kvRightChildExpr;
};

class CKVQueryExprInst_BinaryOp : public CTmplTypedValue<CKVQueryExprInst_BinaryOp, CKVQueryExprInst> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExprInst_BinaryOp> Create(CKeltorPool* pPool, CKVQueryExpr_BinaryOp* kvExpr,
                                                     CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                     CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace);

  // Starts the left operand, then the right; a right that fails to start stops the left again.
  bool StartUpdatingQueryTarget() override;
  // Stops both operands, the right one even when the left one fails.
  bool StopUpdatingQueryTarget() override;
  CKeltorValue* GetChildValue(int32_t nChildIndex) override;
  bool SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) override;
  bool ClearChildValue(int32_t nChildIndex) override;
  void WalkQueryTreeChildren(CQueryTreeWalker& rWalker) override;
  KeltorPtr<CKVQueryExpr> GetExpr() const override;
  void DestroyValue() override;

 private:
  CKVQueryExpr_BinaryOp* m_kvExpr = nullptr;
  KeltorPtr<CKVQueryExprInst> m_kvLeftInst;
  KeltorPtr<CKVQueryExprInst> m_kvRightInst;
  KeltorPtr<CKeltorValue> m_kvLeftValue;
  KeltorPtr<CKeltorValue> m_kvRightValue;
};
