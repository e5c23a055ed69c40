// CKVInt64PayloadValue<T>: what the values whose whole state is one int64 count with a text form
// (CKVDateTime, CKVTimeDuration) do alike: equality and order on the count, its low 32 bits as
// hash, its text (T::ToText) as value string, debug text and query literal "Name('text')", and the
// count as 8 bytes in streams.
//
//   class CKVTimeDuration : public CTmplTypedValue<CKVTimeDuration, CKVInt64PayloadValue<CKVTimeDuration>> {
//     static CZTString ToText(int64_t n64Microseconds);   // what the base asks for, with Create and
//     static KeltorPtr<CKVTimeDuration> FromSimpleString(CKeltorPool*, const CZTString&);
//   };
//
// The operations that report a failure take the caller's log site, so each class's lines keep
// their "Class::Method" and file names.
#pragma once

#include <cstdint>
#include <functional>

#include "virizorave/core/CKeltorValue.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"


template <typename T>
class CKVInt64PayloadValue : public CKeltorValue {
 public:
  CZTString ToDebugString() const override {
    return StringPrintf("[%s %s]", GetTypeData()->GetName(), T::ToText(m_n64Value).c_str());
  }

  CKeltorValue* EqualsImpl(CKeltorValue* lvOther) { return Compare(lvOther, std::equal_to<int64_t>()); }
  CKeltorValue* LessThanImpl(CKeltorValue* lvOther) { return Compare(lvOther, std::less<int64_t>()); }
  CKeltorValue* LessThanOrEqualImpl(CKeltorValue* lvOther) { return Compare(lvOther, std::less_equal<int64_t>()); }
  KeltorPtr<CKVString> ToValueStringImpl(const CParseContext& /*rContext*/) {
    return GetString(T::ToText(m_n64Value).c_str());
  }
  KeltorPtr<CKVString> ToQueryStringImpl(const CParseContext& /*rContext*/) {
    return CKVString::Format(GetPool(), "%s('%s')", T::GetStaticTypeData()->GetName(), T::ToText(m_n64Value).c_str());
  }
  int32_t GetHashCodeImpl() { return static_cast<int32_t>(static_cast<uint32_t>(m_n64Value)); }

 protected:
  // Not-implemented unless lvOther is a T too.
  template <typename F>
  CKeltorValue* Compare(CKeltorValue* lvOther, F fnCompare) {
    const T* lvTyped = KeltorCast<T>(lvOther);
    if (!lvTyped) return GetNotImplementedValue();
    return GetBoolValue(fnCompare(m_n64Value, lvTyped->m_n64Value));
  }
  // The count as 8 bytes; a failed stream is reported for the caller.
  bool WritePayload(CKeltorStream& rStream, const zt::LogSite& site = zt::LogSite()) {
    int64_t n64Value = m_n64Value;
    if (rStream.ApplyStream(n64Value)) return true;
    LogCheck("Call %s failed in %s", "pStream->ApplyStream(n64Microseconds)", site);
    return false;
  }
  static KeltorPtr<CKeltorValue> ReadPayload(CKeltorStream& rStream, const zt::LogSite& site = zt::LogSite()) {
    int64_t n64Value = 0;
    if (!rStream.ApplyStream(n64Value)) {
      zt_LogCallFailed("pStream->ApplyStream(n64Microseconds)", site);
      return nullptr;
    }
    return T::Create(rStream.GetPool(), n64Value);
  }
  static KeltorPtr<CKeltorValue> ParseValueString(const CParseContext& rContext, CKVString* lvString,
                                                  const zt::LogSite& site = zt::LogSite()) {
    if (!zt_Checked(lvString != nullptr, &zt_LogHandedInNull, "lvString", site)) return nullptr;
    return T::FromSimpleString(rContext.m_pPool, lvString->GetChars());
  }

  int64_t m_n64Value = 0;
};
