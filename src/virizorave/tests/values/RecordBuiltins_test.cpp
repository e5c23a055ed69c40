// The built-ins of the record values as scripts reach them: the member is read on a value (or a
// type) by name and, for a query or a method, the bound wrapper that comes back is called.
#include <string>
#include <vector>

#include "virizorave/tests/values/RecordValueTestSupport.h"
#include "virizorave/callables/CKVBoundMethod.h"
#include "virizorave/callables/CKVBoundQuery.h"
#include "virizorave/core/CKeltorMethodInterface.h"
#include "virizorave/core/CKeltorPropListInterface.h"

namespace zt::test {
namespace {

enum class EKind { Property, Query, Method };

struct MemberCase {
  const char* szName;
  EKind eKind;
  std::vector<KeltorPtr<CKeltorValue>> vecArgs;
  // The result's debug text, or the error's message.
  std::string strExpected;
};

class RecordBuiltinsTest : public RecordsTest {
 protected:
  KeltorPtr<CKeltorValue> Member(CKeltorValue* lvSelf, const char* szName) const {
    return lvSelf->GetInstancePropValue(m_pPool->GetPropName(szName).get());
  }
  static CKeltorArray ArgsOf(CKeltorPool* pPool, const std::vector<KeltorPtr<CKeltorValue>>& vecArgs) {
    CKeltorArray arrArgs(pPool, static_cast<int32_t>(vecArgs.size()));
    for (std::size_t i = 0; i < vecArgs.size(); ++i) arrArgs[static_cast<int32_t>(i)] = vecArgs[i];
    return arrArgs;
  }

  // x.name the way a script reads it; x.name(args) for queries and methods.
  void ExpectMembers(const KeltorPtr<CKeltorValue>& lvSelf, const std::vector<MemberCase>& vecCases) const {
    for (const MemberCase& rCase : vecCases) {
      SCOPED_TRACE(rCase.szName);
      KeltorPtr<CKeltorValue> lvMember = Member(lvSelf.get(), rCase.szName);
      ASSERT_TRUE(lvMember);
      KeltorPtr<CKeltorValue> lvResult = lvMember;
      if (rCase.eKind == EKind::Query) {
        EXPECT_NE(KeltorCast<CKVBoundQuery>(lvMember.get()), nullptr) << Describe(lvMember.get());
      } else if (rCase.eKind == EKind::Method) {
        EXPECT_NE(KeltorCast<CKVBoundMethod>(lvMember.get()), nullptr) << Describe(lvMember.get());
        EXPECT_EQ(KeltorCast<CKVBoundQuery>(lvMember.get()), nullptr);
      }
      if (rCase.eKind != EKind::Property) {
        LogCapture quiet;
        lvResult = keltor::Call(lvMember.get(), nullptr, nullptr, ArgsOf(m_pPool, rCase.vecArgs));
      }
      EXPECT_EQ(Describe(lvResult.get()), rCase.strExpected);
    }
  }

