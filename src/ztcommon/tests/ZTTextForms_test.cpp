#include "ztcommon/ZTTextForms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "ztcommon/CStopwatch.h"
#include "ztcommon/CStringStateParser.h"

TEST(NumberText, FormatsAsPrintfWouldInTheCLocale) {
  const struct {
    double dValue;
    int nSignificant;
    const char* szExpected;
  } cases[] = {
      {1.0, 6, "1"},           {2.5, 6, "2.5"},           {-3.0, 12, "-3"},
      {1e20, 6, "1e+20"},      {0.0001, 6, "0.0001"},     {1e-5, 6, "1e-05"},
      {123456789.0, 6, "1.23457e+08"}, {static_cast<float>(0.1), 12, "0.10000000149"},
  };
  for (const auto& c : cases) EXPECT_EQ(zt_FormatFloat(c.dValue, c.nSignificant), c.szExpected) << c.dValue;

  EXPECT_EQ(zt_FormatFixed(1.0, 6, 3), " 1.000");
  EXPECT_EQ(zt_FormatFixed(-12.3456, 6, 3), "-12.346");
  EXPECT_EQ(zt_FormatFixed(0.0, 6, 3), " 0.000");
  EXPECT_EQ(zt_FormatFixed(1234.5, 6, 3), "1234.500");
}

TEST(NumberText, ScanReadsTheLongestNumberLikeScanf) {
  const struct {
    const char* szText;
    bool bRead;
    float fValue;
    std::size_t nConsumed;
  } cases[] = {
      {"1.5,", true, 1.5f, 3},  {"  -2e3]", true, -2000.0f, 6}, {"+.25", true, 0.25f, 4},
      {"7", true, 7.0f, 1},     {"abc", false, 0.0f, 0},        {"", false, 0.0f, 0},
      {"+-1", false, 0.0f, 0},  {"1e999", true, std::numeric_limits<float>::infinity(), 5},
  };
  for (const auto& c : cases) {
    const char* p = c.szText;
    float fValue = -99.0f;
    EXPECT_EQ(zt_ScanFloat(p, fValue), c.bRead) << c.szText;
    EXPECT_EQ(fValue, c.bRead ? c.fValue : -99.0f) << c.szText;
    EXPECT_EQ(static_cast<std::size_t>(p - c.szText), c.nConsumed) << c.szText;
  }
}

TEST(BoolText, CaseInsensitiveTrueOnly) {
  const struct {
    const char* szText;
    bool bValue;
    int32_t nBegins;
  } cases[] = {
      {"true", true, 4},   {"TRUE", true, 4},   {"True", true, 4},  {"false", false, 5},
      {"False)", false, 5}, {"yes", false, 0},   {"1", false, 0},    {"true ", false, 4},
      {"t", false, 0},     {"", false, 0},      {"truex", false, 4}, {"fals", false, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BoolFromString(c.szText), c.bValue) << c.szText;
    EXPECT_EQ(BoolBeginsString(c.szText), c.nBegins) << c.szText;
  }
  EXPECT_EQ(BoolToString(true), "true");
  EXPECT_EQ(BoolToString(false), "false");
}

