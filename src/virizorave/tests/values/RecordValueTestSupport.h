// Test support for the scalar and record values: a pool with every record type registered, and
// short ways to print, parse and stream a value and to build argument lists.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "virizorave/tests/ValueTestSupport.h"
#include "testsupport/LogCapture.h"
#include "virizorave/values/CKVColor.h"
#include "virizorave/values/CKVDate.h"
#include "virizorave/values/CKVDateDuration.h"
#include "virizorave/values/CKVDateTime.h"
#include "virizorave/core/CKVError.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVFrustum.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVInt64.h"
#include "virizorave/values/CKVRandomEngine.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/values/CKVTimeDuration.h"
#include "virizorave/values/CKVTuple.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/values/CKVVec2D.h"
#include "virizorave/values/CKVVec3D.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/core/CKeltorAsymmetricStreamingInterface.h"
#include "virizorave/core/CKeltorStreamingInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"

namespace zt::test {

// The built-in types only.
class RecordsTest : public PoolTest {
 protected:
  void SetUp() override { StartPool<>(); }

  template <typename T>
  CKVType* Type() const {
    return m_pPool->GetRegisteredType<T>();
  }
  KeltorPtr<CKeltorValue> Int(int32_t n) const { return CKVInt::Create(m_pPool, n); }
  KeltorPtr<CKeltorValue> Int64(int64_t n) const { return CKVInt64::Create(m_pPool, n); }
  KeltorPtr<CKeltorValue> Float(float f) const { return CKVFloat::Create(m_pPool, f); }
  KeltorPtr<CKeltorValue> Str(const char* sz) const { return m_pPool->GetString(sz); }
  CKeltorArray Args(std::initializer_list<CKeltorValue*> values) const { return CKeltorArray(m_pPool, values); }

  // The value string, "<null>" for none.
  std::string Text(CKeltorValue* lvValue) const {
    if (!lvValue) return "<null>";
    KeltorPtr<CKVString> lvString = keltor::ToValueString(lvValue, CParseContext(m_pPool));
    return lvString ? lvString->GetChars() : "<null>";
  }
  // A value of T read from a value string (through the type's own parser).
  template <typename T>
  KeltorPtr<CKeltorValue> Parse(const char* szText) const {
    KeltorPtr<CKVString> lvString = m_pPool->GetString(szText);
    return T::FromValueStringImpl(CParseContext(m_pPool), lvString.get());
  }
  std::vector<uint8_t> Bytes(CKeltorValue* lvValue) const {
    CKeltorStream_Write stream(m_pPool);
    if (lvValue->Implements<CKeltorStreamingInterface>())
      EXPECT_TRUE(keltor::ApplyStream(lvValue, stream));
    else
      EXPECT_TRUE(keltor::WriteToStream(lvValue, stream));
    return stream.GetBytes();
  }
  // What a value's debug text or error message says; "<null>" for none.
  static std::string Describe(const CKeltorValue* lvValue) {
    if (!lvValue) return "<null>";
    if (const CKVError* lvError = KeltorCast<CKVError>(lvValue)) return lvError->GetMessage()->GetChars();
    return CKeltorValue::SafeToDebugString(lvValue).c_str();
  }
  float FloatOf(const CKeltorValue* lvValue) const {
    const CKVFloat* lvFloat = KeltorCast<CKVFloat>(lvValue);
    EXPECT_NE(lvFloat, nullptr) << Describe(lvValue);
    return lvFloat ? lvFloat->GetValue() : -12345.0f;
  }
  int64_t IntOf(const CKeltorValue* lvValue) const {
    if (const CKVInt* lvInt = KeltorCast<CKVInt>(lvValue)) return lvInt->GetValue();
    if (const CKVInt64* lvInt64 = KeltorCast<CKVInt64>(lvValue)) return lvInt64->GetValue();
    ADD_FAILURE() << "not an integer: " << Describe(lvValue);
    return -12345;
  }
  bool IsNotImplemented(const CKeltorValue* lvValue) const { return lvValue == m_pPool->GetNotImplemented(); }
  bool IsTrue(const CKeltorValue* lvValue) const { return lvValue == m_pPool->GetTrue(); }
  bool IsFalse(const CKeltorValue* lvValue) const { return lvValue == m_pPool->GetFalse(); }
};

// How many captured lines hold the text anywhere (the line's value part varies with addresses).
inline std::size_t CountLinesWith(const LogCapture& capture, const std::string& strPart) {
  std::size_t n = 0;
  for (const std::string& str : capture.Texts()) n += str.find(strPart) != std::string::npos ? 1 : 0;
  return n;
}

inline std::vector<uint8_t> HexBytes(std::initializer_list<int> bytes) {
  std::vector<uint8_t> vec;
  for (int n : bytes) vec.push_back(static_cast<uint8_t>(n));
  return vec;
}

}  // namespace zt::test
