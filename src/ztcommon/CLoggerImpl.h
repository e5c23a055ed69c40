// The process logger: fans every message out to its outputs, measures elapsed time from its start,
// and copies level-0 messages to the fatal-error log.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <unordered_set>

#include "ztcommon/CLogOutput.h"
#include "ztcommon/ZTLog.h"

class CLoggerImpl : public CLogger {
 public:
  CLoggerImpl();
  ~CLoggerImpl() override;

  void Log(const CLogSource* pSource, int32_t nLevel, const char* szFunction, const char* szFile,
           int32_t nLine, const char* szText) override;
  void ResetStartTime() override;
  void InsertOutput(std::shared_ptr<CLogOutput> spOutput) override;
  void EraseOutput(std::shared_ptr<CLogOutput> spOutput) override;
  void ShowFatalError(const char* szText) override;

 private:
  std::chrono::microseconds Elapsed() const;

  // Outputs are added and removed while other threads log.
  mutable std::mutex m_mutexOutputs;
  std::unordered_set<std::shared_ptr<CLogOutput>> m_setOutputs;
  std::atomic<std::chrono::steady_clock::rep> m_startTicks{0};
};
