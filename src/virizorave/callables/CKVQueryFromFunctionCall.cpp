#include "virizorave/callables/CKVQueryFromFunctionCall.h"

#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/core/CKeltorMethodInterface.h"
#include "virizorave/core/CKeltorQueryInterface.h"
#include "virizorave/core/CKeltorQueryStringInterface.h"
#include "virizorave/query/CKVQueryInst_FunctionCall.h"

namespace keltor {

CZTString FailureText(const CKeltorValue* lvResult) {
  return lvResult ? CKeltorValue::SafeToDebugString(lvResult) : CZTString("NULL VALUE");
}

KeltorValuePtr CallNativeFunction(const CKeltorValue* lvCallable, PFKeltorCall pfCall, CKeltorValue* lvSelf,
                                  const CKeltorArray& rArgs, const zt::LogSite& site) {
  KeltorValuePtr lvResult = pfCall(lvCallable->GetPool(), lvSelf, rArgs);
  if (KeltorIsFailure(lvResult) && GetVerificationLogSource().Admits(ZT_LOG_ERROR)) {
    const CZTString strDetail = FailureText(lvResult.get());
    lvCallable->LogErrorIn("lvResult", strDetail.c_str(), site.InFile("CKVQueryFromFunctionCall"));
  }
  return lvResult;
}

KeltorValuePtr UnknownResultType(const CKeltorValue* lvCallable) {
  CKeltorPool* pPool = lvCallable->GetPool();
  return pPool ? KeltorValuePtr(pPool->GetUnknownTypeWrapper()) : nullptr;
}

}  // namespace keltor

const CKeltorTypeData* CKVQueryFromFunctionCall::GetStaticTypeData() {
  static CTmplBootstrapKeltorTypeData<CKVQueryFromFunctionCall> s_typeData("QueryFromFunctionCall", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryFromFunctionCall::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorMethodImpl<CKVQueryFromFunctionCall>>();
  lvType->AddInterface<CKeltorQueryImpl<CKVQueryFromFunctionCall>>();
  lvType->AddInterface<CKeltorQueryStringImpl<CKVQueryFromFunctionCall>>();
  return lvType;
}

KeltorPtr<CKVQueryFromFunctionCall> CKVQueryFromFunctionCall::Create(CKeltorPool* lpObjPool, CKVString* lvStrName,
                                                                     PFKeltorCall pfCall) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(pfCall)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvStrName)) return nullptr;
  KeltorPtr<CKVQueryFromFunctionCall> lvValue = KV_NEW_POOL_VALUE(CKVQueryFromFunctionCall, lpObjPool);
  if (!lvValue) return nullptr;
  lvValue->m_lvStrName = lvStrName;
  lvValue->m_pfCall = pfCall;
  return lvValue;
}

CZTString CKVQueryFromFunctionCall::ToDebugString() const {
  return StringPrintf("[%s name=%s]", GetTypeData()->GetName(), m_lvStrName ? m_lvStrName->GetChars() : "");
}

KeltorValuePtr CKVQueryFromFunctionCall::CallImpl(CKeltorValue* lvSelf, CKeltorValue*, const CKeltorArray& rArgs) {
  if (!KV_CHECK_NOT_NULL(m_pfCall)) return nullptr;
  return keltor::CallNativeFunction(this, m_pfCall, lvSelf, rArgs);
}

KeltorValuePtr CKVQueryFromFunctionCall::CreateQueryInstanceImpl(CKeltorValue* lvQueryTarget, int32_t nTargetIndex,
                                                                 const CKeltorArray& rArgs) {
  if (!KV_CHECK_HANDED_IN(lvQueryTarget)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_pfCall)) return nullptr;
  return CKVQueryInst_FunctionCall::Create(GetPool(), m_pfCall, lvQueryTarget, nTargetIndex,
                                           keltor::QueryArgsSource(rArgs));
}

KeltorValuePtr CKVQueryFromFunctionCall::AnalyzeQueryResultImpl(CKeltorValue*, CKeltorValue*, CKeltorValue*) {
  return keltor::UnknownResultType(this);
}
