// Keys and hashes of the pool's tables.
//
// CKeltorStringKey is the key of the intern table: a text that is not owned, its byte length and a
// 32-bit hash computed once when the key is made. The hash must stay the same on every platform
// and run, so it is spelled out here rather than left to the standard library:
//
//   for each byte c, taken as a signed 8-bit value widened to 32 bits:
//     h ^= c + 0x9E3779B9 + (h << 6) + (h >> 2)          (unsigned 32-bit arithmetic)
//
//   CKeltorStringKey objKey("abc");                  // length 3, hash computed here
//   KeltorPtr<CKVString> lvAbc = pPool->GetString(objKey);
//
// Tables keyed by a value or object address use KeltorAddressHash; tables keyed by an interned
// name hash the string value's address unchanged (KeltorInternedNameHash), which is sound only
// because a pool holds one string value per text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "virizorave/core/KeltorPtr.h"

class CKeltorStringKey {
 public:
  static constexpr uint32_t HASH_GOLDEN_RATIO = 0x9E3779B9u;

  // REQUIRES: szText is null or NUL-terminated.
  explicit CKeltorStringKey(const char* szText) : m_szText(szText), m_nLength(0), m_nHash(0) {
    if (szText) m_nHash = HashToTerminator(szText, m_nLength);
  }
  CKeltorStringKey(const char* szText, int32_t nLength)
      : m_szText(szText), m_nLength(szText ? nLength : 0), m_nHash(Hash(szText, m_nLength)) {}
  // A key for text whose hash is already known (the pool re-keys a new value with it).
  CKeltorStringKey(const char* szText, int32_t nLength, uint32_t nHash)
      : m_szText(szText), m_nLength(nLength), m_nHash(nHash) {}

  static uint32_t Hash(const char* pText, int32_t nLength) {
    uint32_t nHash = 0;
    for (int32_t i = 0; i < nLength; ++i) nHash = Step(nHash, pText[i]);
    return nHash;
  }
  // The same hash, finding the length on the way: one pass over a text whose length is not known.
  static uint32_t HashToTerminator(const char* szText, int32_t& rnLength) {
    uint32_t nHash = 0;
    const char* p = szText;
    for (; *p; ++p) nHash = Step(nHash, *p);
    rnLength = static_cast<int32_t>(p - szText);
    return nHash;
  }

  const char* GetCStr() const { return m_szText; }
  int32_t GetLength() const { return m_nLength; }
  uint32_t GetHash() const { return m_nHash; }

  bool operator==(const CKeltorStringKey& other) const {
    return m_nHash == other.m_nHash && m_nLength == other.m_nLength &&
           (m_szText == other.m_szText ||
            std::memcmp(m_szText, other.m_szText, static_cast<std::size_t>(m_nLength)) == 0);
  }

 private:
  static uint32_t Step(uint32_t nHash, char ch) {
    const uint32_t c = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(ch)));
    return nHash ^ (c + HASH_GOLDEN_RATIO + (nHash << 6) + (nHash >> 2));
  }

  const char* m_szText;
  int32_t m_nLength;
  uint32_t m_nHash;
};

struct CKeltorStringKeyHash {
  std::size_t operator()(const CKeltorStringKey& rKey) const { return rKey.GetHash(); }
};

// The address plus the address shifted right by three bits: blocks are 8-byte aligned, so the low
// bits alone would leave most buckets empty.
struct KeltorAddressHash {
  std::size_t operator()(const void* pv) const {
    const std::size_t n = reinterpret_cast<std::size_t>(pv);
    return n + (n >> 3);
  }
};

// Interned names hash as the string value's address itself.
struct KeltorInternedNameHash {
  template <typename T>
  std::size_t operator()(const KeltorPtr<T>& lv) const {
    return reinterpret_cast<std::size_t>(lv.get());
  }
};
