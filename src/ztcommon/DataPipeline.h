// The byte pipeline: data is pulled from a CDataProducer and pushed into a CDataConsumer, either by
// copying (the caller owns the memory) or by borrowing a buffer the other side lends, which saves
// one copy. BufferedDataTransfer pumps a producer into a consumer in chunks.
//
//   CMemMapFileStream input("save.dat");
//   uint64_t uiMoved = 0;                                   // 0: no limit
//   BufferedDataTransfer(&input, &consumer, LOCK_PRODUCER_BUFFERS, 1024 * 1024, &uiMoved);
//
//   {
//     CDataConsumer::CBufferLock lock(&consumer, 64);       // unlocks when it goes out of scope
//     std::memcpy(lock.GetBuffer(), bytes, 64);
//     lock.AddBytesConsumed(64);
//   }
//
// Contract of every implementation: at most one buffer is lent per side at a time, it stays valid
// until the matching unlock, and the unlock advances the position by exactly the count given,
// which may not exceed what the lock granted. A producer may grant more or fewer bytes than asked.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "ztcommon/CZTString.h"
#include "ztcommon/ZTLog.h"

class CDataProducer {
 public:
  CDataProducer() = default;
  virtual ~CDataProducer() = default;
  CDataProducer(const CDataProducer&) = delete;
  CDataProducer& operator=(const CDataProducer&) = delete;

  virtual bool HasMoreData() = 0;
  // The read position.
  virtual uint64_t GetBytesProduced() = 0;
  // Copies up to *pByteCount bytes into pvData; *pByteCount receives the number copied (0 at the
  // end of the data).
  virtual bool ProduceData(void* pvData, uint32_t* pByteCount) = 0;
  // *pByteCount in: bytes wanted (above 0); out: bytes readable in the returned buffer. Null on
  // failure.
  virtual const void* LockProducerBuffer(uint32_t* pByteCount) = 0;
  // bytesProduced of the lent bytes count as taken; the rest is served again.
  virtual bool UnlockProducerBuffer(uint32_t bytesProduced) = 0;
  virtual bool IsProducerBufferLocked() = 0;

  // Reads the bytes of a value as they lie in memory (little-endian on every target).
  template <class _ValueType>
  bool ProduceValue(_ValueType& rValue);
  // A uint32 length, then that many bytes.
  bool ProduceString(std::string* pStr);
  bool ProduceUTF8String(CZTString* pStr);
  bool ProduceUTF8String(CZTString* pStr, uint32_t byteCount);
  // Writes this producer into a new file. A non-zero *puiFileSize on entry is the exact number of
  // bytes to write; on success it receives the number written.
  bool ProduceFile(const CZTString& rStrFilename, uint64_t* puiFileSize);

  // Borrows the producer's buffer for the scope; unlocks with the bytes recorded as taken.
  class CBufferLock {
   public:
    CBufferLock(CDataProducer* pProducer, uint32_t sizeRequested);
    ~CBufferLock();
    CBufferLock(const CBufferLock&) = delete;
    CBufferLock& operator=(const CBufferLock&) = delete;

    const void* GetBuffer() const { return m_pvBuffer; }
    // The granted size once locked.
    uint32_t GetBufferSize() const { return m_sizeBuffer; }
    void AddBytesProduced(uint32_t n) { m_bytesProduced += n; }

   private:
    CDataProducer* m_pProducer;
    const void* m_pvBuffer = nullptr;
    uint32_t m_sizeBuffer;
    uint32_t m_bytesProduced = 0;
  };
};

class CDataConsumer {
 public:
  CDataConsumer() = default;
  virtual ~CDataConsumer() = default;
  CDataConsumer(const CDataConsumer&) = delete;
  CDataConsumer& operator=(const CDataConsumer&) = delete;

  // The write position.
  virtual uint64_t GetBytesConsumed() = 0;
  virtual bool ConsumeData(const void* pvData, uint32_t byteCount) = 0;
  // A writable buffer of at least byteCount bytes (above 0); null on failure.
  virtual void* LockConsumerBuffer(uint32_t byteCount) = 0;
  // The first bytesConsumed bytes of the lent buffer count as written.
  virtual bool UnlockConsumerBuffer(uint32_t bytesConsumed) = 0;
  virtual bool IsConsumerBufferLocked() = 0;

