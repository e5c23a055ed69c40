// CKVQueryExpr_Sort ("QueryExpr_Sort"): sortAscending(?{x: key}, input) and sortDescending(...),
// the elements of the input as a linked list ordered by a key computed per element (or by the
// elements themselves without a key expression); and its live instance ("QueryExprInst_Sort"),
// which keeps one output list sorted and moves only the element whose key changed.
//
//   KeltorPtr<CKVQueryExpr_Sort> kvSort =
//       CKVQueryExpr_Sort::Create(rContext, kvUnits.get(), true, pPool->GetString("u").get(), kvHealth.get());
//
// Child indices of the instance: -1 is the input, i >= 0 the key of element i.
#pragma once

#include <map>

#include "virizorave/containers/CKVLinkedListItem.h"
#include "virizorave/context/CKeltorPoolAllocator.h"
#include "virizorave/query/CKVQueryExpr.h"

class CKVIndexedSet;
class CKVIndexedSetBridge;
class CKVLinkedList;

// The key order of both the one-shot and the live sort. Keys that cannot be compared are ordered
// by their types' registry ids and are otherwise equal, so that an ordered multimap keeps them in
// arrival order: an order by address would change from run to run and is no strict weak order
// once values are freed and their addresses reused.
struct ReversibleLessThan {
  ReversibleLessThan() = default;
  explicit ReversibleLessThan(bool bAscending) : m_bAscending(bAscending) {}
  bool operator()(const KeltorValuePtr& kvA, const KeltorValuePtr& kvB) const {
    return m_bAscending ? IsLessThan(kvA.get(), kvB.get()) : IsLessThan(kvB.get(), kvA.get());
  }
  // Null keys come first.
  static bool IsLessThan(CKeltorValue* kvA, CKeltorValue* kvB);

  bool m_bAscending = true;
};

class CKVQueryExpr_Sort : public CTmplTypedValue<CKVQueryExpr_Sort, CKVQueryExpr> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // The last two are both null (the elements are their keys) or both set.
  static KeltorPtr<CKVQueryExpr_Sort> Create(const CParseContext& rParseContext, CKVQueryExpr* kvInput,
                                             bool bAscending, CKVString* kvSortByVarName, CKVQueryExpr* kvSortByExpr);

  KeltorPtr<CKVQueryExpr> GetInputExpr() const { return m_kvInput; }
  bool IsAscending() const { return m_bAscending; }
  KeltorPtr<CKVString> GetSortByVarName() const { return m_kvSortByVarName; }
  KeltorPtr<CKVQueryExpr> GetSortByExpr() const { return m_kvSortByExpr; }

  bool GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) override;
  // Optimises the input and the key in place; the key variable is not bound while it does.
  KeltorPtr<CKVQueryExpr> OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  // Always the linked-list type.
  KeltorValuePtr AnalyzeResult(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  bool ToRawExprString(CZTString& rStrExpr, int32_t eType) override;
  // Sorts anything iterable; one failing key fails the whole sort with that key.
  KeltorValuePtr Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  bool GetTreeLabel(CZTString& rStrLabel) override;
  KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  void GetShape(CQueryExprShape& rShape) override { rShape = CQueryExprShape(); }
  void DestroyValue() override;

 private:
  KeltorPtr<CKVQueryExpr> m_kvInput;
  bool m_bAscending = false;
  KeltorPtr<CKVString> m_kvSortByVarName;
  KeltorPtr<CKVQueryExpr> m_kvSortByExpr;
};

// One input element of a live sort with a key expression: the element, its running key and the
// key it last delivered (the one it sits under in the sorted map).
class CKVSortInputData : public CTmplTypedValue<CKVSortInputData, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVSortInputData> Create(CKeltorPool* pPool, CKeltorValue* kvInputValue);
  void DestroyValue() override;

  CKeltorValue* GetInputValue() const { return m_kvInputValue.get(); }
  KeltorPtr<CKVQueryExprInst>* GetSortByExprInstSlot() { return &m_kvSortByExprInst; }
  CKVQueryExprInst* GetSortByExprInst() const { return m_kvSortByExprInst.get(); }
  KeltorValuePtr& SortValue() { return m_kvSortValue; }

 private:
  KeltorValuePtr m_kvInputValue;
  KeltorPtr<CKVQueryExprInst> m_kvSortByExprInst;
  KeltorValuePtr m_kvSortValue;
};

// Started: the input runs as child -1. Attached: the input's proxy or bridge drives the instance
// as an indexed set; each element has an input index and, with a key expression, a running key.
class CKVQueryExprInst_Sort : public CTmplTypedValue<CKVQueryExprInst_Sort, CKVQueryExprInst> {
 public:
  using SortedMap = std::multimap<KeltorValuePtr, KeltorPtr<CKVLinkedListItem>, ReversibleLessThan,
                                  CKeltorPoolAllocator<std::pair<const KeltorValuePtr, KeltorPtr<CKVLinkedListItem>>>>;

  static const CKeltorTypeData* GetStaticTypeData();
  // Adds the indexed-container and indexed-set interfaces.
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExprInst_Sort> Create(CKeltorPool* pPool, CKVQueryExpr_Sort* kvExpr,
                                                 CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                 CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace);

  bool StartUpdatingQueryTarget() override;
  bool StopUpdatingQueryTarget() override;
  // -1 gives the input; i the element at input index i, not its key.
  CKeltorValue* GetChildValue(int32_t nChildIndex) override;
  bool SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) override;
  bool ClearChildValue(int32_t nChildIndex) override;
  void WalkQueryTreeChildren(CQueryTreeWalker& rWalker) override;
  KeltorPtr<CKVQueryExpr> GetExpr() const override;
  void DestroyValue() override;

  CKVLinkedList* GetOutputList() const { return m_kvOutputList.get(); }

  // IndexedContainer.
  int32_t GetIndexUpperBoundImpl();
  bool IsValidIndexImpl(int32_t nIndex);
  KeltorValuePtr GetIndexedValueImpl(int32_t nIndex);
  bool SetIndexedValueImpl(int32_t nIndex, CKeltorValue* kvValue);
  int32_t GetIndexImpl(CKeltorValue* kvValue, int32_t nStart, int32_t nEnd);
  // IndexedSet.
  int32_t AddIndexedValueImpl(CKeltorValue* kvValue);
  bool RemoveIndexedValueImpl(int32_t nIndex);
  int32_t ReserveIndexImpl();
  bool ReturnReservedIndexImpl(int32_t nIndex);
  bool FillReservedIndexImpl(int32_t nIndex, CKeltorValue* kvValue);
  bool UnfillReservedIndexImpl(int32_t nIndex);

 private:
  bool InitOutput(CKeltorValue* kvInput);
  // Stops the keys of elements still held before their records go; always true.
  bool CleanupOutput();
  bool InsertIntoSortedList(CKeltorValue* kvValue, CKeltorValue* kvSortValue);
  bool EraseFromSortedList(CKeltorValue* kvValue, CKeltorValue* kvSortValue);
  CKVSortInputData* GetInputData(int32_t nInputIndex);

  CKVQueryExpr_Sort* m_kvExpr = nullptr;
  KeltorPtr<CKVQueryExprInst> m_kvInputExprInst;
  KeltorValuePtr m_kvInputValue;
  KeltorPtr<CKVIndexedSet> m_kvInputDataIndexedSet;
  KeltorPtr<CKVIndexedSetBridge> m_kvBridge;
  SortedMap m_mapValueToListItem;
  KeltorPtr<CKVLinkedList> m_kvOutputList;
};
