// CKVQueryInst_MethodCall ("QueryInst_MethodCall"): the live instance of a query made from a
// callable value (a method, or a type used as a query, which then constructs a value from the
// arguments); it calls the value again whenever an argument changes.
//
//   KeltorPtr<CKVQueryInst_MethodCall> kvInst = CKVQueryInst_MethodCall::Create(pPool, kvType, kvTarget, 0, kvArgs);
#pragma once

#include <cstdint>

#include "virizorave/query/CKVQueryInstIdempotent.h"

class CKVQueryInst_MethodCall : public CTmplTypedValue<CKVQueryInst_MethodCall, CKVQueryInstIdempotent> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryInst_MethodCall> Create(CKeltorPool* pPool, CKeltorValue* kvMethod,
                                                   CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                   CKeltorValue* kvArgs);

  KeltorValuePtr CalculateOutputValue(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace,
                                      const CKeltorArray& arrArgs) override;

  void DestroyValue() override;

 private:
  KeltorValuePtr m_kvMethod;
};
