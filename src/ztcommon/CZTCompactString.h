// CZTCompactString: a string that costs one pointer when empty and one block of the "Compact Str"
// pool otherwise, for the many short names that are set once and read often.
//
//   CZTCompactString strName("Player");
//   strName.Assign("abcdef", 3);          // "abc"
//   if (strName == "abc") ...
#pragma once

#include <cstddef>
#include <cstdint>

// Blocks of the "Compact Str" pool.
void* CompactStrAlloc(std::size_t nBytes);
void CompactStrFree(void* pvBlock);

class CZTCompactString {
 public:
  CZTCompactString() = default;
  CZTCompactString(const char* szText) { Assign(szText); }
  CZTCompactString(const CZTCompactString& other) { Assign(other.GetText()); }
  CZTCompactString& operator=(const CZTCompactString& other) {
    Assign(other.GetText());
    return *this;
  }
  ~CZTCompactString() { Assign(nullptr); }

  // Copies at most nLength bytes of szText (all of it when negative), stopping at its terminating
  // zero. Null or nothing to copy leaves the string empty. When no block can be had the old text
  // stays.
  void Assign(const char* szText, int32_t nLength = -1);

  // The text, or "" when empty; never null.
  const char* GetText() const { return m_szText ? m_szText : ""; }
  bool IsEmpty() const { return !m_szText || !*m_szText; }

  // A null s equals only an empty compact string; otherwise the texts are compared, an empty
  // compact string reading as "".
  bool operator==(const char* s) const;
  bool operator==(const CZTCompactString& other) const { return *this == other.GetText(); }

 private:
  char* m_szText = nullptr;
};
