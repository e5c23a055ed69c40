// Object streams read outside bytes (saved data, network): whatever the bytes, reading them must
// neither crash nor read or allocate past what is there.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "ztcommon/CStream.h"

namespace {
class FuzzStream : public CStream {
 public:
  FuzzStream(const uint8_t* pData, std::size_t nSize) {
    SetStream(std::make_unique<std::stringstream>(std::string(reinterpret_cast<const char*>(pData), nSize),
                                                  std::ios::in | std::ios::out | std::ios::binary));
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, std::size_t nSize) {
  if (nSize == 0) return 0;
  // The first byte picks the reads, the rest is the stream.
  const uint8_t uPlan = pData[0];
  FuzzStream stream(pData + 1, nSize - 1);
  stream.SetCharWidth((uPlan & 0x80) ? CStream::CHAR_WIDTH_16 : CStream::CHAR_WIDTH_8);
  for (int nStep = 0; nStep < 64 && !stream.IsAtEnd(); ++nStep) {
    switch ((uPlan >> (nStep % 4 * 2)) & 3) {
      case 0: (void)stream.ReadInt32(); break;
      case 1: (void)stream.ReadInt64(); break;
      case 2: {
        CZTString str;
        stream.ReadString(str);
        break;
      }
      default: (void)stream.ReadCharArray(); break;
    }
  }
  return 0;
}
