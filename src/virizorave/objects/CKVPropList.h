// CKVPropList ("PropList"): names to values, with an optional prototype consulted for every name
// the list does not hold itself, and change messages for its own names and, forwarded, for the
// names it inherits. Query scopes use it as a variable name space whose prototype is the
// enclosing scope; without a prototype it is a plain table (instance properties, definition
// tables).
//
//   KeltorPtr<CKVPropList> lvScope = CKVPropList::Create(pPool, lvOuter.get());
//   lvScope->SetPropValueImpl(lvName, lvValue);   // PropertyAdded, or PropValueChanged when
//                                                  // lvOuter had the name (old = its value)
//
// Names are interned strings, compared by identity. The walks (CKVIterPropListPropNames,
// CKVIterPropListPropItems) see own entries only, in no defined order, and yield null from the
// first step after an entry was added or removed.
#pragma once

#include <cstdint>

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/dispatch/CDispatchTargetLinkedList.h"
#include "virizorave/dispatch/CDispatcher.h"
#include "virizorave/objects/CKVPropListShared.h"

class CKVPropList : public CTmplTypedValue<CKVPropList, CKeltorValue>, public CDispatcher {
 public:
  // The texts in which this family differs from its twin, CKVPropListForDef.
  struct Traits {
    static constexpr const char* kAddNullShape = "Handed in NULL %s to %s";
    static constexpr bool kRefusesRemovingAbsentName = false;
    static constexpr const char* kSubscribeExpr = "StartReceivingMessagesFrom( m_lvPrototype->GetDispatcher() )";
  };

  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // lvPrototype may be null; otherwise it must implement the PropList interface.
  static KeltorPtr<CKVPropList> Create(CKeltorPool* lpObjPool, CKeltorValue* lvPrototype);

  CZTString ToDebugString() const override;
  KeltorPtr<CKeltorValue> GetInstancePropValue(CKVString* lvPropName) override;
  CDispatcher* GetDispatcher() const override { return const_cast<CKVPropList*>(this); }
  CKeltorValue* GetOwner() const override { return const_cast<CKVPropList*>(this); }
  // Asking subscribes the list to its prototype first, so that a target hears inherited changes.
  bool HasMsgTargets() override;
  CDispatchTargetLinkedList& GetMsgTargetList();

  CKeltorValue* GetPrototype() const { return m_lvPrototype.get(); }
  const CKVPropListStorage& GetProps() const { return m_mapProps; }

  // Iterable: the names.
  KeltorValuePtr GetIteratorImpl() { return IterPropNamesImpl(); }

  // Container: the own names.
  int32_t GetSizeImpl() const { return static_cast<int32_t>(m_mapProps.size()); }
  int32_t GetCountImpl(CKeltorValue* lvValue);
  bool ContainsImpl(CKeltorValue* lvValue);
  bool ContainsValueOfTypeImpl(CKVType* lvType);
  bool ClearImpl();

  // PropList.
  bool MayPropDispatchImpl(CKVString*) { return true; }
  CDispatcher* GetPropDispatcherImpl(CKVString* lvPropName, void* pvArg);
  bool HasPropValueImpl(CKVString* lvPropName);
  KeltorValuePtr GetPropValueImpl(CKVString* lvPropName);
  bool SetPropValueImpl(CKVString* lvPropName, CKeltorValue* lvValue);
  bool AddPropValueImpl(CKVString* lvPropName, CKeltorValue* lvValue);
  bool RemovePropValueImpl(CKVString* lvPropName);
  KeltorValuePtr IterPropNamesImpl();
  KeltorValuePtr IterPropValuesImpl() { return KeltorValuePtr(GetNotImplementedValue()); }
  KeltorValuePtr IterPropItemsImpl();

  // MessageTarget: hears the prototype.
  CDispatchTargetLinkedList* GetMsgDispatchListImpl() { return &m_objDispatchList; }
  bool HandleMessageImpl(CDispatcher* pDispatcher, const CKeltorMessage* pMsg);

 protected:
  friend struct CKVPropListAlgorithms;
  friend struct CKVPropListWalk<CKVPropList>;

  CKVPropListStorage m_mapProps;
  KeltorPtr<CKeltorValue> m_lvPrototype;
  CDispatchTargetLinkedList m_objDispatchList;
  // Entries added and removed since creation: a walk compares it (see CKVPropListWalk).
  int64_t m_nModCount = 0;
};

// CKVIterPropList ("IterPropList"): the walk shared by the names and items iterators.
class CKVIterPropList : public CTmplTypedValue<CKVIterPropList, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);

  bool Init(CKVPropList* lvPropList);
  CZTString ToDebugString() const override;

  KeltorValuePtr GetIteratorImpl() { return KeltorValuePtr(this); }
  KeltorValuePtr GetNextImpl();

 protected:
  virtual KeltorValuePtr GetValueFromPosition(CKVPropListStorage::const_iterator itPosition) = 0;

 private:
  CKVPropListWalk<CKVPropList> m_objWalk;
};

class CKVIterPropListPropNames : public CTmplTypedValue<CKVIterPropListPropNames, CKVIterPropList> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVIterPropListPropNames> Create(CKeltorPool* lpObjPool, CKVPropList* lvPropList);

 protected:
  KeltorValuePtr GetValueFromPosition(CKVPropListStorage::const_iterator itPosition) override;
};

// Yields (name, value) tuples. A caller that drops each tuple gets the same tuple back every step,
// refilled; a tuple a caller keeps is never changed by a later step.
class CKVIterPropListPropItems : public CTmplTypedValue<CKVIterPropListPropItems, CKVIterPropList> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVIterPropListPropItems> Create(CKeltorPool* lpObjPool, CKVPropList* lvPropList);

 protected:
  KeltorValuePtr GetValueFromPosition(CKVPropListStorage::const_iterator itPosition) override;

 private:
  KeltorPtr<CKVTuple> m_lvTuple;
};
