// The texts scripts get for numbers, dollar amounts, points in time and spans: one table, run in
// the process's own locale and again in one that writes a decimal comma, which must change nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "testsupport/CommaDecimalLocale.h"
#include "virizorave/tests/values/RecordValueTestSupport.h"
#include "virizorave/values/KeltorNumberFormat.h"

namespace zt::test {
namespace {

class TextsTest : public RecordsTest {
 protected:
  // The string's text, "error: <message>" for an error value, "<null>" for none.
  static std::string Result(const KeltorPtr<CKeltorValue>& lvResult) {
    if (const CKVString* lvString = KeltorCast<CKVString>(lvResult.get())) return lvString->GetChars();
    if (KeltorCast<CKVError>(lvResult.get())) return "error: " + Describe(lvResult.get());
    return Describe(lvResult.get());
  }
  std::string FormatNumber(const KeltorPtr<CKeltorValue>& lvSelf, std::initializer_list<CKeltorValue*> args) const {
    return Result(keltor::Query_formatNumber(m_pPool, lvSelf.get(), Args(args)));
  }
  std::string FormatCents(const KeltorPtr<CKeltorValue>& lvSelf, std::initializer_list<CKeltorValue*> args = {}) const {
    return Result(keltor::Query_formatCents(m_pPool, lvSelf.get(), Args(args)));
  }
  CKeltorValue* True() const { return m_pPool->GetTrue(); }
  static std::string Point(const char* szText) {
    keltor::TimePoint time{-1};
    return keltor::FromString(szText, time) ? keltor::ToString(time).c_str() : "<refused>";
  }
  static std::string Span(const char* szText) {
    keltor::TimeSpan span{-1};
    return keltor::FromString(szText, span) ? keltor::ToString(span).c_str() : "<refused>";
  }

