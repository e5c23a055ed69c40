#include "virizorave/query/CKVQueryExpr_And.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"

// ---- Node

const CKeltorTypeData* CKVQueryExpr_And::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_And> s_typeData("QueryExpr_And", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_And::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExpr_And> CKVQueryExpr_And::Create(const CParseContext& rParseContext, CKVQueryExpr* kvLeftExpr,
                                                     CKVQueryExpr* kvRightExpr) {
  CKeltorPool* pPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvLeftExpr)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvRightExpr)) return nullptr;
  KeltorPtr<CKVQueryExpr_And> kvAnd = pPool->CreateValue<CKVQueryExpr_And>();
  if (!kvAnd) {
    zt_LogCreationFailed("kvAnd");
    return nullptr;
  }
  kvAnd->SetSides(kvLeftExpr, kvRightExpr);
  kvAnd->SetParseContext(rParseContext);
  return kvAnd;
}

const CJunctionForm& CKVQueryExpr_And::GetForm() const {
  static const CJunctionForm s_form{false, " AND ", "and", "kvLiteral"};
  return s_form;
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_And::CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                             CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  return CKVQueryExprInst_And::Create(GetPool(), this, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
}

void CKVQueryExpr_And::GetShape(CQueryExprShape& rShape) {
  rShape = CQueryExprShape();
  rShape.eKind = CQueryExprShape::AND;
  rShape.lvLeft = GetLeftExpr();
  rShape.lvRight = GetRightExpr();
}

// ---- Live instance

const CKeltorTypeData* CKVQueryExprInst_And::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_And> s_typeData("QueryExprInst_And", CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_And::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExprInst_And> CKVQueryExprInst_And::Create(CKeltorPool* pPool, CKVQueryExpr_And* kvExpr,
                                                             CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                             CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvExpr)) return nullptr;
  KeltorPtr<CKVQueryExprInst_And> kvValue =
      NewBoundExprInst<CKVQueryExprInst_And>(pPool, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
  if (!kvValue) return nullptr;
  kvValue->SetExpr(kvExpr);
  return kvValue;
}
