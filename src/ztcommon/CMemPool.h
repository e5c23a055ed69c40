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
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class CMemPoolProfiler;
struct MemUsage;
class CPrivateHeap;

class CMemPool {
 public:
  static constexpr std::size_t kNumSizeClasses = 32;
  static constexpr std::size_t kSizeClassStep = 4;
  static constexpr std::size_t kMaxFixedSize = kNumSizeClasses * kSizeClassStep;  // 128
  static constexpr std::size_t kPagesPerChunk = 4096;

  struct FixedSizeRegion;
  struct FixedSizePool {
    uint32_t m_allocSize = 0;
    FixedSizeRegion* m_pFreeRegions = nullptr;  // regions with free blocks
    FixedSizeRegion* m_pFullRegions = nullptr;  // regions without free blocks
    char* m_pNextBlock = nullptr;               // next never-used block of the newest region
    char* m_pEnd = nullptr;                     // end of the newest region
  };

  explicit CMemPool(const char* szName);
  ~CMemPool();
  CMemPool(const CMemPool&) = delete;
  CMemPool& operator=(const CMemPool&) = delete;

  void* Alloc(std::size_t nBytes);
  bool Free(void* pvBlock);

  const char* GetName() const { return m_szName ? m_szName : ""; }
  std::size_t GetPageSize() const { return m_pageSize; }
  // Blocks per region of a size class (its capacity), from the page and header sizes.
  std::size_t GetRegionCapacity(std::size_t nSizeClass) const;
  static std::size_t GetSizeClass(std::size_t nBytes) { return (nBytes - 1) / kSizeClassStep; }
  uint64_t GetVarHeapAllocCount() const;
  std::size_t GetChunkCount() const;
  std::size_t GetFreePageCount() const;

  FixedSizeRegion* GetFixedSizeRegion(const void* pvBlock) const;
  bool IsEmpty();

  // Statistics (one table line per log message through "ZT Common" at level 7).
  void AddFixedSizeUsage(std::size_t nSizeClass, MemUsage& rUsage);
  void AddPageTableUsage(MemUsage& rUsage);
  void AddAllFixedSizeUsage(MemUsage& rUsage);
  void AddVarHeapUsage(MemUsage& rUsage);
  void OutputStats();
  static void OutputStatsForHeap(int nHeap);
  static void OutputStatsForAllHeaps();
  static void OutputStatsForHeapsWithName(const char* szName);

  static std::vector<CMemPool*>& GetAllPools();
  static std::recursive_mutex& GetAllPoolsMutex();

  CMemPoolProfiler* GetProfiler() const { return m_pProfiler; }
  void SetProfiler(CMemPoolProfiler* pProfiler) { m_pProfiler = pProfiler; }

 private:
  void* AllocFixed(std::size_t nSizeClass);
  bool FreeFixed(FixedSizeRegion* pRegion, void* pvBlock);
  FixedSizeRegion* AllocRegion(uint32_t nBlockSize, FixedSizeRegion*& rpListHead);
  bool FreeRegion(FixedSizeRegion* pRegion);
  void MarkRegionPage(FixedSizeRegion* pRegion);

  CMemPoolProfiler* m_pProfiler = nullptr;
  char* m_szName = nullptr;
  std::size_t m_pageSize = 0;
  unsigned m_pageShift = 0;
  std::vector<char*> m_vecFreePages;
  std::vector<char*> m_vecChunks;
  char* m_pChunkNext = nullptr;
  char* m_pChunkEnd = nullptr;
  // The reserved address space that chunks are handed out from, and its page table.
  char* m_pArena = nullptr;
  std::size_t m_nArenaSize = 0;
  char* m_pArenaNext = nullptr;
  uint8_t* m_pPageTable = nullptr;
  std::size_t m_nPageTableSize = 0;
  FixedSizePool m_aPools[kNumSizeClasses];
  CPrivateHeap* m_pVarHeap = nullptr;
  std::recursive_mutex m_mutex;
};

void AddPool(CMemPool* pPool);
void RemovePool(CMemPool* pPool);

// The library's own pools, created on first use and never destroyed.
CMemPool* GetStringHeapPool();     // "CZTString"
CMemPool* GetCompactStringPool();  // "Compact Str"
CMemPool* GetListSetPool();        // "CListSet"
void* ListSetHeapAlloc(std::size_t nBytes);
void ListSetHeapFree(void* pvBlock);
