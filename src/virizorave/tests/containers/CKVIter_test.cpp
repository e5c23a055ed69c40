#include <gtest/gtest.h>

#include <vector>

#include "virizorave/tests/values/ScalarTestSupport.h"
#include "virizorave/containers/CKVIterEmpty.h"
#include "virizorave/containers/CKVIterIndexedContainer.h"
#include "virizorave/containers/CKVIterSingleValue.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorIteratorInterface.h"

namespace zt::test {
namespace {

// An indexed container with holes, counting its changes when asked to.
class TSlots : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TSlots> s_typeData("testSlots", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorContainerImpl<TSlots>>();
    lvType->AddInterface<CKeltorIndexedContainerImpl<TSlots>>();
    return lvType;
  }
  void DestroyValue() override { m_vecSlots.clear(); }

  void Put(int32_t nIndex, CKeltorValue* lvValue) {
    if (nIndex >= static_cast<int32_t>(m_vecSlots.size())) m_vecSlots.resize(static_cast<std::size_t>(nIndex) + 1);
    m_vecSlots[static_cast<std::size_t>(nIndex)] = lvValue;
    ++m_nModCount;
  }
  void Remove(int32_t nIndex) {
    m_vecSlots[static_cast<std::size_t>(nIndex)] = nullptr;
    ++m_nModCount;
  }

  int32_t GetSizeImpl() {
    int32_t n = 0;
    for (const auto& lv : m_vecSlots) n += lv ? 1 : 0;
    return n;
  }
  int32_t GetCountImpl(CKeltorValue*) { return 0; }
  bool ContainsImpl(CKeltorValue*) { return false; }
  bool ContainsValueOfTypeImpl(CKVType*) { return false; }
  bool ClearImpl() { return false; }
  int32_t GetIndexUpperBoundImpl() { return static_cast<int32_t>(m_vecSlots.size()); }
  bool IsValidIndexImpl(int32_t n) {
    return n >= 0 && n < GetIndexUpperBoundImpl() && m_vecSlots[static_cast<std::size_t>(n)];
  }
  KeltorValuePtr GetIndexedValueImpl(int32_t n) {
    EXPECT_TRUE(IsValidIndexImpl(n)) << "read of invalid index " << n;
    return IsValidIndexImpl(n) ? m_vecSlots[static_cast<std::size_t>(n)] : nullptr;
  }
  bool SetIndexedValueImpl(int32_t n, CKeltorValue* lv) {
    m_vecSlots[static_cast<std::size_t>(n)] = lv;
    return true;
  }
  int32_t GetIndexImpl(CKeltorValue*, int32_t, int32_t) { return -1; }
  int64_t GetModificationCountImpl() { return m_bCounts ? m_nModCount : -1; }

