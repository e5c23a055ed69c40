#include "virizorave/tests/containers/ContainerTestSupport.h"
#include "virizorave/core/CKeltorIteratorInterface.h"

namespace zt::test {
namespace {

class IndexedListTest : public ContainerTest {
 protected:
  KeltorPtr<CKVIndexedList> Make(std::initializer_list<int32_t> values) {
    KeltorPtr<CKVIndexedList> lvList = CKVIndexedList::Create(m_pPool);
    for (int32_t n : values) lvList->AppendListItemImpl(I(n).get());
    return lvList;
  }
  static std::vector<int32_t> Items(CKVIndexedList* lvList) {
    std::vector<int32_t> vec;
    for (int32_t i = 0; i < lvList->GetSizeImpl(); ++i) vec.push_back(KeltorCast<TInt>(lvList->GetIndexedValueImpl(i).get())->m_n);
    return vec;
  }
};

TEST_F(IndexedListTest, ReportsFollowTheChangeInAFixedOrder) {
  struct Step {
    const char* szName;
    std::initializer_list<int32_t> initial;
    std::function<bool(CKVIndexedList*)> fnAct;
    Lines expected;
    std::vector<int32_t> after;
  };
  const Step steps[] = {
      {"append to empty", {}, [this](CKVIndexedList* l) { return l->AppendListItemImpl(I(7).get()); },
       {"inserted 0 7", "length 0->1", "size 0->1"}, {7}},
      {"append", {1, 2}, [this](CKVIndexedList* l) { return l->AppendListItemImpl(I(7).get()); },
       {"inserted 2 7", "length 2->3", "size 2->3"}, {1, 2, 7}},
      {"insert at 0", {1, 2}, [this](CKVIndexedList* l) { return l->InsertIndexedListItemImpl(0, I(7).get()); },
       {"inserted 0 7", "length 2->3", "size 2->3"}, {7, 1, 2}},
      {"erase the middle", {1, 2, 3}, [](CKVIndexedList* l) { return l->EraseIndexedListItemImpl(1); },
       {"erased 1 2", "length 3->2", "size 3->2"}, {1, 3}},
      {"remove the first equal", {1, 2, 1}, [this](CKVIndexedList* l) { return l->RemoveListItemImpl(I(1).get()); },
       {"erased 0 1", "length 3->2", "size 3->2"}, {2, 1}},
      {"set an equal value", {1}, [this](CKVIndexedList* l) { return l->SetIndexedValueImpl(0, I(1).get()); },
       {"set 0 1->1"}, {1}},
      {"clear", {1, 2, 3}, [](CKVIndexedList* l) { return l->ClearImpl(); },
       {"erased 2 3", "erased 1 2", "erased 0 1", "length 3->0", "size 3->0"}, {}},
      {"clear of an empty list", {}, [](CKVIndexedList* l) { return l->ClearImpl(); }, {"length 0->0", "size 0->0"}, {}},
  };
  for (const Step& step : steps) {
    KeltorPtr<CKVIndexedList> lvList = Make(step.initial);
    Recorder rec(lvList.get());
    EXPECT_TRUE(step.fnAct(lvList.get())) << step.szName;
    EXPECT_EQ(rec.LinesHeard(), step.expected) << step.szName;
    EXPECT_EQ(Items(lvList.get()), step.after) << step.szName;
  }
}

TEST_F(IndexedListTest, RefusedCallsChangeNothingAndReportNothing) {
  KeltorPtr<CKVIndexedList> lvList = Make({1, 2});
  Recorder rec(lvList.get());
  LogCapture capture;
  struct Case {
    const char* szName;
    std::function<bool()> fnCall;
    const char* szLog;
  } cases[] = {
      {"insert at the size", [&] { return lvList->InsertIndexedListItemImpl(2, I(1).get()); },
       "nAtIndex >= 0 && nAtIndex < GetSizeImpl() is false in"},
      {"insert negative", [&] { return lvList->InsertIndexedListItemImpl(-1, I(1).get()); },
       "nAtIndex >= 0 && nAtIndex < GetSizeImpl() is false in"},
      {"erase negative", [&] { return lvList->EraseIndexedListItemImpl(-1); }, "nAtIndex >= 0 is false in"},
      {"erase past the end", [&] { return lvList->EraseIndexedListItemImpl(2); }, "nAtIndex < GetSizeImpl() is false in"},
      {"set past the end", [&] { return lvList->SetIndexedValueImpl(2, I(1).get()); },
       "IsValidIndexImpl(nIndex) is false in"},
      {"append null", [&] { return lvList->AppendListItemImpl(nullptr); }, "Handed in NULL lvValue to"},
      {"remove a missing value", [&] { return lvList->RemoveListItemImpl(I(9).get()); }, "Failed to find value 9 in"},
  };
  for (const Case& c : cases) {
    capture.Clear();
    EXPECT_FALSE(c.fnCall()) << c.szName;
    bool bLogged = false;
    for (const std::string& str : capture.Texts()) bLogged |= str.find(c.szLog) != std::string::npos;
    EXPECT_TRUE(bLogged) << c.szName;
  }
  EXPECT_EQ(Items(lvList.get()), (std::vector<int32_t>{1, 2}));
  EXPECT_TRUE(rec.LinesHeard().empty());
  KeltorPtr<CKVIndexedList> lvEmpty = Make({});
  EXPECT_FALSE(lvEmpty->InsertIndexedListItemImpl(0, I(1).get())) << "appending is AppendListItem's job";
  EXPECT_FALSE(lvEmpty->GetFirstListItemImpl());
  EXPECT_FALSE(lvEmpty->GetLastListItemImpl());
}

TEST_F(IndexedListTest, RemoveMethodAnswersNullOrAnError) {
  KeltorPtr<CKVIndexedList> lvList = Make({4, 5, 4});
  EXPECT_EQ(lvList->BuiltinMethod_removeValue(I(4).get()).get(), m_pPool->GetNull());
  EXPECT_EQ(Items(lvList.get()), (std::vector<int32_t>{5, 4}));
  LogCapture capture;
  KeltorValuePtr lvResult = lvList->BuiltinMethod_removeValue(I(9).get());
  ASSERT_TRUE(KeltorIsFailure(lvResult));
  EXPECT_NE(CKeltorValue::SafeToDebugString(lvResult.get()).find("Failed to remove 9 in indexedList"), CZTString::npos);
}

TEST_F(IndexedListTest, SearchesAndTheWalk) {
  KeltorPtr<CKVIndexedList> lvList = Make({1, 2, 3});
  EXPECT_EQ(lvList->GetIndexImpl(I(3).get(), 5, -1), -1);
  EXPECT_EQ(lvList->GetIndexImpl(I(3).get(), -2, -1), 2);
  EXPECT_EQ(lvList->GetIndexImpl(I(3).get(), 0, 2), -1);
  KeltorValuePtr lvIter = lvList->GetIteratorImpl();
  std::vector<int32_t> vec;
  for (KeltorValuePtr lv = keltor::GetNext(lvIter.get()); lv && !lv->IsEndOfIter(); lv = keltor::GetNext(lvIter.get()))
    vec.push_back(KeltorCast<TInt>(lv.get())->m_n);
  EXPECT_EQ(vec, (std::vector<int32_t>{1, 2, 3}));
  // An erase and an insert between two steps keep the size but not the walk.
  lvIter = lvList->GetIteratorImpl();
  ASSERT_TRUE(keltor::GetNext(lvIter.get()));
  lvList->EraseIndexedListItemImpl(0);
  lvList->AppendListItemImpl(I(9).get());
  LogCapture capture;
  EXPECT_FALSE(keltor::GetNext(lvIter.get()));
}

}  // namespace
}  // namespace zt::test
