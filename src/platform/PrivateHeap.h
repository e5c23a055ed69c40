// Stand-in for a private heap: large blocks from the C library, each recorded with its size, so
// that the heap refuses a block it did not hand out (or already took back), can be walked for
// statistics and frees everything it still holds when it goes.
//
//   CPrivateHeap heap;
//   std::atomic<uint64_t> uCount{0};
//   void* p = zt_HeapAlloc(&heap, 0, 4000, uCount);   // uCount is now 1
//   zt_HeapFree(&heap, 0, p, uCount);                   // true, uCount is 0 again
//   zt_HeapFree(&heap, 0, p, uCount);                   // false: no longer the heap's
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace zt::platform {

// One live block as a walk of the heap shows it.
struct HeapBlockInfo {
  const void* pvData = nullptr;
  std::size_t cbData = 0;      // the size asked for
  std::size_t cbOverhead = 0;  // what the block costs beyond that
};

class CPrivateHeap {
 public:
  // Requests above this size cannot be met on any machine and are refused without asking.
  static constexpr std::size_t kMaxBlockSize = std::size_t{1} << 46;

  CPrivateHeap() = default;
  ~CPrivateHeap();
  CPrivateHeap(const CPrivateHeap&) = delete;
  CPrivateHeap& operator=(const CPrivateHeap&) = delete;

  // Null when memory is exhausted or nBytes is 0 or too large.
  void* Alloc(std::size_t nBytes);
  // False, freeing nothing, for a block this heap does not hold.
  bool Free(void* pvBlock);
  bool Owns(const void* pvBlock) const;
  std::size_t GetBlockCount() const;

  // Hold the heap still across a walk; Alloc and Free wait meanwhile. Walk only between the two.
  bool Lock();
  bool Unlock();
  // Calls back once per live block; true when the whole heap was walked.
  bool Walk(const std::function<void(const HeapBlockInfo&)>& fnVisit) const;

 private:
  mutable std::recursive_mutex m_mutex;
  std::unordered_map<void*, std::size_t> m_mapBlocks;
};

// Allocate from / free to a heap and keep a caller's count of live blocks exact under concurrent
// use: the count changes only when the call succeeds. uFlags is kept for the callers' shape and
// must be 0.
void* zt_HeapAlloc(CPrivateHeap* hHeap, uint32_t uFlags, std::size_t nBytes, std::atomic<uint64_t>& ruCount);
bool zt_HeapFree(CPrivateHeap* hHeap, uint32_t uFlags, void* pvBlock, std::atomic<uint64_t>& ruCount);

// The C library's own heap as a whole (its figures, not a walk of its blocks).
struct CHeapFigures {
  uint64_t uInUse = 0;     // bytes handed out
  uint64_t uFree = 0;      // bytes held but free
  uint64_t uObtained = 0;  // bytes obtained from the system
};
CHeapFigures GetCHeapFigures();

}  // namespace zt::platform
