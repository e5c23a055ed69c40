// CKVObjectRefMap ("ObjectRefMap"): the references between the objects of one load. The loader
// makes one map per load and hands it to every object creation; while objects are populated, each
// object with an ID string is registered under it, and each property whose value is a reference
// (CKVObjectRef) is queued under the ID string it names. Once every object of the load exists,
// one resolution stores each registered object into every property queued for it:
//
//   KeltorPtr<CKVObjectRefMap> lvRefMap = CKVObjectRefMap::Create(pPool);
//   lvRefMap->NotifyPropertyWantsObject(lvStrID, pSlot, -1);   // "Unit/12", a single property
//   lvRefMap->NotifyObjectCreated(lvStrID, lvUnit);            // before or after the wants
//   if (!lvRefMap->ResolveAllReferences()) ...                 // the load failed
//
// The map is a Map value: ID string -> entry tuple (the object or the pool's null value, a list
// of property tuples in the order the properties asked). A property tuple is (the slot's owner,
// the slot's property definition, the reserved index in a variable slot or -1 for a single slot).
// Nothing is removed before the map itself goes, so it keeps every object it met alive.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "virizorave/containers/CKVMap.h"
#include "virizorave/core/KeltorPtr.h"

class CKVIndexedList;
class CKVString;
class CKVTuple;
class CZTObject;
class PropData;

class CKVObjectRefMap : public CTmplTypedValue<CKVObjectRefMap, CKVMap> {
 public:
  // The caller's record of the ID each resolved object was loaded under.
  using ObjectToIDMap = std::unordered_map<KeltorPtr<CZTObject>, int32_t, KeltorPtrIdentityHash>;

  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVObjectRefMap> Create(CKeltorPool* pPool);

  // Registering the same object again succeeds; another object under the string is refused and
  // the first one kept.
  bool NotifyObjectCreated(CKVString* lvStrID, CZTObject* lvObject);
  // REQUIRES: the slot holds objects; nPropIndex is the index reserved in a variable slot, or
  // negative for a single slot.
  bool NotifyPropertyWantsObject(CKVString* lvStrID, PropData* pPropData, int32_t nPropIndex);
  // False at the first entry with waiting properties and no object, or the first refused
  // assignment; what was stored before stays stored. The second form also records, for each
  // object that was wanted, the ID its ID string names.
  bool ResolveAllReferences();
  bool ResolveAllReferences(ObjectToIDMap& mapObjectToID);

  // The parts of an entry and of a property tuple.
  KeltorPtr<CKVTuple> CreateEntry(CZTObject* lvObject = nullptr);
  bool SetObjectForEntry(CKVTuple* lvEntry, CZTObject* lvObject);
  // Null while the entry has no object.
  KeltorPtr<CZTObject> GetObjectForEntry(CKVTuple* lvEntry);
  KeltorPtr<CKVIndexedList> GetPropQueueForEntry(CKVTuple* lvEntry);
  KeltorPtr<CKVTuple> CreatePropTuple(PropData* pPropData, int32_t nPropIndex);
  // The owner's slot of the tuple's property; null when owner or property definition is missing.
  PropData* GetPropertyForPropTuple(CKVTuple* lvPropTuple);
  int32_t GetPropIndexForPropTuple(CKVTuple* lvPropTuple);

 private:
  bool DoResolveAllReferences(ObjectToIDMap* pMapObjectToID);
};
