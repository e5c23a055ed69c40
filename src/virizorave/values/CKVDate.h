// CKVDate: a day of the Gregorian calendar as an engine value ("Date"), kept as the day count since
// 1 January 1400. Moves by date durations; one date minus another is a duration. Text form
// "MM/DD/YYYY", 4 bytes in streams.
#pragma once

#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "ztcommon/CDate.h"

class CKeltorStream;

class CKVDate : public CTmplTypedValue<CKVDate, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // What scripts see on every date: "day", "month", "monthString" and "year".
  static bool BindBuiltins(CKVType* lvType);
  // Refuses an invalid date.
  static KeltorPtr<CKVDate> Create(CKeltorPool* lpObjPool, const CDate& rObjDate);
  static KeltorPtr<CKeltorValue> Constructor(CKeltorPool* lpObjPool, CKVType* lvType, const CKeltorArray& rArgs);

  const CDate& GetValue() const { return m_objDate; }
  CZTString ToDebugString() const override;

  static KeltorPtr<CKeltorValue> CKVDate_GetBuiltinPropValueDay(CKeltorPool* lpObjPool, CKeltorValue* lvSelf);
  static KeltorPtr<CKeltorValue> CKVDate_GetBuiltinPropValueMonth(CKeltorPool* lpObjPool, CKeltorValue* lvSelf);
  static KeltorPtr<CKeltorValue> CKVDate_GetBuiltinPropValueMonthString(CKeltorPool* lpObjPool, CKeltorValue* lvSelf);
  static KeltorPtr<CKeltorValue> CKVDate_GetBuiltinPropValueYear(CKeltorPool* lpObjPool, CKeltorValue* lvSelf);

  KeltorPtr<CKeltorValue> ConvertToImpl(CKVType* lvType, CKeltorValue* lvRestriction);
  static KeltorPtr<CKeltorValue> ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* lvRestriction);
  CKeltorValue* EqualsImpl(CKeltorValue* lvOther);
  CKeltorValue* NotEqualsImpl(CKeltorValue* lvOther);
  CKeltorValue* LessThanImpl(CKeltorValue* lvOther);
  CKeltorValue* LessThanOrEqualImpl(CKeltorValue* lvOther);
  CKeltorValue* GreaterThanImpl(CKeltorValue* lvOther);
  CKeltorValue* GreaterThanOrEqualImpl(CKeltorValue* lvOther);
  KeltorPtr<CKeltorValue> PlusImpl(CKeltorValue* lvOther);
  KeltorPtr<CKeltorValue> MinusImpl(CKeltorValue* lvOther);
  KeltorPtr<CKeltorValue> ReflectedPlusImpl(CKeltorValue* lvOther);
  KeltorPtr<CKVString> ToValueStringImpl(const CParseContext& rContext);
  static KeltorPtr<CKeltorValue> FromValueStringImpl(const CParseContext& rContext, CKVString* lvString);
  int32_t GetHashCodeImpl();
  static KeltorPtr<CKeltorValue> CreateEmptyValueImpl(CKeltorPool* pPool);
  bool ApplyStreamImpl(CKeltorStream& rStream);

 private:
  template <typename F>
  CKeltorValue* Compare(CKeltorValue* lvOther, F fnCompare);

  CDate m_objDate;
};
