// CKVQueryFromFunctionCall: a query value ("QueryFromFunctionCall") that runs a native function
// under a script-visible name. Types and the pool make them for their built-in queries:
//
//   KeltorPtr<CKVQueryFromFunctionCall> lvQuery =
//       CKVQueryFromFunctionCall::Create(pPool, pPool->GetPropName("abs").get(), &Query_abs);
//   KeltorValuePtr lvResult = lvQuery->Call(nullptr, nullptr, arrArgs);
//
// A failed result of the function is logged here and passed on unchanged.
#pragma once

#include "virizorave/values/CKVString.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/callables/KeltorFunctionTypes.h"

class CQueryOptimizer;
class CParseContext;

class CKVQueryFromFunctionCall : public CTmplTypedValue<CKVQueryFromFunctionCall, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryFromFunctionCall> Create(CKeltorPool* lpObjPool, CKVString* lvStrName, PFKeltorCall pfCall);

  CKVString* GetName() const { return m_lvStrName.get(); }
  PFKeltorCall GetFunction() const { return m_pfCall; }
  CZTString ToDebugString() const override;
  void DestroyValue() override { m_lvStrName = nullptr; }

  KeltorValuePtr CallImpl(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace, const CKeltorArray& rArgs);
  bool CanCallToOptimizeQueryImpl() { return true; }
  bool IsCallableOnReplicantImpl() { return true; }
  KeltorValuePtr CreateQueryInstanceImpl(CKeltorValue* lvQueryTarget, int32_t nTargetIndex, const CKeltorArray& rArgs);
  bool OptimizeQueryImpl(CQueryOptimizer*, CKVType*, CKeltorValue*) { return true; }
  KeltorValuePtr AnalyzeQueryResultImpl(CKeltorValue*, CKeltorValue*, CKeltorValue*);
  KeltorPtr<CKVString> ToQueryStringImpl(const CParseContext&) { return m_lvStrName; }

 private:
  KeltorPtr<CKVString> m_lvStrName;
  PFKeltorCall m_pfCall = nullptr;
};

namespace keltor {
// Runs a native call function for a callable: logs "ERROR IN" for a failed result and passes it on,
// naming the caller's function in this file.
KeltorValuePtr CallNativeFunction(const CKeltorValue* lvCallable, PFKeltorCall pfCall, CKeltorValue* lvSelf,
                                  const CKeltorArray& rArgs, const zt::LogSite& site = zt::LogSite());
// The detail text of a failed result in "ERROR IN" lines: its debug text, "NULL VALUE" for none.
CZTString FailureText(const CKeltorValue* lvResult);
// The pool's shared wrapper of an unknown result type, one more reference.
KeltorValuePtr UnknownResultType(const CKeltorValue* lvCallable);
}  // namespace keltor
