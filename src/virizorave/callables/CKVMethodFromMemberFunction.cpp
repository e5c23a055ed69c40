#include "virizorave/callables/CKVMethodFromMemberFunction.h"

#include "virizorave/core/CKVError.h"
#include "virizorave/callables/CKVQueryFromFunctionCall.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/core/CKeltorMethodInterface.h"

const CKeltorTypeData* CKVMethodFromMemberFunction::GetStaticTypeData() {
  static CTmplBootstrapKeltorTypeData<CKVMethodFromMemberFunction> s_typeData("MethodFromMemberFunction", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVMethodFromMemberFunction::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorMethodImpl<CKVMethodFromMemberFunction>>();
  return lvType;
}

KeltorPtr<CKVMethodFromMemberFunction> CKVMethodFromMemberFunction::Create(CKeltorPool* lpObjPool, CKVString* lvStrName,
                         std::shared_ptr<CKeltorMemberFunction> spMemberFunction) {
  return CreateCallable<CKVMethodFromMemberFunction>(lpObjPool, lvStrName, std::move(spMemberFunction));
}

KeltorValuePtr CKVMethodFromMemberFunction::CallImpl(CKeltorValue* lvSelf, CKeltorValue*, const CKeltorArray& rArgs) {
  return CallMember(lvSelf, rArgs);
}

bool CKVMethodFromMemberFunction::CanCallToOptimizeQueryImpl() {
  return HoldsMember() &&
         !HasFlag(CKeltorMemberFunction::FLAG_NO_CALL_TO_OPTIMIZE);
}

bool CKVMethodFromMemberFunction::IsCallableOnReplicantImpl() {
  return HoldsMember() &&
         HasFlag(CKeltorMemberFunction::FLAG_CALLABLE_ON_REPLICANT);
}

