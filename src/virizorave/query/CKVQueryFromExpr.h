// CKVQueryFromExpr ("QueryFromExpr"): a query written as a value, ?{a, b: a + b }: a parsed
// expression with the names of its arguments. Called once it evaluates the expression with each
// name bound to its argument in a scope of its own; it writes itself back as its literal.
//
//   KeltorPtr<CKVQueryFromExpr> kvQuery = CKVQueryFromExpr::Create(pPool, kvExpr.get(), kvNames.get());
//   KeltorValuePtr kvSum = keltor::Call(kvQuery.get(), kvSelf, kvVarNameSpace, arrArgs);
#pragma once

#include "virizorave/core/CKeltorArray.h"
#include "virizorave/query/CKVQueryExpr.h"

class CKVTuple;

class CKVQueryFromExpr : public CTmplTypedValue<CKVQueryFromExpr, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // kvArgNames: a tuple of name strings, possibly empty.
  static KeltorPtr<CKVQueryFromExpr> Create(CKeltorPool* pPool, CKVQueryExpr* kvExpr, CKVTuple* kvArgNames);

  // Borrowed.
  CKVQueryExpr* GetExpr() const;
  CKVTuple* GetArgNames() const;
  // -1 without names.
  int32_t GetNumQueryArgs() const;

  CZTString ToDebugString() const override;
  void DestroyValue() override;

  KeltorValuePtr CallImpl(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace, const CKeltorArray& rArrArgs);
  bool CanCallToOptimizeQueryImpl() { return true; }
  bool IsCallableOnReplicantImpl() { return true; }
  KeltorValuePtr CreateQueryInstanceImpl(CKeltorValue* kvQueryTarget, int32_t nTargetIndex, const CKeltorArray& rArgs);
  bool OptimizeQueryImpl(CQueryOptimizer* pOptimizer, CKVType* kvSelf, CKeltorValue* kvVarNameSpace);
  // kvArgTypes: a tuple or indexed container of the arguments' analysed types.
  KeltorValuePtr AnalyzeQueryResultImpl(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace, CKeltorValue* kvArgTypes);
  KeltorPtr<CKVString> ToQueryStringImpl(const CParseContext& rContext);

 private:
  // A scope below kvVarNameSpace binding the names in order to the values produced by pfValue.
  template <typename TValueAt>
  KeltorValuePtr MakeArgScope(CKeltorValue* kvVarNameSpace, int32_t nCount, TValueAt&& valueAt, const char* szScope,
                              const char* szValueName, const char* szAddCall);

  // Seam: an expression cache (shared live evaluation per argument set) holds these two once it
  // exists; until then the value holds them itself and runs no live instance.
  KeltorPtr<CKVQueryExpr> m_kvExpr;
  KeltorPtr<CKVTuple> m_kvArgNames;
};