  std::vector<KeltorPtr<CKeltorValue>> m_vecSlots;
  int64_t m_nModCount = 0;
  bool m_bCounts = true;
};

class IterTest : public PoolTest {
 protected:
  void SetUp() override { StartPool<TSlots>(); }
  // Slots 0, 2 and 5 hold 10, 12 and 15.
  KeltorPtr<TSlots> MakeSlots() {
    KeltorPtr<TSlots> lvSlots = m_pPool->CreateValue<TSlots>();
    for (int32_t n : {0, 2, 5}) lvSlots->Put(n, CKVInt::Create(m_pPool, 10 + n).get());
    return lvSlots;
  }
};

TEST_F(IterTest, IndexedContainerYieldsValidIndicesInOrderThenEnds) {
  KeltorPtr<TSlots> lvSlots = MakeSlots();
  KeltorPtr<CKVIterIndexedContainer> lvIter = CKVIterIndexedContainer::Create(m_pPool, lvSlots.get());
  std::vector<std::string> vecSeen;
  for (int i = 0; i < 3; ++i) vecSeen.push_back(DescribeResult(keltor::GetNext(lvIter.get())));
  EXPECT_EQ(vecSeen, (std::vector<std::string>{"[int 10]", "[int 12]", "[int 15]"}));
  EXPECT_EQ(lvIter->GetLastIndex(), 5);
  EXPECT_TRUE(keltor::GetNext(lvIter.get())->IsEndOfIter());
  EXPECT_TRUE(lvIter->IsFinished());
  EXPECT_EQ(lvSlots->DataGetRefCount(), 1);  // the finished walk let go of the container
  EXPECT_TRUE(keltor::GetNext(lvIter.get())->IsEndOfIter());
}

TEST_F(IterTest, AnEmptyContainerEndsAtOnce) {
  KeltorPtr<TSlots> lvSlots = m_pPool->CreateValue<TSlots>();
  KeltorPtr<CKVIterIndexedContainer> lvIter = CKVIterIndexedContainer::Create(m_pPool, lvSlots.get());
  EXPECT_TRUE(keltor::GetNext(lvIter.get())->IsEndOfIter());
  EXPECT_TRUE(lvIter->IsFinished());
}

TEST_F(IterTest, AChangeDuringTheWalkStopsItWithAMessage) {
  struct Case {
    const char* szName;
    bool bCounts;
    void (*pfChange)(TSlots*, CKeltorPool*);
    bool bStops;
  };
  const Case arrCases[] = {
      {"insert", true, [](TSlots* lv, CKeltorPool* p) { lv->Put(3, CKVInt::Create(p, 99).get()); }, true},
      {"remove", true, [](TSlots* lv, CKeltorPool*) { lv->Remove(5); }, true},
      // One removed and one inserted keeps the size: only the count shows it.
      {"swap counted", true,
       [](TSlots* lv, CKeltorPool* p) {
         lv->Remove(5);
         lv->Put(4, CKVInt::Create(p, 99).get());
       },
       true},
      // A container that does not count is walked on, reading only valid indices.
      {"swap uncounted", false,
       [](TSlots* lv, CKeltorPool* p) {
         lv->Remove(5);
         lv->Put(4, CKVInt::Create(p, 99).get());
       },
       false},
  };
  for (const Case& c : arrCases) {
    KeltorPtr<TSlots> lvSlots = MakeSlots();
    lvSlots->m_bCounts = c.bCounts;
    KeltorPtr<CKVIterIndexedContainer> lvIter = CKVIterIndexedContainer::Create(m_pPool, lvSlots.get());
    EXPECT_EQ(DescribeResult(keltor::GetNext(lvIter.get())), "[int 10]") << c.szName;
    c.pfChange(lvSlots.get(), m_pPool);
    LogCapture capture;
    KeltorValuePtr lvNext = keltor::GetNext(lvIter.get());
    const bool bLogged = HasLineStartingWith(capture, "Indexed container [testSlots @ ");
    EXPECT_EQ(lvNext == nullptr, c.bStops) << c.szName;
    EXPECT_EQ(bLogged, c.bStops) << c.szName;
    if (c.bStops) {
      EXPECT_EQ(keltor::GetNext(lvIter.get()), nullptr) << c.szName;  // stays stopped
    } else {
      EXPECT_EQ(DescribeResult(lvNext), "[int 12]") << c.szName;
      EXPECT_EQ(DescribeResult(keltor::GetNext(lvIter.get())), "[int 99]") << c.szName;
      EXPECT_TRUE(keltor::GetNext(lvIter.get())->IsEndOfIter()) << c.szName;
    }
  }
}

TEST_F(IterTest, SettingAValueInPlaceDoesNotStopTheWalk) {
  KeltorPtr<TSlots> lvSlots = MakeSlots();
  lvSlots->m_bCounts = false;
  KeltorPtr<CKVIterIndexedContainer> lvIter = CKVIterIndexedContainer::Create(m_pPool, lvSlots.get());
  keltor::GetNext(lvIter.get());
  keltor::SetIndexedValue(lvSlots.get(), 2, CKVInt::Create(m_pPool, 42).get());
  EXPECT_EQ(DescribeResult(keltor::GetNext(lvIter.get())), "[int 42]");
}

TEST_F(IterTest, EmptyAndSingleValueIterators) {
  KeltorPtr<CKVIterEmpty> lvEmpty = CKVIterEmpty::Create(m_pPool);
  EXPECT_TRUE(keltor::GetNext(lvEmpty.get())->IsEndOfIter());
  EXPECT_TRUE(keltor::GetNext(lvEmpty.get())->IsEndOfIter());

  KeltorPtr<CKVString> lvValue = m_pPool->GetString("only");
  KeltorPtr<CKVIterSingleValue> lvSingle = CKVIterSingleValue::Create(m_pPool, lvValue.get());
  EXPECT_EQ(keltor::GetNext(lvSingle.get()).get(), lvValue.get());
  EXPECT_TRUE(keltor::GetNext(lvSingle.get())->IsEndOfIter());
  EXPECT_TRUE(keltor::GetNext(lvSingle.get())->IsEndOfIter());

  KeltorPtr<CKVIterSingleValue> lvNull = CKVIterSingleValue::Create(m_pPool, nullptr);
  EXPECT_EQ(keltor::GetNext(lvNull.get()), nullptr);
  EXPECT_TRUE(keltor::GetNext(lvNull.get())->IsEndOfIter());
}

TEST_F(IterTest, EveryIteratorIsItsOwnIterable) {
  KeltorPtr<TSlots> lvSlots = MakeSlots();
  const KeltorValuePtr arrIters[] = {CKVIterEmpty::Create(m_pPool), CKVIterSingleValue::Create(m_pPool, nullptr),
                                     CKVIterIndexedContainer::Create(m_pPool, lvSlots.get())};
  for (const KeltorValuePtr& lvIter : arrIters) EXPECT_EQ(keltor::GetIterator(lvIter.get()).get(), lvIter.get());
}

TEST_F(IterTest, FactoriesRefuseMissingArguments) {
  LogCapture capture;
  EXPECT_EQ(CKVIterIndexedContainer::Create(m_pPool, nullptr), nullptr);
  EXPECT_TRUE(capture.Contains("Handed in NULL lvIndexedContainer"));
  EXPECT_EQ(CKVIterEmpty::Create(nullptr), nullptr);
  EXPECT_TRUE(capture.Contains("Handed in NULL lpObjPool"));
}

}  // namespace
}  // namespace zt::test
