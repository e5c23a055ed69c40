// CKVQueryFromExpr ("QueryFromExpr"): a query written as a value, ?{a, b: a + b}: an expression
// and the names of its arguments. Called once it evaluates the expression with each name bound
// to its argument; run live, its instances share one evaluation per distinct inputs through the
// expression cache:
//
//   KeltorPtr<CKVQueryFromExpr> kvQuery = CKVQueryFromExpr::Create(pPool, kvExpr.get(), kvArgNames.get());
//   KeltorValuePtr kvSum = keltor::Call(kvQuery.get(), kvSelf, kvVarNameSpace, CKeltorArray(pPool, {kv1, kv2}));
#pragma once

#include <cstdint>

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/query/CKVQueryExprCache.h"
#include "virizorave/values/CKVString.h"

class CKeltorArray;
class CParseContext;
class CQueryOptimizer;

class CKVQueryFromExpr : public CTmplTypedValue<CKVQueryFromExpr, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  // Adds the method, query and query-string interfaces.
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // kvArgNames: an indexed container of name strings, in argument order.
  static KeltorPtr<CKVQueryFromExpr> Create(CKeltorPool* pPool, CKVQueryExpr* kvExpr, CKeltorValue* kvArgNames);

  CZTString ToDebugString() const override;
  void DestroyValue() override;

  CKVQueryExpr* GetExpr() const;
  CKeltorValue* GetArgNames() const;
  CKVQueryExprCache* GetExprCache() const;
  int32_t GetNumQueryArgs() const;

  KeltorValuePtr CallImpl(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace, const CKeltorArray& rArrArgs);
  bool CanCallToOptimizeQueryImpl() { return true; }
  bool IsCallableOnReplicantImpl() { return true; }
  // The argument source travels as the array's only element and may be missing.
  KeltorValuePtr CreateQueryInstanceImpl(CKeltorValue* kvQueryTarget, int32_t nTargetIndex, const CKeltorArray& rArgs);
  // The self is known only by its type, which stands in for it.
  bool OptimizeQueryImpl(CQueryOptimizer* pOptimizer, CKVType* kvSelfType, CKeltorValue* kvVarNameSpace);
  // kvArgTypes: an indexed container of the arguments' analysed types, or null for none.
  KeltorValuePtr AnalyzeQueryResultImpl(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace, CKeltorValue* kvArgTypes);
  KeltorPtr<CKVString> ToQueryStringImpl(const CParseContext& rContext);

 private:
  KeltorPtr<CKVQueryExprCache> m_kvExprCache;
};
