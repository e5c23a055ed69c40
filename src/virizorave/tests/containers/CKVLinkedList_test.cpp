#include "virizorave/tests/containers/ContainerTestSupport.h"
#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/core/CKeltorLinkedListInterface.h"

namespace zt::test {
namespace {

class LinkedListTest : public ContainerTest {
 protected:
  KeltorPtr<CKVLinkedList> Make(std::initializer_list<int32_t> values) {
    KeltorPtr<CKVLinkedList> lvList = CKVLinkedList::Create(m_pPool);
    for (int32_t n : values) lvList->AppendListItemImpl(I(n).get());
    return lvList;
  }
  static std::vector<int32_t> Items(CKVLinkedList* lvList) {
    std::vector<int32_t> vec;
    KeltorValuePtr lvIter = lvList->GetIteratorImpl();
    for (KeltorValuePtr lv = keltor::GetNext(lvIter.get()); lv && !lv->IsEndOfIter();
         lv = keltor::GetNext(lvIter.get()))
      vec.push_back(KeltorCast<TInt>(lv.get())->m_n);
    return vec;
  }
  // Item i from the front.
  static KeltorPtr<CKVLinkedListItem> At(CKVLinkedList* lvList, int32_t i) {
    KeltorPtr<CKVLinkedListItem> lvItem = lvList->GetFirstLinkedListItemImpl();
    while (i-- > 0) lvItem = lvItem->GetNextItem();
    return lvItem;
  }
};

TEST_F(LinkedListTest, ReportsFollowTheChangeInAFixedOrder) {
  struct Step {
    const char* szName;
    std::initializer_list<int32_t> initial;
    std::function<bool(CKVLinkedList*)> fnAct;
    Lines expected;
    std::vector<int32_t> after;
  };
  const Step steps[] = {
      {"append to empty", {}, [this](CKVLinkedList* l) { return l->AppendListItemImpl(I(7).get()); },
       {"first null->7", "last null->7", "inserted 7", "size 0->1"}, {7}},
      {"append", {1}, [this](CKVLinkedList* l) { return l->AppendListItemImpl(I(7).get()); },
       {"last 1->7", "inserted 7", "size 1->2"}, {1, 7}},
      {"append an equal last value", {1}, [this](CKVLinkedList* l) { return l->AppendListItemImpl(I(1).get()); },
       {"inserted 1", "size 1->2"}, {1, 1}},
      {"insert before the first", {1, 2},
       [this](CKVLinkedList* l) { return l->InsertBeforeLinkedListItemImpl(At(l, 0).get(), I(7).get()) != nullptr; },
       {"first 1->7", "inserted 7", "size 2->3"}, {7, 1, 2}},
      {"insert before the second", {1, 2},
       [this](CKVLinkedList* l) { return l->InsertBeforeLinkedListItemImpl(At(l, 1).get(), I(7).get()) != nullptr; },
       {"inserted 7", "size 2->3"}, {1, 7, 2}},
      {"insert after the last", {1, 2},
       [this](CKVLinkedList* l) { return l->InsertAfterLinkedListItemImpl(At(l, 1).get(), I(7).get()) != nullptr; },
       {"last 2->7", "inserted 7", "size 2->3"}, {1, 2, 7}},
      {"insert after the first", {1, 2},
       [this](CKVLinkedList* l) { return l->InsertAfterLinkedListItemImpl(At(l, 0).get(), I(7).get()) != nullptr; },
       {"inserted 7", "size 2->3"}, {1, 7, 2}},
      {"erase the only item", {5}, [](CKVLinkedList* l) { return l->EraseLinkedListItemImpl(At(l, 0).get()); },
       {"first 5->null", "last 5->null", "erased 5"}, {}},
      {"erase the middle", {1, 2, 3}, [](CKVLinkedList* l) { return l->EraseLinkedListItemImpl(At(l, 1).get()); },
       {"erased 2"}, {1, 3}},
      {"remove the front one of two equal", {4, 5, 4}, [this](CKVLinkedList* l) { return l->RemoveListItemImpl(I(4).get()); },
       {"first 4->5", "erased 4"}, {5, 4}},
      {"set the first value", {1, 2},
       [this](CKVLinkedList* l) { return l->SetLinkedListItemValueImpl(At(l, 0).get(), I(1).get()); },
       {"valueSet 1->1"}, {1, 2}},
      {"clear", {1, 2, 3}, [](CKVLinkedList* l) { return l->ClearImpl(); },
       {"last 3->2", "erased 3", "last 2->1", "erased 2", "first 1->null", "last 1->null", "erased 1", "size 3->0"}, {}},
      {"clear of an empty list", {}, [](CKVLinkedList* l) { return l->ClearImpl(); }, {"size 0->0"}, {}},
  };
  for (const Step& step : steps) {
    KeltorPtr<CKVLinkedList> lvList = Make(step.initial);
    Recorder rec(lvList.get());
    EXPECT_TRUE(step.fnAct(lvList.get())) << step.szName;
    EXPECT_EQ(rec.LinesHeard(), step.expected) << step.szName;
    EXPECT_EQ(Items(lvList.get()), step.after) << step.szName;
    EXPECT_EQ(lvList->GetSizeImpl(), static_cast<int32_t>(step.after.size())) << step.szName;
  }
}

TEST_F(LinkedListTest, ErasingAnItemTwiceShrinksTheListOnce) {
  KeltorPtr<CKVLinkedList> lvList = Make({1, 2, 3});
  KeltorPtr<CKVLinkedListItem> lvItem = At(lvList.get(), 1);
  ASSERT_TRUE(lvList->EraseLinkedListItemImpl(lvItem.get()));
  LogCapture capture;
  EXPECT_FALSE(lvList->EraseLinkedListItemImpl(lvItem.get()));
  EXPECT_FALSE(lvList->InsertAfterLinkedListItemImpl(lvItem.get(), I(9).get()));
  EXPECT_TRUE(capture.Contains("lvItem->IsLinked() is false in " + std::string(lvList->ToSafeDebugCStr())));
  EXPECT_EQ(lvList->GetSizeImpl(), 2);
  EXPECT_EQ(Items(lvList.get()), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(lvItem->GetList(), lvList.get()) << "an erased item keeps its value and its list";
  EXPECT_EQ(KeltorCast<TInt>(lvItem->GetValue())->m_n, 2);
}

// A refused end report fails the call and stops the reports, but the change it reported is made
// whole: the chain, both ends and the size agree, and the next change works on that list.
TEST_F(LinkedListTest, ARefusedEndReportStillLeavesAWholeList) {
  struct Case {
    const char* szName;
    std::initializer_list<int32_t> initial;
    std::function<bool(CKVLinkedList*, CKeltorValue* lvNew)> fnAct;
    std::vector<int32_t> after;
  };
  const Case cases[] = {
      {"append to empty", {}, [](CKVLinkedList* l, CKeltorValue* lvNew) { return l->AppendListItemImpl(lvNew); },
       {7}},
      {"append", {1}, [](CKVLinkedList* l, CKeltorValue* lvNew) { return l->AppendListItemImpl(lvNew); },
       {1, 7}},
      {"insert after the last", {1},
       [](CKVLinkedList* l, CKeltorValue* lvNew) {
         return l->InsertAfterLinkedListItemImpl(At(l, 0).get(), lvNew) != nullptr;
       },
       {1, 7}},
      {"insert before the first", {1},
       [](CKVLinkedList* l, CKeltorValue* lvNew) {
         return l->InsertBeforeLinkedListItemImpl(At(l, 0).get(), lvNew) != nullptr;
       },
       {7, 1}},
      {"erase the only item", {1}, [](CKVLinkedList* l, CKeltorValue*) { return l->EraseLinkedListItemImpl(At(l, 0).get()); },
       {}},
      {"erase the first", {1, 2}, [](CKVLinkedList* l, CKeltorValue*) { return l->EraseLinkedListItemImpl(At(l, 0).get()); },
       {2}},
      {"erase the last", {1, 2}, [](CKVLinkedList* l, CKeltorValue*) { return l->EraseLinkedListItemImpl(At(l, 1).get()); },
       {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    KeltorPtr<CKVLinkedList> lvList = Make(c.initial);
    {
      Recorder rec(lvList.get());
      rec.SetAnswer(false);
      LogCapture capture;
      EXPECT_FALSE(c.fnAct(lvList.get(), I(7).get()));
      EXPECT_EQ(rec.LinesHeard().size(), 1u) << "the first refused report ends the reports";
    }
    EXPECT_EQ(Items(lvList.get()), c.after);
    EXPECT_EQ(lvList->GetSizeImpl(), static_cast<int32_t>(c.after.size()));
    KeltorPtr<CKVLinkedListItem> lvFirst = lvList->GetFirstLinkedListItemImpl();
    KeltorPtr<CKVLinkedListItem> lvLast = lvList->GetLastLinkedListItemImpl();
    if (c.after.empty()) {
      EXPECT_EQ(lvFirst, nullptr);
      EXPECT_EQ(lvLast, nullptr);
    } else {
      ASSERT_NE(lvFirst, nullptr);
      ASSERT_NE(lvLast, nullptr);
      EXPECT_EQ(KeltorCast<TInt>(lvFirst->GetValue())->m_n, c.after.front());
      EXPECT_EQ(KeltorCast<TInt>(lvLast->GetValue())->m_n, c.after.back());
    }
    ASSERT_TRUE(lvList->AppendListItemImpl(I(9).get()));
    std::vector<int32_t> vecAppended = c.after;
    vecAppended.push_back(9);
    EXPECT_EQ(Items(lvList.get()), vecAppended) << "the next append links after the real last item";
  }
}

TEST_F(LinkedListTest, ItemsOfAnotherListAreRefused) {
  KeltorPtr<CKVLinkedList> lvList = Make({1});
  KeltorPtr<CKVLinkedList> lvOther = Make({2});
  LogCapture capture;
  EXPECT_FALSE(lvList->EraseLinkedListItemImpl(At(lvOther.get(), 0).get()));
  EXPECT_FALSE(lvList->InsertBeforeLinkedListItemImpl(At(lvOther.get(), 0).get(), I(3).get()));
  EXPECT_FALSE(lvList->SetLinkedListItemValueImpl(At(lvOther.get(), 0).get(), I(3).get()));
  EXPECT_EQ(capture.Count("lvItem->GetList() == this is false in " + std::string(lvList->ToSafeDebugCStr())), 3u);
  EXPECT_EQ(Items(lvOther.get()), (std::vector<int32_t>{2}));
}

TEST_F(LinkedListTest, AnIteratorWhoseNextItemIsErasedGivesItThenEnds) {
  KeltorPtr<CKVLinkedList> lvList = Make({1, 2, 3});
  KeltorValuePtr lvIter = lvList->GetIteratorImpl();
  EXPECT_EQ(KeltorCast<TInt>(keltor::GetNext(lvIter.get()).get())->m_n, 1);
  lvList->EraseLinkedListItemImpl(At(lvList.get(), 1).get());
  EXPECT_EQ(KeltorCast<TInt>(keltor::GetNext(lvIter.get()).get())->m_n, 2);
  EXPECT_TRUE(keltor::GetNext(lvIter.get())->IsEndOfIter());
}

TEST_F(LinkedListTest, AnItemOutlivingItsListBelongsToNoList) {
  KeltorPtr<CKVLinkedListItem> lvItem;
  {
    KeltorPtr<CKVLinkedList> lvList = Make({1, 2});
    lvItem = At(lvList.get(), 0);
  }
  EXPECT_EQ(lvItem->GetList(), nullptr);
  ASSERT_TRUE(lvItem->GetNextItem());
  EXPECT_EQ(KeltorCast<TInt>(lvItem->GetNextItem()->GetValue())->m_n, 2) << "the held item keeps its successors";
}

TEST_F(LinkedListTest, TheLinkedListInterfaceFindsItemsByValue) {
  KeltorPtr<CKVLinkedList> lvList = Make({4, 5, 4});
  CKeltorValue* lvValue = lvList.get();
  KeltorValuePtr lvItem = keltor::GetLinkedListItem(lvValue, I(4).get());
  EXPECT_EQ(lvItem.get(), At(lvList.get(), 0).get()) << "the front one of two equal values";
  EXPECT_FALSE(keltor::GetLinkedListItem(lvValue, I(9).get()));

  KeltorValuePtr lvNew =
      keltor::InsertAfterLinkedListItem(lvValue, keltor::GetLinkedListItem(lvValue, I(5).get()).get(), I(6).get());
  ASSERT_TRUE(lvNew);
  ASSERT_TRUE(keltor::SetLinkedListItemValue(lvValue, lvNew.get(), I(7).get()));
  ASSERT_TRUE(keltor::EraseLinkedListItem(lvValue, keltor::GetLastLinkedListItem(lvValue).get()));
  EXPECT_EQ(Items(lvList.get()), (std::vector<int32_t>{4, 5, 7}));
  EXPECT_EQ(keltor::GetFirstLinkedListItem(lvValue).get(), lvItem.get());
}

TEST_F(LinkedListTest, AMillionItemsAreReleasedWithoutDeepRecursion) {
  // One stack frame per item would overflow the stack long before a million.
  KeltorPtr<CKVLinkedList> lvList = CKVLinkedList::Create(m_pPool);
  KeltorValuePtr lvValue = I(1);
  for (int32_t i = 0; i < 1000000; ++i) ASSERT_TRUE(lvList->AppendListItemImpl(lvValue.get()));
  EXPECT_EQ(lvList->GetSizeImpl(), 1000000);
  const int32_t nDestroyedBefore = m_pPool->GetCounters().nNumValuesDestroyed;
  lvList = nullptr;
  EXPECT_EQ(m_pPool->GetCounters().nNumValuesDestroyed - nDestroyedBefore, 1000001);
}

}  // namespace
}  // namespace zt::test
