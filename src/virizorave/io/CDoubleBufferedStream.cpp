#include "virizorave/io/CDoubleBufferedStream.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <new>
#include <thread>

#include "ztcommon/CMemPool.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {

using Header = CDoubleBufferedStream::DatagramHeader;

// Shared by every stream of the process and never destroyed: buffers of static streams may give
// their blocks back during exit.
CMemPool& StreamBuffersPool() {
  static CMemPool* s_pPool = new CMemPool("Stream Buffers");
  return *s_pPool;
}

uint8_t* AllocBlock(std::size_t nBytes) {
  try {
    return static_cast<uint8_t*>(StreamBuffersPool().Alloc(nBytes));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

constexpr std::size_t kThrowawaySize = 1024;
// One scratch block per consuming thread: the skipped bytes are never looked at.
thread_local uint8_t s_ucThrowaway[kThrowawaySize];

}  // namespace

// ---- CBuffer

CDoubleBufferedStream::CBuffer::~CBuffer() {
  if (uint8_t* pb = m_pbBegin.load()) StreamBuffersPool().Free(pb);
}

bool CDoubleBufferedStream::CBuffer::Init(std::size_t baseSize) {
  if (!ZT_CHECK(baseSize > 0)) return false;
  if (!ZT_CHECK_AS(m_pbBegin.load() == nullptr, "m_pbBegin == 0")) return false;
  uint8_t* pb = AllocBlock(baseSize);
  if (!pb) {
    zt_LogCreationFailed("m_pbBegin");
    return false;
  }
  m_pbBegin = pb;
  m_pbEnd = pb + baseSize;
  m_pbWrite = pb;
  m_pbRead = pb;
  return true;
}

void CDoubleBufferedStream::CBuffer::Reset() {
  m_pbRead = m_pbBegin.load();
  m_pbWrite = m_pbBegin.load();
}

bool CDoubleBufferedStream::CBuffer::WriteData(const void* pvData, std::size_t length) {
  if (length == 0) return true;
  if (!ZT_CHECK_HANDED_IN(pvData)) return false;
  if (!ZT_CHECK_NOT_NULL_AS(m_pbBegin.load(), "m_pbBegin")) return false;
  if (!ZT_CHECK(m_pbRead == m_pbBegin)) return false;
  const std::size_t nWritten = GetBytesWritten();
  std::size_t availableSpace = static_cast<std::size_t>(m_pbEnd.load() - m_pbWrite.load());
  if (availableSpace < length) {
    // A length no block could hold is refused before the growth arithmetic can wrap.
    if (!ZT_CHECK(length <= SIZE_MAX / 4 - nWritten)) return false;
    const std::size_t nOldCapacity = GetCapacity();
    std::size_t nNewCapacity = nOldCapacity;
    while (nNewCapacity < nWritten + length) nNewCapacity += nNewCapacity < kGrowthStep ? nNewCapacity : kGrowthStep;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO,
           "Resizing buffer 0x%016" PRIXPTR " from stream 0x%016" PRIXPTR " ('%s') from %d MB to %d MB",
           reinterpret_cast<uintptr_t>(this), reinterpret_cast<uintptr_t>(m_pOwner),
           m_pOwner ? m_pOwner->GetName().c_str() : "", static_cast<int>(nOldCapacity >> 20),
           static_cast<int>(nNewCapacity >> 20));
    uint8_t* pbNewBlock = AllocBlock(nNewCapacity);
    if (!pbNewBlock) {
      zt_LogCreationFailed("pbNewBlock");
      return false;
    }
    uint8_t* pbOld = m_pbBegin.load();
    if (nWritten) std::memcpy(pbNewBlock, pbOld, nWritten);
    StreamBuffersPool().Free(pbOld);
    m_pbBegin = pbNewBlock;
    m_pbEnd = pbNewBlock + nNewCapacity;
    m_pbRead = pbNewBlock;
    m_pbWrite = pbNewBlock + nWritten;
    availableSpace = nNewCapacity - nWritten;
  }
  if (!ZT_CHECK(availableSpace >= length)) return false;
  std::memcpy(m_pbWrite.load(), pvData, length);
  m_pbWrite = m_pbWrite.load() + length;
  return true;
}

