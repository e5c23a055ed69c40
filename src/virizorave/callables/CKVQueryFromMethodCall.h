// CKVQueryFromMethodCall ("QueryFromMethodCall"): any callable method offered as a query. Called
// once it calls the method; run live, its instance calls the method again whenever an argument
// changes:
//
//   KeltorPtr<CKVQueryFromMethodCall> kvQuery = CKVQueryFromMethodCall::Create(pPool, kvMethod.get());
#pragma once

#include <cstdint>

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CKeltorArray;
class CQueryOptimizer;

class CKVQueryFromMethodCall : public CTmplTypedValue<CKVQueryFromMethodCall, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  // Adds the method and query interfaces; there is no text form.
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryFromMethodCall> Create(CKeltorPool* lpObjPool, CKeltorValue* kvMethod);

  CZTString ToDebugString() const override;
  void DestroyValue() override { m_kvMethod = nullptr; }

  CKeltorValue* GetMethod() const { return m_kvMethod.get(); }

  KeltorValuePtr CallImpl(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace, const CKeltorArray& rArrArgs);
  bool CanCallToOptimizeQueryImpl() { return true; }
  bool IsCallableOnReplicantImpl() { return true; }
  KeltorValuePtr CreateQueryInstanceImpl(CKeltorValue* kvQueryTarget, int32_t nTargetIndex, const CKeltorArray& rArgs);
  bool OptimizeQueryImpl(CQueryOptimizer*, CKVType*, CKeltorValue*) { return true; }
  // Nothing can be known of what a method gives.
  KeltorValuePtr AnalyzeQueryResultImpl(CKeltorValue*, CKeltorValue*, CKeltorValue*);

 private:
  KeltorValuePtr m_kvMethod;
};
