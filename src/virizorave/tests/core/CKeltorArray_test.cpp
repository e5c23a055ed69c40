// Value arrays (shared slots in pool memory, equality, hash), the loop iterator and the container
// pool, through a real pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/tests/values/RecordValueTestSupport.h"

namespace zt::test {
namespace {

class ArrayTest : public RecordsTest {
 protected:
  int32_t ArraysCreated() const { return m_pPool->GetCounters().nNumPointerArraysCreated; }
  int32_t ArraysDestroyed() const { return m_pPool->GetCounters().nNumPointerArraysDestroyed; }
};

TEST_F(ArrayTest, ZeroAndNegativeSizesAreEmptyArraysWithoutABlock) {
  const int32_t nCreated = ArraysCreated();
  for (int32_t nSize : {0, -3}) {
    SCOPED_TRACE(nSize);
    LogCapture capture;
    CKeltorArray arr(m_pPool, nSize);
    EXPECT_EQ(arr.GetSize(), 0);
    EXPECT_EQ(arr.GetPool(), m_pPool);
    {
      CKeltorArray arrCopy(arr);
      CKeltorArray arrAssigned;
      arrAssigned = arrCopy;
      EXPECT_EQ(arrAssigned.GetSize(), 0);
    }
    EXPECT_TRUE(capture.Texts().empty());
  }
  EXPECT_EQ(ArraysCreated(), nCreated);
}

TEST_F(ArrayTest, ANullPoolIsLoggedAndGivesAnEmptyArray) {
  LogCapture capture;
  CKeltorArray arr(nullptr, 4);
  EXPECT_EQ(arr.GetSize(), 0);
  ASSERT_EQ(capture.Records().size(), 1u);
  const LogRecord record = capture.Records()[0];
  EXPECT_EQ(record.strSource, "Verification");
  EXPECT_EQ(record.nLevel, 1);
  EXPECT_EQ(record.strFunction, "CKeltorArray::CKeltorArray");
  EXPECT_EQ(record.strText, "Handed in NULL lpObjPool to CKeltorArray::CKeltorArray");
}

TEST_F(ArrayTest, CopiesShareTheSlotsAndTheLastCopyReleasesEachElementOnce) {
  KeltorPtr<CKeltorValue> lvA = Int(100001);
  KeltorPtr<CKeltorValue> lvB = Int(100002);
  const int32_t nRefsA = lvA->DataGetRefCount();
  const int32_t nRefsB = lvB->DataGetRefCount();
  const int32_t nDestroyed = ArraysDestroyed();
  {
    auto* pArr = new CKeltorArray(m_pPool, 3);
    (*pArr)[0] = lvA;
    (*pArr)[1] = lvA;
    (*pArr)[2] = lvB;
    CKeltorArray arrCopy(*pArr);
    // Copying touches no element count.
    EXPECT_EQ(lvA->DataGetRefCount(), nRefsA + 2);
    EXPECT_EQ(lvB->DataGetRefCount(), nRefsB + 1);
    // A change through one copy is seen through the other.
    arrCopy[2] = lvA;
    EXPECT_EQ((*pArr)[2].get(), lvA.get());
    EXPECT_EQ(lvB->DataGetRefCount(), nRefsB);
    delete pArr;
    EXPECT_EQ(lvA->DataGetRefCount(), nRefsA + 3);
    EXPECT_EQ(ArraysDestroyed(), nDestroyed);
    CKeltorArray arrMoved(std::move(arrCopy));
    EXPECT_EQ(arrCopy.GetSize(), 0);  // NOLINT(bugprone-use-after-move): moved-from is empty
    EXPECT_EQ(arrMoved.GetSize(), 3);
  }
  EXPECT_EQ(lvA->DataGetRefCount(), nRefsA);
  EXPECT_EQ(lvB->DataGetRefCount(), nRefsB);
  EXPECT_EQ(ArraysDestroyed(), nDestroyed + 1);
}

TEST_F(ArrayTest, AssignmentDropsTheOldBlockAndSharesTheNewOne) {
  KeltorPtr<CKeltorValue> lvA = Int(100003);
  const int32_t nRefsA = lvA->DataGetRefCount();
  CKeltorArray arrOld(m_pPool, {lvA.get()});
  CKeltorArray arrNew(m_pPool, 2);
  arrOld = arrNew;
  EXPECT_EQ(lvA->DataGetRefCount(), nRefsA);
  arrOld[1] = lvA;
  EXPECT_EQ(arrNew[1].get(), lvA.get());
  CKeltorArray& rSame = arrOld;
  arrOld = rSame;  // self-assignment keeps the block
  EXPECT_EQ(arrOld[1].get(), lvA.get());
}

TEST_F(ArrayTest, AnIndexOutsideIsLoggedAndItsSlotNeverCarriesAValue) {
  CKeltorArray arr(m_pPool, {Int(1).get(), Int(2).get()});
  CKeltorArray arrOther(m_pPool, {Int(3).get()});
  for (int32_t nIndex : {-1, 2, 1000}) {
    SCOPED_TRACE(nIndex);
    LogCapture capture;
    arr[nIndex] = Int(99);  // a caller writing through the bad slot
    EXPECT_EQ(arrOther[5].get(), nullptr);
    EXPECT_EQ(arr[nIndex].get(), nullptr);
    const std::vector<LogRecord> records = capture.Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].strText, "nIndex >= 0 && nIndex < m_nSize is false in CKeltorArray::operator []");
    EXPECT_EQ(records[0].strSource, "Verification");
  }
  EXPECT_EQ(IntOf(arr[0].get()), 1);
  EXPECT_EQ(IntOf(arr[1].get()), 2);
  EXPECT_EQ(IntOf(arrOther[0].get()), 3);
}

