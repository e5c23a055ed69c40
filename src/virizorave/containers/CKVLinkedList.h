// CKVLinkedList: the doubly linked list value ("LinkedList" to scripts). Items (CKVLinkedListItem)
// keep their identity while the list changes, so a caller holding one inserts next to it, erases
// it or replaces its value in constant time. Reports, made after each change and only while
// somebody listens:
//   append / insert:  "first" and "last" when their value changed, inserted, "size"
//   erase / remove:   "first" and "last" when their value changed, erased
//   set value:        valueSet (also when equal; never "first" or "last")
//   clear:            each erase from the last item to the first, then one "size" to 0
//
//   KeltorPtr<CKVLinkedList> lvList = CKVLinkedList::Create(pPool);
//   lvList->AppendListItemImpl(lvA);
//   KeltorValuePtr lvItem = lvList->InsertBeforeLinkedListItemImpl(lvList->GetFirstLinkedListItemImpl().get(), lvB);
#pragma once

#include <cstdint>

#include "virizorave/dispatch/CDispatcher.h"
#include "virizorave/containers/CKVLinkedListItem.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CKeltorArray;

class CKVLinkedList : public CTmplTypedValue<CKVLinkedList, CKeltorValue>, public CDispatcher {
 public:
  // The type's property-name IDs of "size", "first" and "last".
  static constexpr int32_t kPropID_size = 0;
  static constexpr int32_t kPropID_first = 1;
  static constexpr int32_t kPropID_last = 2;

  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVLinkedList> Create(CKeltorPool* lpObjPool);
  // The type called as a constructor: LinkedList(iterable) holds the iterable's values in order.
  static KeltorValuePtr Constructor(CKeltorPool* pPool, CKVType* lvType, const CKeltorArray& rArrArgs);

  void DestroyValue() override;
  CZTString ToDebugString() const override;
  CDispatcher* GetDispatcher() const override { return const_cast<CKVLinkedList*>(this); }
  CKeltorValue* GetOwner() const override { return const_cast<CKVLinkedList*>(this); }

  KeltorValuePtr GetIteratorImpl();

  // Container.
  int32_t GetSizeImpl() const { return m_nSize; }
  int32_t GetCountImpl(CKeltorValue* lvValue);
  bool ContainsImpl(CKeltorValue* lvValue) { return GetLinkedListItemImpl(lvValue) != nullptr; }
  bool ContainsValueOfTypeImpl(CKVType* lvType);
  bool ClearImpl();

  // List.
  KeltorValuePtr GetFirstListItemImpl() { return m_lvFirstItem ? m_lvFirstItem->GetValue() : nullptr; }
  KeltorValuePtr GetLastListItemImpl() { return m_lvLastItem ? m_lvLastItem->GetValue() : nullptr; }
  bool AppendListItemImpl(CKeltorValue* lvValue);
  bool RemoveListItemImpl(CKeltorValue* lvValue);

  // Linked list.
  KeltorPtr<CKVLinkedListItem> GetLinkedListItemImpl(CKeltorValue* lvValue);
  KeltorPtr<CKVLinkedListItem> GetFirstLinkedListItemImpl() const { return m_lvFirstItem; }
  KeltorPtr<CKVLinkedListItem> GetLastLinkedListItemImpl() const { return m_lvLastItem; }
  KeltorPtr<CKVLinkedListItem> InsertBeforeLinkedListItemImpl(CKeltorValue* lvItem, CKeltorValue* lvValue);
  KeltorPtr<CKVLinkedListItem> InsertAfterLinkedListItemImpl(CKeltorValue* lvItem, CKeltorValue* lvValue);
  // bDispatchSizeChange asks for a "size" report after the erased message.
  bool EraseLinkedListItemImpl(CKeltorValue* lvItem, bool bDispatchSizeChange = false);
  bool SetLinkedListItemValueImpl(CKeltorValue* lvItem, CKeltorValue* lvValue);

  // PropList: "size", "first", "last".
  bool MayPropDispatchImpl(CKVString*) { return true; }
  CDispatcher* GetPropDispatcherImpl(CKVString*, void*) { return GetDispatcher(); }
  bool HasPropValueImpl(CKVString* lvPropName);
  KeltorValuePtr GetPropValueImpl(CKVString* lvPropName);
  bool SetPropValueImpl(CKVString* lvPropName, CKeltorValue* lvValue);
  bool AddPropValueImpl(CKVString* lvPropName, CKeltorValue* lvValue);
  bool RemovePropValueImpl(CKVString* lvPropName);
  KeltorValuePtr IterPropNamesImpl() { return GetNotImplementedValue(); }
  KeltorValuePtr IterPropValuesImpl() { return GetNotImplementedValue(); }
  KeltorValuePtr IterPropItemsImpl() { return GetNotImplementedValue(); }

 private:
  // "size", "first" and "last" by ID.
  static bool BindBuiltins(CKVType* lvType);
  bool SetFirstItem(CKVLinkedListItem* lvItem);
  bool SetLastItem(CKVLinkedListItem* lvItem);
  bool SetEndItem(KeltorPtr<CKVLinkedListItem>& rlvEnd, CKVLinkedListItem* lvItem, int32_t nPropNameID,
                  const char* szExpr);
  // The item as one of this list's linked items, else null after a logged check.
  CKVLinkedListItem* CheckOwnItem(CKeltorValue* lvItem, const zt::LogSite& site = zt::LogSite());
  bool ReportInserted(CKVLinkedListItem* lvItem);
  // The insert before (bAfter false) or after an own item; checks report at the caller's site.
  KeltorPtr<CKVLinkedListItem> InsertNextTo(CKeltorValue* lvItem, CKeltorValue* lvValue, bool bAfter,
                                            const zt::LogSite& site = zt::LogSite());

  int32_t m_nSize = 0;
  KeltorPtr<CKVLinkedListItem> m_lvFirstItem;
  KeltorPtr<CKVLinkedListItem> m_lvLastItem;
};

// CKVIterLinkedList ("IterLinkedList"): visits the items reachable from its next item at each
// step; it holds no reference to the list and never fails on a change.
class CKVIterLinkedList : public CTmplTypedValue<CKVIterLinkedList, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVIterLinkedList> Create(CKeltorPool* lpObjPool, CKVLinkedList* lvLinkedList);

  void DestroyValue() override { m_lvNextItem = nullptr; }
  CZTString ToDebugString() const override;
  KeltorValuePtr GetIteratorImpl() { return KeltorValuePtr(this); }
  KeltorValuePtr GetNextImpl();

 private:
  KeltorPtr<CKVLinkedListItem> m_lvNextItem;
};
