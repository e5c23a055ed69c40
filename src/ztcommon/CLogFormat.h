// Line formats of the log outputs.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>

#include "ztcommon/CZTString.h"

class CLogSource;

class CLogFormat {
 public:
  virtual ~CLogFormat() = default;
  virtual CZTString FormatLogMessage(const CLogSource* pSource, std::chrono::microseconds elapsed,
                                     int32_t nLevel, const char* szFunction, const char* szFile,
                                     int32_t nLine, const char* szText) = 0;
};

// "time level file line function text": columns padded to their widths, each left out when its
// width is too small or its field is empty.
class CLogFormat_Std : public CLogFormat {
 public:
  CLogFormat_Std(int32_t nLevelWidth, int32_t nFileWidth, int32_t nLineWidth, int32_t nFunctionWidth,
                 bool bUseWallClock);
  CZTString FormatLogMessage(const CLogSource* pSource, std::chrono::microseconds elapsed, int32_t nLevel,
                             const char* szFunction, const char* szFile, int32_t nLine,
                             const char* szText) override;

  // Once any format asked for wall-clock time stamps, every format uses them.
  static bool UsesWallClock() { return ms_bUseWallClock.load(std::memory_order_relaxed); }
  // Only for tests, which share one process: puts the switch back to what it was before they asked.
  static void RestoreWallClock(bool bUse) { ms_bUseWallClock.store(bUse, std::memory_order_relaxed); }

 private:
  int32_t m_nLevelWidth;
  int32_t m_nFileWidth;
  int32_t m_nLineWidth;
  int32_t m_nFunctionWidth;
  static std::atomic<bool> ms_bUseWallClock;
};

// The console's format: the text alone, with a line break unless it comes from the unnamed source.
class CLogFormat_CLI : public CLogFormat {
 public:
  CZTString FormatLogMessage(const CLogSource* pSource, std::chrono::microseconds elapsed, int32_t nLevel,
                             const char* szFunction, const char* szFile, int32_t nLine,
                             const char* szText) override;
};

// "%02u:%2.2u:%2.2u.%3.3u" of an elapsed time: hours (two digits or more), minutes, seconds, ms.
CZTString FormatElapsedTime(std::chrono::microseconds elapsed);
// The local time in ISO basic form: "20261217T182344", with ".ffffff" when the fraction is not zero.
CZTString FormatIsoBasicTime(std::chrono::system_clock::time_point time);
