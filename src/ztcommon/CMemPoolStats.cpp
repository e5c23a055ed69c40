// The statistics tables of the memory pools. Each table is put together first and logged
// afterwards, outside every pool's lock: a log output may take locks of its own and allocate from
// the very pool being listed.
#include <cinttypes>
#include <vector>

#include "platform/PrivateHeap.h"
#include "platform/VirtualMemory.h"
#include "ztcommon/CInt.h"
#include "ztcommon/CMemPool.h"
#include "ztcommon/CMemPoolProfiler.h"
#include "ztcommon/MemUsage.h"
#include "ztcommon/ZTLogSources.h"

using zt::platform::CPrivateHeap;

namespace {

constexpr const char* kDivider =
    "---------------------------+------------+----------------+----------------+----------------+----------------+"
    "--------+------------";
constexpr const char* kAddressSpaceDivider = "--------------------------------------------------";
// The most heaps a listing takes in.
constexpr std::size_t kMaxHeaps = 64;

bool TablesWanted() { return g_LogSrc_ZTCommon.Admits(ZT_LOG_INFO); }

int Percent(uint64_t uPart, uint64_t uWhole) {
  return uWhole == 0 ? 0 : static_cast<int>(static_cast<int64_t>(uPart) * 100 / static_cast<int64_t>(uWhole));
}

CZTString HeaderLine(const char* szTitle) {
  return StringPrintf(
      " %25s | Num Allocs |   Committed    |   Allocated    |      Free      |    Overhead    | %% Free | %% Overhead",
      szTitle);
}

CZTString RowLine(const char* szTitle, const MemUsage& usage) {
  const uint64_t uFree = usage.GetFree();
  return StringPrintf(" %25s | % 10lld | %s | %s | %s | %s |  % 4d%% |      % 4d%%", szTitle,
                      static_cast<long long>(usage.m_uNumAllocs), FormatMemSize(usage.m_uCommitted).c_str(),
                      FormatMemSize(usage.m_uAllocated).c_str(), FormatMemSize(uFree).c_str(),
                      FormatMemSize(usage.m_uOverhead).c_str(), Percent(uFree, usage.m_uCommitted),
                      Percent(usage.m_uOverhead, usage.m_uCommitted));
}

void AddHeader(std::vector<CZTString>& rLines, const char* szTitle) {
  rLines.emplace_back(kDivider);
  rLines.push_back(HeaderLine(szTitle));
  rLines.emplace_back(kDivider);
}

// Heap 0 is the C library's heap (null); then the private heap of each registered pool, in the
// order of the pool list. Called with the pool list's mutex held.
std::vector<CPrivateHeap*> ListHeaps() {
  std::vector<CPrivateHeap*> vecHeaps{nullptr};
  for (CMemPool* pPool : CMemPool::GetAllPools()) vecHeaps.push_back(pPool->GetVarHeap());
  return vecHeaps;
}

}  // namespace

CZTString FormatMemSize(uint64_t uBytes) {
  return StringPrintf("%4" PRIu64 " %04" PRIu64 " %04" PRIu64, uBytes >> 20, (uBytes >> 10) & 1023, uBytes & 1023);
}

void OutputMemUsageDivider() { ZT_LOG(g_LogSrc_ZTCommon, ZT_LOG_INFO, "%s", kDivider); }

void OutputMemUsageHeader(const char* szTitle) {
  if (!TablesWanted()) return;
  OutputMemUsageDivider();
  ZT_LOG(g_LogSrc_ZTCommon, ZT_LOG_INFO, "%s", HeaderLine(szTitle).c_str());
  OutputMemUsageDivider();
}

void OutputMemUsageRow(const char* szTitle, const MemUsage& usage) {
  ZT_LOG(g_LogSrc_ZTCommon, ZT_LOG_INFO, "%s", RowLine(szTitle, usage).c_str());
}

