// CKVQueryExpr_And ("QueryExpr_And"): the logical conjunction "a AND b" (also written "&&"), and its
// live instance ("QueryExprInst_And"). The right side runs only while the left side is true, both
// once and live: a false left side costs the right side's data nothing. The result is the pool's
// shared true or false.
//
//   KeltorPtr<CKVQueryExpr_And> lvAnd = CKVQueryExpr_And::Create(rContext, lvIsOwner.get(), lvIsReady.get());
#pragma once

#include "virizorave/query/CKVQueryExpr.h"

class CKVQueryExpr_And : public CTmplTypedValue<CKVQueryExpr_And, CKVQueryExpr> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExpr_And> Create(const CParseContext& rParseContext, CKVQueryExpr* lvLeftExpr,
                                            CKVQueryExpr* lvRightExpr);

  CKVQueryExpr* GetLeftExpr() const { return m_lvLeftExpr.get(); }
  CKVQueryExpr* GetRightExpr() const { return m_lvRightExpr.get(); }

  bool GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) override;
  // A literal false on either side folds to a literal false; a literal true gives way to the other
  // side only when that side analyses as a bool, so folding never changes the result's type. A
  // literal that does not convert to a bool is logged and the node stays.
  KeltorPtr<CKVQueryExpr> OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* lvSelf,
                                             CKeltorValue* lvVarNameSpace) override;
  // The bool type, whatever the operands.
  KeltorValuePtr AnalyzeResult(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) override;
  // "left AND right" in every form.
  bool ToRawExprString(CZTString& rStrExpr, int32_t eType) override;
  KeltorValuePtr Evaluate(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) override;
  bool GetTreeLabel(CZTString& rStrLabel) override;
  KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue* lvQueryTarget, int32_t nTargetIndex, CKeltorValue* lvSelf,
                                             CKeltorValue* lvVarNameSpace) override;
  void GetShape(CQueryExprShape& rShape) override;
  void DestroyValue() override;

 private:
  // True when the expression's analysed result is a bool.
  bool AnalyzesAsBool(CKVQueryExpr* lvExpr, CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace);
  KeltorPtr<CKVQueryExpr> FoldTo(KeltorPtr<CKVQueryExpr> lvResult);
  KeltorPtr<CKVQueryExpr> FoldToFalse();

  KeltorPtr<CKVQueryExpr> m_lvLeftExpr;
  KeltorPtr<CKVQueryExpr> m_lvRightExpr;
};

// States: no left value (output unset); left false (output false, right not running); left true
// (right running, output = the right side's bool once it has delivered). Stopping clears the left
// value, which stops the right side and clears the output.
class CKVQueryExprInst_And : public CTmplTypedValue<CKVQueryExprInst_And, CKVQueryExprInst> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExprInst_And> Create(CKeltorPool* pPool, CKVQueryExpr_And* lvExpr,
                                                CKeltorValue* lvQueryTarget, int32_t nTargetIndex,
                                                CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace);

  // Starts the left side only.
  bool StartUpdatingQueryTarget() override;
  bool StopUpdatingQueryTarget() override;
  CKeltorValue* GetChildValue(int32_t nChildIndex) override;
  // A value that does not convert to a bool counts as false.
  bool SetChildValue(int32_t nChildIndex, CKeltorValue* lvValue) override;
  bool ClearChildValue(int32_t nChildIndex) override;
  void WalkQueryTreeChildren(CQueryTreeWalker& rWalker) override;
  KeltorPtr<CKVQueryExpr> GetExpr() const override;
  void DestroyValue() override;

  bool InitLeftResult(CKeltorValue* lvValue, bool bResult);
  bool ChangeLeftResult(CKeltorValue* lvValue, bool bResult);
  bool ClearLeftResult();

 private:
  bool StartRight();
  bool StopRight();

  CKVQueryExpr_And* m_lvExpr = nullptr;
  KeltorPtr<CKVQueryExprInst> m_lvLeftInst;
  KeltorPtr<CKVQueryExprInst> m_lvRightInst;
  KeltorPtr<CKeltorValue> m_lvLeftValue;
  KeltorPtr<CKeltorValue> m_lvRightValue;
  bool m_bLeftResult = false;
};
