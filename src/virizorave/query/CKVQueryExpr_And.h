// CKVQueryExpr_And ("QueryExpr_And"): the logical conjunction "a AND b" (also written "&&"), and its
// live instance ("QueryExprInst_And"). The right side runs only while the left side is true, both
// once and live: a false left side costs the right side's data nothing.
//
//   KeltorPtr<CKVQueryExpr_And> kvAnd = CKVQueryExpr_And::Create(rContext, kvIsOwner.get(), kvIsReady.get());
#pragma once

#include "virizorave/query/CKVQueryExprJunction.h"

class CKVQueryExpr_And : public CTmplTypedValue<CKVQueryExpr_And, CKVQueryExprJunction> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExpr_And> Create(const CParseContext& rParseContext, CKVQueryExpr* kvLeftExpr,
                                            CKVQueryExpr* kvRightExpr);

  const CJunctionForm& GetForm() const override;
  KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  void GetShape(CQueryExprShape& rShape) override;
};

class CKVQueryExprInst_And : public CTmplTypedValue<CKVQueryExprInst_And, CKVQueryExprJunctionInst> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExprInst_And> Create(CKeltorPool* pPool, CKVQueryExpr_And* kvExpr,
                                                CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace);
};
