#include "virizorave/core/CListSet.h"

#include <gtest/gtest.h>

#include <vector>

#include "virizorave/core/CAutoGrowArray.h"

namespace {

TEST(CListSetTest, ReusesTheOldestFreedIndexFirst) {
  CListSet<int> set(-1, 16);
  EXPECT_EQ(set.Add(10), 0);
  EXPECT_EQ(set.Add(11), 1);
  EXPECT_EQ(set.Add(12), 2);
  EXPECT_EQ(set.Add(13), 3);
  set.FreeIndex(0);
  set.FreeIndex(1);
  EXPECT_EQ(set.GetNumFree(), 2);
  EXPECT_EQ(set.Add(20), 0);
  EXPECT_EQ(set.Add(21), 1);
  EXPECT_EQ(set.Add(22), 4);
  EXPECT_EQ(set.GetAt(2), 12);  // others never move
}

TEST(CListSetTest, FreeingTheLastUsedIndexTrimsInsteadOfQueueing) {
  CListSet<int> set(-1, 16);
  for (int i = 0; i < 3; ++i) set.Add(i);
  set.FreeIndex(2);
  EXPECT_EQ(set.GetNumFree(), 0);
  EXPECT_EQ(set.GetSize(), 2);
  EXPECT_EQ(set.Add(7), 2);
}

TEST(CListSetTest, GrowsByDoublingAndKeepsIndices) {
  CListSet<int> set(-1, 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(set.Add(100 + i), i);
  EXPECT_EQ(set.GetCapacity(), 16);
  EXPECT_EQ(set.Add(116), 16);
  EXPECT_EQ(set.GetCapacity(), 32);
  for (int i = 0; i <= 16; ++i) {
    EXPECT_TRUE(set.IsValidIndex(i));
    EXPECT_EQ(set.GetAt(i), 100 + i);
  }
}

TEST(CListSetTest, ShrinksOnlyWhenTheLastUsedSlotIsReleased) {
  CListSet<int> set(-1, 16);
  for (int i = 0; i < 17; ++i) set.Add(i);
  ASSERT_EQ(set.GetCapacity(), 32);
  set.FreeIndex(5);  // a middle index: queued, no shrink
  EXPECT_EQ(set.GetCapacity(), 32);
  EXPECT_EQ(set.GetNumFree(), 1);
  set.FreeIndex(16);  // the last used slot: size 16 is half the capacity
  EXPECT_EQ(set.GetCapacity(), 16);
  EXPECT_EQ(set.GetSize(), 16);
  EXPECT_EQ(set.GetNumFree(), 1);
  EXPECT_EQ(set.Add(99), 5);  // the queued index survived the resize
  EXPECT_EQ(set.GetAt(15), 15);
}

TEST(CListSetTest, EmptyingInAnyOrderRestoresTheInitialState) {
  const std::vector<std::vector<int>> vecOrders = {
      {0, 1, 2, 3, 4},  // ascending: the last one trims
      {4, 3, 2, 1, 0},  // descending: every free trims
      {2, 0, 4, 1, 3},
  };
  for (const auto& vecOrder : vecOrders) {
    CListSet<int> set(-1, 2);
    for (int i = 0; i < 5; ++i) set.Add(i);
    ASSERT_EQ(set.GetCapacity(), 8);
    for (int nIndex : vecOrder) set.FreeIndex(nIndex);
    EXPECT_EQ(set.GetCapacity(), 2);
    EXPECT_EQ(set.GetSize(), 0);
    EXPECT_EQ(set.GetNumFree(), 0);
    EXPECT_EQ(set.Add(1), 0);
    EXPECT_EQ(set.Add(2), 1);
  }
}

TEST(CListSetTest, AfterClearItStartsAgainAtTheInitialSizeAndQueuesFreedIndices) {
  CListSet<int> set(-1, 2);
  for (int i = 0; i < 5; ++i) set.Add(i);
  set.FreeIndex(1);
  set.Clear();
  EXPECT_EQ(set.GetCapacity(), 0);
  EXPECT_EQ(set.GetNumFree(), 0);
  EXPECT_EQ(set.Add(10), 0);
  EXPECT_EQ(set.GetCapacity(), 2);
  EXPECT_EQ(set.Add(11), 1);
  EXPECT_EQ(set.Add(12), 2);
  set.FreeIndex(0);
  EXPECT_EQ(set.GetNumFree(), 1);
  EXPECT_EQ(set.Add(13), 0);
}

TEST(CListSetTest, IsValidIndexRejectsOutsideAndFreedSlots) {
  CListSet<int> set(-1, 16);
  set.Add(1);
  set.Add(2);
  set.Add(3);
  set.Remove(1);
  EXPECT_FALSE(set.IsValidIndex(-1));
  EXPECT_FALSE(set.IsValidIndex(3));
  EXPECT_FALSE(set.IsValidIndex(1));
  EXPECT_TRUE(set.IsValidIndex(2));
}

TEST(CListSetTest, RemoveHandsBackTheElement) {
  CListSet<CZTString> set(CZTString(), 4);
  const int32_t nIndex = set.Add(CZTString("kept"));
  set.Add(CZTString("other"));
  EXPECT_EQ(set.Remove(nIndex), "kept");
  EXPECT_FALSE(set.IsValidIndex(nIndex));
}

TEST(CAutoGrowArrayTest, StartsAtSixteenAndGrowsByDoublingToFitTheIndex) {
  CAutoGrowArray<int> arr(0);
  EXPECT_EQ(arr.GetCapacity(), 16);
  EXPECT_EQ(arr.GetCount(), 0);
  EXPECT_FALSE(arr.IsValidIndex(0));
  arr.SetAt(16, 5);
  EXPECT_EQ(arr.GetCapacity(), 32);
  arr.SetAt(100, 6);
  EXPECT_EQ(arr.GetCapacity(), 128);
  for (int i = 17; i < 100; ++i) EXPECT_EQ(arr.At(i), 0);
  EXPECT_EQ(arr.GetCount(), 2);
}

TEST(CAutoGrowArrayTest, AtGrowsAndReadsTheDefault) {
  CAutoGrowArray<void*> arr(nullptr);
  EXPECT_EQ(arr.At(40), nullptr);
  EXPECT_EQ(arr.GetCapacity(), 64);
  EXPECT_FALSE(arr.IsValidIndex(40));
  EXPECT_FALSE(arr.IsValidIndex(-3));
  EXPECT_FALSE(arr.IsValidIndex(1000));
}

TEST(CAutoGrowArrayTest, CountsSlotsThatDifferFromTheDefault) {
  CAutoGrowArray<int> arr(-1);
  arr.SetAt(3, 7);
  arr.SetAt(3, 8);
  EXPECT_EQ(arr.GetCount(), 1);
  arr.SetAt(4, -1);
  EXPECT_EQ(arr.GetCount(), 1);
  arr.SetAt(3, -1);
  EXPECT_EQ(arr.GetCount(), 0);
}

TEST(CAutoGrowArrayTest, CopiesAreIndependent) {
  CAutoGrowArray<int> arr(0);
  arr.SetAt(2, 9);
  CAutoGrowArray<int> copy(arr);
  copy.SetAt(2, 1);
  copy.SetAt(50, 1);
  EXPECT_EQ(arr.At(2), 9);
  EXPECT_EQ(arr.GetCapacity(), 16);
  CAutoGrowArray<int> assigned(0);
  assigned = copy;
  const CAutoGrowArray<int>& rSelf = assigned;  // through a reference: clang warns on a plain self-assignment
  assigned = rSelf;
  EXPECT_EQ(assigned.At(50), 1);
  EXPECT_EQ(assigned.GetCount(), 2);
}

}  // namespace
