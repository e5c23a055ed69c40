#include "ztcommon/CZTString.h"

#include <cstdio>
#include <cstring>
#include <utf8.h>

#include "ztcommon/ZTLogSources.h"
#include "ztcommon/ZTTextForms.h"

namespace {
// The end of the valid UTF-8 prefix of [pBegin, pEnd).
const char* FindValidEnd(const char* pBegin, const char* pEnd) { return utf8::find_invalid(pBegin, pEnd); }
}  // namespace

CZTString CZTString::FromUTF8(const char* pUTF8, int nCount) {
  if (!pUTF8) {
    ZT_LOG(g_LogSrc_ZTCommon, 1, "CZTString::FromUTF8 - Handed in NULL UTF8 string");
    return CZTString();
  }
  if (nCount <= 0) {
    ZT_LOG(g_LogSrc_ZTCommon, 1, "CZTString::FromUTF8 - Tried to convert an empty string.");
    return CZTString();
  }
  const char* pEnd = pUTF8 + nCount;
  const char* pValidEnd = FindValidEnd(pUTF8, pEnd);
  if (pValidEnd != pEnd)
    ZT_LOG(g_LogSrc_ZTCommon, 1, "Invalid UTF-8 encoding detected.");
  return CZTString(pUTF8, static_cast<std::size_t>(pValidEnd - pUTF8));
}

CZTString CZTString::FromUCS2(const char16_t* pUCS2) {
  if (!pUCS2) {
    std::puts("FromUCS2 - Handed in NULL ASCII string");
    return CZTString();
  }
  const std::size_t nLength = std::char_traits<char16_t>::length(pUCS2);
  CZTString str;
  str.reserve(nLength);
  utf8::utf16to8(pUCS2, pUCS2 + nLength, std::back_inserter(str));
  return str;
}

CZTString CZTString::FromWide(const std::u16string& strWide) { return FromUCS2(strWide.c_str()); }

void CZTString::FromAscii(CZTString& rOut, const char* szAscii) {
  if (!szAscii) {
    std::puts("FromAscii - Handed in NULL ASCII string");
    rOut.clear();
    return;
  }
  rOut.assign(szAscii);
}

CZTString CZTString::FromAscii(const char* szAscii) {
  CZTString str;
  FromAscii(str, szAscii);
  return str;
}

void CZTString::SetFromUCS2(const char16_t* pUCS2, std::size_t nCount) {
  std::u16string strUnits(pUCS2 ? pUCS2 : u"", pUCS2 ? nCount : 0);
  *this = FromUCS2(strUnits.c_str());
}

namespace {
// The UTF-16 form of the valid UTF-8 prefix; bValid tells whether that was the whole string.
std::u16string ToUTF16Prefix(const CZTString& str, bool& bValid) {
  const char* pBegin = str.data();
  const char* pEnd = pBegin + str.size();
  const char* pValidEnd = FindValidEnd(pBegin, pEnd);
  bValid = pValidEnd == pEnd;
  std::u16string strWide;
  strWide.reserve(str.size());
  utf8::unchecked::utf8to16(pBegin, pValidEnd, std::back_inserter(strWide));
  return strWide;
}

char16_t* CopyUnits(const std::u16string& strWide) {
  char16_t* pUnits = new char16_t[strWide.size() + 1];
  std::memcpy(pUnits, strWide.data(), strWide.size() * sizeof(char16_t));
  pUnits[strWide.size()] = 0;
  return pUnits;
}
}  // namespace

CZTString::ToUCS2::ToUCS2(const CZTString& str) {
  bool bValid = true;
  const std::u16string strWide = ToUTF16Prefix(str, bValid);
  if (!bValid)
    ZT_LOG(g_LogSrc_ZTCommon, 1, "Couldn't convert entire string");
  m_pUnits = CopyUnits(strWide);
  m_nLength = strWide.size();
}

CZTString::ToUCS2::~ToUCS2() { delete[] m_pUnits; }

char16_t* CZTString::ToUCS2Array(const CZTString& str) {
  bool bValid = true;
  const std::u16string strWide = ToUTF16Prefix(str, bValid);
  if (!bValid) std::puts("Couldn't convert string.");
  return CopyUnits(strWide);
}

std::u16string zt_UTF8ToWide(const CZTString& str) {
  bool bValid = true;
  std::u16string strWide = ToUTF16Prefix(str, bValid);
  if (!bValid) std::puts("Couldn't convert string.");
  return strWide;
}

CZTString StringPrintfV(const char* szFormat, va_list args) {
  char szBuffer[2048];
  // An encoding error leaves the buffer undefined: it yields the empty string.
  if (!szFormat || vsnprintf(szBuffer, sizeof(szBuffer), szFormat, args) < 0) return CZTString();
  szBuffer[sizeof(szBuffer) - 1] = '\0';
  return CZTString(szBuffer);
}

CZTString StringPrintf(const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  CZTString str = StringPrintfV(szFormat, args);
  va_end(args);
  return str;
}

CZTString zt_FormatByteSize(uint64_t nBytes) {
  constexpr uint64_t kKB = 1024, kMB = kKB * 1024, kGB = kMB * 1024;
  // Single precision, as the sizes have always been shown; the decimal point never follows the
  // process locale, so that the text reads the same in every log.
  const auto Scaled = [nBytes](uint64_t nUnit, const char* szUnit) {
    return zt_FormatFixed(static_cast<double>(static_cast<float>(nBytes) / static_cast<float>(nUnit)), 0, 2) + szUnit;
  };
  if (nBytes >= kGB) return Scaled(kGB, "GB");
  if (nBytes >= kMB) return Scaled(kMB, "MB");
  if (nBytes >= kKB) return Scaled(kKB, "KB");
  return StringPrintf("%lluB", static_cast<unsigned long long>(nBytes));
}

CTempCString::CTempCString(const CZTString& str) : m_szText(new char[str.size() + 1]) {
  std::memcpy(m_szText, str.data(), str.size());
  m_szText[str.size()] = '\0';
}

CTempCString::~CTempCString() { delete[] m_szText; }
