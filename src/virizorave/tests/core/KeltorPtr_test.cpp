#include "virizorave/core/KeltorPtr.h"

#include <gtest/gtest.h>

#include "virizorave/tests/ValueTestSupport.h"

namespace zt::test {
namespace {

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

}  // namespace
}  // namespace zt::test
