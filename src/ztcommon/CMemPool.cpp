#include "ztcommon/CMemPool.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/PrivateHeap.h"
#include "platform/VirtualMemory.h"
#include "ztcommon/ZTLogSources.h"

using zt::platform::CPrivateHeap;
using zt::platform::zt_HeapAlloc;
using zt::platform::zt_HeapFree;

namespace {

// Callers may show what() to a person; it reads as the system has always shown it.
class CPoolBadAlloc : public std::bad_alloc {
 public:
  const char* what() const noexcept override { return "bad allocation"; }
};

constexpr std::size_t kBitsPerWord = 64;

inline bool TestBit(const uint64_t* pWords, std::size_t nBit) {
  return (pWords[nBit / kBitsPerWord] >> (nBit % kBitsPerWord)) & 1u;
}
inline void SetBit(uint64_t* pWords, std::size_t nBit) { pWords[nBit / kBitsPerWord] |= uint64_t{1} << (nBit % kBitsPerWord); }
inline void ClearBit(uint64_t* pWords, std::size_t nBit) {
  pWords[nBit / kBitsPerWord] &= ~(uint64_t{1} << (nBit % kBitsPerWord));
}

inline std::size_t RoundUp(std::size_t n, std::size_t nAlign) { return (n + nAlign - 1) / nAlign * nAlign; }

inline uintptr_t Addr(const void* pv) { return reinterpret_cast<uintptr_t>(pv); }

// Offset / stride as a multiply: with the reciprocal rounded up at 2^40, the quotient is exact for
// every offset below 2^24, far beyond any page size.
constexpr unsigned kReciprocalShift = 40;
inline uint64_t StrideReciprocal(uint64_t uStride) { return ((uint64_t{1} << kReciprocalShift) + uStride - 1) / uStride; }
inline std::size_t BlockIndex(uintptr_t uOffset, uint64_t uReciprocal) {
  return static_cast<std::size_t>((uOffset * uReciprocal) >> kReciprocalShift);
}

void Unlink(CMemPool::FixedSizeRegion* pRegion, CMemPool::FixedSizeRegion*& rpHead) {
  if (pRegion->m_pPrev)
    pRegion->m_pPrev->m_pNext = pRegion->m_pNext;
  else
    rpHead = pRegion->m_pNext;
  if (pRegion->m_pNext) pRegion->m_pNext->m_pPrev = pRegion->m_pPrev;
  pRegion->m_pPrev = pRegion->m_pNext = nullptr;
}

void PushFront(CMemPool::FixedSizeRegion* pRegion, CMemPool::FixedSizeRegion*& rpHead) {
  pRegion->m_pPrev = nullptr;
  pRegion->m_pNext = rpHead;
  if (rpHead) rpHead->m_pPrev = pRegion;
  rpHead = pRegion;
}

// Free blocks are poisoned under AddressSanitizer, so that a use after free of a pool block is
// caught; a handed-out block is open for its class size only. The macros are empty otherwise.
void* ReadFreeLink(char* pBlock, std::size_t nStride) {
  ASAN_UNPOISON_MEMORY_REGION(pBlock, nStride);
  void* pvNext;
  std::memcpy(&pvNext, pBlock, sizeof(pvNext));
  return pvNext;
}

void WriteFreeLink(char* pBlock, std::size_t nStride, void* pvNext) {
  ASAN_UNPOISON_MEMORY_REGION(pBlock, nStride);
  std::memcpy(pBlock, &pvNext, sizeof(pvNext));
  ASAN_POISON_MEMORY_REGION(pBlock, nStride);
}

void OpenBlock([[maybe_unused]] char* pBlock, [[maybe_unused]] std::size_t nSize,
               [[maybe_unused]] std::size_t nStride) {
  ASAN_UNPOISON_MEMORY_REGION(pBlock, nSize);
  ASAN_POISON_MEMORY_REGION(pBlock + nSize, nStride - nSize);
}

}  // namespace

