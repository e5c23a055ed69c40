// CKVKOTEntryRef ("KOTEntryRef"): names one entry of a keyed object table by key: for one kind of
// object, a value for each of some key properties. It reads as a Map from key property definition
// to key value, with the keys in ascending property-ID order, and resolves in any keyed object
// table whose objects it describes:
//
//   KeltorPtr<CKVKOTEntryRef> lvRef = CKVKOTEntryRef::Create(pPool, lvNationDef, lvNameDef, lvName);
//   KeltorPtr<CKVKOTEntry> lvEntry = lvTable->Resolve(lvRef.get());
//
// A definition is a key of a reference when the reference's object definition declares it or
// derives from the one that does. The reference sends no messages.
#pragma once

#include <cstdint>
#include <map>

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CClassSpecification;
class CKVObjectDef;
class CKVPropDef;
class CKVTuple;
class CKVType;

class CKVKOTEntryRef : public CTmplTypedValue<CKVKOTEntryRef, CKeltorValue> {
 public:
  using ValueMap = std::map<int32_t, KeltorValuePtr>;

  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVKOTEntryRef> Create(CKeltorPool* lpObjPool, CKVObjectDef* lvKeyedObjectDef);
  static KeltorPtr<CKVKOTEntryRef> Create(CKeltorPool* lpObjPool, const CClassSpecification* lpObjKeyedObjectClassSpec);
  // For the definition that declares the key property, with that key set (converted).
  static KeltorPtr<CKVKOTEntryRef> Create(CKeltorPool* lpObjPool, CKVPropDef* lvKeyPropDef, CKeltorValue* lvValue);
  static KeltorPtr<CKVKOTEntryRef> Create(CKeltorPool* lpObjPool, CKVPropDef* lvKeyPropDefA, CKVPropDef* lvKeyPropDefB,
                                          CKeltorValue* lvValueA, CKeltorValue* lvValueB);

  static KeltorPtr<CKVPropDef> GetPropDef(CKeltorPool* lpObjPool, const CClassSpecification* lpObjKeyedObjectSpec,
                                          int32_t nExpectedIndex);
  static KeltorPtr<CKVPropDef> GetPropDef(CKeltorPool* lpObjPool, const CClassSpecification* lpObjKeyedObjectSpec,
                                          const char* szPropName);
  static KeltorPtr<CKVPropDef> GetPropDef(CKVObjectDef* lvKeyedObjectDef, const char* szPropName);

  void DestroyValue() override;

  // Stores the value converted to the key property's type (unconverted when no conversion exists).
  bool SetKeyValue(CKVPropDef* lvKeyPropDef, CKeltorValue* lvInputValue);
  // The property ID a key stands for; -1 for a value that is no key of this reference.
  int32_t GetPropertyID(CKeltorValue* lvKey);
  KeltorPtr<CKVPropDef> GetKeyedPropDef(int32_t nPropID);
  CKVObjectDef* GetKeyedObjectDef() const { return m_lvKeyedObjectDef.get(); }
  const ValueMap& GetValues() const { return m_mapValues; }
  // Insertions, removals and clears since creation: walks compare it, so that a removal followed
  // by an addition between two steps is noticed although the size is the same.
  int64_t GetModificationCount() const { return m_nModCount; }

  KeltorValuePtr IterKeys();
  KeltorValuePtr IterKeyedValues();
  KeltorValuePtr IterKeyedItems();

  // Iterable, Container and Map.
  KeltorValuePtr GetIteratorImpl() { return IterKeys(); }
  int32_t GetSizeImpl() const { return static_cast<int32_t>(m_mapValues.size()); }
  int32_t GetCountImpl(CKeltorValue* lvValue);
  bool ContainsImpl(CKeltorValue* lvValue) { return HasKeyedItemImpl(lvValue); }
  bool ContainsValueOfTypeImpl(CKVType* lvType);
  bool ClearImpl();
  bool HasKeyedItemImpl(CKeltorValue* lvKey);
  KeltorValuePtr GetKeyedItemImpl(CKeltorValue* lvKey);
  // Stores the item unconverted.
  bool SetKeyedItemImpl(CKeltorValue* lvKey, CKeltorValue* lvItem);
  bool RemoveKeyedItemImpl(CKeltorValue* lvKey);
  KeltorValuePtr IterKeysImpl() { return IterKeys(); }
  KeltorValuePtr IterKeyedValuesImpl() { return IterKeyedValues(); }
  KeltorValuePtr IterKeyedItemsImpl() { return IterKeyedItems(); }

 private:
  KeltorPtr<CKVObjectDef> m_lvKeyedObjectDef;
  ValueMap m_mapValues;
  int64_t m_nModCount = 0;
};

// CKVIterKOTEntryRef ("IterKOTEntryRef"): the walk the three kinds share. A walk fails (null, after
// "KOTEntryRef %s changed size during iteration of %s") once the reference gained or lost a key
// since it started; replacing a value is fine.
class CKVIterKOTEntryRef : public CTmplTypedValue<CKVIterKOTEntryRef, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);

  bool Init(CKVKOTEntryRef* lvEntryRef);
  CZTString ToDebugString() const override;
  void DestroyValue() override { m_lvEntryRef = nullptr; }
  KeltorValuePtr GetIteratorImpl() { return KeltorValuePtr(this); }
  KeltorValuePtr GetNextImpl();

 protected:
  virtual KeltorValuePtr GetValueFromPosition(CKVKOTEntryRef::ValueMap::const_iterator itPosition) = 0;
  CKVKOTEntryRef* GetEntryRef() const { return m_lvEntryRef.get(); }

 private:
  KeltorPtr<CKVKOTEntryRef> m_lvEntryRef;
  CKVKOTEntryRef::ValueMap::const_iterator m_itPosition;
  uint32_t m_nInitialSize = 0;
  int64_t m_nInitialModCount = 0;
};

class CKVIterKOTEntryRefKeys : public CTmplTypedValue<CKVIterKOTEntryRefKeys, CKVIterKOTEntryRef> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVIterKOTEntryRefKeys> Create(CKeltorPool* lpObjPool, CKVKOTEntryRef* lvEntryRef);

 protected:
  KeltorValuePtr GetValueFromPosition(CKVKOTEntryRef::ValueMap::const_iterator itPosition) override;
};

class CKVIterKOTEntryRefValues : public CTmplTypedValue<CKVIterKOTEntryRefValues, CKVIterKOTEntryRef> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVIterKOTEntryRefValues> Create(CKeltorPool* lpObjPool, CKVKOTEntryRef* lvEntryRef);

 protected:
  KeltorValuePtr GetValueFromPosition(CKVKOTEntryRef::ValueMap::const_iterator itPosition) override;
};

// Yields (key property definition, key value) tuples; a caller that drops each tuple gets the same
// tuple back every step with new contents.
class CKVIterKOTEntryRefItems : public CTmplTypedValue<CKVIterKOTEntryRefItems, CKVIterKOTEntryRef> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVIterKOTEntryRefItems> Create(CKeltorPool* lpObjPool, CKVKOTEntryRef* lvEntryRef);
  void DestroyValue() override;

 protected:
  KeltorValuePtr GetValueFromPosition(CKVKOTEntryRef::ValueMap::const_iterator itPosition) override;

 private:
  KeltorPtr<CKVTuple> m_lvCachedTuple;
};
