#include "virizorave/query/CKVUnparsedQuery.h"

#include "virizorave/core/CKVType.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/callables/CKVQueryFromExpr.h"
#include "virizorave/query/CQueryExprParser.h"
#include "virizorave/values/CKVTuple.h"

const CKeltorTypeData* CKVUnparsedQuery::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVUnparsedQuery> s_typeData("UnparsedQuery", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVUnparsedQuery::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) zt_LogCreationFailed("lvType");
  return lvType;
}

KeltorPtr<CKVUnparsedQuery> CKVUnparsedQuery::Create(CKeltorPool* lpObjPool, CKeltorValue* lvVarNameSpace,
                                                     CKVTuple* lvArgNames, const std::vector<CQueryToken>& listTokens) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvArgNames)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvVarNameSpace)) return nullptr;
  KeltorPtr<CKVUnparsedQuery> lvValue = KV_NEW_POOL_VALUE(CKVUnparsedQuery, lpObjPool);
  if (!lvValue) return nullptr;
  lvValue->m_lvVarNameSpace = lvVarNameSpace;
  lvValue->m_lvArgNames = lvArgNames;
  lvValue->m_listTokens = listTokens;
  return lvValue;
}

void CKVUnparsedQuery::DestroyValue() {
  m_listTokens.clear();
  m_lvArgNames = nullptr;
  m_lvVarNameSpace = nullptr;
}

KeltorPtr<CKeltorValue> CKVUnparsedQuery::Parse() {
  if (!KV_CHECK_NOT_NULL(m_lvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_lvArgNames)) return nullptr;
  KeltorPtr<CKVQueryExpr> lvQueryExpr = CQueryExprParser::ParseSingleExpr(m_listTokens, m_lvVarNameSpace.get());
  if (!KV_CHECK_NOT_NULL(lvQueryExpr)) return nullptr;
  KeltorPtr<CKVQueryFromExpr> lvQuery = CKVQueryFromExpr::Create(GetPool(), lvQueryExpr.get(), m_lvArgNames.get());
  if (!lvQuery) {
    LogCheck("Creation of %s failed in %s", "lvQuery");
    return nullptr;
  }
  return lvQuery;
}
