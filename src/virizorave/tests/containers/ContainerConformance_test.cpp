// One suite over the four value containers (map, indexed set, indexed list, linked list) for what
// they share: the order of the reports each shared change sends, a refused call changing and
// reporting nothing, a refused delivery keeping the change, and walks that end for good and stop
// after a change of shape. Each container kind below says how the shared changes are made on it
// and what it answers; the tests are written once.
#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "virizorave/tests/containers/ContainerTestSupport.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorIteratorInterface.h"

namespace zt::test {
namespace {

// A refused call: made on a container holding 1 and 2, it must fail, say why and change nothing.
struct Refusal {
  const char* szName;
  std::function<bool()> fnCall;
  std::string strLog;  // a part of the line it logs
};

// A map keys each value by itself.
struct MapKind {
  using Container = CKVMap;
  static KeltorPtr<CKVMap> Make(CKeltorPool* pPool) { return CKVMap::Create(pPool); }
  static bool Add(CKVMap* lv, CKeltorValue* lvValue) { return lv->SetKeyedItemImpl(lvValue, lvValue); }
  static bool Remove(CKVMap* lv, CKeltorValue* lvValue) { return lv->RemoveKeyedItemImpl(lvValue); }
  static bool Replace(CKVMap* lv, CKeltorValue* lvOld, CKeltorValue* lvNew) {
    return lv->SetKeyedItemImpl(lvOld, lvNew);
  }
  // What the walk of GetIterator yields for each value.
  static constexpr bool kWalkSeesReplacement = false;  // it walks the keys
  static constexpr int32_t kValuesMadePerAdd = 0;
  static constexpr bool kWalkStopsOnChange = true;
  static std::string WalkStopLog(CKVMap* lv) {
    const std::string strMap = lv->ToSafeDebugCStr();
    return "Map " + strMap + " changed size during iteration of [IterMapKeys for " + strMap + "]";
  }
  static const inline Lines kAddToEmpty = {"keyAdded 7 7"};
  static const inline Lines kAddSecond = {"keyAdded 8 8"};
  static const inline Lines kReplace = {"keySet 7 7->9"};
  static const inline Lines kRemoveFirst = {"keyRemoved 7 7"};
  static const inline Lines kClearTwo = {};
  // Adding 7 while the only observer refuses every delivery: what the call answers and what was heard.
  static constexpr bool kRefusedAddAnswers = false;
  static const inline Lines kRefusedAddHeard = {"keyAdded 7 7"};
  static constexpr const char* kRefusedDeliveryFault = nullptr;
  static std::string RefusedDeliveryLog(CKVMap* lv) {
    return std::string("Call DispatchMessageA(msg) failed in ") + lv->ToSafeDebugCStr();
  }
  static std::vector<Refusal> Refusals(CKVMap* lv, CKeltorPool* pPool) {
    const std::string strMap = lv->ToSafeDebugCStr();
    KeltorValuePtr lvMissing = TInt::Make(pPool, 1);  // equal to a key, but keys without a hash match only themselves
    return {
        {"remove a missing key", [=] { return lv->RemoveKeyedItemImpl(lvMissing.get()); }, "wasn't in " + strMap},
        {"null key", [=] { return lv->SetKeyedItemImpl(nullptr, lvMissing.get()); }, "lvKey is NULL in " + strMap},
        {"null item", [=] { return lv->SetKeyedItemImpl(lvMissing.get(), nullptr); }, "lvValue is NULL in " + strMap},
    };
  }
};

struct IndexedSetKind {
  using Container = CKVIndexedSet;
  static KeltorPtr<CKVIndexedSet> Make(CKeltorPool* pPool) { return CKVIndexedSet::Create(pPool); }
  static bool Add(CKVIndexedSet* lv, CKeltorValue* lvValue) { return lv->AddIndexedValueImpl(lvValue) >= 0; }
  static bool Remove(CKVIndexedSet* lv, CKeltorValue* lvValue) {
    return lv->RemoveIndexedValueImpl(lv->GetIndexImpl(lvValue, 0, -1));
  }
  static bool Replace(CKVIndexedSet* lv, CKeltorValue* lvOld, CKeltorValue* lvNew) {
    return lv->SetIndexedValueImpl(lv->GetIndexImpl(lvOld, 0, -1), lvNew);
  }
  static constexpr bool kWalkSeesReplacement = true;
  static constexpr int32_t kValuesMadePerAdd = 0;
  static constexpr bool kWalkStopsOnChange = true;
  static std::string WalkStopLog(CKVIndexedSet* lv) {
    return std::string("Indexed container ") + lv->ToSafeDebugCStr() + " changed size during iteration of ";
  }
  static const inline Lines kAddToEmpty = {"added 0 7", "size 0->1", "length 0->1"};
  static const inline Lines kAddSecond = {"added 1 8", "size 1->2", "length 1->2"};
  static const inline Lines kReplace = {"set 0 7->9"};
  static const inline Lines kRemoveFirst = {"removed 0 7", "size 2->1"};
  // Each removal, then the whole change once more.
  static const inline Lines kClearTwo = {"removed 0 7", "size 2->1", "removed 1 8", "size 1->0", "length 2->0",
                                         "size 2->0",   "length 2->0"};
  static constexpr bool kRefusedAddAnswers = false;
  static const inline Lines kRefusedAddHeard = {"added 0 7"};
  static constexpr const char* kRefusedDeliveryFault = nullptr;
  static std::string RefusedDeliveryLog(CKVIndexedSet* lv) {
    return std::string("Failed to send message for value 7 being added at index 0 to ") + lv->ToSafeDebugCStr();
  }
  static std::vector<Refusal> Refusals(CKVIndexedSet* lv, CKeltorPool* pPool) {
    KeltorValuePtr lvValue = TInt::Make(pPool, 5);
    return {
        {"set a negative index", [=] { return lv->SetIndexedValueImpl(-1, lvValue.get()); },
         "nIndex >= 0 && nIndex < MAX_CAPACITY is false in"},
        {"set null", [=] { return lv->SetIndexedValueImpl(0, nullptr); }, "Handed in NULL lvValue to"},
        {"add null", [=] { return lv->AddIndexedValueImpl(nullptr) >= 0; }, "Handed in NULL lvValue to"},
        {"remove an index past the end", [=] { return lv->RemoveIndexedValueImpl(2); }, "Handed in invalid index 2 to"},
    };
  }
};

struct IndexedListKind {
  using Container = CKVIndexedList;
  static KeltorPtr<CKVIndexedList> Make(CKeltorPool* pPool) { return CKVIndexedList::Create(pPool); }
  static bool Add(CKVIndexedList* lv, CKeltorValue* lvValue) { return lv->AppendListItemImpl(lvValue); }
  static bool Remove(CKVIndexedList* lv, CKeltorValue* lvValue) { return lv->RemoveListItemImpl(lvValue); }
  static bool Replace(CKVIndexedList* lv, CKeltorValue* lvOld, CKeltorValue* lvNew) {
    return lv->SetIndexedValueImpl(lv->GetIndexImpl(lvOld, 0, -1), lvNew);
  }
  static constexpr bool kWalkSeesReplacement = true;
  static constexpr int32_t kValuesMadePerAdd = 0;
  static constexpr bool kWalkStopsOnChange = true;
  static std::string WalkStopLog(CKVIndexedList* lv) {
    return std::string("Indexed container ") + lv->ToSafeDebugCStr() + " changed size during iteration of ";
  }
  static const inline Lines kAddToEmpty = {"inserted 0 7", "length 0->1", "size 0->1"};
  static const inline Lines kAddSecond = {"inserted 1 8", "length 1->2", "size 1->2"};
  static const inline Lines kReplace = {"set 0 7->9"};
  static const inline Lines kRemoveFirst = {"erased 0 7", "length 2->1", "size 2->1"};
  static const inline Lines kClearTwo = {"erased 1 8", "erased 0 7", "length 2->0", "size 2->0"};
  static constexpr bool kRefusedAddAnswers = false;
  static const inline Lines kRefusedAddHeard = {"inserted 0 7"};
  static constexpr const char* kRefusedDeliveryFault = nullptr;
  static std::string RefusedDeliveryLog(CKVIndexedList* lv) {
    return std::string("Call DispatchMessageA(msg) failed in ") + lv->ToSafeDebugCStr();
  }
  static std::vector<Refusal> Refusals(CKVIndexedList* lv, CKeltorPool* pPool) {
    KeltorValuePtr lvValue = TInt::Make(pPool, 5);
    return {
        {"insert at the size", [=] { return lv->InsertIndexedListItemImpl(2, lvValue.get()); },
         "nAtIndex >= 0 && nAtIndex < GetSizeImpl() is false in"},
        {"erase past the end", [=] { return lv->EraseIndexedListItemImpl(2); }, "nAtIndex < GetSizeImpl() is false in"},
        {"set past the end", [=] { return lv->SetIndexedValueImpl(2, lvValue.get()); },
         "IsValidIndexImpl(nIndex) is false in"},
        {"append null", [=] { return lv->AppendListItemImpl(nullptr); }, "Handed in NULL lvValue to"},
        {"remove a missing value", [=] { return lv->RemoveListItemImpl(lvValue.get()); }, "Failed to find value 5 in"},
    };
  }
};

struct LinkedListKind {
  using Container = CKVLinkedList;
  static KeltorPtr<CKVLinkedList> Make(CKeltorPool* pPool) { return CKVLinkedList::Create(pPool); }
  static bool Add(CKVLinkedList* lv, CKeltorValue* lvValue) { return lv->AppendListItemImpl(lvValue); }
  static bool Remove(CKVLinkedList* lv, CKeltorValue* lvValue) { return lv->RemoveListItemImpl(lvValue); }
  static bool Replace(CKVLinkedList* lv, CKeltorValue* lvOld, CKeltorValue* lvNew) {
    return lv->SetLinkedListItemValueImpl(lv->GetLinkedListItemImpl(lvOld).get(), lvNew);
  }
  static constexpr bool kWalkSeesReplacement = true;
  static constexpr int32_t kValuesMadePerAdd = 1;  // the item that holds the value
  // Its walk follows the items themselves: it goes on through any change, never failing.
  static constexpr bool kWalkStopsOnChange = false;
  static std::string WalkStopLog(CKVLinkedList*) { return ""; }
  static const inline Lines kAddToEmpty = {"first null->7", "last null->7", "inserted 7", "size 0->1"};
  static const inline Lines kAddSecond = {"last 7->8", "inserted 8", "size 1->2"};
  static const inline Lines kReplace = {"valueSet 7->9"};
  static const inline Lines kRemoveFirst = {"first 7->8", "erased 7"};
  static const inline Lines kClearTwo = {"last 8->7", "erased 8", "first 7->null", "last 7->null", "erased 7", "size 2->0"};
  static constexpr bool kRefusedAddAnswers = false;
  static const inline Lines kRefusedAddHeard = {"first null->7"};
  static constexpr const char* kRefusedDeliveryFault = nullptr;
  static std::string RefusedDeliveryLog(CKVLinkedList* lv) {
    return std::string("Call SetFirstItem(lvNewItem) failed in ") + lv->ToSafeDebugCStr();
  }
  static std::vector<Refusal> Refusals(CKVLinkedList* lv, CKeltorPool* pPool) {
    const std::string strList = lv->ToSafeDebugCStr();
    KeltorValuePtr lvValue = TInt::Make(pPool, 5);
    KeltorPtr<CKVLinkedListItem> lvFirst = lv->GetFirstLinkedListItemImpl();
    return {
        {"erase a value that is no item", [=] { return lv->EraseLinkedListItemImpl(lvValue.get()); },
         "lvItem->GetList() == this is false in " + strList},
        {"set through a null item", [=] { return lv->SetLinkedListItemValueImpl(nullptr, lvValue.get()); },
         "Handed in NULL lvItem to"},
        {"insert a null value", [=] { return lv->InsertAfterLinkedListItemImpl(lvFirst.get(), nullptr) != nullptr; },
         "Handed in NULL lvValue to"},
        {"append null", [=] { return lv->AppendListItemImpl(nullptr); }, "Handed in NULL lvValue to"},
        {"remove a missing value", [=] { return lv->RemoveListItemImpl(lvValue.get()); }, "Failed to find value"},
    };
  }
};

template <typename Kind>
class ContainerConformanceTest : public ContainerTest {
 protected:
  using Container = typename Kind::Container;

