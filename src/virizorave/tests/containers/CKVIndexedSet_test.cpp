#include "virizorave/tests/containers/ContainerTestSupport.h"

namespace zt::test {
namespace {

class IndexedSetTest : public ContainerTest {
 protected:
  void SetUp() override {
    ContainerTest::SetUp();
    m_lvSet = CKVIndexedSet::Create(m_pPool);
    ASSERT_TRUE(m_lvSet);
  }
  void TearDown() override {
    m_lvSet = nullptr;
    ContainerTest::TearDown();
  }
  int32_t Add(int32_t n) { return m_lvSet->AddIndexedValueImpl(I(n).get()); }
  std::vector<int32_t> Adds(int32_t nCount) {
    std::vector<int32_t> vec;
    for (int32_t i = 0; i < nCount; ++i) vec.push_back(Add(100 + i));
    return vec;
  }
  int32_t Length() const { return m_lvSet->GetIndexUpperBoundImpl(); }
  int32_t Size() const { return m_lvSet->GetSizeImpl(); }

  KeltorPtr<CKVIndexedSet> m_lvSet;
};

TEST_F(IndexedSetTest, FreedIndicesComeBackOldestFirstNotLowestFirst) {
  EXPECT_EQ(Adds(4), (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_TRUE(m_lvSet->RemoveIndexedValueImpl(1));
  EXPECT_TRUE(m_lvSet->RemoveIndexedValueImpl(0));
  EXPECT_EQ(Add(7), 1);
  EXPECT_EQ(Add(8), 0);
  EXPECT_EQ(Add(9), 4);
  EXPECT_EQ(Size(), 5);
}

TEST_F(IndexedSetTest, RemovingTheTopLowersLengthAndLastValueResetsTheSet) {
  Adds(3);
  ASSERT_TRUE(m_lvSet->RemoveIndexedValueImpl(1));
  EXPECT_EQ(Length(), 3);
  EXPECT_EQ(Size(), 2);
  ASSERT_TRUE(m_lvSet->RemoveIndexedValueImpl(2));
  EXPECT_EQ(Length(), 2);
  ASSERT_TRUE(m_lvSet->RemoveIndexedValueImpl(0));
  EXPECT_EQ(Length(), 0) << "no value and no reservation left: the set starts over";
  EXPECT_EQ(Add(5), 0);
}

TEST_F(IndexedSetTest, SetBeyondTheEndQueuesTheGapInOrder) {
  ASSERT_TRUE(m_lvSet->SetIndexedValueImpl(5, I(50).get()));
  EXPECT_EQ(Length(), 6);
  EXPECT_EQ(Size(), 1);
  EXPECT_EQ(Adds(6), (std::vector<int32_t>{0, 1, 2, 3, 4, 6}));
}

TEST_F(IndexedSetTest, GrowingKeepsIndicesAndValues) {
  const std::vector<int32_t> vec = Adds(40);
  for (int32_t i = 0; i < 40; ++i) {
    ASSERT_EQ(vec[i], i);
    ASSERT_EQ(KeltorCast<TInt>(m_lvSet->GetIndexedValueImpl(i).get())->m_n, 100 + i);
  }
  // Free indices survive a growth in their order.
  ASSERT_TRUE(m_lvSet->RemoveIndexedValueImpl(9));
  ASSERT_TRUE(m_lvSet->RemoveIndexedValueImpl(3));
  ASSERT_TRUE(m_lvSet->SetIndexedValueImpl(100, I(1).get()));
  EXPECT_EQ(Add(1), 9);
  EXPECT_EQ(Add(1), 3);
  EXPECT_EQ(Add(1), 40);
}

TEST_F(IndexedSetTest, ReservationsAreNeitherValuesNorFree) {
  EXPECT_EQ(m_lvSet->ReserveIndexImpl(), 0);
  EXPECT_EQ(Length(), 1);
  EXPECT_EQ(Size(), 0);
  EXPECT_EQ(Add(1), 1);
  ASSERT_TRUE(m_lvSet->FillReservedIndexImpl(0, I(2).get()));
  EXPECT_EQ(Size(), 2);
  ASSERT_TRUE(m_lvSet->UnfillReservedIndexImpl(0));
  EXPECT_EQ(Add(3), 2) << "an unfilled index stays reserved, out of the free queue";
  ASSERT_TRUE(m_lvSet->RemoveIndexedValueImpl(2));
  ASSERT_TRUE(m_lvSet->RemoveIndexedValueImpl(1));
  EXPECT_EQ(Length(), 1);
  ASSERT_TRUE(m_lvSet->ReturnReservedIndexImpl(0));
  EXPECT_EQ(Length(), 0);
  EXPECT_EQ(m_lvSet->ReserveIndexImpl(), 0);
}

TEST_F(IndexedSetTest, RefusedCallsChangeNothing) {
  Adds(3);
  ASSERT_TRUE(m_lvSet->RemoveIndexedValueImpl(1));  // 1 is free now
  LogCapture capture;
  struct Case {
    const char* szName;
    std::function<bool()> fnCall;
    const char* szLog;
  } cases[] = {
      {"set negative", [&] { return m_lvSet->SetIndexedValueImpl(-1, I(1).get()); },
       "nIndex >= 0 && nIndex < MAX_CAPACITY is false in"},
      {"set absurd", [&] { return m_lvSet->SetIndexedValueImpl(0x7FFFFFFF, I(1).get()); },
       "nIndex >= 0 && nIndex < MAX_CAPACITY is false in"},
      {"set null", [&] { return m_lvSet->SetIndexedValueImpl(0, nullptr); }, "Handed in NULL lvValue to"},
      {"fill a free index", [&] { return m_lvSet->FillReservedIndexImpl(1, I(1).get()); },
       "IsReservedIndex(nIndex) is false in"},
      {"return a free index", [&] { return m_lvSet->ReturnReservedIndexImpl(1); }, "IsReservedIndex(nIndex) is false in"},
      {"fill a valid index", [&] { return m_lvSet->FillReservedIndexImpl(0, I(1).get()); },
       "!IsValidIndexImpl(nIndex) is false in"},
      {"fill above the bound", [&] { return m_lvSet->FillReservedIndexImpl(3, I(1).get()); },
       "nIndex < m_nUpperBoundElement is false in"},
      {"unfill a free index", [&] { return m_lvSet->UnfillReservedIndexImpl(1); }, "IsValidIndexImpl(nIndex) is false in"},
      {"remove a free index", [&] { return m_lvSet->RemoveIndexedValueImpl(1); }, "Handed in invalid index 1 to"},
      {"add null", [&] { return m_lvSet->AddIndexedValueImpl(nullptr) >= 0; }, "Handed in NULL lvValue to"},
  };
  for (const Case& c : cases) {
    capture.Clear();
    EXPECT_FALSE(c.fnCall()) << c.szName;
    bool bLogged = false;
    for (const std::string& str : capture.Texts()) bLogged |= str.find(c.szLog) != std::string::npos;
    EXPECT_TRUE(bLogged) << c.szName;
    EXPECT_EQ(Length(), 3) << c.szName;
    EXPECT_EQ(Size(), 2) << c.szName;
  }
  EXPECT_EQ(Add(9), 1) << "the free index is still queued once";
  EXPECT_EQ(Add(9), 3);
}

TEST_F(IndexedSetTest, SearchesClampTheirRange) {
  Adds(5);  // values 100..104 at 0..4
  ASSERT_TRUE(m_lvSet->RemoveIndexedValueImpl(3));
  struct Case {
    int32_t nValue, nStart, nEnd, nExpected;
  } cases[] = {{102, 2, 100, 2}, {100, 1, -1, -1}, {104, -3, -1, 4}, {103, 0, -1, -1}, {101, 0, 1, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(m_lvSet->GetIndexImpl(I(c.nValue).get(), c.nStart, c.nEnd), c.nExpected)
        << c.nValue << " in [" << c.nStart << ", " << c.nEnd << ")";
  Add(101);  // fills 3
  EXPECT_EQ(m_lvSet->GetCountImpl(I(101).get()), 2);
  EXPECT_TRUE(m_lvSet->ContainsImpl(I(104).get()));
}

TEST_F(IndexedSetTest, RemoveMethodTakesTheLowestEqualValue) {
  Add(1);
  Add(2);
  Add(1);
  EXPECT_EQ(m_lvSet->BuiltinMethod_removeValue(I(1).get()).get(), m_pPool->GetTrue());
  EXPECT_FALSE(m_lvSet->IsValidIndexImpl(0));
  EXPECT_TRUE(m_lvSet->IsValidIndexImpl(2));
  EXPECT_EQ(m_lvSet->BuiltinMethod_removeValue(I(7).get()).get(), m_pPool->GetFalse());
}

// ---- Report order: every operation, one table of expected sequences.

TEST_F(IndexedSetTest, ReportsFollowTheChangeInAFixedOrder) {
  struct Step {
    const char* szName;
    std::function<void(CKVIndexedSet*)> fnPrepare;  // unobserved
    std::function<void(CKVIndexedSet*)> fnAct;      // observed
    Lines expected;
  };
  auto add = [this](int32_t n) { return [this, n](CKVIndexedSet* s) { s->AddIndexedValueImpl(I(n).get()); }; };
  auto none = [](CKVIndexedSet*) {};
  const Step steps[] = {
      {"add to empty", none, add(7), {"added 0 7", "size 0->1", "length 0->1"}},
      {"add into a freed index",
       [&](CKVIndexedSet* s) { add(1)(s), add(2)(s), s->RemoveIndexedValueImpl(0); },
       add(7),
       {"added 0 7", "size 1->2"}},
      {"remove the top", [&](CKVIndexedSet* s) { add(1)(s), add(2)(s); },
       [](CKVIndexedSet* s) { s->RemoveIndexedValueImpl(1); }, {"removed 1 2", "size 2->1", "length 2->1"}},
      {"remove below the top", [&](CKVIndexedSet* s) { add(1)(s), add(2)(s); },
       [](CKVIndexedSet* s) { s->RemoveIndexedValueImpl(0); }, {"removed 0 1", "size 2->1"}},
      {"set a valid index", add(1), [this](CKVIndexedSet* s) { s->SetIndexedValueImpl(0, I(5).get()); },
       {"set 0 1->5"}},
      {"set an equal value", add(1), [this](CKVIndexedSet* s) { s->SetIndexedValueImpl(0, I(1).get()); }, {}},
      {"set beyond the end", none, [this](CKVIndexedSet* s) { s->SetIndexedValueImpl(5, I(5).get()); },
       {"added 5 5", "size 0->1", "length 0->6"}},
      {"reserve on empty", none, [](CKVIndexedSet* s) { s->ReserveIndexImpl(); }, {"length 0->1"}},
      {"reserve a freed index", [&](CKVIndexedSet* s) { add(1)(s), add(2)(s), s->RemoveIndexedValueImpl(0); },
       [](CKVIndexedSet* s) { s->ReserveIndexImpl(); }, {}},
      {"return the only reservation", [](CKVIndexedSet* s) { s->ReserveIndexImpl(); },
       [](CKVIndexedSet* s) { s->ReturnReservedIndexImpl(0); }, {"length 1->0"}},
      {"fill", [](CKVIndexedSet* s) { s->ReserveIndexImpl(); },
       [this](CKVIndexedSet* s) { s->FillReservedIndexImpl(0, I(4).get()); }, {"added 0 4", "size 0->1"}},
      {"unfill", add(4), [](CKVIndexedSet* s) { s->UnfillReservedIndexImpl(0); }, {"removed 0 4", "size 1->0"}},
      {"clear keeps reservations",
       [&](CKVIndexedSet* s) { add(1)(s), s->ReserveIndexImpl(), add(3)(s); },
       [](CKVIndexedSet* s) { s->ClearImpl(); },
       {"removed 0 1", "size 2->1", "removed 2 3", "size 1->0", "length 3->2", "size 2->0", "length 3->2"}},
      {"clear of an empty set", none, [](CKVIndexedSet* s) { s->ClearImpl(); }, {}},
  };
  for (const Step& step : steps) {
    KeltorPtr<CKVIndexedSet> lvSet = CKVIndexedSet::Create(m_pPool);
    step.fnPrepare(lvSet.get());
    Recorder rec(lvSet.get());
    step.fnAct(lvSet.get());
    EXPECT_EQ(rec.LinesHeard(), step.expected) << step.szName;
  }
}

TEST_F(IndexedSetTest, AnObserverSeesTheChangeAlreadyMade) {
  std::vector<std::pair<int32_t, int32_t>> seen;  // size, length at each report
  {
    Recorder rec(m_lvSet.get());
    rec.OnMessage([&](const CKeltorMessage&) { seen.emplace_back(Size(), Length()); });
    Add(1);
  }
  EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {1, 1}, {1, 1}}));
}

}  // namespace
}  // namespace zt::test
