// CKVIndexedList: the ordered list value ("IndexedList" to scripts): items at positions 0 to
// size - 1, no holes; inserting or erasing moves the items behind. Changes are made first and then
// reported, in this order (only while somebody listens):
//   append / insert:   inserted (the item's new position), length, size
//   erase / remove:    erased (the item's old position), length, size
//   set:               set (also when the new value equals the old)
//   clear:             erased for each item from the last to the first, then length and size to 0
//
//   KeltorPtr<CKVIndexedList> lvList = CKVIndexedList::Create(pPool);
//   lvList->AppendListItemImpl(lvValue);
//   lvList->InsertIndexedListItemImpl(0, lvFirst);   // appending is done with AppendListItem
#pragma once

#include <cstdint>
#include <vector>

#include "virizorave/dispatch/CDispatcher.h"
#include "virizorave/context/CKeltorPoolAllocator.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CKeltorArray;

class CKVIndexedList : public CTmplTypedValue<CKVIndexedList, CKeltorValue>, public CDispatcher {
 public:
  // The type's property-name IDs of "length" and "size".
  static constexpr int32_t kPropID_length = 0;
  static constexpr int32_t kPropID_size = 1;

  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVIndexedList> Create(CKeltorPool* lpObjPool);
  // The type called as a constructor: IndexedList(iterable) holds the iterable's values in order.
  static KeltorValuePtr Constructor(CKeltorPool* pPool, CKVType* lvType, const CKeltorArray& rArrArgs);

  void DestroyValue() override;
  CZTString ToDebugString() const override;
  CDispatcher* GetDispatcher() const override { return const_cast<CKVIndexedList*>(this); }
  CKeltorValue* GetOwner() const override { return const_cast<CKVIndexedList*>(this); }
  int64_t GetModificationCountImpl() const { return m_nModCount; }

  KeltorValuePtr GetIteratorImpl();

  // Container.
  int32_t GetSizeImpl() const { return static_cast<int32_t>(m_vecValues.size()); }
  int32_t GetCountImpl(CKeltorValue* lvValue);
  bool ContainsImpl(CKeltorValue* lvValue) { return GetIndexImpl(lvValue, 0, -1) != -1; }
  bool ContainsValueOfTypeImpl(CKVType* lvType);
  bool ClearImpl();

  // List.
  KeltorValuePtr GetFirstListItemImpl();
  KeltorValuePtr GetLastListItemImpl();
  bool AppendListItemImpl(CKeltorValue* lvValue);
  bool RemoveListItemImpl(CKeltorValue* lvValue);

  // IndexedContainer.
  int32_t GetIndexUpperBoundImpl() const { return GetSizeImpl(); }
  bool IsValidIndexImpl(int32_t nIndex) const {
    return nIndex >= 0 && nIndex < GetSizeImpl() && m_vecValues[static_cast<std::size_t>(nIndex)];
  }
  KeltorValuePtr GetIndexedValueImpl(int32_t nIndex);
  bool SetIndexedValueImpl(int32_t nIndex, CKeltorValue* lvValue);
  int32_t GetIndexImpl(CKeltorValue* lvValue, int32_t nStart, int32_t nEnd);

  // IndexedList.
  bool InsertIndexedListItemImpl(int32_t nAtIndex, CKeltorValue* lvValue);
  bool EraseIndexedListItemImpl(int32_t nAtIndex, bool bDispatchSizeChange = true);

  // PropList: "length" and "size", both the number of items.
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

  // Script method "remove" (value): the pool's null value, or an error when no item is equal.
  KeltorValuePtr BuiltinMethod_removeValue(const CKeltorArray& rArgs);
  KeltorValuePtr BuiltinMethod_removeValue(CKeltorValue* lvValue);

 private:
  // "length" and "size" by ID, and the method "remove".
  static bool BindBuiltins(CKVType* lvType);
  bool ReportLengthAndSize(int32_t nOld, int32_t nNew, const char* szLengthExpr, const char* szSizeExpr);

  std::vector<KeltorValuePtr, CKeltorPoolAllocator<KeltorValuePtr>> m_vecValues;
  int64_t m_nModCount = 0;
};
