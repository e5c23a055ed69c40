// CZTObject ("Object"): base of every engine and game object. An object is a counted engine value
// and a dispatcher at once; its data lives in one property slot (PropData) per property of its
// definition, addressed by property ID. The object manager makes it, enters it under an object ID
// and sets it up; it becomes live when it enters a running tree:
//
//   KeltorPtr<TThing> lvThing = pPool->CreateValue<TThing>();
//   int32_t nID = pObjectManager->AddObject(lvThing.get());
//   lvThing->SetupInternals(nID, lvDef, moduleID, nullptr, false);   // one slot per property
//   lvThing->TopLevelInit();      // queries start for the whole tree, then Init bottom-up
//   lvThing->TopLevelCleanup();   // Cleanup top-down, then the queries stop
//
// Every object's type is "Object": its definition and its native class tell objects apart. When
// the last reference goes, the object manager tears the slots down (DestroyInternals).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/dispatch/CDispatchTargetLinkedList.h"
#include "virizorave/dispatch/CDispatcher.h"
#include "virizorave/modules/CModuleID.h"
#include "virizorave/objects/CClassExpectationTable.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CKVPropDef.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/objects/PropData.h"

class CClassSpecTable;
class CKOTEntryRef;
class CKVIterKOTEntryObjects;
class CKVKeyedObjectTable;
class CKVKOTEntry;
class CClassSpecification;
class CKVIndexedSet;
class CKeltorArray;
class CKeltorMessage;
class CKVQueryTargetForPropBase;
class CNameSpace;
class CZTObject;
class PropData;

// An object's link to its parent: the parent object (not counted), the parent's property holding
// it (counted) and the index in that property, -1 for a single property.
struct CZTObjectParent {
  CZTObject* lvParent = nullptr;
  KeltorPtr<CKVPropDef> lvPropDef;
  int32_t nIndex = -1;

  bool operator==(const CZTObjectParent& rOther) const {
    return lvParent == rOther.lvParent && lvPropDef.get() == rOther.lvPropDef.get() && nIndex == rOther.nIndex;
  }
  bool IsEmpty() const { return lvParent == nullptr && !lvPropDef && nIndex == -1; }
  // -- object tree and copies --
  // The parent's slot that holds the child; null without a parent property.
  PropData* GetProperty() const;
};

