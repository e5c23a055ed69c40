// CKVQueryExprJunction: what "a AND b" and "a OR b" share, the node and its live instance. A
// junction has one deciding value (false for AND, true for OR): a left side that yields it decides
// alone, so the right side runs only while the left side yields the other value, both once and live.
// A value that does not convert to a bool counts as false. The result is the pool's shared true or
// false. CKVQueryExpr_And and CKVQueryExpr_Or only name their form and their types.
#pragma once

#include "virizorave/query/CKVQueryExpr.h"

class CKVBool;

// The few things in which AND and OR differ.
struct CJunctionForm {
  bool bDecidingValue;       // the left value that decides alone
  const char* szKeyword;     // between the sides in every text form: " AND "
  const char* szTreeLabel;   // "and"
  const char* szFoldedName;  // names the folded literal when it cannot be made
};

class CKVQueryExprJunction : public CKVQueryExpr {
 public:
  CKVQueryExpr* GetLeftExpr() const { return m_kvLeftExpr.get(); }
  CKVQueryExpr* GetRightExpr() const { return m_kvRightExpr.get(); }
  virtual const CJunctionForm& GetForm() const = 0;

  bool GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) override;
  // A literal deciding value on either side folds to that literal; a literal of the other value
  // gives way to the other side only when that side analyses as a bool, so folding never changes
  // the result's type. A literal that does not convert to a bool is logged and the node stays.
  KeltorPtr<CKVQueryExpr> OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  // The bool type, whatever the operands.
  KeltorValuePtr AnalyzeResult(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  // "left AND right" in every form.
  bool ToRawExprString(CZTString& rStrExpr, int32_t eType) override;
  KeltorValuePtr Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  bool GetTreeLabel(CZTString& rStrLabel) override;
  void DestroyValue() override;

  // One step of a left-nested chain (CQueryExprChain).
  KeltorValuePtr EvaluateWithLeft(KeltorValuePtr kvLeft, CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace);
  bool AppendRightText(CZTString& rStrExpr, int32_t eType);
  void TakeChildren(std::vector<KeltorPtr<CKVQueryExpr>>& rVecChildren);

 protected:
  void SetSides(CKVQueryExpr* kvLeftExpr, CKVQueryExpr* kvRightExpr);

 private:
  // True when the expression's analysed result is a bool.
  bool AnalyzesAsBool(CKVQueryExpr* kvExpr, CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace);
  // A literal side's bool; null when the side is no literal or its value does not convert (logged).
  KeltorPtr<CKVBool> LiteralBool(const KeltorPtr<CKVQueryExpr>& kvSide, const char* szSide, bool& rbFailed);
  KeltorPtr<CKVQueryExpr> FoldTo(KeltorPtr<CKVQueryExpr> kvResult);
  KeltorPtr<CKVQueryExpr> FoldToDecidingValue();

  KeltorPtr<CKVQueryExpr> m_kvLeftExpr;
  KeltorPtr<CKVQueryExpr> m_kvRightExpr;
};

// States: no left value (output unset, right not running); left deciding (output the deciding
// value, right not running); left the other value (right running, output = the right side's bool
// once it has delivered). Stopping clears the left value, which stops the right side and clears the
// output.
class CKVQueryExprJunctionInst : public CKVQueryExprInst {
 public:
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

 protected:
  void SetExpr(CKVQueryExprJunction* kvExpr) { m_kvExpr = kvExpr; }

 private:
  bool LeftDecides() const { return m_bLeftResult == m_kvExpr->GetForm().bDecidingValue; }
  bool SetDecidingOutput();
  bool StartRight();
  bool StopRight();

  CKVQueryExprJunction* m_kvExpr = nullptr;
  KeltorPtr<CKVQueryExprInst> m_kvLeftInst;
  KeltorPtr<CKVQueryExprInst> m_kvRightInst;
  KeltorPtr<CKeltorValue> m_kvLeftValue;
  KeltorPtr<CKeltorValue> m_kvRightValue;
  bool m_bLeftResult = false;
};
