#include <cmath>

#include "virizorave/tests/values/RecordValueTestSupport.h"
#include "virizorave/core/CKeltorStreamingInterface.h"

namespace zt::test {
namespace {

class VectorTest : public RecordsTest {
 protected:
  KeltorPtr<CKeltorValue> V2(float x, float y) const { return CKVVec2D::Create(m_pPool, CZTVec2D(x, y)); }
  KeltorPtr<CKeltorValue> V3(float x, float y, float z) const { return CKVVec3D::Create(m_pPool, CZTVec3D(x, y, z)); }
  KeltorPtr<CKeltorValue> Construct2(std::initializer_list<CKeltorValue*> args) const {
    return CKVVec2D::Constructor(m_pPool, Type<CKVVec2D>(), Args(args));
  }
  KeltorPtr<CKeltorValue> Construct3(std::initializer_list<CKeltorValue*> args) const {
    return CKVVec3D::Constructor(m_pPool, Type<CKVVec3D>(), Args(args));
  }
};

TEST_F(VectorTest, ValueStringsParseOnlyTheExactShape) {
  EXPECT_EQ(Text(Parse<CKVVec2D>("[1, 2]").get()), "[1, 2]");
  EXPECT_EQ(Text(Parse<CKVVec2D>("[0.5, -3e2]").get()), "[0.5, -300]");
  EXPECT_EQ(Text(Parse<CKVVec3D>("[1, 2, 3]").get()), "[1, 2, 3]");
  // The words the literal checks accept are read as the numbers they stand for.
  EXPECT_EQ(Text(Parse<CKVVec2D>("[PI, INT_MAX]").get()), "[3.14159274101, 2147483648]");
  for (const char* sz : {"[1,2]", "[ 1, 2]", "(1, 2)", "[1, 2, 3]", "[1, 2] ", "", "[1, 2", "[1,  2]", "[a, 2]"}) {
    SCOPED_TRACE(sz);
    LogCapture capture;
    EXPECT_EQ(Parse<CKVVec2D>(sz), nullptr);
    EXPECT_TRUE(capture.Contains(std::string("'") + sz + "' is not a valid string for a Vec2D"));
  }
  for (const char* sz : {"[1, 2, 3 ]", "[1,2,3]", "[1, 2]"}) {
    SCOPED_TRACE(sz);
    EXPECT_EQ(Parse<CKVVec3D>(sz), nullptr);
  }
}

TEST_F(VectorTest, ScriptConstructorsTakeNumbersVectorsAndTexts) {
  struct Case {
    const char* szName;
    KeltorPtr<CKeltorValue> lvResult;
    const char* szExpected;
  };
  const Case arrCases[] = {
      {"Vec2D(1, 2)", Construct2({Int(1).get(), Int(2).get()}), "[Vec2D [1, 2]]"},
      {"Vec2D(1.5, int64 2)", Construct2({Float(1.5f).get(), Int64(2).get()}), "[Vec2D [1.5, 2]]"},
      {"Vec2D('[1, 2]')", Construct2({Str("[1, 2]").get()}), "[Vec2D [1, 2]]"},
      {"Vec2D(Vec3D)", Construct2({V3(1, 2, 3).get()}), "[Vec2D [1, 2]]"},
      {"Vec2D(1)", Construct2({Int(1).get()}), "Cannot convert [int 1] to a value of type [Type"},
      {"Vec2D(Vec2D, 2)", Construct2({V2(1, 1).get(), Int(2).get()}), "Failed to convert one of the two arguments."},
      {"Vec3D(Vec2D, 3)", Construct3({V2(1, 2).get(), Int(3).get()}), "[Vec3D [1, 2, 3]]"},
      {"Vec3D(1, 2, 3)", Construct3({Int(1).get(), Int(2).get(), Int(3).get()}), "[Vec3D [1, 2, 3]]"},
      {"Vec3D(Vec2D)", Construct3({V2(1, 2).get()}), "[Vec3D [1, 2, 0]]"},
      {"Vec3D(1, 2, Vec3D)", Construct3({Int(1).get(), Int(2).get(), V3(1, 1, 1).get()}),
       "Failed to convert one of the three arguments."},
  };
  for (const Case& c : arrCases) {
    SCOPED_TRACE(c.szName);
    EXPECT_EQ(Describe(c.lvResult.get()).rfind(c.szExpected, 0), 0u) << Describe(c.lvResult.get());
  }
  for (auto lvResult : {Construct2({}), Construct2({Int(1).get(), Int(2).get(), Int(3).get()}),
                        Construct3({Int(1).get(), Int(2).get(), Int(3).get(), Int(4).get()})}) {
    EXPECT_TRUE(IsNotImplemented(lvResult.get()));
  }
}

TEST_F(VectorTest, TwoDimensionalArithmetic) {
  struct Case {
    const char* szName;
    KeltorPtr<CKeltorValue> lvResult;
    const char* szExpected;
  };
  const Case arrCases[] = {
      {"(1,2) x (3,4)", V2(1, 2)->Multiply(V2(3, 4).get()), "[float -2.000000]"},
      {"(1,2) * 2", V2(1, 2)->Multiply(Int(2).get()), "[Vec2D [2, 4]]"},
      {"2 * (1,2)", Int(2)->Multiply(V2(1, 2).get()), "[Vec2D [2, 4]]"},
      {"(1,2) + (3,4)", V2(1, 2)->Plus(V2(3, 4).get()), "[Vec2D [4, 6]]"},
      {"(1,2) - (3,4)", V2(1, 2)->Minus(V2(3, 4).get()), "[Vec2D [-2, -2]]"},
      {"(1,2) / 2", V2(1, 2)->Divide(Float(2).get()), "[Vec2D [0.5, 1]]"},
      {"-(0,1)", V2(0, 1)->Negative(), "[Vec2D [-0, -1]]"},
      {"(1,2) / (1,1)", V2(1, 2)->Divide(V2(1, 1).get()), "[NotImplemented]"},
      {"1 + (1,2)", Int(1)->Plus(V2(1, 2).get()), "[NotImplemented]"},
  };
  for (const Case& c : arrCases) {
    SCOPED_TRACE(c.szName);
    EXPECT_EQ(Describe(c.lvResult.get()), c.szExpected);
  }
}

TEST_F(VectorTest, DivisionByZeroGivesTheZeroVectorWithOneWarning) {
  LogCapture capture;
  EXPECT_EQ(Describe(V2(1, 2)->Divide(Int(0).get()).get()), "[Vec2D [0, 0]]");
  EXPECT_EQ(Describe(V3(1, 2, 3)->Divide(Float(0).get()).get()), "[Vec3D [0, 0, 0]]");
  EXPECT_EQ(capture.Count("Tried to divide [Vec2D [1, 2]] by 0"), 1u);
  EXPECT_EQ(capture.Count("Tried to divide [Vec3D [1, 2, 3]] by 0"), 1u);
  // The division is shared code; each warning still names its own class's method and file.
  const std::vector<LogRecord> records = capture.Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].strFunction, "CKVVec2D::DivideImpl");
  EXPECT_EQ(records[0].strFile, "CKVVec2D");
  EXPECT_EQ(records[1].strFunction, "CKVVec3D::DivideImpl");
  EXPECT_EQ(records[1].strFile, "CKVVec3D");
  EXPECT_EQ(records[1].nLevel, ZT_LOG_WARN);
}

