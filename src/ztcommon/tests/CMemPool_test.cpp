#include "ztcommon/CMemPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/FatalMessage.h"
#include "platform/PrivateHeap.h"
#include "testsupport/LogCapture.h"
#include "ztcommon/MemUsage.h"
#include "ztcommon/ZTLogSources.h"

using zt::test::LogCapture;
using zt::test::ScopedLogLevel;

namespace {

using Region = CMemPool::FixedSizeRegion;

Region* RegionOf(CMemPool& rPool, const void* pv) { return rPool.GetFixedSizeRegion(pv); }

// Allocates n blocks of one size and keeps them for the test to free.
std::vector<void*> AllocMany(CMemPool& rPool, std::size_t nBytes, std::size_t nCount) {
  std::vector<void*> vec;
  for (std::size_t i = 0; i < nCount; ++i) vec.push_back(rPool.Alloc(nBytes));
  return vec;
}

void FreeAll(CMemPool& rPool, const std::vector<void*>& vec) {
  for (void* pv : vec) ASSERT_TRUE(rPool.Free(pv));
}

// The pool hands out n more blocks of a size that are distinct from each other and from every
// block still held, and that keep what is written into them.
void ExpectDistinctBlocks(CMemPool& rPool, std::size_t nBytes, std::size_t nCount, const std::vector<void*>& vecHeld) {
  std::set<void*> setSeen(vecHeld.begin(), vecHeld.end());
  std::vector<void*> vecNew;
  for (std::size_t i = 0; i < nCount; ++i) {
    void* pv = rPool.Alloc(nBytes);
    EXPECT_TRUE(setSeen.insert(pv).second) << "block handed out twice";
    std::memset(pv, static_cast<int>(i & 0xFF), nBytes);
    vecNew.push_back(pv);
  }
  for (std::size_t i = 0; i < vecNew.size(); ++i)
    EXPECT_EQ(static_cast<unsigned char*>(vecNew[i])[nBytes - 1], i & 0xFF);
  FreeAll(rPool, vecNew);
}

struct ClassCase {
  std::size_t nBytes;
  int nExpectedBlockSize;  // 0: the private heap
};

}  // namespace

TEST(MemPoolClasses, RequestsLandInTheirSizeClassOrThePrivateHeap) {
  CMemPool pool("classes");
  for (const ClassCase& c : {ClassCase{1, 4}, {4, 4}, {5, 8}, {127, 128}, {128, 128}, {129, 0}, {5000, 0}}) {
    SCOPED_TRACE(c.nBytes);
    const uint64_t uHeapBefore = pool.GetVarHeapAllocCount();
    void* pv = pool.Alloc(c.nBytes);
    ASSERT_NE(pv, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pv) % 8, 0u);
    Region* pRegion = RegionOf(pool, pv);
    if (c.nExpectedBlockSize) {
      ASSERT_NE(pRegion, nullptr);
      EXPECT_EQ(pRegion->m_blockSize, static_cast<uint32_t>(c.nExpectedBlockSize));
      EXPECT_EQ(pool.GetVarHeapAllocCount(), uHeapBefore);
    } else {
      EXPECT_EQ(pRegion, nullptr);
      EXPECT_EQ(pool.GetVarHeapAllocCount(), uHeapBefore + 1);
      EXPECT_TRUE(pool.GetVarHeap()->Owns(pv));
    }
    EXPECT_TRUE(pool.Free(pv));
  }
  EXPECT_EQ(pool.GetVarHeapAllocCount(), 0u);
  EXPECT_TRUE(pool.IsEmpty());
}

TEST(MemPoolClasses, EverySizeGivesDistinctWritableBlocks) {
  CMemPool pool("sizes");
  std::vector<std::pair<unsigned char*, std::size_t>> vecBlocks;
  for (std::size_t n = 1; n <= 140; ++n)
    for (int i = 0; i < 3; ++i) {
      auto* p = static_cast<unsigned char*>(pool.Alloc(n));
      std::memset(p, static_cast<int>(n), n);
      vecBlocks.emplace_back(p, n);
    }
  for (auto [p, n] : vecBlocks) {
    EXPECT_EQ(std::count(p, p + n, static_cast<unsigned char>(n)), static_cast<std::ptrdiff_t>(n)) << n;
    EXPECT_TRUE(pool.Free(p));
  }
  EXPECT_TRUE(pool.IsEmpty());
}

