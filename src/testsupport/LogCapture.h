// Test support: records every log message that reaches the process logger, with its source, level,
// function, file, line and text, so that tests assert on exact lines.
//
//   zt::test::LogCapture capture;                 // creates a logger if there is none
//   ... code under test ...
//   EXPECT_TRUE(capture.Contains("Invalid UTF-8 encoding detected."));
//   EXPECT_EQ(capture.Records().at(0).strFunction, "CZTString::FromUTF8");
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ztcommon/CLogOutput.h"
#include "ztcommon/ZTLog.h"

class CLoggerImpl;

namespace zt::test {

struct LogRecord {
  std::string strSource;
  int32_t nSourceID = -1;
  int32_t nLevel = 0;
  std::string strFunction;
  std::string strFile;
  int32_t nLine = -1;
  std::string strText;
};

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogRecord> Records() const;
  std::vector<std::string> Texts() const;
  bool Contains(const std::string& strText) const;
  std::size_t Count(const std::string& strText) const;
  void Clear();

 private:
  class Output;
  std::shared_ptr<Output> m_spOutput;
  std::unique_ptr<CLoggerImpl> m_pOwnLogger;
};

// Sets a source's level for the scope and restores it afterwards.
class ScopedLogLevel {
 public:
  ScopedLogLevel(CLogSource& rSource, int32_t nLevel) : m_rSource(rSource), m_nOld(rSource.GetLevel()) {
    rSource.SetLevel(nLevel);
  }
  ~ScopedLogLevel() { m_rSource.SetLevel(m_nOld); }
  ScopedLogLevel(const ScopedLogLevel&) = delete;
  ScopedLogLevel& operator=(const ScopedLogLevel&) = delete;

 private:
  CLogSource& m_rSource;
  int32_t m_nOld;
};

}  // namespace zt::test
