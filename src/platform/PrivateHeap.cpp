#include "platform/PrivateHeap.h"

#include <malloc.h>

#include <cstdlib>

namespace zt::platform {

CPrivateHeap::~CPrivateHeap() {
  for (auto& [pvBlock, nBytes] : m_mapBlocks) std::free(pvBlock);
}

void* CPrivateHeap::Alloc(std::size_t nBytes) {
  if (nBytes == 0 || nBytes > kMaxBlockSize) return nullptr;
  void* pvBlock = std::malloc(nBytes);
  if (!pvBlock) return nullptr;
  try {
    std::lock_guard lock(m_mutex);
    m_mapBlocks.emplace(pvBlock, nBytes);
  } catch (...) {
    std::free(pvBlock);
    return nullptr;
  }
  return pvBlock;
}

bool CPrivateHeap::Free(void* pvBlock) {
  {
    std::lock_guard lock(m_mutex);
    if (m_mapBlocks.erase(pvBlock) == 0) return false;
  }
  std::free(pvBlock);
  return true;
}

bool CPrivateHeap::Owns(const void* pvBlock) const {
  std::lock_guard lock(m_mutex);
  return m_mapBlocks.count(const_cast<void*>(pvBlock)) != 0;
}

std::size_t CPrivateHeap::GetBlockCount() const {
  std::lock_guard lock(m_mutex);
  return m_mapBlocks.size();
}

bool CPrivateHeap::Lock() {
  m_mutex.lock();
  return true;
}

bool CPrivateHeap::Unlock() {
  m_mutex.unlock();
  return true;
}

bool CPrivateHeap::Walk(const std::function<void(const HeapBlockInfo&)>& fnVisit) const {
  std::lock_guard lock(m_mutex);
  for (const auto& [pvBlock, nBytes] : m_mapBlocks) {
    const std::size_t nUsable = malloc_usable_size(pvBlock);
    fnVisit(HeapBlockInfo{pvBlock, nBytes, nUsable > nBytes ? nUsable - nBytes : 0});
  }
  return true;
}

void* zt_HeapAlloc(CPrivateHeap* hHeap, uint32_t uFlags, std::size_t nBytes, std::atomic<uint64_t>& ruCount) {
  if (!hHeap || uFlags != 0) return nullptr;
  void* pvBlock = hHeap->Alloc(nBytes);
  if (pvBlock) ruCount.fetch_add(1, std::memory_order_relaxed);
  return pvBlock;
}

bool zt_HeapFree(CPrivateHeap* hHeap, uint32_t uFlags, void* pvBlock, std::atomic<uint64_t>& ruCount) {
  if (!hHeap || uFlags != 0 || !hHeap->Free(pvBlock)) return false;
  ruCount.fetch_sub(1, std::memory_order_relaxed);
  return true;
}

CHeapFigures GetCHeapFigures() {
  const struct mallinfo2 info = mallinfo2();
  CHeapFigures figures;
  figures.uInUse = info.uordblks + info.hblkhd;
  figures.uFree = info.fordblks;
  figures.uObtained = info.arena + info.hblkhd;
  return figures;
}

}  // namespace zt::platform
