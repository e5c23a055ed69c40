#include "virizorave/io/CSimpleStream.h"

#include <cstring>
#include <memory>
#include <new>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {
// Strings up to this size (with their terminator) are read without a heap block.
constexpr std::size_t kLocalStringBuffer = 1024;
}  // namespace

bool CSimpleStream::WriteString(const CKVString* lvString) {
  if (!ZT_CHECK_HANDED_IN(lvString)) return false;
  const uint32_t byteCount = static_cast<uint32_t>(lvString->GetLength());
  if (!WriteValue<uint32_t>(byteCount)) {
    zt_LogCallFailed("WriteValue<size_t>(byteCount)");
    return false;
  }
  if (byteCount == 0) return true;
  if (!WriteData(lvString->GetChars(), byteCount)) {
    zt_LogCallFailed("WriteData(lvString->CStr(), byteCount)");
    return false;
  }
  return true;
}

KeltorPtr<CKVString> CSimpleStream::ReadString(CKeltorPool* pPool) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  uint32_t byteCount = 0;
  if (!ReadValue<uint32_t>(byteCount)) {
    zt_LogCallFailed("ReadValue<size_t>(byteCount)");
    return nullptr;
  }
  if (byteCount == 0) return pPool->GetString("");
  if (byteCount > GetBytesLeftToRead()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "String of %u bytes is longer than the %zu bytes left in the stream.",
           byteCount, GetBytesLeftToRead());
    return nullptr;
  }
  const std::size_t nBufferSize = static_cast<std::size_t>(byteCount) + 1;
  char szLocal[kLocalStringBuffer];
  std::unique_ptr<char[]> szHeap;
  char* szBuffer = szLocal;
  if (nBufferSize > kLocalStringBuffer) {
    szHeap.reset(new (std::nothrow) char[nBufferSize]);
    if (!szHeap) {
      zt_LogCreationFailed("szBuffer");
      return nullptr;
    }
    szBuffer = szHeap.get();
  }
  if (!ReadData(szBuffer, byteCount)) {
    zt_LogCallFailed(szHeap ? "ReadData(szBuffer.get(), byteCount)" : "ReadData(szBuffer, byteCount)");
    return nullptr;
  }
  if (std::memchr(szBuffer, 0, byteCount)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "String read from the stream holds a NUL byte.");
    return nullptr;
  }
  szBuffer[byteCount] = '\0';
  return pPool->GetString(szBuffer);
}

bool CSimpleStream_Memory::WriteData(const void* pvData, std::size_t length) {
  if (length == 0) return true;
  if (!ZT_CHECK_HANDED_IN(pvData)) return false;
  const auto* pb = static_cast<const uint8_t*>(pvData);
  m_vecBytes.insert(m_vecBytes.end(), pb, pb + length);
  return true;
}

bool CSimpleStream_Memory::ReadData(void* pvData, std::size_t length) {
  if (length > GetBytesLeftToRead()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Stream ended after %zu bytes; %zu more were needed.", m_vecBytes.size(),
           length - GetBytesLeftToRead());
    return false;
  }
  if (length == 0) return true;
  if (!ZT_CHECK_HANDED_IN(pvData)) return false;
  std::memcpy(pvData, m_vecBytes.data() + m_nPosition, length);
  m_nPosition += length;
  return true;
}