  template <class _ValueType>
  bool ConsumeValue(const _ValueType& rValue) {
    static_assert(std::is_trivially_copyable_v<_ValueType>);
    return ConsumeData(&rValue, sizeof(_ValueType));
  }
  // A uint32 length, then the bytes without terminator.
  bool ConsumeString(const std::string& rStrValue);
  // The bytes before the first NUL, after their uint32 count.
  bool ConsumeUTF8String(const CZTString& rStrValue);
  // The bytes before the first NUL, no count; an empty string writes nothing.
  bool ConsumeRawUTF8String(const CZTString& rStrValue);
  // Copies a whole file into this consumer; *puiFileSize receives the number of bytes copied.
  bool ConsumeFile(const CZTString& rStrFilename, uint64_t* puiFileSize);

  class CBufferLock {
   public:
    CBufferLock(CDataConsumer* pConsumer, uint32_t byteCount);
    ~CBufferLock();
    CBufferLock(const CBufferLock&) = delete;
    CBufferLock& operator=(const CBufferLock&) = delete;

    void* GetBuffer() const { return m_pvBuffer; }
    void AddBytesConsumed(uint32_t n) { m_bytesConsumed += n; }

   private:
    CDataConsumer* m_pConsumer;
    void* m_pvBuffer = nullptr;
    uint32_t m_bytesConsumed = 0;
  };
};

template <class _ValueType>
bool CDataProducer::ProduceValue(_ValueType& rValue) {
  static_assert(std::is_trivially_copyable_v<_ValueType>);
  uint32_t valueSize = sizeof(_ValueType);
  if (!ProduceData(&rValue, &valueSize)) {
    zt_LogCallFailed("ProduceData(&rValue, &valueSize)");
    return false;
  }
  return ZT_CHECK_AS(valueSize == sizeof(_ValueType), "valueSize == sizeof(_ValueType)");
}

// Implements buffer lending over plain copying with one owned array. A concrete producer supplies
// HasMoreData, GetBytesProduced and ProduceData.
class CDataProducerWithSimpleBuffer : public CDataProducer {
 public:
  const void* LockProducerBuffer(uint32_t* pByteCount) override;
  bool UnlockProducerBuffer(uint32_t bytesProduced) override;
  bool IsProducerBufferLocked() override { return m_bProducerBufferLocked; }

 protected:
  // How many more bytes ProduceData can deliver, when the producer knows it. A lock never
  // allocates for more than the buffered bytes plus this, so a bogus length read from outside
  // input cannot make it allocate past the end of the data.
  virtual uint64_t GetBytesAvailable() { return UINT64_MAX; }

 private:
  std::unique_ptr<uint8_t[]> m_arrProducerBuffer;
  uint32_t m_sizeProducerBuffer = 0;
  bool m_bProducerBufferLocked = false;
  uint8_t* m_pProducerBufferValidStart = nullptr;
  uint32_t m_producerBufferBytesRemaining = 0;
};

// Implements buffer lending for a consumer that takes copies: the lent array is passed on to
// ConsumeData on unlock.
class CDataConsumerWithSimpleBuffer : public CDataConsumer {
 public:
  void* LockConsumerBuffer(uint32_t byteCount) override;
  bool UnlockConsumerBuffer(uint32_t bytesConsumed) override;
  bool IsConsumerBufferLocked() override { return m_bConsumerBufferLocked; }

 private:
  std::unique_ptr<uint8_t[]> m_arrConsumerBuffer;
  uint32_t m_sizeLastConsumerBuffer = 0;
  bool m_bConsumerBufferLocked = false;
};

enum EBufferBehavior : int32_t {
  // Borrow the producer's buffers and copy into the consumer.
  LOCK_PRODUCER_BUFFERS = 0,
  // Borrow the consumer's buffers and let the producer copy into them.
  LOCK_CONSUMER_BUFFERS = 1,
};

// Moves bytes in chunks of at most uiBufferSize while the producer has data. *puiTotal, when
// given, is a limit on entry (0 = none) that is never overshot, and receives the bytes moved on
// success. A pass that moves nothing while the producer still claims data fails the transfer.
bool BufferedDataTransfer(CDataProducer* pProducer, CDataConsumer* pConsumer, int32_t behavior,
                          uint32_t uiBufferSize, uint64_t* puiTotal);
bool BufferedDataTransfer_LockProducerBuffers(CDataProducer* pProducer, CDataConsumer* pConsumer,
                                              uint32_t uiBufferSize, uint64_t* puiTotal);
bool BufferedDataTransfer_LockConsumerBuffers(CDataProducer* pProducer, CDataConsumer* pConsumer,
                                              uint32_t uiBufferSize, uint64_t* puiTotal);
