#include <cmath>
#include <functional>
#include <limits>

#include "virizorave/tests/values/RecordValueTestSupport.h"
#include "virizorave/core/CKeltorArithmeticInterface.h"
#include "virizorave/core/CKeltorStreamingInterface.h"

namespace zt::test {
namespace {

class FloatTest : public RecordsTest {};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(FloatTest, MixedArithmeticWithIntsAndInt64s) {
  struct Case {
    const char* szName;
    std::function<KeltorPtr<CKeltorValue>()> fnCompute;
    float fExpected;
  };
  CKeltorArithmeticInterface* pArith = Type<CKVFloat>()->GetInterface<CKeltorArithmeticInterface>();
  auto lvTwoHalf = Float(2.5f);
  const Case arrCases[] = {
      {"2.5 + int 1", [&] { return lvTwoHalf->Plus(Int(1).get()); }, 3.5f},
      {"reflected 2.5 + int 1", [&] { return pArith->ReflectedPlus(lvTwoHalf.get(), Int(1).get()); }, 3.5f},
      {"reflected int 5 - 2.5", [&] { return pArith->ReflectedMinus(lvTwoHalf.get(), Int(5).get()); }, 2.5f},
      {"2.5 - int64 1", [&] { return lvTwoHalf->Minus(Int64(1).get()); }, 1.5f},
      {"2.5 * int64 4", [&] { return lvTwoHalf->Multiply(Int64(4).get()); }, 10.0f},
      {"2.5 / float 0.5", [&] { return lvTwoHalf->Divide(Float(0.5f).get()); }, 5.0f},
      {"reflected int 5 / 2.5", [&] { return pArith->ReflectedDivide(lvTwoHalf.get(), Int(5).get()); }, 2.0f},
      // An int64 is rounded to single precision before the sum.
      {"0.0 + int64 16777217", [&] { return Float(0.0f)->Plus(Int64(16777217).get()); }, 16777216.0f},
  };
  for (const Case& c : arrCases) {
    SCOPED_TRACE(c.szName);
    EXPECT_EQ(FloatOf(c.fnCompute().get()), c.fExpected);
  }
}

TEST_F(FloatTest, OperationsThatDoNotApplyAnswerNotImplemented) {
  CKeltorArithmeticInterface* pArith = Type<CKVFloat>()->GetInterface<CKeltorArithmeticInterface>();
  auto lvFloat = Float(7.5f);
  EXPECT_TRUE(IsNotImplemented(pArith->ReflectedPlus(lvFloat.get(), Float(1.0f).get()).get()));
  EXPECT_TRUE(IsNotImplemented(pArith->Modulus(lvFloat.get(), Int(2).get()).get()));
  EXPECT_TRUE(IsNotImplemented(pArith->Plus(lvFloat.get(), Str("x").get()).get()));
  EXPECT_TRUE(IsNotImplemented(lvFloat->LessThan(Str("x").get())));
}

TEST_F(FloatTest, DivisionByIntegerZeroIsRefusedButFloatZeroGivesInfinity) {
  CKeltorArithmeticInterface* pArith = Type<CKVFloat>()->GetInterface<CKeltorArithmeticInterface>();
  for (auto lvZero : {Int(0), Int64(0)}) {
    LogCapture capture;
    EXPECT_TRUE(IsNotImplemented(pArith->Divide(Float(1.0f).get(), lvZero.get()).get()));
    EXPECT_TRUE(capture.Contains("Tried to divide [float 1.000000] by 0"));
  }
  EXPECT_EQ(FloatOf(Float(1.0f)->Divide(Float(0.0f).get()).get()), std::numeric_limits<float>::infinity());
  EXPECT_EQ(FloatOf(pArith->ReflectedDivide(Float(0.0f).get(), Int(1).get()).get()),
            std::numeric_limits<float>::infinity());
}

TEST_F(FloatTest, ComparisonsIncludingNaNAndMixedIntegers) {
  struct Case {
    float fLeft;
    const char* szOp;
    KeltorPtr<CKeltorValue> lvRight;
    bool bExpected;
  };
  const Case arrCases[] = {
      {3.0f, "==", Int(3), true},
      {16777216.0f, "==", Int(16777217), true},  // the int rounds to the nearest float
      {16777216.0f, "==", Int64(16777217), true},
      {2.5f, "<", Int(3), true},
      {-0.0f, "==", Float(0.0f), true},
      {kNaN, "==", Float(kNaN), true},
      {kNaN, "==", Float(1.0f), false},
      {1.0f, "==", Float(kNaN), false},
      {kNaN, "<", Float(1.0f), false},
      {kNaN, ">", Float(1.0f), true},  // "greater" is "not less or equal"
      {1.0f, ">", Float(kNaN), true},
      {2.0f, ">=", Int64(2), true},
  };
  for (const Case& c : arrCases) {
    SCOPED_TRACE(std::to_string(c.fLeft) + " " + c.szOp + " " + Describe(c.lvRight.get()));
    auto lvLeft = Float(c.fLeft);
    const std::string strOp = c.szOp;
    bool bResult = false;
    if (strOp == "==") bResult = lvLeft->Equals(c.lvRight.get());
    if (strOp == "<") bResult = IsTrue(lvLeft->LessThan(c.lvRight.get()));
    if (strOp == ">") bResult = IsTrue(lvLeft->GreaterThan(c.lvRight.get()));
    if (strOp == ">=") bResult = IsTrue(lvLeft->GreaterThanOrEqual(c.lvRight.get()));
    EXPECT_EQ(bResult, c.bExpected);
  }
}

TEST_F(FloatTest, EqualValuesHashAlike) {
  EXPECT_EQ(Float(-0.0f)->GetHashCode(), Float(0.0f)->GetHashCode());
  EXPECT_EQ(Float(kNaN)->GetHashCode(), Float(-kNaN)->GetHashCode());
  EXPECT_EQ(Float(1.0f)->GetHashCode(), 0x3F800000);
}

TEST_F(FloatTest, PrintsAndParsesValueStrings) {
  const std::pair<float, const char*> arrPrinted[] = {
      {3.0f, "3.0"},           {2.5f, "2.5"},   {0.1f, "0.10000000149"}, {CKVFloat::kPi, "3.14159274101"},
      {1e20f, "100000002004087734272.0"},       {-4.0f, "-4.0"},         {-0.0f, "-0.0"},
  };
  for (const auto& [f, sz] : arrPrinted) EXPECT_EQ(Text(Float(f).get()), sz);

  const std::pair<const char*, float> arrParsed[] = {
      {"3.0", 3.0f}, {"E", CKVFloat::kE}, {"PI", CKVFloat::kPi}, {" 1.5abc", 1.5f}, {"0.10000000149", 0.1f},
  };
  for (const auto& [sz, f] : arrParsed) {
    SCOPED_TRACE(sz);
    EXPECT_EQ(FloatOf(Parse<CKVFloat>(sz).get()), f);
  }
}

TEST_F(FloatTest, TextThatIsNotANumberReadsAsZeroWithAWarning) {
  for (const char* sz : {"e", "pi", "", "abc"}) {
    SCOPED_TRACE(sz);
    LogCapture capture;
    EXPECT_EQ(FloatOf(Parse<CKVFloat>(sz).get()), 0.0f);
    EXPECT_TRUE(capture.Contains(std::string("'") + sz + "' is not a number; read as 0.0."));
  }
}

TEST_F(FloatTest, ConvertsToIntegersTruncatingAndSaturating) {
  const std::pair<float, int64_t> arrToInt[] = {
      {2.9f, 2}, {-2.9f, -2}, {1e10f, 2147483647}, {-1e10f, -2147483648LL}, {kNaN, 0},
  };
  for (const auto& [f, n] : arrToInt) {
    SCOPED_TRACE(f);
    EXPECT_EQ(IntOf(Float(f)->ConvertTo(Type<CKVInt>(), nullptr).get()), n);
  }
  EXPECT_EQ(IntOf(Float(1e30f)->ConvertTo(Type<CKVInt64>(), nullptr).get()), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(IntOf(Float(-3.5f)->ConvertTo(Type<CKVInt64>(), nullptr).get()), -3);
  EXPECT_EQ(Text(Float(0.5f)->ConvertTo(m_pPool->GetRegisteredType<CKVString>(), nullptr).get()), "0.5");
  EXPECT_EQ(FloatOf(Str("2.25")->ConvertTo(Type<CKVFloat>(), nullptr).get()), 2.25f);
}

TEST_F(FloatTest, StreamsAsFourLittleEndianBytes) {
  EXPECT_EQ(Bytes(Float(1.0f).get()), HexBytes({0x00, 0x00, 0x80, 0x3F}));
  EXPECT_EQ(Bytes(Float(-2.5f).get()), HexBytes({0x00, 0x00, 0x20, 0xC0}));

  CKeltorStream_Read stream(m_pPool, HexBytes({0x00, 0x00, 0x20, 0xC0}));
  KeltorPtr<CKeltorValue> lvEmpty = Type<CKVFloat>()->GetInterface<CKeltorStreamingInterface>()->CreateEmptyValue(m_pPool);
  ASSERT_TRUE(keltor::ApplyStream(lvEmpty.get(), stream));
  EXPECT_EQ(FloatOf(lvEmpty.get()), -2.5f);

  CKeltorStream_Read shortStream(m_pPool, HexBytes({0x00, 0x00}));
  LogCapture capture;
  EXPECT_FALSE(keltor::ApplyStream(lvEmpty.get(), shortStream));
  EXPECT_EQ(FloatOf(lvEmpty.get()), -2.5f);  // unchanged
  EXPECT_TRUE(capture.Contains("Call pStream->ApplyStream(m_fValue) failed in [float -2.500000]"));
}

TEST_F(FloatTest, NegativeFlipsTheSignBit) {
  EXPECT_TRUE(std::signbit(FloatOf(Float(0.0f)->Negative().get())));
  EXPECT_EQ(FloatOf(Float(-1.5f)->Negative().get()), 1.5f);
}

}  // namespace
}  // namespace zt::test
