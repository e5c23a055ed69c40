#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "platform/VirtualMemory.h"
#include "testsupport/LogCapture.h"
#include "ztcommon/CMemPool.h"
#include "ztcommon/MemUsage.h"
#include "ztcommon/ZTLogSources.h"

using zt::test::LogCapture;
using zt::test::ScopedLogLevel;

namespace {

const std::string kDivider =
    "---------------------------+------------+----------------+----------------+----------------+----------------+"
    "--------+------------";
const std::string kAllocSizeHeader =
    "                Alloc Size | Num Allocs |   Committed    |   Allocated    |      Free      |    Overhead    "
    "| % Free | % Overhead";

// The table lines that "ZT Common" logged, in order.
std::vector<std::string> TableLines(const LogCapture& capture) {
  std::vector<std::string> vec;
  for (const auto& record : capture.Records())
    if (record.strSource == "ZT Common") vec.push_back(record.strText);
  return vec;
}

int HeapNumberOf(const CMemPool& rPool) {
  std::lock_guard lock(CMemPool::GetAllPoolsMutex());
  const auto& rPools = CMemPool::GetAllPools();
  return static_cast<int>(std::find(rPools.begin(), rPools.end(), &rPool) - rPools.begin()) + 1;
}

// The Num Allocs column of a row.
long long NumAllocs(const std::string& strRow) {
  const auto nBar = strRow.find('|');
  return std::stoll(strRow.substr(nBar + 1));
}

bool FourKPages() { return zt::platform::GetSystemPageSize() == 4096; }

}  // namespace

TEST(MemStatsFormat, FormatMemSizeSplitsMebiKibiAndBytes) {
  struct Case {
    uint64_t uBytes;
    const char* szText;
  };
  for (const Case& c : {Case{1572864, "   1 0512 0000"}, {1023, "   0 0000 1023"}, {0, "   0 0000 0000"},
                        {1024, "   0 0001 0000"}, {(uint64_t{5} << 30) + 1025, "5120 0001 0001"},
                        {uint64_t{40} << 40, "41943040 0000 0000"}}) {
    EXPECT_EQ(FormatMemSize(c.uBytes), c.szText) << c.uBytes;
  }
}

TEST(MemStatsFormat, RowWithNothingCommittedShowsZeroPercent) {
  LogCapture capture;
  MemUsage usage;
  usage.m_uNumAllocs = 12;
  OutputMemUsageRow("Empty", usage);
  EXPECT_EQ(TableLines(capture), std::vector<std::string>{
                                     "                     Empty |         12 |    0 0000 0000 |    0 0000 0000 |    0 "
                                     "0000 0000 |    0 0000 0000 |     0% |         0%"});
}

TEST(MemStatsTables, ANeverUsedPoolShowsOnlyTheFixedRows) {
  CMemPool pool("unused");
  LogCapture capture;
  pool.OutputStats();
  const std::string strPageTable = FormatMemSize(pool.GetPageTableSize()).ToStd();
  const std::vector<std::string> vecExpected = {
      kDivider,
      kAllocSizeHeader,
      kDivider,
      kDivider,
      "                Page Table |          0 | " + strPageTable + " |    0 0000 0000 |    0 0000 0000 | " +
          strPageTable + " |     0% |       100%",
      "                  Var Heap |          0 |    0 0000 0000 |    0 0000 0000 |    0 0000 0000 |    0 0000 0000 "
      "|     0% |         0%",
      kDivider,
      "                     Total |          0 | " + strPageTable + " |    0 0000 0000 |    0 0000 0000 | " +
          strPageTable + " |     0% |       100%",
  };
  EXPECT_EQ(TableLines(capture), vecExpected);
}

// Three 4-byte blocks, two of 100 bytes and one of 200 from the private heap, on 4096-byte pages.
TEST(MemStatsTables, AKnownPoolStatePrintsExactRows) {
  if (!FourKPages()) GTEST_SKIP() << "figures worked out for 4096-byte pages";
  CMemPool pool("known");
  std::vector<void*> vec = {pool.Alloc(4), pool.Alloc(3), pool.Alloc(1), pool.Alloc(100), pool.Alloc(97),
                            pool.Alloc(200)};
  LogCapture capture;
  pool.OutputStats();
  const std::vector<std::string> vecExpected = {
      kDivider,
      kAllocSizeHeader,
      kDivider,
      "                         4 |          3 |    0 0004 0000 |    0 0000 0024 |    0 0003 0880 |    0 0000 0120 "
      "|    96% |         2%",
      "                       100 |          2 |    0 0004 0000 |    0 0000 0208 |    0 0003 0672 |    0 0000 0144 "
      "|    91% |         3%",
      kDivider,
      "                Page Table |          0 |    1 0000 0000 |    0 0000 0000 |    0 0000 0000 |    1 0000 0000 "
      "|     0% |       100%",
      "                  Var Heap |          1 |    0 0000 0200 |    0 0000 0200 |    0 0000 0000 |    0 0000 0000 "
      "|     0% |         0%",
      kDivider,
      "                     Total |          6 |    1 0008 0200 |    0 0000 0432 |    0 0007 0528 |    1 0000 0264 "
      "|     0% |        99%",
  };
  EXPECT_EQ(TableLines(capture), vecExpected);
  for (void* pv : vec) pool.Free(pv);
}

