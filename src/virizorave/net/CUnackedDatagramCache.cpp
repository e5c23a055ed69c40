#include "virizorave/net/CUnackedDatagramCache.h"

#include <cstring>
#include <new>

#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {

using byte = uint8_t;

uint32_t NextID(uint32_t uiID) { return (uiID + 1) & CUnackedDatagramCache::DATAGRAM_ID_MASK; }

}  // namespace

// The ring's bytes stay unset (no per-connection clearing of a megabyte); only its address is taken.
CUnackedDatagramCache::CUnackedDatagramCache() {
  m_pAck = m_pWrite = m_arrRingBuffer.data();
  m_pRingBufferEnd = m_pAck + RING_BUFFER_SIZE;
}

CUnackedDatagramCache::~CUnackedDatagramCache() {
  // A resend left unfinished must not keep the external blocks alive.
  m_pRead = nullptr;
  if (m_pAck != m_pWrite && !AcknowledgeDatagrams(m_uiLastDatagramID))
    zt_LogCallFailed("AcknowledgeDatagrams(m_uiLastDatagramID)");
  if (m_nExternalAllocs != m_nExternalFrees) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_WARN, "Alloc/Free mismatch for external buffers:");
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_WARN, "# Alloc: %d", m_nExternalAllocs);
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_WARN, "# Freed: %d", m_nExternalFrees);
  }
}

// --- Ring primitives ----------------------------------------------------------------------------

std::size_t CUnackedDatagramCache::BytesAheadOf(const uint8_t* pBuffer) const {
  if (pBuffer <= m_pWrite) return static_cast<std::size_t>(m_pWrite - pBuffer);
  return RING_BUFFER_SIZE - static_cast<std::size_t>(pBuffer - m_pWrite);
}

std::size_t CUnackedDatagramCache::GetByteCount() const { return BytesAheadOf(m_pAck); }

uint8_t* CUnackedDatagramCache::Advanced(uint8_t* pBuffer, std::size_t nByteCount) const {
  const std::size_t nLeft = static_cast<std::size_t>(m_pRingBufferEnd - pBuffer);
  if (nByteCount >= nLeft) return const_cast<uint8_t*>(m_arrRingBuffer.data()) + (nByteCount - nLeft);
  return pBuffer + nByteCount;
}

bool CUnackedDatagramCache::RingBufferHasBytesToRead(const uint8_t* pBuffer, std::size_t nByteCount) const {
  if (!ZT_CHECK_HANDED_IN(pBuffer)) return false;
  if (!ZT_CHECK(pBuffer >= m_arrRingBuffer.data())) return false;
  if (!ZT_CHECK(pBuffer < m_pRingBufferEnd)) return false;
  return BytesAheadOf(pBuffer) >= nByteCount;
}

bool CUnackedDatagramCache::WriteToRingBuffer(const void* pvData, std::size_t nByteCount) {
  if (!ZT_CHECK_HANDED_IN(pvData)) return false;
  if (!ZT_CHECK_AS(HasSpaceFor(nByteCount), "HasSpaceFor(byteCount)")) return false;
  const std::size_t nLeft = static_cast<std::size_t>(m_pRingBufferEnd - m_pWrite);
  const std::size_t nFirst = nByteCount < nLeft ? nByteCount : nLeft;
  std::memcpy(m_pWrite, pvData, nFirst);
  std::memcpy(m_arrRingBuffer.data(), static_cast<const byte*>(pvData) + nFirst, nByteCount - nFirst);
  m_pWrite = Advanced(m_pWrite, nByteCount);
  return true;
}

bool CUnackedDatagramCache::ReadFromRingBuffer(const uint8_t* pBuffer, void* pvData, std::size_t nByteCount) const {
  if (!ZT_CHECK_HANDED_IN(pBuffer)) return false;
  if (!ZT_CHECK_HANDED_IN(pvData)) return false;
  if (!ZT_CHECK_AS(RingBufferHasBytesToRead(pBuffer, nByteCount), "RingBufferHasBytesToRead(pBuffer, byteCount)"))
    return false;
  const std::size_t nLeft = static_cast<std::size_t>(m_pRingBufferEnd - pBuffer);
  const std::size_t nFirst = nByteCount < nLeft ? nByteCount : nLeft;
  std::memcpy(pvData, pBuffer, nFirst);
  std::memcpy(static_cast<byte*>(pvData) + nFirst, m_arrRingBuffer.data(), nByteCount - nFirst);
  return true;
}

