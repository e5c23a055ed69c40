// CKVMap: the engine's hash map from value to value ("Map" to scripts). Keys match only when they
// are of the same type and equal by the values' own equality, so int 1 and float 1.0 are two keys;
// a key whose type cannot hash matches only itself. Every insertion, replacement and removal made
// through the Map interface is reported afterwards, while somebody listens:
//
//   KeltorPtr<CKVMap> lvMap = CKVMap::Create(pPool);
//   lvMap->SetKeyedItemImpl(lvKey, lvItem);      // KeyedValueAdded (map, key, item)
//   lvMap->SetKeyedItemImpl(lvKey, lvOther);     // KeyedValueSet (map, key, old, new), also when equal
//   lvMap->RemoveKeyedItemImpl(lvKey);           // KeyedValueRemoved (map, key, removed item)
//
// Clear sends nothing. Walks (CKVIterMapKeys, CKVIterMapValues, CKVIterMapItems) follow the
// storage's order and fail on any insertion or removal since they started, even one that kept the
// size: the map counts its structural changes.
//
// Derived maps (keyed-object-table indices and tables) construct the map part and decide for
// themselves whether to bind the storage to their pool with InitMap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "virizorave/dispatch/CDispatcher.h"
#include "virizorave/context/CKeltorPoolAllocator.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CKVTuple;

// Hash and key equality of the map's storage; both also take plain pointers, so that a lookup
// takes no reference. The hasher is deliberately not noexcept: the storage then keeps each entry's
// hash and never asks a key again.
// A key that equals a tuple holding exactly one int of this value: finds such a key without
// making a tuple for every look-up. It may miss a stored key that the generic equality would match
// (an element that is an int of a derived class), so a miss says only "not found this way".
struct CKVMapIntTupleKey {
  int32_t nValue;
};

struct CKVMapKeyHash {
  using is_transparent = void;
  // A tuple hashes to the XOR of its elements' hashes, an int to its value.
  std::size_t operator()(const CKVMapIntTupleKey& key) const {
    return static_cast<std::size_t>(static_cast<uint32_t>(key.nValue));
  }
  std::size_t operator()(CKeltorValue* lvKey) const;
  std::size_t operator()(const KeltorValuePtr& lvKey) const { return (*this)(lvKey.get()); }
};
struct CKVMapKeyEqual {
  using is_transparent = void;
  bool operator()(CKeltorValue* lvKey, CKeltorValue* lvStored) const;
  bool operator()(const KeltorValuePtr& lvKey, const KeltorValuePtr& lvStored) const {
    return (*this)(lvKey.get(), lvStored.get());
  }
  bool operator()(CKeltorValue* lvKey, const KeltorValuePtr& lvStored) const { return (*this)(lvKey, lvStored.get()); }
  bool operator()(const KeltorValuePtr& lvKey, CKeltorValue* lvStored) const { return (*this)(lvKey.get(), lvStored); }
  bool operator()(const CKVMapIntTupleKey& key, CKeltorValue* lvStored) const;
  bool operator()(const CKVMapIntTupleKey& key, const KeltorValuePtr& lvStored) const {
    return (*this)(key, lvStored.get());
  }
  bool operator()(const KeltorValuePtr& lvStored, const CKVMapIntTupleKey& key) const {
    return (*this)(key, lvStored.get());
  }
};

class CKVMap : public CTmplTypedValue<CKVMap, CKeltorValue>, public CDispatcher {
 public:
  using MapStorage = std::unordered_map<KeltorValuePtr, KeltorValuePtr, CKVMapKeyHash, CKVMapKeyEqual,
                                        CKeltorPoolAllocator<std::pair<const KeltorValuePtr, KeltorValuePtr>>>;

  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVMap> Create(CKeltorPool* lpObjPool);

  // Binds the storage to this map's pool; until then entries come from the global heap.
  bool InitMap();

  void DestroyValue() override;
  CZTString ToDebugString() const override;
  CDispatcher* GetDispatcher() const override { return const_cast<CKVMap*>(this); }
  CKeltorValue* GetOwner() const override { return const_cast<CKVMap*>(this); }

  const MapStorage& GetItems() const { return m_mapItems; }
  // Insertions, removals and clears since creation; walks compare it.
  int64_t GetModificationCount() const { return m_nModCount; }

  // Iterable: the keys.
  KeltorValuePtr GetIteratorImpl() { return IterKeysImpl(); }

  // Container.
  int32_t GetSizeImpl() const { return static_cast<int32_t>(m_mapItems.size()); }
  int32_t GetCountImpl(CKeltorValue* lvValue);
  bool ContainsImpl(CKeltorValue* lvValue);
  bool ContainsValueOfTypeImpl(CKVType* lvType);
  bool ClearImpl();

  // Map.
  bool HasKeyedItemImpl(CKeltorValue* lvKey);
  KeltorValuePtr GetKeyedItemImpl(CKeltorValue* lvKey);
  bool SetKeyedItemImpl(CKeltorValue* lvKey, CKeltorValue* lvValue);
  bool RemoveKeyedItemImpl(CKeltorValue* lvKey);
  KeltorValuePtr IterKeysImpl();
  KeltorValuePtr IterKeyedValuesImpl();
  KeltorValuePtr IterKeyedItemsImpl();

 private:
  MapStorage m_mapItems;
  int64_t m_nModCount = 0;
};

// CKVIterMap ("IterMap"): the walk shared by the three map iterators; each turns an entry into the
// value it yields.
class CKVIterMap : public CTmplTypedValue<CKVIterMap, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);

  bool Init(CKVMap* lvMap);
  void DestroyValue() override { m_lvMap = nullptr; }
  CZTString ToDebugString() const override;

  KeltorValuePtr GetIteratorImpl() { return KeltorValuePtr(this); }
  KeltorValuePtr GetNextImpl();
  bool IsFinished() const { return !m_lvMap; }

 protected:
  virtual KeltorValuePtr GetValueFromPosition(CKVMap::MapStorage::const_iterator itPosition) = 0;

 private:
  KeltorPtr<CKVMap> m_lvMap;
  CKVMap::MapStorage::const_iterator m_itPosition;
  uint32_t m_nInitialSize = 0;
  int64_t m_nInitialModCount = 0;
};

class CKVIterMapKeys : public CTmplTypedValue<CKVIterMapKeys, CKVIterMap> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVIterMapKeys> Create(CKeltorPool* lpObjPool, CKVMap* lvMap);

 protected:
  KeltorValuePtr GetValueFromPosition(CKVMap::MapStorage::const_iterator itPosition) override;
};

class CKVIterMapValues : public CTmplTypedValue<CKVIterMapValues, CKVIterMap> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVIterMapValues> Create(CKeltorPool* lpObjPool, CKVMap* lvMap);

 protected:
  KeltorValuePtr GetValueFromPosition(CKVMap::MapStorage::const_iterator itPosition) override;
};

// Yields (key, item) tuples. A caller that drops each tuple gets the same tuple object back every
// step with new contents; a tuple a caller keeps is never changed by a later step.
class CKVIterMapItems : public CTmplTypedValue<CKVIterMapItems, CKVIterMap> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVIterMapItems> Create(CKeltorPool* lpObjPool, CKVMap* lvMap);

  void DestroyValue() override;

 protected:
  KeltorValuePtr GetValueFromPosition(CKVMap::MapStorage::const_iterator itPosition) override;

 private:
  KeltorPtr<CKVTuple> m_lvCachedTuple;
};