CMemPool::CMemPool(const char* szName, std::size_t nArenaSize) {
  m_pageSize = zt::platform::GetSystemPageSize();
  while ((std::size_t{1} << m_pageShift) < m_pageSize) ++m_pageShift;

  // Room for one busy bit per block of the smallest stride.
  const std::size_t nMaxBlocks = (m_pageSize - sizeof(FixedSizeRegion)) / kBlockAlign;
  m_nRegionHeaderSize = RoundUp(sizeof(FixedSizeRegion) + RoundUp(nMaxBlocks, kBitsPerWord) / 8, kBlockAlign);

  m_hVarHeap = new (std::nothrow) CPrivateHeap;
  if (!m_hVarHeap) zt_LogCreationFailed("m_hVarHeap");

  const std::size_t nChunkSize = GetChunkSize();
  const std::size_t nArena = std::max<std::size_t>(nArenaSize / nChunkSize, 1) * nChunkSize;
  m_pArena = static_cast<char*>(zt::platform::ReserveAddressSpace(nArena));
  if (m_pArena) {
    m_nArenaSize = nArena;
    m_pArenaNext = m_pArena;
    // Both bitmaps in one mapping whose pages the system backs only once they are written.
    const std::size_t nWords = RoundUp(m_nArenaSize >> m_pageShift, kBitsPerWord) / kBitsPerWord;
    const std::size_t nTableBytes = RoundUp(2 * nWords * sizeof(uint64_t), m_pageSize);
    void* pvTable = zt::platform::ReserveAddressSpace(nTableBytes);
    if (pvTable && zt::platform::CommitPages(pvTable, nTableBytes)) {
      m_pPageTable = static_cast<uint64_t*>(pvTable);
      m_pLivePages = m_pPageTable + nWords;
      m_nPageTableSize = nTableBytes;
    } else {
      zt_LogCreationFailed("m_pPageTable");
      if (pvTable) zt::platform::ReleaseAddressSpace(pvTable, nTableBytes);
      zt::platform::ReleaseAddressSpace(m_pArena, m_nArenaSize);
      m_pArena = m_pArenaNext = nullptr;
      m_nArenaSize = 0;
    }
  } else {
    zt_LogCreationFailed("pAddressSpace");
  }

  for (std::size_t i = 0; i < kNumSizeClasses; ++i) {
    m_aPools[i].m_allocSize = static_cast<uint32_t>((i + 1) * kSizeClassStep);
    m_aPools[i].m_stride = static_cast<uint32_t>(GetStride(i));
    m_aPools[i].m_uStrideReciprocal = StrideReciprocal(m_aPools[i].m_stride);
  }

  if (szName) {
    m_szName = strdup(szName);
    if (!m_szName) zt_LogCreationFailed("m_szName");
  }
  AddPool(this);
}

CMemPool::~CMemPool() {
  RemovePool(this);
  std::free(m_szName);
  m_szName = nullptr;
  if (m_pArena) {
    // The addresses go back to the system and may come back as anything: no stale poison.
    ASAN_UNPOISON_MEMORY_REGION(m_pArena, static_cast<std::size_t>(m_pArenaNext - m_pArena));
    zt::platform::ReleaseAddressSpace(m_pArena, m_nArenaSize);
  }
  if (m_pPageTable) zt::platform::ReleaseAddressSpace(m_pPageTable, m_nPageTableSize);
  delete m_hVarHeap;
}

void* CMemPool::Alloc(std::size_t nBytes) {
  // Zero wraps past the limit here and is refused on the rare way.
  if (nBytes - 1 < kMaxFixedSize) [[likely]] {
    void* pvBlock = AllocFixed(GetSizeClass(nBytes));
    if (pvBlock && !g_LogSrc_ZTCommon.Admits(15)) [[likely]]
      return pvBlock;
    return FinishAlloc(nBytes, pvBlock);
  }
  if (nBytes == 0) [[unlikely]] {
    zt_LogIsFalse("size > 0");
    return nullptr;
  }
  return FinishAlloc(nBytes, zt_HeapAlloc(m_hVarHeap, 0, nBytes, m_uVarHeapAllocCount));
}

// FinishAlloc reports as the Alloc it finishes.
constexpr zt::LogSiteName kAllocSite{"CMemPool::Alloc", "CMemPool"};

// Alloc's way for heap blocks, traced blocks and failures, kept out of the small-block path.
void* CMemPool::FinishAlloc(std::size_t nBytes, void* pvBlock) {
  if (pvBlock) [[likely]] {
    ZT_LOG_AT(g_LogSrc_ZTCommon, 15, kAllocSite, "%zu => 0x%016" PRIxPTR, nBytes, Addr(pvBlock));
    return pvBlock;
  }
  // Logged whatever the level, so that the fatal-error log receives it.
  ::zt_Log(&g_LogSrc_ZTCommon, ZT_LOG_FAIL, kAllocSite, "Failed to allocate block of size %zu bytes", nBytes);
  CLogger::ReportOutOfMemory();
  throw CPoolBadAlloc();
}