bool CUnackedDatagramCache::AdvanceRingBufferPointer(uint8_t** ppBuffer, std::size_t nByteCount) const {
  if (!ZT_CHECK_HANDED_IN(ppBuffer)) return false;
  if (!ZT_CHECK_NOT_NULL_AS(*ppBuffer, "*ppBuffer")) return false;
  if (!ZT_CHECK_AS(RingBufferHasBytesToRead(*ppBuffer, nByteCount), "RingBufferHasBytesToRead(*ppBuffer, byteCount)"))
    return false;
  *ppBuffer = Advanced(*ppBuffer, nByteCount);
  return true;
}

bool CUnackedDatagramCache::DiscardRingBufferData(std::size_t nByteCount) {
  if (!ZT_CHECK_AS(nByteCount <= GetByteCount(), "byteCount <= GetByteCount()")) return false;
  const std::size_t nBefore = static_cast<std::size_t>(m_pWrite - m_arrRingBuffer.data());
  m_pWrite = nByteCount <= nBefore ? m_pWrite - nByteCount : m_pRingBufferEnd - (nByteCount - nBefore);
  return true;
}

// --- Datagrams ----------------------------------------------------------------------------------

bool CUnackedDatagramCache::HasSpaceForDatagram(uint32_t uiSize) const {
  if (uiSize > MAX_INLINE_DATAGRAM_SIZE) return HasSpaceFor(sizeof(DatagramHeader) + sizeof(byte*));
  return HasSpaceFor(std::size_t{uiSize} + sizeof(DatagramHeader));
}

void CUnackedDatagramCache::SplitBody(uint8_t* pBody, uint32_t uiSize, void** ppvBody1, uint32_t* puiBody1Size,
                                      void** ppvBody2) const {
  if (uiSize == 0) {
    *ppvBody1 = nullptr;
    *puiBody1Size = 0;
    *ppvBody2 = nullptr;
    return;
  }
  const std::size_t nLeft = static_cast<std::size_t>(m_pRingBufferEnd - pBody);
  *ppvBody1 = pBody;
  if (uiSize <= nLeft) {
    *puiBody1Size = uiSize;
    *ppvBody2 = nullptr;
  } else {
    *puiBody1Size = static_cast<uint32_t>(nLeft);
    *ppvBody2 = const_cast<uint8_t*>(m_arrRingBuffer.data());
  }
}

bool CUnackedDatagramCache::WriteDatagram(uint32_t uiDatagramID, uint32_t uiType, uint32_t uiSize, void** ppvBody1,
                                          uint32_t* puiBody1Size, void** ppvBody2) {
  if (IsReading()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to start writing a datagram while reading datagrams.");
    return false;
  }
  if (!ZT_CHECK_HANDED_IN(ppvBody1) || !ZT_CHECK_HANDED_IN(puiBody1Size) || !ZT_CHECK_HANDED_IN(ppvBody2))
    return false;
  if (m_uiLastDatagramID != INVALID_DATAGRAM_ID && uiDatagramID != NextID(m_uiLastDatagramID)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Expected datagram %u, but passed in %u", NextID(m_uiLastDatagramID),
           uiDatagramID);
    return false;
  }

  const bool bExternal = uiSize > MAX_INLINE_DATAGRAM_SIZE;
  // The whole record is checked before anything is allocated or written, so that a full ring
  // neither leaks a block nor keeps a header without its payload.
  const std::size_t nRecord = sizeof(DatagramHeader) + (bExternal ? sizeof(byte*) : std::size_t{uiSize});
  if (!HasSpaceFor(nRecord)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Need %d bytes to write datagram, but only %d bytes remain in buffer.",
           static_cast<int>(nRecord), static_cast<int>(GetFreeByteCount()));
    return false;
  }

  const DatagramHeader objHeader{bExternal ? DATAGRAM_STORAGE_EXTERNAL : DATAGRAM_STORAGE_INLINE, uiDatagramID, uiType,
                                 uiSize};
  if (bExternal) {
    byte* arrExternalBuffer = new (std::nothrow) byte[uiSize];
    if (!arrExternalBuffer) {
      zt_LogCreationFailed("arrExternalBuffer");
      return false;
    }
    ++m_nExternalAllocs;
    if (!WriteToRingBuffer(&objHeader, sizeof(objHeader))) {
      zt_LogCallFailed("WriteToRingBuffer(&objHeader, sizeof(objHeader))");
      return false;
    }
    if (!WriteToRingBuffer(&arrExternalBuffer, sizeof(arrExternalBuffer))) {
      zt_LogCallFailed("WriteToRingBuffer(&arrExternalBuffer, sizeof(arrExternalBuffer))");
      return false;
    }
    *ppvBody1 = arrExternalBuffer;
    *puiBody1Size = uiSize;
    *ppvBody2 = nullptr;
  } else {
    if (!WriteToRingBuffer(&objHeader, sizeof(objHeader))) {
      zt_LogCallFailed("WriteToRingBuffer(&objHeader, sizeof(objHeader))");
      return false;
    }
    SplitBody(m_pWrite, uiSize, ppvBody1, puiBody1Size, ppvBody2);
    m_pWrite = Advanced(m_pWrite, uiSize);
  }
  if (m_uiFirstDatagramID == INVALID_DATAGRAM_ID) m_uiFirstDatagramID = uiDatagramID;
  m_uiLastDatagramID = uiDatagramID;
  return true;
}

