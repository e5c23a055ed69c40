#include "ztcommon/CMemMapFileStream.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {
constexpr uint32_t kWindowSize = 1024 * 1024;
constexpr int kTrimAttempts = 4;
}  // namespace

CMemMapFileStream::CMemMapFileStream(const CZTString& rStrFilename, uint32_t uiFlags) {
  if (!rStrFilename.empty() && !Open(rStrFilename, uiFlags)) zt_LogCallFailed("Open(rStrFilename, uiFlags)");
}

CMemMapFileStream::~CMemMapFileStream() {
  if (!Close()) zt_LogCallFailed("Close()");
}

void CMemMapFileStream::Reset() {
  m_uiProducerOffset = 0;
  m_uiConsumerOffset = 0;
  m_sizeProducerBuffer = 0;
  m_sizeConsumerBuffer = 0;
  m_bProducerBufferLocked = false;
  m_bConsumerBufferLocked = false;
}

bool CMemMapFileStream::Open(const CZTString& rStrFilename, uint32_t uiFlags) {
  if (m_pFile && !Close()) {
    zt_LogCallFailed("Close()");
    return false;
  }
  std::unique_ptr<CMemMapFile> spFile(new CMemMapFile(rStrFilename, uiFlags));
  if (!ZT_CHECK(spFile->IsOpen())) return false;
  m_pFile = std::move(spFile);
  Reset();
  m_uiConsumerOffset = m_pFile->GetFileSize();
  return true;
}

