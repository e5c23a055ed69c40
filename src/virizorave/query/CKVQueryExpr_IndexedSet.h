// CKVQueryExpr_IndexedSet ("QueryExpr_IndexedSet"): the bracketed list of the query language,
// "[a, b, c]". Evaluated it gives a CKVIndexedSet with the value of element i at index i; a list
// of literals folds to a literal set. Its live instance ("QueryExprInst_IndexedSet") publishes one
// set and keeps index i equal to element i's current value, absent while the element has none.
//
//   KeltorPtr<CKVQueryExpr_IndexedSet> kvList = CKVQueryExpr_IndexedSet::Create(rContext, 2);
//   kvList->SetArgExpr(0, kvA.get());
//   kvList->SetArgExpr(1, kvB.get());
#pragma once

#include <cstdint>
#include <vector>

#include "virizorave/context/CKeltorPoolAllocator.h"
#include "virizorave/query/CKVQueryExpr.h"

class CKVQueryExpr_IndexedSet : public CTmplTypedValue<CKVQueryExpr_IndexedSet, CKVQueryExpr> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExpr_IndexedSet> Create(const CParseContext& rParseContext, int32_t nNumArgs);

  // Refused once a live instance of the node has started.
  bool SetArgExpr(int32_t nArgIndex, CKVQueryExpr* kvArgExpr);
  KeltorPtr<CKVQueryExpr> GetArgExpr(int32_t nArgIndex);
  int32_t GetNumArgs() const { return m_nNumArgs; }

  bool GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) override;
  KeltorPtr<CKVQueryExpr> OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  // A wrapper of the pool's indexed-set type.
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

  int32_t m_nNumArgs = 0;
  int32_t m_nNumArgsSet = 0;
  ExprVector m_arrArgs;
};

class CKVQueryExprInst_IndexedSet : public CTmplTypedValue<CKVQueryExprInst_IndexedSet, CKVQueryExprInst> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExprInst_IndexedSet> Create(CKeltorPool* pPool, CKVQueryExpr_IndexedSet* kvExpr,
                                                       CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                       CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace);

  // Publishes the empty set first, then starts the elements in order.
  bool StartUpdatingQueryTarget() override;
  bool StopUpdatingQueryTarget() override;
  CKeltorValue* GetChildValue(int32_t nChildIndex) override;
  bool SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) override;
  bool ClearChildValue(int32_t nChildIndex) override;
  void WalkQueryTreeChildren(CQueryTreeWalker& rWalker) override;
  KeltorPtr<CKVQueryExpr> GetExpr() const override;
  void DestroyValue() override;

 private:
  using InstVector = std::vector<KeltorPtr<CKVQueryExprInst>, CKeltorPoolAllocator<KeltorPtr<CKVQueryExprInst>>>;

  bool CheckPresence(const zt::LogSite& site = zt::LogSite());

  CKVQueryExpr_IndexedSet* m_kvExpr = nullptr;
  InstVector m_arrArgChildren;
  KeltorValuePtr m_kvIndexedSet;
};
