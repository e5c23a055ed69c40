// CKVRandomEngine: a seeded pseudo-random generator as an engine value ("Random"): the minimal
// standard linear congruential generator (multiplier 48271, modulus 2^31 - 1). Its value string
// carries the whole state ("state:" and the hex codes of the state's decimal digits), so a saved
// generator resumes its sequence; in value streams it travels as the null value.
//
//   KeltorPtr<CKVRandomEngine> lvRandom = CKVRandomEngine::Create(pPool, -5);   // state 2147483644
//   lvRandom->GetRandomIntInRangeImpl(1, 6);
#pragma once

#include <cstdint>

#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CKeltorStream;

class CKVRandomEngine : public CTmplTypedValue<CKVRandomEngine, CKeltorValue> {
 public:
  static constexpr uint32_t kModulus = 2147483647u;
  static constexpr uint32_t kMultiplier = 48271u;
  static constexpr uint32_t kNumOutputs = 2147483646u;

  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // The script methods "getRandomFloat", "getRandomFloatInRange", "getRandomIntInRange" and
  // "getRandomInt64InRange".
  static bool BindBuiltins(CKVType* lvType);
  // Seeded from the clock.
  static KeltorPtr<CKVRandomEngine> Create(CKeltorPool* lpObjPool);
  static KeltorPtr<CKVRandomEngine> Create(CKeltorPool* lpObjPool, int32_t nSeed);
  // The state read from a decimal text; anything not in [1, 2147483646] leaves state 1.
  static KeltorPtr<CKVRandomEngine> CreateFromStateText(CKeltorPool* lpObjPool, const char* szState);

  uint32_t GetState() const { return m_uState; }
  // One step of the generator: the new state, which is also the output.
  uint32_t Step();

  float GetRandomFloatImpl();
  float GetRandomFloatInRangeImpl(float fMin, float fMax);
  int32_t GetRandomIntInRangeImpl(int32_t nMin, int32_t nMax);
  int64_t GetRandomInt64InRangeImpl(int64_t n64Min, int64_t n64Max);

  // Script methods.
  KeltorPtr<CKeltorValue> BuiltinMethod_getRandomFloat(const CKeltorArray& rArgs);
  KeltorPtr<CKeltorValue> BuiltinMethod_getRandomFloatInRange(const CKeltorArray& rArgs);
  KeltorPtr<CKeltorValue> BuiltinMethod_getRandomIntInRange(const CKeltorArray& rArgs);
  KeltorPtr<CKeltorValue> BuiltinMethod_getRandomInt64InRange(const CKeltorArray& rArgs);

  KeltorPtr<CKVString> ToValueStringImpl(const CParseContext& rContext);
  static KeltorPtr<CKeltorValue> FromValueStringImpl(const CParseContext& rContext, CKVString* lvString);
  bool WriteToStreamImpl(CKeltorStream& rStream);
  static KeltorPtr<CKeltorValue> ReadFromStreamImpl(CKeltorStream& rStream);

  // The byte of the two hexadecimal digits at nOffset, or -1.
  static int32_t ConvertHexByte(const char* szText, int32_t nOffset);

 private:
  void Seed(int32_t nSeed);
  // k drawn evenly from [0, uRange].
  uint64_t DrawUpTo(uint64_t uRange, bool b64);

  uint32_t m_uState = 1;
};