TEST(MemPoolRegions, AFullRegionMakesASecond) {
  CMemPool pool("regions");
  const std::size_t nCapacity = pool.GetRegionCapacity(CMemPool::GetSizeClass(4));
  ASSERT_GT(nCapacity, 1u);
  auto vec = AllocMany(pool, 4, nCapacity);
  Region* pFirst = RegionOf(pool, vec.front());
  for (void* pv : vec) EXPECT_EQ(RegionOf(pool, pv), pFirst);
  void* pNext = pool.Alloc(4);
  EXPECT_NE(RegionOf(pool, pNext), pFirst);
  EXPECT_EQ(RegionOf(pool, pNext)->m_pFirstBlock, pNext);
  vec.push_back(pNext);
  FreeAll(pool, vec);
  EXPECT_TRUE(pool.IsEmpty());
}

// One block given back and taken again, in turn with blocks of other regions: every region keeps
// serving its free blocks, the statistics stay exact and the emptied regions go back at once.
TEST(MemPoolRegions, BlocksTakenAndGivenBackInTurnAcrossRegionsKeepTheListsSound) {
  CMemPool pool("turns");
  const std::size_t nCapacity = pool.GetRegionCapacity(CMemPool::GetSizeClass(24));
  auto vecFirst = AllocMany(pool, 24, nCapacity);
  auto vecSecond = AllocMany(pool, 24, nCapacity);
  void* pNewest = pool.Alloc(24);
  ASSERT_NE(RegionOf(pool, vecFirst[0]), RegionOf(pool, vecSecond[0]));

  for (int nRound = 0; nRound < 3; ++nRound) {
    ASSERT_TRUE(pool.Free(vecFirst[5]));
    vecFirst[5] = pool.Alloc(24);  // the first region has no free block left now
    ASSERT_EQ(RegionOf(pool, vecFirst[5]), RegionOf(pool, vecFirst[0]));
    ASSERT_TRUE(pool.Free(vecSecond[7]));
    ASSERT_TRUE(pool.Free(vecSecond[8]));
    vecSecond[7] = pool.Alloc(24);
    vecSecond[8] = pool.Alloc(24);  // ... and nor has the second
    ASSERT_EQ(RegionOf(pool, vecSecond[8]), RegionOf(pool, vecSecond[0]));
    void* pExtra = pool.Alloc(24);  // neither full region may be taken for one with free blocks
    EXPECT_EQ(RegionOf(pool, pExtra), RegionOf(pool, pNewest));
    ASSERT_TRUE(pool.Free(pExtra));
  }
  MemUsage usage{};
  pool.AddFixedSizeUsage(CMemPool::GetSizeClass(24), usage);
  EXPECT_EQ(usage.m_uNumAllocs, 2 * nCapacity + 1);

  FreeAll(pool, vecFirst);
  FreeAll(pool, vecSecond);
  EXPECT_EQ(pool.GetFreePageCount(), 2u);
  EXPECT_TRUE(pool.Free(pNewest));
  EXPECT_TRUE(pool.IsEmpty());
}

TEST(MemPoolRegions, AGivenBackPageIsReusedByTheNextRegionOfAnyClass) {
  CMemPool pool("reuse");
  const std::size_t nCapacity = pool.GetRegionCapacity(CMemPool::GetSizeClass(16));
  auto vecFull = AllocMany(pool, 16, nCapacity);
  void* pNewest = pool.Alloc(16);  // the class now carves from a second region
  Region* pOld = RegionOf(pool, vecFull.front());
  ASSERT_NE(RegionOf(pool, pNewest), pOld);

  FreeAll(pool, vecFull);
  EXPECT_EQ(pool.GetFreePageCount(), 1u);

  void* pOther = pool.Alloc(100);
  EXPECT_EQ(RegionOf(pool, pOther), pOld) << "the freed page was not reused";
  EXPECT_EQ(RegionOf(pool, pOther)->m_blockSize, 100u);
  EXPECT_EQ(pool.GetFreePageCount(), 0u);
  EXPECT_TRUE(pool.Free(pOther));
  EXPECT_TRUE(pool.Free(pNewest));
  EXPECT_TRUE(pool.IsEmpty());
}