bool CMemPool::Free(void* pvBlock) {
  if (FixedSizeRegion* pFixedSizeRegion = GetFixedSizeRegion(pvBlock)) [[likely]] {
    if (FreeFixed(pFixedSizeRegion, pvBlock)) [[likely]]
      return true;
    zt_LogCallFailed("FreeFixed(pFixedSizeRegion, pvBlock)");
    return false;
  }
  if (!pvBlock) return true;
  if (!zt_HeapFree(m_hVarHeap, 0, pvBlock, m_uVarHeapAllocCount)) {
    zt_LogCallFailed("zt_HeapFree(m_hVarHeap, 0, pvBlock, m_uVarHeapAllocCount)");
    return false;
  }
  return true;
}

CMemPool::FixedSizeRegion* CMemPool::GetFixedSizeRegion(const void* pvBlock) const {
  // Below the arena the subtraction wraps to a large offset, so one comparison covers both ends.
  const uintptr_t uOffset = Addr(pvBlock) - Addr(m_pArena);
  if (uOffset >= m_nArenaSize) return nullptr;
  const std::size_t nPage = uOffset >> m_pageShift;
  // Bits are only ever set, under the lock, before any block of their page is handed out.
  const uint64_t uWord = std::atomic_ref<uint64_t>(m_pPageTable[nPage / kBitsPerWord]).load(std::memory_order_relaxed);
  if (!((uWord >> (nPage % kBitsPerWord)) & 1u)) return nullptr;
  return reinterpret_cast<FixedSizeRegion*>(Addr(pvBlock) & ~uintptr_t(m_pageSize - 1));
}

std::size_t CMemPool::GetRegionCapacity(std::size_t nSizeClass) const {
  return (m_pageSize - m_nRegionHeaderSize) / GetStride(nSizeClass);
}

std::size_t CMemPool::GetChunkCount() {
  std::lock_guard lock(m_mutex);
  return m_vecChunks.size();
}

std::size_t CMemPool::GetFreePageCount() {
  std::lock_guard lock(m_mutex);
  return m_dequeFreePages.size();
}

// The reports and trace lines of AllocFixed and FreeFixed, kept out of the hot paths and logged
// after the pool's lock is given back: a log output may take locks of its own and allocate from
// this very pool. They name the functions they report for.
namespace zt::mempool {
enum class FixedEvent {
  kFromFreeList,
  kFromNewRegion,
  kFromFreeMemory,
  kCorruptFreeList,
  kNoNewRegion,
  kFreed,
  kDeadRegion,
  kRepeatedFree,
  kNotHandedOut,
  kRegionNotFreed,
};
}  // namespace zt::mempool

using zt::mempool::FixedEvent;

namespace {

constexpr zt::LogSiteName kAllocFixedSite{"CMemPool::AllocFixed", "CMemPool"};
constexpr zt::LogSiteName kFreeFixedSite{"CMemPool::FreeFixed", "CMemPool"};

[[gnu::noinline, gnu::cold]] void LogFixedEvent(FixedEvent event, const void* pvBlock, uint32_t uSize,
                                                 std::size_t nPageSize) {
  const int nSize = static_cast<int>(uSize);
  switch (event) {
    case FixedEvent::kFromFreeList:
      ZT_LOG_AT(g_LogSrc_ZTCommon, 15, kAllocFixedSite, "Allocating first free block 0x%016" PRIxPTR " of size %d",
                Addr(pvBlock), nSize);
      break;
    case FixedEvent::kFromNewRegion:
      ZT_LOG_AT(g_LogSrc_ZTCommon, 15, kAllocFixedSite, "Created new region 0x%016" PRIxPTR " for fixed size %d",
                Addr(pvBlock) & ~uintptr_t(nPageSize - 1),
                nSize);
      break;
    case FixedEvent::kFromFreeMemory:
      ZT_LOG_AT(g_LogSrc_ZTCommon, 15, kAllocFixedSite,
                "Allocating new block 0x%016" PRIxPTR " of size %d from free memory", Addr(pvBlock), nSize);
      break;
    case FixedEvent::kCorruptFreeList:
      zt_LogIsFalse("pRegion->m_pFreeBlockList != 0", kAllocFixedSite);
      break;
    case FixedEvent::kNoNewRegion:
      zt_LogCreationFailed("pNewRegion", kAllocFixedSite);
      break;
    default:
      // A refused free still shows the free it was asked for.
      if (event != FixedEvent::kDeadRegion)
        ZT_LOG_AT(g_LogSrc_ZTCommon, 15, kFreeFixedSite, "Freeing block 0x%016" PRIxPTR " of fixed size %d",
                  Addr(pvBlock), nSize);
      if (event == FixedEvent::kDeadRegion)
        zt_LogIsFalse("IsRegionLive(pRegion)", kFreeFixedSite);
      else if (event == FixedEvent::kRepeatedFree)
        zt_LogIsFalse("pRegion->m_pFreeBlockList != pvBlock", kFreeFixedSite);
      else if (event == FixedEvent::kNotHandedOut)
        zt_LogIsFalse("IsBlockHandedOut(pRegion, pvBlock)", kFreeFixedSite);
      else if (event == FixedEvent::kRegionNotFreed)
        zt_LogCallFailed("FreeRegion(pRegion)", kFreeFixedSite);
      break;
  }
}

inline bool TraceWanted() { return g_LogSrc_ZTCommon.Admits(ZT_LOG_DEBUG); }

}  // namespace

