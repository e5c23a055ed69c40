// CKVQueryExpr_Or ("QueryExpr_Or"): the logical disjunction "a OR b" (also written "||"), and its
// live instance ("QueryExprInst_Or"). The right side runs only while the left side is false, both
// once and live: a true left side costs the right side's data nothing.
// Chains nest to the left: "a OR b OR c" is Or(Or(a, b), c).
//
//   KeltorPtr<CKVQueryExpr_Or> kvOr = CKVQueryExpr_Or::Create(rContext, kvIsOwner.get(), kvIsAdmin.get());
#pragma once

#include "virizorave/query/CKVQueryExprJunction.h"

class CKVQueryExpr_Or : public CTmplTypedValue<CKVQueryExpr_Or, CKVQueryExprJunction> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExpr_Or> Create(const CParseContext& rParseContext, CKVQueryExpr* kvLeftExpr,
                                           CKVQueryExpr* kvRightExpr);

  const CJunctionForm& GetForm() const override;
  KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  void GetShape(CQueryExprShape& rShape) override;
};

class CKVQueryExprInst_Or : public CTmplTypedValue<CKVQueryExprInst_Or, CKVQueryExprJunctionInst> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExprInst_Or> Create(CKeltorPool* pPool, CKVQueryExpr_Or* kvExpr,
                                               CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                               CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace);
};
