#include <set>

#include "virizorave/tests/containers/ContainerTestSupport.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVTuple.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/core/CKeltorMapInterface.h"

namespace zt::test {
namespace {

class MapTest : public ContainerTest {
 protected:
  void SetUp() override {
    ContainerTest::SetUp();
    m_lvMap = CKVMap::Create(m_pPool);
    ASSERT_TRUE(m_lvMap);
  }
  void TearDown() override {
    m_lvMap = nullptr;
    ContainerTest::TearDown();
  }
  // Real ints: hashable, equal by number. Values above the shared small ints are distinct objects.
  KeltorValuePtr N(int32_t n) { return CKVInt::Create(m_pPool, n); }
  KeltorValuePtr F(float f) { return CKVFloat::Create(m_pPool, f); }
  bool Set(const KeltorValuePtr& lvKey, const KeltorValuePtr& lvItem) {
    return m_lvMap->SetKeyedItemImpl(lvKey.get(), lvItem.get());
  }
  int32_t ItemAt(const KeltorValuePtr& lvKey) {
    KeltorValuePtr lvItem = m_lvMap->GetKeyedItemImpl(lvKey.get());
    const CKVInt* lvInt = KeltorCast<CKVInt>(lvItem.get());
    return lvInt ? lvInt->GetValue() : -1;
  }
  // Every value of a walk up to its end; a null step ends the walk too and is recorded as "null".
  static Lines Walk(const KeltorValuePtr& lvIter, int32_t nMax = 100) {
    Lines vec;
    for (int32_t i = 0; i < nMax; ++i) {
      KeltorValuePtr lv = keltor::GetNext(lvIter.get());
      if (!lv) return vec.push_back("null"), vec;
      if (lv->IsEndOfIter()) return vec;
      vec.push_back(Text(lv.get()));
    }
    return vec;
  }
  static std::multiset<std::string> Sorted(const Lines& vec) { return {vec.begin(), vec.end()}; }

