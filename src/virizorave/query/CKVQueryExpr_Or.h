// CKVQueryExpr_Or ("QueryExpr_Or"): the logical disjunction "a OR b" (also written "||"), and its
// live instance ("QueryExprInst_Or"). The right side runs only while the left side is false, both
// once and live: a true left side costs the right side's data nothing. The result is the pool's
// shared true or false. Chains nest to the left: "a OR b OR c" is Or(Or(a, b), c).
//
//   KeltorPtr<CKVQueryExpr_Or> lvOr = CKVQueryExpr_Or::Create(rContext, lvIsOwner.get(), lvIsAdmin.get());
#pragma once

#include "virizorave/query/CKVQueryExpr.h"

class CKVQueryExpr_Or : public CTmplTypedValue<CKVQueryExpr_Or, CKVQueryExpr> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExpr_Or> Create(const CParseContext& rParseContext, CKVQueryExpr* lvLeftExpr,
                                           CKVQueryExpr* lvRightExpr);

  CKVQueryExpr* GetLeftExpr() const { return m_lvLeftExpr.get(); }
  CKVQueryExpr* GetRightExpr() const { return m_lvRightExpr.get(); }

  bool GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) override;
  // A literal true on either side folds to a literal true; a literal false gives way to the other
  // side only when that side analyses as a bool, so folding never changes the result's type. A
  // literal that does not convert to a bool is logged and the node stays.
  KeltorPtr<CKVQueryExpr> OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* lvSelf,
                                             CKeltorValue* lvVarNameSpace) override;
  // The bool type, whatever the operands.
  KeltorValuePtr AnalyzeResult(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) override;
  // "left OR right" in every form.
  bool ToRawExprString(CZTString& rStrExpr, int32_t eType) override;
  KeltorValuePtr Evaluate(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) override;
  bool GetTreeLabel(CZTString& rStrLabel) override;
  KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue* lvQueryTarget, int32_t nTargetIndex, CKeltorValue* lvSelf,
                                             CKeltorValue* lvVarNameSpace) override;
  void GetShape(CQueryExprShape& rShape) override { rShape = CQueryExprShape(); }
  void DestroyValue() override;

 private:
  // True when the expression's analysed result is a bool.
  bool AnalyzesAsBool(CKVQueryExpr* lvExpr, CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace);
  KeltorPtr<CKVQueryExpr> FoldTo(KeltorPtr<CKVQueryExpr> lvResult);
  KeltorPtr<CKVQueryExpr> FoldToTrue();

  KeltorPtr<CKVQueryExpr> m_lvLeftExpr;
  KeltorPtr<CKVQueryExpr> m_lvRightExpr;
};

// States: no left value (output unset, right not running); left true (output true, right not
// running); left false (right running, output = the right side's bool once it has delivered).
// Stopping clears the left value, which stops the right side and clears the output.
class CKVQueryExprInst_Or : public CTmplTypedValue<CKVQueryExprInst_Or, CKVQueryExprInst> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExprInst_Or> Create(CKeltorPool* pPool, CKVQueryExpr_Or* lvExpr,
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

  CKVQueryExpr_Or* m_lvExpr = nullptr;
  KeltorPtr<CKVQueryExprInst> m_lvLeftInst;
  KeltorPtr<CKVQueryExprInst> m_lvRightInst;
  KeltorPtr<CKeltorValue> m_lvLeftValue;
  KeltorPtr<CKeltorValue> m_lvRightValue;
  bool m_bLeftResult = false;
};