  KeltorPtr<CKeltorValue> V2(float x, float y) const { return CKVVec2D::Create(m_pPool, CZTVec2D(x, y)); }
  KeltorPtr<CKeltorValue> V3(float x, float y, float z) const { return CKVVec3D::Create(m_pPool, CZTVec3D(x, y, z)); }
  KeltorPtr<CKeltorValue> Date(int y, int m, int d) const {
    return CKVDate::Constructor(m_pPool, Type<CKVDate>(), Args({Int(y).get(), Int(m).get(), Int(d).get()}));
  }
  KeltorPtr<CKeltorValue> DateTime(int y, int m, int d) const {
    return CKVDateTime::Constructor(m_pPool, Type<CKVDateTime>(), Args({Int(y).get(), Int(m).get(), Int(d).get()}));
  }
};

// Each component differs from the others, so a name bound to the wrong getter shows.
TEST_F(RecordBuiltinsTest, ColourChannels) {
  ExpectMembers(CKVColor::Create(m_pPool, CColor(0.25f, 0.5f, 0.75f, 1.0f)),
                {
                    {"r", EKind::Property, {}, "[float 0.250000]"},
                    {"g", EKind::Property, {}, "[float 0.500000]"},
                    {"b", EKind::Property, {}, "[float 0.750000]"},
                    {"a", EKind::Property, {}, "[float 1.000000]"},
                });
}

TEST_F(RecordBuiltinsTest, DateAndDateTimeParts) {
  ExpectMembers(Date(1936, 2, 3), {
                                      {"year", EKind::Property, {}, "[int 1936]"},
                                      {"month", EKind::Property, {}, "[int 2]"},
                                      {"day", EKind::Property, {}, "[int 3]"},
                                      {"monthString", EKind::Property, {}, "[String 'Feb']"},
                                  });
  ExpectMembers(DateTime(2004, 11, 27), {
                                            {"year", EKind::Property, {}, "[int 2004]"},
                                            {"month", EKind::Property, {}, "[int 11]"},
                                            {"day", EKind::Property, {}, "[int 27]"},
                                        });
  // A date-time has no month name.
  EXPECT_EQ(Member(DateTime(2004, 11, 27).get(), "monthString"), nullptr);
}

TEST_F(RecordBuiltinsTest, TimeDurationComponents) {
  // -1 h 2 min 3.456 s: every component has its own value and sign.
  const int64_t n64Micros = -(3600000000LL + 2 * 60000000LL + 3456000LL);
  ExpectMembers(CKVTimeDuration::Create(m_pPool, n64Micros),
                {
                    {"hours", EKind::Property, {}, "[int -1]"},
                    {"minutes", EKind::Property, {}, "[int -2]"},
                    {"seconds", EKind::Property, {}, "[int -3]"},
                    {"milliseconds", EKind::Property, {}, "[int -456]"},
                    {"totalSeconds", EKind::Property, {}, "[int -3723]"},
                    {"totalMilliseconds", EKind::Property, {}, "[int64 -3723456]"},
                    {"floatSeconds", EKind::Property, {}, "[float -3723.456055]"},
                });
}

TEST_F(RecordBuiltinsTest, Vec2DPropertiesAndQueries) {
  ExpectMembers(
      V2(3, 4),
      {
          {"x", EKind::Property, {}, "[float 3.000000]"},
          {"y", EKind::Property, {}, "[float 4.000000]"},
          {"magnitude", EKind::Property, {}, "[float 5.000000]"},
          {"magsqr", EKind::Property, {}, "[float 25.000000]"},
          {"scale", EKind::Query, {Int(2)}, "[Vec2D [6, 8]]"},
          {"scale", EKind::Query, {}, "Usage: Vec2D.scale(amount) - Got 0 args when expecting exactly 1"},
          {"cross", EKind::Query, {V2(1, 2)}, "[float 2.000000]"},
          {"dot", EKind::Query, {Str("[1, 2]")}, "[float 11.000000]"},
          {"dot", EKind::Query, {Int(1)}, "Usage: Vec2D.dot(otherVec) - [int 1] cannot be converted to a Vec2D."},
          {"unitize", EKind::Query, {}, "[Vec2D [0.600000023842, 0.800000011921]]"},
          {"unitize", EKind::Query, {Int(1)}, "Usage: Vec2D.unitize() - Takes exactly 0 arguments."},
      });
  EXPECT_EQ(Member(V2(3, 4).get(), "z"), nullptr);
}

TEST_F(RecordBuiltinsTest, Vec3DPropertiesAndQueries) {
  ExpectMembers(V3(2, 3, 6),
                {
                    {"x", EKind::Property, {}, "[float 2.000000]"},
                    {"y", EKind::Property, {}, "[float 3.000000]"},
                    {"z", EKind::Property, {}, "[float 6.000000]"},
                    {"magnitude", EKind::Property, {}, "[float 7.000000]"},
                    {"magsqr", EKind::Property, {}, "[float 49.000000]"},
                    {"scale", EKind::Query, {Float(0.5f)}, "[Vec3D [1, 1.5, 3]]"},
                    {"cross", EKind::Query, {V3(1, 0, 0)}, "[Vec3D [0, 6, -3]]"},
                    {"dot", EKind::Query, {V2(1, 1)}, "[float 5.000000]"},
                    {"dot",
                     EKind::Query,
                     {V3(1, 1, 1), V3(1, 1, 1)},
                     "Usage: Vec3D.dot(otherVec) - Got 2 args when expecting exactly 1"},
                    {"unitize", EKind::Query, {}, "[Vec3D [0.285714298487, 0.428571432829, 0.857142865658]]"},
                });
}

TEST_F(RecordBuiltinsTest, RandomEngineMethodsDrawFromTheEngine) {
  // A script's draws advance the engine exactly as the same native draws do.
  KeltorPtr<CKVRandomEngine> lvScript = CKVRandomEngine::Create(m_pPool, 1234);
  KeltorPtr<CKVRandomEngine> lvNative = CKVRandomEngine::Create(m_pPool, 1234);
  const std::string strInt = "[int " + std::to_string(lvNative->GetRandomIntInRangeImpl(-50, 50)) + "]";
  const std::string strInt64 =
      "[int64 " + std::to_string(lvNative->GetRandomInt64InRangeImpl(-(1LL << 40), 1LL << 40)) + "]";
  const float fInRange = lvNative->GetRandomFloatInRangeImpl(2.0f, 4.0f);
  const float fUnit = lvNative->GetRandomFloatImpl();
  auto floatText = [this](float f) { return Describe(Float(f).get()); };
  ExpectMembers(lvScript,
                {
                    {"getRandomIntInRange", EKind::Method, {Int(-50), Int(50)}, strInt},
                    {"getRandomInt64InRange", EKind::Method, {Int64(-(1LL << 40)), Int64(1LL << 40)}, strInt64},
                    {"getRandomFloatInRange", EKind::Method, {Float(2), Int(4)}, floatText(fInRange)},
                    {"getRandomFloat", EKind::Method, {}, floatText(fUnit)},
                    // Refused calls draw nothing.
                    {"getRandomFloat", EKind::Method, {Int(1)}, "Usage: Random.getRandomFloat() - Takes no arguments."},
                    {"getRandomIntInRange",
                     EKind::Method,
                     {Int(1)},
                     "Usage: Random.getRandomIntInRange(nMin,nMax) - Got 1 args when expecting exactly 2"},
                    {"getRandomInt64InRange",
                     EKind::Method,
                     {Int(1), V2(1, 2)},
                     "Usage: Random.getRandomInt64InRange(n64Min,n64Max) - Failed to convert one of the two "
                     "arguments."},
                });
  EXPECT_EQ(lvScript->GetState(), lvNative->GetState());
}

TEST_F(RecordBuiltinsTest, FloatFormatNumberQuery) {
  ExpectMembers(
      Float(-1234.5678f),
      {
          {"formatNumber", EKind::Query, {}, "[String '-1235']"},
          {"formatNumber", EKind::Query, {Int(2), KeltorPtr<CKeltorValue>(m_pPool->GetTrue())}, "[String '-1,234.57']"},
          {"formatNumber",
           EKind::Query,
           {Str("two")},
           "Usage: number.formatNumber(numDecimals=0, useCommas=false) - Called on "
           "[float -1234.567749] with non-int numDecimals=[String 'two']."},
      });
}

TEST_F(RecordBuiltinsTest, TypePropertiesAreReadOnTheType) {
  struct TypePropCase {
    CKVType* lvType;
    const char* szName;
    std::string strExpected;
  };
  CKVType* lvFloatType = m_pPool->GetRegisteredType<CKVFloat>();
  CKVType* lvDurationType = Type<CKVTimeDuration>();
  const TypePropCase arrCases[] = {
      {lvFloatType, "pi", "[float 3.141593]"},
      {lvFloatType, "e", "[float 2.718282]"},
      {lvDurationType, "hour", "[TimeDuration 01:00:00]"},
      {lvDurationType, "minute", "[TimeDuration 00:01:00]"},
      {lvDurationType, "second", "[TimeDuration 00:00:01]"},
      {lvDurationType, "millisecond", "[TimeDuration 00:00:00.001000]"},
  };
  for (const TypePropCase& rCase : arrCases) {
    SCOPED_TRACE(rCase.szName);
    KeltorPtr<CKVString> lvName = m_pPool->GetPropName(rCase.szName);
    EXPECT_TRUE(keltor::HasPropValue(rCase.lvType, lvName.get()));
    EXPECT_EQ(Describe(rCase.lvType->GetInstancePropValue(lvName.get()).get()), rCase.strExpected);
  }
  EXPECT_EQ(FloatOf(keltor::GetPropValue(lvFloatType, m_pPool->GetPropName("pi").get()).get()), CKVFloat::kPi);
  EXPECT_EQ(IntOf(keltor::GetPropValue(lvDurationType, m_pPool->GetPropName("hour").get())
                      ->GetInstancePropValue(m_pPool->GetPropName("totalSeconds").get())
                      .get()),
            3600);
  // Instance properties are no properties of the type value.
  EXPECT_FALSE(keltor::HasPropValue(lvDurationType, m_pPool->GetPropName("hours").get()));
}

TEST_F(RecordBuiltinsTest, TupleSizeNamesAreTheTypesNamesByID) {
  CKVType* lvTupleType = Type<CKVTuple>();
  EXPECT_EQ(lvTupleType->GetPropNameByID(CKVTuple::kPropID_length), m_pPool->GetPropName("length").get());
  EXPECT_EQ(lvTupleType->GetPropNameByID(CKVTuple::kPropID_size), m_pPool->GetPropName("size").get());

  // Every empty tuple is the pool's one.
  ASSERT_NE(m_pPool->GetEmptyTuple(), nullptr);
  EXPECT_EQ(CKVTuple::Create(m_pPool, 0).get(), m_pPool->GetEmptyTuple());

  KeltorPtr<CKVTuple> lvTuple = CKVTuple::Create(m_pPool, 3);
  EXPECT_EQ(IntOf(Member(lvTuple.get(), "length").get()), 3);
  EXPECT_EQ(IntOf(Member(lvTuple.get(), "size").get()), 3);
  EXPECT_EQ(IntOf(Member(CKVTuple::Create(m_pPool, 0).get(), "size").get()), 0);
  for (const char* szName : {"color", "Length", "sizes"}) {
    SCOPED_TRACE(szName);
    EXPECT_FALSE(keltor::HasPropValue(lvTuple.get(), m_pPool->GetPropName(szName).get()));
    EXPECT_EQ(Member(lvTuple.get(), szName), nullptr);
  }
}

TEST_F(RecordBuiltinsTest, BuiltinsCalledOnAValueOfAnotherTypeAreRefused) {
  struct WrongSelfCase {
    CKVType* lvType;
    const char* szName;
    KeltorPtr<CKeltorValue> lvWrongSelf;
    // What the call gives, and a line the refusal logs.
    std::string strExpected;
    std::string strLogged;
  };
  const std::string strNotImplemented = Describe(m_pPool->GetNotImplemented());
  KeltorPtr<CKeltorValue> lvInt = Int(7);
  const WrongSelfCase arrCases[] = {
      {Type<CKVColor>(), "g", lvInt, strNotImplemented, "Only valid on colors."},
      {Type<CKVDate>(), "monthString", DateTime(2000, 1, 1), strNotImplemented, "Only valid on dates."},
      {Type<CKVDateTime>(), "day", Date(2000, 1, 1), strNotImplemented, "lvDateTime is NULL"},
      {Type<CKVTimeDuration>(), "floatSeconds", lvInt, strNotImplemented, "lvTimeDuration is NULL in "},
      {Type<CKVVec2D>(), "magnitude", V3(1, 2, 3), strNotImplemented, "Only valid on 2D Vectors."},
      {Type<CKVVec3D>(), "z", V2(1, 2), strNotImplemented, "Only valid on 3D Vectors."},
      {Type<CKVVec3D>(), "dot", V2(1, 2), "Usage: Vec3D.dot(otherVec) - Called with invalid self [Vec2D [1, 2]]", ""},
      {Type<CKVRandomEngine>(), "getRandomFloat", lvInt,
       "Usage: Random.getRandomFloat() - Called with invalid self [int 7]", ""},
  };
  for (const WrongSelfCase& rCase : arrCases) {
    SCOPED_TRACE(rCase.szName);
    KeltorPtr<CKeltorValue> lvBuiltin = rCase.lvType->GetBuiltinPropValue(m_pPool->GetPropName(rCase.szName).get());
    ASSERT_TRUE(lvBuiltin);
    LogCapture capture;
    KeltorPtr<CKeltorValue> lvResult = keltor::Call(lvBuiltin.get(), rCase.lvWrongSelf.get(), nullptr, CKeltorArray());
    EXPECT_EQ(Describe(lvResult.get()), rCase.strExpected);
    if (!rCase.strLogged.empty()) {
      EXPECT_EQ(CountLinesWith(capture, rCase.strLogged), 1u);
    }
  }
}

TEST_F(RecordBuiltinsTest, RecordTypesWithoutBuiltinsAnswerOnlyTheUniversals) {
  // Durations in days and frusta carry no names of their own; "type" still comes from the pool.
  KeltorPtr<CKeltorValue> lvDays = CKVDateDuration::Create(m_pPool, CDateDuration(3));
  KeltorPtr<CKeltorValue> lvFrustum = CKVFrustum::Create(m_pPool);
  for (const char* szName : {"days", "day", "left", "near", "x"}) {
    SCOPED_TRACE(szName);
    EXPECT_EQ(Member(lvDays.get(), szName), nullptr);
    EXPECT_EQ(Member(lvFrustum.get(), szName), nullptr);
  }
  EXPECT_EQ(Member(lvFrustum.get(), "type").get(), Type<CKVFrustum>());
}

}  // namespace
}  // namespace zt::test
