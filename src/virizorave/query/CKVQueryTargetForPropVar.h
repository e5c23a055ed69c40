// CKVQueryTargetForPropVar ("QueryTargetForPropVar"): feeds a variable (list) property from any
// number of queries. A query's position is its target index. Each query's result is added to the
// slot's indexed storage: a single value at an index of its own, an indexed set value by value
// through a bridge, and a set-valued producer's proxy by pointing the proxy at the storage.
//
//   KeltorPtr<CKVQueryTargetForPropVar> lvTarget = CKVQueryTargetForPropVar::Create(pPool, pSlot);
//   lvTarget->AddQuery(0, lvFirst, lvVarNameSpace);    // index 0
//   lvTarget->AddQuery(0, lvSecond, lvVarNameSpace);   // index 1
//   lvTarget->StartUpdatingProperty();                 // starts 0, then 1
//   lvTarget->StopUpdatingProperty();                  // stops 1, then 0
//
// Queries are added only while the target is not updating. A start that fails part-way leaves
// the queries before the failing one running, and a stop stops exactly those.
#pragma once

#include <cstdint>
#include <vector>

#include "virizorave/containers/CKVIndexedSetBridge.h"
#include "virizorave/containers/CKVIndexedSetProxy.h"
#include "virizorave/query/CKVQueryExpr.h"
#include "virizorave/query/CKVQueryTargetForPropBase.h"

class CKVQueryTargetForPropVar : public CTmplTypedValue<CKVQueryTargetForPropVar, CKVQueryTargetForPropBase> {
 public:
  // What one query contributes to the property. Once SetTargetValue has succeeded exactly one of
  // m_nIndex (0 or more), m_lvProxy and m_lvBridge holds it.
  struct Query {
    int32_t m_eOrigin = 0;
    KeltorPtr<CKVQueryExpr> m_lvQueryExpr;
    KeltorPtr<CKeltorValue> m_lvVarNameSpace;
    KeltorPtr<CKVQueryExprInst> m_lvExprInst;
    int32_t m_nIndex = -1;
    KeltorPtr<CKVIndexedSetProxy> m_lvProxy;
    KeltorPtr<CKVIndexedSetBridge> m_lvBridge;

    CKeltorValue* GetTargetValue(PropData* pPropData) const;
    // A new set is in the property before the previous contribution leaves it.
    bool SetTargetValue(PropData* pPropData, CKeltorValue* lvValue);
    // Runs all its steps, logging each one that fails; false only without a slot.
    bool ClearTargetValue(PropData* pPropData);
  };

  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // REQUIRES: the slot is variable (the caller tests it).
  static KeltorPtr<CKVQueryTargetForPropVar> Create(CKeltorPool* pPool, PropData* pPropData);

  // "[QueryTargetForPropVar property=<slot> num_queries=<n>]".
  CZTString ToDebugString() const override;
  // Stops a target still updating first; the property keeps its values.
  void DestroyValue() override;

  bool AddQuery(int32_t eOrigin, CKVQueryExpr* lvQueryExpr, CKeltorValue* lvVarNameSpace);
  int32_t GetNumQueries() const { return static_cast<int32_t>(m_vecQueries.size()); }
  const Query& GetQuery(int32_t nIndex) const { return m_vecQueries[static_cast<std::size_t>(nIndex)]; }
  int32_t GetIndexOfLastUpdatingQuery() const { return m_nIndexOfLastUpdatingQuery; }

  bool IsUpdating() const override { return m_nIndexOfLastUpdatingQuery >= 0; }
  bool StartUpdatingProperty() override;
  // Always true: a query that fails to stop is logged and passed over.
  bool StopUpdatingProperty() override;
  void OutputDebugInfo() override;
  void WalkQueryTree(CQueryTreeWalker& rWalker) override;
  CKeltorValue* GetQueryTargetValueImpl(int32_t nTargetIndex) override;
  bool SetQueryTargetValueImpl(int32_t nTargetIndex, CKeltorValue* lvValue) override;
  bool ClearQueryTargetValueImpl(int32_t nTargetIndex) override;

 private:
  // The slot, when the index names a query; logs otherwise.
  bool CheckTargetIndex(int32_t nTargetIndex);

  std::vector<Query> m_vecQueries;
  int32_t m_nIndexOfLastUpdatingQuery = -1;
};
