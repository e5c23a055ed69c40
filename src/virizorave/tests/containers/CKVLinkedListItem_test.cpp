// Linked-list items on their own: making one, its debug text, and how a chain of items is
// released when its head goes.
#include "virizorave/containers/CKVLinkedListItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "virizorave/containers/CKVLinkedList.h"
#include "virizorave/tests/containers/ContainerTestSupport.h"

namespace zt::test {
namespace {

class LinkedListItemTest : public ContainerTest {};

TEST_F(LinkedListItemTest, CreateNeedsPoolListAndValue) {
  KeltorPtr<CKVLinkedList> lvList = CKVLinkedList::Create(m_pPool);
  KeltorValuePtr lvValue = I(5);
  const struct {
    CKeltorPool* pPool;
    CKVLinkedList* lvList;
    CKeltorValue* lvValue;
    const char* szMessage;
  } arrCases[] = {
      {nullptr, lvList.get(), lvValue.get(), "Handed in NULL lpObjPool"},
      {m_pPool, nullptr, lvValue.get(), "Handed in NULL lvList"},
      {m_pPool, lvList.get(), nullptr, "Handed in NULL lvValue"},
  };
  for (const auto& c : arrCases) {
    LogCapture capture;
    EXPECT_FALSE(CKVLinkedListItem::Create(c.pPool, c.lvList, c.lvValue)) << c.szMessage;
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{c.szMessage});
  }
}

TEST_F(LinkedListItemTest, AFreshItemShowsItsListNoNeighboursAndItsValue) {
  KeltorPtr<CKVLinkedList> lvList = CKVLinkedList::Create(m_pPool);
  KeltorValuePtr lvValue = I(5);
  KeltorPtr<CKVLinkedListItem> lvItem = CKVLinkedListItem::Create(m_pPool, lvList.get(), lvValue.get());
  ASSERT_TRUE(lvItem);
  EXPECT_EQ(lvItem->GetList(), lvList.get());
  EXPECT_FALSE(lvItem->GetPrevItem());
  EXPECT_FALSE(lvItem->GetNextItem());
  const std::string strText = CKeltorValue::SafeToDebugString(lvItem.get()).c_str();
  // Neighbours are shown by address: their own texts would name this item again without end.
  const std::string strNull = "0x" + std::string(16, '0');
  const std::string strTail = " prev=" + strNull + " next=" + strNull + " value=" + lvValue->ToSafeDebugCStr() + "]";
  EXPECT_TRUE(std::regex_match(strText.substr(0, strText.size() - std::min(strText.size(), strTail.size())),
                               std::regex(R"(\[LinkedListItem list=0x[0-9A-F]{16})")))
      << strText;
  EXPECT_TRUE(strText.ends_with(strTail)) << strText;
}

TEST_F(LinkedListItemTest, ReleasingTheHeadReleasesOnlyTheItemsNothingElseHolds) {
  KeltorPtr<CKVLinkedList> lvList = CKVLinkedList::Create(m_pPool);
  KeltorPtr<CKVLinkedListItem> lvHead = CKVLinkedListItem::Create(m_pPool, lvList.get(), I(1).get());
  KeltorPtr<CKVLinkedListItem> lvMiddle = CKVLinkedListItem::Create(m_pPool, lvList.get(), I(2).get());
  KeltorPtr<CKVLinkedListItem> lvTail = CKVLinkedListItem::Create(m_pPool, lvList.get(), I(3).get());
  ASSERT_TRUE(lvHead->InsertAfter(lvMiddle.get()));
  ASSERT_TRUE(lvMiddle->InsertAfter(lvTail.get()));
  lvTail = nullptr;

  // The middle item is still held: the head goes alone and the middle keeps its successor.
  const int32_t nBefore = m_pPool->GetCounters().nNumValuesDestroyed;
  lvHead = nullptr;
  EXPECT_EQ(m_pPool->GetCounters().nNumValuesDestroyed - nBefore, 2) << "the head and its value";
  EXPECT_FALSE(lvMiddle->GetPrevItem()) << "no pointer to the released head is left";
  ASSERT_TRUE(lvMiddle->GetNextItem());

  // Nothing else holds them now: both go, each with its value.
  lvMiddle = nullptr;
  EXPECT_EQ(m_pPool->GetCounters().nNumValuesDestroyed - nBefore, 6);
}

}  // namespace
}  // namespace zt::test
