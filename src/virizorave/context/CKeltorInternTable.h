// CKeltorInternTable<T>: the pool's table of interned strings, one entry per text. The caller hashes
// the text (CKeltorStringKey) and hands the hash in; entries hold no reference to their value.
//
//   CKeltorInternTable<CKVString> table;
//   if (CKVString* lvString = table.Find(szText, nLength, nHash)) ...   // a hit touches no node
//   table.Insert(lvNew, nHash);                                        // keyed by lvNew's own text
//
// Open addressing with linear probing over one flat array that is at most half full. Each slot
// keeps the hash and length beside the value, so a probe reads the value's characters only when
// both match. Erasing shifts the following entries of the run back, so there are no tombstones
// and a look-up stops at the first empty slot.
//
// T needs GetChars() (its text, which never changes while it is in the table) and GetLength().
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

template <typename T>
class CKeltorInternTable {
 public:
  // The value whose text equals the nLength bytes at pText, or null.
  T* Find(const char* pText, int32_t nLength, uint32_t nHash) const {
    if (m_vecSlots.empty()) return nullptr;
    for (std::size_t i = HomeSlot(nHash);; i = (i + 1) & m_nMask) {
      const Slot& rSlot = m_vecSlots[i];
      if (!rSlot.m_pValue) return nullptr;
      if (rSlot.m_nHash == nHash && rSlot.m_nLength == nLength &&
          std::memcmp(rSlot.m_pValue->GetChars(), pText, static_cast<std::size_t>(nLength)) == 0)
        return rSlot.m_pValue;
    }
  }

  // REQUIRES: pValue is not null, nHash is the hash of its text and no entry has that text yet.
  void Insert(T* pValue, uint32_t nHash) {
    if ((m_nSize + 1) * 2 > m_vecSlots.size()) Grow();
    Place(Slot{pValue, nHash, pValue->GetLength()});
    ++m_nSize;
  }

  // Removes the entry of pValue's text when that entry is pValue itself; false otherwise.
  bool Erase(const T* pValue, uint32_t nHash) {
    if (m_vecSlots.empty()) return false;
    const int32_t nLength = pValue->GetLength();
    for (std::size_t i = HomeSlot(nHash);; i = (i + 1) & m_nMask) {
      const Slot& rSlot = m_vecSlots[i];
      if (!rSlot.m_pValue) return false;
      if (rSlot.m_nHash == nHash && rSlot.m_nLength == nLength &&
          std::memcmp(rSlot.m_pValue->GetChars(), pValue->GetChars(), static_cast<std::size_t>(nLength)) == 0) {
        if (rSlot.m_pValue != pValue) return false;
        RemoveAt(i);
        return true;
      }
    }
  }

  std::size_t Size() const { return m_nSize; }
  void Clear() {
    m_vecSlots.clear();
    m_nMask = 0;
    m_nSize = 0;
  }

 private:
  struct Slot {
    T* m_pValue = nullptr;
    uint32_t m_nHash = 0;
    int32_t m_nLength = 0;
  };
  static constexpr std::size_t kMinSlots = 64;

  // Multiplied out so that texts whose hashes differ only in high bits do not crowd one run.
  std::size_t HomeSlot(uint32_t nHash) const {
    return static_cast<std::size_t>((uint64_t{nHash} * 0x9E3779B97F4A7C15ull) >> 32) & m_nMask;
  }

  void Place(const Slot& rNew) {
    std::size_t i = HomeSlot(rNew.m_nHash);
    while (m_vecSlots[i].m_pValue) i = (i + 1) & m_nMask;
    m_vecSlots[i] = rNew;
  }

  void Grow() {
    std::vector<Slot> vecOld(m_vecSlots.empty() ? kMinSlots : m_vecSlots.size() * 2);
    vecOld.swap(m_vecSlots);
    m_nMask = m_vecSlots.size() - 1;
    for (const Slot& rSlot : vecOld)
      if (rSlot.m_pValue) Place(rSlot);
  }

  // Backward-shift deletion: every later entry of the run that may live in the hole moves into it.
  void RemoveAt(std::size_t nHole) {
    for (std::size_t j = (nHole + 1) & m_nMask; m_vecSlots[j].m_pValue; j = (j + 1) & m_nMask) {
      const std::size_t nHome = HomeSlot(m_vecSlots[j].m_nHash);
      // The entry may move when its home is not cyclically inside (nHole, j].
      const bool bStays = nHole < j ? (nHome > nHole && nHome <= j) : (nHome > nHole || nHome <= j);
      if (bStays) continue;
      m_vecSlots[nHole] = m_vecSlots[j];
      nHole = j;
    }
    m_vecSlots[nHole] = Slot{};
    --m_nSize;
  }

  std::vector<Slot> m_vecSlots;
  std::size_t m_nMask = 0;
  std::size_t m_nSize = 0;
};