void* CMemPool::AllocFixed(std::size_t nSizeClass) {
  FixedSizePool& rPool = m_aPools[nSizeClass];
  const std::size_t nStride = rPool.m_stride;
  FixedEvent event;
  char* pBlock;
  {
    std::lock_guard lock(m_mutex);
    FixedSizeRegion* pRegion = rPool.m_pFreeRegions;
    // A region that ran dry stays at the head until the next allocation passes it over, so that
    // one block taken and given back again does not move its region between the lists each time.
    if (pRegion && pRegion->m_nFreeBlocks == 0) [[unlikely]] {
      Unlink(pRegion, rPool.m_pFreeRegions);
      PushFront(pRegion, rPool.m_pFullRegions);
      pRegion = rPool.m_pFreeRegions;
    }
    if (pRegion && pRegion->m_pFreeBlockList) [[likely]] {
      event = FixedEvent::kFromFreeList;
      pBlock = static_cast<char*>(pRegion->m_pFreeBlockList);
      pRegion->m_pFreeBlockList = ReadFreeLink(pBlock, nStride);
      if (!pRegion->m_pFreeBlockList)
        pRegion->m_nFreeBlocks = 0;
      else
        --pRegion->m_nFreeBlocks;
    } else if (!pRegion && static_cast<std::size_t>(rPool.m_pEnd - rPool.m_pNextBlock) >= nStride) {
      event = FixedEvent::kFromFreeMemory;
      pBlock = rPool.m_pNextBlock;
      rPool.m_pNextBlock += nStride;
      pRegion = reinterpret_cast<FixedSizeRegion*>(Addr(pBlock) & ~uintptr_t(m_pageSize - 1));
    } else {
      pBlock = AllocFromNewRegion(rPool, pRegion, event);
    }
    if (pBlock) [[likely]] {
      SetBit(pRegion->BusyBits(), BlockIndex(Addr(pBlock) - Addr(pRegion->m_pFirstBlock), rPool.m_uStrideReciprocal));
      OpenBlock(pBlock, rPool.m_allocSize, nStride);
    }
  }
  if (!pBlock || TraceWanted()) [[unlikely]]
    LogFixedEvent(event, pBlock, rPool.m_allocSize, m_pageSize);
  return pBlock;
}

// AllocFixed's rare way: a list that claims free blocks but has none, or a new region.
char* CMemPool::AllocFromNewRegion(FixedSizePool& rPool, FixedSizeRegion*& rpRegion, FixedEvent& rEvent) {
  if (rpRegion) {
    rEvent = FixedEvent::kCorruptFreeList;
    return nullptr;
  }
  rpRegion = AllocRegion(rPool.m_allocSize, rPool.m_pFullRegions);
  if (!rpRegion) {
    rEvent = FixedEvent::kNoNewRegion;
    return nullptr;
  }
  rEvent = FixedEvent::kFromNewRegion;
  rPool.m_pNextBlock = rpRegion->m_pFirstBlock + rPool.m_stride;
  rPool.m_pEnd = rpRegion->m_pEnd;
  return rpRegion->m_pFirstBlock;
}

