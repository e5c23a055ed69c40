#include "virizorave/callables/CKVQueryFromCode.h"

#include "virizorave/callables/CKVQueryFromFunctionCall.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/core/CKeltorMethodInterface.h"
#include "virizorave/core/CKeltorQueryInterface.h"
#include "virizorave/core/CKeltorQueryStringInterface.h"

const CKeltorTypeData* CKVQueryFromCode::GetStaticTypeData() {
  static CTmplBootstrapKeltorTypeData<CKVQueryFromCode> s_typeData("QueryFromCode", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryFromCode::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorMethodImpl<CKVQueryFromCode>>();
  lvType->AddInterface<CKeltorQueryImpl<CKVQueryFromCode>>();
  lvType->AddInterface<CKeltorQueryStringImpl<CKVQueryFromCode>>();
  return lvType;
}

KeltorPtr<CKVQueryFromCode> CKVQueryFromCode::Create(CKeltorPool* pPool, CKVString* lvStrName,
                                                     PFKeltorCreateQueryInst pfCreateInst, PFKeltorCall pfCall) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvStrName)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(pfCreateInst)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(pfCall)) return nullptr;
  KeltorPtr<CKVQueryFromCode> lvValue = KV_NEW_POOL_VALUE(CKVQueryFromCode, pPool);
  if (!lvValue) return nullptr;
  lvValue->m_lvStrName = lvStrName;
  lvValue->m_pfCreateInst = pfCreateInst;
  lvValue->m_pfCall = pfCall;
  return lvValue;
}

CZTString CKVQueryFromCode::ToDebugString() const {
  return StringPrintf("[%s name=%s]", GetTypeData()->GetName(), m_lvStrName ? m_lvStrName->GetChars() : "");
}

KeltorValuePtr CKVQueryFromCode::CallImpl(CKeltorValue* lvSelf, CKeltorValue*, const CKeltorArray& rArgs) {
  if (!KV_CHECK_NOT_NULL(m_pfCall)) return nullptr;
  return keltor::CallNativeFunction(this, m_pfCall, lvSelf, rArgs);
}

KeltorValuePtr CKVQueryFromCode::CreateQueryInstanceImpl(CKeltorValue* lvQueryTarget, int32_t nTargetIndex,
                                                         const CKeltorArray& rArgs) {
  if (!KV_CHECK_HANDED_IN(lvQueryTarget)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_pfCreateInst)) return nullptr;
  return m_pfCreateInst(GetPool(), lvQueryTarget, nTargetIndex, rArgs);
}

KeltorValuePtr CKVQueryFromCode::AnalyzeQueryResultImpl(CKeltorValue*, CKeltorValue*, CKeltorValue*) {
  return keltor::UnknownResultType(this);
}
