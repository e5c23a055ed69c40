// CFreeIndexRing: the queue of freed indices behind the index-stable containers (CListSet,
// CKVIndexedSet). Indices come back in the order they were freed, oldest first. The ring works in
// slots its owner allocates, one per index the owner can hold, so each owner keeps its memory
// where it always was; entries outside the queue hold -1.
//
//   CFreeIndexRing ring;
//   ring.Attach(arrSlots, 16);          // empty
//   ring.Push(3); ring.Push(1);
//   int32_t nIndex = ring.Pop();        // 3
//   arrOld = ring.MoveTo(arrBigger, 32);   // the queue keeps its order; free arrOld
//
// The count is kept rather than derived from head and tail, so a full ring is never read as empty.
#pragma once

#include <cstdint>

class CFreeIndexRing {
 public:
  CFreeIndexRing() = default;
  CFreeIndexRing(const CFreeIndexRing&) = delete;
  CFreeIndexRing& operator=(const CFreeIndexRing&) = delete;

  // Starts an empty queue in arrSlots, which holds nCapacity entries (or is null).
  void Attach(int32_t* arrSlots, int32_t nCapacity) {
    m_arrSlots = arrSlots;
    m_nCapacity = arrSlots ? nCapacity : 0;
    Reset();
  }
  // Hands the slots back to the owner and leaves the ring empty, without slots.
  int32_t* Detach() {
    int32_t* arrSlots = m_arrSlots;
    m_arrSlots = nullptr;
    m_nCapacity = m_nHead = m_nTail = m_nCount = 0;
    return arrSlots;
  }
  // Moves the queue, oldest first, into arrNewSlots of nNewCapacity entries, dropping indices that
  // do not fit below nNewCapacity; returns the old slots for the owner to free.
  int32_t* MoveTo(int32_t* arrNewSlots, int32_t nNewCapacity) {
    for (int32_t i = 0; i < nNewCapacity; ++i) arrNewSlots[i] = -1;
    int32_t nCopied = 0;
    for (int32_t i = 0; i < m_nCount && nCopied < nNewCapacity; ++i) {
      const int32_t nIndex = m_arrSlots[(m_nHead + i) % m_nCapacity];
      if (nIndex < nNewCapacity) arrNewSlots[nCopied++] = nIndex;
    }
    int32_t* arrOld = m_arrSlots;
    m_arrSlots = arrNewSlots;
    m_nCapacity = nNewCapacity;
    m_nHead = 0;
    m_nCount = nCopied;
    m_nTail = nNewCapacity > 0 ? nCopied % nNewCapacity : 0;
    return arrOld;
  }

  // Empties the queue.
  void Reset() {
    for (int32_t i = 0; i < m_nCapacity; ++i) m_arrSlots[i] = -1;
    m_nHead = m_nTail = m_nCount = 0;
  }

  // REQUIRES: !IsFull().
  void Push(int32_t nIndex) {
    m_arrSlots[m_nTail] = nIndex;
    m_nTail = (m_nTail + 1) % m_nCapacity;
    ++m_nCount;
  }
  // The oldest freed index. REQUIRES: !IsEmpty().
  int32_t Pop() {
    const int32_t nIndex = m_arrSlots[m_nHead];
    m_arrSlots[m_nHead] = -1;
    m_nHead = (m_nHead + 1) % m_nCapacity;
    --m_nCount;
    return nIndex;
  }
  // Takes nIndex out of the queue, keeping the others in order; false when it is not queued.
  bool Remove(int32_t nIndex) {
    const int32_t nFound = Find(nIndex);
    if (nFound < 0) return false;
    for (int32_t i = nFound; i + 1 < m_nCount; ++i) At(i) = At(i + 1);
    m_nTail = (m_nTail + m_nCapacity - 1) % m_nCapacity;
    m_arrSlots[m_nTail] = -1;
    --m_nCount;
    return true;
  }
  bool Contains(int32_t nIndex) const { return Find(nIndex) >= 0; }

  int32_t GetCount() const { return m_nCount; }
  int32_t GetCapacity() const { return m_nCapacity; }
  bool IsEmpty() const { return m_nCount == 0; }
  bool IsFull() const { return m_nCount == m_nCapacity; }

 private:
  // Position in the queue (0 = oldest) of nIndex, or -1.
  int32_t Find(int32_t nIndex) const {
    for (int32_t i = 0; i < m_nCount; ++i)
      if (m_arrSlots[(m_nHead + i) % m_nCapacity] == nIndex) return i;
    return -1;
  }
  int32_t& At(int32_t nPos) { return m_arrSlots[(m_nHead + nPos) % m_nCapacity]; }

  int32_t* m_arrSlots = nullptr;
  int32_t m_nCapacity = 0;
  int32_t m_nHead = 0;
  int32_t m_nTail = 0;
  int32_t m_nCount = 0;
};
