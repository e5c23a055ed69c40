#include "virizorave/callables/CKVBoundQuery.h"

#include "virizorave/query/CKVQueryInst.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/core/CKeltorMethodInterface.h"
#include "virizorave/core/CKeltorQueryInterface.h"

const CKeltorTypeData* CKVBoundQuery::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVBoundQuery> s_typeData("BoundQuery", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVBoundQuery::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorMethodImpl<CKVBoundQuery>>();
  lvType->AddInterface<CKeltorQueryImpl<CKVBoundQuery>>();
  return lvType;
}

KeltorPtr<CKVBoundQuery> CKVBoundQuery::Create(CKeltorPool* lpObjPool, CKeltorValue* lvSelf,
                                               CKeltorValue* lvVarNameSpace, CKeltorValue* lvQuery) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvSelf)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvQuery)) return nullptr;
  KeltorPtr<CKVBoundQuery> lvValue = KV_NEW_POOL_VALUE(CKVBoundQuery, lpObjPool);
  if (!lvValue) return nullptr;
  lvValue->m_lvSelf = lvSelf;
  lvValue->m_lvVarNameSpace = lvVarNameSpace;
  lvValue->m_lvQuery = lvQuery;
  return lvValue;
}

void CKVBoundQuery::DestroyValue() {
  m_lvQuery = nullptr;
  m_lvVarNameSpace = nullptr;
  m_lvSelf = nullptr;
}

CZTString CKVBoundQuery::ToDebugString() const {
  return StringPrintf("[%s self=%s var_namepsace=%s query=%s]", GetTypeData()->GetName(),
                      SafeToDebugString(m_lvSelf.get()).c_str(), SafeToDebugString(m_lvVarNameSpace.get()).c_str(),
                      SafeToDebugString(m_lvQuery.get()).c_str());
}

KeltorValuePtr CKVBoundQuery::CallImpl(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace, const CKeltorArray& rArgs) {
  if (!KV_CHECK_NOT_NULL(m_lvSelf)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_lvQuery)) return nullptr;
  return keltor::Call(m_lvQuery.get(), lvSelf ? lvSelf : m_lvSelf.get(),
                      lvVarNameSpace ? lvVarNameSpace : m_lvVarNameSpace.get(), rArgs);
}

bool CKVBoundQuery::CanCallToOptimizeQueryImpl() {
  if (!KV_CHECK_NOT_NULL(m_lvQuery)) return false;
  return keltor::CanCallToOptimizeQuery(m_lvQuery.get());
}

bool CKVBoundQuery::IsCallableOnReplicantImpl() {
  if (!KV_CHECK_NOT_NULL(m_lvQuery)) return false;
  return keltor::IsCallableOnReplicant(m_lvQuery.get());
}

KeltorValuePtr CKVBoundQuery::CreateQueryInstanceImpl(CKeltorValue* lvQueryTarget, int32_t nTargetIndex,
                                                      const CKeltorArray& rArgs) {
  if (!KV_CHECK_HANDED_IN(lvQueryTarget)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_lvSelf)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_lvQuery)) return nullptr;
  KeltorValuePtr lvQueryInst = keltor::CreateQueryInstance(m_lvQuery.get(), lvQueryTarget, nTargetIndex, rArgs);
  if (!KV_CHECK_NOT_NULL(lvQueryInst)) return nullptr;
  CKVQueryInst* lvInst = KeltorPtrCast<CKVQueryInst>(lvQueryInst);
  if (!lvInst || !lvInst->SetSelf(m_lvSelf.get())) {
    LogCheck("Call %s failed in %s", "lvQueryInst->SetSelf(m_lvSelf)");
    return nullptr;
  }
  if (m_lvVarNameSpace && !lvInst->SetVarNameSpace(m_lvVarNameSpace.get())) {
    LogCheck("Call %s failed in %s", "lvQueryInst->SetVarNameSpace(m_lvVarNameSpace.get())");
    return nullptr;
  }
  return lvQueryInst;
}

bool CKVBoundQuery::OptimizeQueryImpl(CQueryOptimizer* pOptimizer, CKVType* lvSelfType, CKeltorValue* lvVarNameSpace) {
  if (!KV_CHECK_NOT_NULL(m_lvSelf)) return false;
  if (!KV_CHECK_NOT_NULL(m_lvQuery)) return false;
  // The optimiser passes the self's type; without one the remembered self's type stands in.
  return keltor::OptimizeQuery(m_lvQuery.get(), pOptimizer, lvSelfType ? lvSelfType : m_lvSelf->GetType(),
                               lvVarNameSpace ? lvVarNameSpace : m_lvVarNameSpace.get());
}

KeltorValuePtr CKVBoundQuery::AnalyzeQueryResultImpl(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace,
                                                     CKeltorValue* lvArg2) {
  if (!KV_CHECK_NOT_NULL(m_lvSelf)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_lvQuery)) return nullptr;
  return keltor::AnalyzeQueryResult(m_lvQuery.get(), lvSelf ? lvSelf : m_lvSelf.get(),
                                    lvVarNameSpace ? lvVarNameSpace : m_lvVarNameSpace.get(), lvArg2);
}
