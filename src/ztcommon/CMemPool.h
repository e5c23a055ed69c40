// CMemPool: a named allocator for the many small blocks of the system.
//
// Blocks of 1 to 128 bytes come from 32 size classes, 4 bytes apart, carved out of one-page
// regions; the pages come from 16 MiB chunks of the pool's reserved address space, and a page
// table (one bit per page of that space) tells at free time, with one bit test, whether a block
// lies in one of the pool's regions. Larger blocks come from the pool's private heap, which
// refuses blocks it does not own. Every pool registers itself in a process-wide list for the
// statistics tables.
//
//   CMemPool pool("KeltorPool");
//   void* p = pool.Alloc(24);     // throws std::bad_alloc when memory is exhausted
//   pool.Free(p);                 // false, with a check report, for a block it does not own
//
// Blocks are 8-byte aligned: each class carves its blocks with a stride of its size rounded up
// to 8. Each region also keeps a bitmap of the blocks it has handed out, so that a double free, a
// pointer into the middle of a block or a block never handed out is refused instead of
// corrupting a free list.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "ztcommon/CPoolMutex.h"

class CMemPoolProfiler;
struct MemUsage;
namespace zt::mempool {
enum class FixedEvent;
}
namespace zt::platform {
class CPrivateHeap;
}

class CMemPool {
 public:
  static constexpr std::size_t kNumSizeClasses = 32;
  static constexpr std::size_t kSizeClassStep = 4;
  static constexpr std::size_t kMaxFixedSize = kNumSizeClasses * kSizeClassStep;  // 128
  static constexpr std::size_t kBlockAlign = 8;
  static constexpr std::size_t kPagesPerChunk = 4096;
  // Address space each pool reserves up front; it costs nothing until pages are committed.
  static constexpr std::size_t kDefaultArenaSize = std::size_t{16} << 30;

  // One committed page: this header, the bitmap of handed-out blocks, then the blocks.
  struct FixedSizeRegion {
    uint32_t m_blockSize;                   // the class's block size (4..128)
    uint32_t m_stride;                      // distance between blocks (block size rounded up to 8)
    void* m_pFreeBlockList;                 // first free block; each free block holds the next
    uint32_t m_nFreeBlocks;                 // blocks in that list
    uint32_t m_nCapacity;                   // blocks the region holds
    char* m_pFirstBlock;
    char* m_pEnd;                           // page start + page size
    FixedSizeRegion* m_pPrev;
    FixedSizeRegion* m_pNext;

    uint64_t* BusyBits() { return reinterpret_cast<uint64_t*>(this + 1); }
  };
  struct FixedSizePool {
    uint32_t m_allocSize = 0;
    uint32_t m_stride = 0;
    uint64_t m_uStrideReciprocal = 0;           // turns block offsets into indices without a divide
    FixedSizeRegion* m_pFreeRegions = nullptr;  // regions with free blocks (the head may have none left)
    FixedSizeRegion* m_pFullRegions = nullptr;  // regions without free blocks
    char* m_pNextBlock = nullptr;               // next never-used block of the newest region
    char* m_pEnd = nullptr;                     // end of the newest region
  };

  // nArenaSize: address space to reserve for regions, whole chunks (at least one).
  explicit CMemPool(const char* szName, std::size_t nArenaSize = kDefaultArenaSize);
  ~CMemPool();
  CMemPool(const CMemPool&) = delete;
  CMemPool& operator=(const CMemPool&) = delete;

  void* Alloc(std::size_t nBytes);
  bool Free(void* pvBlock);

  const char* GetName() const { return m_szName ? m_szName : ""; }
  std::size_t GetPageSize() const { return m_pageSize; }
  static std::size_t GetSizeClass(std::size_t nBytes) { return (nBytes - 1) / kSizeClassStep; }
  static std::size_t GetStride(std::size_t nSizeClass) {
    return ((nSizeClass + 1) * kSizeClassStep + kBlockAlign - 1) & ~(kBlockAlign - 1);
  }
  // Blocks per region of a size class, from the page and header sizes.
  std::size_t GetRegionCapacity(std::size_t nSizeClass) const;
  // Bytes at the start of each region before its first block.
  std::size_t GetRegionHeaderSize() const { return m_nRegionHeaderSize; }
  std::size_t GetChunkSize() const { return m_pageSize * kPagesPerChunk; }
  std::size_t GetChunkCount();
  std::size_t GetFreePageCount();
  std::size_t GetPageTableSize() const { return m_nPageTableSize; }
  uint64_t GetVarHeapAllocCount() const { return m_uVarHeapAllocCount.load(std::memory_order_relaxed); }
  zt::platform::CPrivateHeap* GetVarHeap() const { return m_hVarHeap; }

