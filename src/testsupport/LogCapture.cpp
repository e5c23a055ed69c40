#include "testsupport/LogCapture.h"

#include <algorithm>

#include "ztcommon/CLoggerImpl.h"

namespace zt::test {

class LogCapture::Output : public CLogOutput {
 public:
  void WriteLine(const CZTString&) override {}
  void Log(const CLogSource* pSource, std::chrono::microseconds, int32_t nLevel, const char* szFunction,
           const char* szFile, int32_t nLine, const char* szText) override {
    LogRecord record;
    if (pSource) {
      record.strSource = pSource->GetName();
      record.nSourceID = pSource->GetID();
    }
    record.nLevel = nLevel;
    record.strFunction = szFunction ? szFunction : "";
    record.strFile = szFile ? szFile : "";
    record.nLine = nLine;
    record.strText = szText ? szText : "";
    std::lock_guard lock(m_mutex);
    m_vecRecords.push_back(std::move(record));
  }

  mutable std::mutex m_mutex;
  std::vector<LogRecord> m_vecRecords;
};

LogCapture::LogCapture() : m_spOutput(std::make_shared<Output>()) {
  if (!CLogger::Exists()) m_pOwnLogger = std::make_unique<CLoggerImpl>();
  CLogger::AddOutput(m_spOutput);
}

LogCapture::~LogCapture() {
  CLogger::RemoveOutput(m_spOutput);
  m_pOwnLogger.reset();
}

std::vector<LogRecord> LogCapture::Records() const {
  std::lock_guard lock(m_spOutput->m_mutex);
  return m_spOutput->m_vecRecords;
}

std::vector<std::string> LogCapture::Texts() const {
  std::vector<std::string> vecTexts;
  for (const auto& record : Records()) vecTexts.push_back(record.strText);
  return vecTexts;
}

bool LogCapture::Contains(const std::string& strText) const { return Count(strText) > 0; }

std::size_t LogCapture::Count(const std::string& strText) const {
  const auto vecTexts = Texts();
  return static_cast<std::size_t>(std::count(vecTexts.begin(), vecTexts.end(), strText));
}

void LogCapture::Clear() {
  std::lock_guard lock(m_spOutput->m_mutex);
  m_spOutput->m_vecRecords.clear();
}

}  // namespace zt::test