  void ExpectTheTable() {
    constexpr int64_t kHour = 3600000000LL;
    struct Case {
      const char* szName;
      std::string strActual;
      std::string strExpected;
    };
    // Values made once, so that the argument lists below hold them while the calls run.
    KeltorPtr<CKeltorValue> lvTwo = Int(2), lvZero = Int(0), lvOne = Int(1), lvMinusOne = Int(-1),
                            lvHundred = Int(100), lvStrTwo = Str("two");
    const Case cases[] = {
        {"plain int", FormatNumber(Int(1234567), {}), "1234567"},
        {"int, decimals and commas", FormatNumber(Int(1234567), {lvTwo.get(), True()}), "1,234,567.00"},
        {"negative int with commas", FormatNumber(Int(-1234), {lvZero.get(), True()}), "-1,234"},
        {"int, negative decimals", FormatNumber(Int(1234567), {lvMinusOne.get()}), "1234567"},
        {"int64 with commas", FormatNumber(Int64(-5000000000), {lvOne.get(), True()}), "-5,000,000,000.0"},
        {"float rounded with commas", FormatNumber(Float(1234.5678f), {lvTwo.get(), True()}), "1,234.57"},
        {"float without decimals", FormatNumber(Float(-0.25f), {}), "-0"},
        {"float, 100 decimals", FormatNumber(Float(1.5f), {lvHundred.get()}),
         "error: FormatNumber failed - Called on [float 1.500000] with float 1.5 and 1 args."},
        {"float, -1 decimals", FormatNumber(Float(2.25f), {lvMinusOne.get()}),
         "error: FormatNumber failed - Called on [float 2.250000] with float 2.25 and 1 args."},
        {"non-int decimals", FormatNumber(Int(5), {lvStrTwo.get()}),
         "error: Usage: number.formatNumber(numDecimals=0, useCommas=false) - Called on [int 5] with non-int "
         "numDecimals=[String 'two']."},
        {"three args", FormatNumber(Int(5), {lvOne.get(), True(), True()}),
         "error: Usage: number.formatNumber(numDecimals=0, useCommas=false) - Called on [int 5] with 3 args."},
        {"non-number", FormatNumber(Str("x"), {}),
         "error: Usage: number.formatNumber(numDecimals=0, useCommas=false) - Called on non-number [String 'x'] "
         "with 0 args."},
        {"unbound", Result(keltor::Query_formatNumber(m_pPool, nullptr, Args({}))),
         "error: Usage: number.formatNumber(numDecimals=0, useCommas=false) - Not called as a bound method."},
        {"cents -99", FormatCents(Int(-99)), "$-0.99"},
        {"cents -100", FormatCents(Int(-100)), "$-1.00"},
        {"cents 100000", FormatCents(Int(100000)), "$1,000.00"},
        {"cents 5", FormatCents(Int(5)), "$0.05"},
        {"cents -123456", FormatCents(Int(-123456)), "$-1,234.56"},
        {"int64 cents", FormatCents(Int64(-123456789012)), "$-1,234,567,890.12"},
        {"smallest int cents", FormatCents(Int(INT32_MIN)), "$-21,474,836.48"},
        {"cents of a float", FormatCents(Float(1.5f)),
         "error: Usage: number.formatCents() - Called on non-integer [float 1.500000] with 0 args."},
        {"cents with an arg", FormatCents(Int(5), {lvOne.get()}),
         "error: Usage: number.formatCents() - Called on [int 5] with 1 args."},
        {"span of 90 minutes", keltor::ToString(keltor::FromMicroseconds(kHour * 3 / 2)).c_str(), "01:30:00"},
        {"span of -1.5 s", keltor::ToString(keltor::FromFloatSeconds(-1.5f)).c_str(), "-00:00:01.500000"},
        {"span of 100 hours", keltor::ToString(keltor::FromMicroseconds(100 * kHour)).c_str(), "100:00:00"},
        {"span text with a fraction", Span("-0:0:1.5"), "-00:00:01.500000"},
        {"span text with a comma fraction", Span("0:0:2,25"), "00:00:02.250000"},
        {"date-time", Point("2013-01-31 12:05:00"), "2013-01-31 12:05:00"},
        {"month by name", Point("2013-Jan-31 12:05:00"), "2013-01-31 12:05:00"},
        {"full month name, slashes", Point("2013/january/31 12:05:00"), "2013-01-31 12:05:00"},
        {"fraction of a second", Point("2013-01-31 12:05:00.250000"), "2013-01-31 12:05:00.250000"},
        {"midnight", Point("2013-1-31 0:0:0"), "2013-01-31 00:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.strActual, c.strExpected) << c.szName;

    keltor::TimePoint byNumber, byName;
    ASSERT_TRUE(keltor::FromString("2013-01-31 12:05:00", byNumber));
    ASSERT_TRUE(keltor::FromString("2013-Jan-31 12:05:00", byName));
    EXPECT_EQ(byNumber, byName);
  }
};

TEST_F(TextsTest, NumbersCentsAndTimesInTheProcessLocale) { ExpectTheTable(); }

class CommaLocaleTextsTest : public TextsTest {
 protected:
  void SetUp() override {
    TextsTest::SetUp();
    m_locale.emplace();
    if (!m_locale->Active()) GTEST_SKIP() << "no comma-decimal locale available";
  }
  void TearDown() override {
    m_locale.reset();
    TextsTest::TearDown();
  }
  std::optional<ScopedCommaDecimalLocale> m_locale;
};

TEST_F(CommaLocaleTextsTest, NumbersCentsAndTimesKeepTheirTextsUnderADecimalComma) { ExpectTheTable(); }

TEST_F(TextsTest, TooManyFloatDecimalsAreLoggedWithTheCount) {
  LogCapture capture;
  CZTString strOutput = "kept";
  EXPECT_FALSE(keltor::FormatNumber(1.5f, 100, false, strOutput));
  const std::vector<LogRecord> records = capture.Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].strText, "nNumDecimalPlaces >= 0 && nNumDecimalPlaces < 100 is false");
  EXPECT_EQ(records[0].strSource, "Verification");
  EXPECT_EQ(records[1].strText, "Can't convert a number with 100 decimal places to a string.");
  EXPECT_EQ(records[1].strSource, "Virizorave");
  EXPECT_EQ(records[1].nLevel, 1);
  EXPECT_EQ(records[1].strFunction, "keltor::FormatNumber");
  EXPECT_TRUE(keltor::FormatNumber(1.5f, 99, false, strOutput));
  EXPECT_EQ(strOutput.size(), 101u);
}

TEST_F(TextsTest, MissingPoolOrArgumentsAreLoggedAndAnswerNull) {
  struct Case {
    const char* szName;
    std::function<KeltorPtr<CKeltorValue>()> fnCall;
    const char* szLogged;
  };
  KeltorPtr<CKeltorValue> lvInt = Int(5);
  CKeltorArray arrNullFirst(m_pPool, 1);
  CKeltorArray arrNullSecond(m_pPool, 2);
  arrNullSecond[0] = Int(1);
  const Case cases[] = {
      {"null numDecimals", [&] { return keltor::Query_formatNumber(m_pPool, lvInt.get(), arrNullFirst); },
       "Handed in NULL rArrArgs[0] to keltor::Query_formatNumber"},
      {"null useCommas", [&] { return keltor::Query_formatNumber(m_pPool, lvInt.get(), arrNullSecond); },
       "Handed in NULL rArrArgs[1] to keltor::Query_formatNumber"},
      {"formatNumber without pool", [&] { return keltor::Query_formatNumber(nullptr, lvInt.get(), Args({})); },
       "Handed in NULL lpObjPool to keltor::Query_formatNumber"},
      {"formatCents without pool", [&] { return keltor::Query_formatCents(nullptr, lvInt.get(), Args({})); },
       "Handed in NULL lpObjPool to keltor::Query_formatCents"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    LogCapture capture;
    EXPECT_EQ(c.fnCall(), nullptr);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{c.szLogged});
  }
}

TEST_F(TextsTest, RefusedTimeTextsAreLoggedAndLeaveTheOutputAlone) {
  for (const char* sz : {"2013-01-31", "2013-02-30 00:00:00", "2013-Foo-01 00:00:00", "1399-12-31 00:00:00"}) {
    SCOPED_TRACE(sz);
    LogCapture capture;
    keltor::TimePoint time{12345};
    EXPECT_FALSE(keltor::FromString(sz, time));
    EXPECT_EQ(time.n64MicrosSinceEpoch, 12345);
    const std::vector<LogRecord> records = capture.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].strText, std::string("Invalid date and time string '") + sz + "'");
    EXPECT_EQ(records[0].strFunction, "keltor::FromString");
    EXPECT_EQ(records[0].strSource, "Virizorave");
  }
  LogCapture capture;
  keltor::TimeSpan span{777};
  EXPECT_FALSE(keltor::FromString("1:xx:00", span));
  EXPECT_EQ(span.n64Microseconds, 777);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Invalid time duration string '1:xx:00'"});
}

