// CKVPropDef ("PropDef"): one property of an object type: its name, its id within the type, the type
// of value it holds (with an optional restriction, for object properties the accepted definition),
// single or variable storage, whether held objects are children, and the primary key index of a
// variable property of objects. The owning CKVObjectDef makes one per declaration:
//
//   KeltorPtr<CKVPropDef> lvPropDef = CKVPropDef::Create(pPool, this, nPropID, spBlueprint);
//   ...
//   lvPropDef->Process();   // turns the declared key into the primary key index
//
// Bad declarations are content errors reported through the owner's host; the result is then null
// or false.
#pragma once

#include <cstdint>
#include <memory>

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/objects/CBlueprintPropertyDef.h"

class CKVIndexedList;
class CKVObjectDef;
class CKVString;
class CKVType;

class CKVPropDef : public CTmplTypedValue<CKVPropDef, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // Every field at its initial value.
  static KeltorPtr<CKVPropDef> Create(CKeltorPool* pPool);
  // REQUIRES: nPropID >= 0. lvObjDef must outlive the result: it is not counted.
  static KeltorPtr<CKVPropDef> Create(CKeltorPool* pPool, CKVObjectDef* lvObjDef, int32_t nPropID,
                                      std::shared_ptr<const CBlueprintPropertyDef> spBlueprint);

  CZTString ToDebugString() const override;
  void DestroyValue() override;

  bool Process();
  // lvKeys: a tuple of the key property definitions. Only one, the primary index, is accepted.
  bool AddKOTIndexDef(CKeltorValue* lvKeys);
  // Back to the initial state; always true.
  bool Cleanup();

  CKVObjectDef* GetObjectDef() const { return m_lvObjDef; }
  int32_t GetPropID() const { return m_nPropID; }
  CKVString* GetName() const { return m_lvName.get(); }
  CKVType* GetValueType() const { return m_lvValueType.get(); }
  CKVString* GetDesc() const { return m_lvDesc.get(); }
  CKeltorValue* GetRestriction() const { return m_lvRestriction.get(); }
  // The key-index definitions; null before the first.
  CKVIndexedList* GetKOTIndexDefs() const { return m_lvKOTIndexDefs.get(); }
  bool StoresChildren() const { return m_bStoresChildren; }
  bool IsVariable() const { return m_bIsVariable; }
  bool HasPrimaryIndex() const { return m_bHasPrimaryIndex; }

 private:
  // The parts of a configured Create after allocation; false after one message.
  bool Configure(CKVObjectDef* lvObjDef, int32_t nPropID, std::shared_ptr<const CBlueprintPropertyDef> spBlueprint);
  bool ConfigureRestriction(const CBlueprintPropertyDef& rBlueprint);
  void ContentError(const char* szFormat, ...) const __attribute__((format(printf, 2, 3)));

  CKVObjectDef* m_lvObjDef = nullptr;
  int32_t m_nPropID = -1;
  KeltorPtr<CKVString> m_lvName;
  KeltorPtr<CKVType> m_lvValueType;
  KeltorPtr<CKVString> m_lvDesc;
  KeltorPtr<CKeltorValue> m_lvRestriction;
  KeltorPtr<CKVIndexedList> m_lvKOTIndexDefs;
  std::shared_ptr<const CBlueprintPropertyDef> m_spBlueprint;
  bool m_bStoresChildren = false;
  bool m_bIsVariable = false;
  bool m_bHasPrimaryIndex = false;
};

// The builtin properties of "PropDef". On a value that is not a property definition each gives the
// pool's not-implemented value, all but "restriction" after the message "Only valid on PropDefs.".
KeltorValuePtr CKVPropDef_GetBuiltinPropValueName(CKeltorPool* pPool, CKeltorValue* lvSelf);
// The element definition of an object property restricted to one, else the value type.
KeltorValuePtr CKVPropDef_GetBuiltinPropValueType(CKeltorPool* pPool, CKeltorValue* lvSelf);
KeltorValuePtr CKVPropDef_GetBuiltinPropValueRestriction(CKeltorPool* pPool, CKeltorValue* lvSelf);
KeltorValuePtr CKVPropDef_GetBuiltinPropValueVariable(CKeltorPool* pPool, CKeltorValue* lvSelf);
KeltorValuePtr CKVPropDef_GetBuiltinPropValueStoresChildren(CKeltorPool* pPool, CKeltorValue* lvSelf);
