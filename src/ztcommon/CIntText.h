// Locale-free decimal text of integers, shared by CInt and CInt64: an optional single "+" or "-"
// and one or more digits, nothing before or after, within the type's range.
#pragma once

#include <charconv>
#include <type_traits>

#include "ztcommon/CZTString.h"

template <typename TInt>
bool zt_TextToInt(const CZTString& strText, TInt& rOut) {
  static_assert(std::is_integral_v<TInt> && std::is_signed_v<TInt>);
  const char* pBegin = strText.data();
  const char* pEnd = pBegin + strText.size();
  // from_chars takes a "-" but not a "+"; after either sign a digit must follow.
  const char* pDigits = (pBegin != pEnd && (*pBegin == '+' || *pBegin == '-')) ? pBegin + 1 : pBegin;
  if (pDigits == pEnd || *pDigits < '0' || *pDigits > '9') return false;
  TInt nValue = 0;
  const auto result = std::from_chars(*pBegin == '+' ? pDigits : pBegin, pEnd, nValue, 10);
  if (result.ec != std::errc() || result.ptr != pEnd) return false;
  rOut = nValue;
  return true;
}

template <typename TInt>
bool zt_IntToText(TInt nValue, CZTString& rOut) {
  char szBuffer[24];
  const auto result = std::to_chars(szBuffer, szBuffer + sizeof(szBuffer), nValue);
  if (result.ec != std::errc()) return false;
  rOut.assign(szBuffer, result.ptr);
  return true;
}
