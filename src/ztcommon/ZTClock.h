// zt::IClock: the time source of code that waits, times out or stamps events, so that tests can move
// time by hand instead of sleeping.
//
//   class CLink { explicit CLink(const zt::IClock& rClock = zt::SteadyClock::Get()); ... };
//   zt::ManualClock clock;                 // in a test
//   CLink link(clock);
//   clock.Advance(std::chrono::milliseconds(50));
//
// Times are microseconds on a monotonic scale with an unspecified origin: only differences mean
// anything, and a change of the system time never moves them.
#pragma once

#include <atomic>
#include <chrono>

namespace zt {

class IClock {
 public:
  using Micros = std::chrono::microseconds;

  virtual ~IClock() = default;
  virtual Micros Now() const = 0;
};

// The process's monotonic clock; one shared instance serves everyone.
class SteadyClock final : public IClock {
 public:
  Micros Now() const override {
    return std::chrono::duration_cast<Micros>(std::chrono::steady_clock::now().time_since_epoch());
  }
  static const SteadyClock& Get() {
    static const SteadyClock s_clock;
    return s_clock;
  }
};

// A clock that stands still until told to move; safe to read and move from several threads.
class ManualClock final : public IClock {
 public:
  explicit ManualClock(Micros start = Micros(1'000'000)) : m_nNow(start.count()) {}

  Micros Now() const override { return Micros(m_nNow.load(std::memory_order_acquire)); }
  void Advance(Micros delta) { m_nNow.fetch_add(delta.count(), std::memory_order_acq_rel); }
  void Set(Micros now) { m_nNow.store(now.count(), std::memory_order_release); }

 private:
  std::atomic<Micros::rep> m_nNow;
};

}  // namespace zt