TEST_F(ArrayTest, EqualityComparesSizesThenElementsPairwise) {
  struct Case {
    const char* szName;
    CKeltorArray arrLeft;
    CKeltorArray arrRight;
    bool bEqual;
  };
  const Case cases[] = {
      {"equal values", Args({Int(1).get(), Str("a").get()}), Args({Int(1).get(), Str("a").get()}), true},
      {"second differs", Args({Int(1).get(), Str("a").get()}), Args({Int(1).get(), Str("b").get()}), false},
      {"sizes 2 and 3", Args({Int(1).get(), Int(2).get()}), Args({Int(1).get(), Int(2).get(), Int(3).get()}), false},
      {"both empty", CKeltorArray(m_pPool, 0), CKeltorArray(m_pPool, -1), true},
      {"empty and pool-less", CKeltorArray(m_pPool, 0), CKeltorArray(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    EXPECT_EQ(c.arrLeft == c.arrRight, c.bEqual);
    EXPECT_EQ(c.arrRight == c.arrLeft, c.bEqual);
  }
}

TEST_F(ArrayTest, AMissingElementIsLoggedAndUnequal) {
  CKeltorArray arrFull = Args({Int(1).get(), Int(2).get()});
  CKeltorArray arrHole(m_pPool, 2);
  arrHole[0] = Int(1);
  LogCapture capture;
  EXPECT_FALSE(arrFull == arrHole);
  EXPECT_FALSE(arrHole == arrFull);
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{
                                 "rArray.m_arrValues[nIndex] is NULL in CKeltorArray::operator ==",
                                 "m_arrValues[nIndex] is NULL in CKeltorArray::operator ==",
                             }));
}

