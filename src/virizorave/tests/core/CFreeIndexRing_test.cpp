#include "virizorave/core/CFreeIndexRing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A ring over slots the test owns, so the -1 outside the queue can be checked.
struct RingFixture {
  explicit RingFixture(int32_t nCapacity) : vecSlots(static_cast<std::size_t>(nCapacity), 7) {
    ring.Attach(vecSlots.data(), nCapacity);
  }
  std::vector<int32_t> Drain() {
    std::vector<int32_t> vecOut;
    while (!ring.IsEmpty()) vecOut.push_back(ring.Pop());
    return vecOut;
  }
  std::vector<int32_t> vecSlots;
  CFreeIndexRing ring;
};

TEST(CFreeIndexRingTest, AttachStartsEmptyAndMarksEverySlotUnused) {
  RingFixture f(4);
  EXPECT_TRUE(f.ring.IsEmpty());
  EXPECT_EQ(f.ring.GetCapacity(), 4);
  EXPECT_EQ(f.vecSlots, (std::vector<int32_t>{-1, -1, -1, -1}));
}

TEST(CFreeIndexRingTest, HandsBackOldestFirstAcrossTheWrap) {
  RingFixture f(4);
  f.ring.Push(10);
  f.ring.Push(11);
  f.ring.Push(12);
  EXPECT_EQ(f.ring.Pop(), 10);
  EXPECT_EQ(f.ring.Pop(), 11);
  f.ring.Push(13);
  f.ring.Push(14);  // wraps to the first slot
  f.ring.Push(15);
  EXPECT_EQ(f.Drain(), (std::vector<int32_t>{12, 13, 14, 15}));
  EXPECT_EQ(f.vecSlots, (std::vector<int32_t>{-1, -1, -1, -1}));
}

TEST(CFreeIndexRingTest, AFullRingIsNotTakenForAnEmptyOne) {
  RingFixture f(3);
  for (int32_t n : {2, 0, 1}) f.ring.Push(n);
  EXPECT_TRUE(f.ring.IsFull());
  EXPECT_FALSE(f.ring.IsEmpty());
  EXPECT_EQ(f.ring.GetCount(), 3);
  EXPECT_EQ(f.Drain(), (std::vector<int32_t>{2, 0, 1}));
}

TEST(CFreeIndexRingTest, RemoveTakesOneIndexOutAndKeepsTheOthersInOrder) {
  struct Case {
    std::vector<int32_t> vecQueued;
    int32_t nRemove;
    bool bRemoved;
    std::vector<int32_t> vecLeft;
  };
  const Case cases[] = {
      {{5, 6, 7}, 5, true, {6, 7}},    // oldest
      {{5, 6, 7}, 6, true, {5, 7}},    // middle
      {{5, 6, 7}, 7, true, {5, 6}},    // newest
      {{5, 6, 7, 8}, 6, true, {5, 7, 8}},  // full ring
      {{5, 6}, 9, false, {5, 6}},      // not queued
      {{}, 0, false, {}},
  };
  for (const Case& c : cases) {
    RingFixture f(4);
    f.ring.Push(99);  // start the queue away from slot 0, so the shifting crosses the wrap
    f.ring.Pop();
    for (int32_t n : c.vecQueued) f.ring.Push(n);
    EXPECT_EQ(f.ring.Contains(c.nRemove), c.bRemoved);
    EXPECT_EQ(f.ring.Remove(c.nRemove), c.bRemoved);
    EXPECT_FALSE(f.ring.Contains(c.nRemove));
    const int32_t nUnused = static_cast<int32_t>(std::count(f.vecSlots.begin(), f.vecSlots.end(), -1));
    EXPECT_EQ(nUnused, 4 - static_cast<int32_t>(c.vecLeft.size())) << "removed slot not cleared";
    f.ring.Push(42);  // the tail stepped back: the next push lands after the survivors
    std::vector<int32_t> vecExpected = c.vecLeft;
    vecExpected.push_back(42);
    EXPECT_EQ(f.Drain(), vecExpected);
  }
}

TEST(CFreeIndexRingTest, MoveToKeepsTheOrderAndDropsIndicesThatNoLongerFit) {
  RingFixture f(4);
  f.ring.Push(0);
  f.ring.Pop();
  f.ring.Push(3);
  f.ring.Push(1);
  f.ring.Push(2);
  f.ring.Push(0);  // wrapped

  std::vector<int32_t> vecBigger(8, 7);
  EXPECT_EQ(f.ring.MoveTo(vecBigger.data(), 8), f.vecSlots.data());
  EXPECT_EQ(vecBigger, (std::vector<int32_t>{3, 1, 2, 0, -1, -1, -1, -1}));
  EXPECT_EQ(f.ring.GetCapacity(), 8);
  f.ring.Push(5);

  std::vector<int32_t> vecSmaller(3, 7);
  EXPECT_EQ(f.ring.MoveTo(vecSmaller.data(), 3), vecBigger.data());
  EXPECT_EQ(f.ring.GetCount(), 3);
  EXPECT_TRUE(f.ring.IsFull());
  EXPECT_EQ(f.Drain(), (std::vector<int32_t>{1, 2, 0}));
  f.ring.Push(4);  // the tail wrapped to the start after a full copy
  EXPECT_EQ(vecSmaller[0], 4);
}

TEST(CFreeIndexRingTest, ResetAndDetachEmptyTheQueue) {
  RingFixture f(4);
  f.ring.Push(1);
  f.ring.Push(2);
  f.ring.Reset();
  EXPECT_TRUE(f.ring.IsEmpty());
  EXPECT_EQ(f.vecSlots, (std::vector<int32_t>{-1, -1, -1, -1}));
  f.ring.Push(3);
  EXPECT_EQ(f.ring.Detach(), f.vecSlots.data());
  EXPECT_EQ(f.ring.GetCount(), 0);
  EXPECT_EQ(f.ring.GetCapacity(), 0);
  EXPECT_FALSE(f.ring.Contains(3));
}

}  // namespace
