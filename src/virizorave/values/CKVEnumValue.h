// CKVEnumValue ("Enum"): one value of an enumeration: its definition and a slot index. Documents
// and saves write it as the bare value name, read against the property's restriction (the
// definition); queries write it as "Enum.VALUE", with the import alias in front outside its
// module; streams carry module, enumeration name and index, so the receiving side finds its own
// copy of the enumeration.
//
//   KeltorPtr<CKVEnumValue> lvRed = CKVEnumValue::Create(pPool, lvColorDef.get(), 0);
//   lvRed.index   // 0          lvRed.name   // "RED"
#pragma once

#include <cstdint>

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CKeltorStream;
class CKVEnumDef;
class CKVString;
class CParseContext;

class CKVEnumValue : public CTmplTypedValue<CKVEnumValue, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // The index is not checked here: the operations that need a valid one check it.
  static KeltorPtr<CKVEnumValue> Create(CKeltorPool* pPool, CKVEnumDef* lvEnumDef, int32_t nValue);
  // No definition, index 0: the empty value a stream fills.
  static KeltorPtr<CKVEnumValue> Create(CKeltorPool* pPool);

  CKVEnumDef* GetEnumDef() const { return m_lvEnumDef.get(); }
  int32_t GetValue() const { return m_nValue; }

  CZTString ToDebugString() const override;
  void DestroyValue() override;

  KeltorPtr<CKeltorValue> ConvertToImpl(CKVType* lvType, CKeltorValue* lvRestriction);
  static KeltorPtr<CKeltorValue> ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* lvRestriction);
  CKeltorValue* EqualsImpl(CKeltorValue* lvOther);
  CKeltorValue* LessThanImpl(CKeltorValue* lvOther);
  CKeltorValue* LessThanOrEqualImpl(CKeltorValue* lvOther);
  static KeltorPtr<CKeltorValue> GetDefaultValueImpl(CKeltorPool* pPool, CKeltorValue* lvRestriction);
  KeltorPtr<CKVString> ToValueStringImpl(const CParseContext& rContext);
  static KeltorPtr<CKeltorValue> FromValueStringImpl(const CParseContext& rContext, CKVString* lvString);
  static KeltorPtr<CKeltorValue> GetDefaultRestrictionTypeImpl(CKeltorPool* pPool);
  bool MeetsRestrictionImpl(CKeltorValue* lvRestriction);
  int32_t GetHashCodeImpl();
  static KeltorPtr<CKeltorValue> CreateEmptyValueImpl(CKeltorPool* pPool);
  bool ApplyStreamImpl(CKeltorStream& rStream);
  KeltorPtr<CKVString> ToQueryStringImpl(const CParseContext& rContext);

 private:
  // The other value of the same enumeration, or null when comparing them has no meaning.
  const CKVEnumValue* SameEnumOperand(CKeltorValue* lvOther, bool& rbFailed);

  KeltorPtr<CKVEnumDef> m_lvEnumDef;
  int32_t m_nValue = 0;
};

KeltorPtr<CKeltorValue> CKVEnumValue_BuiltinProp_index(CKeltorPool* pPool, CKeltorValue* lvSelf);
KeltorPtr<CKeltorValue> CKVEnumValue_BuiltinProp_name(CKeltorPool* pPool, CKeltorValue* lvSelf);
