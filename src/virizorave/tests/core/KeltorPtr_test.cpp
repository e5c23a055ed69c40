#include "virizorave/core/KeltorPtr.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>
#include <vector>

#include "virizorave/tests/ValueTestSupport.h"

namespace zt::test {
namespace {

// Conversions go implicitly from derived to base only; the way down is KeltorPtrCast, which checks.
static_assert(std::is_convertible_v<KeltorPtr<TInt>, KeltorPtr<CKeltorValue>>);
static_assert(std::is_convertible_v<KeltorPtr<TInt>&&, KeltorPtr<CKeltorValue>>);
static_assert(std::is_assignable_v<KeltorPtr<CKeltorValue>&, const KeltorPtr<TInt>&>);
static_assert(!std::is_convertible_v<KeltorPtr<CKeltorValue>, KeltorPtr<TInt>>);
static_assert(!std::is_convertible_v<KeltorPtr<CKeltorValue>&&, KeltorPtr<TInt>>);
static_assert(!std::is_constructible_v<KeltorPtr<TInt>, const KeltorPtr<CKeltorValue>&>);
static_assert(!std::is_assignable_v<KeltorPtr<TInt>&, const KeltorPtr<CKeltorValue>&>);
static_assert(!std::is_assignable_v<KeltorPtr<TInt>&, KeltorPtr<CKeltorValue>&&>);
static_assert(!std::is_assignable_v<KeltorPtr<TInt>&, CKeltorValue*>);
static_assert(!std::is_convertible_v<KeltorPtr<TInt>, KeltorPtr<TStr>>);
static_assert(std::is_nothrow_move_constructible_v<KeltorPtr<TInt>>, "vectors of values move when they grow");

class KeltorPtrTest : public PoolTest {};

TEST_F(KeltorPtrTest, ConstructionCopyAndDestructionCount) {
  KeltorPtr<TInt> lvA = TInt::Make(m_pPool, 5000);
  TInt* pRaw = lvA.get();
  EXPECT_EQ(pRaw->DataGetRefCount(), 1);
  {
    KeltorPtr<TInt> lvB(lvA);
    KeltorPtr<CKeltorValue> lvBase(lvA);
    KeltorPtr<TInt> lvC(pRaw);
    EXPECT_EQ(pRaw->DataGetRefCount(), 4);
    EXPECT_TRUE(lvB == lvA);
  }
  EXPECT_EQ(pRaw->DataGetRefCount(), 1);
  KeltorPtr<TInt> lvEmpty;
  EXPECT_FALSE(lvEmpty);
  EXPECT_TRUE(!lvEmpty);
  EXPECT_TRUE(lvA);
}

TEST_F(KeltorPtrTest, SelfAssignmentKeepsTheCount) {
  KeltorPtr<TInt> lvA = TInt::Make(m_pPool, 5000);
  TInt* pRaw = lvA.get();
  KeltorPtr<TInt>& rAlias = lvA;
  lvA = rAlias;
  lvA = pRaw;
  EXPECT_EQ(pRaw->DataGetRefCount(), 1);
  EXPECT_EQ(pRaw->m_n, 5000);
}

// A value whose destruction looks at the pointer that held its last reference.
class TWatcher : public TPlain {
 public:
  void DestroyValue() override { *m_pSeen = m_plvHolder->get(); }
  KeltorPtr<CKeltorValue>* m_plvHolder = nullptr;
  CKeltorValue** m_pSeen = nullptr;
};

TEST_F(KeltorPtrTest, AssignmentStoresTheNewValueBeforeTheOldOneIsReleased) {
  KeltorPtr<TInt> lvNew = TInt::Make(m_pPool, 2);
  for (bool bAssignNull : {true, false}) {
    KeltorPtr<CKeltorValue> lvHolder;
    CKeltorValue* pSeen = reinterpret_cast<CKeltorValue*>(1);
    {
      KeltorPtr<TWatcher> lvWatched = m_pPool->CreateValue<TWatcher>();
      lvWatched->m_plvHolder = &lvHolder;
      lvWatched->m_pSeen = &pSeen;
      lvHolder = lvWatched;
    }
    if (bAssignNull)
      lvHolder = nullptr;
    else
      lvHolder = lvNew;
    EXPECT_EQ(pSeen, bAssignNull ? nullptr : lvNew.get());
  }
  EXPECT_EQ(lvNew->DataGetRefCount(), 1);
}

TEST_F(KeltorPtrTest, SwapExchangesWithoutCounting) {
  KeltorPtr<TInt> lvA = TInt::Make(m_pPool, 1);
  KeltorPtr<TInt> lvB = TInt::Make(m_pPool, 2);
  TInt* pA = lvA.get();
  swap(lvA, lvB);
  EXPECT_EQ(lvB.get(), pA);
  EXPECT_EQ(pA->DataGetRefCount(), 1);
  EXPECT_EQ(lvA->m_n, 2);
}

TEST_F(KeltorPtrTest, MoveLeavesTheSourceNullAndTheCountUnchanged) {
  KeltorPtr<TInt> lvA = TInt::Make(m_pPool, 7);
  TInt* pRaw = lvA.get();

  KeltorPtr<TInt> lvMoved(std::move(lvA));
  EXPECT_EQ(lvA.get(), nullptr);
  EXPECT_EQ(lvMoved.get(), pRaw);
  EXPECT_EQ(pRaw->DataGetRefCount(), 1);

  KeltorPtr<CKeltorValue> lvBase(std::move(lvMoved));
  EXPECT_EQ(lvMoved.get(), nullptr);
  EXPECT_EQ(pRaw->DataGetRefCount(), 1);

  KeltorPtr<TInt> lvOther = TInt::Make(m_pPool, 8);
  TInt* pOther = lvOther.get();
  lvBase = std::move(lvOther);  // drops the only reference to pRaw's value
  EXPECT_EQ(lvOther.get(), nullptr);
  EXPECT_EQ(lvBase.get(), pOther);
  EXPECT_EQ(pOther->DataGetRefCount(), 1);

  KeltorPtr<CKeltorValue>& rAlias = lvBase;
  lvBase = std::move(rAlias);
  EXPECT_EQ(lvBase.get(), pOther);
  EXPECT_EQ(pOther->DataGetRefCount(), 1);
}

TEST_F(KeltorPtrTest, AdoptTakesOverTheCallersReference) {
  KeltorPtr<TInt> lvA = TInt::Make(m_pPool, 3);
  TInt* pRaw = lvA.get();
  pRaw->AddRef();  // the reference handed over below
  {
    KeltorPtr<TInt> lvAdopted = KeltorPtr<TInt>::Adopt(pRaw);
    EXPECT_EQ(pRaw->DataGetRefCount(), 2);
    KeltorPtr<TInt> lvTagged(lvAdopted.detach(), zt::AdoptRef);
    EXPECT_EQ(pRaw->DataGetRefCount(), 2);
    pRaw->AddRef();
    lvAdopted.reset(pRaw, zt::AdoptRef);
    EXPECT_EQ(pRaw->DataGetRefCount(), 3);
  }
  EXPECT_EQ(pRaw->DataGetRefCount(), 1);
}

TEST_F(KeltorPtrTest, CheckedCastGoesDownOnlyToTheValuesClass) {
  KeltorPtr<CKeltorValue> lvBase = TInt::Make(m_pPool, 4);
  KeltorPtr<TInt> lvInt = KeltorPtrCast<TInt>(lvBase);
  KeltorPtr<TStr> lvStr = KeltorPtrCast<TStr>(lvBase);
  ASSERT_TRUE(lvInt);
  EXPECT_EQ(lvInt->m_n, 4);
  EXPECT_FALSE(lvStr);
  EXPECT_EQ(lvInt->DataGetRefCount(), 2);
}

// Counts the values of its class that are alive, to show that no path leaks or frees one early.
class TCounted : public TPlain {
 public:
  TCounted() { ++s_nLive; }
  ~TCounted() override { --s_nLive; }
  static inline int s_nLive = 0;
};

TEST_F(KeltorPtrTest, EveryWayOfHoldingReleasesWhatItHeld) {
  ASSERT_EQ(TCounted::s_nLive, 0);
  {
    KeltorPtr<TCounted> lvA = m_pPool->CreateValue<TCounted>();
    KeltorPtr<TCounted> lvB = m_pPool->CreateValue<TCounted>();
    EXPECT_EQ(TCounted::s_nLive, 2);
    KeltorPtr<CKeltorValue> lvBase = lvA;
    KeltorPtr<TCounted> lvCopy = lvB;
    KeltorPtr<TCounted>& rlvSame = lvCopy;  // through a reference: the compiler refuses a plain self-assignment
    lvCopy = rlvSame;
    lvBase = lvB;
    lvBase = std::move(lvCopy);
    std::vector<KeltorPtr<CKeltorValue>> vecHeld;
    for (int i = 0; i < 100; ++i) vecHeld.push_back(i % 2 ? lvA : KeltorPtr<TCounted>(m_pPool->CreateValue<TCounted>()));
    EXPECT_EQ(TCounted::s_nLive, 52);
    vecHeld.erase(vecHeld.begin(), vecHeld.begin() + 50);
    EXPECT_EQ(TCounted::s_nLive, 27);
    lvA.swap(lvB);
    lvA = nullptr;
    lvB.reset();
    EXPECT_EQ(TCounted::s_nLive, 27);
  }
  EXPECT_EQ(TCounted::s_nLive, 0);
}

}  // namespace
}  // namespace zt::test
