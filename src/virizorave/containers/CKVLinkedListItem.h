// CKVLinkedListItem: one item of a linked list ("LinkedListItem"): a value with stable identity
// while the list changes around it. The list and the predecessor are plain pointers and the
// successor is counted, so the chain from the first item keeps every item alive without a cycle;
// a caller holding an item keeps it and its successors alive.
//
// Only CKVLinkedList links and unlinks items; an erased item keeps its value and its list.
#pragma once

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CKVLinkedList;

class CKVLinkedListItem : public CTmplTypedValue<CKVLinkedListItem, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVLinkedListItem> Create(CKeltorPool* lpObjPool, CKVLinkedList* lvList, CKeltorValue* lvValue);

  // Releases the value, then the chain of successors nobody else holds, one item at a time.
  void DestroyValue() override;
  CZTString ToDebugString() const override;

  CKVLinkedList* GetList() const { return m_lvList; }
  KeltorPtr<CKVLinkedListItem> GetPrevItem() const { return m_lvPrev; }
  KeltorPtr<CKVLinkedListItem> GetNextItem() const { return m_lvNext; }
  CKeltorValue* GetValue() const { return m_lvValue.get(); }
  // True from the insertion that linked the item until its erasure.
  bool IsLinked() const { return m_bLinked; }

  bool SetValue(CKeltorValue* lvValue);
  bool InsertAfter(CKVLinkedListItem* lvItem);
  bool InsertBefore(CKVLinkedListItem* lvItem);
  bool Excise();
  bool Reset();

 private:
  friend class CKVLinkedList;
  bool CheckNewItem(CKVLinkedListItem* lvItem, const zt::LogSite& site = zt::LogSite());

  CKVLinkedList* m_lvList = nullptr;
  CKVLinkedListItem* m_lvPrev = nullptr;
  KeltorPtr<CKVLinkedListItem> m_lvNext;
  KeltorValuePtr m_lvValue;
  bool m_bLinked = false;
};
