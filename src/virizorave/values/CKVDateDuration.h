// CKVDateDuration: a signed whole number of days as an engine value ("DateDuration"): what one date
// minus another gives and what moves a date. Text form "<n> days", 4 bytes in streams.
#pragma once

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "ztcommon/CDate.h"

class CKeltorStream;

class CKVDateDuration : public CTmplTypedValue<CKVDateDuration, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVDateDuration> Create(CKeltorPool* lpObjPool, const CDateDuration& objDuration);

  const CDateDuration& GetValue() const { return m_objDuration; }
  CZTString ToDebugString() const override;

  KeltorPtr<CKeltorValue> ConvertToImpl(CKVType* lvType, CKeltorValue* lvRestriction);
  static KeltorPtr<CKeltorValue> ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* lvRestriction);
  CKeltorValue* EqualsImpl(CKeltorValue* lvOther);
  CKeltorValue* NotEqualsImpl(CKeltorValue* lvOther);
  CKeltorValue* LessThanImpl(CKeltorValue* lvOther);
  CKeltorValue* LessThanOrEqualImpl(CKeltorValue* lvOther);
  CKeltorValue* GreaterThanImpl(CKeltorValue* lvOther);
  CKeltorValue* GreaterThanOrEqualImpl(CKeltorValue* lvOther);
  KeltorPtr<CKeltorValue> NegativeImpl();
  KeltorPtr<CKeltorValue> PlusImpl(CKeltorValue* lvOther);
  KeltorPtr<CKeltorValue> MinusImpl(CKeltorValue* lvOther);
  KeltorPtr<CKeltorValue> MultiplyImpl(CKeltorValue* lvOther);
  KeltorPtr<CKeltorValue> DivideImpl(CKeltorValue* lvOther);
  KeltorPtr<CKeltorValue> ModulusImpl(CKeltorValue* lvOther);
  KeltorPtr<CKeltorValue> ReflectedMultiplyImpl(CKeltorValue* lvOther);
  static KeltorPtr<CKeltorValue> GetDefaultValueImpl(CKeltorPool* pPool, CKeltorValue* lvRestriction);
  KeltorPtr<CKVString> ToValueStringImpl(const CParseContext& rContext);
  static KeltorPtr<CKeltorValue> FromValueStringImpl(const CParseContext& rContext, CKVString* lvString);
  int32_t GetHashCodeImpl();
  static KeltorPtr<CKeltorValue> CreateEmptyValueImpl(CKeltorPool* pPool);
  bool ApplyStreamImpl(CKeltorStream& rStream);

 private:
  template <typename F>
  CKeltorValue* Compare(CKeltorValue* lvOther, F fnCompare);
  KeltorPtr<CKeltorValue> WithDays(int64_t n64Days);

  CDateDuration m_objDuration;
};

namespace keltor {
// a / b counting a part as a whole: truncated, then one step away from zero when not exact.
// REQUIRES: b != 0.
int64_t DivideRoundingAway(int64_t a, int64_t b);
}  // namespace keltor
