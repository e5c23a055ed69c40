// CKVIndexedSetForProperty ("IndexedSetForProperty"): the storage of a variable property. The
// property slot makes one when it is initialised and keeps it for the object's whole life; every
// value of the property lives at a stable index of the set:
//
//   KeltorPtr<CKVIndexedSetForProperty> lvSet = CKVIndexedSetForProperty::Create(pPool, pSlot);
//   int32_t nIndex = lvSet->AddIndexedValueImpl(lvValue);   // restricted; a child when it should be
//
// Beyond an indexed set it restricts every value to the property's type and restriction, makes
// objects that enter a stores-children property children of the owner (and lets them go when they
// leave), remembers which indices came from the definition, and reports through the property
// slot, so that observers of the slot and of its owner hear of every change. Its indexed-value
// reports name the owner object as sender and carry the property's name. Order of effects:
//   add:    restrict, store, attach child, added, size, [length]
//   set:    restrict, attach new child, store, unmark, set (or added, size, [length]), detach old
//   remove: unmark, release, removed, size, [length], detach old child
//   fill:   restrict, attach child, store, added, size      unfill: unmark, empty, removed, size, detach
// A change that fails before it is reported is taken back: nothing stays stored or attached that
// nobody heard of. A failed report leaves the change made.
//
// For a property of objects the set keeps a keyed object table over them, made on first need, and
// tells it of every object stored and released; scripts look objects up by key with "filter" and
// "find". The query "groupBy" comes with live queries.
#pragma once

#include <cstdint>

#include "virizorave/containers/CKVIndexedSet.h"

class CKeltorArray;
class CKOTEntryRef;
class CKVKeyedObjectTable;
class CKVKOTIndex;
class CModuleID;
class CNameSpace;
class CZTObject;
class CKVPropDef;
class PropData;

class CKVIndexedSetForProperty : public CTmplTypedValue<CKVIndexedSetForProperty, CKVIndexedSet> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // REQUIRES: pPropData is a variable slot. Only the slot's Init makes these.
  static KeltorPtr<CKVIndexedSetForProperty> Create(CKeltorPool* lpObjPool, PropData* pPropData);
  static int32_t GetNumLiveSets();

  CKVIndexedSetForProperty();
  ~CKVIndexedSetForProperty() override;
  CZTString ToDebugString() const override;
  // Reports go through the property slot; without one, nowhere.
  CDispatcher* GetDispatcher() const override;
  CDispatcher* GetPropDispatcherImpl(CKVString* lvPropName, void* pvArg) override;

  // The dispatcher part answers for the property slot: whoever holds the set as a dispatcher
  // hears what the slot's observers hear, and the owning value is the owner object. Its own
  // target list stays empty.
  CKeltorValue* GetOwner() const override;
  bool HasMsgTargets() override;
  bool DispatchMessageA(const CKeltorMessage* pMsg) override;

  PropData* GetPropData() const { return m_pPropData; }
  CZTObject* GetOwnerObject() const;
  CKVPropDef* GetPropDef() const;
  // The owner's; an empty module ID (and a null name space) without owner, after a log line.
  const CModuleID& GetModuleID() const;
  CNameSpace* GetNameSpace() const;

  // Appends the input, or each value of an input indexed set; origin 0 marks them from def.
  bool PopulateValue(int32_t eOrigin, CKeltorValue* lvInputValue);
  // Lets every child go and forgets the slot; the values stay and nothing is reported. Always true.
  bool DetachFromOwner();
  bool MarkFromDef(int32_t nIndex);
  bool MarkNotFromDef(int32_t nIndex);
  bool IsFromDef(int32_t nIndex) const;
  bool MarkAllNotFromDef();

  // Indexed-set operations with restriction and parent links.
  int32_t AddIndexedValueImpl(CKeltorValue* lvValue) override;
  bool SetIndexedValueImpl(int32_t nIndex, CKeltorValue* lvValue) override;
  bool RemoveIndexedValueImpl(int32_t nIndex, bool bDispatchSizeChange = true) override;
  bool FillReservedIndexImpl(int32_t nIndex, CKeltorValue* lvValue) override;
  bool UnfillReservedIndexImpl(int32_t nIndex) override;
  // Refused while a live query fills the property.
  bool ClearImpl() override;

  // Script method "remove" (value): the lowest index whose value equals the argument goes; the
  // pool's true, or false when none does.
  KeltorValuePtr BuiltinMethod_removeValue(const CKeltorArray& rArgs);

  // -- keyed object table (bodies in CKVIndexedSetForProperty_Keyed.cpp) --
  // Detaches the table while the objects are still stored, so that its indices let go of them.
  void DestroyValue() override;
  // Null until first asked for; never made here.
  CKVKeyedObjectTable* GetKeyedObjectTable() const;
  CKVKeyedObjectTable* GetOrCreateKeyedObjectTable();
  CKVKOTIndex* GetPrimaryKOTIndex() const;
  // Builds the indices the property's definition declares; a property without any gets no table.
  bool AddKOTIndicesFromPropDef();
  // The entry named by the script argument (a map from key property names to values), the pool's
  // null value when none matches, an error value or null.
  KeltorValuePtr BuiltinHelper_GetKOTEntry(const CKeltorArray& rArgs);
  // "filter": a new list of the entry's objects; "find": its first object or null.
  KeltorValuePtr BuiltinMethod_filter(const CKeltorArray& rArgs);
  KeltorValuePtr BuiltinMethod_find(const CKeltorArray& rArgs);
  // Removes the object the entry's first record names.
  bool RemoveKeyedObject(const CKOTEntryRef& rEntryRef);
  bool RemoveKeyedObject(CKeltorValue* lvEntryRef);
  // -- end keyed object table

 private:
  struct FromDefBits;

  // The value to store, or a failure (null, not-implemented, an error).
  KeltorPtr<CKeltorValue> RestrictValue(CKeltorValue* lvInputValue);
  bool AttachChild(CZTObject* lvChild, int32_t nIndex);
  bool DetachChild(CZTObject* lvChild, int32_t nIndex);
  bool StoresChildren() const;
  bool IsObservedThroughSlot() const;
  bool SendThroughSlot(const CKeltorMessage& rMsg);
  // The size report when the size changed, and with bLength the length report when it changed.
  bool ReportSizeAndLength(int32_t nOldSize, int32_t nOldUpperBound, bool bLength);
  // Takes a value just stored at nIndex back out, unreported, and lets a child go that only this
  // change attached.
  void TakeBackStore(int32_t nIndex, CZTObject* lvAttached);
  void FreeFromDefBits();
  // Runs one of the base's operations without its reports.
  template <typename F>
  auto Quietly(F fnOperation) {
    m_bQuiet = true;
    auto result = fnOperation();
    m_bQuiet = false;
    return result;
  }

  PropData* m_pPropData = nullptr;
  // Bit i: the value at index i came from the definition. Bits past the end count as clear. Made
  // in the pool's memory on the first mark; most properties never have one.
  FromDefBits* m_pFromDef = nullptr;
  // -- keyed object table: made on first need; every store and release of an object keeps it in
  // step, and detaching the owner and the destructor detach it from this set before dropping it.
  void KeyedObjectStored(int32_t nIndex, CZTObject* lvObject);
  void KeyedObjectReleased(int32_t nIndex, CZTObject* lvObject);
  void DropKeyedObjectTable();
  KeltorPtr<CKVKeyedObjectTable> m_lvKeyedObjectTable;
  // -- end keyed object table
  // Set while a base operation runs whose reports this class sends itself.
  bool m_bQuiet = false;
};