bool CUnackedDatagramCache::AcknowledgeDatagrams(uint32_t uiDatagramID) {
  if (!ZT_CHECK(!IsReading())) return false;
  if (m_pAck == m_pWrite) return true;
  if (m_uiFirstDatagramID == INVALID_DATAGRAM_ID || m_uiLastDatagramID == INVALID_DATAGRAM_ID) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Cache contains no datagrams.  Unable to acknowledge up to datagram %u",
           uiDatagramID);
    return false;
  }
  const bool bInRange = m_uiFirstDatagramID <= m_uiLastDatagramID
                            ? (uiDatagramID >= m_uiFirstDatagramID && uiDatagramID <= m_uiLastDatagramID)
                            : (uiDatagramID >= m_uiFirstDatagramID || uiDatagramID <= m_uiLastDatagramID);
  if (!bInRange) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Cache contains datagrams %u-%u.  Unable to acknowledge up to datagram %u",
           m_uiFirstDatagramID, m_uiLastDatagramID, uiDatagramID);
    return false;
  }

  uint32_t uiLastDropped = INVALID_DATAGRAM_ID;
  while (m_pAck != m_pWrite) {
    DatagramHeader objHeader{};
    if (!ReadFromRingBuffer(m_pAck, &objHeader, sizeof(objHeader))) {
      zt_LogCallFailed("ReadFromRingBuffer(m_pAck, &objHeader, sizeof(objHeader))");
      return false;
    }
    if (!ZT_CHECK(objHeader.m_uiDatagramID == m_uiFirstDatagramID)) return false;
    if (objHeader.m_uiDatagramID == NextID(uiDatagramID)) return true;
    if (objHeader.m_eStorage == DATAGRAM_STORAGE_INLINE) {
      if (!AdvanceRingBufferPointer(&m_pAck, sizeof(objHeader) + objHeader.m_uiSize)) {
        zt_LogCallFailed("AdvanceRingBufferPointer(&m_pAck, sizeof(objHeader) + objHeader.m_uiSize)");
        return false;
      }
    } else if (objHeader.m_eStorage == DATAGRAM_STORAGE_EXTERNAL) {
      if (!AdvanceRingBufferPointer(&m_pAck, sizeof(objHeader))) {
        zt_LogCallFailed("AdvanceRingBufferPointer(&m_pAck, sizeof(objHeader))");
        return false;
      }
      byte* pExternalBuffer = nullptr;
      if (!ReadFromRingBuffer(m_pAck, &pExternalBuffer, sizeof(byte*))) {
        zt_LogCallFailed("ReadFromRingBuffer(m_pAck, &pExternalBuffer, sizeof(byte*))");
        return false;
      }
      delete[] pExternalBuffer;
      ++m_nExternalFrees;
      if (!AdvanceRingBufferPointer(&m_pAck, sizeof(byte*))) {
        zt_LogCallFailed("AdvanceRingBufferPointer(&m_pAck, sizeof(byte*))");
        return false;
      }
    } else {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Found unexpected datagram storage method %d for datagram %d",
             static_cast<int>(objHeader.m_eStorage), static_cast<int>(objHeader.m_uiDatagramID));
      return false;
    }
    uiLastDropped = objHeader.m_uiDatagramID;
    m_uiFirstDatagramID = NextID(m_uiFirstDatagramID);
  }
  m_uiFirstDatagramID = INVALID_DATAGRAM_ID;
  m_uiLastDatagramID = INVALID_DATAGRAM_ID;
  if (uiLastDropped == uiDatagramID) return true;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Acknowledged all datagrams, but never found %d",
         static_cast<int>(uiDatagramID));
  return false;
}

