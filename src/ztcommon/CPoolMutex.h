// CPoolMutex: the recursive mutex of a memory pool.
//
// Most pools are used by one thread only (an engine context's pool lives on its instance's
// thread), so the mutex is biased: the first thread that takes it gets it with plain stores and no
// atomic read-modify-write at all. When another thread first wants it, that thread revokes the
// bias once for good, with a process-wide memory barrier (membarrier) that makes the owner's
// plain stores visible; from then on the mutex is taken with one compare-and-swap and given back
// with one exchange, and a waiting thread spins briefly before it sleeps on a futex.
//
// It has the lock(), try_lock() and unlock() of the standard mutexes, so std::lock_guard and
// std::unique_lock work with it.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>

class CPoolMutex {
 public:
  CPoolMutex() = default;
  CPoolMutex(const CPoolMutex&) = delete;
  CPoolMutex& operator=(const CPoolMutex&) = delete;

  void lock() {
    const uintptr_t uSelf = Self();
    // Only this thread can have stored its own id, so a relaxed read is enough to spot re-entry.
    if (m_uOwner.load(std::memory_order_relaxed) == uSelf) {
      ++m_nDepth;
      return;
    }
    if (m_uBiasOwner.load(std::memory_order_relaxed) == uSelf && TryBiased()) [[likely]]
      return;
    LockShared(uSelf, /*bWait=*/true);
  }

  bool try_lock() {
    const uintptr_t uSelf = Self();
    if (m_uOwner.load(std::memory_order_relaxed) == uSelf) {
      ++m_nDepth;
      return true;
    }
    if (m_uBiasOwner.load(std::memory_order_relaxed) == uSelf && TryBiased()) return true;
    return LockShared(uSelf, /*bWait=*/false);
  }

  void unlock() {
    if (--m_nDepth != 0) return;
    m_uOwner.store(0, std::memory_order_relaxed);
    if (m_bViaBias) {
      m_bViaBias = false;
      m_bBiasHeld.store(false, std::memory_order_release);
      return;
    }
    if (m_nState.exchange(kFree, std::memory_order_release) == kContended) [[unlikely]]
      WakeOne();
  }

  // True while the mutex is still biased to one thread (for tests).
  bool IsBiased() const { return !m_bBiasGone.load(std::memory_order_acquire); }

 private:
  enum : int { kFree = 0, kLocked = 1, kContended = 2 };

  static uintptr_t Self() {
#if defined(__x86_64__) || defined(__aarch64__)
    // The thread's control block: unique among live threads, read without a call.
    return reinterpret_cast<uintptr_t>(__builtin_thread_pointer());
#else
    return static_cast<uintptr_t>(pthread_self());
#endif
  }

  // The bias owner's way in: announce, then look whether a revocation has begun. The other side
  // orders its stores against these with a process-wide barrier, so a compiler barrier is enough.
  bool TryBiased() {
    m_bBiasHeld.store(true, std::memory_order_relaxed);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (m_bRevoked.load(std::memory_order_relaxed)) [[unlikely]] {
      m_bBiasHeld.store(false, std::memory_order_release);
      return false;
    }
    m_uOwner.store(Self(), std::memory_order_relaxed);
    m_nDepth = 1;
    m_bViaBias = true;
    return true;
  }

  bool LockShared(uintptr_t uSelf, bool bWait);
  void LockContended();
  void WakeOne();

  std::atomic<int> m_nState{kFree};
  std::atomic<uintptr_t> m_uOwner{0};
  uint32_t m_nDepth = 0;   // touched only by the holder
  bool m_bViaBias = false;  // the holder came in through the bias
  std::atomic<uintptr_t> m_uBiasOwner{0};
  std::atomic<bool> m_bBiasHeld{false};
  std::atomic<bool> m_bRevoked{false};   // the owner may no longer come in through the bias
  std::atomic<bool> m_bBiasGone{false};  // ... and is known to be out: the shared lock alone counts
};
