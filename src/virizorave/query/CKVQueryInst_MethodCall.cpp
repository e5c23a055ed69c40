#include "virizorave/query/CKVQueryInst_MethodCall.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorMethodInterface.h"

const CKeltorTypeData* CKVQueryInst_MethodCall::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryInst_MethodCall> s_typeData("QueryInst_MethodCall",
                                                                 CKVQueryInstIdempotent::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryInst_MethodCall::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("lvType");
  return kvType;
}

KeltorPtr<CKVQueryInst_MethodCall> CKVQueryInst_MethodCall::Create(CKeltorPool* pPool, CKeltorValue* kvMethod,
                                                                   CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                                   CKeltorValue* kvArgs) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!zt_Checked(kvMethod != nullptr, &zt_LogHandedInNull, "lvMethod")) return nullptr;
  KeltorPtr<CKVQueryInst_MethodCall> kvValue = pPool->CreateValue<CKVQueryInst_MethodCall>();
  if (!kvValue) {
    zt_LogCreationFailed("lvValue");
    return nullptr;
  }
  if (!kvValue->InitIdempotent(kvQueryTarget, nTargetIndex, kvArgs)) {
    zt_LogCallFailed("lvValue->InitIdempotent(lvQueryTarget, nTargetIndex, lvArgs)");
    return nullptr;
  }
  kvValue->m_kvMethod = kvMethod;
  return kvValue;
}

KeltorValuePtr CKVQueryInst_MethodCall::CalculateOutputValue(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace,
                                                             const CKeltorArray& arrArgs) {
  if (!KV_CHECK_NOT_NULL_AS(m_kvMethod, "m_lvMethod")) return nullptr;
  return keltor::Call(m_kvMethod.get(), kvSelf, kvVarNameSpace, arrArgs);
}

void CKVQueryInst_MethodCall::DestroyValue() {
  m_kvMethod = nullptr;
  CKVQueryInstIdempotent::DestroyValue();
}
