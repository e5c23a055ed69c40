#include "virizorave/query/CKVQueryExpr_Or.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"

// ---- Node

const CKeltorTypeData* CKVQueryExpr_Or::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_Or> s_typeData("QueryExpr_Or", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_Or::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExpr_Or> CKVQueryExpr_Or::Create(const CParseContext& rParseContext, CKVQueryExpr* kvLeftExpr,
                                                   CKVQueryExpr* kvRightExpr) {
  CKeltorPool* pPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvLeftExpr)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvRightExpr)) return nullptr;
  KeltorPtr<CKVQueryExpr_Or> kvOr = pPool->CreateValue<CKVQueryExpr_Or>();
  if (!kvOr) {
    zt_LogCreationFailed("kvOr");
    return nullptr;
  }
  kvOr->SetSides(kvLeftExpr, kvRightExpr);
  kvOr->SetParseContext(rParseContext);
  return kvOr;
}

const CJunctionForm& CKVQueryExpr_Or::GetForm() const {
  static const CJunctionForm s_form{true, " OR ", "or", "kvOptimizedExpr"};
  return s_form;
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_Or::CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                            CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  return CKVQueryExprInst_Or::Create(GetPool(), this, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
}

void CKVQueryExpr_Or::GetShape(CQueryExprShape& rShape) {
  rShape = CQueryExprShape();
}

// ---- Live instance

const CKeltorTypeData* CKVQueryExprInst_Or::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_Or> s_typeData("QueryExprInst_Or", CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_Or::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExprInst_Or> CKVQueryExprInst_Or::Create(CKeltorPool* pPool, CKVQueryExpr_Or* kvExpr,
                                                           CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                           CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvExpr)) return nullptr;
  KeltorPtr<CKVQueryExprInst_Or> kvValue =
      NewBoundExprInst<CKVQueryExprInst_Or>(pPool, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
  if (!kvValue) return nullptr;
  kvValue->SetExpr(kvExpr);
  return kvValue;
}
