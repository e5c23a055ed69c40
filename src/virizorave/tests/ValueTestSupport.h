// Test support for the value core: a pool initialised with a few small value classes of the
// tests' own (an integer, a float and a string with arithmetic and comparison), the interface
// kinds registered once per process, and the pool cleaned up again at the end of each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "testsupport/LogCapture.h"
#include "virizorave/testing/PoolFixture.h"
#include "virizorave/values/CKVBool.h"
#include "virizorave/core/CKVError.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/core/CKeltorArithmeticInterface.h"
#include "virizorave/core/CKeltorComparableInterface.h"

namespace zt::test {

inline void EnsureInterfaceKinds() { ASSERT_TRUE(RegisterInterfaceKindsOnce()); }

class TInt;
class TFloat;
class TStr;

// An integer: compares and adds with integers only, divides with an error value for zero.
class TInt : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TInt> s_typeData("testInt", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorComparableImpl<TInt>>();
    lvType->AddInterface<CKeltorArithmeticImpl<TInt>>();
    return lvType;
  }
  static KeltorPtr<TInt> Make(CKeltorPool* pPool, int32_t n) {
    KeltorPtr<TInt> lv = pPool->CreateValue<TInt>();
    lv->m_n = n;
    return lv;
  }
  CZTString ToDebugString() const override { return StringPrintf("%d", m_n); }

  CKeltorValue* EqualsImpl(CKeltorValue* lvOther) {
    TInt* lvInt = KeltorCast<TInt>(lvOther);
    return lvInt ? GetBoolValue(m_n == lvInt->m_n) : GetNotImplementedValue();
  }
  CKeltorValue* LessThanImpl(CKeltorValue* lvOther) {
    TInt* lvInt = KeltorCast<TInt>(lvOther);
    return lvInt ? GetBoolValue(m_n < lvInt->m_n) : GetNotImplementedValue();
  }
  CKeltorValue* LessThanOrEqualImpl(CKeltorValue* lvOther) {
    TInt* lvInt = KeltorCast<TInt>(lvOther);
    return lvInt ? GetBoolValue(m_n <= lvInt->m_n) : GetNotImplementedValue();
  }
  KeltorPtr<CKeltorValue> PlusImpl(CKeltorValue* lvOther) {
    TInt* lvInt = KeltorCast<TInt>(lvOther);
    if (!lvInt) return KeltorPtr<CKeltorValue>(GetNotImplementedValue());
    return Make(GetPool(), m_n + lvInt->m_n);
  }
  KeltorPtr<CKeltorValue> MinusImpl(CKeltorValue* lvOther) {
    TInt* lvInt = KeltorCast<TInt>(lvOther);
    if (!lvInt) return KeltorPtr<CKeltorValue>(GetNotImplementedValue());
    return Make(GetPool(), m_n - lvInt->m_n);
  }
  KeltorPtr<CKeltorValue> DivideImpl(CKeltorValue* lvOther) {
    TInt* lvInt = KeltorCast<TInt>(lvOther);
    if (!lvInt) return KeltorPtr<CKeltorValue>(GetNotImplementedValue());
    if (lvInt->m_n == 0) return CKVError::CreateF(GetPool(), "Division by zero.");
    return Make(GetPool(), m_n / lvInt->m_n);
  }

  int32_t m_n = 0;
};

// A float: computes with floats and integers on either side (integers reach it reflected).
class TFloat : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TFloat> s_typeData("testFloat", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorComparableImpl<TFloat>>();
    lvType->AddInterface<CKeltorArithmeticImpl<TFloat>>();
    return lvType;
  }
  static KeltorPtr<TFloat> Make(CKeltorPool* pPool, float f) {
    KeltorPtr<TFloat> lv = pPool->CreateValue<TFloat>();
    lv->m_f = f;
    return lv;
  }
  CZTString ToDebugString() const override { return StringPrintf("%gf", static_cast<double>(m_f)); }

  static bool Number(CKeltorValue* lvValue, float& rf) {
    if (TFloat* lvFloat = KeltorCast<TFloat>(lvValue)) return rf = lvFloat->m_f, true;
    if (TInt* lvInt = KeltorCast<TInt>(lvValue)) return rf = static_cast<float>(lvInt->m_n), true;
    return false;
  }
  CKeltorValue* EqualsImpl(CKeltorValue* lvOther) {
    float f;
    return Number(lvOther, f) ? GetBoolValue(m_f == f) : GetNotImplementedValue();
  }
  CKeltorValue* LessThanImpl(CKeltorValue* lvOther) {
    float f;
    return Number(lvOther, f) ? GetBoolValue(m_f < f) : GetNotImplementedValue();
  }
  CKeltorValue* LessThanOrEqualImpl(CKeltorValue* lvOther) {
    float f;
    return Number(lvOther, f) ? GetBoolValue(m_f <= f) : GetNotImplementedValue();
  }
  KeltorPtr<CKeltorValue> PlusImpl(CKeltorValue* lvOther) { return Compute(lvOther, [](float a, float b) { return a + b; }); }
  KeltorPtr<CKeltorValue> MinusImpl(CKeltorValue* lvOther) { return Compute(lvOther, [](float a, float b) { return a - b; }); }
  // other + this, other - this: the other (an integer) was the left operand.
  KeltorPtr<CKeltorValue> ReflectedPlusImpl(CKeltorValue* lvOther) {
    return Compute(lvOther, [](float a, float b) { return b + a; });
  }
  KeltorPtr<CKeltorValue> ReflectedMinusImpl(CKeltorValue* lvOther) {
    return Compute(lvOther, [](float a, float b) { return b - a; });
  }

  template <typename F>
  KeltorPtr<CKeltorValue> Compute(CKeltorValue* lvOther, F fn) {
    float f;
    if (!Number(lvOther, f)) return KeltorPtr<CKeltorValue>(GetNotImplementedValue());
    return Make(GetPool(), fn(m_f, f));
  }

  float m_f = 0;
};

