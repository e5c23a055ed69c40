// CKVFormatString: a text template with named variables as an engine value ("FormatString"), so that
// module documents and scripts can hold message texts and fill them at run time:
//
//   fs.format("turn", 3, "maxturns", 10)        // "Turn 3 of 10" for 'Turn @turn@ of @maxturns@'
//   fs.format(mapOfNamesToValues)
//   fs.varNames                                  // ("turn", "maxturns")
//
// The value holds one count on a parsed CFormatString; values share a template only when they were
// made from the same parsed object, and only then are they equal. Its text form and stream form are
// the template text. There is no hashing interface: maps hash a format string by identity.
#pragma once

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "ztcommon/CFormatString.h"
#include "ztcommon/IntrusivePtr.h"

class CKeltorArray;
class CKeltorStream;

class CKVFormatString : public CTmplTypedValue<CKVFormatString, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // A value holding one more count on the template.
  static KeltorPtr<CKVFormatString> Create(CKeltorPool* lpObjPool, CFormatString* lpObjFormatString);
  // A value without a template, for a stream to fill.
  static KeltorPtr<CKVFormatString> Create(CKeltorPool* lpObjPool);

  // Null for a value that has not been filled.
  CFormatString* GetFormatString() const { return m_lpObjFormatString.get(); }
  CZTString ToDebugString() const override;
  void DestroyValue() override;

  // Interface operations.
  KeltorPtr<CKeltorValue> ConvertToImpl(CKVType* lvType, CKeltorValue* lvRestriction);
  static KeltorPtr<CKeltorValue> ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* lvRestriction);
  CKeltorValue* EqualsImpl(CKeltorValue* lvOther);
  KeltorPtr<CKVString> ToValueStringImpl(const CParseContext& rContext);
  static KeltorPtr<CKeltorValue> FromValueStringImpl(const CParseContext& rContext, CKVString* lvString);
  static KeltorPtr<CKeltorValue> CreateEmptyValueImpl(CKeltorPool* pPool);
  bool ApplyStreamImpl(CKeltorStream& rStream);

 private:
  zt::IntrusivePtr<CFormatString> m_lpObjFormatString;
};

// The built-in query "format": fs.format(map) or fs.format(name1, value1, ..., nameN, valueN) gives
// the template filled with the values' string forms. Usage errors come back as error values.
KeltorPtr<CKeltorValue> CKVFormatString_BuiltinQuery_format(CKeltorPool* lpObjPool, CKeltorValue* lvSelf,
                                                            const CKeltorArray& rArgs);
// The built-in property "varNames": a tuple of the template's variable names in template order.
KeltorPtr<CKeltorValue> CKVFormatString_BuiltinProp_varNames(CKeltorPool* lpObjPool, CKeltorValue* lvSelf);
