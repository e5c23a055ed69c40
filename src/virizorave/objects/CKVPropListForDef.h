// CKVPropListForDef ("PropListForDef"): the variable name space in which the queries of an object
// description or definition run. Its creator binds the pool's interned "def" in it right after
// Create, with the enclosing name space as prototype:
//
//   KeltorPtr<CKVPropListForDef> lvScope = CKVPropListForDef::Create(pPool, lvOuter.get());
//   lvScope->AddPropValueImpl(pPool->GetPropNameDef(), lvNewObject.get());
//
// It behaves as CKVPropList except that watchers are never told about its own bindings: a query
// reading "def" treats it as fixed, while changes of inherited names still reach it through this
// list. Removing a name it lacks is refused.
#pragma once

#include <cstdint>

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/dispatch/CDispatchTargetLinkedList.h"
#include "virizorave/dispatch/CDispatcher.h"
#include "virizorave/objects/CKVPropListShared.h"

class CKVPropListForDef : public CTmplTypedValue<CKVPropListForDef, CKeltorValue>, public CDispatcher {
 public:
  // The texts in which this family differs from its twin, CKVPropList.
  struct Traits {
    static constexpr const char* kAddNullShape = "%s is NULL in %s";
    static constexpr bool kRefusesRemovingAbsentName = true;
    static constexpr const char* kSubscribeExpr = "StartReceivingMessagesFrom(m_lvPrototype->GetDispatcher())";
  };

  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // lvPrototype may be null; otherwise it must implement the PropList interface.
  static KeltorPtr<CKVPropListForDef> Create(CKeltorPool* lpObjPool, CKeltorValue* lvPrototype);

  CZTString ToDebugString() const override;
  KeltorPtr<CKeltorValue> GetInstancePropValue(CKVString* lvPropName) override;
  CDispatcher* GetDispatcher() const override { return const_cast<CKVPropListForDef*>(this); }
  CKeltorValue* GetOwner() const override { return const_cast<CKVPropListForDef*>(this); }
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
  // False for own names ("def" above all); for an inherited name, what the prototype says.
  bool MayPropDispatchImpl(CKVString* lvPropName);
  // This list's dispatcher for an inherited name the prototype reports changes of; else null.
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
  friend struct CKVPropListWalk<CKVPropListForDef>;

  CKVPropListStorage m_mapProps;
  KeltorPtr<CKeltorValue> m_lvPrototype;
  CDispatchTargetLinkedList m_objDispatchList;
  // Entries added and removed since creation: a walk compares it (see CKVPropListWalk).
  int64_t m_nModCount = 0;
};

// CKVIterPropListForDef ("IterPropListForDef"): the walk shared by the names and items iterators.
class CKVIterPropListForDef : public CTmplTypedValue<CKVIterPropListForDef, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);

  bool Init(CKVPropListForDef* lvPropListForDef);
  CZTString ToDebugString() const override;

  KeltorValuePtr GetIteratorImpl() { return KeltorValuePtr(this); }
  KeltorValuePtr GetNextImpl();

 protected:
  virtual KeltorValuePtr GetValueFromPosition(CKVPropListStorage::const_iterator itPosition) = 0;

 private:
  CKVPropListWalk<CKVPropListForDef> m_objWalk;
};

class CKVIterPropListForDefPropNames : public CTmplTypedValue<CKVIterPropListForDefPropNames, CKVIterPropListForDef> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVIterPropListForDefPropNames> Create(CKeltorPool* lpObjPool, CKVPropListForDef* lvPropListForDef);

 protected:
  KeltorValuePtr GetValueFromPosition(CKVPropListStorage::const_iterator itPosition) override;
};

// Yields (name, value) tuples. A caller that drops each tuple gets the same tuple back every step,
// refilled; a tuple a caller keeps is never changed by a later step.
class CKVIterPropListForDefPropItems : public CTmplTypedValue<CKVIterPropListForDefPropItems, CKVIterPropListForDef> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVIterPropListForDefPropItems> Create(CKeltorPool* lpObjPool, CKVPropListForDef* lvPropListForDef);

 protected:
  KeltorValuePtr GetValueFromPosition(CKVPropListStorage::const_iterator itPosition) override;

 private:
  KeltorPtr<CKVTuple> m_lvTuple;
};
