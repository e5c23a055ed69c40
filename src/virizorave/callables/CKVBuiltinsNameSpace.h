// CKVBuiltinsNameSpace: the read-only value ("BuiltinsNameSpace") through which scripts see their
// pool's builtins as properties: registered types under their names, built-in queries and
// methods, and plain values such as "strPlatform". The extra name "keltor" names the name space
// itself. Its contents are read from the pool's table at every call; builtins are added only
// through the pool.
//
//   CKeltorValue* lvBuiltins = pPool->GetBuiltinsNameSpace();
//   KeltorValuePtr lvIntType = lvBuiltins->GetPropValue(pPool->GetPropName("int").get());
//   KeltorValuePtr lvNames = lvBuiltins->IterPropNames();   // a CKVIterBuiltinsNameSpacePropNames
#pragma once

#include <utility>
#include <vector>

#include "virizorave/values/CKVString.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CKVBuiltinsNameSpace : public CTmplTypedValue<CKVBuiltinsNameSpace, CKeltorValue> {
 public:
  static constexpr int32_t PROP_NAME_ID_KELTOR = 0;

  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVBuiltinsNameSpace> Create(CKeltorPool* lpObjPool);

  // Property list: read-only.
  bool MayPropDispatchImpl(CKVString*) { return false; }
  CDispatcher* GetPropDispatcherImpl(CKVString*, void*) { return nullptr; }
  bool HasPropValueImpl(CKVString* lvPropName);
  KeltorValuePtr GetPropValueImpl(CKVString* lvPropName);
  bool SetPropValueImpl(CKVString* lvPropName, CKeltorValue* lvNew);
  bool AddPropValueImpl(CKVString* lvPropName, CKeltorValue* lvNew);
  bool RemovePropValueImpl(CKVString* lvPropName);
  KeltorValuePtr IterPropNamesImpl();
  KeltorValuePtr IterPropValuesImpl() { return KeltorValuePtr(GetNotImplementedValue()); }
  KeltorValuePtr IterPropItemsImpl() { return KeltorValuePtr(GetNotImplementedValue()); }

  // Container: its contents are the builtins' names.
  int32_t GetSizeImpl();
  int32_t GetCountImpl(CKeltorValue* lvValue) { return ContainsImpl(lvValue) ? 1 : 0; }
  bool ContainsImpl(CKeltorValue* lvValue);
  bool ContainsValueOfTypeImpl(CKVType* lvType);
  bool ClearImpl();

  KeltorValuePtr GetIteratorImpl() { return IterPropNamesImpl(); }

 private:
  bool IsNameSpaceName(CKVString* lvPropName);
};

// A walk over the pool's builtins. It works on the entries the table held when the walk began, and
// reports a change of the table on every step after it, answering null instead of an entry.
class CKVIterBuiltinsNameSpace : public CTmplTypedValue<CKVIterBuiltinsNameSpace, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);

  bool Init(CKVBuiltinsNameSpace* lvBuiltinsNameSpace);
  CZTString ToDebugString() const override;
  void DestroyValue() override;

  KeltorValuePtr GetIteratorImpl() { return KeltorValuePtr(this); }
  KeltorValuePtr GetNextImpl();

 protected:
  // What the walk yields for one entry of the table.
  virtual KeltorValuePtr GetEntryValue(CKVString* lvName, CKeltorValue* lvValue) = 0;

 private:
  KeltorPtr<CKVBuiltinsNameSpace> m_lvBuiltinsNameSpace;
  std::vector<std::pair<KeltorPtr<CKVString>, KeltorPtr<CKeltorValue>>> m_vecEntries;
  std::size_t m_nPosition = 0;
  int32_t m_nStartSize = 0;
};

class CKVIterBuiltinsNameSpacePropNames : public CTmplTypedValue<CKVIterBuiltinsNameSpacePropNames, CKVIterBuiltinsNameSpace> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVIterBuiltinsNameSpacePropNames> Create(CKeltorPool* lpObjPool,
                                                             CKVBuiltinsNameSpace* lvBuiltinsNameSpace);

 protected:
  KeltorValuePtr GetEntryValue(CKVString* lvName, CKeltorValue*) override { return KeltorValuePtr(lvName); }
};
