// CUnackedDatagramCache: a copy of every datagram sent and not yet acknowledged by the peer, in the
// order sent, so that after a lost link is resumed everything the peer lacks goes out again.
//
//   if (cache.HasSpaceForDatagram(uiSize)) {
//     void* pv1; uint32_t n1; void* pv2;
//     cache.WriteDatagram(uiID, uiType, uiSize, &pv1, &n1, &pv2);   // then fill and send pv1, pv2
//   }
//   cache.AcknowledgeDatagrams(uiAckedID);                          // drops up to uiAckedID
//
// A fixed ring of RING_BUFFER_SIZE bytes holds one record per datagram: a 16-byte header and the
// body inline (bodies up to MAX_INLINE_DATAGRAM_SIZE) or the address of a separately allocated
// block. The ring never fills completely, so equal acknowledge and write positions mean empty.
// Records may wrap at the end of the ring at any byte.
//
// No lock: one thread at a time uses it (the sending thread, or the connecting thread during a
// resend).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class CUnackedDatagramCache {
 public:
  static constexpr std::size_t RING_BUFFER_SIZE = 1'048'576;
  static constexpr uint32_t MAX_INLINE_DATAGRAM_SIZE = 1008;
  static constexpr uint32_t INVALID_DATAGRAM_ID = 0xFFFFFFFFu;
  // Datagram numbers are 24-bit and wrap to 0 after this.
  static constexpr uint32_t DATAGRAM_ID_MASK = 0x00FFFFFFu;

  static constexpr uint32_t DATAGRAM_STORAGE_INLINE = 1;
  static constexpr uint32_t DATAGRAM_STORAGE_EXTERNAL = 2;

  struct DatagramHeader {
    uint32_t m_eStorage;
    uint32_t m_uiDatagramID;
    uint32_t m_uiType;
    uint32_t m_uiSize;
  };
  static_assert(sizeof(DatagramHeader) == 16);

  CUnackedDatagramCache();
  ~CUnackedDatagramCache();
  CUnackedDatagramCache(const CUnackedDatagramCache&) = delete;
  CUnackedDatagramCache& operator=(const CUnackedDatagramCache&) = delete;

  // Whether a datagram with a body of this size fits now.
  bool HasSpaceForDatagram(uint32_t uiSize) const;
  // Appends a record numbered uiDatagramID (the newest number plus one, or any number when empty)
  // and hands out where the body goes: one or two regions of the ring, or one external block.
  // The second region is null unless the body wraps; *puiBody1Size is the first region's length.
  bool WriteDatagram(uint32_t uiDatagramID, uint32_t uiType, uint32_t uiSize, void** ppvBody1,
                     uint32_t* puiBody1Size, void** ppvBody2);
  // Drops every record up to and including uiDatagramID.
  bool AcknowledgeDatagrams(uint32_t uiDatagramID);

  // A resend: drops what the peer has (it received up to uiMaxDatagramIDAlreadyRead), then reads
  // the remaining records from the oldest; records stay until acknowledged.
  bool StartReading(uint32_t uiMaxDatagramIDAlreadyRead);
  bool HasDatagramsToRead() const { return m_pRead != nullptr && m_pRead != m_pWrite; }
  bool ReadDatagram(DatagramHeader* pHeader, void** ppvBody1, uint32_t* puiBody1Size, void** ppvBody2);
  bool AdvanceReadPointerByOneDatagram();
  bool FinishReading();
  bool IsReading() const { return m_pRead != nullptr; }

  std::size_t GetByteCount() const;
  std::size_t GetFreeByteCount() const { return RING_BUFFER_SIZE - GetByteCount(); }
  // Strictly less than the free bytes.
  bool HasSpaceFor(std::size_t nByteCount) const { return nByteCount < GetFreeByteCount(); }
  uint32_t GetFirstDatagramID() const { return m_uiFirstDatagramID; }
  uint32_t GetLastDatagramID() const { return m_uiLastDatagramID; }
  int32_t GetExternalAllocs() const { return m_nExternalAllocs; }
  int32_t GetExternalFrees() const { return m_nExternalFrees; }

  // Ring primitives.
  bool WriteToRingBuffer(const void* pvData, std::size_t nByteCount);
  bool ReadFromRingBuffer(const uint8_t* pBuffer, void* pvData, std::size_t nByteCount) const;
  bool AdvanceRingBufferPointer(uint8_t** ppBuffer, std::size_t nByteCount) const;
  bool RingBufferHasBytesToRead(const uint8_t* pBuffer, std::size_t nByteCount) const;
  // Moves the write position back; not used by the datagram layer.
  bool DiscardRingBufferData(std::size_t nByteCount);

  // Positions, for tests that place records at the end of the ring.
  const uint8_t* GetRingBufferStart() const { return m_arrRingBuffer.data(); }
  const uint8_t* GetAckPosition() const { return m_pAck; }
  const uint8_t* GetWritePosition() const { return m_pWrite; }

 private:
  // Where a body of nSize bytes lies from pBody on, in one or two pieces.
  void SplitBody(uint8_t* pBody, uint32_t uiSize, void** ppvBody1, uint32_t* puiBody1Size, void** ppvBody2) const;
  uint8_t* Advanced(uint8_t* pBuffer, std::size_t nByteCount) const;
  std::size_t BytesAheadOf(const uint8_t* pBuffer) const;

  std::array<uint8_t, RING_BUFFER_SIZE> m_arrRingBuffer;
  uint8_t* m_pRingBufferEnd = nullptr;
  uint8_t* m_pAck = nullptr;
  uint8_t* m_pRead = nullptr;
  uint8_t* m_pWrite = nullptr;
  uint32_t m_uiFirstDatagramID = INVALID_DATAGRAM_ID;
  uint32_t m_uiLastDatagramID = INVALID_DATAGRAM_ID;
  int32_t m_nExternalAllocs = 0;
  int32_t m_nExternalFrees = 0;
};
