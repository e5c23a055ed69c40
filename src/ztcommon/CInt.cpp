#include "ztcommon/CInt.h"

#include <charconv>

bool CInt::ToString(int32_t nValue, CZTString& rOut) {
  char szBuffer[16];
  auto result = std::to_chars(szBuffer, szBuffer + sizeof(szBuffer), nValue);
  rOut.assign(szBuffer, result.ptr);
  return true;
}
