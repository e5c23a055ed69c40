// CKVQueryExpr_Call ("QueryExpr_Call"): a call in the query language, a base expression whose
// value has the Query interface applied to argument expressions, "abs(x)". Evaluated once it
// calls the base value; optimised it folds to a literal when the callee and every argument are
// constant and the callee allows it. Its live instance ("QueryExprInst_Call") follows only the
// base: for each callee value it creates the callee's own query instance, which starts the
// arguments it needs through the call instance and writes straight into the call's target.
//
//   KeltorPtr<CKVQueryExpr_Call> kvCall = CKVQueryExpr_Call::Create(rContext, kvBase.get(), 2);
//   kvCall->SetArgExpr(0, kvX.get());
//   kvCall->SetArgExpr(1, kvY.get());
#pragma once

#include <cstdint>
#include <vector>

#include "virizorave/context/CKeltorPoolAllocator.h"
#include "virizorave/query/CKVQueryExpr.h"
#include "virizorave/query/CKVQueryInst.h"

class CKVQueryExprInst_Call;

class CKVQueryExpr_Call : public CTmplTypedValue<CKVQueryExpr_Call, CKVQueryExpr> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // Every argument slot starts empty; the parser fills them with SetArgExpr.
  static KeltorPtr<CKVQueryExpr_Call> Create(const CParseContext& rParseContext, CKVQueryExpr* kvBaseExpr,
                                             int32_t nNumArgs);

  // Refused once a live instance of the node has started.
  bool SetArgExpr(int32_t nArgIndex, CKVQueryExpr* kvArgExpr);
  KeltorPtr<CKVQueryExpr> GetArgExpr(int32_t nArgIndex);
  int32_t GetNumArgs() const { return m_nNumArgs; }
  KeltorPtr<CKVQueryExpr> GetBaseExpr() const { return m_kvBaseExpr; }
  // True when the base is a literal holding a query written in script, which is called with the
  // caller's self and variable name space.
  bool IsBaseQueryFromExpr() const;

  bool GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) override;
  KeltorPtr<CKVQueryExpr> OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  KeltorValuePtr AnalyzeResult(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  bool ToRawExprString(CZTString& rStrExpr, int32_t eType) override;
  KeltorValuePtr Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  bool GetTreeLabel(CZTString& rStrLabel) override;
  KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  void GetShape(CQueryExprShape& rShape) override { rShape = CQueryExprShape(); }
  void DestroyValue() override;

 private:
  using ExprVector = std::vector<KeltorPtr<CKVQueryExpr>, CKeltorPoolAllocator<KeltorPtr<CKVQueryExpr>>>;

  KeltorPtr<CKVQueryExpr> m_kvBaseExpr;
  int32_t m_nNumArgs = 0;
  int32_t m_nNumArgsSet = 0;
  ExprVector m_arrArgs;
};

class CKVQueryExprInst_Call : public CTmplTypedValue<CKVQueryExprInst_Call, CKVQueryExprInst> {
 public:
  static constexpr int32_t CHILD_INDEX_BASE = -1;

  static const CKeltorTypeData* GetStaticTypeData();
  // Adds the QueryArgs interface through which the query instance reaches the arguments.
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExprInst_Call> Create(CKeltorPool* pPool, CKVQueryExpr_Call* kvExpr,
                                                 CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                 CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace);

  // Starts only the base; the query instance starts the arguments.
  bool StartUpdatingQueryTarget() override;
  bool StopUpdatingQueryTarget() override;
  CKeltorValue* GetChildValue(int32_t nChildIndex) override;
  bool SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) override;
  bool ClearChildValue(int32_t nChildIndex) override;
  void WalkQueryTreeChildren(CQueryTreeWalker& rWalker) override;
  KeltorPtr<CKVQueryExpr> GetExpr() const override;

  // Binds and drops the query instance of a callee value.
  bool InitQueryInst(CKeltorValue* kvValue);
  bool CleanupQueryInst();
  CKVQueryInst* GetQueryInst() const { return m_kvQueryInst.get(); }

  // QueryArgs, for the query instance.
  int32_t GetNumQueryArgsImpl();
  bool StartUpdatingQueryArgImpl(int32_t nArgIndex, CKeltorValue* kvQueryInst);
  bool StopUpdatingQueryArgImpl(int32_t nArgIndex, CKeltorValue* kvQueryInst);
  void WalkQueryTreeArg(CQueryTreeWalker& rWalker, int32_t nArgIndex, bool bLast);

  // Stops a query instance still bound: it holds this instance only as its argument source.
  void DestroyValue() override;

 private:
  using InstVector = std::vector<KeltorPtr<CKVQueryExprInst>, CKeltorPoolAllocator<KeltorPtr<CKVQueryExprInst>>>;

  // After a query instance failed to start: stops the arguments it did start.
  void StopStartedArgs();
  // The argument node for a query instance's request; null after a logged check.
  CKVQueryExpr* ArgExprFor(int32_t nArgIndex, CKeltorValue* kvQueryInst, const zt::LogSite& site = zt::LogSite());

  CKVQueryExpr_Call* m_kvExpr = nullptr;
  KeltorPtr<CKVQueryExprInst> m_kvBaseChild;
  InstVector m_arrArgChildren;
  KeltorPtr<CKVQueryInst> m_kvQueryInst;
  KeltorValuePtr m_kvBaseValue;
};
