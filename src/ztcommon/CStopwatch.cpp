#include "ztcommon/CStopwatch.h"

#include <chrono>

int64_t CStopwatch::SteadyNowMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

CStopwatch::CStopwatch(NowFunction pfnNow) : m_pfnNow(pfnNow), m_nStartMicroseconds(pfnNow()) {}

void CStopwatch::Reset(void* pUserData) {
  m_pUserData = pUserData;
  m_fBaseSeconds = 0.0f;
  m_nStartMicroseconds = m_pfnNow();
}

void CStopwatch::Reset(float fBaseSeconds) {
  m_pUserData = nullptr;
  m_fBaseSeconds = fBaseSeconds;
  m_nStartMicroseconds = m_pfnNow();
}

float CStopwatch::GetElapsedSeconds() const {
  const int64_t nMilliseconds = (m_pfnNow() - m_nStartMicroseconds) / 1000;
  return static_cast<float>(static_cast<double>(nMilliseconds) / 1000.0 + m_fBaseSeconds);
}
