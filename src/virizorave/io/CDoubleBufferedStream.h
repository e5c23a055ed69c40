// CDoubleBufferedStream: a queue of framed datagrams from one producing thread to one consuming
// thread. The producer appends whole datagrams (an 8-byte header {type, size} and the body) to the
// write buffer while the consumer drains the read buffer; when the read buffer is empty and the
// producer is between datagrams the two buffers swap roles, so the consumer only ever sees whole
// datagrams.
//
//   // producer                                         // consumer
//   stream.WriteDatagram(uiType, &WriteBody, pvUser);   while (stream.GetReadableByteCount() > 0) {
//                                                         stream.StartReadingDatagram(header);
//                                                         stream.ReadDatagramBody(pv, header.m_uiSize);
//                                                         stream.FinishReadingDatagram();
//                                                       }
//
// With a write limit, WriteDatagram waits in 100 ms steps (on the stream's clock) while the write
// buffer already holds the limit, giving the consumer the chance to swap.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "virizorave/io/CSimpleStream.h"
#include "ztcommon/ZTClock.h"

class CDoubleBufferedStream {
 public:
  // The framing of every datagram: 8 bytes, little-endian.
  struct DatagramHeader {
    uint32_t m_uiType = 0;  // chosen by the writer: the notice type
    uint32_t m_uiSize = 0;  // body bytes after the header
    bool operator==(const DatagramHeader&) const = default;
  };
  static constexpr std::size_t kHeaderSize = 8;

  enum EWriteState : int32_t {
    WRITE_STATE_BETWEEN_DATAGRAMS = 0,
    WRITE_STATE_WRITING_HEADER = 1,
    WRITE_STATE_WRITING_BODY = 2,
  };
  enum EReadState : int32_t {
    READ_STATE_BETWEEN_DATAGRAMS = 0,
    READ_STATE_HEADER_PEEKED = 1,
    READ_STATE_READING_BODY = 2,
  };