  void TearDown() override {
    m_vecValues.clear();
    ContainerTest::TearDown();
  }
  // The test's own integer; values are kept alive by the fixture so that identity stays stable.
  CKeltorValue* V(int32_t n) {
    for (const KeltorValuePtr& lv : m_vecValues)
      if (KeltorCast<TInt>(lv.get())->m_n == n) return lv.get();
    m_vecValues.push_back(I(n));
    return m_vecValues.back().get();
  }
  KeltorPtr<Container> Make(std::initializer_list<int32_t> values) {
    KeltorPtr<Container> lv = Kind::Make(m_pPool);
    for (int32_t n : values) EXPECT_TRUE(Kind::Add(lv.get(), V(n)));
    return lv;
  }
  // What a walk over the container yields, up to its end; a failed step ends it as "failed".
  static Lines Walk(const KeltorValuePtr& lvIter) {
    Lines vec;
    for (int32_t i = 0; i < 100; ++i) {
      KeltorValuePtr lv = keltor::GetNext(lvIter.get());
      if (!lv) return vec.push_back("failed"), vec;
      if (lv->IsEndOfIter()) return vec;
      vec.push_back(Text(lv.get()));
    }
    return vec;
  }
  static Lines Sorted(Lines vec) {
    std::sort(vec.begin(), vec.end());
    return vec;
  }