void OutputAddressSpaceInfo() {
  if (!TablesWanted()) return;
  zt::platform::AddressSpaceFigures figures;
  if (!zt::platform::QueryAddressSpace(figures)) {
    zt_LogCallFailed("QueryAddressSpace(figures)");
    return;
  }
  const auto Line = [](const char* szKind, uint64_t uCommitted, uint64_t uReserved) {
    ZT_LOG(g_LogSrc_ZTCommon, ZT_LOG_INFO, "%9s: %s / %s", szKind, FormatMemSize(uCommitted).c_str(),
           FormatMemSize(uReserved).c_str());
  };
  ZT_LOG(g_LogSrc_ZTCommon, ZT_LOG_INFO, "%s", kAddressSpaceDivider);
  Line("Image", figures.uImageCommitted, figures.uImageReserved);
  Line("Mapped", figures.uMappedCommitted, figures.uMappedReserved);
  Line("Private", figures.uPrivateCommitted, figures.uPrivateReserved);
  ZT_LOG(g_LogSrc_ZTCommon, ZT_LOG_INFO, "%s", kAddressSpaceDivider);
  Line("Total", figures.uImageCommitted + figures.uMappedCommitted + figures.uPrivateCommitted,
       figures.uImageReserved + figures.uMappedReserved + figures.uPrivateReserved);
  ZT_LOG(g_LogSrc_ZTCommon, ZT_LOG_INFO, "%s", kAddressSpaceDivider);
}

// ---------------------------------------------------------------------------------------------

uint64_t CMemPool::GetFixedSizeFree(const FixedSizePool& rPool) const {
  const std::size_t nStride = rPool.m_stride;
  std::size_t nNeverUsed = static_cast<std::size_t>(rPool.m_pEnd - rPool.m_pNextBlock);
  nNeverUsed -= nNeverUsed % nStride;
  uint64_t uFree = nNeverUsed;
  for (const FixedSizeRegion* pRegion = rPool.m_pFreeRegions; pRegion; pRegion = pRegion->m_pNext)
    uFree += uint64_t{pRegion->m_nFreeBlocks} * nStride;
  return uFree;
}

void CMemPool::AddFixedSizeUsage(std::size_t nSizeClass, MemUsage& rUsage) {
  std::lock_guard lock(m_mutex);
  const FixedSizePool& rPool = m_aPools[nSizeClass];
  const std::size_t nStride = rPool.m_stride;
  const uint64_t uFree = GetFixedSizeFree(rPool);
  uint64_t uCapacity = 0, uOverhead = 0;
  for (const FixedSizeRegion* pList : {rPool.m_pFreeRegions, rPool.m_pFullRegions}) {
    for (const FixedSizeRegion* pRegion = pList; pRegion; pRegion = pRegion->m_pNext) {
      const std::size_t nBlockBytes = static_cast<std::size_t>(pRegion->m_pEnd - pRegion->m_pFirstBlock);
      uCapacity += nBlockBytes - nBlockBytes % nStride;
      uOverhead += nBlockBytes % nStride + m_nRegionHeaderSize;
    }
  }
  rUsage.m_uNumAllocs += (uCapacity - uFree) / nStride;
  rUsage.m_uAllocated += uCapacity - uFree;
  rUsage.m_uOverhead += uOverhead;
  rUsage.m_uCommitted += uCapacity + uOverhead;
}

void CMemPool::AddPageTableUsage(MemUsage& rUsage) {
  rUsage.m_uCommitted += m_nPageTableSize;
  rUsage.m_uOverhead += m_nPageTableSize;
}

void CMemPool::AddAllFixedSizeUsage(MemUsage& rUsage) {
  std::lock_guard lock(m_mutex);
  for (std::size_t i = 0; i < kNumSizeClasses; ++i) AddFixedSizeUsage(i, rUsage);
  AddPageTableUsage(rUsage);
}

