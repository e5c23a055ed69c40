#include "virizorave/callables/CKVQueryFromExpr.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/core/CKeltorMethodInterface.h"
#include "virizorave/core/CKeltorQueryInterface.h"
#include "virizorave/core/CKeltorQueryStringInterface.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/query/CKVQueryExpr.h"
#include "virizorave/query/CKVQueryInst_ExprCache.h"
#include "ztcommon/ZTLogSources.h"

namespace {

// Each name of the container bound to the value the callback gives for its index, in a name space
// that falls back to kvParent. Null after a report.
template <typename FValue>
KeltorPtr<CKVPropList> NestedNameSpace(CKVQueryFromExpr* kvQuery, CKeltorValue* kvArgNames, CKeltorValue* kvParent,
                                       int32_t nNumArgs, const char* szNameSpace, const char* szValueExpr,
                                       const char* szAddExpr, FValue fnValue) {
  KeltorPtr<CKVPropList> kvNameSpace = CKVPropList::Create(kvQuery->GetPool(), kvParent);
  if (!kvNameSpace) {
    kvQuery->LogCheck("Creation of %s failed in %s", szNameSpace);
    return nullptr;
  }
  for (int32_t i = 0; i < nNumArgs; ++i) {
    KeltorValuePtr kvArgName = keltor::GetIndexedValue(kvArgNames, i);
    auto* kvArgNameString = KeltorCast<CKVString>(kvArgName.get());
    if (!kvArgNameString) {
      kvQuery->LogCheck("%s is NULL in %s", "kvArgName");
      return nullptr;
    }
    CKeltorValue* kvArgValue = fnValue(i);
    if (!kvArgValue) {
      kvQuery->LogCheck("%s is NULL in %s", szValueExpr);
      return nullptr;
    }
    if (!kvNameSpace->AddPropValueImpl(kvArgNameString, kvArgValue)) {
      kvQuery->LogCheck("Call %s failed in %s", szAddExpr);
      return nullptr;
    }
  }
  return kvNameSpace;
}

}  // namespace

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

KeltorPtr<CKVQueryFromExpr> CKVQueryFromExpr::Create(CKeltorPool* pPool, CKVQueryExpr* kvExpr,
                                                     CKeltorValue* kvArgNames) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvExpr)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvArgNames)) return nullptr;
  KeltorPtr<CKVQueryFromExpr> kvValue = KV_NEW_POOL_VALUE(CKVQueryFromExpr, pPool);
  if (!kvValue) return nullptr;
  KeltorPtr<CKVQueryExprCache> kvExprCache = CKVQueryExprCache::Create(pPool, kvExpr, kvArgNames);
  if (!kvExprCache) {
    zt_LogCreationFailed("kvExprCache");
    return nullptr;
  }
  kvValue->m_kvExprCache = kvExprCache;
  return kvValue;
}

CZTString CKVQueryFromExpr::ToDebugString() const {
  return StringPrintf("[%s exprcache=%s ]", GetTypeData()->GetName(), SafeToDebugString(m_kvExprCache.get()).c_str());
}

void CKVQueryFromExpr::DestroyValue() { m_kvExprCache = nullptr; }

CKVQueryExprCache* CKVQueryFromExpr::GetExprCache() const { return m_kvExprCache.get(); }

CKVQueryExpr* CKVQueryFromExpr::GetExpr() const {
  if (!KV_CHECK_NOT_NULL(m_kvExprCache)) return nullptr;
  return m_kvExprCache->GetExpr();
}

CKeltorValue* CKVQueryFromExpr::GetArgNames() const {
  if (!KV_CHECK_NOT_NULL(m_kvExprCache)) return nullptr;
  return m_kvExprCache->GetArgNames();
}

int32_t CKVQueryFromExpr::GetNumQueryArgs() const {
  CKeltorValue* kvArgNames = m_kvExprCache ? m_kvExprCache->GetArgNames() : nullptr;
  if (!KV_CHECK_NOT_NULL(kvArgNames)) return -1;
  return keltor::GetSize(kvArgNames);
}

KeltorValuePtr CKVQueryFromExpr::CallImpl(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace,
                                          const CKeltorArray& rArrArgs) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  CKeltorValue* kvArgNames = m_kvExprCache ? m_kvExprCache->GetArgNames() : nullptr;
  if (!KV_CHECK_NOT_NULL(kvArgNames)) return nullptr;
  CKVQueryExpr* kvExpr = m_kvExprCache->GetExpr();
  if (!KV_CHECK_NOT_NULL(kvExpr)) return nullptr;
  const int32_t nNumNames = keltor::GetSize(kvArgNames);
  if (!KV_CHECK_AS(nNumNames == rArrArgs.GetSize(), "kvArgNames->GetSize() == rArrArgs.GetSize()")) return nullptr;
  KeltorValuePtr kvResult;
  if (nNumNames == 0) {
    kvResult = kvExpr->Evaluate(kvSelf, kvVarNameSpace);
  } else {
    KeltorPtr<CKVPropList> kvArgsVarNameSpace =
        NestedNameSpace(this, kvArgNames, kvVarNameSpace, nNumNames, "kvArgsVarNameSpace", "kvArgValue",
                        "kvArgsVarNameSpace->AddPropValue(kvArgName.get(), kvArgValue)",
                        [&rArrArgs](int32_t i) { return rArrArgs[i].get(); });
    if (!kvArgsVarNameSpace) return nullptr;
    kvResult = kvExpr->Evaluate(kvSelf, kvArgsVarNameSpace.get());
  }
  if (KeltorIsFailure(kvResult) && GetVerificationLogSource().Admits(ZT_LOG_ERROR))
    LogErrorIn("kvResult", kvResult ? SafeToDebugString(kvResult.get()).c_str() : "NULL VALUE");
  return kvResult;
}

