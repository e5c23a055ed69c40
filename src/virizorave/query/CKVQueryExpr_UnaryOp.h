// CKVQueryExpr_UnaryOp ("QueryExpr_UnaryOp"): a prefix operator ("!" or "-", CQueryUnaryOp)
// applied to one operand, and its live instance ("QueryExprInst_UnaryOp"), which applies the
// operator again whenever the operand delivers a different value.
//
//   KeltorPtr<CKVQueryExpr_UnaryOp> kvNot = CKVQueryExpr_UnaryOp::Create(rContext, CQueryUnaryOp::LogicalNot(),
//                                                                        kvIsReady.get());
#pragma once

#include "virizorave/query/CKVQueryExpr.h"
#include "virizorave/query/CQueryUnaryOp.h"

class CKVQueryExpr_UnaryOp : public CTmplTypedValue<CKVQueryExpr_UnaryOp, CKVQueryExpr> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // The node keeps its own copy of the operator record.
  static KeltorPtr<CKVQueryExpr_UnaryOp> Create(const CParseContext& rParseContext, const CQueryUnaryOp& rUnaryOp,
                                                CKVQueryExpr* kvChildExpr);

  const CQueryUnaryOp& GetUnaryOp() const { return m_objUnaryOp; }
  CKVQueryExpr* GetChildExpr() const { return m_kvChildExpr.get(); }

  bool GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) override;
  // A literal operand folds to a literal of the result that still prints as written. A result
  // that is a failure value (!5 when 5 had no bool) is logged and the node stays, with its
  // operand optimised.
  KeltorPtr<CKVQueryExpr> OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  // Not analysed: the pool's unknown wrapper.
  KeltorValuePtr AnalyzeResult(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  // The operator's text right before the operand's, without a space.
  bool ToRawExprString(CZTString& rStrExpr, int32_t eType) override;
  KeltorValuePtr Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  // "unary(!)" or "unary(-)".
  bool GetTreeLabel(CZTString& rStrLabel) override;
  KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  void GetShape(CQueryExprShape& rShape) override { rShape = CQueryExprShape(); }
  void DestroyValue() override;

 private:
  CQueryUnaryOp m_objUnaryOp;
  KeltorPtr<CKVQueryExpr> m_kvChildExpr;
};

// The output is unset until the operand first delivers. An operator that is not implemented for
// the operand reports an output error and clears the output.
class CKVQueryExprInst_UnaryOp : public CTmplTypedValue<CKVQueryExprInst_UnaryOp, CKVQueryExprInst> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExprInst_UnaryOp> Create(CKeltorPool* pPool, CKVQueryExpr_UnaryOp* kvExpr,
                                                    CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                    CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace);

  bool StartUpdatingQueryTarget() override;
  bool StopUpdatingQueryTarget() override;
  CKeltorValue* GetChildValue(int32_t nChildIndex) override;
  // A value equal to the one held changes nothing.
  bool SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) override;
  bool ClearChildValue(int32_t nChildIndex) override;
  void WalkQueryTreeChildren(CQueryTreeWalker& rWalker) override;
  KeltorPtr<CKVQueryExpr> GetExpr() const override;
  void DestroyValue() override;

 private:
  CKVQueryExpr_UnaryOp* m_kvExpr = nullptr;
  KeltorPtr<CKVQueryExprInst> m_kvChild;
  KeltorPtr<CKeltorValue> m_kvChildValue;
};
