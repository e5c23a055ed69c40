// CKVKOTEntry ("KOTEntry"): the objects of one property that share all key values of an index,
// the bottom level of a keyed-object-table index. Objects are kept with their index in the
// property's indexed set in a chain of records, the most recently filed first:
//
//   keltor::AddObjectToKOTIndex(lvEntry, 4, lvA);   // chain: 4
//   keltor::AddObjectToKOTIndex(lvEntry, 7, lvB);   // chain: 7, 4 (ObjectAddedToKOTEntry 7)
//   lvEntry->GetFirstObject();                       // lvB
//
// Scripts see an iterable container whose walk gives the records (CKVKOTEntryData); native
// readers want IterObjects. An entry holds the same object twice if it is filed twice.
#pragma once

#include <cstdint>

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/dispatch/CDispatcher.h"

class CKVIndexedSetForProperty;
class CKVType;

// CKVKOTEntryData ("KOTEntryData"): one record of an entry's chain.
class CKVKOTEntryData : public CTmplTypedValue<CKVKOTEntryData, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // REQUIRES: nIndex >= 0 and an object; lvNextData may be null.
  static KeltorPtr<CKVKOTEntryData> Create(CKeltorPool* lpObjPool, int32_t nIndex, CKeltorValue* lvObject,
                                           CKVKOTEntryData* lvNextData);

  CZTString ToDebugString() const override;
  void DestroyValue() override;

  int32_t GetIndex() const { return m_nIndex; }
  CKeltorValue* GetObject() const { return m_lvObject.get(); }
  KeltorPtr<CKVKOTEntryData> GetNextData() const { return m_lvNextData; }
  CKVKOTEntryData* PeekNextData() const { return m_lvNextData.get(); }
  // Unlinks the next record; true also without one.
  bool RemoveNextData();

 private:
  friend class CKVKOTEntry;
  int32_t m_nIndex = -1;
  KeltorPtr<CKeltorValue> m_lvObject;
  KeltorPtr<CKVKOTEntryData> m_lvNextData;
};

class CKVKOTEntry : public CTmplTypedValue<CKVKOTEntry, CKeltorValue>, public CDispatcher {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // Made only by an index; the property storage is not counted.
  static KeltorPtr<CKVKOTEntry> Create(CKeltorPool* lpObjPool, CKVIndexedSetForProperty* lvIndexedSetForProperty);

  ~CKVKOTEntry() override;
  CZTString ToDebugString() const override;
  void DestroyValue() override;
  CDispatcher* GetDispatcher() const override { return const_cast<CKVKOTEntry*>(this); }
  CKeltorValue* GetOwner() const override { return const_cast<CKVKOTEntry*>(this); }

  // KOTIndex.
  bool AddObjectToKOTIndexImpl(int32_t nIndex, CKeltorValue* lvObject);
  // Takes out the first record with that index; the object is only passed on in the report.
  bool RemoveObjectFromKOTIndexImpl(int32_t nIndex, CKeltorValue* lvObject);

  // Iterable and Container: the records, counted by object.
  KeltorValuePtr GetIteratorImpl();
  int32_t GetSizeImpl() const { return m_nCount; }
  int32_t GetCountImpl(CKeltorValue* lvValue);
  bool ContainsImpl(CKeltorValue* lvValue) { return GetCountImpl(lvValue) > 0; }
  bool ContainsValueOfTypeImpl(CKVType* lvType);
  // An entry empties only as its objects are taken out.
  bool ClearImpl();

  KeltorValuePtr IterObjects();
  // The most recently filed object; null when empty.
  CKeltorValue* GetFirstObject() const;
  // -1 when empty.
  int32_t GetFirstIndex() const;
  CKVKOTEntryData* GetFirstData() const { return m_lvFirstData.get(); }

  CKVIndexedSetForProperty* GetIndexedSetForProperty() const { return m_lvIndexedSetForProperty; }
  // The index drops its entries' link to the storage when it lets them go: an entry that a
  // listener still holds must not reach a storage that may be gone.
  void ForgetIndexedSetForProperty() { m_lvIndexedSetForProperty = nullptr; }

 private:
  CKVIndexedSetForProperty* m_lvIndexedSetForProperty = nullptr;
  int32_t m_nCount = 0;
  KeltorPtr<CKVKOTEntryData> m_lvFirstData;
  // m_lvFirstData's object, kept beside it so that a look-up of the newest object reads only this
  // entry; the record holds the reference.
  CKeltorValue* m_lvFirstObject = nullptr;
};

// CKVIterKOTEntry ("IterKOTEntry"): walks an entry's records from the record it was made on.
// Records filed later are not seen; a record taken out while the walk holds it is still given.
class CKVIterKOTEntry : public CTmplTypedValue<CKVIterKOTEntry, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVIterKOTEntry> Create(CKeltorPool* lpObjPool, CKVKOTEntryData* lvFirstData);

  CZTString ToDebugString() const override;
  void DestroyValue() override { m_lvCurrentData = nullptr; }
  KeltorValuePtr GetIteratorImpl() { return KeltorValuePtr(this); }
  KeltorValuePtr GetNextImpl();

 private:
  KeltorPtr<CKVKOTEntryData> m_lvCurrentData;
};

// CKVIterKOTEntryObjects ("IterKOTEntryObjects"): the same walk, giving the objects.
class CKVIterKOTEntryObjects : public CTmplTypedValue<CKVIterKOTEntryObjects, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVIterKOTEntryObjects> Create(CKeltorPool* lpObjPool, CKVKOTEntryData* lvFirstData);

  CZTString ToDebugString() const override;
  void DestroyValue() override { m_lvCurrentData = nullptr; }
  KeltorValuePtr GetIteratorImpl() { return KeltorValuePtr(this); }
  KeltorValuePtr GetNextImpl();

 private:
  KeltorPtr<CKVKOTEntryData> m_lvCurrentData;
};