KeltorValuePtr CKVQueryFromExpr::CreateQueryInstanceImpl(CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                         const CKeltorArray& rArgs) {
  if (!KV_CHECK_HANDED_IN(kvQueryTarget)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvExprCache)) return nullptr;
  return CKVQueryInst_ExprCache::Create(GetPool(), kvQueryTarget, nTargetIndex, m_kvExprCache.get(),
                                        keltor::QueryArgsSource(rArgs));
}

bool CKVQueryFromExpr::OptimizeQueryImpl(CQueryOptimizer* pOptimizer, CKVType* kvSelfType,
                                         CKeltorValue* kvVarNameSpace) {
  CKeltorValue* kvSelf = kvSelfType;
  // The optimiser may be null, as everywhere in the expression nodes.
  if (!KV_CHECK_HANDED_IN(kvSelf)) return false;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return false;
  CKeltorValue* kvArgNames = m_kvExprCache ? m_kvExprCache->GetArgNames() : nullptr;
  if (!KV_CHECK_NOT_NULL(kvArgNames)) return false;
  KeltorValuePtr kvArgsNameSpace(kvVarNameSpace);
  if (keltor::GetSize(kvVarNameSpace) != 0) {
    KeltorValuePtr kvUnknown(static_cast<CKeltorValue*>(GetPool()->GetUnknownTypeWrapper()));
    kvArgsNameSpace = NestedNameSpace(this, kvArgNames, kvVarNameSpace, keltor::GetSize(kvArgNames), "kvArgsNameSpace",
                                      "kvArgName", "kvArgsNameSpace->AddPropValue(kvArgName, UnknownType())",
                                      [&kvUnknown](int32_t) { return kvUnknown.get(); });
    if (!kvArgsNameSpace) return false;
  }
  if (!m_kvExprCache->OptimizeExpression(pOptimizer, kvSelf, kvArgsNameSpace.get())) {
    LogCheck("Call %s failed in %s", "m_kvExprCache->OptimizeExpression(pOptimizer, kvSelf, kvArgsNameSpace.get())");
    return false;
  }
  return true;
}

KeltorValuePtr CKVQueryFromExpr::AnalyzeQueryResultImpl(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace,
                                                        CKeltorValue* kvArgTypes) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  CKeltorValue* kvArgNames = m_kvExprCache ? m_kvExprCache->GetArgNames() : nullptr;
  if (!KV_CHECK_NOT_NULL(kvArgNames)) return nullptr;
  CKVQueryExpr* kvExpr = m_kvExprCache->GetExpr();
  if (!KV_CHECK_NOT_NULL(kvExpr)) return nullptr;
  const int32_t nNumNames = keltor::GetSize(kvArgNames);
  const int32_t nNumTypes = kvArgTypes ? keltor::GetSize(kvArgTypes) : 0;
  if (nNumTypes != nNumNames) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Query was called with %d args.  It requires %d args.  expression=%s",
           nNumTypes, nNumNames, CKeltorValue::SafeToDebugString(kvExpr).c_str());
    return nullptr;
  }
  if (nNumNames == 0) return kvExpr->AnalyzeResult(kvSelf, kvVarNameSpace);
  KeltorPtr<CKVPropList> kvArgsNameSpace =
      NestedNameSpace(this, kvArgNames, kvVarNameSpace, nNumNames, "kvArgsNameSpace", "kvArgType",
                      "kvArgsNameSpace->AddPropValue(kvArgName, kvArgType)", [kvArgTypes](int32_t i) {
                        return keltor::GetIndexedValue(kvArgTypes, i).get();
                      });
  if (!kvArgsNameSpace) return nullptr;
  return kvExpr->AnalyzeResult(kvSelf, kvArgsNameSpace.get());
}

KeltorPtr<CKVString> CKVQueryFromExpr::ToQueryStringImpl(const CParseContext&) {
  CKeltorValue* kvArgNames = m_kvExprCache ? m_kvExprCache->GetArgNames() : nullptr;
  if (!KV_CHECK_NOT_NULL(kvArgNames)) return nullptr;
  CKVQueryExpr* kvExpr = m_kvExprCache->GetExpr();
  if (!KV_CHECK_NOT_NULL(kvExpr)) return nullptr;
  CZTString strNames;
  for (int32_t i = 0; i < keltor::GetSize(kvArgNames); ++i) {
    KeltorValuePtr kvArgName = keltor::GetIndexedValue(kvArgNames, i);
    auto* kvArgNameString = KeltorCast<CKVString>(kvArgName.get());
    if (!KV_CHECK_NOT_NULL_AS(kvArgNameString, "kvArgName")) return nullptr;
    if (i > 0) strNames = strNames + ", ";
    strNames = strNames + kvArgNameString->GetChars();
  }
  CZTString strExpr;
  if (!kvExpr->ToExprStringXMLSafe(strExpr)) {
    LogCheck("Call %s failed in %s", "kvExpr->ToExprStringXMLSafe(strExpr)");
    return nullptr;
  }
  const CZTString strText = CZTString("?{") + strNames + ": " + strExpr + " }";
  return GetPool()->GetString(strText.c_str());
}
