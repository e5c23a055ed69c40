// CKVKOTIndex ("KOTIndex", a "Map" to scripts): sorts the objects of one object-valued property by
// the values of an ordered list of key properties, one map level per key property. The last level
// maps a key value to the entry (CKVKOTEntry) of the objects with those key values; every other
// level maps it to a sub-index for the remaining keys:
//
//   keltor::AddObjectToKOTIndex(lvIndex.get(), nIndex, lvObject);   // filed under its key values
//   KeltorPtr<CKVKOTEntry> lvEntry = lvIndex->Resolve(lvEntryRef);   // null when nobody has them
//
// Each level listens to the key property slot of its objects and moves an object when its key
// value changes; it never scans. Entries coming and going are announced (KOTEntryAdded, -Removed)
// by the level that holds them and by every level above it. Dispatch links know an index by its
// type: it is appended at the tail of a dispatcher's target list so that it is current before the
// other targets react.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "virizorave/containers/CKVMap.h"
#include "virizorave/context/CKeltorPoolAllocator.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/dispatch/CDispatchTargetLinkedList.h"

class CDispatcher;
class CDispatchTargetLink;
class CKeltorMessage;
class CKVIndexedSetForProperty;
class CKVKOTEntry;
class CKVPropDef;
class CKVString;

class CKVKOTIndex : public CTmplTypedValue<CKVKOTIndex, CKVMap> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // Over the first nKeyCount definitions, in array order; lvParentIndex is null at the top.
  static KeltorPtr<CKVKOTIndex> Create(CKeltorPool* pPool, CKVIndexedSetForProperty* lvIndexedSetForProperty,
                                       int32_t nKeyCount, const KeltorPtr<CKVPropDef>* arrKeyPropDefs,
                                       CKVKOTIndex* lvParentIndex);
  // A top-level index over the definitions that lvKeyIter yields (up to nKeyCount of them).
  static KeltorPtr<CKVKOTIndex> Create(CKeltorPool* pPool, CKVIndexedSetForProperty* lvIndexedSetForProperty,
                                       int32_t nKeyCount, CKeltorValue* lvKeyIter);

  CKVKOTIndex();
  ~CKVKOTIndex() override;
  CZTString ToDebugString() const override;
  void DestroyValue() override;

  // KOTIndex.
  bool AddObjectToKOTIndexImpl(int32_t nIndex, CKeltorValue* lvObject);
  bool RemoveObjectFromKOTIndexImpl(int32_t nIndex, CKeltorValue* lvObject);
  // MessageTarget: follows key changes of the objects filed at this level.
  bool HandleMessageImpl(CDispatcher* pDispatcher, const CKeltorMessage* pMsg);
  CDispatchTargetLinkedList* GetMsgDispatchListImpl() { return &m_objDispatchList; }

  // The entry (last level) or sub-index for a value of this level's key property, made when missing.
  KeltorValuePtr GetOrCreateSubIndex(CKeltorValue* lvKeyValue);
  // The arrays are parallel and may name the keys in any order, and properties the index does not
  // use. Null, quietly, when a key or its value is missing or nobody has the values.
  KeltorPtr<CKVKOTEntry> Resolve(int32_t nKeyPropCount, const KeltorPtr<CKVPropDef>* arrKeyPropDefs,
                                 const KeltorValuePtr* arrKeyValues);
  // lvEntryRef: a Map from key property definitions to key values.
  KeltorPtr<CKVKOTEntry> Resolve(CKeltorValue* lvEntryRef);
  // As Resolve, but a missing entry (and any sub-index on the way) is made, stored and announced.
  KeltorPtr<CKVKOTEntry> ForceResolve(int32_t nKeyPropCount, const KeltorPtr<CKVPropDef>* arrKeyPropDefs,
                                      const KeltorValuePtr* arrKeyValues);
  KeltorPtr<CKVKOTEntry> ForceResolve(CKeltorValue* lvEntryRef);
  // A string ("001", "002", ...) that is not a key of this level; only for string key properties.
  KeltorPtr<CKVString> CreateNewValue();
  bool NotifyKOTEntryAdded(CKVKOTEntry* lvEntry);
  bool NotifyKOTEntryRemoved(CKVKOTEntry* lvEntry);
  void OutputDebugInfo(const char* szIndent);

  int32_t GetKeyCount() const { return m_nKeyCount; }
  CKVPropDef* GetKeyPropDef(int32_t nKey) const;
  CKVKOTIndex* GetParentIndex() const { return m_lvParentIndex; }
  CKVIndexedSetForProperty* GetIndexedSetForProperty() const { return m_lvIndexedSetForProperty; }
  // Cuts this level's and everything below's links to the storage and to the parent. Called when
  // an index lets a level go: one that somebody else still holds must not reach either.
  void ForgetBackPointers();

 protected:
  CDispatchTargetLinkedList m_objDispatchList;

 private:
  struct CFiledObject {
    CDispatchTargetLink* pDispatchLink = nullptr;
    int32_t nPropIndex = -1;
  };
  using ObjectMap =
      std::unordered_map<CKeltorValue*, CFiledObject, std::hash<CKeltorValue*>, std::equal_to<CKeltorValue*>,
                         CKeltorPoolAllocator<std::pair<CKeltorValue* const, CFiledObject>>>;

  static KeltorPtr<CKVKOTIndex> CreateShell(CKeltorPool* pPool, CKVIndexedSetForProperty* lvIndexedSetForProperty,
                                            int32_t nKeyCount, CKVKOTIndex* lvParentIndex);
  // The look-ups, each level reporting under the public operation's name.
  KeltorPtr<CKVKOTEntry> ResolveByArrays(bool bForce, int32_t nKeyPropCount,
                                         const KeltorPtr<CKVPropDef>* arrKeyPropDefs,
                                         const KeltorValuePtr* arrKeyValues, const zt::LogSite& site);
  KeltorPtr<CKVKOTEntry> ResolveByRef(bool bForce, CKeltorValue* lvEntryRef, const zt::LogSite& site);
  // The item under the key value (made when forced); an entry is the answer, and a sub-index is
  // handed back in *plvSubIndex for the caller to go on with.
  KeltorPtr<CKVKOTEntry> ResolveItem(bool bForce, CKeltorValue* lvKeyValue, const zt::LogSite& site,
                                     KeltorPtr<CKVKOTIndex>* plvSubIndex);
  // Drops an emptied level from the map, announcing an entry.
  bool DropIfEmpty(CKeltorValue* lvKeyValue, const KeltorValuePtr& lvSubIndex, const char* szRemoveExpr);
  static void ForgetItem(CKeltorValue* lvItem);

  CKVIndexedSetForProperty* m_lvIndexedSetForProperty = nullptr;
  CKVKOTIndex* m_lvParentIndex = nullptr;
  int32_t m_nKeyCount = 0;
  ObjectMap m_mapFiledObjects;
  int32_t m_nNextNewValue = 1;
  std::vector<KeltorPtr<CKVPropDef>, CKeltorPoolAllocator<KeltorPtr<CKVPropDef>>> m_arrKeyPropDefs;
};