bool CDoubleBufferedStream::CBuffer::OverwriteData(std::size_t offset, const void* pvData, std::size_t length) {
  if (!ZT_CHECK_HANDED_IN(pvData)) return false;
  if (!ZT_CHECK_NOT_NULL_AS(m_pbBegin.load(), "m_pbBegin")) return false;
  if (!ZT_CHECK_AS(offset <= GetBytesWritten() && length <= GetBytesWritten() - offset,
                   "pbWrite + length <= m_pbWrite"))
    return false;
  if (length) std::memcpy(m_pbBegin.load() + offset, pvData, length);
  return true;
}

bool CDoubleBufferedStream::CBuffer::DiscardData(std::size_t length) {
  if (!ZT_CHECK_NOT_NULL_AS(m_pbWrite.load(), "m_pbWrite")) return false;
  if (!ZT_CHECK_AS(length <= GetBytesWritten(), "pbNewWrite >= m_pbBegin")) return false;
  m_pbWrite = m_pbWrite.load() - length;
  return true;
}

bool CDoubleBufferedStream::CBuffer::PeekData(void* pvData, std::size_t length) const {
  if (!ZT_CHECK_NOT_NULL_AS(m_pbRead.load(), "m_pbRead")) return false;
  if (GetBytesLeftToRead() < length) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Asked for %zu bytes, only have %zu available.", length,
           GetBytesLeftToRead());
    return false;
  }
  if (length) std::memcpy(pvData, m_pbRead.load(), length);
  return true;
}

bool CDoubleBufferedStream::CBuffer::ReadData(void* pvData, std::size_t length) {
  if (!PeekData(pvData, length)) return false;
  m_pbRead = m_pbRead.load() + length;
  if (m_pbRead.load() == m_pbWrite.load()) Reset();
  return true;
}

// ---- The stream, producer side

CDoubleBufferedStream::CDoubleBufferedStream(std::size_t baseSize, uint32_t uiWriteLimit, const char* szName,
                                             const zt::IClock& rClock)
    : m_strName(szName ? szName : ""),
      m_rClock(rClock),
      m_aBuffers{CBuffer(this), CBuffer(this)},
      m_uiWriteLimit(uiWriteLimit) {
  if (!m_aBuffers[0].Init(baseSize)) zt_LogCallFailed("m_aBuffers[0].Init(baseSize)");
  if (!m_aBuffers[1].Init(baseSize)) zt_LogCallFailed("m_aBuffers[1].Init(baseSize)");
}

std::string CDoubleBufferedStream::GetName() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_strName;
}

void CDoubleBufferedStream::SetName(const char* szName) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_strName = szName ? szName : "";
}

void CDoubleBufferedStream::SetWriteState(EWriteState eState) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_eWriteState = eState;
  }
  if (eState == WRITE_STATE_BETWEEN_DATAGRAMS) SwapBuffersIfReady();
}

void CDoubleBufferedStream::SwapBuffersIfReady() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_eWriteState != WRITE_STATE_BETWEEN_DATAGRAMS || !GetReadBuffer().IsEmptyAndReset()) return;
  const int32_t nOldWrite = m_nWriteBuffer.load();
  m_nWriteBuffer.store(m_nReadBuffer.load());
  m_nReadBuffer.store(nOldWrite);
  m_nSwaps.fetch_add(1);
}

void CDoubleBufferedStream::PauseAtWriteLimit() {
  // The pause is counted only once its start is read: whoever sees the count may move the clock.
  const zt::IClock::Micros start = m_rClock.Now();
  m_nWriteLimitPauses.fetch_add(1);
  // Short real sleeps, so that a clock moved by hand ends the pause promptly.
  for (zt::IClock::Micros elapsed{0}; (elapsed = m_rClock.Now() - start) < kWriteLimitPause;)
    std::this_thread::sleep_for(std::min(kWriteLimitPause - elapsed, zt::IClock::Micros(1000)));
}