bool CMemMapFileStream::Close() {
  if (!m_pFile) {
    Reset();
    return true;
  }
  if (m_pFile->IsMapped() && !m_pFile->DestroyMap()) {
    zt_LogCallFailed("m_pFile->DestroyMap()");
    return false;
  }
  // Writing grows the file in whole windows; this gives it its exact length.
  if (m_pFile->IsWritable() && m_pFile->GetFileSize() != m_uiConsumerOffset) {
    for (int nAttempt = 1;; ++nAttempt) {
      if (m_pFile->ResizeFile(m_uiConsumerOffset)) break;
      zt_LogCallFailed("m_pFile->ResizeFile(m_uiConsumerOffset)");
      if (nAttempt == kTrimAttempts) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  m_pFile.reset();
  Reset();
  return true;
}

uint64_t CMemMapFileStream::GetFileSize() {
  if (!ZT_CHECK_NOT_NULL(m_pFile)) return 0;
  return m_pFile->GetFileSize();
}

// ---------------------------------------------------------------------------------------------
// Producer side

bool CMemMapFileStream::ProduceData(void* pvData, uint32_t* pByteCount) {
  if (!ZT_CHECK_HANDED_IN(pByteCount)) return false;
  if (*pByteCount == 0) return true;
  if (!ZT_CHECK_NOT_NULL(m_pFile)) return false;
  if (!ZT_CHECK_HANDED_IN(pvData)) return false;
  if (!ZT_CHECK(!IsAnyBufferLocked())) return false;

  const uint64_t uiFileSize = m_pFile->GetFileSize();
  const uint64_t uiLeft = uiFileSize > m_uiProducerOffset ? uiFileSize - m_uiProducerOffset : 0;
  const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(*pByteCount, uiLeft));
  const uint32_t newMapSize = static_cast<uint32_t>(std::min<uint64_t>(uiLeft, kWindowSize));
  auto* pDest = static_cast<uint8_t*>(pvData);

  if (n >= newMapSize && !m_pFile->IsRangeInCurMap(m_uiProducerOffset, n)) {
    uint32_t left = n;
    while (left > 0) {
      const uint32_t windowSize =
          static_cast<uint32_t>(std::min<uint64_t>(uiFileSize - m_uiProducerOffset, kWindowSize));
      const void* pvSrcBuffer = m_pFile->CreateMap(m_uiProducerOffset, windowSize, false);
      if (!pvSrcBuffer) {
        zt_LogCreationFailed("pvSrcBuffer");
        return false;
      }
      const uint32_t copy = std::min(windowSize, left);
      std::memcpy(pDest, pvSrcBuffer, copy);
      m_uiProducerOffset += copy;
      pDest += copy;
      left -= copy;
    }
    *pByteCount = n;
    return true;
  }

  if (!m_pFile->IsRangeInCurMap(m_uiProducerOffset, n) && !m_pFile->CreateMap(m_uiProducerOffset, newMapSize, false)) {
    zt_LogCallFailed("m_pFile->CreateMap(m_uiProducerOffset, newMapSize)");
    return false;
  }
  const void* pvInputData = m_pFile->GetDataAtFileOffset(m_uiProducerOffset);
  if (!ZT_CHECK_NOT_NULL(pvInputData)) return false;
  std::memcpy(pDest, pvInputData, n);
  m_uiProducerOffset += n;
  *pByteCount = n;
  return true;
}

const void* CMemMapFileStream::LockProducerBuffer(uint32_t* pByteCount) {
  if (!ZT_CHECK_HANDED_IN(pByteCount)) return nullptr;
  if (!ZT_CHECK_NOT_NULL(m_pFile)) return nullptr;
  const uint32_t byteCount = *pByteCount;
  if (!ZT_CHECK(byteCount > 0)) return nullptr;
  if (!ZT_CHECK(!IsAnyBufferLocked())) return nullptr;

  uint32_t size = byteCount;
  if (!m_pFile->IsRangeInCurMap(m_uiProducerOffset, size)) {
    const uint64_t uiFileSize = m_pFile->GetFileSize();
    const uint64_t uiLeft = uiFileSize > m_uiProducerOffset ? uiFileSize - m_uiProducerOffset : 0;
    const uint32_t newMapSize = static_cast<uint32_t>(std::min<uint64_t>(std::max(size, kWindowSize), uiLeft));
    if (!m_pFile->CreateMap(m_uiProducerOffset, newMapSize, false)) {
      zt_LogCallFailed("m_pFile->CreateMap(m_uiProducerOffset, newMapSize)");
      return nullptr;
    }
    size = newMapSize;
  }
  const void* pvProducerBuffer = m_pFile->GetDataAtFileOffset(m_uiProducerOffset);
  if (!ZT_CHECK_NOT_NULL(pvProducerBuffer)) return nullptr;
  m_sizeProducerBuffer = size;
  *pByteCount = size;
  m_bProducerBufferLocked = true;
  return pvProducerBuffer;
}

bool CMemMapFileStream::UnlockProducerBuffer(uint32_t bytesProduced) {
  if (!ZT_CHECK(bytesProduced <= m_sizeProducerBuffer)) return false;
  m_uiProducerOffset += bytesProduced;
  m_sizeProducerBuffer = 0;
  m_bProducerBufferLocked = false;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Consumer side

bool CMemMapFileStream::ConsumeData(const void* pvData, uint32_t byteCount) {
  if (byteCount == 0) return true;
  if (!ZT_CHECK_NOT_NULL(m_pFile)) return false;
  if (!ZT_CHECK(m_pFile->IsWritable())) return false;
  if (!ZT_CHECK_HANDED_IN(pvData)) return false;
  if (!ZT_CHECK(!IsAnyBufferLocked())) return false;

  const bool bInWindow = m_pFile->IsRangeInCurMap(m_uiConsumerOffset, byteCount);
  if (byteCount < kWindowSize || bInWindow) {
    if (!bInWindow && !m_pFile->CreateMap(m_uiConsumerOffset, DEFAULT_MEMMAP_SIZE, true)) {
      zt_LogCallFailed("m_pFile->CreateMap(m_uiConsumerOffset, DEFAULT_MEMMAP_SIZE, true)");
      return false;
    }
    void* pvOutputData = m_pFile->GetDataAtFileOffset(m_uiConsumerOffset);
    if (!ZT_CHECK_NOT_NULL(pvOutputData)) return false;
    std::memcpy(pvOutputData, pvData, byteCount);
    m_uiConsumerOffset += byteCount;
    return true;
  }

  const auto* pSource = static_cast<const uint8_t*>(pvData);
  uint32_t left = byteCount;
  while (left > 0) {
    void* pvDstBuffer = m_pFile->CreateMap(m_uiConsumerOffset, DEFAULT_MEMMAP_SIZE, true);
    if (!pvDstBuffer) {
      zt_LogCreationFailed("pvDstBuffer");
      return false;
    }
    const uint32_t copy = std::min(left, kWindowSize);
    std::memcpy(pvDstBuffer, pSource, copy);
    m_uiConsumerOffset += copy;
    pSource += copy;
    left -= copy;
  }
  return true;
}

void* CMemMapFileStream::LockConsumerBuffer(uint32_t byteCount) {
  if (!ZT_CHECK_NOT_NULL(m_pFile)) return nullptr;
  if (!ZT_CHECK(m_pFile->IsWritable())) return nullptr;
  if (!ZT_CHECK(byteCount > 0)) return nullptr;
  if (!ZT_CHECK(!IsAnyBufferLocked())) return nullptr;
  if (!m_pFile->IsRangeInCurMap(m_uiConsumerOffset, byteCount) &&
      !m_pFile->CreateMap(m_uiConsumerOffset, std::max(byteCount, DEFAULT_MEMMAP_SIZE), true)) {
    zt_LogCallFailed("m_pFile->CreateMap(m_uiConsumerOffset, std::max(byteCount, DEFAULT_MEMMAP_SIZE), true)");
    return nullptr;
  }
  void* pvConsumerBuffer = m_pFile->GetDataAtFileOffset(m_uiConsumerOffset);
  if (!ZT_CHECK_NOT_NULL(pvConsumerBuffer)) return nullptr;
  m_bConsumerBufferLocked = true;
  m_sizeConsumerBuffer = byteCount;
  return pvConsumerBuffer;
}

bool CMemMapFileStream::UnlockConsumerBuffer(uint32_t bytesConsumed) {
  if (bytesConsumed > m_sizeConsumerBuffer) {
    zt_LogIsFalse("bytesConsumed <= m_sizeConsumerBuffer");
    ZT_LOG(g_LogSrc_ZTCommon, 1, "bytesConsumed=%u m_sizeConsumerBuffer=%u", bytesConsumed, m_sizeConsumerBuffer);
    return false;
  }
  m_uiConsumerOffset += bytesConsumed;
  m_sizeConsumerBuffer = 0;
  m_bConsumerBufferLocked = false;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Whole files through the data interfaces

bool CDataConsumer::ConsumeFile(const CZTString& rStrFilename, uint64_t* puiFileSize) {
  CMemMapFileStream input;
  if (!input.Open(rStrFilename, 0)) {
    zt_LogCallFailed("input.Open(rStrFilename)");
    return false;
  }
  if (puiFileSize) *puiFileSize = 0;
  if (!BufferedDataTransfer(&input, this, LOCK_PRODUCER_BUFFERS, 1024 * 1024, puiFileSize)) {
    zt_LogCallFailed("BufferedDataTransfer(&input, this, LOCK_PRODUCER_BUFFERS, 1024*1024, puiFileSize)");
    return false;
  }
  if (!input.Close()) {
    zt_LogCallFailed("input.Close()");
    return false;
  }
  return true;
}

bool CDataProducer::ProduceFile(const CZTString& rStrFilename, uint64_t* puiFileSize) {
  CMemMapFileStream output;
  if (!output.Open(rStrFilename, CMemMapFile::FLAG_WRITE_NEW_FILE)) {
    zt_LogCallFailed("output.Open(rStrFilename, CMemMapFile::FLAG_WRITE_NEW_FILE)");
    return false;
  }
  if (!BufferedDataTransfer(this, &output, LOCK_CONSUMER_BUFFERS, 1024 * 1024, puiFileSize)) {
    zt_LogCallFailed("BufferedDataTransfer(this, &output, LOCK_CONSUMER_BUFFERS, 1024*1024, puiFileSize)");
    return false;
  }
  if (!output.Close()) {
    zt_LogCallFailed("output.Close()");
    return false;
  }
  return true;
}