TEST(MemStatsTables, FixedSizeUsageCountsFreeListsAndEveryRegion) {
  CMemPool pool("usage");
  const std::size_t nClass = CMemPool::GetSizeClass(12);
  const std::size_t nStride = CMemPool::GetStride(nClass);
  const std::size_t nCapacity = pool.GetRegionCapacity(nClass);
  std::vector<void*> vec;
  for (std::size_t i = 0; i < nCapacity + 10; ++i) vec.push_back(pool.Alloc(12));
  // Blocks freed from both regions, not in allocation order.
  for (std::size_t i : {std::size_t{3}, std::size_t{0}, nCapacity + 2, std::size_t{7}}) {
    ASSERT_TRUE(pool.Free(vec[i]));
    vec[i] = nullptr;
  }
  MemUsage usage;
  pool.AddFixedSizeUsage(nClass, usage);
  EXPECT_EQ(usage.m_uNumAllocs, nCapacity + 6);
  EXPECT_EQ(usage.m_uAllocated, (nCapacity + 6) * nStride);
  EXPECT_EQ(usage.m_uCommitted, 2 * pool.GetPageSize());
  EXPECT_EQ(usage.m_uOverhead, 2 * (pool.GetPageSize() - nCapacity * nStride));
  EXPECT_EQ(usage.GetFree(), (nCapacity - 6) * nStride);

  MemUsage all;
  pool.AddAllFixedSizeUsage(all);
  EXPECT_EQ(all.m_uNumAllocs, usage.m_uNumAllocs);
  EXPECT_EQ(all.m_uCommitted, usage.m_uCommitted + pool.GetPageTableSize());
  for (void* pv : vec)
    if (pv) pool.Free(pv);
}

TEST(MemStatsTables, IsEmptyFollowsLiveBlocksOfBothAllocators) {
  CMemPool pool("empty");
  EXPECT_TRUE(pool.IsEmpty());
  void* pSmall = pool.Alloc(60);
  EXPECT_FALSE(pool.IsEmpty());
  void* pLarge = pool.Alloc(600);
  pool.Free(pSmall);
  EXPECT_FALSE(pool.IsEmpty());
  pool.Free(pLarge);
  EXPECT_TRUE(pool.IsEmpty());
}

TEST(MemStatsTables, BelowLevelSevenNothingIsWritten) {
  CMemPool pool("quiet");
  void* pv = pool.Alloc(16);
  LogCapture capture;
  ScopedLogLevel quiet(g_LogSrc_ZTCommon, 6);
  pool.OutputStats();
  CMemPool::OutputStatsForHeap(0);
  CMemPool::OutputStatsForHeap(HeapNumberOf(pool));
  CMemPool::OutputStatsForAllHeaps();
  CMemPool::OutputStatsForHeapsWithName("quiet");
  OutputMemUsageHeader("Heap");
  OutputMemUsageRow("row", MemUsage{});
  OutputMemUsageDivider();
  OutputAddressSpaceInfo();
  EXPECT_TRUE(TableLines(capture).empty());
  pool.Free(pv);
}

