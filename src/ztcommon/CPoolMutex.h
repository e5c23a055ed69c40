// CPoolMutex: the recursive mutex of a memory pool. Taking it when it is free costs one atomic
// compare-and-swap and giving it back one atomic exchange; a waiting thread spins briefly and then
// sleeps on a futex. It has the lock(), try_lock() and unlock() of the standard mutexes, so
// std::lock_guard and std::unique_lock work with it.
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
    int nExpected = kFree;
    if (!m_nState.compare_exchange_strong(nExpected, kLocked, std::memory_order_acquire,
                                          std::memory_order_relaxed)) [[unlikely]]
      LockContended();
    m_uOwner.store(uSelf, std::memory_order_relaxed);
    m_nDepth = 1;
  }

  bool try_lock() {
    const uintptr_t uSelf = Self();
    if (m_uOwner.load(std::memory_order_relaxed) == uSelf) {
      ++m_nDepth;
      return true;
    }
    int nExpected = kFree;
    if (!m_nState.compare_exchange_strong(nExpected, kLocked, std::memory_order_acquire,
                                          std::memory_order_relaxed))
      return false;
    m_uOwner.store(uSelf, std::memory_order_relaxed);
    m_nDepth = 1;
    return true;
  }

  void unlock() {
    if (--m_nDepth != 0) return;
    m_uOwner.store(0, std::memory_order_relaxed);
    if (m_nState.exchange(kFree, std::memory_order_release) == kContended) [[unlikely]]
      WakeOne();
  }

 private:
  enum : int { kFree = 0, kLocked = 1, kContended = 2 };

  static uintptr_t Self() { return static_cast<uintptr_t>(pthread_self()); }
  void LockContended();
  void WakeOne();

  std::atomic<int> m_nState{kFree};
  std::atomic<uintptr_t> m_uOwner{0};
  uint32_t m_nDepth = 0;  // touched only by the owner
};