bool CUnackedDatagramCache::StartReading(uint32_t uiMaxDatagramIDAlreadyRead) {
  if (!ZT_CHECK(!IsReading())) return false;
  if (NextID(uiMaxDatagramIDAlreadyRead) != m_uiFirstDatagramID && !AcknowledgeDatagrams(uiMaxDatagramIDAlreadyRead)) {
    zt_LogCallFailed("AcknowledgeDatagrams(uiMaxDatagramIDAlreadyRead)");
    return false;
  }
  m_pRead = m_pAck;
  return true;
}

bool CUnackedDatagramCache::ReadDatagram(DatagramHeader* pHeader, void** ppvBody1, uint32_t* puiBody1Size,
                                         void** ppvBody2) {
  if (!ZT_CHECK_HANDED_IN(pHeader) || !ZT_CHECK_HANDED_IN(ppvBody1) || !ZT_CHECK_HANDED_IN(puiBody1Size) ||
      !ZT_CHECK_HANDED_IN(ppvBody2))
    return false;
  if (!ZT_CHECK(IsReading())) return false;
  byte* pRead = m_pRead;
  if (!ReadFromRingBuffer(pRead, pHeader, sizeof(DatagramHeader))) {
    zt_LogCallFailed("ReadFromRingBuffer(pRead, pHeader, sizeof(DatagramHeader))");
    return false;
  }
  if (!AdvanceRingBufferPointer(&pRead, sizeof(DatagramHeader))) {
    zt_LogCallFailed("AdvanceRingBufferPointer(&pRead, sizeof(DatagramHeader))");
    return false;
  }
  if (pHeader->m_eStorage == DATAGRAM_STORAGE_INLINE) {
    if (!ZT_CHECK_AS(RingBufferHasBytesToRead(pRead, pHeader->m_uiSize),
                     "RingBufferHasBytesToRead(pRead, pHeader->m_uiSize)"))
      return false;
    SplitBody(pRead, pHeader->m_uiSize, ppvBody1, puiBody1Size, ppvBody2);
    return true;
  }
  if (pHeader->m_eStorage == DATAGRAM_STORAGE_EXTERNAL) {
    byte* arrExternalBuffer = nullptr;
    if (!ReadFromRingBuffer(pRead, &arrExternalBuffer, sizeof(byte*))) {
      zt_LogCallFailed("ReadFromRingBuffer(pRead, &arrExternalBuffer, sizeof(byte*))");
      return false;
    }
    *ppvBody1 = arrExternalBuffer;
    *puiBody1Size = pHeader->m_uiSize;
    *ppvBody2 = nullptr;
    return true;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Found unexpected datagram storage method %d for datagram %d",
         static_cast<int>(pHeader->m_eStorage), static_cast<int>(pHeader->m_uiDatagramID));
  return false;
}

bool CUnackedDatagramCache::AdvanceReadPointerByOneDatagram() {
  if (!ZT_CHECK(IsReading())) return false;
  DatagramHeader objHeader{};
  if (!ReadFromRingBuffer(m_pRead, &objHeader, sizeof(DatagramHeader))) {
    zt_LogCallFailed("ReadFromRingBuffer(m_pRead, &objHeader, sizeof(DatagramHeader))");
    return false;
  }
  if (!AdvanceRingBufferPointer(&m_pRead, sizeof(DatagramHeader))) {
    zt_LogCallFailed("AdvanceRingBufferPointer(&m_pRead, sizeof(DatagramHeader))");
    return false;
  }
  if (objHeader.m_eStorage == DATAGRAM_STORAGE_INLINE) {
    if (!ZT_CHECK_AS(RingBufferHasBytesToRead(m_pRead, objHeader.m_uiSize),
                     "RingBufferHasBytesToRead(m_pRead, objHeader.m_uiSize)"))
      return false;
    if (!AdvanceRingBufferPointer(&m_pRead, objHeader.m_uiSize)) {
      zt_LogCallFailed("AdvanceRingBufferPointer(&m_pRead, objHeader.m_uiSize)");
      return false;
    }
    return true;
  }
  if (objHeader.m_eStorage == DATAGRAM_STORAGE_EXTERNAL) {
    if (!AdvanceRingBufferPointer(&m_pRead, sizeof(byte*))) {
      zt_LogCallFailed("AdvanceRingBufferPointer(&m_pRead, sizeof(byte*))");
      return false;
    }
    return true;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Found unexpected datagram storage method %d for datagram %d",
         static_cast<int>(objHeader.m_eStorage), static_cast<int>(objHeader.m_uiDatagramID));
  return false;
}

bool CUnackedDatagramCache::FinishReading() {
  m_pRead = nullptr;
  return true;
}
