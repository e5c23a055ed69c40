#include "virizorave/callables/CKVMethodFromFunctionCall.h"

#include "virizorave/callables/CKVQueryFromFunctionCall.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/core/CKeltorMethodInterface.h"

const CKeltorTypeData* CKVMethodFromFunctionCall::GetStaticTypeData() {
  static CTmplBootstrapKeltorTypeData<CKVMethodFromFunctionCall> s_typeData("MethodFromFunctionCall", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVMethodFromFunctionCall::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorMethodImpl<CKVMethodFromFunctionCall>>();
  return lvType;
}

KeltorPtr<CKVMethodFromFunctionCall> CKVMethodFromFunctionCall::Create(CKeltorPool* lpObjPool, CKVString* lvStrName,
                                                                       PFKeltorCall pfCall, bool bCanCallToOptimizeQuery,
                                                                       bool bIsCallableOnReplicant) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvStrName)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(pfCall)) return nullptr;
  KeltorPtr<CKVMethodFromFunctionCall> lvValue = KV_NEW_POOL_VALUE(CKVMethodFromFunctionCall, lpObjPool);
  if (!lvValue) return nullptr;
  lvValue->m_lvStrName = lvStrName;
  lvValue->m_pfCall = pfCall;
  lvValue->m_bCanCallToOptimizeQuery = bCanCallToOptimizeQuery ? 1 : 0;
  lvValue->m_bIsCallableOnReplicant = bIsCallableOnReplicant ? 1 : 0;
  return lvValue;
}

CZTString CKVMethodFromFunctionCall::ToDebugString() const {
  return StringPrintf("[%s name=%s]", GetTypeData()->GetName(), m_lvStrName ? m_lvStrName->GetChars() : "");
}

KeltorValuePtr CKVMethodFromFunctionCall::CallImpl(CKeltorValue* lvSelf, CKeltorValue*, const CKeltorArray& rArgs) {
  if (!KV_CHECK_NOT_NULL(m_pfCall)) return nullptr;
  return keltor::CallNativeFunction(this, m_pfCall, lvSelf, rArgs);
}
