// CKeltorArray: the argument list of a script call: a pool, a size and that many value slots,
// filled by the caller. The slots live in the pool's value memory; copies share them, and the
// last copy releases the values.
//
//   CKeltorArray arrArgs(pPool, 2);
//   arrArgs[0] = lvX;
//   arrArgs[1] = lvY;
//
// CKeltorIterator: the loop over anything iterable.
//
//   for (CKeltorIterator it(lvContainer); it.IsValid(); it.Advance()) Use(it.GetValue());
//
// keltor::STLAlloc / keltor::STLFree: the one process-wide memory pool ("Keltor STL") from which
// the engine's standard containers take their nodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "virizorave/core/CKeltorValue.h"
#include "virizorave/core/KeltorPtr.h"

class CKeltorPool;

class CKeltorArray {
 public:
  CKeltorArray() = default;  // no pool, no values: what a built-in property is given
  // A size of 0 or less gives an empty array of that pool.
  CKeltorArray(CKeltorPool* lpObjPool, int32_t nSize);
  CKeltorArray(CKeltorPool* lpObjPool, std::initializer_list<CKeltorValue*> values);
  // Copies share the slots: one count increment, no element touched.
  CKeltorArray(const CKeltorArray& rArray);
  CKeltorArray(CKeltorArray&& rArray) noexcept;
  CKeltorArray& operator=(CKeltorArray rArray) noexcept;
  ~CKeltorArray();

  CKeltorPool* GetPool() const { return m_pPool; }
  int32_t GetSize() const { return m_nSize; }

  // An index outside the array is logged and answers a slot of this thread that is emptied on each
  // such use, so that nothing written through it is seen by anyone else.
  KeltorPtr<CKeltorValue>& operator[](int32_t nIndex) const;

  // Same size and pairwise equal elements.
  bool operator==(const CKeltorArray& rArray) const;
  // The elements' hash codes combined in index order; null elements are skipped.
  uint32_t GetHashCode() const;

 private:
  void swap(CKeltorArray& rArray) noexcept;

  CKeltorPool* m_pPool = nullptr;
  int32_t m_nSize = 0;
  KeltorPtr<CKeltorValue>* m_arrValues = nullptr;  // m_nSize slots and the pool's end marker
  int* m_pnShareCount = nullptr;
};

// Arrays as keys of hash tables.
struct CKeltorArrayHash {
  std::size_t operator()(const CKeltorArray& rArray) const { return rArray.GetHashCode(); }
};

class CKeltorIterator {
 public:
  explicit CKeltorIterator(CKeltorValue* lvIterable);
  explicit CKeltorIterator(const KeltorPtr<CKeltorValue>& lvIterable) : CKeltorIterator(lvIterable.get()) {}

  // A current value that is not the end of the iteration.
  bool IsValid() const;
  // The value could be iterated: its iterator exists and answered a first value (possibly the end).
  bool IsStarted() const { return m_lvIterator != nullptr; }
  CKeltorValue* GetValue() const { return m_lvValue.get(); }
  // Moves to the next value; on a finished or invalid iterator only logs.
  void Advance();

 private:
  KeltorPtr<CKeltorValue> m_lvIterator;  // null when construction failed
  KeltorPtr<CKeltorValue> m_lvValue;     // the end-of-iteration value once finished
};

namespace keltor {

// A block of the "Keltor STL" pool, made on the first use from any thread; null when out of memory.
void* STLAlloc(std::size_t nBytes);
void STLFree(void* pvBlock);

}  // namespace keltor
