// CKVQueryFromMemberFunction: the query form ("QueryFromMemberFunction") of a bound member function:
// called like a method it evaluates once; started on a query target it makes a live instance that
// re-evaluates the member as its inputs change.
#pragma once

#include <memory>

#include "virizorave/values/CKVString.h"
#include "virizorave/callables/CKVMemberFunctionCallable.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CQueryOptimizer;
class CParseContext;

class CKVQueryFromMemberFunction
    : public CTmplTypedValue<CKVQueryFromMemberFunction, CKVMemberFunctionCallable> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // Takes over the share handed in, whatever the outcome.
  static KeltorPtr<CKVQueryFromMemberFunction> Create(CKeltorPool* lpObjPool, CKVString* lvStrName,
                              std::shared_ptr<CKeltorMemberFunction> spMemberFunction);

  KeltorValuePtr CallImpl(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace, const CKeltorArray& rArgs);
  bool CanCallToOptimizeQueryImpl();
  bool IsCallableOnReplicantImpl();
  KeltorValuePtr CreateQueryInstanceImpl(CKeltorValue* lvQueryTarget, int32_t nTargetIndex, const CKeltorArray& rArgs);
  bool OptimizeQueryImpl(CQueryOptimizer*, CKVType*, CKeltorValue*) { return true; }
  KeltorValuePtr AnalyzeQueryResultImpl(CKeltorValue*, CKeltorValue*, CKeltorValue*);
  KeltorPtr<CKVString> ToQueryStringImpl(const CParseContext&) { return m_lvStrName; }
};
