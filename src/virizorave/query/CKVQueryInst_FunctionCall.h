// CKVQueryInst_FunctionCall ("QueryInst_FunctionCall"): the live instance of a query backed by a
// native function; it calls the function again whenever an argument changes.
//
//   KeltorPtr<CKVQueryInst_FunctionCall> kvInst =
//       CKVQueryInst_FunctionCall::Create(pPool, &Query_abs, kvTarget, 0, kvArgs);
#pragma once

#include <cstdint>

#include "virizorave/callables/KeltorFunctionTypes.h"
#include "virizorave/query/CKVQueryInstIdempotent.h"

class CKVQueryInst_FunctionCall : public CTmplTypedValue<CKVQueryInst_FunctionCall, CKVQueryInstIdempotent> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryInst_FunctionCall> Create(CKeltorPool* pPool, PFKeltorCall pfCall,
                                                     CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                     CKeltorValue* kvArgs);

  // The variable name space is not passed to native functions.
  KeltorValuePtr CalculateOutputValue(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace,
                                      const CKeltorArray& arrArgs) override;

 private:
  PFKeltorCall m_pfCall = nullptr;
};
