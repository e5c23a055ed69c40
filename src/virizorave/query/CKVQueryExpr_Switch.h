// CKVQueryExpr_Switch ("QueryExpr_Switch"): the conditional forms of the query text, a "switch {"
// list of "case condition: result" entries with an optional default, and "if(condition, result,
// else)", which is a switch with one case and the else branch as default; and its live instance
// ("QueryExprInst_Switch"):
//
//   KeltorPtr<CKVQueryExpr_Switch> kvIf = CKVQueryExpr_Switch::Create(rContext, 1, kvElse.get());
//   kvIf->SetCase(0, kvCondition.get(), kvResult.get());
//
// Live, the conditions start one at a time in case order up to the first true one, and only that
// case's result (or the default once every condition is false) runs; its value is the switch's.
#pragma once

#include "virizorave/query/CKVQueryExpr.h"

class CKVQueryExpr_Switch : public CTmplTypedValue<CKVQueryExpr_Switch, CKVQueryExpr> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // kvDefaultExpr may be null.
  static KeltorPtr<CKVQueryExpr_Switch> Create(const CParseContext& rParseContext, int32_t nNumCases,
                                               CKVQueryExpr* kvDefaultExpr);

  // Refused once the node has a live instance; filling a case again replaces it.
  bool SetCase(int32_t nCase, CKVQueryExpr* kvCondition, CKVQueryExpr* kvResult);
  KeltorPtr<CKVQueryExpr> GetConditionExpr(int32_t nCase);
  KeltorPtr<CKVQueryExpr> GetResultExpr(int32_t nCase);
  int32_t GetNumCases() const { return m_nNumCases; }
  KeltorPtr<CKVQueryExpr> GetDefaultExpr() const { return m_kvDefaultExpr; }

  bool GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) override;
  // Children are replaced by their optimised forms; "if(c, true, false)" becomes c itself.
  KeltorPtr<CKVQueryExpr> OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  // Always the pool's unknown wrapper.
  KeltorValuePtr AnalyzeResult(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  // "if(c, r, d)" for one case with a default, the "switch {" form otherwise.
  bool ToRawExprString(CZTString& rStrExpr, int32_t eType) override;
  // A condition that fails or does not convert counts as false; no case and no default gives the
  // pool's not-implemented value.
  KeltorValuePtr Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  bool GetTreeLabel(CZTString& rStrLabel) override;
  // Refused until every case is set.
  KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  void GetShape(CQueryExprShape& rShape) override { rShape = CQueryExprShape(); }
  void DestroyValue() override;

 private:
  int32_t m_nNumCases = 0;
  int32_t m_nNumCasesSet = 0;
  CKeltorValue** m_arrCaseConditions = nullptr;
  CKeltorValue** m_arrCaseResults = nullptr;
  KeltorPtr<CKVQueryExpr> m_kvDefaultExpr;
};

// Condition k runs as child k, the running result or default as child -1. Between calls, with N
// cases: conditions 0 to M run, those below M hold false; R is the case whose result runs (M when
// it is one), N while the default runs, -1 otherwise. Stopping a condition stops everything after
// it, through the withdrawal of its value.
class CKVQueryExprInst_Switch : public CTmplTypedValue<CKVQueryExprInst_Switch, CKVQueryExprInst> {
 public:
  static constexpr int32_t CHILD_INDEX_RESULT = -1;

  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExprInst_Switch> Create(CKeltorPool* pPool, CKVQueryExpr_Switch* kvExpr,
                                                   CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                   CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace);

  bool StartUpdatingQueryTarget() override;
  bool StopUpdatingQueryTarget() override;
  CKeltorValue* GetChildValue(int32_t nChildIndex) override;
  bool SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) override;
  bool ClearChildValue(int32_t nChildIndex) override;
  void WalkQueryTreeChildren(CQueryTreeWalker& rWalker) override;
  KeltorPtr<CKVQueryExpr> GetExpr() const override;
  void DestroyValue() override;

  int32_t GetMaxConditionCase() const { return m_nMaxConditionCase; }
  int32_t GetCurResultCase() const { return m_nCurResultCase; }

  bool StartUpdatingCondition(int32_t nCase);
  bool StopUpdatingCondition(int32_t nCase);
  bool StartUpdatingResult(int32_t nCase);
  bool StopUpdatingResult(int32_t nCase);
  bool StartUpdatingDefault();
  bool StopUpdatingDefault();
  // A value that does not convert counts as false, after a message.
  bool GetConditionBool(CKeltorValue* kvValue, int32_t nCase);

 private:
  // What follows condition nCase: the next condition, or the default after the last.
  bool StartTailAfter(int32_t nCase, const zt::LogSite& site = zt::LogSite());
  bool StopTailAfter(int32_t nCase, const zt::LogSite& site = zt::LogSite());

  CKVQueryExpr_Switch* m_kvExpr = nullptr;
  CKeltorValue** m_arrConditionChildren = nullptr;
  KeltorPtr<CKVQueryExprInst> m_kvResultChild;
  CKeltorValue** m_arrConditionValues = nullptr;
  int32_t m_nMaxConditionCase = -1;
  int32_t m_nCurResultCase = -1;
};