void CMemPool::AddMemUsageFromVarHeap(CPrivateHeap* hHeap, MemUsage& rUsage) {
  if (!hHeap) {
    // The C library's heap has no walk; its own totals stand in for one.
    const zt::platform::CHeapFigures figures = zt::platform::GetCHeapFigures();
    rUsage.m_uAllocated += figures.uInUse;
    rUsage.m_uCommitted += figures.uObtained;
    if (figures.uObtained > figures.uInUse + figures.uFree)
      rUsage.m_uOverhead += figures.uObtained - figures.uInUse - figures.uFree;
    return;
  }
  if (!hHeap->Lock()) {
    zt_LogCallFailed("HeapLock(hHeap)");
    return;
  }
  const bool bWalked = hHeap->Walk([&rUsage](const zt::platform::HeapBlockInfo& block) {
    rUsage.m_uNumAllocs += 1;
    rUsage.m_uAllocated += block.cbData;
    rUsage.m_uOverhead += block.cbOverhead;
    rUsage.m_uCommitted += block.cbData + block.cbOverhead;
  });
  if (!bWalked) ZT_LOG(g_LogSrc_ZTCommon, ZT_LOG_ERROR, "Error walking heap.");
  if (!hHeap->Unlock()) zt_LogCallFailed("HeapUnlock(hHeap)");
}

void CMemPool::OutputStats() {
  std::vector<CZTString> vecLines;
  bool bComplete = true;
  if (TablesWanted()) {
    std::lock_guard lock(m_mutex);
    AddHeader(vecLines, "Alloc Size");
    MemUsage fixedTotal;
    for (std::size_t i = 0; i < kNumSizeClasses; ++i) {
      MemUsage usage;
      AddFixedSizeUsage(i, usage);
      if (usage.m_uCommitted == 0) continue;
      CZTString strAllocSize;
      if (!CInt::ToString(static_cast<int32_t>(m_aPools[i].m_allocSize), strAllocSize)) {
        bComplete = false;
        break;
      }
      vecLines.push_back(RowLine(strAllocSize.c_str(), usage));
      fixedTotal += usage;
    }
    if (bComplete) {
      MemUsage pageTable, varHeap;
      AddPageTableUsage(pageTable);
      AddMemUsageFromVarHeap(m_hVarHeap, varHeap);
      MemUsage total = fixedTotal;
      total += pageTable;
      total += varHeap;
      vecLines.emplace_back(kDivider);
      vecLines.push_back(RowLine("Page Table", pageTable));
      vecLines.push_back(RowLine("Var Heap", varHeap));
      vecLines.emplace_back(kDivider);
      vecLines.push_back(RowLine("Total", total));
    }
  }
  for (const CZTString& strLine : vecLines) ZT_LOG(g_LogSrc_ZTCommon, ZT_LOG_INFO, "%s", strLine.c_str());
  if (!bComplete) {
    zt_LogCallFailed("CInt::ToString(rPool.m_allocSize, strAllocSize)");
    return;
  }
  if (m_pProfiler) m_pProfiler->OutputStats();
}

bool CMemPool::IsEmpty() {
  std::lock_guard lock(m_mutex);
  for (const FixedSizePool& rPool : m_aPools) {
    uint64_t uCapacity = 0;
    for (const FixedSizeRegion* pList : {rPool.m_pFreeRegions, rPool.m_pFullRegions}) {
      for (const FixedSizeRegion* pRegion = pList; pRegion; pRegion = pRegion->m_pNext) {
        const std::size_t nBlockBytes = static_cast<std::size_t>(pRegion->m_pEnd - pRegion->m_pFirstBlock);
        uCapacity += nBlockBytes - nBlockBytes % rPool.m_stride;
      }
    }
    if (GetFixedSizeFree(rPool) != uCapacity) return false;
  }
  return GetVarHeapAllocCount() == 0;
}

