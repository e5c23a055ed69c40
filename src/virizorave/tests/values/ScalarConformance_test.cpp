// One suite over the scalar values for what they all promise: a value's text parses back through its
// type to the same value (and the same stream bits), and values that are equal hash alike, so that a
// map finds a key by any equal value of its type. The stream form has its own table
// (io/ValueStreamGolden_test.cpp).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "virizorave/core/KeltorValueInterfaces.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/tests/ValueTestSupport.h"
#include "virizorave/values/CKVColor.h"
#include "virizorave/values/CKVDate.h"
#include "virizorave/values/CKVDateDuration.h"
#include "virizorave/values/CKVDateTime.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVFrustum.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVInt64.h"
#include "virizorave/values/CKVTimeDuration.h"
#include "virizorave/values/CKVVec2D.h"
#include "virizorave/values/CKVVec3D.h"

namespace zt::test {
namespace {

using Maker = KeltorValuePtr (*)(CKeltorPool*);

// A value and the text it prints as; the text must parse back through the type to the same value.
struct TextRow {
  const char* szName;
  const char* szType;
  Maker pfMake;
  const char* szText;
};

// clang-format off
const TextRow kTextRows[] = {
    {"int_negative",   "int",   [](CKeltorPool* p) -> KeltorValuePtr { return CKVInt::Create(p, -42); }, "-42"},
    {"int_min",        "int",   [](CKeltorPool* p) -> KeltorValuePtr { return CKVInt::Create(p, INT32_MIN); }, "-2147483648"},
    {"int64_min",      "int64", [](CKeltorPool* p) -> KeltorValuePtr { return CKVInt64::Create(p, INT64_MIN); },
                                "-9223372036854775808"},
    {"int64_big",      "int64", [](CKeltorPool* p) -> KeltorValuePtr { return CKVInt64::Create(p, int64_t{1} << 40); },
                                "1099511627776"},
    {"float_whole",    "float", [](CKeltorPool* p) -> KeltorValuePtr { return CKVFloat::Create(p, 3.0f); }, "3.0"},
    {"float_tenth",    "float", [](CKeltorPool* p) -> KeltorValuePtr { return CKVFloat::Create(p, 0.1f); }, "0.10000000149"},
    {"float_minus_zero", "float", [](CKeltorPool* p) -> KeltorValuePtr { return CKVFloat::Create(p, -0.0f); }, "-0.0"},
    {"float_large",    "float", [](CKeltorPool* p) -> KeltorValuePtr { return CKVFloat::Create(p, 1e20f); },
                                "100000002004087734272.0"},
    {"string",         "String", [](CKeltorPool* p) -> KeltorValuePtr { return p->GetString("a b, c"); }, "a b, c"},
    {"string_empty",   "String", [](CKeltorPool* p) -> KeltorValuePtr { return p->GetString(""); }, ""},
    {"bool_true",      "bool",  [](CKeltorPool* p) -> KeltorValuePtr { return KeltorValuePtr(p->GetTrue()); }, "true"},
    {"bool_false",     "bool",  [](CKeltorPool* p) -> KeltorValuePtr { return KeltorValuePtr(p->GetFalse()); }, "false"},
    {"color",          "Color", [](CKeltorPool* p) -> KeltorValuePtr {
                                  return CKVColor::Create(p, CColor(1.0f, 0.0f, 204.0f / 255.0f, 128.0f / 255.0f)); },
                                "#FF00CC80"},
    {"date",           "Date",  [](CKeltorPool* p) -> KeltorValuePtr {
                                  CDate objDate;
                                  CDate::CreateFromYearMonthDay(2000, 2, 29, &objDate);
                                  return CKVDate::Create(p, objDate); }, "02/29/2000"},
    {"datetime",       "DateTime", [](CKeltorPool* p) -> KeltorValuePtr {
                                  return CKVDateTime::Create(p, int64_t{1367935389250000}); }, "2013-05-07 14:03:09.250000"},
    {"dateduration",   "DateDuration", [](CKeltorPool* p) -> KeltorValuePtr {
                                  return CKVDateDuration::Create(p, CDateDuration(-3)); }, "-3 days"},
    {"timeduration",   "TimeDuration", [](CKeltorPool* p) -> KeltorValuePtr {
                                  return CKVTimeDuration::Create(p, -5400000000); }, "-01:30:00"},
    {"vec2_bits",      "Vec2D", [](CKeltorPool* p) -> KeltorValuePtr { return CKVVec2D::Create(p, CZTVec2D(0.1f, 2.0f)); },
                                "[0.10000000149, 2]"},
    {"vec3",           "Vec3D", [](CKeltorPool* p) -> KeltorValuePtr {
                                  return CKVVec3D::Create(p, CZTVec3D(-1.5f, 0.0f, 1e6f)); }, "[-1.5, 0, 1000000]"},
    {"frustum",        "Frustum", [](CKeltorPool* p) -> KeltorValuePtr {
                                  return CKVFrustum::Create(p, CFrustum(-0.1f, 0.1f, 0.075f, -0.075f, 0.1f, 5000.5f)); },
                                "[-0.10000000149, 0.10000000149, 0.0750000029802, -0.0750000029802, 0.10000000149, 5000.5]"},
};
// clang-format on

void PrintTo(const TextRow& row, std::ostream* pOut) { *pOut << row.szName; }

class ScalarTest : public PoolTest {
 protected:
  void SetUp() override { StartPool<>(); }