TEST_F(VectorTest, ThreeDimensionalArithmetic) {
  EXPECT_EQ(Describe(V3(1, 0, 0)->Multiply(V3(0, 1, 0).get()).get()), "[Vec3D [0, 0, 1]]");
  EXPECT_EQ(Describe(V3(1, 2, 3)->Multiply(Float(2).get()).get()), "[Vec3D [2, 4, 6]]");
  EXPECT_EQ(Describe(Int(2)->Multiply(V3(1, 2, 3).get()).get()), "[Vec3D [2, 4, 6]]");
  EXPECT_TRUE(IsNotImplemented(V3(1, 2, 3)->Plus(V2(1, 2).get()).get()));
}

TEST_F(VectorTest, QueriesScaleCrossDotAndUnitize) {
  KeltorPtr<CKVVec2D> lvHold2 = CKVVec2D::Create(m_pPool, CZTVec2D(1, 2));
  CKVVec2D* lv2 = lvHold2.get();
  EXPECT_EQ(Describe(lv2->BuiltinQuery_dot(Args({V2(3, 4).get()})).get()), "[float 11.000000]");
  EXPECT_EQ(Describe(lv2->BuiltinQuery_cross(Args({Str("[3, 4]").get()})).get()), "[float -2.000000]");
  EXPECT_EQ(Describe(lv2->BuiltinQuery_scale(Args({Int(3).get()})).get()), "[Vec2D [3, 6]]");
  EXPECT_EQ(Describe(lv2->BuiltinQuery_dot(Args({})).get()), "Got 0 args when expecting exactly 1");
  EXPECT_EQ(Describe(lv2->BuiltinQuery_unitize(Args({Int(1).get()})).get()), "Takes exactly 0 arguments.");
  KeltorPtr<CKVVec2D> lvZero2 = CKVVec2D::Create(m_pPool);
  const CZTVec2D vNaN = KeltorCast<CKVVec2D>(lvZero2->BuiltinQuery_unitize(Args({})).get())->GetValue();
  EXPECT_TRUE(std::isnan(vNaN.x) && std::isnan(vNaN.y));

  KeltorPtr<CKVVec3D> lv3 = CKVVec3D::Create(m_pPool, CZTVec3D(1, 2, 3));
  EXPECT_EQ(Describe(lv3->BuiltinQuery_dot(Args({V3(4, 5, 6).get()})).get()), "[float 32.000000]");
  EXPECT_EQ(Describe(lv3->BuiltinQuery_dot(Args({V2(1, 1).get()})).get()), "[float 3.000000]");
  EXPECT_EQ(Describe(CKVVec3D::Create(m_pPool, CZTVec3D(1, 0, 0))->BuiltinQuery_cross(Args({V3(0, 1, 0).get()})).get()),
            "[Vec3D [0, 0, 1]]");
  EXPECT_EQ(Describe(CKVVec3D::Create(m_pPool)->BuiltinQuery_unitize(Args({})).get()), "[Vec3D [0, 0, 0]]");
  EXPECT_EQ(Describe(CKVVec3D::Create(m_pPool, CZTVec3D(0, 3, 4))->BuiltinQuery_unitize(Args({})).get()),
            "[Vec3D [0, 0.600000023842, 0.800000011921]]");
}