TEST_F(ArrayTest, HashCombinesElementHashesAndSkipsNulls) {
  EXPECT_EQ(CKeltorArray(m_pPool, 3).GetHashCode(), 0u);
  EXPECT_EQ(CKeltorArray(m_pPool, 0).GetHashCode(), 0u);

  KeltorPtr<CKeltorValue> lvSeven = Int(7);
  const uint32_t uHash = static_cast<uint32_t>(lvSeven->GetHashCode());
  CKeltorArray arrOne(m_pPool, 3);
  arrOne[1] = lvSeven;
  EXPECT_EQ(arrOne.GetHashCode(), uHash + 0x9E3779B9u);
  // The order of the elements matters; equal arrays hash alike.
  CKeltorArray arrAB = Args({Int(1).get(), Int(2).get()});
  EXPECT_EQ(arrAB.GetHashCode(), Args({Int(1).get(), Int(2).get()}).GetHashCode());
  EXPECT_NE(arrAB.GetHashCode(), Args({Int(2).get(), Int(1).get()}).GetHashCode());
}

class IteratorTest : public RecordsTest {};

TEST_F(IteratorTest, VisitsEveryValueInOrderThenFinishes) {
  KeltorPtr<CKVIndexedList> lvList = CKVIndexedList::Create(m_pPool);
  for (int32_t n : {4, 5, 6}) lvList->AppendListItemImpl(Int(n).get());
  std::vector<int64_t> vecSeen;
  CKeltorIterator it(KeltorPtr<CKeltorValue>(lvList.get()));
  for (; it.IsValid(); it.Advance()) vecSeen.push_back(IntOf(it.GetValue()));
  EXPECT_EQ(vecSeen, (std::vector<int64_t>{4, 5, 6}));
  ASSERT_NE(it.GetValue(), nullptr);
  EXPECT_TRUE(it.GetValue()->IsEndOfIter());

  LogCapture capture;
  it.Advance();
  EXPECT_EQ(capture.Texts(),
            std::vector<std::string>{"!m_lvValue->IsEndOfIter() is false in CKeltorIterator::Advance"});
  EXPECT_TRUE(it.GetValue()->IsEndOfIter());
}

TEST_F(IteratorTest, AnEmptyContainerIsFinishedAtOnce) {
  KeltorPtr<CKVIndexedList> lvList = CKVIndexedList::Create(m_pPool);
  LogCapture capture;
  CKeltorIterator it(lvList.get());
  EXPECT_FALSE(it.IsValid());
  EXPECT_TRUE(capture.Texts().empty());
}

TEST_F(IteratorTest, ANullIterableIsLoggedOnceAndAdvanceChangesNothing) {
  LogCapture capture;
  CKeltorIterator it(static_cast<CKeltorValue*>(nullptr));
  EXPECT_FALSE(it.IsValid());
  it.Advance();
  EXPECT_FALSE(it.IsValid());
  EXPECT_EQ(it.GetValue(), nullptr);
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{
                                 "Handed in NULL lvIterable to CKeltorIterator::CKeltorIterator",
                                 "m_lvIterator is NULL in CKeltorIterator::Advance",
                             }));
}

TEST(ContainerPoolTest, BlocksFromManyThreadsAreDistinctAndWritable) {
  // The first use may come from any of these threads at once.
  std::vector<std::thread> vecThreads;
  std::vector<std::vector<void*>> vecBlocks(4);
  for (std::size_t t = 0; t < vecBlocks.size(); ++t) {
    vecThreads.emplace_back([&vecBlocks, t] {
      for (std::size_t nBytes : {8u, 24u, 128u, 4096u}) {
        void* pv = keltor::STLAlloc(nBytes);
        if (pv) std::memset(pv, static_cast<int>(t), nBytes);
        vecBlocks[t].push_back(pv);
      }
    });
  }
  for (std::thread& thread : vecThreads) thread.join();
  std::vector<void*> vecAll;
  for (const auto& vec : vecBlocks) vecAll.insert(vecAll.end(), vec.begin(), vec.end());
  for (void* pv : vecAll) EXPECT_NE(pv, nullptr);
  std::sort(vecAll.begin(), vecAll.end());
  EXPECT_EQ(std::adjacent_find(vecAll.begin(), vecAll.end()), vecAll.end());
  for (void* pv : vecAll) keltor::STLFree(pv);
  keltor::STLFree(nullptr);
}

}  // namespace
}  // namespace zt::test