  std::string TextOf(CKeltorValue* lvValue) {
    KeltorPtr<CKVString> lvText = keltor::ToValueString(lvValue, CParseContext(m_pPool));
    return lvText ? lvText->GetChars() : "<none>";
  }
  // The stream bytes of a value whose type streams; empty for the others.
  std::vector<uint8_t> Bits(CKeltorValue* lvValue) {
    CKeltorStream_Write stream(m_pPool);
    if (lvValue->GetInterface<CKeltorAsymmetricStreamingInterface>()) {
      EXPECT_TRUE(keltor::WriteToStream(lvValue, stream));
    } else if (lvValue->GetInterface<CKeltorStreamingInterface>()) {
      EXPECT_TRUE(keltor::ApplyStream(lvValue, stream));
    }
    return stream.GetBytes();
  }
};

class ScalarTextTest : public ScalarTest, public ::testing::WithParamInterface<TextRow> {};

TEST_P(ScalarTextTest, TheTextParsesBackToTheSameValue) {
  const TextRow& row = GetParam();
  KeltorValuePtr lvValue = row.pfMake(m_pPool);
  ASSERT_NE(lvValue, nullptr);
  CKVType* lvType = m_fixture.Type(row.szType);
  ASSERT_EQ(lvValue->GetType(), lvType);
  EXPECT_EQ(TextOf(lvValue.get()), row.szText);

  LogCapture capture;
  KeltorValuePtr lvParsed = lvType->FromValueString(CParseContext(m_pPool), m_pPool->GetString(row.szText).get());
  ASSERT_NE(lvParsed, nullptr) << ::testing::PrintToString(capture.Texts());
  EXPECT_EQ(lvParsed->GetType(), lvType);
  EXPECT_TRUE(lvParsed->Equals(lvValue.get())) << CKeltorValue::SafeToDebugString(lvParsed.get());
  EXPECT_EQ(Bits(lvParsed.get()), Bits(lvValue.get())) << "the same bits, not only an equal value";
  EXPECT_EQ(TextOf(lvParsed.get()), row.szText);
  EXPECT_TRUE(capture.Records().empty()) << ::testing::PrintToString(capture.Texts());
}

INSTANTIATE_TEST_SUITE_P(Rows, ScalarTextTest, ::testing::ValuesIn(kTextRows),
                         [](const ::testing::TestParamInfo<TextRow>& info) { return std::string(info.param.szName); });

// Groups of values made apart from one another that must all be equal; values of one type from
// different groups may or may not be equal. Vectors and frustums are left out of the signed-zero
// groups: they are equal to their negative-zero twins but hash the sign bit (their class tests pin it).
struct EqualGroup {
  const char* szName;
  std::vector<Maker> makers;
};

// clang-format off
const EqualGroup kEqualGroups[] = {
    {"int beyond the shared ones", {[](CKeltorPool* p) -> KeltorValuePtr { return CKVInt::Create(p, 5000); },
                                    [](CKeltorPool* p) -> KeltorValuePtr { return CKVInt::Create(p, 5000); }}},
    {"int shared",   {[](CKeltorPool* p) -> KeltorValuePtr { return CKVInt::Create(p, -7); },
                      [](CKeltorPool* p) -> KeltorValuePtr { return CKVInt::Create(p, -7); }}},
    {"int64",        {[](CKeltorPool* p) -> KeltorValuePtr { return CKVInt64::Create(p, (int64_t{3} << 32) + 5); },
                      [](CKeltorPool* p) -> KeltorValuePtr { return CKVInt64::Create(p, (int64_t{3} << 32) + 5); }}},
    {"int64 small",  {[](CKeltorPool* p) -> KeltorValuePtr { return CKVInt64::Create(p, 5); }}},
    {"float zeros",  {[](CKeltorPool* p) -> KeltorValuePtr { return CKVFloat::Create(p, 0.0f); },
                      [](CKeltorPool* p) -> KeltorValuePtr { return CKVFloat::Create(p, -0.0f); }}},
    {"float",        {[](CKeltorPool* p) -> KeltorValuePtr { return CKVFloat::Create(p, 1.5f); },
                      [](CKeltorPool* p) -> KeltorValuePtr { return CKVFloat::Create(p, 1.5f); }}},
    {"string",       {[](CKeltorPool* p) -> KeltorValuePtr { return p->GetString("abc"); },
                      [](CKeltorPool* p) -> KeltorValuePtr { return p->GetString(std::string("ab").append("c").c_str()); }}},
    {"bool",         {[](CKeltorPool* p) -> KeltorValuePtr { return KeltorValuePtr(p->GetBool(true)); },
                      [](CKeltorPool* p) -> KeltorValuePtr { return KeltorValuePtr(p->GetTrue()); }}},
    {"colour quantised alike", {[](CKeltorPool* p) -> KeltorValuePtr { return CKVColor::Create(p, CColor(0.497f, 0, 0, 1)); },
                                [](CKeltorPool* p) -> KeltorValuePtr { return CKVColor::Create(p, CColor(0.499f, 0, 0, 1)); }}},
    {"colour",       {[](CKeltorPool* p) -> KeltorValuePtr { return CKVColor::Create(p, CColor(1, 1, 1, 1)); }}},
    {"date",         {[](CKeltorPool* p) -> KeltorValuePtr { return CKVDate::Create(p, CDate(137516)); },
                      [](CKeltorPool* p) -> KeltorValuePtr { return CKVDate::Create(p, CDate(137516)); }}},
    {"datetime",     {[](CKeltorPool* p) -> KeltorValuePtr { return CKVDateTime::Create(p, int64_t{1000001}); },
                      [](CKeltorPool* p) -> KeltorValuePtr { return CKVDateTime::Create(p, int64_t{1000001}); }}},
    {"dateduration", {[](CKeltorPool* p) -> KeltorValuePtr { return CKVDateDuration::Create(p, CDateDuration(30)); },
                      [](CKeltorPool* p) -> KeltorValuePtr { return CKVDateDuration::Create(p, CDateDuration(30)); }}},
    {"timeduration", {[](CKeltorPool* p) -> KeltorValuePtr { return CKVTimeDuration::Create(p, 5400000000); },
                      [](CKeltorPool* p) -> KeltorValuePtr { return CKVTimeDuration::Create(p, 5400000000); }}},
    {"vec2",         {[](CKeltorPool* p) -> KeltorValuePtr { return CKVVec2D::Create(p, CZTVec2D(1, 2)); },
                      [](CKeltorPool* p) -> KeltorValuePtr { return CKVVec2D::Create(p, CZTVec2D(1, 2)); }}},
    {"vec2 swapped", {[](CKeltorPool* p) -> KeltorValuePtr { return CKVVec2D::Create(p, CZTVec2D(2, 1)); }}},
    {"vec3",         {[](CKeltorPool* p) -> KeltorValuePtr { return CKVVec3D::Create(p, CZTVec3D(1, 2, 3)); },
                      [](CKeltorPool* p) -> KeltorValuePtr { return CKVVec3D::Create(p, CZTVec3D(1, 2, 3)); }}},
    {"frustum",      {[](CKeltorPool* p) -> KeltorValuePtr { return CKVFrustum::Create(p); },
                      [](CKeltorPool* p) -> KeltorValuePtr { return CKVFrustum::Create(p, CFrustum(-1, 1, 1, -1, 1, 1000)); }}},
};
// clang-format on

TEST_F(ScalarTest, EqualValuesHashAlike) {
  struct Made {
    const char* szGroup;
    KeltorValuePtr lvValue;
  };
  std::vector<Made> vecAll;
  for (const EqualGroup& group : kEqualGroups) {
    SCOPED_TRACE(group.szName);
    std::vector<KeltorValuePtr> vecGroup;
    for (Maker pfMake : group.makers) vecGroup.push_back(pfMake(m_pPool));
    for (const KeltorValuePtr& lv : vecGroup) {
      ASSERT_NE(lv, nullptr);
      EXPECT_TRUE(lv->Equals(vecGroup.front().get())) << "the group's premise: its values are equal";
      vecAll.push_back({group.szName, lv});
    }
  }
  // Across the groups too: any two equal values of one type.
  for (const Made& a : vecAll) {
    for (const Made& b : vecAll) {
      if (a.lvValue->GetType() != b.lvValue->GetType() || !a.lvValue->Equals(b.lvValue.get())) continue;
      EXPECT_EQ(a.lvValue->GetHashCode(), b.lvValue->GetHashCode())
          << a.szGroup << " / " << b.szGroup << ": " << CKeltorValue::SafeToDebugString(a.lvValue.get()) << " and "
          << CKeltorValue::SafeToDebugString(b.lvValue.get());
    }
  }
}

}  // namespace
}  // namespace zt::test
