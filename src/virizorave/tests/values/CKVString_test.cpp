#include <gtest/gtest.h>

#include <string>

#include "virizorave/tests/values/ScalarTestSupport.h"
#include "virizorave/core/CKVError.h"

namespace zt::test {
namespace {

using StringTest = PoolTest;

struct OpCase {
  const char* szLeft;
  const char* szOp;
  const char* szRight;
  const char* szExpected;
};

TEST_F(StringTest, ConcatenatesAnythingThatConvertsToText) {
  const OpCase arrCases[] = {
      {"s:n=", "+", "i:5", "[String 'n=5']"},
      {"i:5", "+", "s:px", "[String '5px']"},
      {"s:is ", "+", "b:true", "[String 'is true']"},
      {"b:false", "+", "s:!", "[String 'false!']"},
      {"s:ab", "+", "s:cd", "[String 'abcd']"},
      {"s:x", "-", "s:x", "notImplemented"},
      {"s:x", "/", "i:1", "notImplemented"},
  };
  for (const OpCase& c : arrCases) {
    KeltorPtr<CKeltorValue> lvA = MakeScalar(m_pPool, c.szLeft);
    KeltorPtr<CKeltorValue> lvB = MakeScalar(m_pPool, c.szRight);
    EXPECT_EQ(Apply(lvA.get(), c.szOp, lvB.get()), c.szExpected) << c.szLeft << " " << c.szOp << " " << c.szRight;
  }
  // Results are interned, and an empty side gives the other side itself.
  KeltorPtr<CKVString> lvAbc = m_pPool->GetString("abc");
  EXPECT_EQ(lvAbc->Plus(m_pPool->GetEmptyString()).get(), lvAbc.get());
  EXPECT_EQ(m_pPool->GetEmptyString()->Plus(lvAbc.get()).get(), lvAbc.get());
  EXPECT_EQ(m_pPool->GetString("a")->Plus(m_pPool->GetString("bc").get()).get(), lvAbc.get());
}

TEST_F(StringTest, RepeatsByAnIntCountOnEitherSide) {
  KeltorPtr<CKVString> lvAb = m_pPool->GetString("ab");
  EXPECT_EQ(lvAb->Multiply(CKVInt::Create(m_pPool, 3).get()).get(), m_pPool->GetString("ababab").get());
  EXPECT_EQ(CKVInt::Create(m_pPool, 3)->Multiply(lvAb.get()).get(), m_pPool->GetString("ababab").get());
  EXPECT_EQ(lvAb->Builtin_Repeat(0).get(), m_pPool->GetEmptyString());
  EXPECT_EQ(lvAb->Builtin_Repeat(1).get(), lvAb.get());
  KeltorPtr<CKeltorValue> lvTwo = CKVFloat::Create(m_pPool, 2.0f);
  EXPECT_EQ(lvAb->MultiplyImpl(lvTwo.get()).get(), m_pPool->GetNotImplemented());
  {
    LogCapture capture;
    EXPECT_EQ(lvAb->Builtin_Repeat(-1), nullptr);
    EXPECT_TRUE(capture.Contains("nNumTimes >= 0 is false in [String 'ab']"));
  }
  // A result beyond the length field is an error value, and nothing is allocated for it.
  const int32_t nAllocsBefore = m_pPool->GetCounters().nNumAllocs;
  KeltorValuePtr lvHuge = lvAb->Builtin_Repeat(1100000000);
  ASSERT_TRUE(KeltorCast<CKVError>(lvHuge.get()));
  EXPECT_LE(m_pPool->GetCounters().nNumAllocs - nAllocsBefore, 2);  // the error value and its text
  KeltorValuePtr lvBig = m_pPool->GetString("x")->Builtin_Repeat(1 << 20);
  ASSERT_TRUE(KeltorCast<CKVString>(lvBig.get()));
  EXPECT_EQ(KeltorCast<CKVString>(lvBig.get())->GetLength(), 1 << 20);
}

TEST_F(StringTest, OrdersBytewiseAndEqualsByIdentity) {
  const OpCase arrCases[] = {
      {"s:abc", "<", "s:abd", "[bool true]"},
      {"s:ab", "<", "s:abc", "[bool true]"},
      {"s:abc", "<", "s:ab", "[bool false]"},
      {"s:B", "<", "s:a", "[bool true]"},
      {"s:\xC3\xA9", ">", "s:z", "[bool true]"},
      {"s:abc", "<=", "s:abc", "[bool true]"},
      {"s:abc", ">=", "s:abd", "[bool false]"},
      {"s:", "<", "s:a", "[bool true]"},
      {"s:abc", "==", "s:abc", "true"},
      {"s:abc", "!=", "s:abd", "true"},
      {"s:3", "<", "i:4", "notImplemented"},
  };
  for (const OpCase& c : arrCases) {
    KeltorPtr<CKeltorValue> lvA = MakeScalar(m_pPool, c.szLeft);
    KeltorPtr<CKeltorValue> lvB = MakeScalar(m_pPool, c.szRight);
    EXPECT_EQ(Apply(lvA.get(), c.szOp, lvB.get()), c.szExpected) << c.szLeft << " " << c.szOp << " " << c.szRight;
  }
}

TEST_F(StringTest, QueryTextQuotesAndEscapes) {
  CParseContext objContext(m_pPool);
  const std::pair<const char*, const char*> arrCases[] = {
      {"plain", "'plain'"},
      {"it's \"x\"", "'it\\'s \\\"x\\\"'"},
      {"a\\b", "'a\\\\b'"},
      {"line\nnext", "'line\\nnext'"},
      {"tab\there\r", "'tab\there\r'"},
      {"", "''"},
  };
  for (const auto& [szText, szExpected] : arrCases)
    EXPECT_STREQ(m_pPool->GetString(szText)->ToQueryString(objContext)->GetChars(), szExpected) << szText;
}

TEST_F(StringTest, ConvertsToBoolByEmptinessOnly) {
  CKVType* lvBool = m_pPool->GetRegisteredType<CKVBool>();
  EXPECT_EQ(m_pPool->GetEmptyString()->ConvertTo(lvBool, nullptr).get(), m_pPool->GetFalse());
  for (const char* szText : {"false", "0", " "})
    EXPECT_EQ(m_pPool->GetString(szText)->ConvertTo(lvBool, nullptr).get(), m_pPool->GetTrue()) << szText;
  KeltorPtr<CKVString> lvText = m_pPool->GetString("7");
  EXPECT_EQ(lvText->ConvertToImpl(m_pPool->GetRegisteredType<CKVInt>(), nullptr).get(), m_pPool->GetNotImplemented());
}

TEST_F(StringTest, SearchesAndPrefixesCountBytes) {
  struct Case {
    const char* szText;
    const char* szSub;
    int32_t nFound;
    bool bStarts;
  };
  const Case arrCases[] = {
      {"abc", "", 0, true},  {"", "", -1, true},    {"abc", "c", 2, false},
      {"abc", "bc", 1, false}, {"abc", "abcd", -1, false}, {"abab", "ab", 0, true},
  };
  for (const Case& c : arrCases) {
    KeltorPtr<CKVString> lvText = m_pPool->GetString(c.szText);
    EXPECT_EQ(lvText->FindSubString(c.szSub), c.nFound) << c.szText << " / " << c.szSub;
    EXPECT_EQ(lvText->FindSubString(m_pPool->GetString(c.szSub).get()), c.nFound) << c.szText << " / " << c.szSub;
    EXPECT_EQ(lvText->StartsWith(c.szSub), c.bStarts) << c.szText << " / " << c.szSub;
  }
}

TEST_F(StringTest, FormatCutsAndJoinInterns) {
  const std::string strLong(3000, 'x');
  KeltorPtr<CKVString> lvCut = CKVString::Format(m_pPool, "%s", strLong.c_str());
  EXPECT_EQ(lvCut->GetLength(), 2047);
  KeltorPtr<CKVString> lvJoined =
      CKVString::Join(m_pPool, m_pPool->GetString("mod").get(), ".", m_pPool->GetString("name").get());
  EXPECT_EQ(lvJoined.get(), m_pPool->GetString("mod.name").get());
  EXPECT_EQ(CKVString::Join(m_pPool, m_pPool->GetEmptyString(), "", m_pPool->GetEmptyString()).get(),
            m_pPool->GetEmptyString());
  LogCapture capture;
  EXPECT_EQ(CKVString::Join(m_pPool, nullptr, ".", m_pPool->GetEmptyString()), nullptr);
  EXPECT_TRUE(capture.Contains("Handed in NULL lvStrA"));
}

TEST_F(StringTest, StreamsCountThenBytes) {
  EXPECT_EQ(WriteBytes(m_pPool->GetString("abc").get()), (std::vector<uint8_t>{3, 0, 0, 0, 'a', 'b', 'c'}));
  EXPECT_EQ(WriteBytes(m_pPool->GetEmptyString()), (std::vector<uint8_t>{0, 0, 0, 0}));

  CKeltorStream_Read objRead(m_pPool, {2, 0, 0, 0, 'h', 'i'});
  EXPECT_EQ(CKVString::ReadFromStreamImpl(objRead).get(), m_pPool->GetString("hi").get());

  // Outside input: a 0 byte inside the text and a count beyond the bytes are refused.
  const std::vector<uint8_t> arrBad[] = {{3, 0, 0, 0, 'a', 0, 'c'}, {0xFF, 0xFF, 0xFF, 0x7F, 'a'}, {5, 0}};
  for (const std::vector<uint8_t>& vecBytes : arrBad) {
    LogCapture capture;
    CKeltorStream_Read objBad(m_pPool, vecBytes);
    EXPECT_EQ(CKVString::ReadFromStreamImpl(objBad), nullptr);
    EXPECT_TRUE(capture.Contains("Call pStream->ApplyStream(lvString) failed"));
  }
}

}  // namespace
}  // namespace zt::test
