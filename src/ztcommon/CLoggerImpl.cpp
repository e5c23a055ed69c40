#include "ztcommon/CLoggerImpl.h"

#include <vector>

#include "platform/FatalMessage.h"

CLoggerImpl::CLoggerImpl() { ResetStartTime(); }

CLoggerImpl::~CLoggerImpl() {
  std::lock_guard lock(m_mutexOutputs);
  m_setOutputs.clear();
}

std::chrono::microseconds CLoggerImpl::Elapsed() const {
  using namespace std::chrono;
  const auto now = steady_clock::now().time_since_epoch().count();
  return duration_cast<microseconds>(steady_clock::duration(now - m_startTicks.load(std::memory_order_relaxed)));
}

void CLoggerImpl::Log(const CLogSource* pSource, int32_t nLevel, const char* szFunction, const char* szFile,
                      int32_t nLine, const char* szText) {
  if (nLevel == ZT_LOG_FAIL) {
    if (auto spFatal = GetFatalErrorOutput())
      spFatal->Log(pSource, Elapsed(), nLevel, szFunction, szFile, nLine, szText);
  }
  // Outputs are called outside the lock, so that an output may itself log or be removed meanwhile.
  std::vector<std::shared_ptr<CLogOutput>> vecOutputs;
  {
    std::lock_guard lock(m_mutexOutputs);
    vecOutputs.assign(m_setOutputs.begin(), m_setOutputs.end());
  }
  for (const auto& spOutput : vecOutputs) {
    if (spOutput && spOutput->AcceptsSource(pSource))
      spOutput->Log(pSource, Elapsed(), nLevel, szFunction, szFile, nLine, szText);
  }
}

void CLoggerImpl::ResetStartTime() {
  m_startTicks.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_relaxed);
}

void CLoggerImpl::InsertOutput(std::shared_ptr<CLogOutput> spOutput) {
  std::lock_guard lock(m_mutexOutputs);
  if (m_setOutputs.empty()) ResetStartTime();
  m_setOutputs.insert(std::move(spOutput));
}

void CLoggerImpl::EraseOutput(std::shared_ptr<CLogOutput> spOutput) {
  std::lock_guard lock(m_mutexOutputs);
  m_setOutputs.erase(spOutput);
}

void CLoggerImpl::ShowFatalError(const char* szText) { zt::platform::ShowFatalMessage("Fatal Error", szText); }