TEST(MemStatsHeaps, OneHeapByNumber) {
  CMemPool pool("by number");
  void* pv = pool.Alloc(300);
  const int nHeap = HeapNumberOf(pool);

  LogCapture capture;
  CMemPool::OutputStatsForHeap(nHeap);
  const auto vecPoolTable = TableLines(capture);
  capture.Clear();
  pool.OutputStats();
  EXPECT_EQ(vecPoolTable, TableLines(capture)) << "a pool's heap lists that pool's table";
  ASSERT_FALSE(vecPoolTable.empty());

  capture.Clear();
  CMemPool::OutputStatsForHeap(0);  // the C library's heap: no pool owns it
  const auto vecLines = TableLines(capture);
  ASSERT_EQ(vecLines.size(), 5u);
  EXPECT_EQ(vecLines[1].substr(0, 28), "                      Heap |");
  EXPECT_EQ(vecLines[3].substr(0, 28), "                         0 |");
  EXPECT_EQ(vecLines[4], kDivider);

  std::size_t nNumHeaps;
  {
    std::lock_guard lock(CMemPool::GetAllPoolsMutex());
    nNumHeaps = CMemPool::GetAllPools().size() + 1;
  }
  for (int nBad : {static_cast<int>(nNumHeaps), -1}) {
    capture.Clear();
    CMemPool::OutputStatsForHeap(nBad);
    const auto vecRecords = capture.Records();
    ASSERT_EQ(vecRecords.size(), 1u);
    EXPECT_EQ(vecRecords[0].strText, "Invalid heap " + std::to_string(nBad));
    EXPECT_EQ(vecRecords[0].nLevel, 1);
  }
  pool.Free(pv);
}

TEST(MemStatsHeaps, HeapsByName) {
  CMemPool first("twice named");
  CMemPool second("twice named");
  LogCapture capture;
  CMemPool::OutputStatsForHeapsWithName("twice named");
  const auto vecLines = TableLines(capture);
  const std::vector<std::string> vecStarts = {
      "Stats for heap " + std::to_string(HeapNumberOf(first)) + " with name 'twice named'",
      "Stats for heap " + std::to_string(HeapNumberOf(second)) + " with name 'twice named'"};
  std::vector<std::string> vecFound;
  for (const auto& strLine : vecLines)
    if (strLine.rfind("Stats for heap ", 0) == 0) vecFound.push_back(strLine);
  EXPECT_EQ(vecFound, vecStarts);
  EXPECT_EQ(std::count(vecLines.begin(), vecLines.end(), kAllocSizeHeader), 2);

  capture.Clear();
  CMemPool::OutputStatsForHeapsWithName("twice");  // names match exactly, not by prefix
  const auto vecRecords = capture.Records();
  ASSERT_EQ(vecRecords.size(), 1u);
  EXPECT_EQ(vecRecords[0].strText, "No heaps found with name 'twice'");
  EXPECT_EQ(vecRecords[0].nLevel, 1);
}

TEST(MemStatsHeaps, AllHeapsListTheAddressSpaceAndEveryPool) {
  CMemPool pool("all heaps");
  std::vector<void*> vec = {pool.Alloc(8), pool.Alloc(8), pool.Alloc(50), pool.Alloc(5000)};
  const int nHeap = HeapNumberOf(pool);
  LogCapture capture;
  CMemPool::OutputStatsForAllHeaps();
  const auto vecLines = TableLines(capture);
  ASSERT_GT(vecLines.size(), 10u);

  const std::regex reFigures(R"( +(Image|Mapped|Private|Total): +\d+ \d{4} \d{4} / +\d+ \d{4} \d{4})");
  const std::string kShortDivider(50, '-');
  const std::vector<bool> vecIsDivider = {true, false, false, false, true, false, true};
  for (std::size_t i = 0; i < vecIsDivider.size(); ++i) {
    if (vecIsDivider[i])
      EXPECT_EQ(vecLines[i], kShortDivider) << i;
    else
      EXPECT_TRUE(std::regex_match(vecLines[i], reFigures)) << vecLines[i];
  }
  EXPECT_EQ(vecLines[1].substr(0, 10), "    Image:");
  EXPECT_EQ(vecLines[5].substr(0, 10), "    Total:");
  EXPECT_EQ(vecLines[8].substr(0, 28), "                      Heap |");
  EXPECT_EQ(vecLines[10].substr(0, 28), "                         0 |");

  // The pool's row adds its small blocks to its private heap's; the total adds up every row.
  const std::string strTitle = "all heaps " + std::to_string(nHeap);
  long long nSum = 0, nOwnRow = -1, nTotal = -1;
  for (std::size_t i = 10; i < vecLines.size(); ++i) {
    const std::string& strLine = vecLines[i];
    if (strLine == kDivider) continue;
    const std::string strRowTitle = strLine.substr(1, 25);
    if (strRowTitle.find("Total") != std::string::npos) {
      nTotal = NumAllocs(strLine);
    } else {
      nSum += NumAllocs(strLine);
      if (strRowTitle == std::string(25 - strTitle.size(), ' ') + strTitle) nOwnRow = NumAllocs(strLine);
    }
  }
  EXPECT_EQ(nOwnRow, 4);
  EXPECT_EQ(nTotal, nSum);
  for (void* pv : vec) pool.Free(pv);
}