bool CMemPool::FreeFixed(FixedSizeRegion* pRegion, void* pvBlock) {
  FixedEvent event = FixedEvent::kFreed;
  uint32_t uSize = 0;
  {
    std::lock_guard lock(m_mutex);
    if (!IsRegionLive(pRegion)) [[unlikely]] {
      // The page of a region given back is decommitted: its header must not be read.
      event = FixedEvent::kDeadRegion;
    } else {
      uSize = pRegion->m_blockSize;
      FixedSizePool& rPool = m_aPools[GetSizeClass(uSize)];
      const uintptr_t uOffset = Addr(pvBlock) - Addr(pRegion->m_pFirstBlock);
      // Only meaningful once the offset is known to lie inside the region's blocks.
      const std::size_t nIndex = BlockIndex(uOffset, rPool.m_uStrideReciprocal);
      if (pRegion->m_pFreeBlockList == pvBlock) [[unlikely]] {
        event = FixedEvent::kRepeatedFree;
      } else if (uOffset >= std::size_t{pRegion->m_nCapacity} * pRegion->m_stride ||
                 uOffset != nIndex * pRegion->m_stride || !TestBit(pRegion->BusyBits(), nIndex)) [[unlikely]] {
        event = FixedEvent::kNotHandedOut;
      } else {
        ClearBit(pRegion->BusyBits(), nIndex);
        WriteFreeLink(static_cast<char*>(pvBlock), pRegion->m_stride, pRegion->m_pFreeBlockList);
        pRegion->m_pFreeBlockList = pvBlock;
        const uint32_t nFreeBefore = pRegion->m_nFreeBlocks++;
        if (nFreeBefore == 0) {
          // The head of the free list may have run dry without leaving it (see AllocFixed); only
          // the head may, so a head that did goes to the full regions before another takes its place.
          if (pRegion != rPool.m_pFreeRegions) {
            Unlink(pRegion, rPool.m_pFullRegions);
            if (FixedSizeRegion* pHead = rPool.m_pFreeRegions; pHead && pHead->m_nFreeBlocks == 0) {
              Unlink(pHead, rPool.m_pFreeRegions);
              PushFront(pHead, rPool.m_pFullRegions);
            }
            PushFront(pRegion, rPool.m_pFreeRegions);
          }
        } else if (pRegion->m_nFreeBlocks == pRegion->m_nCapacity) [[unlikely]] {
          Unlink(pRegion, rPool.m_pFreeRegions);
          if (!FreeRegion(pRegion)) event = FixedEvent::kRegionNotFreed;
        }
      }
    }
  }
  if (event != FixedEvent::kFreed || TraceWanted()) [[unlikely]]
    LogFixedEvent(event, pvBlock, uSize, m_pageSize);
  return event == FixedEvent::kFreed;
}

CMemPool::FixedSizeRegion* CMemPool::AllocRegion(uint32_t nBlockSize, FixedSizeRegion*& rpListHead) {
  char* pPage = nullptr;
  if (!m_dequeFreePages.empty()) {
    pPage = m_dequeFreePages.front();
    if (!pPage) {
      zt_LogIsNull("pRegion");
      return nullptr;
    }
    m_dequeFreePages.pop_front();
    if (!zt::platform::CommitPages(pPage, m_pageSize)) {
      zt_LogCreationFailed("pRegion");
      return nullptr;
    }
  } else {
    if (static_cast<std::size_t>(m_pChunkEnd - m_pChunkNext) < m_pageSize) {
      const std::size_t nChunkSize = GetChunkSize();
      char* pAddressSpace = nullptr;
      if (m_pArena && static_cast<std::size_t>(m_pArena + m_nArenaSize - m_pArenaNext) >= nChunkSize) {
        pAddressSpace = m_pArenaNext;
        m_pArenaNext += nChunkSize;
      }
      if (!pAddressSpace) {
        zt_LogCreationFailed("pAddressSpace");
        return nullptr;
      }
      m_vecChunks.push_back(pAddressSpace);
      m_pChunkNext = pAddressSpace;
      m_pChunkEnd = pAddressSpace + nChunkSize;
    }
    if (!zt::platform::CommitPages(m_pChunkNext, m_pageSize)) {
      zt_LogCreationFailed("pRegion");
      return nullptr;
    }
    pPage = m_pChunkNext;
    m_pChunkNext += m_pageSize;
  }

  ASAN_UNPOISON_MEMORY_REGION(pPage, m_nRegionHeaderSize);
  auto* pRegion = reinterpret_cast<FixedSizeRegion*>(pPage);
  pRegion->m_blockSize = nBlockSize;
  pRegion->m_stride = static_cast<uint32_t>(GetStride(GetSizeClass(nBlockSize)));
  pRegion->m_pFreeBlockList = nullptr;
  pRegion->m_nFreeBlocks = 0;
  pRegion->m_pFirstBlock = pPage + m_nRegionHeaderSize;
  pRegion->m_pEnd = pPage + m_pageSize;
  pRegion->m_nCapacity = static_cast<uint32_t>((m_pageSize - m_nRegionHeaderSize) / pRegion->m_stride);
  pRegion->m_pPrev = pRegion->m_pNext = nullptr;
  std::memset(pRegion->BusyBits(), 0, m_nRegionHeaderSize - sizeof(FixedSizeRegion));
  ASAN_POISON_MEMORY_REGION(pRegion->m_pFirstBlock, m_pageSize - m_nRegionHeaderSize);
  PushFront(pRegion, rpListHead);
  MarkRegionPage(pRegion);
  SetRegionLive(pRegion, true);
  return pRegion;
}