TEST_F(TextsTest, SpanConversions) {
  constexpr int64_t kSecond = 1000000;
  EXPECT_TRUE(keltor::IsZeroDuration(keltor::FromFloatSeconds(0.0000004f)));
  EXPECT_EQ(keltor::FromFloatSeconds(-2.5f).n64Microseconds, -2500000);
  EXPECT_EQ(keltor::FromMilliseconds(-1500).n64Microseconds, -1500000);
  EXPECT_EQ(keltor::ToFloatSeconds(keltor::FromMicroseconds(2500000)), 2.5f);
  EXPECT_EQ(keltor::DurationModulo(keltor::FromMicroseconds(-7 * kSecond), keltor::FromMicroseconds(3 * kSecond)),
            keltor::FromMicroseconds(-kSecond));
  EXPECT_EQ(keltor::DurationModulo(keltor::FromMicroseconds(INT64_MIN), keltor::FromMicroseconds(-1)),
            keltor::FromMicroseconds(0));
  // Floats beyond the microsecond range and NaN are not converted blindly.
  EXPECT_EQ(keltor::FromFloatSeconds(1e20f).n64Microseconds, CKVTimeDuration::kPosInfinity);
  EXPECT_EQ(keltor::FromFloatSeconds(-1e20f).n64Microseconds, CKVTimeDuration::kNegInfinity);
  EXPECT_EQ(keltor::FromFloatSeconds(std::nanf("")).n64Microseconds, CKVTimeDuration::kNotADateTime);
}

TEST_F(TextsTest, ModuloByAZeroSpanIsLoggedAndGivesZero) {
  LogCapture capture;
  const keltor::TimeSpan result = keltor::DurationModulo(keltor::FromMicroseconds(7), keltor::FromMicroseconds(0));
  EXPECT_TRUE(keltor::IsZeroDuration(result));
  const std::vector<LogRecord> records = capture.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].strText, "!keltor::IsZeroDuration(b) is false");
  EXPECT_EQ(records[0].strFunction, "keltor::DurationModulo");
  EXPECT_EQ(records[0].nLevel, 1);
}

}  // namespace
}  // namespace zt::test