TEST(MemPoolRegions, AChunkIsUsedUpBeforeAnotherIsReserved) {
  CMemPool pool("chunks");
  const std::size_t nClass = CMemPool::GetSizeClass(128);
  const std::size_t nPerRegion = pool.GetRegionCapacity(nClass);
  auto vec = AllocMany(pool, 128, nPerRegion * CMemPool::kPagesPerChunk);
  EXPECT_EQ(pool.GetChunkCount(), 1u);
  std::set<Region*> setRegions;
  for (void* pv : vec) setRegions.insert(RegionOf(pool, pv));
  ASSERT_EQ(setRegions.size(), CMemPool::kPagesPerChunk);
  // Handed out in address order, one page after the other.
  EXPECT_EQ(reinterpret_cast<char*>(*setRegions.rbegin()) - reinterpret_cast<char*>(*setRegions.begin()),
            static_cast<std::ptrdiff_t>(pool.GetChunkSize() - pool.GetPageSize()));

  void* pNext = pool.Alloc(128);
  EXPECT_EQ(pool.GetChunkCount(), 2u);
  EXPECT_EQ(reinterpret_cast<char*>(RegionOf(pool, pNext)), reinterpret_cast<char*>(*setRegions.begin()) + pool.GetChunkSize());
  vec.push_back(pNext);
  FreeAll(pool, vec);
  EXPECT_TRUE(pool.IsEmpty());
}

TEST(MemPoolRegions, ExhaustedAddressSpaceFailsLikeAnyOutOfMemory) {
  LogCapture capture;
  std::string strShown;
  auto oldSink = zt::platform::SetFatalMessageSink(
      [&](std::string_view, std::string_view text) { strShown = std::string(text); });
  CMemPool pool("one chunk", 1);  // rounds up to a single chunk
  const std::size_t nPerRegion = pool.GetRegionCapacity(CMemPool::GetSizeClass(64));
  auto vec = AllocMany(pool, 64, nPerRegion * CMemPool::kPagesPerChunk);
  capture.Clear();
  try {
    pool.Alloc(64);
    ADD_FAILURE() << "no exception";
  } catch (const std::bad_alloc& e) {
    EXPECT_STREQ(e.what(), "bad allocation");
  }
  zt::platform::SetFatalMessageSink(oldSink);
  EXPECT_TRUE(capture.Contains("Creation of pAddressSpace failed"));
  EXPECT_TRUE(capture.Contains("Creation of pNewRegion failed"));
  EXPECT_TRUE(capture.Contains("Failed to allocate block of size 64 bytes"));
  EXPECT_EQ(strShown, "Out of Memory");
  // Blocks given back are still served afterwards.
  ASSERT_TRUE(pool.Free(vec.back()));
  vec.back() = pool.Alloc(64);
  FreeAll(pool, vec);
  EXPECT_TRUE(pool.IsEmpty());
}

TEST(MemPoolFailures, OutOfMemoryLogsAFailLineWhateverTheLevelAndThrows) {
  LogCapture capture;
  ScopedLogLevel quiet(g_LogSrc_ZTCommon, -1);
  auto oldSink = zt::platform::SetFatalMessageSink([](std::string_view, std::string_view) {});
  CMemPool pool("huge");
  const std::size_t nHuge = std::size_t{1} << 62;
  EXPECT_THROW(pool.Alloc(nHuge), std::bad_alloc);
  zt::platform::SetFatalMessageSink(oldSink);
  const auto vecRecords = capture.Records();
  ASSERT_EQ(vecRecords.size(), 1u);
  EXPECT_EQ(vecRecords[0].nLevel, ZT_LOG_FAIL);
  EXPECT_EQ(vecRecords[0].strSource, "ZT Common");
  EXPECT_EQ(vecRecords[0].strFunction, "CMemPool::Alloc");
  EXPECT_EQ(vecRecords[0].strText, "Failed to allocate block of size " + std::to_string(nHuge) + " bytes");
  EXPECT_EQ(pool.GetVarHeapAllocCount(), 0u);
}

