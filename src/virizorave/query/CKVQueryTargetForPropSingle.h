// CKVQueryTargetForPropSingle ("QueryTargetForPropSingle"): feeds a single-valued property from one
// query. The query's result becomes the property's value; a withdrawn result resets the property to
// its type's default (the pool's null value for an untyped property).
//
//   KeltorPtr<CKVQueryTargetForPropSingle> lvTarget =
//       CKVQueryTargetForPropSingle::Create(pPool, pSlot, lvQueryExpr, lvVarNameSpace);
//   lvTarget->StartUpdatingProperty();   // the query runs for the slot's owner, at index 0
//   lvTarget->StopUpdatingProperty();    // may be started again
#pragma once

#include "virizorave/query/CKVQueryExpr.h"
#include "virizorave/query/CKVQueryTargetForPropBase.h"

class CKVQueryTargetForPropSingle : public CTmplTypedValue<CKVQueryTargetForPropSingle, CKVQueryTargetForPropBase> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // REQUIRES: the slot is single.
  static KeltorPtr<CKVQueryTargetForPropSingle> Create(CKeltorPool* pPool, PropData* pPropData,
                                                       CKVQueryExpr* lvQueryExpr, CKeltorValue* lvVarNameSpace);

  // "[QueryTargetForPropSingle property=<slot> query_expr=<query>]".
  CZTString ToDebugString() const override;
  // Stops a target still updating first; the property keeps its value.
  void DestroyValue() override;

  bool IsUpdating() const override { return m_bUpdating; }
  bool StartUpdatingProperty() override;
  // True even when the query fails to stop: the target no longer updates either way.
  bool StopUpdatingProperty() override;
  void OutputDebugInfo() override;
  void WalkQueryTree(CQueryTreeWalker& rWalker) override;
  CKeltorValue* GetQueryTargetValueImpl(int32_t nTargetIndex) override;
  bool SetQueryTargetValueImpl(int32_t nTargetIndex, CKeltorValue* lvValue) override;
  bool ClearQueryTargetValueImpl(int32_t nTargetIndex) override;

  CKVQueryExpr* GetQueryExpr() const { return m_lvQueryExpr.get(); }
  // The query's live instance while it runs, when the query makes one.
  CKVQueryExprInst* GetExprInst() const { return m_lvExprInst.get(); }

 private:
  KeltorPtr<CKVQueryExpr> m_lvQueryExpr;
  KeltorPtr<CKeltorValue> m_lvVarNameSpace;
  KeltorPtr<CKVQueryExprInst> m_lvExprInst;
  bool m_bUpdating = false;
};
