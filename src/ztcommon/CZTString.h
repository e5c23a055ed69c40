// CZTString: the system's string of UTF-8 bytes, stored on the string heap, with the conversions
// between UTF-8, UTF-16 and ASCII that every interface of the system meets.
//
//   CZTString str = CZTString::FromUTF8(pBytes, nCount);   // valid prefix only, logs otherwise
//   CZTString::ToUCS2 wide(str);                           // owned NUL-terminated UTF-16
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>

#include "ztcommon/CZTCharAllocator.h"

using CZTStringBase = std::basic_string<char, std::char_traits<char>, CZTCharAllocator<char>>;

class CZTString : public CZTStringBase {
 public:
  using CZTStringBase::CZTStringBase;
  using CZTStringBase::operator=;

  CZTString() = default;
  CZTString(const CZTStringBase& str) : CZTStringBase(str) {}
  CZTString(CZTStringBase&& str) noexcept : CZTStringBase(std::move(str)) {}
  CZTString(std::string_view sv) : CZTStringBase(sv.data(), sv.size()) {}
  CZTString(const std::string& str) : CZTStringBase(str.data(), str.size()) {}

  std::string ToStd() const { return std::string(data(), size()); }

  // The bytes up to the first invalid UTF-8 sequence; failures are logged, never thrown.
  static CZTString FromUTF8(const char* pUTF8, int nCount);
  // The UTF-8 form of NUL-terminated UTF-16; an unpaired surrogate throws utf8::invalid_utf16.
  static CZTString FromUCS2(const char16_t* pUCS2);
  static CZTString FromWide(const std::u16string& strWide);
  static CZTString FromAscii(const char* szAscii);
  static void FromAscii(CZTString& rOut, const char* szAscii);
  // Replaces this string with the UTF-8 form of nCount UTF-16 units.
  void SetFromUCS2(const char16_t* pUCS2, std::size_t nCount);
  // The UTF-16 units of the valid prefix followed by a zero unit; the caller frees with delete[].
  static char16_t* ToUCS2Array(const CZTString& str);

  // Owns the UTF-16 form of a string plus a terminating zero unit.
  class ToUCS2 {
   public:
    explicit ToUCS2(const CZTString& str);
    ~ToUCS2();
    ToUCS2(const ToUCS2&) = delete;
    ToUCS2& operator=(const ToUCS2&) = delete;
    const char16_t* Get() const { return m_pUnits; }
    std::size_t Length() const { return m_nLength; }

   private:
    char16_t* m_pUnits = nullptr;
    std::size_t m_nLength = 0;
  };
};

std::u16string zt_UTF8ToWide(const CZTString& str);

// printf-style formatting through a 2048-byte buffer: at most 2047 characters remain.
CZTString StringPrintf(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));
CZTString StringPrintfV(const char* szFormat, va_list args);

// "%.2fGB", "%.2fMB", "%.2fKB" or "%lluB" by the size of the count.
CZTString zt_FormatByteSize(uint64_t nBytes);

// An owned, NUL-terminated copy of a string's bytes for interfaces that take char*.
class CTempCString {
 public:
  explicit CTempCString(const CZTString& str);
  ~CTempCString();
  CTempCString(const CTempCString&) = delete;
  CTempCString& operator=(const CTempCString&) = delete;
  char* Get() const { return m_szText; }
  operator char*() const { return m_szText; }

 private:
  char* m_szText;
};
