// CMemPoolProfiler: sits on top of a pool and records every block it hands out, with a size, a
// type and a tag, in a list that reporters walk.
//
//   CMemPoolProfiler profiler(pPool);               // becomes the pool's profiler if it has none
//   profiler.AddReporter(std::make_unique<MyReporter>());
//   void* p = profiler.Alloc(40, 3, pvTag);         // 40 bytes after a MemBlock header
//   profiler.OutputStats();                         // Begin(), AddBlock() per live block, End()
//   profiler.Free(p);
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CMemPool;

// The header in front of each profiled block. The size and the type share one word: the type in
// the top 4 bits, the size in the rest.
struct MemBlock {
  static constexpr uint32_t MAX_TYPE = 15;
  static constexpr unsigned kTypeShift = 60;
  static constexpr uint64_t MAX_SIZE = (uint64_t{1} << kTypeShift) - 1;

  uint64_t m_uSizeAndType = 0;
  MemBlock* m_pPrev = nullptr;
  MemBlock* m_pNext = nullptr;
  const void* m_pvTag = nullptr;

  // False, changing nothing, for a type above MAX_TYPE.
  bool SetSizeAndType(std::size_t uiSize, uint32_t uiType);
  std::size_t GetSize() const { return static_cast<std::size_t>(m_uSizeAndType & MAX_SIZE); }
  uint32_t GetType() const { return static_cast<uint32_t>(m_uSizeAndType >> kTypeShift); }
  void* GetMemory() { return this + 1; }
  static MemBlock* FromMemory(void* pvMemory) { return static_cast<MemBlock*>(pvMemory) - 1; }
};
static_assert(sizeof(MemBlock) % 8 == 0, "the caller's memory stays 8-byte aligned");

// Receives Begin(), then AddBlock() once per live block in allocation order, then End().
class CMemPoolReporter {
 public:
  virtual ~CMemPoolReporter() = default;
  virtual void Begin() = 0;
  virtual void AddBlock(const MemBlock* pBlock) = 0;
  virtual void End() = 0;
};

class CMemPoolProfiler {
 public:
  explicit CMemPoolProfiler(CMemPool* pPool);
  ~CMemPoolProfiler();
  CMemPoolProfiler(const CMemPoolProfiler&) = delete;
  CMemPoolProfiler& operator=(const CMemPoolProfiler&) = delete;

  // The caller's memory, or null (type above MAX_TYPE, no pool). Throws std::bad_alloc as the
  // pool does when memory is exhausted.
  void* Alloc(std::size_t nSize, uint32_t uiType, const void* pvTag);
  bool Free(void* pvMemory);
  void OutputStats();

  // The profiler owns its reporters and deletes them when it goes.
  void AddReporter(std::unique_ptr<CMemPoolReporter> pReporter);
  uint64_t GetLiveTotal() const;
  const MemBlock* GetFirstBlock() const;
  const MemBlock* GetLastBlock() const;
  CMemPool* GetPool() const { return m_pPool; }

 private:
  mutable std::recursive_mutex m_mutex;
  CMemPool* m_pPool = nullptr;
  uint64_t m_uLiveTotal = 0;
  MemBlock* m_pFirstBlock = nullptr;
  MemBlock* m_pLastBlock = nullptr;
  std::vector<std::unique_ptr<CMemPoolReporter>> m_vecReporters;
};
