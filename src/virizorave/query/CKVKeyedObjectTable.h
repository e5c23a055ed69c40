// CKVKeyedObjectTable ("KeyedObjectTable", a "Map" to scripts): makes the objects of one
// object-valued property findable by the values of their key properties. It belongs to that
// property's storage, which tells it of every object entering and leaving, and keeps one index per
// distinct set of key properties, built and filled from the whole property on first need:
//
//   KeltorPtr<CKVKOTEntry> lvEntry = lvTable->Resolve(lvEntryRef.get());   // builds the index once
//
// The map key of an index is the tuple of its key property IDs in ascending order, so (B, A)
// finds the index built for (A, B); the index keeps the order it was built with.
#pragma once

#include <cstdint>

#include "virizorave/containers/CKVMap.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CKVIndexedSetForProperty;
class CKVKOTEntry;
class CKVKOTIndex;
class CKVObjectDef;
class CKVPropDef;
class CKVTuple;

class CKVKeyedObjectTable : public CTmplTypedValue<CKVKeyedObjectTable, CKVMap> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // REQUIRES: the storage's property is restricted to an object definition.
  static KeltorPtr<CKVKeyedObjectTable> Create(CKeltorPool* lpObjPool,
                                               CKVIndexedSetForProperty* lvIndexedSetforProperty);

  ~CKVKeyedObjectTable() override;
  void DestroyValue() override;

  KeltorPtr<CKVKOTIndex> GetOrCreateIndex(int32_t nKeyPropCount, const KeltorPtr<CKVPropDef>* arrKeyPropDefs);
  // lvKeyList: iterable, with a size, yielding the key property definitions in nesting order.
  KeltorPtr<CKVKOTIndex> GetOrCreateIndex(CKeltorValue* lvKeyList);
  KeltorPtr<CKVKOTIndex> GetOrCreateIndex(CKVPropDef* lvKeyPropDef);
  // Never builds one.
  KeltorPtr<CKVKOTIndex> GetIndex(CKeltorValue* lvKeyList);
  // Never replaces an existing primary index.
  bool SetPrimaryIndex(CKeltorValue* lvKeys);
  CKVKOTIndex* GetPrimaryIndex() const { return m_lvPrimaryIndex.get(); }

  // Every index follows; the first index that refuses stops the walk (the others stay as they were).
  bool AddObject(int32_t nIndex, CKeltorValue* lvObject);
  bool RemoveObject(int32_t nIndex, CKeltorValue* lvObject);
  bool AddObjectsToIndex(CKVKOTIndex* lvIndex);
  bool RemoveObjectsFromIndex(CKVKOTIndex* lvIndex);

  KeltorPtr<CKVKOTEntry> Resolve(int32_t nKeyPropCount, const KeltorPtr<CKVPropDef>* arrKeyPropDefs,
                                 const KeltorValuePtr* arrKeyValues);
  KeltorPtr<CKVKOTEntry> Resolve(CKeltorValue* lvEntryRef);
  KeltorPtr<CKVKOTEntry> ForceResolve(int32_t nKeyPropCount, const KeltorPtr<CKVPropDef>* arrKeyPropDefs,
                                      const KeltorValuePtr* arrKeyValues);
  KeltorPtr<CKVKOTEntry> ForceResolve(CKeltorValue* lvEntryRef);

  // Empties every index and cuts the links to the property; afterwards adds and removes do nothing.
  bool DetachFromProperty();
  void OutputDebugInfo(const char* szPrefix);

  CKVIndexedSetForProperty* GetIndexedSetForProperty() const { return m_lvIndexedSetForProperty; }
  CKVObjectDef* GetKeyedObjectDef() const { return m_lvKeyedObjectDef.get(); }

  KeltorPtr<CKVTuple> GetMapKey(int32_t nKeyPropCount, const KeltorPtr<CKVPropDef>* arrKeyPropDefs);
  KeltorPtr<CKVTuple> GetMapKey(CKeltorValue* lvKeyIter);

 private:
  // Steps 3 to 7 of the three GetOrCreateIndex forms; fnCreate builds the unfilled index.
  template <typename F>
  KeltorPtr<CKVKOTIndex> FindOrBuild(CKVTuple* lvMapKey, F fnCreate);
  bool ChangeObject(bool bAdd, int32_t nIndex, CKeltorValue* lvObject);
  bool ChangeObjectsOfIndex(bool bAdd, CKVKOTIndex* lvIndex);
  KeltorPtr<CKVKOTEntry> ResolveArrays(bool bForce, int32_t nKeyPropCount, const KeltorPtr<CKVPropDef>* arrKeyPropDefs,
                                       const KeltorValuePtr* arrKeyValues, const zt::LogSite& site);
  KeltorPtr<CKVKOTEntry> ResolveRef(bool bForce, CKeltorValue* lvEntryRef, const zt::LogSite& site);

  CKVIndexedSetForProperty* m_lvIndexedSetForProperty = nullptr;
  KeltorPtr<CKVObjectDef> m_lvKeyedObjectDef;
  KeltorPtr<CKVKOTIndex> m_lvPrimaryIndex;
};