bool CDoubleBufferedStream::WriteDatagram(uint32_t uiType, PFWriteDatagram pfWriteDatagram, void* pvUserData) {
  if (!ZT_CHECK_HANDED_IN(pfWriteDatagram)) return false;
  if (!ZT_CHECK(m_eWriteState == WRITE_STATE_BETWEEN_DATAGRAMS)) return false;
  SetWriteState(WRITE_STATE_WRITING_HEADER);
  for (int nPass = 0;; ++nPass) {
    const uint32_t uiLimit = m_uiWriteLimit.load();
    if (uiLimit == 0 || GetWriteBuffer().GetBytesWritten() < uiLimit) break;
    SetWriteState(WRITE_STATE_BETWEEN_DATAGRAMS);
    // The first pass only lets the consumer swap.
    if (nPass > 0) PauseAtWriteLimit();
    SetWriteState(WRITE_STATE_WRITING_HEADER);
  }

  CBuffer& rWriteBuffer = GetWriteBuffer();
  const std::size_t uiDatagramHeaderOffset = rWriteBuffer.GetBytesWritten();
  Header objHeader{uiType, 0};
  bool bDone = rWriteBuffer.WriteValue<Header>(objHeader);
  if (!bDone) zt_LogCallFailed("rWriteBuffer.WriteValue<DatagramHeader>(objHeader)");
  if (bDone) {
    SetWriteState(WRITE_STATE_WRITING_BODY);
    const std::size_t nBodyStart = rWriteBuffer.GetBytesWritten();
    bDone = pfWriteDatagram(&rWriteBuffer, pvUserData);
    if (!bDone) zt_LogCallFailed("pfWriteDatagram(&rWriteBuffer, pvUserData)");
    if (bDone) {
      const std::size_t nBodySize = rWriteBuffer.GetBytesWritten() - nBodyStart;
      bDone = ZT_CHECK(nBodySize <= UINT32_MAX);
      objHeader.m_uiSize = static_cast<uint32_t>(nBodySize);
      if (bDone && !(bDone = rWriteBuffer.OverwriteValue<Header>(uiDatagramHeaderOffset, objHeader)))
        zt_LogCallFailed("rWriteBuffer.OverwriteValue<DatagramHeader>(uiDatagramHeaderOffset, objHeader)");
    }
  }
  if (!bDone) {
    const std::size_t bytesWritten = rWriteBuffer.GetBytesWritten() - uiDatagramHeaderOffset;
    if (!rWriteBuffer.DiscardData(bytesWritten)) zt_LogCallFailed("rWriteBuffer.DiscardData(bytesWritten)");
  }
  SetWriteState(WRITE_STATE_BETWEEN_DATAGRAMS);
  return bDone;
}

bool CDoubleBufferedStream::StartWritingDatagram(const DatagramHeader& rHeader) {
  if (!ZT_CHECK(m_eWriteState == WRITE_STATE_BETWEEN_DATAGRAMS)) return false;
  SetWriteState(WRITE_STATE_WRITING_HEADER);
  if (!GetWriteBuffer().WriteValue<Header>(rHeader)) {
    zt_LogCallFailed("GetWriteBuffer().WriteData(&rHeader, sizeof(rHeader))");
    if (!DiscardUnfinishedWrittenDatagram()) zt_LogCallFailed("DiscardUnfinishedWrittenDatagram()");
    return false;
  }
  m_objWriteHeader = rHeader;
  m_nBodyBytesWritten = 0;
  SetWriteState(WRITE_STATE_WRITING_BODY);
  return true;
}

bool CDoubleBufferedStream::WriteDatagramBody(const void* pvData, std::size_t length) {
  if (!ZT_CHECK_HANDED_IN(pvData)) return false;
  if (!ZT_CHECK(m_eWriteState == WRITE_STATE_WRITING_BODY)) return false;
  const std::size_t nRemaining = m_objWriteHeader.m_uiSize - m_nBodyBytesWritten;
  if (length > nRemaining) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to write %zu bytes to a datagram body, but only expected %zu more.",
           length, nRemaining);
    if (!DiscardUnfinishedWrittenDatagram()) zt_LogCallFailed("DiscardUnfinishedWrittenDatagram()");
    return false;
  }
  if (!GetWriteBuffer().WriteData(pvData, length)) {
    zt_LogCallFailed("GetWriteBuffer().WriteData(pvData, length)");
    if (!DiscardUnfinishedWrittenDatagram()) zt_LogCallFailed("DiscardUnfinishedWrittenDatagram()");
    return false;
  }
  m_nBodyBytesWritten += length;
  return true;
}

