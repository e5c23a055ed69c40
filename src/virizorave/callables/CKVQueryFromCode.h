// CKVQueryFromCode: a query value ("QueryFromCode") made in code from two native functions: one
// that starts a live instance of the query for a query target, and one that evaluates the query
// once when it is called like a method.
//
//   KeltorPtr<CKVQueryFromCode> lvQuery = CKVQueryFromCode::Create(pPool, lvName.get(), &CreateInst, &CallOnce);
#pragma once

#include "virizorave/values/CKVString.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/callables/KeltorFunctionTypes.h"

class CQueryOptimizer;
class CParseContext;

class CKVQueryFromCode : public CTmplTypedValue<CKVQueryFromCode, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryFromCode> Create(CKeltorPool* pPool, CKVString* lvStrName,
                                            PFKeltorCreateQueryInst pfCreateInst, PFKeltorCall pfCall);

  CKVString* GetName() const { return m_lvStrName.get(); }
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
  PFKeltorCreateQueryInst m_pfCreateInst = nullptr;
  PFKeltorCall m_pfCall = nullptr;
};
