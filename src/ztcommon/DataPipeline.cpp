#include "ztcommon/DataPipeline.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "ztcommon/ZTLogSources.h"

// ---------------------------------------------------------------------------------------------
// Scoped locks

CDataProducer::CBufferLock::CBufferLock(CDataProducer* pProducer, uint32_t sizeRequested)
    : m_pProducer(pProducer), m_sizeBuffer(sizeRequested) {
  if (!m_pProducer) return;
  m_pvBuffer = m_pProducer->LockProducerBuffer(&m_sizeBuffer);
  if (!m_pvBuffer) zt_LogCreationFailed("m_pvBuffer");
}

CDataProducer::CBufferLock::~CBufferLock() {
  if (m_pProducer && m_pvBuffer && !m_pProducer->UnlockProducerBuffer(m_bytesProduced))
    zt_LogCallFailed("m_pProducer->UnlockProducerBuffer(m_bytesProduced)");
}

CDataConsumer::CBufferLock::CBufferLock(CDataConsumer* pConsumer, uint32_t byteCount) : m_pConsumer(pConsumer) {
  if (!m_pConsumer) return;
  m_pvBuffer = m_pConsumer->LockConsumerBuffer(byteCount);
  if (!m_pvBuffer) zt_LogCreationFailed("m_pvBuffer");
}

CDataConsumer::CBufferLock::~CBufferLock() {
  if (m_pConsumer && m_pvBuffer && !m_pConsumer->UnlockConsumerBuffer(m_bytesConsumed))
    zt_LogCallFailed("m_pConsumer->UnlockConsumerBuffer(m_bytesConsumed)");
}

// ---------------------------------------------------------------------------------------------
// Strings

bool CDataConsumer::ConsumeString(const std::string& rStrValue) {
  // A longer string cannot be described by its count; writing it would corrupt the stream.
  if (!ZT_CHECK(rStrValue.size() <= UINT32_MAX)) return false;
  const uint32_t length = static_cast<uint32_t>(rStrValue.size());
  if (!ConsumeValue<uint32_t>(length)) {
    zt_LogCallFailed("ConsumeValue<uint32_t>(length)");
    return false;
  }
  if (length > 0 && !ConsumeData(rStrValue.c_str(), length * sizeof(char))) {
    zt_LogCallFailed("ConsumeData(rStrValue.c_str(), length * sizeof(char))");
    return false;
  }
  return true;
}

namespace {
// The bytes before the first NUL.
std::size_t LengthBeforeNul(const CZTString& str) {
  const void* pNul = std::memchr(str.data(), '\0', str.size());
  return pNul ? static_cast<std::size_t>(static_cast<const char*>(pNul) - str.data()) : str.size();
}
}  // namespace

bool CDataConsumer::ConsumeUTF8String(const CZTString& rStrValue) {
  const std::size_t nLength = LengthBeforeNul(rStrValue);
  if (!ZT_CHECK(nLength <= UINT32_MAX)) return false;
  const uint32_t uiByteCount = static_cast<uint32_t>(nLength);
  if (!ConsumeValue<uint32_t>(uiByteCount)) {
    zt_LogCallFailed("ConsumeValue<uint32_t>(uiByteCount)");
    return false;
  }
  if (uiByteCount > 0 && !ConsumeData(rStrValue.data(), uiByteCount)) {
    zt_LogCallFailed("ConsumeData(*toUTF8, uiByteCount)");
    return false;
  }
  return true;
}

bool CDataConsumer::ConsumeRawUTF8String(const CZTString& rStrValue) {
  const std::size_t nLength = LengthBeforeNul(rStrValue);
  if (nLength == 0) return true;
  if (!ZT_CHECK(nLength <= UINT32_MAX)) return false;
  const uint32_t uiByteCount = static_cast<uint32_t>(nLength);
  if (!ConsumeData(rStrValue.data(), uiByteCount)) {
    zt_LogCallFailed("ConsumeData(*toUTF8, uiByteCount)");
    return false;
  }
  return true;
}

