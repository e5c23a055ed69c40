#include "ztcommon/CLogFormat.h"

#include <ctime>

#include "ztcommon/CInt.h"
#include "ztcommon/ZTLogSources.h"

std::atomic<bool> CLogFormat_Std::ms_bUseWallClock{false};

CZTString FormatElapsedTime(std::chrono::microseconds elapsed) {
  using namespace std::chrono;
  const auto nMillis = static_cast<unsigned long long>(duration_cast<milliseconds>(elapsed).count());
  return StringPrintf("%02llu:%2.2llu:%2.2llu.%3.3llu", nMillis / 3600000, nMillis / 60000 % 60,
                      nMillis / 1000 % 60, nMillis % 1000);
}

CZTString FormatIsoBasicTime(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto micros = duration_cast<microseconds>(time.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(micros / 1000000);
  const long nFraction = static_cast<long>(micros % 1000000);
  std::tm tmLocal{};
  localtime_r(&seconds, &tmLocal);
  CZTString str = StringPrintf("%04d%02d%02dT%02d%02d%02d", tmLocal.tm_year + 1900, tmLocal.tm_mon + 1,
                               tmLocal.tm_mday, tmLocal.tm_hour, tmLocal.tm_min, tmLocal.tm_sec);
  if (nFraction != 0) str += StringPrintf(".%06ld", nFraction);
  return str;
}

CLogFormat_Std::CLogFormat_Std(int32_t nLevelWidth, int32_t nFileWidth, int32_t nLineWidth,
                               int32_t nFunctionWidth, bool bUseWallClock)
    : m_nLevelWidth(nLevelWidth), m_nFileWidth(nFileWidth), m_nLineWidth(nLineWidth),
      m_nFunctionWidth(nFunctionWidth) {
  if (bUseWallClock) ms_bUseWallClock.store(true, std::memory_order_relaxed);
}

CZTString CLogFormat_Std::FormatLogMessage(const CLogSource*, std::chrono::microseconds elapsed, int32_t nLevel,
                                           const char* szFunction, const char* szFile, int32_t nLine,
                                           const char* szText) {
  const CZTString strTime =
      UsesWallClock() ? FormatIsoBasicTime(std::chrono::system_clock::now()) : FormatElapsedTime(elapsed);

  CZTString strLevel;
  if (m_nLevelWidth > 1) {
    const CZTString strName = StringPrintf("%s(%d)", zt_GetLogLevelName(nLevel).data(), nLevel);
    strLevel = StringPrintf("%-*.*s ", m_nLevelWidth - 1, m_nLevelWidth - 1, strName.c_str());
  }

  CZTString strFile;
  if (szFile && *szFile && m_nFileWidth > 2) strFile = StringPrintf("%-*s  ", m_nFileWidth - 2, szFile);

  CZTString strLine;
  if (m_nLineWidth > 1) {
    CZTString strLineNumber;
    if (!CInt::ToString(nLine, strLineNumber)) {
      zt_LogCallFailed("CInt::ToString(nLineNumber, strLineNumber)");
      strLineNumber.clear();
    }
    strLine = StringPrintf("%*s ", m_nLineWidth - 2, strLineNumber.c_str());
  }

  CZTString strFunction;
  if (szFunction && *szFunction && m_nFunctionWidth > 3)
    strFunction = StringPrintf("%-*s   ", m_nFunctionWidth - 3, szFunction);

  // Built by appending rather than through the 2048-byte printf buffer: the text alone may fill it.
  CZTString strOut;
  strOut.reserve(strTime.size() + strLevel.size() + strFile.size() + strLine.size() + strFunction.size() +
                 std::char_traits<char>::length(szText) + 2);
  strOut += strTime;
  strOut += ' ';
  strOut += strLevel;
  strOut += strFile;
  strOut += strLine;
  strOut += strFunction;
  strOut += szText;
  strOut += '\n';
  return strOut;
}

CZTString CLogFormat_CLI::FormatLogMessage(const CLogSource* pSource, std::chrono::microseconds, int32_t,
                                           const char*, const char*, int32_t, const char* szText) {
  CZTString str(szText);
  if (pSource != &g_LogSrc_Unnamed) str += '\n';
  return str;
}