TEST_F(VectorTest, PropertiesAndTheirRefusals) {
  auto lvVec = V2(3, 4);
  EXPECT_EQ(FloatOf(CKVVec2D::CKVVec2D_GetBuiltinPropValueMagnitude(m_pPool, lvVec.get()).get()), 5.0f);
  EXPECT_EQ(FloatOf(CKVVec2D::CKVVec2D_GetBuiltinPropValueMagsqr(m_pPool, lvVec.get()).get()), 25.0f);
  EXPECT_EQ(FloatOf(CKVVec3D::CKVVec3D_GetBuiltinPropValueZ(m_pPool, V3(1, 2, 3).get()).get()), 3.0f);
  LogCapture capture;
  EXPECT_TRUE(IsNotImplemented(CKVVec2D::CKVVec2D_GetBuiltinPropValueX(m_pPool, Int(1).get()).get()));
  EXPECT_TRUE(capture.Contains("Only valid on 2D Vectors."));
  EXPECT_TRUE(IsNotImplemented(CKVVec3D::CKVVec3D_GetBuiltinPropValueX(m_pPool, V2(1, 2).get()).get()));
  EXPECT_TRUE(capture.Contains("Only valid on 3D Vectors."));
}

TEST_F(VectorTest, PropertyRefusalsNameTheGetterThatRefused) {
  struct Case {
    KeltorPtr<CKeltorValue> (*pfnGet)(CKeltorPool*, CKeltorValue*);
    const char* szFunction;
    const char* szFile;
  };
  const Case arrCases[] = {
      {&CKVVec2D::CKVVec2D_GetBuiltinPropValueMagsqr, "CKVVec2D::CKVVec2D_GetBuiltinPropValueMagsqr", "CKVVec2D"},
      {&CKVVec3D::CKVVec3D_GetBuiltinPropValueY, "CKVVec3D::CKVVec3D_GetBuiltinPropValueY", "CKVVec3D"},
  };
  for (const Case& c : arrCases) {
    SCOPED_TRACE(c.szFunction);
    LogCapture capture;
    EXPECT_TRUE(IsNotImplemented(c.pfnGet(m_pPool, Int(1).get()).get()));
    EXPECT_EQ(c.pfnGet(nullptr, Int(1).get()), nullptr);
    const std::vector<LogRecord> records = capture.Records();
    ASSERT_EQ(records.size(), 2u);
    for (const LogRecord& record : records) {
      EXPECT_EQ(record.strFunction, c.szFunction) << record.strText;
      EXPECT_EQ(record.strFile, c.szFile) << record.strText;
    }
  }
}

TEST_F(VectorTest, EqualityHashAndConversions) {
  EXPECT_TRUE(V2(0, 0)->Equals(V2(-0.0f, 0).get()));
  EXPECT_EQ(V2(0, 0)->GetHashCode(), 0);
  EXPECT_EQ(static_cast<uint32_t>(V2(-0.0f, 0)->GetHashCode()), 0x80000000u);
  EXPECT_EQ(static_cast<uint32_t>(V2(1, 2)->GetHashCode()), 0x7F800000u);
  EXPECT_EQ(static_cast<uint32_t>(V3(1, 2, 3)->GetHashCode()), 0xBFC00000u);
  auto lvNaN = V2(std::nanf(""), 0);
  EXPECT_FALSE(lvNaN->Equals(lvNaN.get()));
  EXPECT_TRUE(IsNotImplemented(V2(1, 2)->LessThan(V2(3, 4).get())));

  EXPECT_EQ(Describe(V2(1, 2)->ConvertTo(Type<CKVVec3D>(), nullptr).get()), "[Vec3D [1, 2, 0]]");
  EXPECT_EQ(Describe(V3(1, 2, 3)->ConvertTo(Type<CKVVec2D>(), nullptr).get()), "[Vec2D [1, 2]]");
  EXPECT_TRUE(IsNotImplemented(V2(1, 2)->ConvertTo(Type<CKVInt>(), nullptr).get()));
  EXPECT_TRUE(IsNotImplemented(V3(1, 2, 3)->ConvertTo(Type<CKVInt>(), nullptr).get()));
}

}  // namespace
}  // namespace zt::test