TEST(MemPoolFailures, ZeroBytesIsRefused) {
  LogCapture capture;
  CMemPool pool("zero");
  EXPECT_EQ(pool.Alloc(0), nullptr);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"size > 0 is false"});
  EXPECT_TRUE(pool.Free(nullptr));
  EXPECT_TRUE(pool.IsEmpty());
}

// Each bad free is refused with its report, and the pool still hands out distinct blocks.
TEST(MemPoolFailures, BadFreesAreRefusedAndCorruptNothing) {
  LogCapture capture;
  CMemPool pool("bad frees");
  auto vecHeld = AllocMany(pool, 24, 6);
  void* pLarge = pool.Alloc(1000);
  char* pA = static_cast<char*>(vecHeld[0]);
  char* pB = static_cast<char*>(vecHeld[1]);
  const std::size_t nStride = CMemPool::GetStride(CMemPool::GetSizeClass(24));
  char* pNeverHandedOut = static_cast<char*>(vecHeld.back()) + nStride;
  ASSERT_TRUE(pool.Free(pA));
  ASSERT_TRUE(pool.Free(pB));
  vecHeld.erase(vecHeld.begin(), vecHeld.begin() + 2);
  int nForeign = 0;
  void* pMalloced = std::malloc(32);

  const std::string kFreeFixedFailed = "Call FreeFixed(pFixedSizeRegion, pvBlock) failed";
  const std::string kHeapFreeFailed = "Call zt_HeapFree(m_hVarHeap, 0, pvBlock, m_uVarHeapAllocCount) failed";
  struct BadFree {
    const char* szWhat;
    void* pv;
    std::vector<std::string> vecTexts;
  };
  const BadFree aCases[] = {
      {"the most recent free again", pB, {"pRegion->m_pFreeBlockList != pvBlock is false", kFreeFixedFailed}},
      {"an earlier free again", pA, {"IsBlockHandedOut(pRegion, pvBlock) is false", kFreeFixedFailed}},
      {"inside a block", static_cast<char*>(vecHeld[0]) + 8,
       {"IsBlockHandedOut(pRegion, pvBlock) is false", kFreeFixedFailed}},
      {"a block never handed out", pNeverHandedOut, {"IsBlockHandedOut(pRegion, pvBlock) is false", kFreeFixedFailed}},
      {"the region header", RegionOf(pool, pA), {"IsBlockHandedOut(pRegion, pvBlock) is false", kFreeFixedFailed}},
      {"a stack address", &nForeign, {kHeapFreeFailed}},
      {"a C library block", pMalloced, {kHeapFreeFailed}},
  };
  for (const BadFree& c : aCases) {
    SCOPED_TRACE(c.szWhat);
    capture.Clear();
    EXPECT_FALSE(pool.Free(c.pv));
    EXPECT_EQ(capture.Texts(), c.vecTexts);
  }
  ASSERT_TRUE(pool.Free(pLarge));
  capture.Clear();
  EXPECT_FALSE(pool.Free(pLarge));
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{kHeapFreeFailed});
  EXPECT_EQ(pool.GetVarHeapAllocCount(), 0u);
  std::free(pMalloced);

  ExpectDistinctBlocks(pool, 24, 3 * pool.GetRegionCapacity(CMemPool::GetSizeClass(24)), vecHeld);
  FreeAll(pool, vecHeld);
  EXPECT_TRUE(pool.IsEmpty());
}

