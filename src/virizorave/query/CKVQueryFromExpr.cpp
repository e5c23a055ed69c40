#include "virizorave/query/CKVQueryFromExpr.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/core/CKeltorMethodInterface.h"
#include "virizorave/core/CKeltorQueryInterface.h"
#include "virizorave/core/CKeltorQueryStringInterface.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/values/CKVTuple.h"

const CKeltorTypeData* CKVQueryFromExpr::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryFromExpr> s_typeData("QueryFromExpr", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryFromExpr::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) {
    zt_LogCreationFailed("kvType");
    return nullptr;
  }
  kvType->AddInterface<CKeltorMethodImpl<CKVQueryFromExpr>>();
  kvType->AddInterface<CKeltorQueryImpl<CKVQueryFromExpr>>();
  kvType->AddInterface<CKeltorQueryStringImpl<CKVQueryFromExpr>>();
  return kvType;
}

KeltorPtr<CKVQueryFromExpr> CKVQueryFromExpr::Create(CKeltorPool* pPool, CKVQueryExpr* kvExpr, CKVTuple* kvArgNames) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvExpr)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvArgNames)) return nullptr;
  KeltorPtr<CKVQueryFromExpr> kvValue = KV_NEW_POOL_VALUE(CKVQueryFromExpr, pPool);
  if (!kvValue) return nullptr;
  kvValue->m_kvExpr = kvExpr;
  kvValue->m_kvArgNames = kvArgNames;
  return kvValue;
}

CKVQueryExpr* CKVQueryFromExpr::GetExpr() const {
  if (!KV_CHECK_NOT_NULL_AS(m_kvExpr, "m_kvExprCache")) return nullptr;
  return m_kvExpr.get();
}

CKVTuple* CKVQueryFromExpr::GetArgNames() const {
  if (!KV_CHECK_NOT_NULL_AS(m_kvArgNames, "m_kvExprCache")) return nullptr;
  return m_kvArgNames.get();
}

int32_t CKVQueryFromExpr::GetNumQueryArgs() const {
  if (!KV_CHECK_NOT_NULL_AS(m_kvArgNames, "kvArgNames")) return -1;
  return m_kvArgNames->GetNumValues();
}

CZTString CKVQueryFromExpr::ToDebugString() const {
  return StringPrintf("[%s exprcache=%s ]", GetTypeData()->GetName(), SafeToDebugString(m_kvExpr.get()).c_str());
}

void CKVQueryFromExpr::DestroyValue() {
  m_kvExpr = nullptr;
  m_kvArgNames = nullptr;
}

template <typename TValueAt>
KeltorValuePtr CKVQueryFromExpr::MakeArgScope(CKeltorValue* kvVarNameSpace, int32_t nCount, TValueAt&& valueAt,
                                              const char* szScope, const char* szValueName, const char* szAddCall) {
  KeltorPtr<CKVPropList> kvScope = CKVPropList::Create(GetPool(), kvVarNameSpace);
  if (!kvScope) {
    LogCheck("Creation of %s failed in %s", szScope);
    return nullptr;
  }
  for (int32_t nArg = 0; nArg < nCount; ++nArg) {
    KeltorValuePtr kvArgName = m_kvArgNames->GetIndexedValueImpl(nArg);
    auto* kvName = KeltorPtrCast<CKVString>(kvArgName);
    if (!KV_CHECK_NOT_NULL_AS(kvName, "kvArgName")) return nullptr;
    CKeltorValue* kvArgValue = valueAt(nArg);
    if (!KV_CHECK_NOT_NULL_AS(kvArgValue, szValueName)) return nullptr;
    if (!kvScope->AddPropValueImpl(kvName, kvArgValue)) {
      LogCheck("Call %s failed in %s", szAddCall);
      return nullptr;
    }
  }
  return kvScope;
}

KeltorValuePtr CKVQueryFromExpr::CallImpl(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace,
                                          const CKeltorArray& rArrArgs) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL_AS(m_kvArgNames, "kvArgNames")) return nullptr;
  if (!KV_CHECK_NOT_NULL_AS(m_kvExpr, "kvExpr")) return nullptr;
  const int32_t nArgs = m_kvArgNames->GetNumValues();
  if (!KV_CHECK_AS(nArgs == rArrArgs.GetSize(), "kvArgNames->GetSize() == rArrArgs.GetSize()")) return nullptr;
  KeltorValuePtr kvResult;
  if (nArgs == 0) {
    kvResult = m_kvExpr->Evaluate(kvSelf, kvVarNameSpace);
  } else {
    KeltorValuePtr kvArgsVarNameSpace = MakeArgScope(
        kvVarNameSpace, nArgs, [&](int32_t n) { return rArrArgs[n].get(); }, "kvArgsVarNameSpace", "kvArgValue",
        "kvArgsVarNameSpace->AddPropValue(kvArgName.get(), kvArgValue)");
    if (!kvArgsVarNameSpace) return nullptr;
    kvResult = m_kvExpr->Evaluate(kvSelf, kvArgsVarNameSpace.get());
  }
  if (KeltorIsFailure(kvResult)) LogErrorIn("kvResult", SafeToDebugString(kvResult.get()).c_str());
  return kvResult;
}