// A string: equal by text, concatenates with strings and integers on either side.
class TStr : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TStr> s_typeData("testStr", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorComparableImpl<TStr>>();
    lvType->AddInterface<CKeltorArithmeticImpl<TStr>>();
    return lvType;
  }
  static KeltorPtr<TStr> Make(CKeltorPool* pPool, const std::string& str) {
    KeltorPtr<TStr> lv = pPool->CreateValue<TStr>();
    lv->m_lvText = pPool->GetString(str.c_str());
    return lv;
  }
  CZTString ToDebugString() const override { return StringPrintf("'%s'", m_lvText->GetChars()); }
  void DestroyValue() override { m_lvText = nullptr; }

  static bool Text(CKeltorValue* lvValue, std::string& rstr) {
    if (TStr* lvStr = KeltorCast<TStr>(lvValue)) return rstr = lvStr->m_lvText->GetChars(), true;
    if (TInt* lvInt = KeltorCast<TInt>(lvValue)) return rstr = std::to_string(lvInt->m_n), true;
    return false;
  }
  CKeltorValue* EqualsImpl(CKeltorValue* lvOther) {
    TStr* lvStr = KeltorCast<TStr>(lvOther);
    return lvStr ? GetBoolValue(lvStr->m_lvText == m_lvText) : GetNotImplementedValue();
  }
  KeltorPtr<CKeltorValue> PlusImpl(CKeltorValue* lvOther) {
    std::string str;
    if (!Text(lvOther, str)) return KeltorPtr<CKeltorValue>(GetNotImplementedValue());
    return Make(GetPool(), m_lvText->GetChars() + str);
  }
  KeltorPtr<CKeltorValue> ReflectedPlusImpl(CKeltorValue* lvOther) {
    std::string str;
    if (!Text(lvOther, str)) return KeltorPtr<CKeltorValue>(GetNotImplementedValue());
    return Make(GetPool(), str + m_lvText->GetChars());
  }

  KeltorPtr<CKVString> m_lvText;
};

// A value class with no interfaces at all.
class TPlain : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TPlain> s_typeData("testPlain", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    return CKVType::Create(pPool, pTypeData);
  }
};

// A fresh, started pool per test; at the end it must clean up to a balanced pool. A test class
// that needs value classes of its own starts the pool with them in its SetUp:
//
//   void SetUp() override { StartPool<TRecorderValue>(); }
class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override { StartPool<TInt, TFloat, TStr, TPlain>(); }
  void TearDown() override { FinishPool(); }

  template <typename... TExtra>
  void StartPool() {
    ASSERT_TRUE(m_fixture.Start<TExtra...>());
    m_pPool = m_fixture.Get();
  }
  // Cleans the pool up (unless the test did) and checks that it came out balanced.
  void FinishPool() {
    if (!m_pPool) return;
    if (m_pPool->IsInitialized()) {
      ScopedLogLevel level(g_LogSrc_Virizorave, ZT_LOG_INFO);
      LogCapture capture;
      const int32_t nIndex = m_pPool->GetPoolIndex();
      EXPECT_TRUE(m_fixture.Finish());
      if (m_bExpectClean) {
        EXPECT_TRUE(capture.Contains(std::to_string(nIndex) + " => Pool is fully clean! Yay!!!"));
      }
    }
    m_fixture.Finish();
    m_pPool = nullptr;
  }

  PoolFixture m_fixture;
  CKeltorPool* m_pPool = nullptr;
  bool m_bExpectClean = true;
};

}  // namespace zt::test