  // The region a block lies in, by the page table alone (no lock), or null.
  FixedSizeRegion* GetFixedSizeRegion(const void* pvBlock) const;
  bool IsEmpty();

  // Statistics (one table line per log message through "ZT Common" at level 7).
  void AddFixedSizeUsage(std::size_t nSizeClass, MemUsage& rUsage);
  void AddPageTableUsage(MemUsage& rUsage);
  void AddAllFixedSizeUsage(MemUsage& rUsage);
  static void AddMemUsageFromVarHeap(zt::platform::CPrivateHeap* hHeap, MemUsage& rUsage);
  void OutputStats();
  // Heap 0 is the C library's heap; heap i > 0 is the private heap of the i-th registered pool.
  static void OutputStatsForHeap(int nHeap);
  static void OutputStatsForAllHeaps();
  static void OutputStatsForHeapsWithName(const char* szName);
  static CMemPool* FindPoolByHeap(zt::platform::CPrivateHeap* hHeap);

  static std::vector<CMemPool*>& GetAllPools();
  static std::recursive_mutex& GetAllPoolsMutex();

  CMemPoolProfiler* GetProfiler() const { return m_pProfiler; }
  void SetProfiler(CMemPoolProfiler* pProfiler) { m_pProfiler = pProfiler; }

 private:
  void* AllocFixed(std::size_t nSizeClass);
  [[gnu::noinline]] void* FinishAlloc(std::size_t nBytes, void* pvBlock);
  char* AllocFromNewRegion(FixedSizePool& rPool, FixedSizeRegion*& rpRegion, zt::mempool::FixedEvent& rEvent);
  bool FreeFixed(FixedSizeRegion* pRegion, void* pvBlock);
  FixedSizeRegion* AllocRegion(uint32_t nBlockSize, FixedSizeRegion*& rpListHead);
  bool FreeRegion(FixedSizeRegion* pRegion);
  void MarkRegionPage(FixedSizeRegion* pRegion);
  bool IsRegionLive(const FixedSizeRegion* pRegion) const;
  void SetRegionLive(const FixedSizeRegion* pRegion, bool bLive);
  uint64_t GetFixedSizeFree(const FixedSizePool& rPool) const;

  CMemPoolProfiler* m_pProfiler = nullptr;
  char* m_szName = nullptr;
  std::size_t m_pageSize = 0;
  unsigned m_pageShift = 0;
  std::size_t m_nRegionHeaderSize = 0;
  std::deque<char*> m_dequeFreePages;
  std::vector<char*> m_vecChunks;
  char* m_pChunkNext = nullptr;
  char* m_pChunkEnd = nullptr;
  // The reserved address space that chunks are handed out from.
  char* m_pArena = nullptr;
  std::size_t m_nArenaSize = 0;
  char* m_pArenaNext = nullptr;
  // One bit per page of the arena, set when a region is made there and never cleared; read
  // without the lock.
  uint64_t* m_pPageTable = nullptr;
  std::size_t m_nPageTableSize = 0;
  // One bit per page of the arena that holds a committed region now (under the lock); it shares
  // the page table's mapping.
  uint64_t* m_pLivePages = nullptr;
  FixedSizePool m_aPools[kNumSizeClasses];
  zt::platform::CPrivateHeap* m_hVarHeap = nullptr;
  std::atomic<uint64_t> m_uVarHeapAllocCount{0};
  CPoolMutex m_mutex;
};

void AddPool(CMemPool* pPool);
void RemovePool(CMemPool* pPool);

// The library's own pools, created on first use and never destroyed.
CMemPool* GetStringHeapPool();     // "CZTString"
CMemPool* GetCompactStringPool();  // "Compact Str"
CMemPool* GetListSetPool();        // "CListSet"
void* ListSetHeapAlloc(std::size_t nBytes);
void ListSetHeapFree(void* pvBlock);