TEST(MemPoolFailures, AFreeIntoARegionAlreadyGivenBackIsRefused) {
  LogCapture capture;
  CMemPool pool("given back");
  const std::size_t nCapacity = pool.GetRegionCapacity(CMemPool::GetSizeClass(40));
  auto vecOld = AllocMany(pool, 40, nCapacity);
  void* pNewest = pool.Alloc(40);
  FreeAll(pool, vecOld);
  ASSERT_EQ(pool.GetFreePageCount(), 1u);
  capture.Clear();
  EXPECT_FALSE(pool.Free(vecOld[nCapacity / 2]));  // its page is decommitted: no header to read
  EXPECT_EQ(capture.Texts(),
            (std::vector<std::string>{"IsRegionLive(pRegion) is false", "Call FreeFixed(pFixedSizeRegion, pvBlock) failed"}));
  // A stale pointer into a page that a region of another class took over (at a block it has not
  // handed out).
  void* pOther = pool.Alloc(8);
  ASSERT_EQ(RegionOf(pool, pOther), RegionOf(pool, vecOld[1]));
  ASSERT_NE(pOther, vecOld[1]);
  capture.Clear();
  EXPECT_FALSE(pool.Free(vecOld[1]));
  EXPECT_TRUE(capture.Contains("Call FreeFixed(pFixedSizeRegion, pvBlock) failed"));
  ExpectDistinctBlocks(pool, 8, 50, {pOther});
  EXPECT_TRUE(pool.Free(pOther));
  EXPECT_TRUE(pool.Free(pNewest));
  EXPECT_TRUE(pool.IsEmpty());
}

// g++ says it builds under AddressSanitizer with __SANITIZE_ADDRESS__, clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define ZT_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZT_TEST_UNDER_ASAN 1
#endif
#endif

#if defined(ZT_TEST_UNDER_ASAN)
TEST(MemPoolFailuresDeathTest, UseOfAFreedBlockIsCaughtUnderAddressSanitizer) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  CMemPool pool("poisoned");
  auto* p = static_cast<volatile char*>(pool.Alloc(32));
  void* pKeep = pool.Alloc(32);  // keeps the region alive
  pool.Free(const_cast<char*>(p));
  EXPECT_DEATH(p[16] = 1, "AddressSanitizer");
  // The unused tail of a 4-byte block (its stride is 8) is closed as well.
  auto* pSmall = static_cast<volatile char*>(pool.Alloc(4));
  EXPECT_DEATH(pSmall[5] = 1, "AddressSanitizer");
  pool.Free(const_cast<char*>(pSmall));
  pool.Free(pKeep);
}
#endif

TEST(MemPoolTrace, LevelFifteenTracesEachStep) {
  LogCapture capture;
  CMemPool pool("trace");
  ScopedLogLevel verbose(g_LogSrc_ZTCommon, 15);
  void* pA = pool.Alloc(6);
  void* pB = pool.Alloc(6);
  pool.Free(pA);
  void* pC = pool.Alloc(7);
  EXPECT_EQ(pC, pA);
  const auto Hex = [](const void* pv) {
    char sz[32];
    std::snprintf(sz, sizeof(sz), "0x%016" PRIxPTR, reinterpret_cast<uintptr_t>(pv));
    return std::string(sz);
  };
  const std::vector<std::string> vecExpected = {
      "Created new region " + Hex(RegionOf(pool, pA)) + " for fixed size 8",
      "6 => " + Hex(pA),
      "Allocating new block " + Hex(pB) + " of size 8 from free memory",
      "6 => " + Hex(pB),
      "Freeing block " + Hex(pA) + " of fixed size 8",
      "Allocating first free block " + Hex(pA) + " of size 8",
      "7 => " + Hex(pA),
  };
  EXPECT_EQ(capture.Texts(), vecExpected);
  pool.Free(pB);
  pool.Free(pC);
}