void CMemPool::OutputStatsForAllHeaps() {
  OutputAddressSpaceInfo();
  if (!TablesWanted()) return;
  std::vector<CZTString> vecLines;
  bool bTooMany = false, bNumberFailed = false;
  {
    std::lock_guard lock(GetAllPoolsMutex());
    const std::vector<CPrivateHeap*> vecHeaps = ListHeaps();
    const std::size_t nNumHeaps = vecHeaps.size();
    if (nNumHeaps > kMaxHeaps) {
      bTooMany = true;
    } else {
      AddHeader(vecLines, "Heap");
      MemUsage total;
      for (std::size_t nHeap = 0; nHeap < nNumHeaps; ++nHeap) {
        CZTString strRowTitle;
        if (!CInt::ToString(static_cast<int32_t>(nHeap), strRowTitle)) {
          bNumberFailed = true;
          break;
        }
        MemUsage usage;
        AddMemUsageFromVarHeap(vecHeaps[nHeap], usage);
        if (CMemPool* pPool = FindPoolByHeap(vecHeaps[nHeap])) {
          pPool->AddAllFixedSizeUsage(usage);
          strRowTitle = StringPrintf("%s %d", pPool->GetName(), static_cast<int>(nHeap));
        }
        total += usage;
        vecLines.push_back(RowLine(strRowTitle.c_str(), usage));
      }
      if (!bNumberFailed) {
        vecLines.emplace_back(kDivider);
        vecLines.push_back(RowLine("Total", total));
      }
    }
  }
  if (bTooMany) {
    zt_LogIsFalse("nNumHeaps <= 64");
    return;
  }
  for (const CZTString& strLine : vecLines) ZT_LOG(g_LogSrc_ZTCommon, ZT_LOG_INFO, "%s", strLine.c_str());
  if (bNumberFailed) zt_LogCallFailed("CInt::ToString(nHeap, strRowTitle)");
}

void CMemPool::OutputStatsForHeap(int nHeap) {
  // The pool list stays locked, so that the pool being listed cannot go meanwhile.
  std::lock_guard lock(GetAllPoolsMutex());
  const std::vector<CPrivateHeap*> vecHeaps = ListHeaps();
  const std::size_t nNumHeaps = vecHeaps.size();
  if (nNumHeaps > kMaxHeaps) {
    zt_LogIsFalse("nNumHeaps <= 64");
    return;
  }
  if (nHeap < 0 || static_cast<std::size_t>(nHeap) >= nNumHeaps) {
    ZT_LOG(g_LogSrc_ZTCommon, ZT_LOG_ERROR, "Invalid heap %d", nHeap);
    return;
  }
  if (CMemPool* pPool = FindPoolByHeap(vecHeaps[nHeap])) {
    pPool->OutputStats();
    return;
  }
  if (!TablesWanted()) return;
  CZTString strRowTitle;
  if (!CInt::ToString(nHeap, strRowTitle)) {
    zt_LogCallFailed("CInt::ToString(nHeap, strRowTitle)");
    return;
  }
  MemUsage usage;
  AddMemUsageFromVarHeap(vecHeaps[nHeap], usage);
  OutputMemUsageHeader("Heap");
  OutputMemUsageRow(strRowTitle.c_str(), usage);
  OutputMemUsageDivider();
}

void CMemPool::OutputStatsForHeapsWithName(const char* szName) {
  const CZTString strName(szName ? szName : "");
  bool bFound = false;
  std::lock_guard lock(GetAllPoolsMutex());
  const std::vector<CPrivateHeap*> vecHeaps = ListHeaps();
  if (vecHeaps.size() > kMaxHeaps) {
    zt_LogIsFalse("nNumHeaps <= 64");
    return;
  }
  for (std::size_t nHeap = 0; nHeap < vecHeaps.size(); ++nHeap) {
    CMemPool* pPool = FindPoolByHeap(vecHeaps[nHeap]);
    if (!pPool || strName != pPool->GetName()) continue;
    bFound = true;
    ZT_LOG(g_LogSrc_ZTCommon, ZT_LOG_INFO, "Stats for heap %d with name '%s'", static_cast<int>(nHeap),
           pPool->GetName());
    pPool->OutputStats();
  }
  if (!bFound) ZT_LOG(g_LogSrc_ZTCommon, ZT_LOG_ERROR, "No heaps found with name '%s'", strName.c_str());
}
