// CKVQueryExpr_And ("QueryExpr_And"): the logical conjunction "a AND b" (also written "&&"), and its
// live instance ("QueryExprInst_And"). The right side runs only while the left side is true, both
// once and live: a false left side costs the right side's data nothing. The result is the pool's
// shared true or false.
//
//   KeltorPtr<CKVQueryExpr_And> kvAnd = CKVQueryExpr_And::Create(rContext, kvIsOwner.get(), kvIsReady.get());
#pragma once

#include "virizorave/query/CKVQueryExpr.h"

class CKVQueryExpr_And : public CTmplTypedValue<CKVQueryExpr_And, CKVQueryExpr> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExpr_And> Create(const CParseContext& rParseContext, CKVQueryExpr* kvLeftExpr,
                                            CKVQueryExpr* kvRightExpr);

  CKVQueryExpr* GetLeftExpr() const { return m_kvLeftExpr.get(); }
  CKVQueryExpr* GetRightExpr() const { return m_kvRightExpr.get(); }

  bool GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) override;
  // A literal false on either side folds to a literal false; a literal true gives way to the other
  // side only when that side analyses as a bool, so folding never changes the result's type. A
  // literal that does not convert to a bool is logged and the node stays.
  KeltorPtr<CKVQueryExpr> OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  // The bool type, whatever the operands.
  KeltorValuePtr AnalyzeResult(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  // "left AND right" in every form.
  bool ToRawExprString(CZTString& rStrExpr, int32_t eType) override;
  KeltorValuePtr Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  bool GetTreeLabel(CZTString& rStrLabel) override;
  KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  void GetShape(CQueryExprShape& rShape) override;
  void DestroyValue() override;

 private:
  // True when the expression's analysed result is a bool.
  bool AnalyzesAsBool(CKVQueryExpr* kvExpr, CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace);
  KeltorPtr<CKVQueryExpr> FoldTo(KeltorPtr<CKVQueryExpr> kvResult);
  KeltorPtr<CKVQueryExpr> FoldToFalse();

  KeltorPtr<CKVQueryExpr> m_kvLeftExpr;
  KeltorPtr<CKVQueryExpr> m_kvRightExpr;
};

// States: no left value (output unset); left false (output false, right not running); left true
// (right running, output = the right side's bool once it has delivered). Stopping clears the left
// value, which stops the right side and clears the output.
class CKVQueryExprInst_And : public CTmplTypedValue<CKVQueryExprInst_And, CKVQueryExprInst> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExprInst_And> Create(CKeltorPool* pPool, CKVQueryExpr_And* kvExpr,
                                                CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace);

  // Starts the left side only.
  bool StartUpdatingQueryTarget() override;
  bool StopUpdatingQueryTarget() override;
  CKeltorValue* GetChildValue(int32_t nChildIndex) override;
  // A value that does not convert to a bool counts as false.
  bool SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) override;
  bool ClearChildValue(int32_t nChildIndex) override;
  void WalkQueryTreeChildren(CQueryTreeWalker& rWalker) override;
  KeltorPtr<CKVQueryExpr> GetExpr() const override;
  void DestroyValue() override;

  bool InitLeftResult(CKeltorValue* kvValue, bool bResult);
  bool ChangeLeftResult(CKeltorValue* kvValue, bool bResult);
  bool ClearLeftResult();

 private:
  bool StartRight();
  bool StopRight();

  CKVQueryExpr_And* m_kvExpr = nullptr;
  KeltorPtr<CKVQueryExprInst> m_kvLeftInst;
  KeltorPtr<CKVQueryExprInst> m_kvRightInst;
  KeltorPtr<CKeltorValue> m_kvLeftValue;
  KeltorPtr<CKeltorValue> m_kvRightValue;
  bool m_bLeftResult = false;
};
