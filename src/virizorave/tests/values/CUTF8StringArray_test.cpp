// Engine strings handed out as NUL-terminated UTF-8 arrays: what is added, what is refused, and
// that the array is frozen once handed out.
#include "virizorave/values/CUTF8StringArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/testing/PoolFixture.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVString.h"

namespace zt::test {
namespace {

using Lines = std::vector<std::string>;

class UTF8StringArrayTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_pool.Start()); }
  KeltorPtr<CKVString> Str(const char* sz) { return m_pool.Get()->GetString(sz); }
  static Lines Strings(CUTF8StringArray& arr) {
    auto [nCount, arrStrings] = arr.GetStrings();
    Lines lines;
    for (int32_t i = 0; i < nCount; ++i) lines.emplace_back(arrStrings[i] ? arrStrings[i] : "(null)");
    return lines;
  }
  PoolFixture m_pool;
};

TEST_F(UTF8StringArrayTest, ListsAndContainersAddInOrderAndTheArrayFreezesWhenHandedOut) {
  KeltorPtr<CKVIndexedList> lvList = CKVIndexedList::Create(m_pool.Get());
  ASSERT_TRUE(lvList->AppendListItemImpl(Str("b\xC3\xA9ta").get()));
  ASSERT_TRUE(lvList->AppendListItemImpl(Str("").get()));

  CUTF8StringArray arr;
  EXPECT_TRUE(arr.AddValue(Str("alpha").get()));
  EXPECT_TRUE(arr.AddValues(lvList.get()));
  EXPECT_TRUE(arr.AddValues(std::vector<KeltorPtr<CKVString>>{Str("gamma")}));
  EXPECT_EQ(Strings(arr), (Lines{"alpha", "b\xC3\xA9ta", "", "gamma"}));

  LogCapture capture;
  EXPECT_FALSE(arr.AddValue(Str("late").get()));
  EXPECT_FALSE(arr.AddValues(std::vector<KeltorPtr<CKVString>>{Str("later")}));
  EXPECT_EQ(capture.Texts(), (Lines{"m_arrStrings == 0 is false", "m_arrStrings == 0 is false",
                                    "Call AddValue(itValue->get()) failed"}));
  EXPECT_EQ(Strings(arr), (Lines{"alpha", "b\xC3\xA9ta", "", "gamma"}));
}

TEST_F(UTF8StringArrayTest, ANonStringStopsTheWalkAfterTheStringsBeforeIt) {
  KeltorPtr<CKVIndexedList> lvList = CKVIndexedList::Create(m_pool.Get());
  ASSERT_TRUE(lvList->AppendListItemImpl(Str("one").get()));
  ASSERT_TRUE(lvList->AppendListItemImpl(CKVInt::Create(m_pool.Get(), 2).get()));
  ASSERT_TRUE(lvList->AppendListItemImpl(Str("three").get()));
  CUTF8StringArray arr;
  LogCapture capture;
  EXPECT_FALSE(arr.AddValues(lvList.get()));
  EXPECT_EQ(capture.Texts(), (Lines{"lvStrValue is NULL"}));
  EXPECT_EQ(Strings(arr), (Lines{"one"}));
}

TEST_F(UTF8StringArrayTest, AnEmptyContainerAddsNothingButANonContainerOrNullIsRefused) {
  CUTF8StringArray arr;
  LogCapture capture;
  EXPECT_TRUE(arr.AddValues(CKVIndexedList::Create(m_pool.Get()).get()));
  EXPECT_EQ(capture.Texts(), Lines{});
  EXPECT_FALSE(arr.AddValues(static_cast<CKeltorValue*>(nullptr)));
  EXPECT_FALSE(arr.AddValue(nullptr));
  EXPECT_EQ(capture.Texts(), (Lines{"Handed in NULL lvIterValues", "Handed in NULL lvStrValue"}));
  capture.Clear();
  EXPECT_FALSE(arr.AddValues(CKVInt::Create(m_pool.Get(), 3).get()));
  ASSERT_FALSE(capture.Texts().empty());
  EXPECT_EQ(capture.Texts().back(), "itValue.IsValid() is false");
  EXPECT_EQ(Strings(arr), Lines{});
}

}  // namespace
}  // namespace zt::test
