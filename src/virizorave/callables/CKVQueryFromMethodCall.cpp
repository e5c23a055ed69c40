#include "virizorave/callables/CKVQueryFromMethodCall.h"

#include "virizorave/callables/CKVQueryFromFunctionCall.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorMethodInterface.h"
#include "virizorave/core/CKeltorQueryInterface.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/query/CKVQueryInst.h"
#include "virizorave/query/CKVQueryInst_MethodCall.h"
#include "ztcommon/ZTLogSources.h"

const CKeltorTypeData* CKVQueryFromMethodCall::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryFromMethodCall> s_typeData("QueryFromMethodCall", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryFromMethodCall::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) {
    zt_LogCreationFailed("kvType");
    return nullptr;
  }
  kvType->AddInterface<CKeltorMethodImpl<CKVQueryFromMethodCall>>();
  kvType->AddInterface<CKeltorQueryImpl<CKVQueryFromMethodCall>>();
  return kvType;
}

KeltorPtr<CKVQueryFromMethodCall> CKVQueryFromMethodCall::Create(CKeltorPool* lpObjPool, CKeltorValue* kvMethod) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvMethod)) return nullptr;
  KeltorPtr<CKVQueryFromMethodCall> kvValue = KV_NEW_POOL_VALUE(CKVQueryFromMethodCall, lpObjPool);
  if (!kvValue) return nullptr;
  kvValue->m_kvMethod = kvMethod;
  return kvValue;
}

CZTString CKVQueryFromMethodCall::ToDebugString() const {
  return StringPrintf("[%s method=%s]", GetTypeData()->GetName(), SafeToDebugString(m_kvMethod.get()).c_str());
}

KeltorValuePtr CKVQueryFromMethodCall::CallImpl(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace,
                                                const CKeltorArray& rArrArgs) {
  if (!KV_CHECK_NOT_NULL(m_kvMethod)) return nullptr;
  KeltorValuePtr kvResult = keltor::Call(m_kvMethod.get(), kvSelf, kvVarNameSpace, rArrArgs);
  if (KeltorIsFailure(kvResult) && GetVerificationLogSource().Admits(ZT_LOG_ERROR))
    LogErrorIn("kvResult", keltor::FailureText(kvResult.get()).c_str());
  return kvResult;
}

KeltorValuePtr CKVQueryFromMethodCall::CreateQueryInstanceImpl(CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                               const CKeltorArray& rArgs) {
  if (!KV_CHECK_HANDED_IN(kvQueryTarget)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvMethod)) return nullptr;
  return CKVQueryInst_MethodCall::Create(GetPool(), m_kvMethod.get(), kvQueryTarget, nTargetIndex,
                                         keltor::QueryArgsSource(rArgs));
}

KeltorValuePtr CKVQueryFromMethodCall::AnalyzeQueryResultImpl(CKeltorValue*, CKeltorValue*, CKeltorValue*) {
  return keltor::UnknownResultType(this);
}