  KeltorPtr<CKVMap> m_lvMap;
};

TEST_F(MapTest, KeysMatchOnlyWithinTheirTypeAndByEqualityThere) {
  ASSERT_TRUE(Set(N(1), N(10)));
  ASSERT_TRUE(Set(F(1.0f), N(20)));
  EXPECT_EQ(m_lvMap->GetSizeImpl(), 2) << "int 1 and float 1.0 are two keys";
  EXPECT_EQ(ItemAt(N(1)), 10);
  EXPECT_EQ(ItemAt(F(1.0f)), 20);

  // Two distinct int objects of one number are one key; the first key object stays stored.
  KeltorValuePtr lvFirst = N(5000), lvSecond = N(5000);
  ASSERT_NE(lvFirst.get(), lvSecond.get());
  ASSERT_TRUE(Set(lvFirst, N(1)));
  ASSERT_TRUE(Set(lvSecond, N(2)));
  EXPECT_EQ(m_lvMap->GetSizeImpl(), 3);
  EXPECT_EQ(ItemAt(lvFirst), 2);
  EXPECT_EQ(m_lvMap->GetItems().find(lvSecond.get())->first.get(), lvFirst.get());

  // Without a hash, keys are themselves only, however equal.
  KeltorValuePtr lvA = TInt::Make(m_pPool, 7), lvB = TInt::Make(m_pPool, 7);
  ASSERT_TRUE(lvA->Equals(lvB.get()));
  ASSERT_TRUE(Set(lvA, N(3)));
  EXPECT_FALSE(m_lvMap->HasKeyedItemImpl(lvB.get()));
  EXPECT_TRUE(m_lvMap->HasKeyedItemImpl(lvA.get()));
}

TEST_F(MapTest, StringKeysMatchByTextAndOneIntTuplesAreFoundWithoutATuple) {
  // A pool keeps one string per text: asking again for a text finds the same key.
  ASSERT_TRUE(Set(m_pPool->GetString("alpha"), N(1)));
  ASSERT_TRUE(Set(m_pPool->GetString("beta"), N(2)));
  EXPECT_EQ(ItemAt(m_pPool->GetString("alpha")), 1);
  EXPECT_EQ(ItemAt(m_pPool->GetString("beta")), 2);
  EXPECT_FALSE(m_lvMap->HasKeyedItemImpl(m_pPool->GetString("gamma").get()));

  auto Tuple = [&](std::initializer_list<KeltorValuePtr> listValues) {
    KeltorPtr<CKVTuple> lvTuple = CKVTuple::Create(m_pPool, static_cast<int32_t>(listValues.size()));
    int32_t nIndex = 0;
    for (const KeltorValuePtr& lv : listValues) EXPECT_TRUE(lvTuple->SetTupleValue(nIndex++, lv.get()));
    return KeltorValuePtr(lvTuple);
  };
  ASSERT_TRUE(Set(Tuple({N(7000)}), N(3)));
  ASSERT_TRUE(Set(Tuple({F(8000.0f)}), N(4)));
  // Hashes as 9000 too (9000 XOR 0), but holds two values.
  ASSERT_TRUE(Set(Tuple({N(9000), N(0)}), N(5)));
  struct Case {
    int32_t nValue;
    int32_t nExpected;  // -1: not found this way
  };
  const Case cases[] = {{7000, 3}, {8000, -1}, {9000, -1}, {7001, -1}};
  for (const Case& c : cases) {
    auto it = m_lvMap->GetItems().find(CKVMapIntTupleKey{c.nValue});
    const CKVInt* lvItem = it == m_lvMap->GetItems().end() ? nullptr : KeltorCast<CKVInt>(it->second.get());
    EXPECT_EQ(lvItem ? lvItem->GetValue() : -1, c.nExpected) << c.nValue;
  }
  // The same keys as generic tuples answer the same.
  EXPECT_EQ(ItemAt(Tuple({N(7000)})), 3);
  EXPECT_EQ(ItemAt(Tuple({F(8000.0f)})), 4);
}

TEST_F(MapTest, TheInterfacesReachTheMap) {
  CKeltorValue* lvMap = m_lvMap.get();
  ASSERT_TRUE(keltor::SetKeyedItem(lvMap, N(3).get(), N(30).get()));
  ASSERT_TRUE(keltor::SetKeyedItem(lvMap, N(4).get(), F(2.5f).get()));
  EXPECT_EQ(keltor::GetSize(lvMap), 2);
  EXPECT_TRUE(keltor::HasKeyedItem(lvMap, N(3).get()));
  EXPECT_EQ(keltor::GetCount(lvMap, N(4).get()), 1);
  EXPECT_EQ(keltor::GetCount(lvMap, N(30).get()), 0) << "counts keys, not items";
  EXPECT_TRUE(keltor::Contains(lvMap, N(3).get()));
  CKVType* lvIntType = N(0)->GetType();
  CKVType* lvFloatType = F(0)->GetType();
  EXPECT_TRUE(keltor::ContainsValueOfType(lvMap, lvIntType));
  EXPECT_FALSE(keltor::ContainsValueOfType(lvMap, lvFloatType)) << "items are not examined";
  EXPECT_TRUE(keltor::RemoveKeyedItem(lvMap, N(3).get()));
  EXPECT_EQ(Walk(keltor::GetIterator(lvMap)), Lines({"4"}));
  EXPECT_TRUE(keltor::Clear(lvMap));
  EXPECT_EQ(keltor::GetSize(lvMap), 0);
}

TEST_F(MapTest, ChangesAreReportedAfterTheyAreMade) {
  struct Step {
    const char* szName;
    std::function<bool()> fnAct;
    bool bResult;
    Lines expected;
  };
  KeltorValuePtr lvSeven = N(700);
  const Step steps[] = {
      {"add", [&] { return Set(N(1), N(10)); }, true, {"keyAdded 1 10"}},
      {"replace", [&] { return Set(N(1), N(11)); }, true, {"keySet 1 10->11"}},
      {"replace with the same item", [&] { return Set(N(1), N(11)); }, true, {"keySet 1 11->11"}},
      {"remove", [&] { return m_lvMap->RemoveKeyedItemImpl(N(1).get()); }, true, {"keyRemoved 1 11"}},
      {"remove an absent key", [&] { return m_lvMap->RemoveKeyedItemImpl(N(1).get()); }, false, {}},
      {"null key", [&] { return m_lvMap->SetKeyedItemImpl(nullptr, N(1).get()); }, false, {}},
      {"null item", [&] { return m_lvMap->SetKeyedItemImpl(N(2).get(), nullptr); }, false, {}},
      {"add again", [&] { return Set(lvSeven, N(70)); }, true, {"keyAdded 700 70"}},
      {"clear", [&] { return m_lvMap->ClearImpl(); }, true, {}},
  };
  Recorder rec(m_lvMap.get());
  std::vector<int32_t> vecSizes;
  rec.OnMessage([&](const CKeltorMessage&) { vecSizes.push_back(m_lvMap->GetSizeImpl()); });
  LogCapture capture;
  for (const Step& step : steps) {
    EXPECT_EQ(step.fnAct(), step.bResult) << step.szName;
    EXPECT_EQ(rec.Take(), step.expected) << step.szName;
  }
  EXPECT_EQ(vecSizes, (std::vector<int32_t>{1, 1, 1, 0, 1})) << "each observer saw the change already made";
  EXPECT_EQ(m_lvMap->GetSizeImpl(), 0);
  EXPECT_TRUE(capture.Contains("Property [int 1] wasn't in [Map with 0 values]"));
  EXPECT_TRUE(capture.Contains("lvKey is NULL in [Map with 0 values]"));
  EXPECT_TRUE(capture.Contains("lvValue is NULL in [Map with 0 values]"));
}

TEST_F(MapTest, ARefusedDeliveryKeepsTheChangeAndFailsTheCall) {
  Recorder rec(m_lvMap.get());
  rec.SetAnswer(false);
  LogCapture capture;
  EXPECT_FALSE(Set(N(1), N(10)));
  EXPECT_EQ(ItemAt(N(1)), 10);
  EXPECT_FALSE(m_lvMap->RemoveKeyedItemImpl(N(1).get()));
  EXPECT_FALSE(m_lvMap->HasKeyedItemImpl(N(1).get()));
  EXPECT_EQ(rec.LinesHeard(), Lines({"keyAdded 1 10", "keyRemoved 1 10"}));
  EXPECT_TRUE(capture.Contains("Call DispatchMessageA(msg) failed in [Map with 1 values]"));
}

// ---- Walks

TEST_F(MapTest, TheThreeIteratorsWalkEveryEntryOnce) {
  for (int32_t i = 1; i <= 20; ++i) ASSERT_TRUE(Set(N(i), N(100 + i)));
  Lines vecKeys = Walk(m_lvMap->IterKeysImpl());
  Lines vecValues = Walk(m_lvMap->IterKeyedValuesImpl());
  ASSERT_EQ(vecKeys.size(), 20u);
  std::multiset<std::string> setKeys, setValues;
  for (int32_t i = 1; i <= 20; ++i) setKeys.insert(std::to_string(i)), setValues.insert(std::to_string(100 + i));
  EXPECT_EQ(Sorted(vecKeys), setKeys);
  EXPECT_EQ(Sorted(vecValues), setValues);

  KeltorValuePtr lvIter = m_lvMap->IterKeyedItemsImpl();
  int32_t nSteps = 0;
  for (KeltorValuePtr lv = keltor::GetNext(lvIter.get()); lv && !lv->IsEndOfIter();
       lv = keltor::GetNext(lvIter.get()), ++nSteps) {
    CKVTuple* lvTuple = KeltorCast<CKVTuple>(lv.get());
    ASSERT_TRUE(lvTuple);
    const int32_t nKey = KeltorCast<CKVInt>(lvTuple->GetIndexedValueImpl(0).get())->GetValue();
    EXPECT_EQ(KeltorCast<CKVInt>(lvTuple->GetIndexedValueImpl(1).get())->GetValue(), 100 + nKey);
  }
  EXPECT_EQ(nSteps, 20);
}

TEST_F(MapTest, IteratorsEndForGoodAndIterateThemselves) {
  // An empty map: finished at once, without holding the map.
  KeltorValuePtr lvEmptyWalk = m_lvMap->GetIteratorImpl();
  EXPECT_EQ(m_lvMap->DataGetRefCount(), 1);
  EXPECT_TRUE(keltor::GetNext(lvEmptyWalk.get())->IsEndOfIter());

  ASSERT_TRUE(Set(N(1), N(10)));
  KeltorValuePtr lvIter = m_lvMap->GetIteratorImpl();
  EXPECT_TRUE(KeltorCast<CKVIterMapKeys>(lvIter.get())) << "iterating a map yields its keys";
  EXPECT_EQ(keltor::GetIterator(lvIter.get()).get(), lvIter.get());
  EXPECT_EQ(Walk(lvIter), Lines({"1"}));
  EXPECT_EQ(m_lvMap->DataGetRefCount(), 1) << "a finished walk lets the map go";
  ASSERT_TRUE(Set(N(2), N(20)));
  EXPECT_TRUE(keltor::GetNext(lvIter.get())->IsEndOfIter());
  EXPECT_TRUE(keltor::GetNext(lvEmptyWalk.get())->IsEndOfIter());
}

TEST_F(MapTest, AWalkFailsOnAnyInsertionOrRemovalButNotOnAReplacement) {
  struct Case {
    const char* szName;
    std::function<void()> fnChange;
    bool bFails;
  };
  const Case cases[] = {
      {"replace an item", [&] { Set(N(2), N(99)); }, false},
      {"add", [&] { Set(N(50), N(1)); }, true},
      {"remove", [&] { m_lvMap->RemoveKeyedItemImpl(N(3).get()); }, true},
      // Same size afterwards: only the count of changes can tell.
      {"remove then add", [&] { m_lvMap->RemoveKeyedItemImpl(N(3).get()), Set(N(50), N(1)); }, true},
      {"clear then refill", [&] { m_lvMap->ClearImpl(); for (int32_t i = 1; i <= 4; ++i) Set(N(i), N(i)); }, true},
  };
  for (const Case& c : cases) {
    m_lvMap->ClearImpl();
    for (int32_t i = 1; i <= 4; ++i) ASSERT_TRUE(Set(N(i), N(i)));
    KeltorValuePtr lvIter = m_lvMap->IterKeyedValuesImpl();
    ASSERT_TRUE(keltor::GetNext(lvIter.get()));
    c.fnChange();
    LogCapture capture;
    KeltorValuePtr lvNext = keltor::GetNext(lvIter.get());
    if (!c.bFails) {
      EXPECT_TRUE(lvNext) << c.szName;
      continue;
    }
    EXPECT_FALSE(lvNext) << c.szName;
    EXPECT_FALSE(keltor::GetNext(lvIter.get())) << c.szName << ": every further step fails the same way";
    const std::string strMap = "[Map with " + std::to_string(m_lvMap->GetSizeImpl()) + " values]";
    EXPECT_TRUE(capture.Contains("Map " + strMap + " changed size during iteration of [IterMapValues for " + strMap + "]"))
        << c.szName;
  }
}

TEST_F(MapTest, TheItemsIteratorReusesItsTupleOnlyWhenTheCallerLetItGo) {
  for (int32_t i = 1; i <= 3; ++i) ASSERT_TRUE(Set(N(i), N(i)));
  KeltorValuePtr lvDropping = m_lvMap->IterKeyedItemsImpl();
  std::set<CKeltorValue*> setDropped;
  for (int32_t i = 0; i < 3; ++i) setDropped.insert(keltor::GetNext(lvDropping.get()).get());
  EXPECT_EQ(setDropped.size(), 1u);

  KeltorValuePtr lvKeeping = m_lvMap->IterKeyedItemsImpl();
  std::vector<KeltorValuePtr> vecKept;
  for (int32_t i = 0; i < 3; ++i) vecKept.push_back(keltor::GetNext(lvKeeping.get()));
  std::set<std::string> setKeys;
  for (const KeltorValuePtr& lv : vecKept) {
    CKVTuple* lvTuple = KeltorCast<CKVTuple>(lv.get());
    setKeys.insert(Text(lvTuple->GetIndexedValueImpl(0).get()));
    EXPECT_EQ(Text(lvTuple->GetIndexedValueImpl(0).get()), Text(lvTuple->GetIndexedValueImpl(1).get()));
  }
  EXPECT_EQ(setKeys, (std::set<std::string>{"1", "2", "3"})) << "a kept tuple is never overwritten";
}

TEST_F(MapTest, FactoriesRefuseMissingArguments) {
  LogCapture capture;
  EXPECT_FALSE(CKVMap::Create(nullptr));
  EXPECT_FALSE(CKVIterMapKeys::Create(m_pPool, nullptr));
  EXPECT_FALSE(CKVIterMapItems::Create(nullptr, m_lvMap.get()));
  EXPECT_TRUE(capture.Contains("Handed in NULL lpObjPool"));
  EXPECT_TRUE(capture.Contains("Handed in NULL lvMap"));
}

}  // namespace
}  // namespace zt::test
