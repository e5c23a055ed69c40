// CStopwatch: the seconds since it was made or last reset, plus a base offset, at millisecond
// resolution.
//
//   CStopwatch watch;
//   ...
//   float fSeconds = watch.GetElapsedSeconds();
//
// It reads a monotonic clock, so that a change of the system time or of daylight saving never
// makes it jump. Tests hand in a clock of their own.
#pragma once

#include <cstdint>

class CStopwatch {
 public:
  // Microseconds on some fixed, monotonic scale.
  using NowFunction = int64_t (*)();
  static int64_t SteadyNowMicroseconds();

  explicit CStopwatch(NowFunction pfnNow = &CStopwatch::SteadyNowMicroseconds);

  // Restarts at 0; the pointer is only kept for the caller.
  void Reset(void* pUserData);
  // Restarts at fBaseSeconds.
  void Reset(float fBaseSeconds);

  // Whole milliseconds since the start, in seconds, plus the base.
  float GetElapsedSeconds() const;

  void* GetUserData() const { return m_pUserData; }

 private:
  NowFunction m_pfnNow;
  int64_t m_nStartMicroseconds;
  void* m_pUserData = nullptr;
  float m_fBaseSeconds = 0.0f;
};
