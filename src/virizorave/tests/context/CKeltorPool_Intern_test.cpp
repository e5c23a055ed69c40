#include <gtest/gtest.h>

#include "virizorave/tests/values/ScalarTestSupport.h"
#include "virizorave/context/CKeltorStringKey.h"

namespace zt::test {
namespace {

TEST(CKeltorStringKeyTest, HashesAreFixedOnEveryRun) {
  const std::pair<const char*, uint32_t> arrGolden[] = {
      {"", 0u},
      {"a", 0x9E377A1Au},
      {"abc", 0xFB515711u},
      {"locale", 0x2D5FB191u},
      // Bytes above 127 count as negative numbers.
      {"\xC3\xA9", 0xCD94CFBDu},
      {"\xC1", 0x9E37797Au},
  };
  for (const auto& [szText, nHash] : arrGolden) EXPECT_EQ(CKeltorStringKey(szText).GetHash(), nHash) << szText;
  // Differing only in the high bit: 'A' (0x41) and 0xC1.
  EXPECT_NE(CKeltorStringKey("A").GetHash(), CKeltorStringKey("\xC1").GetHash());
}

TEST(CKeltorStringKeyTest, EqualityNeedsHashLengthAndBytes) {
  const CKeltorStringKey objAbc("abc");
  EXPECT_TRUE(objAbc == CKeltorStringKey("abcdef", 3));
  EXPECT_EQ(CKeltorStringKey("abcdef", 3).GetHash(), objAbc.GetHash());
  // Same stored hash: a different length or different bytes are different keys.
  EXPECT_FALSE(objAbc == CKeltorStringKey("abcd", 4, objAbc.GetHash()));
  EXPECT_FALSE(objAbc == CKeltorStringKey("abd", 3, objAbc.GetHash()));
}

using InternTest = PoolTest;

TEST_F(InternTest, OneValuePerTextCountingHitsAndMisses) {
  const CKeltorPool::Counters before = m_pPool->GetCounters();
  KeltorPtr<CKVString> lvFirst = m_pPool->GetString("interned text");
  KeltorPtr<CKVString> lvSecond = m_pPool->GetString(CKeltorStringKey("interned text plus", 13));
  EXPECT_EQ(lvFirst.get(), lvSecond.get());
  EXPECT_EQ(m_pPool->GetCounters().nStringCacheMisses - before.nStringCacheMisses, 1);
  EXPECT_EQ(m_pPool->GetCounters().nStringCacheHits - before.nStringCacheHits, 1);

  // The empty text is the pool's own value and never reaches the table.
  const int32_t nEntries = m_pPool->GetNumInternedStrings();
  EXPECT_EQ(m_pPool->GetString("").get(), m_pPool->GetEmptyString());
  EXPECT_EQ(m_pPool->GetNumInternedStrings(), nEntries);
  EXPECT_EQ(m_pPool->GetCounters().nStringCacheHits - before.nStringCacheHits, 1);
}

TEST_F(InternTest, AReleasedStringLeavesTheTableAndIsMadeAgain) {
  const int32_t nEntries = m_pPool->GetNumInternedStrings();
  KeltorPtr<CKVString> lvText = m_pPool->GetString("short-lived");
  EXPECT_EQ(m_pPool->GetNumInternedStrings(), nEntries + 1);
  lvText = nullptr;
  EXPECT_EQ(m_pPool->GetNumInternedStrings(), nEntries);
  const int32_t nMisses = m_pPool->GetCounters().nStringCacheMisses;
  lvText = m_pPool->GetString("short-lived");
  EXPECT_STREQ(lvText->GetChars(), "short-lived");
  EXPECT_EQ(m_pPool->GetCounters().nStringCacheMisses, nMisses + 1);
}

TEST_F(InternTest, AStringMadeOutsideTheTableNeitherFindsNorRemovesTheEntry) {
  KeltorPtr<CKVString> lvInterned = m_pPool->GetString("name");
  KeltorPtr<CKVString> lvStray = CKVString::CreateInternal("name", 4, m_pPool);
  m_pPool->AddBuiltin(lvInterned.get(), m_pPool->GetTrue());
  EXPECT_EQ(m_pPool->GetBuiltin(lvStray.get()), nullptr);
  {
    LogCapture capture;
    lvStray = nullptr;
    EXPECT_TRUE(capture.Contains("m_mapStrings.erase(objKey) == 1 is false"));
  }
  EXPECT_EQ(m_pPool->GetString("name").get(), lvInterned.get());
  EXPECT_EQ(m_pPool->GetBuiltin(m_pPool->GetString("name").get()), m_pPool->GetTrue());
}

TEST_F(InternTest, NullTextIsRefused) {
  LogCapture capture;
  EXPECT_EQ(m_pPool->GetString(static_cast<const char*>(nullptr)), nullptr);
  EXPECT_TRUE(capture.Contains("Handed in NULL szValue"));
  EXPECT_EQ(m_pPool->GetString(CKeltorStringKey(nullptr, 0)), nullptr);
  EXPECT_TRUE(capture.Contains("Handed in NULL rKey.GetCStr()"));
}

TEST_F(InternTest, SmallIntegersAreMadeOnceOnFirstUse) {
  CKVInt* lvFive = m_pPool->GetInternedInt(5);
  ASSERT_NE(lvFive, nullptr);
  EXPECT_EQ(m_pPool->GetInternedInt(5), lvFive);
  EXPECT_EQ(lvFive->DataGetRefCount(), 1);  // the array's reference only
  EXPECT_EQ(m_pPool->GetInternedInt(-1024)->GetValue(), -1024);
  EXPECT_EQ(m_pPool->GetInternedInt(1023)->GetValue(), 1023);

  const std::pair<int32_t, const char*> arrRefused[] = {
      {-1025, "nIndex >= 0 is false"},
      {1024, "nIndex < (int) CKVInt::NUM_INTERNED_INTS is false"},
      {INT32_MAX, "nIndex < (int) CKVInt::NUM_INTERNED_INTS is false"},
      {INT32_MIN, "nIndex >= 0 is false"},
  };
  for (const auto& [n, szMessage] : arrRefused) {
    LogCapture capture;
    EXPECT_EQ(m_pPool->GetInternedInt(n), nullptr) << n;
    EXPECT_TRUE(capture.Contains(szMessage)) << n;
  }
}

TEST_F(InternTest, LocaleIsABuiltinSetOnce) {
  KeltorPtr<CKVString> lvFirst = m_pPool->GetString("first locale");
  KeltorPtr<CKVString> lvSecond = m_pPool->GetString("second locale");
  EXPECT_EQ(m_pPool->GetLocale(), nullptr);
  EXPECT_TRUE(m_pPool->ClearLocale());
  EXPECT_TRUE(m_pPool->SetLocale(lvFirst.get()));
  {
    LogCapture capture;
    EXPECT_FALSE(m_pPool->SetLocale(lvSecond.get()));
    EXPECT_TRUE(capture.Contains("Already had locale."));
  }
  EXPECT_EQ(m_pPool->GetLocale().get(), lvFirst.get());
  EXPECT_EQ(m_pPool->GetBuiltin(m_pPool->GetString("locale").get()), lvFirst.get());
  EXPECT_TRUE(m_pPool->ClearLocale());
  EXPECT_EQ(m_pPool->GetLocale(), nullptr);
}

}  // namespace
}  // namespace zt::test
