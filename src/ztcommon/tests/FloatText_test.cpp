// The float text helpers, run once in the process's own locale and again under a comma-decimal one:
// the text of a float must not change with the user's language.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "ztcommon/ZTTextForms.h"
#include "testsupport/CommaDecimalLocale.h"

namespace {

using zt::test::CommaDecimalLocale;

constexpr float kInf = std::numeric_limits<float>::infinity();

void ExpectFloatText() {
  const struct {
    float fValue;
    const char* szText;
  } written[] = {
      {3.0f, "3.0"},
      {-2.0f, "-2.0"},
      {0.0f, "0.0"},
      {2.5f, "2.5"},
      {-0.5f, "-0.5"},
      {0.1f, "0.10000000149"},  // twelve significant digits of the widened float, trailing zeros dropped
      {1.0f / 3.0f, "0.333333343267"},
      {3.14159274f, "3.14159274101"},
      {1e20f, "100000002004087734272.0"},  // whole, however large
      {kInf, "inf"},
      {-kInf, "-inf"},
      {std::numeric_limits<float>::quiet_NaN(), "nan"},
  };
  for (const auto& c : written) EXPECT_EQ(FloatToValueString(c.fValue), c.szText) << c.szText;

  const struct {
    const char* szText;
    float fValue;
  } read[] = {
      {"3.0", 3.0f},
      {"2.5", 2.5f},
      {"0.10000000149", 0.1f},
      {"PI", 3.1415927f},
      {"E", 2.7182817f},
      {"  -1.5e2 and more", -150.0f},  // as "%g" reads: leading blanks, then the longest number
      {"1,5", 1.0f},                   // a comma ends the number in every locale
      {"3.4028235e38", 3.4028235e38f},
      {"1e39", kInf},
      {"-inf", -kInf},
      // Keywords count only as the whole text; anything "%g" cannot read gives 0.
      {"pi", 0.0f},
      {"PI ", 0.0f},
      {"E2", 0.0f},
      {"", 0.0f},
      {"x1", 0.0f},
  };
  for (const auto& c : read) EXPECT_EQ(ParseFloatWithConstants(c.szText), c.fValue) << '"' << c.szText << '"';
  EXPECT_TRUE(std::isnan(ParseFloatWithConstants("nan")));

  const struct {
    const char* szText;
    int32_t nLength;
  } begins[] = {
      {"E", 1}, {"Ex", 1}, {"PI2", 2}, {"PI", 2}, {"P", 0},
      {"2.5, 1", 3}, {"-0.5e3]", 6}, {".5", 2}, {"1e5", 3}, {"12", 0},  // a plain integer is no float
      {"1,5", 0}, {"", 0},
  };
  for (const auto& c : begins) EXPECT_EQ(FloatBeginsString(c.szText), c.nLength) << '"' << c.szText << '"';
}

}  // namespace

TEST(FloatText, WritesReadsAndMeasuresFloats) { ExpectFloatText(); }

TEST_F(CommaDecimalLocale, FloatTextKeepsTheDecimalPoint) { ExpectFloatText(); }

TEST(FloatText, LimitsNaNsAndSplits) {
  EXPECT_EQ(FloatMax(), 3.4028235e38f);
  EXPECT_EQ(FloatLowest(), -3.4028235e38f);

  const struct {
    uint32_t uBits;
    bool bNaN;
  } nans[] = {
      {0x7FC00000u, true}, {0xFFC00000u, true}, {0x7F800001u, true},  // quiet, negative, signalling
      {0x7F800000u, false}, {0xFF800000u, false},                    // the infinities
      {0x00000000u, false}, {0x7F7FFFFFu, false}, {0x00000001u, false},
  };
  for (const auto& c : nans) EXPECT_EQ(FloatIsNaN(std::bit_cast<float>(c.uBits)), c.bNaN) << std::hex << c.uBits;

  const struct {
    float fValue;
    float fWhole;
    float fFraction;
  } splits[] = {{2.75f, 2.0f, 0.75f}, {-2.75f, -2.0f, -0.75f}, {3.0f, 3.0f, 0.0f}, {-0.25f, -0.0f, -0.25f}};
  for (const auto& c : splits) {
    float fWhole = 99.0f;
    const float fFraction = FloatSplit(c.fValue, fWhole);
    EXPECT_EQ(fFraction, c.fFraction) << c.fValue;
    EXPECT_EQ(fWhole, c.fWhole) << c.fValue;
    EXPECT_EQ(std::signbit(fWhole), std::signbit(c.fValue)) << c.fValue;
  }
}
