// CKVBoundQuery: a query member read off a value without being called ("BoundQuery"). Called, it
// evaluates the query once with the remembered self and variable name space; started on a query
// target, it makes the query's live instance and gives it that self and name space. The self is
// held by a counted reference.
#pragma once

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CKeltorArray;
class CQueryOptimizer;

class CKVBoundQuery : public CTmplTypedValue<CKVBoundQuery, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // lvVarNameSpace may be null.
  static KeltorPtr<CKVBoundQuery> Create(CKeltorPool* lpObjPool, CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace,
                              CKeltorValue* lvQuery);

  CKeltorValue* GetSelf() const { return m_lvSelf.get(); }
  CKeltorValue* GetVarNameSpace() const { return m_lvVarNameSpace.get(); }
  CKeltorValue* GetQuery() const { return m_lvQuery.get(); }
  CZTString ToDebugString() const override;
  void DestroyValue() override;

  KeltorValuePtr CallImpl(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace, const CKeltorArray& rArgs);
  bool CanCallToOptimizeQueryImpl();
  bool IsCallableOnReplicantImpl();
  KeltorValuePtr CreateQueryInstanceImpl(CKeltorValue* lvQueryTarget, int32_t nTargetIndex, const CKeltorArray& rArgs);
  bool OptimizeQueryImpl(CQueryOptimizer* pOptimizer, CKVType* lvSelfType, CKeltorValue* lvVarNameSpace);
  KeltorValuePtr AnalyzeQueryResultImpl(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace, CKeltorValue* lvArg2);

 private:
  KeltorPtr<CKeltorValue> m_lvSelf;
  KeltorPtr<CKeltorValue> m_lvVarNameSpace;
  KeltorPtr<CKeltorValue> m_lvQuery;
};
