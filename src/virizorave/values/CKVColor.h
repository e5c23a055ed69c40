// CKVColor: an RGBA colour of four float channels as an engine value ("Color"). Equality, hashing
// and the text form work on channels quantised to 8 bits; the channels themselves are kept as given.
//
//   "#f80" parses to (1, 8/15, 0, 1) and prints "#FF8800FF".
#pragma once

#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "ztcommon/ZTTextForms.h"

class CKeltorStream;

class CKVColor : public CTmplTypedValue<CKVColor, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // What scripts see on every colour: the channels "r", "g", "b" and "a".
  static bool BindBuiltins(CKVType* lvType);
  static KeltorPtr<CKVColor> Create(CKeltorPool* lpObjPool, const CColor& objColor);
  static KeltorPtr<CKeltorValue> Constructor(CKeltorPool* lpObjPool, CKVType* lvType, const CKeltorArray& rArgs);

  const CColor& GetValue() const { return m_objValue; }
  CZTString ToDebugString() const override;
  // "#RRGGBBAA"; a channel outside [0, 1] prints as its nearest end so that the text parses back.
  static CZTString ToText(const CColor& objColor);

  static KeltorPtr<CKeltorValue> CKVColor_GetBuiltinPropValueR(CKeltorPool* lpObjPool, CKeltorValue* lvSelf);
  static KeltorPtr<CKeltorValue> CKVColor_GetBuiltinPropValueG(CKeltorPool* lpObjPool, CKeltorValue* lvSelf);
  static KeltorPtr<CKeltorValue> CKVColor_GetBuiltinPropValueB(CKeltorPool* lpObjPool, CKeltorValue* lvSelf);
  static KeltorPtr<CKeltorValue> CKVColor_GetBuiltinPropValueA(CKeltorPool* lpObjPool, CKeltorValue* lvSelf);

  KeltorPtr<CKeltorValue> ConvertToImpl(CKVType* lvType, CKeltorValue* lvRestriction);
  static KeltorPtr<CKeltorValue> ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* lvRestriction);
  CKeltorValue* EqualsImpl(CKeltorValue* lvOther);
  static KeltorPtr<CKeltorValue> GetDefaultValueImpl(CKeltorPool* pPool, CKeltorValue* lvRestriction);
  KeltorPtr<CKVString> ToValueStringImpl(const CParseContext& rContext);
  static KeltorPtr<CKeltorValue> FromValueStringImpl(const CParseContext& rContext, CKVString* lvString);
  int32_t GetHashCodeImpl();
  static KeltorPtr<CKeltorValue> CreateEmptyValueImpl(CKeltorPool* pPool);
  bool ApplyStreamImpl(CKeltorStream& rStream);

 private:
  CColor m_objValue;
};
