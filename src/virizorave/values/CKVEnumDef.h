// CKVEnumDef ("EnumDef"): an enumeration as scripts see it: a read-only container and property
// list of its value names, bound to the module that defines it. `Color.RED` reads the property
// "RED" of the definition and gives the enumeration value (CKVEnumValue) of that slot; iterating a
// definition gives its names. Definitions made from one name-space entry share its CEnum and are
// equal; nothing may change a definition ("Cannot modify an enum.").
//
//   KeltorPtr<CKVEnumDef> lvDef = CKVEnumDef::Create(pPool, CModuleID(pNameSpace), spEnum);
//   KeltorPtr<CKeltorValue> lvRed = keltor::GetPropValue(lvDef.get(), pPool->GetString("RED").get());
//
// The iterators walk slot order and read the bound again at every step; the items iterator refills
// one cached pair whenever its caller has let the previous one go.
#pragma once

#include <cstdint>
#include <memory>

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/modules/CModuleID.h"

class CDispatcher;
class CEnum;
class CKVString;
class CKVTuple;
class CNameSpace;
class CParseContext;

class CKVEnumDef : public CTmplTypedValue<CKVEnumDef, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVEnumDef> Create(CKeltorPool* pPool, const CModuleID& objModuleID, std::shared_ptr<CEnum> spEnum);
  // An unnamed enumeration without values and without module; equal to no other definition.
  static KeltorPtr<CKVEnumDef> Create(CKeltorPool* pPool);

  CKVString* GetEnumName() const;
  const CModuleID& GetModuleID() const { return m_objModuleID; }
  // Re-takes the module reference in the given load state (-1: the current one).
  void ResetModuleID(CNameSpace* pNameSpace, int32_t nLoadState) { m_objModuleID.Set(pNameSpace, nLoadState); }
  const std::shared_ptr<CEnum>& GetEnum() const { return m_spEnum; }
  int32_t GetValueIndexUpperBound() const;
  bool IsValidValueIndex(int32_t nValueIndex) const;
  // Null for a slot without a name.
  CKVString* GetValueName(int32_t nValueIndex) const;
  // Matches the very string value; -1 when no slot holds it.
  int32_t GetValueIndex(CKVString* lvStrValueName) const;

  CZTString ToDebugString() const override;
  void DestroyValue() override;

  CKeltorValue* EqualsImpl(CKeltorValue* lvOther);
  KeltorPtr<CKVString> ToValueStringImpl(const CParseContext& rContext);
  static KeltorPtr<CKeltorValue> FromValueStringImpl(const CParseContext& rContext, CKVString* lvString);
  KeltorPtr<CKeltorValue> GetIteratorImpl();
  int32_t GetSizeImpl();
  int32_t GetCountImpl(CKeltorValue* lvValue);
  bool ContainsImpl(CKeltorValue* lvValue);
  bool ContainsValueOfTypeImpl(CKVType* lvType);
  bool ClearImpl();
  bool MayPropDispatchImpl(CKVString* lvPropName);
  CDispatcher* GetPropDispatcherImpl(CKVString* lvPropName, void* pvArg);
  bool HasPropValueImpl(CKVString* lvPropName);
  KeltorPtr<CKeltorValue> GetPropValueImpl(CKVString* lvPropName);
  bool SetPropValueImpl(CKVString* lvPropName, CKeltorValue* lvValue);
  bool AddPropValueImpl(CKVString* lvPropName, CKeltorValue* lvValue);
  bool RemovePropValueImpl(CKVString* lvPropName);
  KeltorPtr<CKeltorValue> IterPropNamesImpl();
  KeltorPtr<CKeltorValue> IterPropValuesImpl();
  KeltorPtr<CKeltorValue> IterPropItemsImpl();

 private:
  bool RefuseChange() const;

  CModuleID m_objModuleID;
  std::shared_ptr<CEnum> m_spEnum;
};

// The walk shared by the three iterators; each says what one slot gives.
class CKVIterEnum : public CTmplTypedValue<CKVIterEnum, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);

  // Without a slot to give, the walk is over from the start.
  bool Init(CKVEnumDef* lvEnumDef);
  CZTString ToDebugString() const override;
  void DestroyValue() override;

  KeltorPtr<CKeltorValue> GetIteratorImpl();
  KeltorPtr<CKeltorValue> GetNextImpl();

 protected:
  virtual KeltorPtr<CKeltorValue> GetValueFromIndex(int32_t nIndex) = 0;
  // The shared checks of GetValueFromIndex; false after a log line.
  bool CheckIndex(int32_t nIndex) const;
  KeltorPtr<CKVString> NameAt(int32_t nIndex) const;
  KeltorPtr<CKeltorValue> ValueAt(int32_t nIndex) const;

  KeltorPtr<CKVEnumDef> m_lvEnumDef;
  int32_t m_nIndex = 0;
};

class CKVIterEnumDefPropNames : public CTmplTypedValue<CKVIterEnumDefPropNames, CKVIterEnum> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVIterEnumDefPropNames> Create(CKeltorPool* pPool, CKVEnumDef* lvEnumDef);

 protected:
  KeltorPtr<CKeltorValue> GetValueFromIndex(int32_t nIndex) override;
};

class CKVIterEnumDefPropValues : public CTmplTypedValue<CKVIterEnumDefPropValues, CKVIterEnum> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVIterEnumDefPropValues> Create(CKeltorPool* pPool, CKVEnumDef* lvEnumDef);

 protected:
  KeltorPtr<CKeltorValue> GetValueFromIndex(int32_t nIndex) override;
};

class CKVIterEnumDefPropItems : public CTmplTypedValue<CKVIterEnumDefPropItems, CKVIterEnum> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVIterEnumDefPropItems> Create(CKeltorPool* pPool, CKVEnumDef* lvEnumDef);
  void DestroyValue() override;

 protected:
  KeltorPtr<CKeltorValue> GetValueFromIndex(int32_t nIndex) override;

 private:
  KeltorPtr<CKVTuple> m_lvTuple;
};
