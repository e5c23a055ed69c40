// CDataProducerFile: a producer over a file read as plain bytes, with buffer lending from
// CDataProducerWithSimpleBuffer. The file is outside input: a read that comes up short (the file
// shrank under us) fails with a logged message, and a lock never allocates past the file's end.
//
//   CDataProducerFile input("archive.bin");
//   CZTString strName;
//   if (!input.ProduceUTF8String(&strName)) ...
#pragma once

#include <cstdint>
#include <memory>

#include "ztcommon/DataPipeline.h"

class CDataProducerFile : public CDataProducerWithSimpleBuffer {
 public:
  // Opens the file when the name is not null.
  explicit CDataProducerFile(const char* szFilename = nullptr);
  ~CDataProducerFile() override;

  bool Open(const char* szFilename);
  bool Close();
  bool IsOpen() const { return m_pFileData != nullptr; }
  uint64_t GetFileSize();

  bool HasMoreData() override;
  uint64_t GetBytesProduced() override { return m_uiBytesProduced; }
  bool ProduceData(void* pvData, uint32_t* pByteCount) override;

 protected:
  uint64_t GetBytesAvailable() override;

 private:
  struct FileData;
  std::unique_ptr<FileData> m_pFileData;
  uint64_t m_uiBytesProduced = 0;
};
