#include "virizorave/tests/values/RecordValueTestSupport.h"
#include "virizorave/core/CKeltorAsymmetricStreamingInterface.h"
#include "virizorave/core/CKeltorStreamingInterface.h"

namespace zt::test {
namespace {

class CalendarTest : public RecordsTest {
 protected:
  KeltorPtr<CKeltorValue> MakeDate(int y, int m, int d) const {
    return CKVDate::Constructor(m_pPool, Type<CKVDate>(), Args({Int(y).get(), Int(m).get(), Int(d).get()}));
  }
  KeltorPtr<CKeltorValue> Days(int32_t n) const { return CKVDateDuration::Create(m_pPool, CDateDuration(n)); }
  KeltorPtr<CKeltorValue> Micros(int64_t n) const { return CKVTimeDuration::Create(m_pPool, n); }
  KeltorPtr<CKeltorValue> DateTime(std::initializer_list<CKeltorValue*> args) const {
    return CKVDateTime::Constructor(m_pPool, Type<CKVDateTime>(), Args(args));
  }
};

TEST_F(CalendarTest, DatesFromPartsIncludingLeapDays) {
  EXPECT_EQ(Text(MakeDate(1936, 1, 1).get()), "01/01/1936");
  EXPECT_EQ(Text(MakeDate(2000, 2, 29).get()), "02/29/2000");
  EXPECT_EQ(KeltorCast<CKVDate>(MakeDate(1400, 1, 1).get())->GetValue().GetDaysSince1400(), 0);
  for (auto [y, m, d] : {std::tuple{1399, 12, 31}, {10000, 1, 1}, {1999, 13, 1}, {1999, 2, 29}, {1900, 2, 29},
                         {2000, 4, 31}}) {
    SCOPED_TRACE(std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d));
    LogCapture capture;
    EXPECT_EQ(MakeDate(y, m, d), nullptr);
    EXPECT_TRUE(capture.Contains("Call CDate::CreateFromYearMonthDay(nYear, nMonth, nDay, &objDate) failed"));
  }
  EXPECT_TRUE(IsNotImplemented(CKVDate::Constructor(m_pPool, Type<CKVDate>(), Args({Int(1).get(), Int(2).get()})).get()));
  EXPECT_EQ(Describe(CKVDate::Constructor(m_pPool, Type<CKVDate>(),
                                          Args({CKVColor::Create(m_pPool, CColor()).get(), Int(1).get(), Int(1).get()}))
                         .get()),
            "Failed to convert one of the three arguments.");
}

TEST_F(CalendarTest, DateTextsAndProperties) {
  EXPECT_EQ(Text(Parse<CKVDate>("7-4-1776").get()), "07/04/1776");
  EXPECT_EQ(Text(Parse<CKVDate>("07/04/1776").get()), "07/04/1776");
  for (const char* sz : {"1776/07/04", "7/4", "7/4/17/76", "INVALID DATE"}) {
    SCOPED_TRACE(sz);
    EXPECT_EQ(Parse<CKVDate>(sz), nullptr);
  }
  auto lvDate = MakeDate(1936, 1, 1);
  EXPECT_EQ(IntOf(CKVDate::CKVDate_GetBuiltinPropValueYear(m_pPool, lvDate.get()).get()), 1936);
  EXPECT_EQ(IntOf(CKVDate::CKVDate_GetBuiltinPropValueMonth(m_pPool, lvDate.get()).get()), 1);
  EXPECT_EQ(IntOf(CKVDate::CKVDate_GetBuiltinPropValueDay(m_pPool, lvDate.get()).get()), 1);
  EXPECT_EQ(Text(CKVDate::CKVDate_GetBuiltinPropValueMonthString(m_pPool, lvDate.get()).get()), "Jan");
  // An empty streaming value stays invalid until filled.
  auto lvEmpty = Type<CKVDate>()->GetInterface<CKeltorStreamingInterface>()->CreateEmptyValue(m_pPool);
  EXPECT_EQ(Text(lvEmpty.get()), "INVALID DATE");
  EXPECT_EQ(CKVDate::CKVDate_GetBuiltinPropValueYear(m_pPool, lvEmpty.get()), nullptr);
}

TEST_F(CalendarTest, DayArithmetic) {
  auto lvJan1 = MakeDate(1936, 1, 1);
  auto lvJan2 = MakeDate(1936, 1, 2);
  EXPECT_EQ(Describe(lvJan2->Minus(lvJan1.get()).get()), "[DateDuration 1 days]");
  EXPECT_EQ(Describe(lvJan1->Minus(lvJan2.get()).get()), "[DateDuration -1 days]");
  EXPECT_EQ(Text(lvJan1->Plus(Days(1).get()).get()), "01/02/1936");
  EXPECT_EQ(Text(Days(1)->Plus(lvJan1.get()).get()), "01/02/1936");
  EXPECT_EQ(Text(lvJan1->Minus(Days(1).get()).get()), "12/31/1935");
  EXPECT_EQ(Text(MakeDate(2000, 2, 28)->Plus(Days(1).get()).get()), "02/29/2000");
  EXPECT_EQ(MakeDate(1400, 1, 1)->Minus(Days(1).get()), nullptr);
  EXPECT_TRUE(IsNotImplemented(lvJan1->Plus(Int(1).get()).get()));
  EXPECT_TRUE(IsNotImplemented(lvJan1->LessThan(Int(1).get())));
  EXPECT_TRUE(IsTrue(lvJan2->GreaterThan(lvJan1.get())));
  EXPECT_EQ(lvJan1->GetHashCode(), MakeDate(1936, 1, 1)->GetHashCode());
  EXPECT_EQ(Bytes(lvJan1.get()), Bytes(Parse<CKVDate>("1/1/1936").get()));
  EXPECT_EQ(Bytes(MakeDate(1400, 1, 2).get()), HexBytes({0x01, 0x00, 0x00, 0x00}));
}

TEST_F(CalendarTest, DateDurations) {
  EXPECT_EQ(Text(Parse<CKVDateDuration>("5 days").get()), "5 days");
  EXPECT_EQ(Text(Parse<CKVDateDuration>("5 daysX").get()), "5 days");
  for (const char* sz : {"1 day", "5days", "days"}) {
    SCOPED_TRACE(sz);
    LogCapture capture;
    EXPECT_EQ(Parse<CKVDateDuration>(sz), nullptr);
    EXPECT_TRUE(capture.Contains(std::string("'") + sz + "' was not a valid date duration string."));
  }
  struct Case {
    const char* szName;
    KeltorPtr<CKeltorValue> lvResult;
    const char* szExpected;
  };
  const Case arrCases[] = {
      {"-(5)", Days(5)->Negative(), "[DateDuration -5 days]"},
      {"5 - 7", Days(5)->Minus(Days(7).get()), "[DateDuration -2 days]"},
      {"5 * 3", Days(5)->Multiply(Int(3).get()), "[DateDuration 15 days]"},
      {"3 * 5", Int(3)->Multiply(Days(5).get()), "[DateDuration 15 days]"},
      {"7 / 2 days", Days(7)->Divide(Days(2).get()), "[int 4]"},
      {"-7 / 2 days", Days(-7)->Divide(Days(2).get()), "[int -4]"},
      {"1 / 3 days", Days(1)->Divide(Days(3).get()), "[int 1]"},
      {"7 / 2", Days(7)->Divide(Int(2).get()), "[DateDuration 3 days]"},
      {"-7 / 2", Days(-7)->Divide(Int(2).get()), "[DateDuration -3 days]"},
      {"-7 mod 2", Days(-7)->Modulus(Int(2).get()), "[DateDuration -1 days]"},
      {"7 mod 2 days", Days(7)->Modulus(Days(2).get()), "[NotImplemented]"},
      {"5 * 1.5", Days(5)->Multiply(Float(1.5f).get()), "[NotImplemented]"},
      {"5 + 1", Days(5)->Plus(Int(1).get()), "[NotImplemented]"},
  };
  for (const Case& c : arrCases) {
    SCOPED_TRACE(c.szName);
    EXPECT_EQ(Describe(c.lvResult.get()), c.szExpected);
  }
  EXPECT_EQ(Days(3)->GetHashCode(), 3);
  EXPECT_EQ(Bytes(Days(-2).get()), HexBytes({0xFE, 0xFF, 0xFF, 0xFF}));
}

TEST_F(CalendarTest, DurationDivisionByZeroIsRefusedWithAMessage) {
  for (auto lvZero : {Days(0), Int(0)}) {
    LogCapture capture;
    EXPECT_TRUE(IsNotImplemented(Days(7)->Divide(lvZero.get()).get()));
    EXPECT_TRUE(capture.Contains("Tried to divide [DateDuration 7 days] by 0"));
  }
  LogCapture capture;
  EXPECT_TRUE(IsNotImplemented(Days(7)->Modulus(Int(0).get()).get()));
  EXPECT_TRUE(capture.Contains("Tried to modulus [DateDuration 7 days] by 0"));
  EXPECT_EQ(Describe(Days(INT32_MIN)->Divide(Int(-1).get()).get()), "[DateDuration -2147483648 days]");
  const std::pair<KeltorPtr<CKeltorValue>, const char*> arrTimeCases[] = {
      {Micros(0), "Tried to divide [TimeDuration 00:00:07] by [TimeDuration 00:00:00]"},
      {Int(0), "Tried to divide [TimeDuration 00:00:07] by 0"},
  };
  for (const auto& [lvZero, szMessage] : arrTimeCases) {
    SCOPED_TRACE(szMessage);
    LogCapture timeCapture;
    EXPECT_TRUE(IsNotImplemented(Micros(7000000)->Divide(lvZero.get()).get()));
    EXPECT_TRUE(timeCapture.Contains(szMessage));
  }
}

TEST_F(CalendarTest, TimeDurationTexts) {
  const std::pair<const char*, const char*> arrParsed[] = {
      {"1:30", "01:30:00"}, {"-0:0:1.5", "-00:00:01.500000"}, {"0:90", "01:30:00"}, {"1.5", "01:05:00"},
      {"0", "00:00:00"},    {"100:0:0", "100:00:00"},         {"0:0:1.1234567", "00:00:01.123456"},
  };
  for (const auto& [szIn, szOut] : arrParsed) {
    SCOPED_TRACE(szIn);
    EXPECT_EQ(Text(Parse<CKVTimeDuration>(szIn).get()), szOut);
  }
  for (const char* sz : {"", "abc", "1:x", "1:65536", "1:"}) {
    SCOPED_TRACE(sz);
    LogCapture capture;
    EXPECT_EQ(Parse<CKVTimeDuration>(sz), nullptr);
    EXPECT_TRUE(capture.Contains(std::string("Invalid time duration string '") + sz + "'"));
  }
  EXPECT_EQ(Text(Micros(CKVTimeDuration::kPosInfinity).get()), "+infinity");
  EXPECT_EQ(Describe(Micros(90000000)->ToQueryString(CParseContext(m_pPool)).get()), "[String 'TimeDuration('00:01:30')']");
}

TEST_F(CalendarTest, NegativeTimeDurationProperties) {
  auto lvDuration = Micros(-90500000);  // minus 90.5 seconds
  const std::pair<KeltorPtr<CKeltorValue> (*)(CKeltorPool*, CKeltorValue*), int64_t> arrCases[] = {
      {&CKVTimeDuration_GetBuiltinPropValue_hours, 0},
      {&CKVTimeDuration_GetBuiltinPropValue_minutes, -1},
      {&CKVTimeDuration_GetBuiltinPropValue_seconds, -30},
      {&CKVTimeDuration_GetBuiltinPropValue_milliseconds, -500},
      {&CKVTimeDuration_GetBuiltinPropValue_total_seconds, -90},
      {&CKVTimeDuration_GetBuiltinPropValue_total_milliseconds, -90500},
  };
  for (const auto& [pfGet, n64Expected] : arrCases) EXPECT_EQ(IntOf(pfGet(m_pPool, lvDuration.get()).get()), n64Expected);
  EXPECT_EQ(FloatOf(CKVTimeDuration_GetBuiltinPropValue_floatSeconds(m_pPool, lvDuration.get()).get()), -90.5f);
  LogCapture capture;
  EXPECT_TRUE(IsNotImplemented(CKVTimeDuration_GetBuiltinPropValue_hours(m_pPool, Int(1).get()).get()));
  EXPECT_EQ(capture.Records().at(0).strFunction, "CKVTimeDuration_GetBuiltinPropValue_hours");
}

TEST_F(CalendarTest, TimeDurationArithmeticAndConstructor) {
  const int64_t S = 1000000;
  EXPECT_EQ(IntOf(Micros(7 * S)->Divide(Micros(2 * S).get()).get()), 4);
  EXPECT_EQ(IntOf(Micros(-7 * S)->Divide(Micros(2 * S).get()).get()), -4);
  EXPECT_EQ(Text(Micros(7 * S)->Divide(Int(2).get()).get()), "00:00:03.500000");
  EXPECT_EQ(Text(Micros(90 * S)->Multiply(Int(2).get()).get()), "00:03:00");
  EXPECT_EQ(Text(Int(2)->Multiply(Micros(90 * S).get()).get()), "00:03:00");
  for (auto lvOther : {Int(1), Int64(1)}) EXPECT_TRUE(IsNotImplemented(Micros(S)->Plus(lvOther.get()).get()));
  EXPECT_TRUE(IsNotImplemented(Micros(S)->Multiply(Float(2).get()).get()));
  EXPECT_TRUE(IsNotImplemented(Micros(S)->Multiply(Int64(2).get()).get()));
  EXPECT_TRUE(IsNotImplemented(Micros(S)->Modulus(Micros(S).get()).get()));
  EXPECT_TRUE(IsNotImplemented(Micros(S)->LessThan(Int(1).get())));
  EXPECT_EQ(Text(CKVTimeDuration::Constructor(m_pPool, Type<CKVTimeDuration>(), Args({Int(1).get(), Int(-30).get()})).get()),
            "-01:30:00");
  EXPECT_EQ(Text(CKVTimeDuration::Constructor(m_pPool, Type<CKVTimeDuration>(),
                                              Args({Int(0).get(), Int(0).get(), Int(1).get(), Int(5).get()}))
                     .get()),
            "00:00:01.005000");
  EXPECT_EQ(Text(CKVTimeDuration::Constructor(m_pPool, Type<CKVTimeDuration>(), Args({Str("1:30").get()})).get()),
            "01:30:00");
}

// Date-times and time durations compare and hash on their microsecond count alike, and never
// with each other, even for the same count.
TEST_F(CalendarTest, MicrosecondValuesCompareAndHashOnTheirCountWithinTheirOwnClass) {
  const int64_t n64High = (int64_t{7} << 32) + 3;
  for (const bool bDateTime : {true, false}) {
    SCOPED_TRACE(bDateTime ? "DateTime" : "TimeDuration");
    const auto Make = [&](int64_t n64) -> KeltorPtr<CKeltorValue> {
      if (bDateTime) return CKVDateTime::Create(m_pPool, n64);
      return Micros(n64);
    };
    auto lvLow = Make(-5), lvHigh = Make(n64High), lvHighToo = Make(n64High);
    EXPECT_TRUE(IsTrue(lvLow->LessThan(lvHigh.get())));
    EXPECT_FALSE(IsTrue(lvHigh->LessThan(lvLow.get())));
    EXPECT_TRUE(IsTrue(lvHigh->LessThanOrEqual(lvHighToo.get())));
    EXPECT_FALSE(IsTrue(lvHigh->LessThanOrEqual(lvLow.get())));
    EXPECT_TRUE(lvHigh->Equals(lvHighToo.get()));
    EXPECT_TRUE(lvHigh->NotEquals(lvLow.get()));
    EXPECT_EQ(lvHigh->GetHashCode(), 3);
    EXPECT_EQ(lvLow->GetHashCode(), -5);

    auto lvOtherClass = bDateTime ? Micros(n64High) : KeltorPtr<CKeltorValue>(CKVDateTime::Create(m_pPool, n64High));
    EXPECT_TRUE(IsNotImplemented(lvHigh->LessThan(lvOtherClass.get())));
    EXPECT_FALSE(lvHigh->Equals(lvOtherClass.get()));
  }
}

TEST_F(CalendarTest, DateTimeTextsRoundTrip) {
  for (const char* sz : {"2013-05-07 14:03:09.250000", "2013-05-07 14:03:09", "1400-01-01 00:00:00",
                         "1969-12-31 23:59:59.999999", "2000-02-29 12:00:00"}) {
    SCOPED_TRACE(sz);
    auto lvDateTime = Parse<CKVDateTime>(sz);
    EXPECT_EQ(Text(lvDateTime.get()), sz);
  }
  EXPECT_EQ(Text(Parse<CKVDateTime>("2013-May-07 14:03:09").get()), "2013-05-07 14:03:09");
  for (const char* sz : {"2013-05-07", "not a date", "2013-02-30 00:00:00", "2013-05-07 14:x"}) {
    SCOPED_TRACE(sz);
    LogCapture capture;
    EXPECT_EQ(Parse<CKVDateTime>(sz), nullptr);
    EXPECT_TRUE(capture.Contains(std::string("Invalid date and time string '") + sz + "'"));
  }
}

TEST_F(CalendarTest, DateTimeConstructorAndArithmetic) {
  auto lvMillis = DateTime({Int(2013).get(), Int(5).get(), Int(7).get(), Int(14).get(), Int(3).get(), Int(9).get(), Int(5).get()});
  EXPECT_EQ(Text(lvMillis.get()), "2013-05-07 14:03:09.005000");
  EXPECT_EQ(Text(DateTime({Int(2013).get(), Int(5).get(), Int(7).get(), Int(25).get()}).get()), "2013-05-08 01:00:00");
  EXPECT_EQ(IntOf(CKVDateTime_GetBuiltinPropValueDay(m_pPool, lvMillis.get()).get()), 7);
  // Parts the calendar refuses give an error value the script can see.
  EXPECT_EQ(Describe(DateTime({Int(2013).get(), Int(2).get(), Int(30).get()}).get()),
            "DateTime got an invalid date: year 2013, month 2, day 30.");
  EXPECT_EQ(Describe(DateTime({Int(2013).get(), Int(13).get(), Int(1).get()}).get()),
            "DateTime got an invalid date: year 2013, month 13, day 1.");

  auto lvA = Parse<CKVDateTime>("2013-05-07 14:03:09");
  auto lvB = Parse<CKVDateTime>("2013-05-07 12:00:00");
  EXPECT_EQ(Describe(lvA->Minus(lvB.get()).get()), "[TimeDuration 02:03:09]");
  EXPECT_EQ(Text(lvA->Minus(Micros(9000000).get()).get()), "2013-05-07 14:03:00");
  EXPECT_EQ(Text(Micros(86400000000LL)->Plus(lvA.get()).get()), "2013-05-08 14:03:09");
  EXPECT_TRUE(IsNotImplemented(lvA->Plus(lvB.get()).get()));
  EXPECT_TRUE(IsNotImplemented(lvA->LessThan(Int(1).get())));
  EXPECT_TRUE(IsTrue(lvB->LessThan(lvA.get())));
  EXPECT_EQ(Describe(lvA->ToQueryString(CParseContext(m_pPool)).get()), "[String 'DateTime('2013-05-07 14:03:09')']");
}

TEST_F(CalendarTest, DateTimeDifferenceKeepsTheSpecialValueRules) {
  const int64_t kPos = CKVTimeDuration::kPosInfinity;
  const int64_t kNeg = CKVTimeDuration::kNegInfinity;
  const int64_t n64Noon = 1000000;
  struct Case {
    int64_t n64Left, n64Right;
    const char* szExpected;
  };
  const Case arrCases[] = {
      {kPos, n64Noon, "[TimeDuration +infinity]"},
      {n64Noon, kPos, "[TimeDuration -infinity]"},
      {n64Noon, kNeg, "[TimeDuration +infinity]"},
      {kNeg, kPos, "[TimeDuration -infinity]"},
      {kPos, kPos, "[TimeDuration not-a-date-time]"},
      {kNeg, kNeg, "[TimeDuration not-a-date-time]"},
      {n64Noon, -n64Noon, "[TimeDuration 00:00:02]"},
  };
  for (const Case& c : arrCases) {
    SCOPED_TRACE(std::to_string(c.n64Left) + " - " + std::to_string(c.n64Right));
    auto lvLeft = CKVDateTime::Create(m_pPool, c.n64Left);
    auto lvRight = CKVDateTime::Create(m_pPool, c.n64Right);
    ASSERT_NE(lvLeft, nullptr);
    ASSERT_NE(lvRight, nullptr);
    EXPECT_EQ(Describe(lvLeft->Minus(lvRight.get()).get()), c.szExpected);
  }
  // A date-time never holds not-a-date-time, so no difference can start from one.
  LogCapture capture;
  EXPECT_EQ(CKVDateTime::Create(m_pPool, CKVTimeDuration::kNotADateTime), nullptr);
  EXPECT_TRUE(capture.Contains("!rDateTime.is_not_a_date_time() is false"));
}

TEST_F(CalendarTest, DateTimeFromStreamAtTheLowestCountStillReadsAsText) {
  // One above the negative infinity: the lowest ordinary count eight stream bytes can carry.
  CKeltorStream_Read stream(m_pPool, HexBytes({0x01, 0, 0, 0, 0, 0, 0, 0x80}));
  auto lvLowest = Type<CKVDateTime>()->GetInterface<CKeltorAsymmetricStreamingInterface>()->ReadFromStream(stream);
  ASSERT_NE(lvLowest, nullptr);
  EXPECT_EQ(Text(lvLowest.get()), "-290308-12-21 19:59:05.224193");
}

// The two microsecond values share their stream code; its reports still name each class.
TEST_F(CalendarTest, MicrosecondValuesReportFailuresUnderTheirOwnNames) {
  struct Case {
    const char* szClass;
    CKVType* lvType;
  };
  const Case cases[] = {{"CKVDateTime", Type<CKVDateTime>()}, {"CKVTimeDuration", Type<CKVTimeDuration>()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szClass);
    auto* pStreaming = c.lvType->GetInterface<CKeltorAsymmetricStreamingInterface>();
    ASSERT_NE(pStreaming, nullptr);
    LogCapture capture;
    CKeltorStream_Read stream(m_pPool, HexBytes({0x01, 0x02, 0x03}));
    EXPECT_EQ(pStreaming->ReadFromStream(stream), nullptr);
    bool bRead = false;
    for (const LogRecord& r : capture.Records()) {
      if (r.strText == "Call pStream->ApplyStream(n64Microseconds) failed") {
        bRead = true;
        EXPECT_EQ(r.strFunction, std::string(c.szClass) + "::ReadFromStreamImpl");
        EXPECT_EQ(r.strFile, c.szClass);
      }
    }
    EXPECT_TRUE(bRead) << ::testing::PrintToString(capture.Texts());
  }
}

}  // namespace
}  // namespace zt::test