bool CMemPool::FreeRegion(FixedSizeRegion* pRegion) {
  if (!pRegion) {
    zt_LogHandedInNull("pRegion");
    return false;
  }
  // Out of every list from here on, whether or not the page can be given back.
  SetRegionLive(pRegion, false);
  if (!zt::platform::DecommitPages(pRegion, m_pageSize)) {
    zt_LogCallFailed("zt_VirtualFree(pRegion, m_pageSize)");
    return false;
  }
  m_dequeFreePages.push_back(reinterpret_cast<char*>(pRegion));
  return true;
}

void CMemPool::MarkRegionPage(FixedSizeRegion* pRegion) {
  const std::size_t nPage = (Addr(pRegion) - Addr(m_pArena)) >> m_pageShift;
  std::atomic_ref<uint64_t>(m_pPageTable[nPage / kBitsPerWord])
      .fetch_or(uint64_t{1} << (nPage % kBitsPerWord), std::memory_order_relaxed);
}

bool CMemPool::IsRegionLive(const FixedSizeRegion* pRegion) const {
  return TestBit(m_pLivePages, (Addr(pRegion) - Addr(m_pArena)) >> m_pageShift);
}

void CMemPool::SetRegionLive(const FixedSizeRegion* pRegion, bool bLive) {
  const std::size_t nPage = (Addr(pRegion) - Addr(m_pArena)) >> m_pageShift;
  if (bLive)
    SetBit(m_pLivePages, nPage);
  else
    ClearBit(m_pLivePages, nPage);
}

// ---------------------------------------------------------------------------------------------

std::vector<CMemPool*>& CMemPool::GetAllPools() {
  // Never destroyed: pools may outlive every other static object.
  static auto* s_pVecAllPools = new std::vector<CMemPool*>;
  return *s_pVecAllPools;
}

std::recursive_mutex& CMemPool::GetAllPoolsMutex() {
  static auto* s_pMutex = new std::recursive_mutex;
  return *s_pMutex;
}

void AddPool(CMemPool* pPool) {
  std::lock_guard lock(CMemPool::GetAllPoolsMutex());
  CMemPool::GetAllPools().push_back(pPool);
}

void RemovePool(CMemPool* pPool) {
  bool bFound = false;
  {
    std::lock_guard lock(CMemPool::GetAllPoolsMutex());
    auto& rVecAllPools = CMemPool::GetAllPools();
    const auto itPool = std::find(rVecAllPools.begin(), rVecAllPools.end(), pPool);
    if (itPool != rVecAllPools.end()) {
      rVecAllPools.erase(itPool);
      bFound = true;
    }
  }
  if (!bFound) zt_LogIsFalse("itPool != rVecAllPools.end()");
}

CMemPool* CMemPool::FindPoolByHeap(CPrivateHeap* hHeap) {
  if (!hHeap) return nullptr;
  std::lock_guard lock(GetAllPoolsMutex());
  for (CMemPool* pPool : GetAllPools())
    if (pPool->m_hVarHeap == hHeap) return pPool;
  return nullptr;
}

CMemPool* GetStringHeapPool() {
  static CMemPool* const s_pPool = new CMemPool("CZTString");
  return s_pPool;
}

CMemPool* GetCompactStringPool() {
  static CMemPool* const s_pPool = new CMemPool("Compact Str");
  return s_pPool;
}

CMemPool* GetListSetPool() {
  static CMemPool* const s_pPool = new CMemPool("CListSet");
  return s_pPool;
}

void* ListSetHeapAlloc(std::size_t nBytes) { return GetListSetPool()->Alloc(nBytes); }

void ListSetHeapFree(void* pvBlock) { GetListSetPool()->Free(pvBlock); }
