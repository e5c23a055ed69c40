// CKVTimeDuration: a signed span of time in microseconds as an engine value ("TimeDuration"), with
// the special values +infinity, -infinity and not-a-date-time. Text form "[-]HH:MM:SS[.ffffff]";
// 8 bytes (the microsecond count) in streams.
//
//   CKVTimeDuration::FromText("1:30", n64)        // 90 minutes
//   CKVTimeDuration::FromText("-0:0:1.5", n64)    // -1.5 seconds
//   CKVTimeDuration::ToText(-1500000)             // "-00:00:01.500000"
//
// keltor::TimeSpan and its operations are the engine's spans outside values: the text forms,
// float seconds and whole milliseconds that timers, built-in queries and the game loop use.
//
//   keltor::TimeSpan span;
//   if (keltor::FromString("1:30:00", span)) keltor::ToString(span);   // "01:30:00"
#pragma once

#include <cstdint>
#include <limits>

#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/values/CKVInt64PayloadValue.h"

class CKeltorStream;

class CKVTimeDuration : public CTmplTypedValue<CKVTimeDuration, CKVInt64PayloadValue<CKVTimeDuration>> {
 public:
  static constexpr int64_t kPosInfinity = std::numeric_limits<int64_t>::max();
  static constexpr int64_t kNegInfinity = std::numeric_limits<int64_t>::min();
  static constexpr int64_t kNotADateTime = std::numeric_limits<int64_t>::max() - 1;
  static constexpr int64_t kMicrosPerSecond = 1000000;

  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // The component properties of every duration and the unit durations "hour", "minute",
  // "second" and "millisecond" on the type.
  static bool BindBuiltins(CKVType* lvType);
  static KeltorPtr<CKVTimeDuration> Create(CKeltorPool* pPool, int64_t n64Microseconds);
  static KeltorPtr<CKeltorValue> Constructor(CKeltorPool* pPool, CKVType* lvType, const CKeltorArray& rArgs);
  static KeltorPtr<CKVTimeDuration> FromSimpleString(CKeltorPool* pPool, const CZTString& rStrDuration);

  static bool IsSpecial(int64_t n64) { return n64 == kPosInfinity || n64 == kNegInfinity || n64 == kNotADateTime; }
  static CZTString ToText(int64_t n64Microseconds);
  // Parses without logging; false for text that is not a duration.
  static bool FromText(const CZTString& str, int64_t& rn64Microseconds);
  // Sum and difference with the special values' rules; finite results wrap in 64 bits.
  static int64_t Add(int64_t a, int64_t b);
  // The infinities swap, not-a-date-time stays; a finite count wraps in 64 bits.
  static int64_t Negate(int64_t n64);
  // Hours, minutes, seconds and milliseconds as microseconds. The parts are not range-checked; any
  // negative part makes the whole span negative.
  static int64_t MicrosFromParts(const int32_t (&anParts)[4]);

  int64_t GetMicroseconds() const { return m_n64Value; }

  KeltorPtr<CKeltorValue> ConvertToImpl(CKVType* lvType, CKeltorValue* lvRestriction);
  static KeltorPtr<CKeltorValue> ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* lvRestriction);
  KeltorPtr<CKeltorValue> NegativeImpl();
  KeltorPtr<CKeltorValue> PlusImpl(CKeltorValue* lvOther);
  KeltorPtr<CKeltorValue> MinusImpl(CKeltorValue* lvOther);
  KeltorPtr<CKeltorValue> MultiplyImpl(CKeltorValue* lvOther);
  KeltorPtr<CKeltorValue> ReflectedMultiplyImpl(CKeltorValue* lvOther);
  KeltorPtr<CKeltorValue> DivideImpl(CKeltorValue* lvOther);
  static KeltorPtr<CKeltorValue> GetDefaultValueImpl(CKeltorPool* pPool, CKeltorValue* lvRestriction);
  static KeltorPtr<CKeltorValue> FromValueStringImpl(const CParseContext& rContext, CKVString* lvString);
  bool WriteToStreamImpl(CKeltorStream& rStream);
  static KeltorPtr<CKeltorValue> ReadFromStreamImpl(CKeltorStream& rStream);
};

// Built-in properties.
KeltorPtr<CKeltorValue> CKVTimeDuration_GetBuiltinPropValue_hours(CKeltorPool* pPool, CKeltorValue* lvSelf);
KeltorPtr<CKeltorValue> CKVTimeDuration_GetBuiltinPropValue_minutes(CKeltorPool* pPool, CKeltorValue* lvSelf);
KeltorPtr<CKeltorValue> CKVTimeDuration_GetBuiltinPropValue_seconds(CKeltorPool* pPool, CKeltorValue* lvSelf);
KeltorPtr<CKeltorValue> CKVTimeDuration_GetBuiltinPropValue_total_seconds(CKeltorPool* pPool, CKeltorValue* lvSelf);
KeltorPtr<CKeltorValue> CKVTimeDuration_GetBuiltinPropValue_milliseconds(CKeltorPool* pPool, CKeltorValue* lvSelf);
KeltorPtr<CKeltorValue> CKVTimeDuration_GetBuiltinPropValue_total_milliseconds(CKeltorPool* pPool, CKeltorValue* lvSelf);
KeltorPtr<CKeltorValue> CKVTimeDuration_GetBuiltinPropValue_floatSeconds(CKeltorPool* pPool, CKeltorValue* lvSelf);

namespace keltor {

// A signed count of microseconds, or one of CKVTimeDuration's special values.
struct TimeSpan {
  int64_t n64Microseconds = 0;
  bool operator==(const TimeSpan&) const = default;
};

// "[-]H:M:S[.fraction]"; a text that is not a span is logged ("Invalid time duration string '%s'")
// and leaves rDuration alone.
bool FromString(const CZTString& str, TimeSpan& rDuration);
// "[-]HH:MM:SS" with ".ffffff" only when the microseconds are not zero; more hour digits as needed.
CZTString ToString(TimeSpan duration);
// In single precision, as the game loop and timers compute it.
float ToFloatSeconds(TimeSpan duration);
// Truncated towards zero to whole microseconds; NaN gives not-a-date-time and seconds beyond the
// microsecond range the infinity of their sign.
TimeSpan FromFloatSeconds(float fSeconds);
// Wraps in 64 bits beyond the microsecond range.
TimeSpan FromMilliseconds(int64_t n64Milliseconds);
TimeSpan FromMicroseconds(int64_t n64Microseconds);
// The remainder of a by b with the sign of a; a zero b is logged and gives the zero span.
TimeSpan DurationModulo(TimeSpan a, TimeSpan b);
bool IsZeroDuration(TimeSpan duration);

}  // namespace keltor
