#include "ztcommon/CMemPoolProfiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "ztcommon/CMemPool.h"

using zt::test::LogCapture;

namespace {

// Writes what it receives into a shared journal: "B", "size:type:tag" per block, "E".
class CJournalReporter : public CMemPoolReporter {
 public:
  CJournalReporter(std::vector<std::string>& rJournal, int& rLive) : m_rJournal(rJournal), m_rLive(rLive) { ++m_rLive; }
  ~CJournalReporter() override { --m_rLive; }
  void Begin() override { m_rJournal.push_back("B"); }
  void AddBlock(const MemBlock* pBlock) override {
    m_rJournal.push_back(std::to_string(pBlock->GetSize()) + ":" + std::to_string(pBlock->GetType()) + ":" +
                         static_cast<const char*>(pBlock->m_pvTag));
  }
  void End() override { m_rJournal.push_back("E"); }

 private:
  std::vector<std::string>& m_rJournal;
  int& m_rLive;
};

// The sizes of the listed blocks, following the links both ways.
std::vector<std::size_t> Forward(const CMemPoolProfiler& rProfiler) {
  std::vector<std::size_t> vec;
  for (const MemBlock* p = rProfiler.GetFirstBlock(); p; p = p->m_pNext) vec.push_back(p->GetSize());
  return vec;
}
std::vector<std::size_t> Backward(const CMemPoolProfiler& rProfiler) {
  std::vector<std::size_t> vec;
  for (const MemBlock* p = rProfiler.GetLastBlock(); p; p = p->m_pPrev) vec.insert(vec.begin(), p->GetSize());
  return vec;
}

}  // namespace

TEST(MemPoolProfiler, ReportersSeeLiveBlocksInAllocationOrder) {
  CMemPool pool("profiled");
  std::vector<std::string> vecJournal;
  int nLiveReporters = 0;
  {
    CMemPoolProfiler profiler(&pool);
    EXPECT_EQ(pool.GetProfiler(), &profiler);
    profiler.AddReporter(std::make_unique<CJournalReporter>(vecJournal, nLiveReporters));
    void* pA = profiler.Alloc(10, 0, "a");
    void* pB = profiler.Alloc(300, 15, "b");
    void* pC = profiler.Alloc(7, 3, "c");
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pB) % 8, 0u);
    std::memset(pB, 0xAB, 300);
    EXPECT_EQ(profiler.GetLiveTotal(), 317u);

    pool.OutputStats();  // a pool's statistics run its profiler's reporters
    EXPECT_EQ(vecJournal, (std::vector<std::string>{"B", "10:0:a", "300:15:b", "7:3:c", "E"}));

    EXPECT_TRUE(profiler.Free(pA));
    EXPECT_TRUE(profiler.Free(pC));
    EXPECT_TRUE(profiler.Free(pB));
    EXPECT_EQ(profiler.GetLiveTotal(), 0u);
    EXPECT_TRUE(pool.IsEmpty());
  }
  EXPECT_EQ(nLiveReporters, 0) << "reporters go with their profiler";
  EXPECT_EQ(pool.GetProfiler(), nullptr);
}

TEST(MemPoolProfiler, UnlinkingKeepsBothDirectionsOfTheList) {
  struct Case {
    const char* szWhat;
    std::vector<int> vecFreeOrder;  // indices into blocks of sizes 1, 2, 3, 4
  };
  for (const Case& c : {Case{"first", {0}}, {"last", {3}}, {"middle", {1, 2}}, {"all", {2, 0, 3, 1}}}) {
    SCOPED_TRACE(c.szWhat);
    CMemPool pool("links");
    CMemPoolProfiler profiler(&pool);
    std::vector<void*> vecBlocks;
    std::vector<std::size_t> vecLeft = {1, 2, 3, 4};
    for (std::size_t n : vecLeft) vecBlocks.push_back(profiler.Alloc(n, 1, nullptr));
    for (int i : c.vecFreeOrder) {
      EXPECT_TRUE(profiler.Free(vecBlocks[i]));
      vecLeft.erase(std::find(vecLeft.begin(), vecLeft.end(), std::size_t(i + 1)));
      EXPECT_EQ(Forward(profiler), vecLeft);
      EXPECT_EQ(Backward(profiler), vecLeft);
    }
    std::size_t nTotal = 0;
    for (std::size_t n : vecLeft) nTotal += n;
    EXPECT_EQ(profiler.GetLiveTotal(), nTotal);
    if (vecLeft.empty()) {
      EXPECT_EQ(profiler.GetFirstBlock(), nullptr);
      EXPECT_EQ(profiler.GetLastBlock(), nullptr);
    }
  }
}

TEST(MemPoolProfiler, TypeAboveFifteenIsRefusedAndTheBlockGoesBack) {
  CMemPool pool("types");
  CMemPoolProfiler profiler(&pool);
  void* pKept = profiler.Alloc(20, 2, nullptr);
  LogCapture capture;
  EXPECT_EQ(profiler.Alloc(20, 16, nullptr), nullptr);
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"uiType <= MAX_TYPE is false",
                                                       "Call pBlock->SetSizeAndType(sizeOfAlloc, uiType) failed"}));
  EXPECT_EQ(profiler.GetLiveTotal(), 20u);
  EXPECT_EQ(Forward(profiler), std::vector<std::size_t>{20});
  profiler.Free(pKept);
  EXPECT_TRUE(pool.IsEmpty());
}

TEST(MemPoolProfiler, ASizeThatWouldWrapIsRefused) {
  CMemPool pool("wrap");
  CMemPoolProfiler profiler(&pool);
  LogCapture capture;
  EXPECT_EQ(profiler.Alloc(SIZE_MAX - 8, 1, nullptr), nullptr);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"uiSize <= MAX_SIZE is false"});
  EXPECT_TRUE(pool.IsEmpty());
}

TEST(MemPoolProfiler, OnlyTheFirstProfilerAttachesAndNoPoolIsReported) {
  CMemPool pool("attach");
  {
    CMemPoolProfiler first(&pool);
    {
      CMemPoolProfiler second(&pool);
      EXPECT_EQ(pool.GetProfiler(), &first);
    }
    EXPECT_EQ(pool.GetProfiler(), &first) << "a profiler that never attached detached another";
  }
  EXPECT_EQ(pool.GetProfiler(), nullptr);

  CMemPoolProfiler orphan(nullptr);
  LogCapture capture;
  EXPECT_EQ(orphan.Alloc(8, 0, nullptr), nullptr);
  int nDummy = 0;
  EXPECT_FALSE(orphan.Free(&nDummy));
  EXPECT_TRUE(orphan.Free(nullptr));
  orphan.OutputStats();
  EXPECT_EQ(capture.Texts(), std::vector<std::string>(3, "m_pPool is NULL"));
}