bool CDoubleBufferedStream::FinishWritingDatagram() {
  if (!ZT_CHECK(m_eWriteState == WRITE_STATE_WRITING_BODY)) return false;
  if (m_nBodyBytesWritten != m_objWriteHeader.m_uiSize) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Expected a datagram of size %u but %zu bytes were written.",
           m_objWriteHeader.m_uiSize, m_nBodyBytesWritten);
    if (!DiscardUnfinishedWrittenDatagram()) zt_LogCallFailed("DiscardUnfinishedWrittenDatagram()");
    return false;
  }
  m_objWriteHeader = {};
  m_nBodyBytesWritten = 0;
  SetWriteState(WRITE_STATE_BETWEEN_DATAGRAMS);
  return true;
}

bool CDoubleBufferedStream::DiscardUnfinishedWrittenDatagram() {
  std::size_t byteCountToDiscard = 0;
  switch (m_eWriteState) {
    case WRITE_STATE_BETWEEN_DATAGRAMS:
      return true;
    case WRITE_STATE_WRITING_HEADER:
      break;
    case WRITE_STATE_WRITING_BODY:
      byteCountToDiscard = kHeaderSize + m_nBodyBytesWritten;
      break;
    default:
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Invalid write state %d", static_cast<int>(m_eWriteState));
      return false;
  }
  bool bDone = true;
  if (byteCountToDiscard && !GetWriteBuffer().DiscardData(byteCountToDiscard)) {
    zt_LogCallFailed("rBuffer.DiscardData(byteCountToDiscard)");
    bDone = false;
  }
  m_objWriteHeader = {};
  m_nBodyBytesWritten = 0;
  SetWriteState(WRITE_STATE_BETWEEN_DATAGRAMS);
  return bDone;
}

// ---- Consumer side

std::size_t CDoubleBufferedStream::GetReadableByteCount() {
  if (std::size_t n = GetReadBuffer().GetBytesLeftToRead()) return n;
  SwapBuffersIfReady();
  return GetReadBuffer().GetBytesLeftToRead();
}

bool CDoubleBufferedStream::StartReadingDatagram(DatagramHeader& rHeader) {
  if (m_eReadState != READ_STATE_BETWEEN_DATAGRAMS) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Already in the middle of reading a datagram.");
    return false;
  }
  uint8_t ab[kHeaderSize];
  if (!PeekData(ab, kHeaderSize)) {
    zt_LogCallFailed("PeekData((unsigned char*) &rHeader, sizeof(DatagramHeader))");
    return false;
  }
  rHeader = keltor::LittleEndian<Header>::Get(ab);
  m_eReadState = READ_STATE_HEADER_PEEKED;
  return true;
}

bool CDoubleBufferedStream::ConsumePeekedHeader() {
  uint8_t ab[kHeaderSize];
  if (!ReadData(ab, kHeaderSize)) {
    zt_LogCallFailed("ReadData((unsigned char*) &objHeader, sizeof(DatagramHeader))");
    return false;
  }
  m_nReadBytesLeft = keltor::LittleEndian<Header>::Get(ab).m_uiSize;
  m_bReadOverflow = false;
  m_eReadState = READ_STATE_READING_BODY;
  return true;
}

bool CDoubleBufferedStream::ReadDatagramBody(void* pvData, std::size_t length) {
  if (!ZT_CHECK_HANDED_IN(pvData)) return false;
  if (m_eReadState == READ_STATE_HEADER_PEEKED && !ConsumePeekedHeader()) return false;
  if (m_eReadState != READ_STATE_READING_BODY) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Tried to read %zu bytes of a datagram body without starting to read a datagram.", length);
    return false;
  }
  if (m_bReadOverflow) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to read %zu more bytes after overflowing a read datagram.",
           length);
    return false;
  }
  if (m_nReadBytesLeft >= 0 && static_cast<uint64_t>(m_nReadBytesLeft) < length) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Tried to read %zu bytes of data when there were only %lld bytes remaining in the current datagram.",
           length, static_cast<long long>(m_nReadBytesLeft));
    m_bReadOverflow = true;
    return false;
  }
  if (!ReadData(static_cast<uint8_t*>(pvData), length)) {
    zt_LogCallFailed("ReadData((unsigned char*) pvData, length)");
    return false;
  }
  return true;
}

