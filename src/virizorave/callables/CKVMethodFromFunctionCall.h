// CKVMethodFromFunctionCall: a method value ("MethodFromFunctionCall") that runs a native function
// under a script-visible name. Whoever registers it decides whether the query optimiser may call it
// once on literal arguments and whether it may run on a replicated copy of an object.
//
//   auto lvMethod = CKVMethodFromFunctionCall::Create(pPool, lvName.get(), &Method_log, true, true);
#pragma once

#include "virizorave/values/CKVString.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/callables/KeltorFunctionTypes.h"

class CKVMethodFromFunctionCall : public CTmplTypedValue<CKVMethodFromFunctionCall, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVMethodFromFunctionCall> Create(CKeltorPool* lpObjPool, CKVString* lvStrName, PFKeltorCall pfCall,
                                                     bool bCanCallToOptimizeQuery, bool bIsCallableOnReplicant);

  CKVString* GetName() const { return m_lvStrName.get(); }
  CZTString ToDebugString() const override;
  void DestroyValue() override { m_lvStrName = nullptr; }

  KeltorValuePtr CallImpl(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace, const CKeltorArray& rArgs);
  bool CanCallToOptimizeQueryImpl() { return m_bCanCallToOptimizeQuery != 0; }
  bool IsCallableOnReplicantImpl() { return m_bIsCallableOnReplicant != 0; }

 private:
  KeltorPtr<CKVString> m_lvStrName;
  PFKeltorCall m_pfCall = nullptr;
  uint8_t m_bCanCallToOptimizeQuery = 1;
  uint8_t m_bIsCallableOnReplicant = 0;
};
