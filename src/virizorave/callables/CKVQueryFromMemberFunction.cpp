#include "virizorave/callables/CKVQueryFromMemberFunction.h"

#include "virizorave/core/CKVError.h"
#include "virizorave/callables/CKVQueryFromFunctionCall.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/core/CKeltorMethodInterface.h"
#include "virizorave/core/CKeltorQueryInterface.h"
#include "virizorave/core/CKeltorQueryStringInterface.h"

const CKeltorTypeData* CKVQueryFromMemberFunction::GetStaticTypeData() {
  static CTmplBootstrapKeltorTypeData<CKVQueryFromMemberFunction> s_typeData("QueryFromMemberFunction", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryFromMemberFunction::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    ZT_REPORT(zt_LogCreationFailed, "lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorMethodImpl<CKVQueryFromMemberFunction>>();
  lvType->AddInterface<CKeltorQueryImpl<CKVQueryFromMemberFunction>>();
  lvType->AddInterface<CKeltorQueryStringImpl<CKVQueryFromMemberFunction>>();
  return lvType;
}

KeltorPtr<CKVQueryFromMemberFunction> CKVQueryFromMemberFunction::Create(CKeltorPool* lpObjPool, CKVString* lvStrName,
                         std::shared_ptr<CKeltorMemberFunction> spMemberFunction) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvStrName)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(spMemberFunction)) return nullptr;
  KeltorPtr<CKVQueryFromMemberFunction> lvValue = KV_NEW_POOL_VALUE(CKVQueryFromMemberFunction, lpObjPool);
  if (!lvValue) return nullptr;
  lvValue->m_lvStrName = lvStrName;
  lvValue->m_strUsage = spMemberFunction->GetClassName() + "." + lvStrName->GetChars() + "(" +
                        spMemberFunction->GetParams() + ")";
  lvValue->m_spMemberFunction = std::move(spMemberFunction);
  return lvValue;
}

void CKVQueryFromMemberFunction::DestroyValue() {
  m_lvStrName = nullptr;
  m_spMemberFunction.reset();
  std::string().swap(m_strUsage);
}

CZTString CKVQueryFromMemberFunction::ToDebugString() const {
  return StringPrintf("[%s usage=%s]", GetTypeData()->GetName(), m_strUsage.c_str());
}

KeltorValuePtr CKVQueryFromMemberFunction::CallImpl(CKeltorValue* lvSelf, CKeltorValue*, const CKeltorArray& rArgs) {
  if (!KV_CHECK_NOT_NULL(m_spMemberFunction)) return nullptr;
  if (!KV_CHECK_NOT_NULL(lvSelf))
    return CKVError::CreateF(GetPool(), "Usage: %s - Must be called as a bound method.", m_strUsage.c_str());
  KeltorValuePtr lvResult = m_spMemberFunction->Call(GetPool(), lvSelf, rArgs);
  if (!KV_CHECK_NOT_NULL(lvResult)) return nullptr;
  if (KeltorIsFailure(lvResult)) {
    const CZTString strFailure = SafeToDebugString(lvResult.get());
    LogErrorIn("lvResult", strFailure.c_str(), __PRETTY_FUNCTION__, __FILE__, __LINE__);
    return CKVError::CreateF(GetPool(), "Usage: %s - %s", m_strUsage.c_str(), strFailure.c_str());
  }
  return lvResult;
}

bool CKVQueryFromMemberFunction::CanCallToOptimizeQueryImpl() {
  if (!KV_CHECK_NOT_NULL(m_spMemberFunction)) return false;
  return (m_spMemberFunction->GetFlags() & CKeltorMemberFunction::FLAG_NO_CALL_TO_OPTIMIZE) == 0;
}

bool CKVQueryFromMemberFunction::IsCallableOnReplicantImpl() {
  if (!KV_CHECK_NOT_NULL(m_spMemberFunction)) return false;
  return true;
}

KeltorValuePtr CKVQueryFromMemberFunction::CreateQueryInstanceImpl(CKeltorValue* lvQueryTarget, int32_t, const CKeltorArray&) {
  if (!KV_CHECK_HANDED_IN(lvQueryTarget)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_spMemberFunction)) return nullptr;
  // The live member-function instance belongs to the query functions, which this library does not
  // carry yet.
  KV_REPORT("Creation of %s failed in %s", "CKVQueryInst_MemberFunction::Create(...)");
  return nullptr;
}

KeltorValuePtr CKVQueryFromMemberFunction::AnalyzeQueryResultImpl(CKeltorValue*, CKeltorValue*, CKeltorValue*) {
  return keltor::UnknownResultType(this);
}

