// CKVDateTime: a point in time at microsecond resolution as an engine value ("DateTime"), kept as
// the signed microsecond count since 1970-01-01 00:00:00 (no time zone). Text form
// "YYYY-MM-DD HH:MM:SS[.ffffff]"; 8 bytes (the count) in streams.
//
// keltor::TimePoint with keltor::FromString and keltor::ToString is the same point outside values.
#pragma once

#include <cstdint>

#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/values/CKVInt64PayloadValue.h"
#include "virizorave/values/CKVTimeDuration.h"

class CKeltorStream;

class CKVDateTime : public CTmplTypedValue<CKVDateTime, CKVInt64PayloadValue<CKVDateTime>> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // What scripts see on every date-time: "year", "month" and "day".
  static bool BindBuiltins(CKVType* lvType);
  // Refuses not-a-date-time.
  static KeltorPtr<CKVDateTime> Create(CKeltorPool* pPool, int64_t n64MicrosSinceEpoch);
  static KeltorPtr<CKVDateTime> FromSimpleString(CKeltorPool* pPool, const CZTString& rStrDateTime);
  static KeltorPtr<CKVDateTime> CreateLocalTime(CKeltorPool* pPool);
  static KeltorPtr<CKVDateTime> CreateUniversalTime(CKeltorPool* pPool);
  static KeltorPtr<CKeltorValue> Constructor(CKeltorPool* pPool, CKVType* lvType, const CKeltorArray& rArgs);

  // A date of the calendar (zt::calendar) from year 1400 to 10000.
  static bool IsValidDate(int32_t nYear, int32_t nMonth, int32_t nDay);
  static CZTString ToText(int64_t n64MicrosSinceEpoch);
  static bool FromText(const CZTString& str, int64_t& rn64MicrosSinceEpoch);

  int64_t GetMicrosSinceEpoch() const { return m_n64Value; }

  KeltorPtr<CKeltorValue> ConvertToImpl(CKVType* lvType, CKeltorValue* lvRestriction);
  static KeltorPtr<CKeltorValue> ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* lvRestriction);
  CKeltorValue* NotEqualsImpl(CKeltorValue* lvOther);
  KeltorPtr<CKeltorValue> PlusImpl(CKeltorValue* lvOther);
  KeltorPtr<CKeltorValue> ReflectedPlusImpl(CKeltorValue* lvOther);
  KeltorPtr<CKeltorValue> MinusImpl(CKeltorValue* lvOther);
  static KeltorPtr<CKeltorValue> FromValueStringImpl(const CParseContext& rContext, CKVString* lvString);
  bool WriteToStreamImpl(CKeltorStream& rStream);
  static KeltorPtr<CKeltorValue> ReadFromStreamImpl(CKeltorStream& rStream);
};

KeltorPtr<CKeltorValue> CKVDateTime_GetBuiltinPropValueYear(CKeltorPool* pPool, CKeltorValue* lvSelf);
KeltorPtr<CKeltorValue> CKVDateTime_GetBuiltinPropValueMonth(CKeltorPool* pPool, CKeltorValue* lvSelf);
KeltorPtr<CKeltorValue> CKVDateTime_GetBuiltinPropValueDay(CKeltorPool* pPool, CKeltorValue* lvSelf);

namespace keltor {

// Microseconds since 1970-01-01 00:00:00, or one of CKVTimeDuration's special values.
struct TimePoint {
  int64_t n64MicrosSinceEpoch = 0;
  bool operator==(const TimePoint&) const = default;
};

// A date (year, month as a number or an English name, day, separated by any of ",-./"), one blank
// and a time of day as a span. A text that is not one is logged ("Invalid date and time string
// '%s'") and leaves rTime alone.
bool FromString(const CZTString& str, TimePoint& rTime);
// "YYYY-MM-DD HH:MM:SS[.ffffff]", which FromString reads back to the same point.
CZTString ToString(TimePoint time);

}  // namespace keltor