TEST(ColorText, WritesEightBitHexChannels) {
  const struct {
    CColor color;
    const char* szExpected;
  } cases[] = {
      {CColor(1, 0, 0.5f, 1), "#FF007FFF"},
      {CColor(), "#FFFFFFFF"},
      {CColor(0, 0, 0, 0), "#00000000"},
      {CColor(-0.001f, 0.999f, 0.0039f, 0.00391f), "#00FF0001"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.color.ToString(), c.szExpected);
}

TEST(ColorText, ReadsHexChannelsAndZeroesWhatIsMissing) {
  CColor color;
  color.FromString("#FF00807f");
  EXPECT_FLOAT_EQ(color.r, 255 / 255.99998f);
  EXPECT_FLOAT_EQ(color.g, 0.0f);
  EXPECT_FLOAT_EQ(color.b, 128 / 255.99998f);
  EXPECT_FLOAT_EQ(color.a, 127 / 255.99998f);
  EXPECT_EQ(color.ToString(), "#FF00807F");

  color.FromString("#FF");
  EXPECT_EQ(color.ToString(), "#FF000000");
  color.FromString("no colour");
  EXPECT_EQ(color.ToString(), "#00000000");
}

TEST(ColorText, BeginsStringNeedsHashAndEightHexits) {
  const struct {
    const char* szText;
    int32_t nExpected;
  } cases[] = {
      {"#FF00FF80;", 9}, {"#ff00ff80", 9}, {"#FF00FF8012", 9}, {"#FFF", 0},
      {"FF00FF80", 0},   {"##FF00FF80", 0}, {"#FF00FG80", 0},   {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CColor::BeginsString(c.szText), c.nExpected) << c.szText;
}

TEST(ColorCompare, EqualAtEightBitPrecision) {
  const struct {
    CColor lhs;
    CColor rhs;
    bool bEqual;
  } cases[] = {
      {CColor(0.5f, 0, 0, 1), CColor(0.499f, 0, 0, 1), true},
      {CColor(0.5f, 0, 0, 1), CColor(0.501f, 0, 0, 1), false},
      {CColor(-0.001f, 0, 0, 1), CColor(0, 0, 0, 1), true},
      {CColor(), CColor(1, 1, 1, 1), true},
      {CColor(1, 1, 1, 1), CColor(1, 1, 1, 0.99f), false},
      {CColor(0, 0, 0.2f, 1), CColor(0, 0, 0.21f, 1), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.lhs == c.rhs, c.bEqual) << c.lhs.ToString() << " vs " << c.rhs.ToString();
    EXPECT_EQ(c.lhs != c.rhs, !c.bEqual);
  }
}

TEST(ColorCompare, OutOfRangeChannelsConvertSafely) {
  const float fNaN = std::numeric_limits<float>::quiet_NaN();
  const float fInf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(CColor::ChannelToInt(fNaN), 0);
  EXPECT_EQ(CColor::ChannelToInt(fInf), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(CColor::ChannelToInt(-fInf), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(CColor(fNaN, 0, 0, 1), CColor(0, 0, 0, 1));
}

TEST(FloatLiteral, TableAcceptsOnlyRealFloats) {
  const struct {
    const char* szText;
    int32_t nExpected;
  } cases[] = {
      {"1.5", 3}, {"-.5e+3x", 6}, {"1e5", 3},   {"12", 0},    {"1.", 0},     {"1e", 0},
      {"+", 0},   {".5", 2},      {"+-1.0", 0}, {"1.5e-", 0}, {"3.25;", 4}, {"2E10", 4},
      {"1..5", 0}, {"", 0},
  };
  const CStringStateParser parser(&GetFloatStateTable());
  for (const auto& c : cases) EXPECT_EQ(parser.TestString(c.szText), c.nExpected) << c.szText;
}

TEST(VectorText, TwelveSignificantDigitsInBrackets) {
  EXPECT_EQ(CZTVec3D(0.5f, 2, -3).ToString(), "[0.5, 2, -3]");
  EXPECT_EQ(CZTVec3D(0.1f, 0, 0).ToString(), "[0.10000000149, 0, 0]");
  EXPECT_EQ(CZTVec2D(1e20f, -0.25f).ToString(), "[1.00000002004e+20, -0.25]");
  EXPECT_EQ(CFrustum().ToString(), "[-1, 1, 1, -1, 1, 1000]");
  EXPECT_EQ(CFrustum(1, 2, 3, 4, 5, 6).ToString(), "[1, 2, 3, 4, 5, 6]");
}

TEST(VectorText, ReadsLikeScanfAndKeepsWhatDoesNotMatch) {
  const struct {
    const char* szText;
    CZTVec3D expected;
  } cases[] = {
      {"[1.5, -2, 3e2]", {1.5f, -2, 300}},
      {"[1,2,3]", {1, 2, 3}},
      {"[ 1,   2,\t3]", {1, 2, 3}},
      {"[4, x, 6]", {4, 8, 9}},  // stops at the first mismatch
      {"(4, 5, 6)", {7, 8, 9}},
      {"[4; 5, 6]", {4, 8, 9}},
      {"", {7, 8, 9}},
  };
  for (const auto& c : cases) {
    CZTVec3D v(7, 8, 9);
    v.FromString(c.szText);
    EXPECT_EQ(v, c.expected) << c.szText;
  }

  CZTVec2D v2;
  v2.FromString("[0.10000000149, -7]");
  EXPECT_EQ(v2, CZTVec2D(0.1f, -7));
  CFrustum frustum;
  frustum.FromString("[-2, 2, 1.5, -1.5, 0.1, 500]");
  EXPECT_EQ(frustum.ToString(), "[-2, 2, 1.5, -1.5, 0.10000000149, 500]");
}

TEST(VectorText, TextRoundTripsEverySinglePrecisionValue) {
  for (const float f : {0.1f, 1.0f / 3.0f, -123456.789f, 3.4e38f, 1.17549435e-38f, 7e-45f}) {
    CZTVec3D v(f, -f, f * 0.5f);
    CZTVec3D back;
    back.FromString(v.ToString());
    EXPECT_EQ(back, v) << v.ToString();
  }
}

TEST(Vectors, ConstantsAndConstructors) {
  EXPECT_EQ(CZTVec2D::X_HAT, CZTVec2D(1, 0));
  EXPECT_EQ(CZTVec2D::Y_HAT, CZTVec2D(0, 1));
  EXPECT_EQ(CZTVec2D::ZERO, CZTVec2D());
  EXPECT_EQ(CZTVec3D::X_HAT, CZTVec3D(1, 0, 0));
  EXPECT_EQ(CZTVec3D::Y_HAT, CZTVec3D(0, 1, 0));
  EXPECT_EQ(CZTVec3D::Z_HAT, CZTVec3D(0, 0, 1));
  EXPECT_EQ(CZTVec3D::ZERO, CZTVec3D());
  EXPECT_EQ(CZTVec3D(CZTVec2D(2, 3)), CZTVec3D(2, 3, 0));
  EXPECT_EQ(CZTVec3D(CZTVec2D(2, 3), 4), CZTVec3D(2, 3, 4));
}

TEST(Vectors, RotationFollowsTheRightHandRule) {
  const float fQuarter = std::numbers::pi_v<float> / 2;
  const struct {
    const char* szName;
    CZTVec3D v;
    float fAngle;
    CZTVec3D axis;
    CZTVec3D expected;
  } cases[] = {
      {"x about z", CZTVec3D::X_HAT, fQuarter, CZTVec3D::Z_HAT, CZTVec3D::Y_HAT},
      {"y about x", CZTVec3D::Y_HAT, fQuarter, CZTVec3D::X_HAT, CZTVec3D::Z_HAT},
      {"z about y", CZTVec3D::Z_HAT, fQuarter, CZTVec3D::Y_HAT, CZTVec3D::X_HAT},
      {"x about z, negative", CZTVec3D::X_HAT, -fQuarter, CZTVec3D::Z_HAT, CZTVec3D(0, -1, 0)},
      {"on the axis", CZTVec3D(0, 0, 2), 1.0f, CZTVec3D::Z_HAT, CZTVec3D(0, 0, 2)},
      {"half turn", CZTVec3D(1, 2, 3), 2 * fQuarter, CZTVec3D::Z_HAT, CZTVec3D(-1, -2, 3)},
      {"no turn", CZTVec3D(1, 2, 3), 0.0f, CZTVec3D(0.6f, 0.8f, 0), CZTVec3D(1, 2, 3)},
  };
  for (const auto& c : cases) {
    const CZTVec3D r = c.v.RotateAboutAxis(c.fAngle, c.axis);
    EXPECT_NEAR(r.x, c.expected.x, 1e-6f) << c.szName;
    EXPECT_NEAR(r.y, c.expected.y, 1e-6f) << c.szName;
    EXPECT_NEAR(r.z, c.expected.z, 1e-6f) << c.szName;
  }
}

namespace {
int64_t g_nFakeNow = 0;
int64_t FakeNow() { return g_nFakeNow; }
}  // namespace

TEST(Stopwatch, CountsWholeMillisecondsFromTheLastReset) {
  g_nFakeNow = 5'000'000;
  CStopwatch watch(&FakeNow);
  EXPECT_EQ(watch.GetElapsedSeconds(), 0.0f);
  g_nFakeNow += 1'234'999;  // the partial millisecond is dropped
  EXPECT_FLOAT_EQ(watch.GetElapsedSeconds(), 1.234f);

  watch.Reset(2.5f);
  EXPECT_FLOAT_EQ(watch.GetElapsedSeconds(), 2.5f);
  EXPECT_EQ(watch.GetUserData(), nullptr);
  g_nFakeNow += 1'250'000;
  EXPECT_FLOAT_EQ(watch.GetElapsedSeconds(), 3.75f);

  int nMarker = 0;
  watch.Reset(&nMarker);
  EXPECT_EQ(watch.GetUserData(), &nMarker);
  EXPECT_EQ(watch.GetElapsedSeconds(), 0.0f);
}

TEST(Stopwatch, RealClockMovesForward) {
  CStopwatch watch;
  watch.Reset(10.0f);
  const float fFirst = watch.GetElapsedSeconds();
  EXPECT_GE(fFirst, 10.0f);
  EXPECT_LT(fFirst, 70.0f);
  EXPECT_GE(watch.GetElapsedSeconds(), fFirst);
}
