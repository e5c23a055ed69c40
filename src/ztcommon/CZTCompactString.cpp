#include "ztcommon/CZTCompactString.h"

#include <cstring>

#include "ztcommon/CMemPool.h"
#include "ztcommon/ZTLog.h"

void* CompactStrAlloc(std::size_t nBytes) {
  CMemPool* pPool = GetCompactStringPool();
  if (!pPool) {
    zt_LogIsNull("pPool");
    return nullptr;
  }
  return pPool->Alloc(nBytes);
}

void CompactStrFree(void* pvBlock) {
  CMemPool* pPool = GetCompactStringPool();
  if (!pPool) {
    zt_LogIsNull("pPool");
    return;
  }
  pPool->Free(pvBlock);
}

void CZTCompactString::Assign(const char* szText, int32_t nLength) {
  char* szNewString = nullptr;
  if (szText) {
    // A given length never reads past the text's terminating zero.
    const std::size_t nBytes =
        nLength < 0 ? std::strlen(szText) : strnlen(szText, static_cast<std::size_t>(nLength));
    if (nBytes > 0) {
      szNewString = static_cast<char*>(CompactStrAlloc(nBytes + 1));
      if (!szNewString) {
        zt_LogCreationFailed("szNewString");
        return;
      }
      // Copied before the old block goes, so assigning a string its own text is safe.
      std::memcpy(szNewString, szText, nBytes);
      szNewString[nBytes] = '\0';
    }
  }
  if (m_szText) CompactStrFree(m_szText);
  m_szText = szNewString;
}

bool CZTCompactString::operator==(const char* s) const {
  if (!s) return IsEmpty();
  return std::strcmp(GetText(), s) == 0;
}