bool CDataProducer::ProduceString(std::string* pStr) {
  if (!ZT_CHECK_HANDED_IN(pStr)) return false;
  uint32_t length = 0;
  if (!ProduceValue<uint32_t>(length)) {
    zt_LogCallFailed("ProduceValue<uint32_t>(length)");
    return false;
  }
  if (length == 0) {
    pStr->clear();
    return true;
  }
  const uint32_t readBufferSize = length;
  uint32_t lockedByteCount = readBufferSize;
  const void* pvProducerBuffer = LockProducerBuffer(&lockedByteCount);
  if (!pvProducerBuffer) {
    zt_LogCreationFailed("pvProducerBuffer");
    return false;
  }
  if (!ZT_CHECK(lockedByteCount >= readBufferSize)) {
    if (!UnlockProducerBuffer(0)) zt_LogCallFailed("UnlockProducerBuffer(0)");
    return false;
  }
  pStr->assign(static_cast<const char*>(pvProducerBuffer), readBufferSize);
  if (!UnlockProducerBuffer(readBufferSize)) {
    zt_LogCallFailed("UnlockProducerBuffer(readBufferSize)");
    return false;
  }
  return true;
}

bool CDataProducer::ProduceUTF8String(CZTString* pStr) {
  if (!ZT_CHECK_HANDED_IN(pStr)) return false;
  uint32_t uiByteCount = 0;
  if (!ProduceValue<uint32_t>(uiByteCount)) {
    zt_LogCallFailed("ProduceValue<uint32_t>(uiByteCount)");
    return false;
  }
  if (!ProduceUTF8String(pStr, uiByteCount)) {
    zt_LogCallFailed("ProduceUTF8String(rStrValue, uiByteCount)");
    return false;
  }
  return true;
}