class CZTObject : public CTmplTypedValue<CZTObject, CKeltorValue>, public CDispatcher {
 public:
  static constexpr uint32_t FLAG_UPDATING = 0x10;
  static constexpr uint32_t FLAG_INITIALIZED = 0x20;
  static constexpr uint32_t FLAG_REPLICANT = 0x40;
  static constexpr uint32_t FLAG_ROOT = 0x80;
  static constexpr uint32_t FLAG_ZOMBIE = 0x100;

  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);

  CZTObject();
  ~CZTObject() override;

  // ---- CKeltorValue.
  // "[<type> id=<id> pool=<pool index>]"
  CZTString ToDebugString() const override;
  CDispatcher* GetDispatcher() const override { return const_cast<CZTObject*>(this); }
  void DestroyValue() override;
  // A game object: its definition chain carries a game-object type.
  virtual bool IsGO();
  // A message from a dispatcher this object listens to; the base takes it and does nothing.
  virtual bool HandleMessage(CDispatcher* pDispatcher, const CKeltorMessage* pMsg);
  // The full dump and the summary line; derived classes call the base's from their own.
  virtual void OutputDebugInfo() {}
  virtual void OutputSlimDebugInfo() {}
  // Each called once as the object becomes, and stops being, initialised; empty in the base.
  virtual void Init() {}
  virtual void Cleanup() {}
  // Called once for every object of a tree that is being cleaned up; empty in the base.
  virtual void OnTreeCleanup() {}
  // The line of one property with its query and entries.
  void OutputPropDebugInfo(CKVPropDef* lvPropDef);

  // ---- CDispatcher.
  CKeltorValue* GetOwner() const override { return const_cast<CZTObject*>(this); }

  // ---- MessageTarget: the dispatchers this object listens to.
  CDispatchTargetLinkedList* GetMsgDispatchListImpl() { return &m_listMsgDispatch; }
  bool HandleMessageImpl(CDispatcher* pDispatcher, const CKeltorMessage* pMsg) {
    return HandleMessage(pDispatcher, pMsg);
  }

  // ---- Set-up and tear-down, by the object manager.
  bool SetupInternals(int32_t nObjectID, CKVObjectDef* lvObjDef, const CModuleID& objFromModuleID,
                      CKeltorValue* lvVarNameSpace, bool bReplicant);
  // Always true.
  bool DestroyInternals();
  bool ResetFromModuleID(CNameSpace* pNameSpace, int32_t nState);

  // ---- Life cycle of a tree.
  bool TopLevelInit();
  bool TopLevelCleanup();
  bool RecursiveStartUpdatingQueries();
  bool RecursiveStopUpdatingQueries();
  bool RecursiveInit();
  bool RecursiveCleanup();

  uint32_t GetFlags() const { return m_nFlags; }
  bool IsUpdating() const { return (m_nFlags & FLAG_UPDATING) != 0; }
  bool IsInitialized() const { return (m_nFlags & FLAG_INITIALIZED) != 0; }
  bool IsReplicant() const { return (m_nFlags & FLAG_REPLICANT) != 0; }
  bool IsRoot() const { return (m_nFlags & FLAG_ROOT) != 0; }
  bool IsZombie() const { return (m_nFlags & FLAG_ZOMBIE) != 0; }
  void SetIsRoot() { m_nFlags |= FLAG_ROOT; }
  bool MarkAsZombie();
  void SetIsZombie();

  // ---- Identity.
  // REQUIRES: the definition is set; 0 before SetupInternals.
  int32_t GetNumProperties() const;
  int32_t GetObjectID() const { return m_nObjectID; }
  const CModuleID& GetFromModuleID() const { return m_objFromModuleID; }
  CKVObjectDef* GetObjDef() const { return m_lvObjDef.get(); }
  // "(null)" before SetupInternals.
  const char* GetTypeNameCStr() const;
  CKVObjectDef* GetGODef() const;
  CKeltorValue* GetVarNameSpace() const { return m_lvVarNameSpace.get(); }
  CKVPropList* GetInstanceProperties() const { return m_lvInstanceProperties.get(); }

  // ---- Slots.
  // The slot of that property ID; null outside the slots.
  PropData* GetPropData(int32_t nPropID) const;
  // The slot of that (interned) property name or alias; null when the definition has none.
  PropData* GetProperty(CKVString* lvPropName) const;
  // The slot, and its name, of the property that a native class expects at nIndex, through the
  // definition's table for that class; null after a message when the definition has none.
  PropData* GetProperty(const CClassSpecification* pClass, int32_t nIndex) const;
  CKVString* GetInstPropName(const CClassSpecification* pClass, int32_t nIndex) const;

  // ---- Parent link and children.
  const CZTObjectParent& GetParentInfo() const { return m_objParentInfo; }
  CZTObject* GetParent() const { return m_objParentInfo.lvParent; }
  bool HasParent() const { return !m_objParentInfo.IsEmpty(); }
  bool SetParent(const CZTObjectParent& objParentInfo);
  bool ClearParent();
  bool IsChildAt(const PropData* pPropData, int32_t nIndex) const;
  // The child stored at that place; null for a hole or an object only referred to there.
  CZTObject* GetChildObject(PropData* pPropData, int32_t nIndex) const;
  // Appends every child, in property-ID order and index order inside a property.
  bool GetChildObjects(std::vector<CZTObject*>& rListChildren) const;

  // -- object tree and copies --
  // True when this object is the given object's parent.
  bool IsChild(CZTObject* lvObject) const;
  // Adds the object and every descendant; an object already in the set is not walked again.
  bool GetAllDescendants(std::unordered_set<CZTObject*>& rSetDescendants);
  // The object and its descendants, in pre-order, whose type is the given type or derives from it.
  KeltorPtr<CKVIndexedSet> GetObjectsOfType(CKeltorValue* lvType);
  KeltorPtr<CKVIndexedSet> GetObjectsOfType(CKeltorValue* lvType, CKVIndexedSet* lvSet);
  // A new object of the same definition and module: owned children copied, other values shared.
  KeltorPtr<CZTObject> CreateCopy();
  // A copy that implements the native class; null, with the copy released, when it does not.
  KeltorPtr<CZTObject> CreateCopyOfClass(const CClassSpecification* pClassSpec);
  bool IsAlwaysReplicated() const;

 private:
  // The slots made at set-up: what tear-down destroys, even when the definition has changed since.
  int32_t m_nNumPropData = 0;
  // -- end of object tree and copies --

 public:
  // ---- access: slots by ID and name, and the typed accessors native classes read and write
  // their expected properties with (CZTObject_Expectations.cpp). Each logs and answers null,
  // false, 0, -1 or empty text when the slot is missing or does not hold what the caller expects;
  // values answered are kept alive by their slot.
  // REQUIRES for the typed GetPropValue/SetPropValue: virizorave/objects/CRawPropertyAccess.h.
  PropData* GetProperty(int32_t nPropertyID) const;
  PropData* GetProperty(const char* szName) const;
  PropData* GetSafePropSingle(PropData* pPropData) const;
  PropData* GetSafePropSingle(const CClassSpecification* pClass, int32_t nIndex) const;
  PropData* GetSafePropSingle(int32_t nPropertyID) const;
  PropData* GetSafePropVar(PropData* pPropData) const;
  int32_t GetVarPropSize(const CClassSpecification* pClass, int32_t nIndex) const;
  CKeltorValue* SafeGetPropertyValue(PropData* pPropData) const;
  CKeltorValue* SafeGetPropertyValue(int32_t nPropertyID) const;
  bool SafeSetPropertyValue(PropData* pPropData, CKeltorValue* lvValue);
  // A null value stores the pool's null value; a null slot fails silently.
  bool SetPropDataValue(PropData* pPropData, CKeltorValue* lvValue);
  // A string's characters or a file's full path.
  std::string GetStringPropValue(const CClassSpecification* pClass, int32_t nIndex) const;
  bool SetStringPropValue(const CClassSpecification* pClass, int32_t nIndex, const std::string& strValue);
  KeltorPtr<CKVString> SafeGetPropValueAsString(PropData* pPropData) const;
  bool SafeSetPropValueFromString(PropData* pPropData, CKVString* lvStrValue);
  // The object a single slot holds; null, silently, for anything else.
  static CZTObject* GetPropObject(PropData* pPropData);
  CZTObject* GetPropObjectOfClass(PropData* pPropData, const CClassSpecification* lpObjSpec) const;
  CKVObjectDef* GetPropObjectDef(PropData* pPropData) const;
  bool SetPropObjectDef(PropData* pPropData, CKVObjectDef* lvObjDef);
  // Appends the objects of a variable "Object" slot in index order; holes and other values skipped.
  bool GetPropVarObjects(PropData* pPropData, std::vector<CZTObject*>& rListObjects) const;
  bool AddPropVarObject(PropData* pPropData, CZTObject* lvObject);
  bool RemovePropVarObject(PropData* pPropData, CZTObject* lvObject);
  // The new element's index; negative on failure.
  int32_t AddPropIndexedValue(CKVString* lvPropName, CKeltorValue* lvValue);
  int32_t AddPropIndexedValue(const CClassSpecification* pClass, int32_t nIndex, CKeltorValue* lvValue);
  bool SetPropIndexedValue(CKVString* lvPropName, int32_t nIndex, CKeltorValue* lvValue);
  template <typename T>
  T GetPropValue(const CClassSpecification* pClass, int32_t nIndex) const;
  template <typename T>
  bool SetPropValue(const CClassSpecification* pClass, int32_t nIndex, const T& value);

 private:
  PropData* FindPropertyForExpectation(const CClassSpecification* pClass, int32_t nIndex) const;
  // The definition's table of the class asked for last. Native code asks for one class's
  // properties many times in a row, and this spares it the definition's look-up by class. Shared
  // with the definition, which may let go of it first.
  mutable std::shared_ptr<const CClassSpecTable> m_spLastClassTable;

 public:
  // ---- end access

  // -- keyed objects of properties (CZTObject_KeyedObjects.cpp): look-ups in the keyed object
  // table of a variable "Object" slot of this object. Plain pointers answered are kept alive by the
  // table and the slot.
  KeltorPtr<CKVKeyedObjectTable> GetPropKeyedObjectTable(PropData* pPropData);
  CZTObject* GetPropKeyedObject(PropData* pPropData, CKeltorValue* lvEntryRef);
  CZTObject* GetPropKeyedObject(PropData* pPropData, const CKOTEntryRef& rEntryRef);
  CZTObject* GetPropKeyedObjectOfClass(PropData* pPropData, CKeltorValue* lvEntryRef,
                                       const CClassSpecification* lpObjSpec);
  CZTObject* GetPropKeyedObjectOfClass(PropData* pPropData, const CKOTEntryRef& rEntryRef,
                                       const CClassSpecification* lpObjSpec);
  // The entry is made (empty) when no object has the key, so that a later one joins it.
  KeltorPtr<CKVIterKOTEntryObjects> GetPropKeyedObjectIter(PropData* pPropData, CKeltorValue* lvEntryRef);
  KeltorPtr<CKVIterKOTEntryObjects> GetPropKeyedObjectIter(PropData* pPropData, const CKOTEntryRef& rEntryRef);
  CKVKOTEntry* GetPropKeyedObjectDispatch(PropData* pPropData, CKeltorValue* lvEntryRef);
  CKVKOTEntry* GetPropKeyedObjectDispatch(PropData* pPropData, const CKOTEntryRef& rEntryRef);
  static KeltorPtr<CKVPropDef> GetKeyPropDef(CKeltorPool* pPool, const CClassSpecification* lpObjKeyedObjectClass,
                                             int32_t nExpectedIndex);
  // A string key ("001", "002", ...) not in use in the slot's index for that key property.
  KeltorPtr<CKVString> CreateNewKeyValue(PropData* pPropData, CKVPropDef* lvKeyPropDef);
  // The key value's value string relative to this object's module; empty on failure.
  std::string CreateNewKeyValueString(CKeltorValue* lvKeyValue);
  // Every object carrying the key leaves the slot; no object carrying it is a success.
  bool RemovePropKeyedObjects(PropData* pPropData, CKeltorValue* lvEntryRef);
  bool RemovePropKeyedObjects(PropData* pPropData, const CKOTEntryRef& rEntryRef);
  bool RemovePropKeyedObjects(PropData* pPropData, CZTObject* lpObjKeyedObject, CKVPropDef* lvKeyPropDef);
  // -- end keyed objects of properties

  // -- object as a script value; queries, method calls and game-object references --
  // What scripts see under a name: a slot or pseudo-property, else the object's own bound form of
  // a builtin of its definition or of "Object", made on first read and kept, so one builtin read
  // twice is one value.
  using CKeltorValue::GetInstancePropValue;
  KeltorPtr<CKeltorValue> GetInstancePropValue(CKVString* lvPropName) override;
  bool AddInstancePropValue(CKVString* lvPropName, CKeltorValue* lvValue, CKeltorValue* lvVarNameSpace);

  // PropList: the slots by name plus "parent" and "isZombie"; objects gain and lose no names.
  bool MayPropDispatchImpl(CKVString* lvPropName);
  CDispatcher* GetPropDispatcherImpl(CKVString* lvPropName, void* pvArg);
  bool HasPropValueImpl(CKVString* lvPropName) { return MayPropDispatchImpl(lvPropName); }
  KeltorValuePtr GetPropValueImpl(CKVString* lvPropName);
  bool SetPropValueImpl(CKVString* lvPropName, CKeltorValue* lvValue);
  bool AddPropValueImpl(CKVString* lvPropName, CKeltorValue* lvValue);
  bool RemovePropValueImpl(CKVString* lvPropName);
  KeltorValuePtr IterPropNamesImpl() { return KeltorValuePtr(GetNotImplementedValue()); }
  KeltorValuePtr IterPropValuesImpl() { return KeltorValuePtr(GetNotImplementedValue()); }
  KeltorValuePtr IterPropItemsImpl() { return KeltorValuePtr(GetNotImplementedValue()); }
  // Conversion: objects convert to nothing; a game-object reference stands for its object.
  KeltorValuePtr ConvertToImpl(CKVType* lvType, CKeltorValue* lvRestriction);
  static KeltorValuePtr ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* lvRestriction);
  // Restrictable: restricted by object definitions, met by the definition and those derived from it.
  static KeltorValuePtr GetDefaultRestrictionTypeImpl(CKeltorPool* pPool);
  bool MeetsRestrictionImpl(CKeltorValue* lvRestriction);

  KeltorValuePtr BuiltinMethod_createCopy(const CKeltorArray& rArgs);
  KeltorValuePtr BuiltinMethod_clearQuery(const CKeltorArray& rArgs);
  KeltorValuePtr BuiltinQuery_getObjectsOfType(const CKeltorArray& rArgs);

  // The definition, read directly. REQUIRES for the plain accessors: the definition is set.
  bool ImplementsClass(const CClassSpecification* pClass) const;
  bool IsDerivedFrom(int32_t nTypeID) const { return m_lvObjDef->IsDerivedFrom(nTypeID); }
  bool IsDerivedFrom(const CKVObjectDef* lvObjDef) const { return m_lvObjDef->IsDerivedFrom(lvObjDef); }
  int32_t GetTypeID() const { return m_lvObjDef->GetTypeID(); }
  CKVString* GetTypeNameValue() const { return m_lvObjDef->GetTypeName(); }
  int32_t GetPropertyCount() const { return m_lvObjDef->GetNumProps(); }
  CKVObjectDef* GetSuperDef() const { return m_lvObjDef->GetSuperTypeDef(); }
  int32_t GetClassID() const { return m_lvObjDef->GetClassID(); }
  int32_t GetDefModuleID() const { return m_lvObjDef->GetModuleID(); }
  // "<type name>/<object id>"
  CZTString GetIDString() const;
  CKVPropDef* GetPropDef(CKVString* lvPropName) const;
  CKVPropDef* GetPropDef(const CClassSpecification* pClass, int32_t nExpectedIndex) const;
  CKVString* GetPropertyName(const CClassSpecification* pClass, int32_t nExpectedIndex) const;

  // A live instance of the query stored under the name, bound to the target; the caller starts it.
  KeltorValuePtr CreateQueryInst(CKVString* lvPropName, CKeltorValue* lvQueryTarget, int32_t nTargetIndex,
                                 const CKeltorArray& rQueryArgs);
  // The instance property called with this object as self; null after a message when there is none
  // or the call gives nothing. An error value the method gives is passed on.
  KeltorValuePtr CallMethod(CKVString* lvPropName, const CKeltorArray& rArgs);
  // As CallMethod, but no such property answers the null value: for hooks scripts may define.
  KeltorValuePtr CallOptionalMethod(CKVString* lvPropName, const CKeltorArray& rArgs);
  CKVQueryTargetForPropBase* GetPropQueryTarget(CKVString* lvPropName) const;

  // Turns the game-object references in the tree below into objects where a slot is declared to
  // hold objects. An unresolved reference clears *pbAllResolved and is handed, with its holder and
  // the slot's property definition, to the callback; the walk goes on. False only without a root.
  bool ResolveGORefs(CZTObject* lpObjGameRoot, bool* pbAllResolved, CKeltorValue* lvFailureCallback);
  bool ResolveGORefValue(CZTObject* lpObjGameRoot, PropData* pPropData, int32_t nIndex, CKeltorValue* lvValue,
                         bool* pbResolved, CKeltorValue* lvFailureCallback);
  // OnTreeCleanup once for every object of the tree, even one reachable twice.
  void NotifyTreeCleanup();

 private:
  KeltorValuePtr CallMethodOrNull(CKVString* lvPropName, const CKeltorArray& rArgs, bool bOptional);
  void NotifyTreeCleanup(std::unordered_set<int32_t>& rSetVisited);
  // Methods and queries bound to this object and kept in the instance properties. Each holds the
  // object counted; the object gives that reference back (else the two would keep each other
  // for ever) and cuts them loose from itself when it goes, so a holder elsewhere meets a failed
  // call, not a freed object.
  void KeepSelfBoundForm(CKeltorValue* lvInstanceValue);
  void DetachSelfBoundForms();
  std::vector<CKeltorValue*> m_vecSelfBoundForms;

 public:
  // -- end of object as a script value

 protected:
  // "[<type> id=<id> pool=<pool index> <extra>]", for a class that shows more.
  CZTString ToDebugStringWithExtra(const char* szExtra) const;

 private:
  bool DispatchPropChange(const char* szPropName, CKeltorValue* lvOldValue, CKeltorValue* lvNewValue);
  void FreeSlots(int32_t nInitialised);

  uint32_t m_nFlags = 0;
  // The dispatcher's target list (those that listen to this object) is the CDispatcher base's.
  CDispatchTargetLinkedList m_listMsgDispatch;
  KeltorPtr<CKVPropList> m_lvInstanceProperties;
  PropData* m_arrPropData = nullptr;
  CModuleID m_objFromModuleID;
  int32_t m_nObjectID = -1;
  CZTObjectParent m_objParentInfo;
  KeltorPtr<CKeltorValue> m_lvVarNameSpace;
  KeltorPtr<CKVObjectDef> m_lvObjDef;
};

// -- object as a script value: the native function behind "outputDebugInfo" --
KeltorPtr<CKeltorValue> CZTObject_BuiltinMethod_OutputDebugInfo(CKeltorPool* pPool, CKeltorValue* lvSelf,
                                                                 const CKeltorArray& rArgs);

// ---- access: the hot path of native property reads, inline. Two array reads when the class is
// the one asked for last; every check and message is FindPropertyForExpectation's.
inline PropData* CZTObject::GetProperty(const CClassSpecification* pClass, int32_t nIndex) const {
  const CClassSpecTable* pTable = m_spLastClassTable.get();
  if (pTable && pTable->GetClassSpecification() == pClass &&
      static_cast<uint32_t>(nIndex) < static_cast<uint32_t>(pTable->GetNumEntries())) {
    const int32_t nPropertyID = pTable->GetLookupRow()[nIndex];
    if (static_cast<uint32_t>(nPropertyID) < static_cast<uint32_t>(m_nNumPropData)) return &m_arrPropData[nPropertyID];
  }
  return FindPropertyForExpectation(pClass, nIndex);
}
