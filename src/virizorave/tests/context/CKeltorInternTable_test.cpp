#include "virizorave/context/CKeltorInternTable.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace zt::test {
namespace {

struct Text {
  std::string m_str;
  const char* GetChars() const { return m_str.data(); }
  int32_t GetLength() const { return static_cast<int32_t>(m_str.size()); }
};

TEST(CKeltorInternTableTest, AHitNeedsHashLengthAndBytes) {
  CKeltorInternTable<Text> table;
  Text objAbc{"abc"}, objAbd{"abd"}, objAb{"ab"};
  // One hash for all three: only the length and the bytes tell them apart.
  table.Insert(&objAbc, 7);
  table.Insert(&objAbd, 7);
  table.Insert(&objAb, 7);
  EXPECT_EQ(table.Find("abcdef", 3, 7), &objAbc);
  EXPECT_EQ(table.Find("abd", 3, 7), &objAbd);
  EXPECT_EQ(table.Find("ab", 2, 7), &objAb);
  EXPECT_EQ(table.Find("abc", 3, 8), nullptr);
  EXPECT_EQ(table.Find("abe", 3, 7), nullptr);
  EXPECT_EQ(table.Find("a", 1, 7), nullptr);
  EXPECT_EQ(table.Size(), 3u);

  EXPECT_EQ(CKeltorInternTable<Text>().Find("abc", 3, 7), nullptr);
}

TEST(CKeltorInternTableTest, OnlyTheEntrysOwnValueErasesIt) {
  CKeltorInternTable<Text> table;
  Text objEntry{"name"}, objStray{"name"}, objAbsent{"other"};
  table.Insert(&objEntry, 1);
  EXPECT_FALSE(table.Erase(&objStray, 1));
  EXPECT_FALSE(table.Erase(&objAbsent, 1));
  EXPECT_FALSE(CKeltorInternTable<Text>().Erase(&objEntry, 1));
  EXPECT_EQ(table.Find("name", 4, 1), &objEntry);

  EXPECT_TRUE(table.Erase(&objEntry, 1));
  EXPECT_EQ(table.Find("name", 4, 1), nullptr);
  EXPECT_EQ(table.Size(), 0u);
  EXPECT_FALSE(table.Erase(&objEntry, 1));

  table.Insert(&objStray, 1);
  table.Clear();
  EXPECT_EQ(table.Size(), 0u);
  EXPECT_EQ(table.Find("name", 4, 1), nullptr);
}

// Inserts and erases against a plain map, with few distinct hashes so that runs collide, grow
// through several sizes and wrap around the end of the array; after every step each live text
// must still be found and every erased one not.
TEST(CKeltorInternTableTest, CollidingRunsSurviveGrowthAndErasure) {
  for (const uint32_t nDistinctHashes : {1u, 5u, 97u}) {
    SCOPED_TRACE(nDistinctHashes);
    std::vector<std::unique_ptr<Text>> vecTexts;
    for (int i = 0; i < 400; ++i) vecTexts.push_back(std::make_unique<Text>(Text{"t" + std::to_string(i)}));
    auto hashOf = [&](int i) { return static_cast<uint32_t>(i * 2654435761u) % nDistinctHashes * 0x01000193u; };

    CKeltorInternTable<Text> table;
    std::map<int, Text*> mapLive;
    std::mt19937 rng(12345);
    for (int nStep = 0; nStep < 3000; ++nStep) {
      const int i = static_cast<int>(rng() % vecTexts.size());
      Text* pText = vecTexts[static_cast<std::size_t>(i)].get();
      if (mapLive.count(i)) {
        ASSERT_TRUE(table.Erase(pText, hashOf(i))) << nStep;
        mapLive.erase(i);
      } else {
        ASSERT_EQ(table.Find(pText->GetChars(), pText->GetLength(), hashOf(i)), nullptr) << nStep;
        table.Insert(pText, hashOf(i));
        mapLive[i] = pText;
      }
      ASSERT_EQ(table.Size(), mapLive.size());
      if (nStep % 97 != 0 && nStep < 2990) continue;
      for (int j = 0; j < static_cast<int>(vecTexts.size()); ++j) {
        const Text* pProbe = vecTexts[static_cast<std::size_t>(j)].get();
        const std::string strCopy = pProbe->m_str;  // found by bytes, not by address
        const Text* pFound = table.Find(strCopy.c_str(), pProbe->GetLength(), hashOf(j));
        ASSERT_EQ(pFound, mapLive.count(j) ? pProbe : nullptr) << "step " << nStep << " text " << j;
      }
    }
  }
}

}  // namespace
}  // namespace zt::test
