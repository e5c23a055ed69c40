// A walk over a real indexed set: a change that leaves the size as it was (a value taken out and
// another put into the index just freed) must still stop the walk, while a value replaced in place
// must not.
#include "virizorave/tests/containers/ContainerTestSupport.h"
#include "virizorave/core/CKeltorIteratorInterface.h"

namespace zt::test {
namespace {

using IndexedSetWalkTest = ContainerTest;

TEST_F(IndexedSetWalkTest, AStructuralChangeOfTheSameSizeStopsTheWalk) {
  struct Case {
    const char* szName;
    std::function<void(CKVIndexedSet*)> fnChange;
    bool bStops;
  };
  const Case cases[] = {
      {"remove then add into the freed index",
       [this](CKVIndexedSet* s) { s->RemoveIndexedValueImpl(1), s->AddIndexedValueImpl(I(9).get()); }, true},
      {"unfill then fill again",
       [this](CKVIndexedSet* s) { s->UnfillReservedIndexImpl(2), s->FillReservedIndexImpl(2, I(9).get()); }, true},
      {"set a valid index", [this](CKVIndexedSet* s) { s->SetIndexedValueImpl(1, I(9).get()); }, false},
  };
  for (const Case& c : cases) {
    KeltorPtr<CKVIndexedSet> lvSet = CKVIndexedSet::Create(m_pPool);
    for (int32_t n : {10, 11, 12}) lvSet->AddIndexedValueImpl(I(n).get());
    KeltorValuePtr lvIter = lvSet->GetIteratorImpl();
    ASSERT_TRUE(keltor::GetNext(lvIter.get())) << c.szName;
    c.fnChange(lvSet.get());
    ASSERT_EQ(lvSet->GetSizeImpl(), 3) << c.szName;
    LogCapture capture;
    KeltorValuePtr lvNext = keltor::GetNext(lvIter.get());
    if (!c.bStops) {
      ASSERT_TRUE(lvNext) << c.szName;
      EXPECT_EQ(KeltorCast<TInt>(lvNext.get())->m_n, 9) << c.szName;
      continue;
    }
    EXPECT_FALSE(lvNext) << c.szName;
    EXPECT_FALSE(keltor::GetNext(lvIter.get())) << c.szName << ": the walk stays stopped";
    bool bLogged = false;
    for (const std::string& str : capture.Texts())
      bLogged |= str.rfind("Indexed container [IndexedSet with 3 values] changed size during iteration of ", 0) == 0;
    EXPECT_TRUE(bLogged) << c.szName;
  }
}

}  // namespace
}  // namespace zt::test
