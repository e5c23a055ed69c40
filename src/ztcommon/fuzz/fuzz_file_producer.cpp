// Files on disk are outside input: whatever a file holds, reading it through the file producer or
// the memory-mapped stream must answer or refuse, never crash, produce more bytes than the file
// has, or allocate for a length the file cannot back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "ztcommon/CFileProducer.h"
#include "ztcommon/CMemMapFileStream.h"
#include "ztcommon/CZTString.h"

namespace {

// The scratch file lives as long as the program and goes with it.
struct Scratch {
  Scratch()
      : strFile((std::filesystem::temp_directory_path() /
                 ("fuzz_file_producer_" + std::to_string(getpid()) + ".bin"))
                    .string()) {}
  ~Scratch() { std::remove(strFile.c_str()); }
  std::string strFile;
};

const std::string& ScratchFile() {
  static const Scratch s_scratch;
  return s_scratch.strFile;
}

// The plan's two bits per step pick the read; a locked buffer asks for the next byte's worth.
void ReadThrough(CDataProducer& rProducer, uint8_t uPlan, const uint8_t* pData, std::size_t nSize) {
  for (int nStep = 0; nStep < 32 && rProducer.HasMoreData(); ++nStep) {
    const uint64_t uiBefore = rProducer.GetBytesProduced();
    bool bOk = false;
    switch ((uPlan >> (nStep % 4 * 2)) & 3) {
      case 0: {
        uint32_t ui = 0;
        bOk = rProducer.ProduceValue(ui);
        break;
      }
      case 1: {
        CZTString str;
        bOk = rProducer.ProduceUTF8String(&str);
        break;
      }
      case 2: {
        std::string str;
        bOk = rProducer.ProduceString(&str);
        break;
      }
      default: {
        const uint32_t uiAsk = uiBefore < nSize ? pData[uiBefore] + 1u : 1u;
        CDataProducer::CBufferLock lock(&rProducer, uiAsk);
        if (const auto* pBytes = static_cast<const uint8_t*>(lock.GetBuffer())) {
          const uint32_t uiGranted = lock.GetBufferSize();
          if (uiBefore + uiGranted > nSize) __builtin_trap();
          // Every granted byte must be the file's own.
          for (uint32_t i = 0; i < uiGranted; ++i)
            if (pBytes[i] != pData[uiBefore + i]) __builtin_trap();
          lock.AddBytesProduced(uiGranted);
          bOk = true;
        }
        break;
      }
    }
    if (rProducer.GetBytesProduced() > nSize) __builtin_trap();
    if (!bOk) break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, std::size_t nSize) {
  if (nSize == 0) return 0;
  const uint8_t uPlan = pData[0];
  const uint8_t* pFile = pData + 1;
  const std::size_t nFile = nSize - 1;
  {
    std::FILE* pOut = std::fopen(ScratchFile().c_str(), "wb");
    if (!pOut) __builtin_trap();
    if (nFile && std::fwrite(pFile, 1, nFile, pOut) != nFile) __builtin_trap();
    std::fclose(pOut);
  }
  {
    CDataProducerFile producer(ScratchFile().c_str());
    if (!producer.IsOpen() || producer.GetFileSize() != nFile) __builtin_trap();
    ReadThrough(producer, uPlan, pFile, nFile);
  }
  {
    CMemMapFileStream stream(CZTString(ScratchFile().c_str()), 0);
    if (!stream.IsOpen() || stream.GetFileSize() != nFile) __builtin_trap();
    ReadThrough(stream, uPlan, pFile, nFile);
  }
  return 0;
}
