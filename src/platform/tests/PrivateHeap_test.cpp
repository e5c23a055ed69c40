#include "platform/PrivateHeap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <thread>
#include <vector>

using namespace zt::platform;

TEST(PrivateHeap, RefusesBlocksItDoesNotHold) {
  CPrivateHeap heap, other;
  std::atomic<uint64_t> uCount{0};
  void* pv = zt_HeapAlloc(&heap, 0, 1000, uCount);
  ASSERT_NE(pv, nullptr);
  EXPECT_EQ(uCount.load(), 1u);
  int nLocal = 0;
  void* pMalloced = std::malloc(16);
  for (void* pForeign : {static_cast<void*>(&nLocal), pMalloced, static_cast<void*>(static_cast<char*>(pv) + 8), static_cast<void*>(nullptr)})
    EXPECT_FALSE(zt_HeapFree(&heap, 0, pForeign, uCount));
  EXPECT_FALSE(zt_HeapFree(&other, 0, pv, uCount)) << "another heap's block";
  EXPECT_EQ(uCount.load(), 1u);
  EXPECT_TRUE(zt_HeapFree(&heap, 0, pv, uCount));
  EXPECT_FALSE(zt_HeapFree(&heap, 0, pv, uCount)) << "a block freed twice";
  EXPECT_EQ(uCount.load(), 0u);
  std::free(pMalloced);
}

TEST(PrivateHeap, RefusesEmptyAndImpossibleRequests) {
  CPrivateHeap heap;
  std::atomic<uint64_t> uCount{0};
  EXPECT_EQ(zt_HeapAlloc(&heap, 0, 0, uCount), nullptr);
  EXPECT_EQ(zt_HeapAlloc(&heap, 0, CPrivateHeap::kMaxBlockSize + 1, uCount), nullptr);
  EXPECT_EQ(zt_HeapAlloc(nullptr, 0, 64, uCount), nullptr);
  EXPECT_EQ(uCount.load(), 0u);
  EXPECT_EQ(heap.GetBlockCount(), 0u);
}

TEST(PrivateHeap, AWalkSeesEveryLiveBlockWithItsSize) {
  CPrivateHeap heap;
  std::map<const void*, std::size_t> mapExpected;
  for (std::size_t n : {200u, 4096u, 130u}) mapExpected[heap.Alloc(n)] = n;
  void* pGone = heap.Alloc(777);
  heap.Free(pGone);

  std::map<const void*, std::size_t> mapSeen;
  ASSERT_TRUE(heap.Lock());
  EXPECT_TRUE(heap.Walk([&](const HeapBlockInfo& info) { mapSeen[info.pvData] = info.cbData; }));
  ASSERT_TRUE(heap.Unlock());
  EXPECT_EQ(mapSeen, mapExpected);
  // The heap frees what is left when it goes; the leak checker would see it otherwise.
}

TEST(PrivateHeap, TheLiveCountStaysExactUnderConcurrentUse) {
  CPrivateHeap heap;
  std::atomic<uint64_t> uCount{0};
  constexpr int kThreads = 8, kRounds = 5000;
  std::vector<std::thread> vecThreads;
  for (int t = 0; t < kThreads; ++t)
    vecThreads.emplace_back([&] {
      std::vector<void*> vecHeld;
      for (int i = 0; i < kRounds; ++i) {
        vecHeld.push_back(zt_HeapAlloc(&heap, 0, 256 + i % 64, uCount));
        if (i % 3 == 2) {
          zt_HeapFree(&heap, 0, vecHeld.back(), uCount);
          vecHeld.pop_back();
          // A second free of the same block must change nothing.
          zt_HeapFree(&heap, 0, vecHeld.front(), uCount);
          zt_HeapFree(&heap, 0, vecHeld.front(), uCount);
          vecHeld.erase(vecHeld.begin());
        }
      }
      for (void* pv : vecHeld) zt_HeapFree(&heap, 0, pv, uCount);
    });
  for (auto& t : vecThreads) t.join();
  EXPECT_EQ(uCount.load(), 0u);
  EXPECT_EQ(heap.GetBlockCount(), 0u);
}
