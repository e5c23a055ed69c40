// CKVQueryExpr_Let ("QueryExpr_Let"): "let a = A, b = B { inner }" binds names to argument
// expressions and evaluates the inner expression with those names as variables; its live instance
// is "QueryExprInst_Let". The arguments run in the name space the let runs in; their values are
// bound in a new name space whose parent is that one, so the inner expression sees the bound names
// and every outer variable:
//
//   KeltorPtr<CKVQueryExpr_Let> kvLet = CKVQueryExpr_Let::Create(rContext, kvInner.get(), 2);
//   kvLet->SetArg(0, pPool->GetString("a").get(), kvA.get());
//   kvLet->SetArg(1, pPool->GetString("b").get(), kvB.get());
//
// Live, the inner expression starts once every argument has a value, and its value is the let's.
#pragma once

#include "virizorave/query/CKVQueryExpr.h"

class CKVPropList;

class CKVQueryExpr_Let : public CTmplTypedValue<CKVQueryExpr_Let, CKVQueryExpr> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExpr_Let> Create(const CParseContext& rParseContext, CKVQueryExpr* kvInnerExpr,
                                            int32_t nNumArgs);

  // Refused once the node has a live instance; filling a position again replaces it.
  bool SetArg(int32_t nArgIndex, CKVString* kvArgName, CKVQueryExpr* kvArgExpr);
  // Not counted; null outside the positions.
  CKVString* GetArgName(int32_t nArgIndex);
  CKVQueryExpr* GetArgExpr(int32_t nArgIndex);
  CKVQueryExpr* GetInnerExpr() const { return m_kvInnerExpr.get(); }
  int32_t GetNumArgs() const { return m_nNumArgs; }
  int32_t GetNumArgsSet() const { return m_nNumArgsSet; }

  bool GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) override;
  // The inner expression is optimised against what analysis knows of each argument; a let whose
  // inner expression folds to a literal, or that has no arguments, is dropped for it.
  KeltorPtr<CKVQueryExpr> OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  KeltorValuePtr AnalyzeResult(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  bool ToRawExprString(CZTString& rStrExpr, int32_t eType) override;
  KeltorValuePtr Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  bool GetTreeLabel(CZTString& rStrLabel) override;
  // Refused until every argument is set.
  KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  void GetShape(CQueryExprShape& rShape) override { rShape = CQueryExprShape(); }
  void DestroyValue() override;

 private:
  // The arguments bound in a new name space under kvVarNameSpace, each as bindValue gives it.
  template <typename TBind>
  KeltorPtr<CKVPropList> BindArgs(CKeltorValue* kvVarNameSpace, TBind bindValue);

  KeltorPtr<CKVQueryExpr> m_kvInnerExpr;
  int32_t m_nNumArgs = 0;
  int32_t m_nNumArgsSet = 0;
  CKeltorValue** m_arrArgNames = nullptr;
  CKeltorValue** m_arrArgExprs = nullptr;
};

// Argument i runs as child i, the inner expression as CHILD_INDEX_INNER. A withdrawn argument
// stops the inner expression (clearing the output) and unbinds its name; a new value for a bound
// name only changes the binding, which the inner expression's variables follow.
class CKVQueryExprInst_Let : public CTmplTypedValue<CKVQueryExprInst_Let, CKVQueryExprInst> {
 public:
  static constexpr int32_t CHILD_INDEX_INNER = -1;

  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExprInst_Let> Create(CKeltorPool* pPool, CKVQueryExpr_Let* kvExpr,
                                                CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace);

  // Starts the arguments; the inner expression waits for their values.
  bool StartUpdatingQueryTarget() override;
  bool StopUpdatingQueryTarget() override;
  CKeltorValue* GetChildValue(int32_t nChildIndex) override;
  bool SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) override;
  bool ClearChildValue(int32_t nChildIndex) override;
  void WalkQueryTreeChildren(CQueryTreeWalker& rWalker) override;
  KeltorPtr<CKVQueryExpr> GetExpr() const override;
  void DestroyValue() override;

  CKVPropList* GetInnerVarNameSpace() const { return m_kvInnerVarNameSpace.get(); }

 private:
  bool StopInner();

  CKVQueryExpr_Let* m_kvExpr = nullptr;
  CKeltorValue** m_arrArgChildren = nullptr;
  KeltorPtr<CKVPropList> m_kvInnerVarNameSpace;
  KeltorPtr<CKVQueryExprInst> m_kvInnerChild;
};