TEST(MemPoolList, PoolsRegisterAndLeaveTheProcessList) {
  CMemPool* pPool = new CMemPool("listed");
  {
    std::lock_guard lock(CMemPool::GetAllPoolsMutex());
    const auto& rPools = CMemPool::GetAllPools();
    EXPECT_EQ(std::count(rPools.begin(), rPools.end(), pPool), 1);
  }
  EXPECT_EQ(CMemPool::FindPoolByHeap(pPool->GetVarHeap()), pPool);
  EXPECT_STREQ(pPool->GetName(), "listed");
  zt::platform::CPrivateHeap* hHeap = pPool->GetVarHeap();
  delete pPool;
  std::lock_guard lock(CMemPool::GetAllPoolsMutex());
  const auto& rPools = CMemPool::GetAllPools();
  EXPECT_EQ(std::count(rPools.begin(), rPools.end(), pPool), 0);
  EXPECT_EQ(CMemPool::FindPoolByHeap(hHeap), nullptr);
}

TEST(MemPoolList, DestroyingAPoolMissingFromTheListIsReported) {
  LogCapture capture;
  {
    CMemPool pool("unlisted");
    RemovePool(&pool);
    capture.Clear();
  }
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"itPool != rVecAllPools.end() is false"});
}

TEST(MemPoolList, LibraryPoolsAreNamedAndServeTheirCallers) {
  EXPECT_STREQ(GetStringHeapPool()->GetName(), "CZTString");
  EXPECT_STREQ(GetCompactStringPool()->GetName(), "Compact Str");
  EXPECT_STREQ(GetListSetPool()->GetName(), "CListSet");
  void* pv = ListSetHeapAlloc(48);
  EXPECT_NE(GetListSetPool()->GetFixedSizeRegion(pv), nullptr);
  ListSetHeapFree(pv);

  // Every thread asking at once gets the one pool.
  std::vector<CMemPool*> vecSeen(8);
  std::vector<std::thread> vecThreads;
  for (auto& rSeen : vecSeen) vecThreads.emplace_back([&rSeen] { rSeen = GetCompactStringPool(); });
  for (auto& t : vecThreads) t.join();
  EXPECT_EQ(std::count(vecSeen.begin(), vecSeen.end(), GetCompactStringPool()), 8);
}

// Threads allocate, fill, check and free blocks of every size in one pool; no block is ever handed
// out twice at once (each is checked to hold its owner's pattern) and the pool ends empty.
TEST(MemPoolThreads, ManyThreadsKeepOnePoolConsistent) {
  CMemPool pool("threads");
  constexpr int kThreads = 8;
  constexpr int kRounds = 20000;
  std::atomic<int> nCorrupt{0};
  std::vector<std::thread> vecThreads;
  for (int t = 0; t < kThreads; ++t) {
    vecThreads.emplace_back([&pool, &nCorrupt, t] {
      std::mt19937 rng(static_cast<unsigned>(t) + 1);
      std::vector<std::pair<unsigned char*, std::size_t>> vecLive;
      for (int i = 0; i < kRounds; ++i) {
        if (vecLive.size() < 64 && (vecLive.empty() || rng() % 3 != 0)) {
          const std::size_t n = rng() % 16 == 0 ? 129 + rng() % 400 : 1 + rng() % 128;
          auto* p = static_cast<unsigned char*>(pool.Alloc(n));
          std::memset(p, t + 1, n);
          vecLive.emplace_back(p, n);
        } else {
          const std::size_t k = rng() % vecLive.size();
          auto [p, n] = vecLive[k];
          if (std::count(p, p + n, static_cast<unsigned char>(t + 1)) != static_cast<std::ptrdiff_t>(n)) ++nCorrupt;
          if (!pool.Free(p)) ++nCorrupt;
          vecLive[k] = vecLive.back();
          vecLive.pop_back();
        }
      }
      for (auto [p, n] : vecLive)
        if (!pool.Free(p)) ++nCorrupt;
    });
  }
  for (auto& t : vecThreads) t.join();
  EXPECT_EQ(nCorrupt.load(), 0);
  EXPECT_EQ(pool.GetVarHeapAllocCount(), 0u);
  EXPECT_EQ(pool.GetVarHeap()->GetBlockCount(), 0u);
  EXPECT_TRUE(pool.IsEmpty());
}
