#include "ztcommon/CMemPoolProfiler.h"

#include <cstring>

#include "ztcommon/CMemPool.h"
#include "ztcommon/ZTLogSources.h"

bool MemBlock::SetSizeAndType(std::size_t uiSize, uint32_t uiType) {
  if (!ZT_CHECK(uiType <= MAX_TYPE)) return false;
  m_uSizeAndType = (uint64_t{uiType} << kTypeShift) | (uint64_t{uiSize} & MAX_SIZE);
  return true;
}

CMemPoolProfiler::CMemPoolProfiler(CMemPool* pPool) : m_pPool(pPool) {
  if (m_pPool && !m_pPool->GetProfiler()) m_pPool->SetProfiler(this);
}

CMemPoolProfiler::~CMemPoolProfiler() {
  m_vecReporters.clear();
  if (m_pPool && m_pPool->GetProfiler() == this) m_pPool->SetProfiler(nullptr);
}

void* CMemPoolProfiler::Alloc(std::size_t nSize, uint32_t uiType, const void* pvTag) {
  if (!ZT_CHECK_NOT_NULL(m_pPool)) return nullptr;
  // A size that does not fit the header word would also wrap the request below.
  if (!ZT_CHECK_AS(nSize <= MemBlock::MAX_SIZE - sizeof(MemBlock), "uiSize <= MAX_SIZE")) return nullptr;
  void* pvBlock = m_pPool->Alloc(nSize + sizeof(MemBlock));
  if (!pvBlock) return nullptr;
  auto* pBlock = new (pvBlock) MemBlock;

  std::lock_guard lock(m_mutex);
  if (!pBlock->SetSizeAndType(nSize, uiType)) {
    zt_LogCallFailed("pBlock->SetSizeAndType(sizeOfAlloc, uiType)");
    m_pPool->Free(pBlock);
    return nullptr;
  }
  m_uLiveTotal += nSize;
  pBlock->m_pPrev = m_pLastBlock;
  pBlock->m_pNext = nullptr;
  if (m_pLastBlock)
    m_pLastBlock->m_pNext = pBlock;
  else
    m_pFirstBlock = pBlock;
  m_pLastBlock = pBlock;
  pBlock->m_pvTag = pvTag;
  return pBlock->GetMemory();
}

bool CMemPoolProfiler::Free(void* pvMemory) {
  if (!pvMemory) return true;
  if (!ZT_CHECK_NOT_NULL(m_pPool)) return false;
  MemBlock* pBlock = MemBlock::FromMemory(pvMemory);
  {
    std::lock_guard lock(m_mutex);
    const std::size_t nSize = pBlock->GetSize();
    m_uLiveTotal -= nSize;
    if (pBlock == m_pFirstBlock) {
      m_pFirstBlock = pBlock->m_pNext;
    } else if (ZT_CHECK_NOT_NULL(pBlock->m_pPrev)) {
      pBlock->m_pPrev->m_pNext = pBlock->m_pNext;
    }
    if (pBlock == m_pLastBlock) {
      m_pLastBlock = pBlock->m_pPrev;
    } else if (ZT_CHECK_NOT_NULL(pBlock->m_pNext)) {
      pBlock->m_pNext->m_pPrev = pBlock->m_pPrev;
    }
    std::memset(static_cast<void*>(pBlock), 0, nSize + sizeof(MemBlock));
  }
  if (!m_pPool->Free(pBlock)) {
    zt_LogCallFailed("m_pPool->Free(pBlock)");
    return false;
  }
  return true;
}

void CMemPoolProfiler::OutputStats() {
  if (!ZT_CHECK_NOT_NULL(m_pPool)) return;
  std::lock_guard lock(m_mutex);
  for (auto& pReporter : m_vecReporters) pReporter->Begin();
  for (const MemBlock* pBlock = m_pFirstBlock; pBlock; pBlock = pBlock->m_pNext)
    for (auto& pReporter : m_vecReporters) pReporter->AddBlock(pBlock);
  for (auto& pReporter : m_vecReporters) pReporter->End();
}

void CMemPoolProfiler::AddReporter(std::unique_ptr<CMemPoolReporter> pReporter) {
  if (!ZT_CHECK_HANDED_IN(pReporter)) return;
  std::lock_guard lock(m_mutex);
  m_vecReporters.push_back(std::move(pReporter));
}

uint64_t CMemPoolProfiler::GetLiveTotal() const {
  std::lock_guard lock(m_mutex);
  return m_uLiveTotal;
}

const MemBlock* CMemPoolProfiler::GetFirstBlock() const {
  std::lock_guard lock(m_mutex);
  return m_pFirstBlock;
}

const MemBlock* CMemPoolProfiler::GetLastBlock() const {
  std::lock_guard lock(m_mutex);
  return m_pLastBlock;
}