KeltorValuePtr CKVQueryFromExpr::CreateQueryInstanceImpl(CKeltorValue* kvQueryTarget, int32_t, const CKeltorArray&) {
  if (!KV_CHECK_HANDED_IN(kvQueryTarget)) return nullptr;
  // Seam: CKVQueryInst_ExprCache::Create(pool, target, index, m_kvExprCache, args) runs the query
  // live once the expression cache exists; until then there is no cache to run it through.
  LogCheck("%s is NULL in %s", "m_kvExprCache");
  return nullptr;
}

bool CKVQueryFromExpr::OptimizeQueryImpl(CQueryOptimizer* pOptimizer, CKVType* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(pOptimizer)) return false;
  if (!KV_CHECK_HANDED_IN(kvSelf)) return false;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return false;
  if (!KV_CHECK_NOT_NULL_AS(m_kvArgNames, "kvArgNames")) return false;
  if (!KV_CHECK_NOT_NULL_AS(m_kvExpr, "m_kvExprCache")) return false;
  KeltorValuePtr kvArgsNameSpace(kvVarNameSpace);
  if (keltor::GetSize(kvVarNameSpace) != 0) {
    CKeltorValue* kvUnknown = GetPool()->GetUnknownTypeWrapper();
    kvArgsNameSpace = MakeArgScope(
        kvVarNameSpace, m_kvArgNames->GetNumValues(), [&](int32_t) { return kvUnknown; }, "kvArgsNameSpace",
        "kvArgType", "kvArgsNameSpace->AddPropValue(kvArgName, UnknownType())");
    if (!kvArgsNameSpace) return false;
  }
  KeltorPtr<CKVQueryExpr> kvOptimized = m_kvExpr->OptimizeExpression(pOptimizer, kvSelf, kvArgsNameSpace.get());
  if (!kvOptimized) {
    LogCheck("Call %s failed in %s", "m_kvExprCache->OptimizeExpression(pOptimizer, kvSelf, kvArgsNameSpace.get())");
    return false;
  }
  m_kvExpr = kvOptimized;
  return true;
}

KeltorValuePtr CKVQueryFromExpr::AnalyzeQueryResultImpl(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace,
                                                        CKeltorValue* kvArgTypes) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL_AS(m_kvArgNames, "kvArgNames")) return nullptr;
  if (!KV_CHECK_NOT_NULL_AS(m_kvExpr, "kvExpr")) return nullptr;
  const int32_t nNames = m_kvArgNames->GetNumValues();
  const int32_t nTypes = kvArgTypes ? keltor::GetSize(kvArgTypes) : 0;
  if (nTypes != nNames) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Query was called with %d args.  It requires %d args.  expression=%s",
           nTypes, nNames, SafeToDebugString(m_kvExpr.get()).c_str());
    return nullptr;
  }
  if (nNames == 0) return m_kvExpr->AnalyzeResult(kvSelf, kvVarNameSpace);
  std::vector<KeltorValuePtr> vecTypes;
  for (int32_t n = 0; n < nTypes; ++n) vecTypes.push_back(keltor::GetIndexedValue(kvArgTypes, n));
  KeltorValuePtr kvArgsNameSpace = MakeArgScope(
      kvVarNameSpace, nNames, [&](int32_t n) { return vecTypes[static_cast<std::size_t>(n)].get(); },
      "kvArgsNameSpace", "kvArgType", "kvArgsNameSpace->AddPropValue(kvArgName, kvArgType)");
  if (!kvArgsNameSpace) return nullptr;
  return m_kvExpr->AnalyzeResult(kvSelf, kvArgsNameSpace.get());
}

KeltorPtr<CKVString> CKVQueryFromExpr::ToQueryStringImpl(const CParseContext&) {
  if (!KV_CHECK_NOT_NULL_AS(m_kvArgNames, "kvArgNames")) return nullptr;
  if (!KV_CHECK_NOT_NULL_AS(m_kvExpr, "kvExpr")) return nullptr;
  CZTString strNames;
  for (int32_t n = 0; n < m_kvArgNames->GetNumValues(); ++n) {
    KeltorValuePtr kvArgName = m_kvArgNames->GetIndexedValueImpl(n);
    auto* kvName = KeltorPtrCast<CKVString>(kvArgName);
    if (!KV_CHECK_NOT_NULL_AS(kvName, "kvArgName")) return nullptr;
    if (n > 0) strNames += ", ";
    strNames += kvName->CStr();
  }
  CZTString strExpr;
  if (!m_kvExpr->ToExprStringXMLSafe(strExpr)) {
    LogCheck("Call %s failed in %s", "kvExpr->ToExprStringXMLSafe(strExpr)");
    return nullptr;
  }
  CZTString strText = "?{" + strNames + ": " + strExpr + " }";
  return GetPool()->GetString(strText.c_str());
}
