#include "virizorave/callables/CKVQueryFromMemberFunction.h"

#include "virizorave/core/CKVError.h"
#include "virizorave/callables/CKVQueryFromFunctionCall.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/core/CKeltorMethodInterface.h"
#include "virizorave/core/CKeltorQueryInterface.h"
#include "virizorave/core/CKeltorQueryStringInterface.h"
#include "virizorave/query/CKVQueryInst_MemberFunction.h"

const CKeltorTypeData* CKVQueryFromMemberFunction::GetStaticTypeData() {
  static CTmplBootstrapKeltorTypeData<CKVQueryFromMemberFunction> s_typeData("QueryFromMemberFunction", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryFromMemberFunction::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorMethodImpl<CKVQueryFromMemberFunction>>();
  lvType->AddInterface<CKeltorQueryImpl<CKVQueryFromMemberFunction>>();
  lvType->AddInterface<CKeltorQueryStringImpl<CKVQueryFromMemberFunction>>();
  return lvType;
}

KeltorPtr<CKVQueryFromMemberFunction> CKVQueryFromMemberFunction::Create(CKeltorPool* lpObjPool, CKVString* lvStrName,
                         std::shared_ptr<CKeltorMemberFunction> spMemberFunction) {
  return CreateCallable<CKVQueryFromMemberFunction>(lpObjPool, lvStrName, std::move(spMemberFunction));
}

KeltorValuePtr CKVQueryFromMemberFunction::CallImpl(CKeltorValue* lvSelf, CKeltorValue*, const CKeltorArray& rArgs) {
  return CallMember(lvSelf, rArgs);
}

bool CKVQueryFromMemberFunction::CanCallToOptimizeQueryImpl() {
  return HoldsMember() &&
         !HasFlag(CKeltorMemberFunction::FLAG_NO_CALL_TO_OPTIMIZE);
}

bool CKVQueryFromMemberFunction::IsCallableOnReplicantImpl() {
  return HoldsMember();
}

KeltorValuePtr CKVQueryFromMemberFunction::CreateQueryInstanceImpl(CKeltorValue* lvQueryTarget, int32_t nTargetIndex,
                                                                   const CKeltorArray& rArgs) {
  if (!KV_CHECK_HANDED_IN(lvQueryTarget)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_spMemberFunction)) return nullptr;
  return CKVQueryInst_MemberFunction::Create(GetPool(), m_spMemberFunction, GetName(), lvQueryTarget,
                                             nTargetIndex, keltor::QueryArgsSource(rArgs));
}

KeltorValuePtr CKVQueryFromMemberFunction::AnalyzeQueryResultImpl(CKeltorValue*, CKeltorValue*, CKeltorValue*) {
  return keltor::UnknownResultType(this);
}

