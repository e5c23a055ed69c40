#include "virizorave/callables/CKVBoundMethod.h"

#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/core/CKeltorMethodInterface.h"

const CKeltorTypeData* CKVBoundMethod::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVBoundMethod> s_typeData("BoundMethod", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVBoundMethod::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorMethodImpl<CKVBoundMethod>>();
  return lvType;
}

KeltorPtr<CKVBoundMethod> CKVBoundMethod::Create(CKeltorPool* lpObjPool, CKeltorValue* lvSelf,
                                                 CKeltorValue* lvVarNameSpace, CKeltorValue* lvMethod) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvSelf)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvMethod)) return nullptr;
  KeltorPtr<CKVBoundMethod> lvValue = KV_NEW_POOL_VALUE(CKVBoundMethod, lpObjPool);
  if (!lvValue) return nullptr;
  lvValue->m_lvSelf = lvSelf;
  lvValue->m_lvVarNameSpace = lvVarNameSpace;
  lvValue->m_lvMethod = lvMethod;
  return lvValue;
}

void CKVBoundMethod::DestroyValue() {
  m_lvMethod = nullptr;
  m_lvVarNameSpace = nullptr;
  m_lvSelf = nullptr;
}

CZTString CKVBoundMethod::ToDebugString() const {
  return StringPrintf("[%s self=%s var_namespace=%s method=%s]", GetTypeData()->GetName(),
                      SafeToDebugString(m_lvSelf.get()).c_str(), SafeToDebugString(m_lvVarNameSpace.get()).c_str(),
                      SafeToDebugString(m_lvMethod.get()).c_str());
}

KeltorValuePtr CKVBoundMethod::CallImpl(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace,
                                        const CKeltorArray& rArgs) {
  if (!KV_CHECK_NOT_NULL(m_lvSelf)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_lvMethod)) return nullptr;
  return keltor::Call(m_lvMethod.get(), lvSelf ? lvSelf : m_lvSelf.get(),
                      lvVarNameSpace ? lvVarNameSpace : m_lvVarNameSpace.get(), rArgs);
}

bool CKVBoundMethod::CanCallToOptimizeQueryImpl() {
  if (!KV_CHECK_NOT_NULL(m_lvMethod)) return false;
  return keltor::CanCallToOptimizeQuery(m_lvMethod.get());
}

bool CKVBoundMethod::IsCallableOnReplicantImpl() {
  if (!KV_CHECK_NOT_NULL(m_lvMethod)) return false;
  return keltor::IsCallableOnReplicant(m_lvMethod.get());
}