  std::vector<KeltorValuePtr> m_vecValues;
};

using ContainerKinds = ::testing::Types<MapKind, IndexedSetKind, IndexedListKind, LinkedListKind>;
class KindNames {
 public:
  template <typename T>
  static std::string GetName(int) {
    if (std::is_same_v<T, MapKind>) return "Map";
    if (std::is_same_v<T, IndexedSetKind>) return "IndexedSet";
    if (std::is_same_v<T, IndexedListKind>) return "IndexedList";
    return "LinkedList";
  }
};
TYPED_TEST_SUITE(ContainerConformanceTest, ContainerKinds, KindNames);

TYPED_TEST(ContainerConformanceTest, SharedChangesReportInAFixedOrderAfterTheChangeIsMade) {
  using Kind = TypeParam;
  using Container = typename Kind::Container;
  struct Step {
    const char* szName;
    std::initializer_list<int32_t> initial;
    std::function<bool(Container*)> fnAct;
    Lines expected;
    Lines after;  // the walk afterwards, in walk order where the kind has one
  };
  const Step steps[] = {
      {"add to empty", {}, [this](Container* lv) { return Kind::Add(lv, this->V(7)); }, Kind::kAddToEmpty, {"7"}},
      {"add a second", {7}, [this](Container* lv) { return Kind::Add(lv, this->V(8)); }, Kind::kAddSecond, {"7", "8"}},
      {"replace in place", {7}, [this](Container* lv) { return Kind::Replace(lv, this->V(7), this->V(9)); },
       Kind::kReplace, {Kind::kWalkSeesReplacement ? "9" : "7"}},
      {"remove the first", {7, 8}, [this](Container* lv) { return Kind::Remove(lv, this->V(7)); }, Kind::kRemoveFirst,
       {"8"}},
      {"clear", {7, 8}, [](Container* lv) { return lv->ClearImpl(); }, Kind::kClearTwo, {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.szName);
    KeltorPtr<Container> lvContainer = this->Make(step.initial);
    Recorder rec(lvContainer.get());
    // Every "size" report must find the container already at its new size.
    std::vector<std::string> vecStale;
    rec.OnMessage([&](const CKeltorMessage& rMsg) {
      auto* pChange = KeltorMessageCast<CKMsg_PropValueChanged>(&rMsg);
      if (pChange && std::string(pChange->GetPropName()->GetChars()) == "size" &&
          Text(pChange->GetNewValue()) != std::to_string(lvContainer->GetSizeImpl()))
        vecStale.push_back(TRecorderValue::Describe(rMsg));
    });
    EXPECT_TRUE(step.fnAct(lvContainer.get()));
    EXPECT_EQ(rec.LinesHeard(), step.expected);
    EXPECT_EQ(vecStale, Lines{});
    EXPECT_EQ(this->Sorted(this->Walk(lvContainer->GetIteratorImpl())), this->Sorted(step.after));
  }
}

TYPED_TEST(ContainerConformanceTest, RefusedCallsChangeNothingAndReportNothing) {
  using Kind = TypeParam;
  KeltorPtr<typename Kind::Container> lvContainer = this->Make({1, 2});
  Recorder rec(lvContainer.get());
  for (const Refusal& refusal : Kind::Refusals(lvContainer.get(), this->m_pPool)) {
    SCOPED_TRACE(refusal.szName);
    LogCapture capture;
    EXPECT_FALSE(refusal.fnCall());
    EXPECT_TRUE(LogHas(capture, refusal.strLog)) << ::testing::PrintToString(capture.Texts());
    EXPECT_EQ(lvContainer->GetSizeImpl(), 2);
    EXPECT_EQ(this->Sorted(this->Walk(lvContainer->GetIteratorImpl())), Lines({"1", "2"}));
  }
  EXPECT_EQ(rec.LinesHeard(), Lines{});
}

TYPED_TEST(ContainerConformanceTest, ARefusedDeliveryKeepsTheChangeAndFailsTheCall) {
  using Kind = TypeParam;
  if (Kind::kRefusedDeliveryFault) GTEST_SKIP() << "known fault: " << Kind::kRefusedDeliveryFault;
  KeltorPtr<typename Kind::Container> lvContainer = this->Make({});
  Recorder rec(lvContainer.get());
  rec.SetAnswer(false);
  LogCapture capture;
  EXPECT_EQ(Kind::Add(lvContainer.get(), this->V(7)), Kind::kRefusedAddAnswers);
  EXPECT_EQ(rec.LinesHeard(), Kind::kRefusedAddHeard) << "the first refused report ends the reports";
  EXPECT_TRUE(capture.Contains(Kind::RefusedDeliveryLog(lvContainer.get())))
      << ::testing::PrintToString(capture.Texts());
  EXPECT_EQ(lvContainer->GetSizeImpl(), 1);
  EXPECT_TRUE(lvContainer->ContainsImpl(this->V(7)));
}

TYPED_TEST(ContainerConformanceTest, WithoutObserversNoReportIsBuilt) {
  using Kind = TypeParam;
  // Sizes above the shared small ints would need new int values for their reports: none may appear.
  std::vector<KeltorValuePtr> vecValues;
  for (int32_t i = 0; i < 1100; ++i) vecValues.push_back(this->I(i));
  KeltorPtr<typename Kind::Container> lvContainer = Kind::Make(this->m_pPool);
  const int32_t nBefore = this->m_pPool->GetCounters().nNumValuesCreated;
  for (const KeltorValuePtr& lv : vecValues) ASSERT_TRUE(Kind::Add(lvContainer.get(), lv.get()));
  ASSERT_TRUE(Kind::Replace(lvContainer.get(), vecValues[0].get(), vecValues[1].get()));
  ASSERT_TRUE(Kind::Remove(lvContainer.get(), vecValues[1099].get()));
  lvContainer->ClearImpl();
  EXPECT_EQ(this->m_pPool->GetCounters().nNumValuesCreated, nBefore + 1100 * Kind::kValuesMadePerAdd);
}

TYPED_TEST(ContainerConformanceTest, AWalkVisitsEveryValueOnceThenEndsForGood) {
  using Kind = TypeParam;
  KeltorPtr<typename Kind::Container> lvEmpty = this->Make({});
  KeltorValuePtr lvEmptyWalk = lvEmpty->GetIteratorImpl();
  EXPECT_EQ(this->Walk(lvEmptyWalk), Lines{});

  KeltorPtr<typename Kind::Container> lvContainer = this->Make({3, 1, 2});
  KeltorValuePtr lvIter = lvContainer->GetIteratorImpl();
  EXPECT_EQ(keltor::GetIterator(lvIter.get()).get(), lvIter.get()) << "a walk is its own iterable";
  EXPECT_EQ(this->Sorted(this->Walk(lvIter)), Lines({"1", "2", "3"}));
  EXPECT_EQ(lvContainer->DataGetRefCount(), 1) << "a finished walk lets the container go";
  ASSERT_TRUE(Kind::Add(lvContainer.get(), this->V(4)));
  ASSERT_TRUE(Kind::Add(lvEmpty.get(), this->V(4)));
  EXPECT_TRUE(keltor::GetNext(lvIter.get())->IsEndOfIter()) << "an ended walk stays ended whatever the container does";
  EXPECT_TRUE(keltor::GetNext(lvEmptyWalk.get())->IsEndOfIter());
}

TYPED_TEST(ContainerConformanceTest, AWalkStopsAfterAChangeOfShapeButNotAfterAReplacement) {
  using Kind = TypeParam;
  using Container = typename Kind::Container;
  // Each change is made on the value the walk gave first (a map walks in no fixed order).
  struct Case {
    const char* szName;
    std::function<void(Container*, CKeltorValue*)> fnChange;
    bool bStops;
  };
  const Case cases[] = {
      {"add", [this](Container* lv, CKeltorValue*) { Kind::Add(lv, this->V(9)); }, Kind::kWalkStopsOnChange},
      {"remove", [](Container* lv, CKeltorValue* lvWalked) { Kind::Remove(lv, lvWalked); }, Kind::kWalkStopsOnChange},
      // Same size afterwards: only a count of changes can tell.
      {"remove then add",
       [this](Container* lv, CKeltorValue* lvWalked) { Kind::Remove(lv, lvWalked), Kind::Add(lv, this->V(9)); },
       Kind::kWalkStopsOnChange},
      {"replace in place", [this](Container* lv, CKeltorValue* lvWalked) { Kind::Replace(lv, lvWalked, this->V(9)); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    KeltorPtr<Container> lvContainer = this->Make({1, 2, 3});
    KeltorValuePtr lvIter = lvContainer->GetIteratorImpl();
    KeltorValuePtr lvWalked = keltor::GetNext(lvIter.get());
    ASSERT_TRUE(lvWalked && !lvWalked->IsEndOfIter());
    c.fnChange(lvContainer.get(), lvWalked.get());
    LogCapture capture;
    KeltorValuePtr lvNext = keltor::GetNext(lvIter.get());
    if (!c.bStops) {
      ASSERT_TRUE(lvNext);
      EXPECT_FALSE(lvNext->IsEndOfIter());
      EXPECT_TRUE(capture.Records().empty()) << ::testing::PrintToString(capture.Texts());
      continue;
    }
    EXPECT_FALSE(lvNext);
    EXPECT_FALSE(keltor::GetNext(lvIter.get())) << "every further step fails the same way";
    EXPECT_TRUE(LogHas(capture, Kind::WalkStopLog(lvContainer.get()))) << ::testing::PrintToString(capture.Texts());
  }
}

}  // namespace
}  // namespace zt::test
