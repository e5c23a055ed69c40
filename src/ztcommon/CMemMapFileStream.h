// CMemMapFileStream: a producer and a consumer over one memory-mapped file. The producer side
// reads from the start, the consumer side appends at the end, and both lend pointers straight into
// the mapping. Writing grows the file a window at a time; Close trims it to what was written.
//
//   CMemMapFileStream output("doc.xml", CMemMapFile::FLAG_WRITE_NEW_FILE);
//   output.ConsumeData(bytes, nCount);
//   output.Close();
//
// While either side holds a lent buffer, every data operation of both sides fails.
#pragma once

#include <cstdint>
#include <memory>

#include "ztcommon/CMemMapFile.h"
#include "ztcommon/DataPipeline.h"

class CMemMapFileStream : public CDataProducer, public CDataConsumer {
 public:
  explicit CMemMapFileStream(const CZTString& rStrFilename = CZTString(), uint32_t uiFlags = 0);
  ~CMemMapFileStream() override;

  // Flags as for CMemMapFile; readers pass 0, writers CMemMapFile::FLAG_WRITE_NEW_FILE.
  bool Open(const CZTString& rStrFilename, uint32_t uiFlags);
  // Fails, leaving the stream open, only when the written file cannot be trimmed.
  bool Close();
  bool IsOpen() const { return m_pFile != nullptr; }
  uint64_t GetFileSize();
  bool IsAnyBufferLocked() const { return m_bProducerBufferLocked || m_bConsumerBufferLocked; }

  bool HasMoreData() override { return m_uiProducerOffset < GetFileSize(); }
  uint64_t GetBytesProduced() override { return m_uiProducerOffset; }
  bool ProduceData(void* pvData, uint32_t* pByteCount) override;
  // A fresh window grants up to a whole window however little was asked, and at most what is left.
  const void* LockProducerBuffer(uint32_t* pByteCount) override;
  bool UnlockProducerBuffer(uint32_t bytesProduced) override;
  bool IsProducerBufferLocked() override { return m_bProducerBufferLocked; }

  uint64_t GetBytesConsumed() override { return m_uiConsumerOffset; }
  bool ConsumeData(const void* pvData, uint32_t byteCount) override;
  void* LockConsumerBuffer(uint32_t byteCount) override;
  bool UnlockConsumerBuffer(uint32_t bytesConsumed) override;
  bool IsConsumerBufferLocked() override { return m_bConsumerBufferLocked; }

 private:
  void Reset();

  std::unique_ptr<CMemMapFile> m_pFile;
  uint64_t m_uiProducerOffset = 0;
  uint64_t m_uiConsumerOffset = 0;
  uint32_t m_sizeProducerBuffer = 0;
  uint32_t m_sizeConsumerBuffer = 0;
  bool m_bProducerBufferLocked = false;
  bool m_bConsumerBufferLocked = false;
};
