#include <gtest/gtest.h>

#include <climits>

#include "virizorave/tests/values/ScalarTestSupport.h"
#include "virizorave/core/CKeltorArithmeticInterface.h"
#include "virizorave/core/CKeltorDefaultInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"

namespace zt::test {
namespace {

using IntTest = PoolTest;

struct OpCase {
  const char* szLeft;
  const char* szOp;
  const char* szRight;
  const char* szExpected;
};

TEST_F(IntTest, ArithmeticTruncatesTowardZeroAndWrapsAround) {
  const OpCase arrCases[] = {
      {"i:7", "/", "i:2", "[int 3]"},
      {"i:-7", "/", "i:2", "[int -3]"},
      {"i:-7", "%", "i:2", "[int -1]"},
      {"i:7", "%", "i:-2", "[int 1]"},
      {"i:2147483647", "+", "i:1", "[int -2147483648]"},
      {"i:-2147483648", "-", "i:1", "[int 2147483647]"},
      {"i:65536", "*", "i:65536", "[int 0]"},
      {"i:-2147483648", "/", "i:-1", "[int -2147483648]"},
      {"i:-2147483648", "%", "i:-1", "[int 0]"},
      {"i:6", "*", "i:-7", "[int -42]"},
      // Mixed operands are computed by the other side: int and int64 give an int64.
      {"i:2", "+", "L:5", "[int64 7]"},
      {"i:2", "-", "L:5", "[int64 -3]"},
      {"i:3", "+", "b:true", "notImplemented"},
  };
  for (const OpCase& c : arrCases) {
    KeltorPtr<CKeltorValue> lvA = MakeScalar(m_pPool, c.szLeft);
    KeltorPtr<CKeltorValue> lvB = MakeScalar(m_pPool, c.szRight);
    EXPECT_EQ(Apply(lvA.get(), c.szOp, lvB.get()), c.szExpected) << c.szLeft << " " << c.szOp << " " << c.szRight;
  }
  KeltorPtr<CKeltorValue> lvMin = CKVInt::Create(m_pPool, INT_MIN);
  EXPECT_EQ(DescribeResult(lvMin->Negative()), "[int -2147483648]");
}

TEST_F(IntTest, DivisionByZeroLogsAndAnswersNotImplemented) {
  LogCapture capture;
  KeltorPtr<CKeltorValue> lvFive = CKVInt::Create(m_pPool, 5);
  KeltorPtr<CKeltorValue> lvZero = CKVInt::Create(m_pPool, 0);
  auto* pArith = lvFive->GetInterface<CKeltorArithmeticInterface>();
  EXPECT_TRUE(pArith->Divide(lvFive.get(), lvZero.get()).get() == m_pPool->GetNotImplemented());
  EXPECT_TRUE(pArith->Modulus(lvFive.get(), lvZero.get()).get() == m_pPool->GetNotImplemented());
  EXPECT_TRUE(capture.Contains("Tried to divide [int 5] by 0"));
  EXPECT_TRUE(capture.Contains("Tried to modulus [int 5] by 0"));
}

// The generic operation between two ints asks the int once, then the other int's reflected side.
TEST_F(IntTest, GenericDivisionByZeroLogsOnceAndAnswersNotImplemented) {
  LogCapture capture;
  KeltorPtr<CKeltorValue> lvFive = CKVInt::Create(m_pPool, 5);
  KeltorPtr<CKeltorValue> lvZero = CKVInt::Create(m_pPool, 0);
  EXPECT_EQ(lvFive->Divide(lvZero.get()).get(), m_pPool->GetNotImplemented());
  EXPECT_EQ(lvFive->Modulus(lvZero.get()).get(), m_pPool->GetNotImplemented());
  EXPECT_EQ(capture.Count("Tried to divide [int 5] by 0"), 1u);
  EXPECT_EQ(capture.Count("Tried to modulus [int 5] by 0"), 1u);
}

TEST_F(IntTest, ComparesWithIntsInt64sAndFloats) {
  const OpCase arrCases[] = {
      {"i:3", "==", "f:3.0", "true"},
      {"i:16777217", "==", "f:16777216.0", "true"},
      {"i:3", "<", "f:3.5", "[bool true]"},
      {"i:1", "==", "L:1", "true"},
      {"i:-1", "<", "L:4294967295", "[bool true]"},
      {"i:5", "<=", "i:5", "[bool true]"},
      {"i:5", ">", "i:5", "[bool false]"},
      {"i:3", "==", "f:nan", "false"},
      {"i:3", "<", "f:nan", "[bool false]"},
      {"i:3", ">", "f:nan", "[bool true]"},
      {"i:3", "!=", "f:nan", "true"},
      // Neither side compares an int with a string: identity decides.
      {"i:3", "==", "s:3", "false"},
  };
  for (const OpCase& c : arrCases) {
    KeltorPtr<CKeltorValue> lvA = MakeScalar(m_pPool, c.szLeft);
    KeltorPtr<CKeltorValue> lvB = MakeScalar(m_pPool, c.szRight);
    EXPECT_EQ(Apply(lvA.get(), c.szOp, lvB.get()), c.szExpected) << c.szLeft << " " << c.szOp << " " << c.szRight;
  }
  KeltorPtr<CKVInt> lvThree = CKVInt::Create(m_pPool, 3);
  KeltorPtr<CKeltorValue> lvText = m_pPool->GetString("3");
  EXPECT_TRUE(lvThree->EqualsImpl(lvText.get()) == m_pPool->GetNotImplemented());
}

TEST_F(IntTest, SmallNumbersAreTheSharedValues) {
  EXPECT_EQ(CKVInt::Create(m_pPool, 1023).get(), CKVInt::Create(m_pPool, 1023).get());
  EXPECT_EQ(CKVInt::Create(m_pPool, -1024).get(), CKVInt::Create(m_pPool, -1024).get());
  KeltorPtr<CKVInt> lvA = CKVInt::Create(m_pPool, 1024);
  KeltorPtr<CKVInt> lvB = CKVInt::Create(m_pPool, 1024);
  EXPECT_NE(lvA.get(), lvB.get());
  EXPECT_TRUE(lvA->Equals(lvB.get()));
  EXPECT_NE(CKVInt::Create(m_pPool, -1025).get(), CKVInt::Create(m_pPool, -1025).get());
  // Results of arithmetic go through the same sharing.
  KeltorPtr<CKeltorValue> lvSum = CKVInt::Create(m_pPool, 2)->Plus(CKVInt::Create(m_pPool, 3).get());
  EXPECT_EQ(lvSum.get(), CKVInt::Create(m_pPool, 5).get());
}

TEST_F(IntTest, ValueStringsPrintAndParseWholeDecimalNumbersOnly) {
  CParseContext objContext(m_pPool);
  EXPECT_STREQ(keltor::ToValueString(CKVInt::Create(m_pPool, -42).get(), objContext)->GetChars(), "-42");
  EXPECT_STREQ(keltor::ToValueString(CKVInt::Create(m_pPool, 0).get(), objContext)->GetChars(), "0");

  const std::pair<const char*, int32_t> arrAccepted[] = {
      {"INT_MIN", INT_MIN}, {"INT_MAX", INT_MAX}, {"-17", -17}, {"+7", 7}, {"2147483647", INT_MAX}};
  for (const auto& [szText, nExpected] : arrAccepted) {
    KeltorValuePtr lvInt = CKVInt::FromValueStringImpl(objContext, m_pPool->GetString(szText).get());
    ASSERT_TRUE(KeltorCast<CKVInt>(lvInt.get())) << szText;
    EXPECT_EQ(KeltorCast<CKVInt>(lvInt.get())->GetValue(), nExpected) << szText;
  }
  for (const char* szText : {"12abc", "", " 12", "0x10", "2147483648", "-2147483649", "1.0"}) {
    LogCapture capture;
    EXPECT_FALSE(CKVInt::FromValueStringImpl(objContext, m_pPool->GetString(szText).get())) << szText;
    EXPECT_TRUE(capture.Contains("Call CInt::FromString(lvString->CStr(), nValue) failed")) << szText;
  }
}

TEST_F(IntTest, ConvertsToEveryScalarAndFromText) {
  CKVType* lvBool = m_pPool->GetRegisteredType<CKVBool>();
  const std::pair<int32_t, bool> arrTruth[] = {{0, false}, {1, true}, {-1, true}, {INT_MIN, true}};
  for (const auto& [n, bExpected] : arrTruth)
    EXPECT_EQ(CKVInt::Create(m_pPool, n)->ConvertTo(lvBool, nullptr).get(), m_pPool->GetBool(bExpected)) << n;

  KeltorPtr<CKVInt> lvNeg = CKVInt::Create(m_pPool, -5);
  EXPECT_EQ(DescribeResult(lvNeg->ConvertTo(m_pPool->GetRegisteredType<CKVInt64>(), nullptr)), "[int64 -5]");
  KeltorValuePtr lvFloat = lvNeg->ConvertTo(m_pPool->GetRegisteredType<CKVFloat>(), nullptr);
  ASSERT_TRUE(KeltorCast<CKVFloat>(lvFloat.get()));
  EXPECT_EQ(KeltorCast<CKVFloat>(lvFloat.get())->GetValue(), -5.0f);
  EXPECT_EQ(lvNeg->ConvertTo(m_pPool->GetRegisteredType<CKVString>(), nullptr).get(), m_pPool->GetString("-5").get());

  CKVType* lvInt = m_pPool->GetRegisteredType<CKVInt>();
  EXPECT_EQ(DescribeResult(m_pPool->GetString("1200")->ConvertTo(lvInt, nullptr)), "[int 1200]");
  LogCapture capture;
  EXPECT_EQ(DescribeResult(m_pPool->GetString("12x")->ConvertTo(lvInt, nullptr)), "notImplemented");
  EXPECT_EQ(CKVInt::ConvertFromImpl(m_pPool->GetTrue(), nullptr).get(), m_pPool->GetNotImplemented());
}

TEST_F(IntTest, HashAndDefaultAreTheNumberAndZero) {
  EXPECT_EQ(CKVInt::Create(m_pPool, 5)->GetHashCode(), 5);
  EXPECT_EQ(CKVInt::Create(m_pPool, -70000)->GetHashCode(), -70000);
  auto* pDefault = m_pPool->GetRegisteredType<CKVInt>()->GetInterface<CKeltorDefaultInterface>();
  EXPECT_EQ(pDefault->GetDefaultValue(m_pPool, nullptr).get(), CKVInt::Create(m_pPool, 0).get());
}

TEST_F(IntTest, StreamsAsFourLittleEndianBytesAndReadsBackShared) {
  const std::pair<int32_t, std::vector<uint8_t>> arrCases[] = {
      {1, {0x01, 0x00, 0x00, 0x00}},
      {-2, {0xFE, 0xFF, 0xFF, 0xFF}},
      {0x12345678, {0x78, 0x56, 0x34, 0x12}},
  };
  for (const auto& [n, vecExpected] : arrCases) {
    KeltorPtr<CKVInt> lvInt = CKVInt::Create(m_pPool, n);
    EXPECT_EQ(WriteBytes(lvInt.get()), vecExpected) << n;
  }

  // Read into a second pool: a small number comes back as that pool's shared value.
  CKeltorPool* pOther = new CKeltorPool();
  pOther->AddRef();
  ASSERT_TRUE(InitPoolForTest(pOther));
  {
    CKeltorStream_Read objRead(pOther, {0x07, 0x00, 0x00, 0x00});
    KeltorValuePtr lvRead = CKVInt::ReadFromStreamImpl(objRead);
    EXPECT_EQ(lvRead.get(), CKVInt::Create(pOther, 7).get());
    LogCapture capture;
    CKeltorStream_Read objShort(pOther, {0x07, 0x00});
    EXPECT_FALSE(CKVInt::ReadFromStreamImpl(objShort));
    EXPECT_TRUE(capture.Contains("Call pStream->ApplyStream(nValue) failed"));
  }
  pOther->CleanupPool();
  pOther->Release();
}

}  // namespace
}  // namespace zt::test
