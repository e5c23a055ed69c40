#include "ztcommon/CPoolMutex.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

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
}  // namespace

void CPoolMutex::LockContended() {
  // Pool sections are short: a holder usually lets go within a few hundred cycles.
  for (int nSpin = 0; nSpin < 128; ++nSpin) {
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
