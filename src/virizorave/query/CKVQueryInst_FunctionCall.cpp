#include "virizorave/query/CKVQueryInst_FunctionCall.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"

const CKeltorTypeData* CKVQueryInst_FunctionCall::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryInst_FunctionCall> s_typeData("QueryInst_FunctionCall",
                                                                   CKVQueryInstIdempotent::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryInst_FunctionCall::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryInst_FunctionCall> CKVQueryInst_FunctionCall::Create(CKeltorPool* pPool, PFKeltorCall pfCall,
                                                                       CKeltorValue* kvQueryTarget,
                                                                       int32_t nTargetIndex, CKeltorValue* kvArgs) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(pfCall)) return nullptr;
  KeltorPtr<CKVQueryInst_FunctionCall> kvValue = pPool->CreateValue<CKVQueryInst_FunctionCall>();
  if (!kvValue) {
    zt_LogCreationFailed("kvValue");
    return nullptr;
  }
  if (!kvValue->InitIdempotent(kvQueryTarget, nTargetIndex, kvArgs)) {
    zt_LogCallFailed("kvValue->InitIdempotent(kvQueryTarget, nTargetIndex, kvArgs)");
    return nullptr;
  }
  kvValue->m_pfCall = pfCall;
  return kvValue;
}

KeltorValuePtr CKVQueryInst_FunctionCall::CalculateOutputValue(CKeltorValue* kvSelf, CKeltorValue*,
                                                               const CKeltorArray& arrArgs) {
  if (!KV_CHECK_NOT_NULL(m_pfCall)) return nullptr;
  return m_pfCall(GetPool(), kvSelf, arrArgs);
}
