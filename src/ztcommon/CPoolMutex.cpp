#include "ztcommon/CPoolMutex.h"

#include <linux/futex.h>
#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {
static_assert(sizeof(std::atomic<int>) == sizeof(int), "the futex word is the atomic itself");

void FutexWait(std::atomic<int>& rWord, int nExpected) {
  syscall(SYS_futex, reinterpret_cast<int*>(&rWord), FUTEX_WAIT_PRIVATE, nExpected, nullptr, nullptr, 0);
}

void FutexWake(std::atomic<int>& rWord, int nCount) {
  syscall(SYS_futex, reinterpret_cast<int*>(&rWord), FUTEX_WAKE_PRIVATE, nCount, nullptr, nullptr, 0);
}

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

bool RegisterBarrier() {
  return syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
}

// Biasing is only offered where the process-wide barrier exists.
bool BarrierAvailable() {
  static const bool s_bAvailable = RegisterBarrier();
  return s_bAvailable;
}

// Runs a full memory barrier on every running thread of the process.
void ProcessWideBarrier() {
  if (syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) == 0) return;
  if (RegisterBarrier() && syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) == 0) return;
  // No barrier to be had: a pause far longer than any store takes to drain from a core's buffer.
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
}
}  // namespace

bool CPoolMutex::LockShared(uintptr_t uSelf, bool bWait) {
  if (!m_bBiasGone.load(std::memory_order_acquire)) {
    uintptr_t uBias = m_uBiasOwner.load(std::memory_order_relaxed);
    if (uBias == 0 && BarrierAvailable() &&
        m_uBiasOwner.compare_exchange_strong(uBias, uSelf, std::memory_order_relaxed)) {
      if (TryBiased()) return true;
      uBias = uSelf;  // revoked meanwhile
    }
    if (uBias != 0 && uBias != uSelf) {
      // Another thread holds the bias: end it for good. After the barrier the owner either sees the
      // revocation at its next way in, or its announcement is visible here and is waited out.
      // Every thread that finds the bias not yet gone goes through this, not only the first.
      m_bRevoked.store(true, std::memory_order_relaxed);
      ProcessWideBarrier();
      while (m_bBiasHeld.load(std::memory_order_acquire)) {
        if (!bWait) return false;
        std::this_thread::yield();
      }
      m_bBiasGone.store(true, std::memory_order_release);
    }
  }
  int nExpected = kFree;
  if (!m_nState.compare_exchange_strong(nExpected, kLocked, std::memory_order_acquire, std::memory_order_relaxed)) {
    if (!bWait) return false;
    LockContended();
  }
  m_uOwner.store(uSelf, std::memory_order_relaxed);
  m_nDepth = 1;
  return true;
}

void CPoolMutex::LockContended() {
  // Pool sections are short: a holder usually lets go within a few hundred cycles.
  for (int nSpin = 0; nSpin < 2000; ++nSpin) {
    CpuRelax();
    int nExpected = kFree;
    if (m_nState.load(std::memory_order_relaxed) == kFree &&
        m_nState.compare_exchange_weak(nExpected, kLocked, std::memory_order_acquire, std::memory_order_relaxed))
      return;
  }
  // From here on the word says "contended" whenever this thread may be asleep, so that the
  // holder's unlock wakes somebody.
  while (m_nState.exchange(kContended, std::memory_order_acquire) != kFree) FutexWait(m_nState, kContended);
}

void CPoolMutex::WakeOne() { FutexWake(m_nState, 1); }
