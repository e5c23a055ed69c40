#include "virizorave/query/CKVQueryInst_MemberFunction.h"

#include "virizorave/callables/CKeltorMemberFunction.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"

const CKeltorTypeData* CKVQueryInst_MemberFunction::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryInst_MemberFunction> s_typeData("QueryInst_MemberFunction",
                                                                     CKVQueryInstIdempotent::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryInst_MemberFunction::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("lvType");
  return kvType;
}

KeltorPtr<CKVQueryInst_MemberFunction> CKVQueryInst_MemberFunction::Create(
    CKeltorPool* pPool, std::shared_ptr<CKeltorMemberFunction> spMemberFunction, CKVString* kvName,
    CKeltorValue* kvQueryTarget, int32_t nTargetIndex, CKeltorValue* kvArgs) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(spMemberFunction)) return nullptr;
  KeltorPtr<CKVQueryInst_MemberFunction> kvValue = pPool->CreateValue<CKVQueryInst_MemberFunction>();
  if (!kvValue) {
    zt_LogCreationFailed("lvValue");
    return nullptr;
  }
  if (!kvValue->InitIdempotent(kvQueryTarget, nTargetIndex, kvArgs)) {
    zt_LogCallFailed("lvValue->InitIdempotent(lvQueryTarget, nTargetIndex, lvArgs)");
    return nullptr;
  }
  kvValue->m_strUsage = StringPrintf("%s.%s(%s)", spMemberFunction->GetClassName().c_str(),
                                     kvName ? kvName->GetChars() : "", spMemberFunction->GetParams().c_str());
  kvValue->m_spMemberFunction = std::move(spMemberFunction);
  return kvValue;
}

KeltorValuePtr CKVQueryInst_MemberFunction::CalculateOutputValue(CKeltorValue* kvSelf, CKeltorValue*,
                                                                 const CKeltorArray& arrArgs) {
  if (!KV_CHECK_NOT_NULL_AS(m_spMemberFunction, "m_spMemberFunction")) return nullptr;
  return m_spMemberFunction->Call(GetPool(), kvSelf, arrArgs);
}

void CKVQueryInst_MemberFunction::DestroyValue() {
  m_spMemberFunction.reset();
  m_strUsage = CZTString();
  CKVQueryInstIdempotent::DestroyValue();
}
