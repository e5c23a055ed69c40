// CKeltorInterner: an engine context's interned strings and integers. Equal texts give the same
// string value, and each small integer (-1024 to 1023) has one shared value, so that names compare
// by address and common numbers cost no allocation.
//
//   KeltorPtr<CKVString> lvSelf = interner.GetString("self");   // the same value on every call
//   CKVInt* lvSeven = interner.GetInternedInt(7);               // no reference added
//
// The string table holds no reference: a string value leaves it from its own destruction
// (DestroyString). The integer array holds one reference per value it made; the pool frees it
// (FreeIntArray) while it can still be found through its table slot. Owned by its pool and used
// on the pool's thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "virizorave/context/CKeltorInternTable.h"
#include "virizorave/core/KeltorPtr.h"

class CKeltorPool;
class CKeltorStringKey;
class CKeltorValue;
class CKVInt;
class CKVString;

class CKeltorInterner {
 public:
  explicit CKeltorInterner(CKeltorPool* pPool) : m_pPool(pPool) {}
  CKeltorInterner(const CKeltorInterner&) = delete;
  CKeltorInterner& operator=(const CKeltorInterner&) = delete;

  // Null for a null text. An empty text is the pool's empty string once the pool has made it.
  KeltorPtr<CKVString> GetString(const CKeltorStringKey& rKey);
  KeltorPtr<CKVString> GetString(const char* szValue);
  void DestroyString(CKVString* lvString);
  std::size_t GetNumStrings() const { return m_tableStrings.Size(); }
  // Forgets every entry; the values themselves are untouched.
  void ClearStrings() { m_tableStrings.Clear(); }
  int32_t GetStringCacheHits() const { return m_nStringCacheHits; }
  int32_t GetStringCacheMisses() const { return m_nStringCacheMisses; }

  // The array of interned integers, empty until made; each value is made on first request.
  bool HasIntArray() const { return m_arrInternedInts != nullptr; }
  // False when the pool has no memory for the array.
  bool MakeIntArray();
  // Releases every integer made and gives the array back; nothing when there is none.
  void FreeIntArray();
  // The shared value of n without a reference; null outside the range or before MakeIntArray.
  CKVInt* GetInternedInt(int32_t n);

 private:
  CKeltorPool* m_pPool;
  CKeltorInternTable<CKVString> m_tableStrings;
  // Slot n + 1024 holds the int n once asked for; one reference per filled slot.
  CKeltorValue** m_arrInternedInts = nullptr;
  int32_t m_nStringCacheHits = 0;
  int32_t m_nStringCacheMisses = 0;
};
