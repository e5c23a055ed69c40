#include <gtest/gtest.h>

#include <cstdint>

#include "virizorave/tests/values/ScalarTestSupport.h"
#include "virizorave/core/CKeltorStreamingInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"

namespace zt::test {
namespace {

using Int64Test = PoolTest;

struct OpCase {
  const char* szLeft;
  const char* szOp;
  const char* szRight;
  const char* szExpected;
};

TEST_F(Int64Test, ArithmeticWrapsAndMixesWithIntsOnly) {
  const OpCase arrCases[] = {
      {"L:7", "/", "L:-2", "[int64 -3]"},
      {"L:7", "%", "L:-2", "[int64 1]"},
      {"L:-7", "/", "L:2", "[int64 -3]"},
      {"L:-7", "%", "L:2", "[int64 -1]"},
      {"L:-9223372036854775808", "/", "L:-1", "[int64 -9223372036854775808]"},
      {"L:-9223372036854775808", "%", "L:-1", "[int64 0]"},
      {"L:9223372036854775807", "+", "i:1", "[int64 -9223372036854775808]"},
      {"L:4294967296", "*", "L:4294967296", "[int64 0]"},
      {"L:5", "+", "i:2", "[int64 7]"},
      // An int left operand reaches the int64 through the reflected operations.
      {"i:2", "-", "L:5", "[int64 -3]"},
      {"i:-7", "/", "L:2", "[int64 -3]"},
      {"i:7", "%", "L:-2", "[int64 1]"},
      {"i:3", "*", "L:4294967296", "[int64 12884901888]"},
      {"L:5", "+", "s:x", "[String '5x']"},
      {"L:5", "-", "b:true", "notImplemented"},
  };
  for (const OpCase& c : arrCases) {
    KeltorPtr<CKeltorValue> lvA = MakeScalar(m_pPool, c.szLeft);
    KeltorPtr<CKeltorValue> lvB = MakeScalar(m_pPool, c.szRight);
    EXPECT_EQ(Apply(lvA.get(), c.szOp, lvB.get()), c.szExpected) << c.szLeft << " " << c.szOp << " " << c.szRight;
  }
  EXPECT_EQ(DescribeResult(CKVInt64::Create(m_pPool, INT64_MIN)->Negative()), "[int64 -9223372036854775808]");

  // A float never mixes into int64 arithmetic from the int64 side.
  KeltorPtr<CKVInt64> lvFive = CKVInt64::Create(m_pPool, 5);
  KeltorPtr<CKeltorValue> lvHalf = CKVFloat::Create(m_pPool, 1.5f);
  EXPECT_EQ(lvFive->PlusImpl(lvHalf.get()).get(), m_pPool->GetNotImplemented());
  KeltorPtr<CKeltorValue> lvBig = CKVInt64::Create(m_pPool, 9);
  EXPECT_EQ(lvFive->ReflectedMinusImpl(lvBig.get()).get(), m_pPool->GetNotImplemented());
  EXPECT_EQ(DescribeResult(lvFive->ReflectedMinusImpl(CKVInt::Create(m_pPool, 2).get())), "[int64 -3]");
}

TEST_F(Int64Test, DivisionByZeroNamesTheLeftOperand) {
  LogCapture capture;
  KeltorPtr<CKVInt64> lvFive = CKVInt64::Create(m_pPool, 5);
  KeltorPtr<CKVInt64> lvZero = CKVInt64::Create(m_pPool, 0);
  EXPECT_EQ(lvFive->DivideImpl(CKVInt::Create(m_pPool, 0).get()).get(), m_pPool->GetNotImplemented());
  EXPECT_TRUE(capture.Contains("Tried to divide [int64 5] by 0"));
  EXPECT_EQ(lvZero->ReflectedModulusImpl(CKVInt::Create(m_pPool, 5).get()).get(), m_pPool->GetNotImplemented());
  EXPECT_TRUE(capture.Contains("Tried to modulus [int 5] by 0"));
}

TEST_F(Int64Test, ComparesExactlyWithIntegersAndInSinglePrecisionWithFloats) {
  const OpCase arrCases[] = {
      {"L:16777217", "==", "f:16777216.0", "true"},
      {"L:4294967296", ">", "i:2147483647", "[bool true]"},
      {"L:-1", "<", "i:0", "[bool true]"},
      {"L:1", "==", "f:nan", "false"},
      {"L:1", "<", "f:nan", "[bool false]"},
      {"L:1", "<=", "f:nan", "[bool false]"},
      {"L:1", ">", "f:nan", "[bool true]"},
      {"L:1", ">=", "f:nan", "[bool true]"},
      {"L:1", "==", "b:true", "false"},
  };
  for (const OpCase& c : arrCases) {
    KeltorPtr<CKeltorValue> lvA = MakeScalar(m_pPool, c.szLeft);
    KeltorPtr<CKeltorValue> lvB = MakeScalar(m_pPool, c.szRight);
    EXPECT_EQ(Apply(lvA.get(), c.szOp, lvB.get()), c.szExpected) << c.szLeft << " " << c.szOp << " " << c.szRight;
  }
}

TEST_F(Int64Test, ConvertsTruncatingToIntAndNonZeroToTrue) {
  CKVType* lvBool = m_pPool->GetRegisteredType<CKVBool>();
  EXPECT_EQ(CKVInt64::Create(m_pPool, 0)->ConvertTo(lvBool, nullptr).get(), m_pPool->GetFalse());
  EXPECT_EQ(CKVInt64::Create(m_pPool, 5)->ConvertTo(lvBool, nullptr).get(), m_pPool->GetTrue());
  EXPECT_EQ(CKVInt64::Create(m_pPool, int64_t(1) << 40)->ConvertTo(lvBool, nullptr).get(), m_pPool->GetTrue());
  KeltorPtr<CKVInt64> lvWide = CKVInt64::Create(m_pPool, (int64_t(1) << 32) + 5);
  EXPECT_EQ(DescribeResult(lvWide->ConvertTo(m_pPool->GetRegisteredType<CKVInt>(), nullptr)), "[int 5]");
  EXPECT_EQ(lvWide->ConvertTo(m_pPool->GetRegisteredType<CKVInt64>(), nullptr).get(), lvWide.get());
  EXPECT_EQ(CKVInt64::Create(m_pPool, 5)->ConvertTo(m_pPool->GetRegisteredType<CKVString>(), nullptr).get(),
            m_pPool->GetString("5").get());

  CKVType* lvInt64 = m_pPool->GetRegisteredType<CKVInt64>();
  EXPECT_EQ(DescribeResult(m_pPool->GetString("12")->ConvertTo(lvInt64, nullptr)), "[int64 12]");
  EXPECT_EQ(DescribeResult(CKVInt::Create(m_pPool, 5)->ConvertTo(lvInt64, nullptr)), "[int64 5]");
  LogCapture capture;
  EXPECT_EQ(DescribeResult(m_pPool->GetString("12a")->ConvertTo(lvInt64, nullptr)), "null");
  EXPECT_TRUE(capture.Contains("Call CInt64::FromString(KeltorCast<CKVString>(lvValue)->CStr(), nValue) failed in "
                               "CKVInt64::ConvertFromImpl"));
}

TEST_F(Int64Test, TextsAndQueryLiterals) {
  CParseContext objContext(m_pPool);
  EXPECT_STREQ(CKVInt64::Create(m_pPool, -3)->ToQueryString(objContext)->GetChars(), "-3i64");
  EXPECT_STREQ(keltor::ToValueString(CKVInt64::Create(m_pPool, INT64_MIN).get(), objContext)->GetChars(),
               "-9223372036854775808");

  const std::pair<const char*, int64_t> arrAccepted[] = {
      {"I64_MIN", INT64_MIN}, {"I64_MAX", INT64_MAX}, {"-12", -12}, {"9223372036854775807", INT64_MAX}};
  for (const auto& [szText, nExpected] : arrAccepted) {
    KeltorValuePtr lv = CKVInt64::FromValueStringImpl(objContext, m_pPool->GetString(szText).get());
    ASSERT_TRUE(KeltorCast<CKVInt64>(lv.get())) << szText;
    EXPECT_EQ(KeltorCast<CKVInt64>(lv.get())->GetValue(), nExpected) << szText;
  }
  for (const char* szText : {"12a", "+", "9223372036854775808", "", " 1"}) {
    LogCapture capture;
    EXPECT_FALSE(CKVInt64::FromValueStringImpl(objContext, m_pPool->GetString(szText).get())) << szText;
    EXPECT_TRUE(capture.Contains("Call CInt64::FromString(lvString->CStr(), nValue) failed in "
                                 "CKVInt64::FromValueStringImpl"))
        << szText;
  }
}

TEST_F(Int64Test, HashFoldsTheHalves) {
  const std::pair<int64_t, int32_t> arrCases[] = {
      {0, 0}, {-1, 0}, {(int64_t(1) << 32) + 1, 0}, {5, 5}, {int64_t(3) << 32, 3}};
  for (const auto& [n, nHash] : arrCases) EXPECT_EQ(CKVInt64::Create(m_pPool, n)->GetHashCode(), nHash) << n;
}

TEST_F(Int64Test, StreamsAsEightLittleEndianBytesFilledInPlace) {
  EXPECT_EQ(WriteBytes(CKVInt64::Create(m_pPool, 1).get()),
            (std::vector<uint8_t>{0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
  EXPECT_EQ(WriteBytes(CKVInt64::Create(m_pPool, -2).get()),
            (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));

  auto* pStreaming = m_pPool->GetRegisteredType<CKVInt64>()->GetInterface<CKeltorStreamingInterface>();
  KeltorValuePtr lvEmpty = pStreaming->CreateEmptyValue(m_pPool);
  CKeltorStream_Read objRead(m_pPool, {0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x80});
  ASSERT_TRUE(pStreaming->ApplyStream(lvEmpty.get(), objRead));
  EXPECT_EQ(KeltorCast<CKVInt64>(lvEmpty.get())->GetValue(), INT64_MIN + (int64_t(1) << 32));

  LogCapture capture;
  CKeltorStream_Read objShort(m_pPool, {0x01, 0x02});
  EXPECT_FALSE(pStreaming->ApplyStream(lvEmpty.get(), objShort));
  EXPECT_TRUE(HasLineStartingWith(capture, "Call pStream->ApplyStream(m_n64Value) failed in [int64"));
  EXPECT_EQ(pStreaming->CreateEmptyValue(nullptr), nullptr);
}

}  // namespace
}  // namespace zt::test