bool CDataProducer::ProduceUTF8String(CZTString* pStr, uint32_t byteCount) {
  if (!ZT_CHECK_HANDED_IN(pStr)) return false;
  if (byteCount == 0) {
    pStr->clear();
    return true;
  }
  uint32_t lockedByteCount = byteCount;
  const void* pvProducerBuffer = LockProducerBuffer(&lockedByteCount);
  if (!pvProducerBuffer) {
    zt_LogCreationFailed("pvProducerBuffer");
    return false;
  }
  if (!ZT_CHECK(lockedByteCount >= byteCount) || !ZT_CHECK(byteCount <= INT32_MAX)) {
    if (!UnlockProducerBuffer(0)) zt_LogCallFailed("UnlockProducerBuffer(0)");
    return false;
  }
  *pStr = CZTString::FromUTF8(static_cast<const char*>(pvProducerBuffer), static_cast<int>(byteCount));
  if (!UnlockProducerBuffer(byteCount)) {
    zt_LogCallFailed("UnlockProducerBuffer(byteCount)");
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Simple-buffer bases

const void* CDataProducerWithSimpleBuffer::LockProducerBuffer(uint32_t* pByteCount) {
  if (!ZT_CHECK_HANDED_IN(pByteCount)) return nullptr;
  if (!ZT_CHECK(!IsProducerBufferLocked())) return nullptr;
  const uint32_t byteCount = *pByteCount;
  if (!ZT_CHECK(byteCount > 0)) return nullptr;

  const uint32_t remaining = m_producerBufferBytesRemaining;
  const uint64_t uiAvailable = GetBytesAvailable();
  if (m_pProducerBufferValidStart && remaining > 0) {
    if (remaining >= byteCount) {
      m_bProducerBufferLocked = true;
      return m_pProducerBufferValidStart;
    }
    const uint32_t newSize = uiAvailable >= byteCount - remaining ? byteCount : remaining + static_cast<uint32_t>(uiAvailable);
    std::unique_ptr<uint8_t[]> arrNewBuffer(new (std::nothrow) uint8_t[newSize]);
    if (!arrNewBuffer) {
      zt_LogCreationFailed("arrNewBuffer");
      return nullptr;
    }
    std::memcpy(arrNewBuffer.get(), m_pProducerBufferValidStart, remaining);
    m_arrProducerBuffer = std::move(arrNewBuffer);
    m_sizeProducerBuffer = newSize;
    m_pProducerBufferValidStart = m_arrProducerBuffer.get();
    uint32_t more = newSize - remaining;
    if (more > 0 && !ProduceData(m_pProducerBufferValidStart + m_producerBufferBytesRemaining, &more)) {
      zt_LogCallFailed("ProduceData(m_pProducerBufferValidStart + m_producerBufferBytesRemaining, &byteCount)");
      return nullptr;
    }
    m_producerBufferBytesRemaining = remaining + more;
    *pByteCount = m_producerBufferBytesRemaining;
    m_bProducerBufferLocked = true;
    return m_arrProducerBuffer.get();
  }

  const uint32_t wanted = static_cast<uint32_t>(std::min<uint64_t>(byteCount, uiAvailable));
  if (!m_arrProducerBuffer || m_sizeProducerBuffer < wanted) {
    const uint32_t newSize = std::max<uint32_t>(wanted, 1);
    m_arrProducerBuffer.reset(new (std::nothrow) uint8_t[newSize]);
    if (!m_arrProducerBuffer) {
      m_sizeProducerBuffer = 0;
      m_pProducerBufferValidStart = nullptr;
      m_producerBufferBytesRemaining = 0;
      zt_LogCreationFailed("m_arrProducerBuffer");
      return nullptr;
    }
    m_sizeProducerBuffer = newSize;
  }
  *pByteCount = wanted;
  if (wanted > 0 && !ProduceData(m_arrProducerBuffer.get(), pByteCount)) {
    zt_LogCallFailed("ProduceData(m_arrProducerBuffer.get(), pByteCount)");
    return nullptr;
  }
  m_pProducerBufferValidStart = m_arrProducerBuffer.get();
  m_producerBufferBytesRemaining = *pByteCount;
  m_bProducerBufferLocked = true;
  return m_arrProducerBuffer.get();
}

bool CDataProducerWithSimpleBuffer::UnlockProducerBuffer(uint32_t bytesProduced) {
  if (!ZT_CHECK(IsProducerBufferLocked())) return false;
  if (!ZT_CHECK_NOT_NULL(m_arrProducerBuffer)) return false;
  if (!ZT_CHECK(bytesProduced <= m_producerBufferBytesRemaining)) return false;
  m_producerBufferBytesRemaining -= bytesProduced;
  m_pProducerBufferValidStart += bytesProduced;
  m_bProducerBufferLocked = false;
  return true;
}

void* CDataConsumerWithSimpleBuffer::LockConsumerBuffer(uint32_t byteCount) {
  if (!ZT_CHECK(byteCount > 0)) return nullptr;
  if (!ZT_CHECK(!IsConsumerBufferLocked())) return nullptr;
  if (!m_arrConsumerBuffer || m_sizeLastConsumerBuffer < byteCount) {
    m_arrConsumerBuffer.reset(new (std::nothrow) uint8_t[byteCount]);
    if (!m_arrConsumerBuffer) {
      m_sizeLastConsumerBuffer = 0;
      zt_LogCreationFailed("m_arrConsumerBuffer");
      return nullptr;
    }
    m_sizeLastConsumerBuffer = byteCount;
  }
  m_bConsumerBufferLocked = true;
  return m_arrConsumerBuffer.get();
}

bool CDataConsumerWithSimpleBuffer::UnlockConsumerBuffer(uint32_t bytesConsumed) {
  if (!ZT_CHECK(IsConsumerBufferLocked())) return false;
  if (!ZT_CHECK_NOT_NULL(m_arrConsumerBuffer)) return false;
  if (!ZT_CHECK(bytesConsumed <= m_sizeLastConsumerBuffer)) return false;
  m_bConsumerBufferLocked = false;
  if (!ConsumeData(m_arrConsumerBuffer.get(), bytesConsumed)) {
    zt_LogCallFailed("ConsumeData(m_arrConsumerBuffer.get(), bytesConsumed)");
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Transfer

namespace {
uint32_t NextChunk(uint64_t uiLimit, uint64_t uiMoved, uint32_t uiBufferSize) {
  if (uiLimit != 0 && uiLimit - uiMoved < uiBufferSize) return static_cast<uint32_t>(uiLimit - uiMoved);
  return uiBufferSize;
}
}  // namespace

bool BufferedDataTransfer_LockProducerBuffers(CDataProducer* pProducer, CDataConsumer* pConsumer,
                                              uint32_t uiBufferSize, uint64_t* puiTotal) {
  if (!ZT_CHECK_HANDED_IN(pProducer)) return false;
  if (!ZT_CHECK_HANDED_IN(pConsumer)) return false;
  const uint64_t uiLimit = puiTotal ? *puiTotal : 0;
  uint64_t uiMoved = 0;
  while (pProducer->HasMoreData()) {
    if (uiLimit != 0 && uiMoved >= uiLimit) break;
    const uint32_t chunk = NextChunk(uiLimit, uiMoved, uiBufferSize);
    CDataProducer::CBufferLock lock(pProducer, chunk);
    const void* pvInputBuffer = lock.GetBuffer();
    if (!ZT_CHECK_NOT_NULL(pvInputBuffer)) return false;
    // A producer may lend more than asked; taking only the chunk keeps the limit exact and leaves
    // the rest with the producer.
    const uint32_t sizeThisbuffer = std::min(lock.GetBufferSize(), chunk);
    if (sizeThisbuffer == 0) {
      // Nothing came although the producer claimed more: stop instead of asking for ever.
      if (!pProducer->HasMoreData()) break;
      zt_LogIsFalse("sizeThisbuffer > 0");
      return false;
    }
    if (!pConsumer->ConsumeData(pvInputBuffer, sizeThisbuffer)) {
      zt_LogCallFailed("pConsumer->ConsumeData(pvInputBuffer, sizeThisbuffer)");
      return false;
    }
    lock.AddBytesProduced(sizeThisbuffer);
    uiMoved += sizeThisbuffer;
  }
  if (puiTotal) *puiTotal = uiMoved;
  return true;
}

bool BufferedDataTransfer_LockConsumerBuffers(CDataProducer* pProducer, CDataConsumer* pConsumer,
                                              uint32_t uiBufferSize, uint64_t* puiTotal) {
  if (!ZT_CHECK_HANDED_IN(pProducer)) return false;
  if (!ZT_CHECK_HANDED_IN(pConsumer)) return false;
  const uint64_t uiLimit = puiTotal ? *puiTotal : 0;
  uint64_t uiMoved = 0;
  while (pProducer->HasMoreData()) {
    if (uiLimit != 0 && uiMoved >= uiLimit) break;
    const uint32_t chunk = NextChunk(uiLimit, uiMoved, uiBufferSize);
    CDataConsumer::CBufferLock lock(pConsumer, chunk);
    void* pvOutputBuffer = lock.GetBuffer();
    if (!ZT_CHECK_NOT_NULL(pvOutputBuffer)) return false;
    uint32_t bytesProduced = chunk;
    if (!pProducer->ProduceData(pvOutputBuffer, &bytesProduced)) {
      zt_LogCallFailed("pProducer->ProduceData(pvOutputBuffer, &bytesProduced)");
      return false;
    }
    // A producer that delivers more than the buffer holds has already written past it.
    if (!ZT_CHECK(bytesProduced <= chunk)) return false;
    if (bytesProduced == 0) {
      if (!pProducer->HasMoreData()) break;
      zt_LogIsFalse("bytesProduced > 0");
      return false;
    }
    lock.AddBytesConsumed(bytesProduced);
    uiMoved += bytesProduced;
  }
  if (puiTotal) *puiTotal = uiMoved;
  return true;
}

bool BufferedDataTransfer(CDataProducer* pProducer, CDataConsumer* pConsumer, int32_t behavior,
                          uint32_t uiBufferSize, uint64_t* puiTotal) {
  switch (behavior) {
    case LOCK_PRODUCER_BUFFERS:
      return BufferedDataTransfer_LockProducerBuffers(pProducer, pConsumer, uiBufferSize, puiTotal);
    case LOCK_CONSUMER_BUFFERS:
      return BufferedDataTransfer_LockConsumerBuffers(pProducer, pConsumer, uiBufferSize, puiTotal);
    default:
      ZT_LOG(g_LogSrc_ZTCommon, 1, "Invalid buffer behavior %d", behavior);
      return false;
  }
}