  // Below this capacity a full buffer doubles; from it on it grows by this much at a time.
  static constexpr std::size_t kGrowthStep = std::size_t{4} << 20;
  static constexpr zt::IClock::Micros kWriteLimitPause{100'000};

  // One growable byte block from the process-wide "Stream Buffers" pool.
  class CBuffer {
   public:
    explicit CBuffer(const CDoubleBufferedStream* pOwner) : m_pOwner(pOwner) {}
    ~CBuffer();
    CBuffer(const CBuffer&) = delete;
    CBuffer& operator=(const CBuffer&) = delete;

    bool Init(std::size_t baseSize);
    // REQUIRES: nothing read from the buffer yet.
    bool WriteData(const void* pvData, std::size_t length);
    template <typename T>
    bool WriteValue(const T& rValue) {
      uint8_t ab[keltor::LittleEndian<T>::kSize];
      keltor::LittleEndian<T>::Put(rValue, ab);
      return WriteData(ab, sizeof(ab));
    }
    // Replaces bytes already written, offset counted from the block's start.
    bool OverwriteData(std::size_t offset, const void* pvData, std::size_t length);
    template <typename T>
    bool OverwriteValue(std::size_t offset, const T& rValue) {
      uint8_t ab[keltor::LittleEndian<T>::kSize];
      keltor::LittleEndian<T>::Put(rValue, ab);
      return OverwriteData(offset, ab, sizeof(ab));
    }
    // Takes back the last length bytes written.
    bool DiscardData(std::size_t length);
    bool PeekData(void* pvData, std::size_t length) const;
    // Consumes; reading the last byte resets the buffer.
    bool ReadData(void* pvData, std::size_t length);

    std::size_t GetBytesLeftToRead() const { return static_cast<std::size_t>(m_pbWrite.load() - m_pbRead.load()); }
    std::size_t GetBytesWritten() const { return static_cast<std::size_t>(m_pbWrite.load() - m_pbBegin.load()); }
    std::size_t GetCapacity() const { return static_cast<std::size_t>(m_pbEnd.load() - m_pbBegin.load()); }
    bool IsEmptyAndReset() const { return m_pbRead.load() == m_pbBegin.load() && m_pbWrite.load() == m_pbBegin.load(); }

   private:
    void Reset();

    // Atomic because the producer looks at the consumer's buffer when it tries a swap.
    std::atomic<uint8_t*> m_pbBegin{nullptr};
    std::atomic<uint8_t*> m_pbEnd{nullptr};
    std::atomic<uint8_t*> m_pbWrite{nullptr};
    std::atomic<uint8_t*> m_pbRead{nullptr};
    const CDoubleBufferedStream* m_pOwner;
  };

  // The body writer of WriteDatagram: appends the body to the buffer it is handed.
  using PFWriteDatagram = bool (*)(CBuffer* pBuffer, void* pvUserData);

  // REQUIRES: baseSize > 0 (otherwise every write fails). uiWriteLimit 0: no limit.
  CDoubleBufferedStream(std::size_t baseSize, uint32_t uiWriteLimit, const char* szName,
                        const zt::IClock& rClock = zt::SteadyClock::Get());
  ~CDoubleBufferedStream() = default;
  CDoubleBufferedStream(const CDoubleBufferedStream&) = delete;
  CDoubleBufferedStream& operator=(const CDoubleBufferedStream&) = delete;

  // The name is for log lines only; a datagram connection renames its streams after its peer.
  std::string GetName() const;
  void SetName(const char* szName);
  uint32_t GetWriteLimit() const { return m_uiWriteLimit.load(); }
  void SetWriteLimit(uint32_t uiLimit) { m_uiWriteLimit.store(uiLimit); }

  // Producer side.
  bool WriteDatagram(uint32_t uiType, PFWriteDatagram pfWriteDatagram, void* pvUserData);
  // The same in pieces, for a body whose size is announced in the header.
  bool StartWritingDatagram(const DatagramHeader& rHeader);
  bool WriteDatagramBody(const void* pvData, std::size_t length);
  bool FinishWritingDatagram();
  bool DiscardUnfinishedWrittenDatagram();
  // 100 ms pauses taken at the write limit so far.
  uint64_t GetWriteLimitPauseCount() const { return m_nWriteLimitPauses.load(); }

  // Consumer side.
  // Unread bytes of complete datagrams; swaps the buffers first when the read buffer is empty.
  std::size_t GetReadableByteCount();
  // How often the buffers changed places: a reader tells by it which buffer it is reading.
  uint64_t GetSwapCount() const { return m_nSwaps.load(); }
  // Peeks the next header without consuming it.
  bool StartReadingDatagram(DatagramHeader& rHeader);
  bool ReadDatagramBody(void* pvData, std::size_t length);
  // Body bytes of the current datagram not read yet that the read buffer can still supply.
  std::size_t GetDatagramBytesLeftToRead() const;
  bool CancelReadingDatagram();
  // Ends the datagram, skipping what was not read; fails when bytes were left or over-read.
  bool FinishReadingDatagram();
  bool PeekData(uint8_t* pucData, std::size_t length);
  bool ReadData(uint8_t* pucData, std::size_t length);

 private:
  CBuffer& GetWriteBuffer() { return m_aBuffers[m_nWriteBuffer.load()]; }
  CBuffer& GetReadBuffer() { return m_aBuffers[m_nReadBuffer.load()]; }
  void SetWriteState(EWriteState eState);
  void SwapBuffersIfReady();
  void PauseAtWriteLimit();
  // The header was only peeked: consume it and start on the body.
  bool ConsumePeekedHeader();

  mutable std::mutex m_mutex;
  std::string m_strName;  // guarded by m_mutex
  const zt::IClock& m_rClock;
  CBuffer m_aBuffers[2];
  std::atomic<int32_t> m_nWriteBuffer{0};
  std::atomic<int32_t> m_nReadBuffer{1};
  EWriteState m_eWriteState = WRITE_STATE_BETWEEN_DATAGRAMS;  // guarded by m_mutex for the consumer
  DatagramHeader m_objWriteHeader;
  std::size_t m_nBodyBytesWritten = 0;
  std::atomic<uint32_t> m_uiWriteLimit;
  std::atomic<uint64_t> m_nWriteLimitPauses{0};
  std::atomic<uint64_t> m_nSwaps{0};
  EReadState m_eReadState = READ_STATE_BETWEEN_DATAGRAMS;
  int64_t m_nReadBytesLeft = -1;
  bool m_bReadOverflow = false;
};

namespace keltor {
template <>
struct LittleEndian<CDoubleBufferedStream::DatagramHeader> {
  static constexpr std::size_t kSize = CDoubleBufferedStream::kHeaderSize;
  static void Put(const CDoubleBufferedStream::DatagramHeader& rHeader, uint8_t* pb) {
    LittleEndian<uint32_t>::Put(rHeader.m_uiType, pb);
    LittleEndian<uint32_t>::Put(rHeader.m_uiSize, pb + 4);
  }
  static CDoubleBufferedStream::DatagramHeader Get(const uint8_t* pb) {
    return {LittleEndian<uint32_t>::Get(pb), LittleEndian<uint32_t>::Get(pb + 4)};
  }
};
}  // namespace keltor

// Writes into the buffer that a datagram body is being written to (inside WriteDatagram's body
// writer); it cannot read.
class CSimpleStream_WriteDoubleBuffered : public CSimpleStream {
 public:
  explicit CSimpleStream_WriteDoubleBuffered(CDoubleBufferedStream::CBuffer* pBuffer) : m_pBuffer(pBuffer) {}
  bool WriteData(const void* pvData, std::size_t length) override;
  bool ReadData(void* pvData, std::size_t length) override;
  std::size_t GetBytesLeftToRead() const override { return 0; }

 private:
  CDoubleBufferedStream::CBuffer* m_pBuffer;
};