std::size_t CDoubleBufferedStream::GetDatagramBytesLeftToRead() const {
  const std::size_t nInBuffer = m_aBuffers[m_nReadBuffer.load()].GetBytesLeftToRead();
  switch (m_eReadState) {
    case READ_STATE_HEADER_PEEKED: {
      uint8_t ab[kHeaderSize];
      if (!m_aBuffers[m_nReadBuffer.load()].PeekData(ab, kHeaderSize)) return 0;
      return std::min<std::size_t>(keltor::LittleEndian<Header>::Get(ab).m_uiSize, nInBuffer - kHeaderSize);
    }
    case READ_STATE_READING_BODY:
      if (m_bReadOverflow || m_nReadBytesLeft < 0) return 0;
      return std::min(static_cast<std::size_t>(m_nReadBytesLeft), nInBuffer);
    default:
      return 0;
  }
}

bool CDoubleBufferedStream::CancelReadingDatagram() {
  switch (m_eReadState) {
    case READ_STATE_HEADER_PEEKED:
      m_eReadState = READ_STATE_BETWEEN_DATAGRAMS;
      m_nReadBytesLeft = -1;
      m_bReadOverflow = false;
      return true;
    case READ_STATE_READING_BODY:
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
             "Tried to cancel reading a datagram after reading some of the body.  This is not possible.");
      return false;
    default:
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to cancel reading a datagram while in an invalid state.");
      return false;
  }
}

bool CDoubleBufferedStream::FinishReadingDatagram() {
  if (m_eReadState == READ_STATE_HEADER_PEEKED && !ConsumePeekedHeader()) return false;
  if (m_eReadState != READ_STATE_READING_BODY) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Was not in the middle of reading a datagram.");
    return false;
  }
  bool bDone = true;
  if (m_bReadOverflow) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Too much data was read for datagram.");
    bDone = false;
  } else if (m_nReadBytesLeft > 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Had %lld bytes left to read from datagram.",
           static_cast<long long>(m_nReadBytesLeft));
    bDone = false;
  }
  while (m_nReadBytesLeft > 0) {
    const std::size_t sizeToRead = std::min<std::size_t>(static_cast<std::size_t>(m_nReadBytesLeft), kThrowawaySize);
    if (!ReadData(s_ucThrowaway, sizeToRead)) {
      zt_LogCallFailed("ReadData(s_ucThrowaway, sizeToRead)");
      // The read buffer only refills by a swap, which waits for this datagram to end: once a
      // chunk is missing, so is the rest, and a header that announced gigabytes must not cost
      // a failed read per kilobyte.
      break;
    }
  }
  m_eReadState = READ_STATE_BETWEEN_DATAGRAMS;
  m_nReadBytesLeft = -1;
  m_bReadOverflow = false;
  return bDone;
}

bool CDoubleBufferedStream::PeekData(uint8_t* pucData, std::size_t length) {
  if (!ZT_CHECK_NOT_NULL(pucData)) return false;
  CBuffer& rBuffer = GetReadBuffer();
  if (rBuffer.GetBytesLeftToRead() < length) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Tried to peek more data from read buffer than was in the complete datagrams written.");
    return false;
  }
  if (!rBuffer.PeekData(pucData, length)) {
    zt_LogCallFailed("rBuffer.PeekData(pucData, length)");
    return false;
  }
  return true;
}

bool CDoubleBufferedStream::ReadData(uint8_t* pucData, std::size_t length) {
  if (!ZT_CHECK_NOT_NULL(pucData)) return false;
  if (length == 0) return true;
  CBuffer& rBuffer = GetReadBuffer();
  if (rBuffer.GetBytesLeftToRead() < length) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Tried to read more data from read buffer than was in the complete datagrams written.");
    return false;
  }
  if (!rBuffer.ReadData(pucData, length)) {
    zt_LogCallFailed("rBuffer.ReadData(pucData, length)");
    return false;
  }
  m_nReadBytesLeft -= static_cast<int64_t>(length);
  return true;
}

// ---- Write adapter

bool CSimpleStream_WriteDoubleBuffered::WriteData(const void* pvData, std::size_t length) {
  if (!ZT_CHECK_NOT_NULL(m_pBuffer)) return false;
  if (!m_pBuffer->WriteData(pvData, length)) {
    zt_LogCallFailed("m_pBuffer->WriteData(pvData, length)");
    return false;
  }
  return true;
}

bool CSimpleStream_WriteDoubleBuffered::ReadData(void*, std::size_t) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Reading data is not implemented by this stream.");
  return false;
}
