// The one log call of the system, its named sources with level thresholds, the level scale, the
// abstract process logger and the check-report functions.
//
//   ZT_LOG(g_LogSrc_ZTCommon, 1, "Couldn't cast '%s' to an int", str.c_str());
//   if (!ZT_CHECK(size > 0)) return nullptr;          // "size > 0 is false"
//   if (!ZT_CHECK_NOT_NULL(pPool)) return nullptr;     // "pPool is NULL"
//   if (!Close()) zt_LogCallFailed("Close()");         // "Call Close() failed"
//
// A call site tests its source's level first: a dropped message builds no argument at all.
// Every line names its site (zt::LogSite, ZTLogSite.h): by default the calling function and file.
//
// Logged expression texts are fixed texts: a check reports the text of its condition as written,
// never a value computed from it.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ztcommon/ZTLogSite.h"

constexpr int32_t ZT_LOG_FAIL = 0;
constexpr int32_t ZT_LOG_ERROR = 1;
constexpr int32_t ZT_LOG_WARN = 4;
constexpr int32_t ZT_LOG_INFO = 7;
constexpr int32_t ZT_LOG_DEBUG = 15;
constexpr std::size_t ZT_LOG_BUFFER_SIZE = 2048;

class CLogSource {
 public:
  CLogSource(const char* szName, int32_t nDefaultLevel);
  ~CLogSource();
  CLogSource(const CLogSource&) = delete;
  CLogSource& operator=(const CLogSource&) = delete;

  int32_t GetID() const { return m_nID; }
  const std::string& GetName() const { return m_strName; }
  int32_t GetLevel() const { return m_nLevel.load(std::memory_order_relaxed); }
  // The console's level command writes the threshold; other threads see it at their next test.
  void SetLevel(int32_t nLevel) { m_nLevel.store(nLevel, std::memory_order_relaxed); }
  bool Admits(int32_t nLevel) const { return m_nLevel.load(std::memory_order_relaxed) >= nLevel; }

  struct Registry;
  static Registry& GetRegistry();
  static CLogSource* FindByName(std::string_view svName);
  static CLogSource* FindByID(int32_t nID);
  // Every registered source in ID order.
  static std::vector<CLogSource*> GetAllSources();

 private:
  int32_t m_nID;
  std::string m_strName;
  std::atomic<int32_t> m_nLevel;
};

class CLogOutput;

// The process logger: one instance counts per library; without one every log call is dropped.
class CLogger {
 public:
  CLogger();
  virtual ~CLogger();
  CLogger(const CLogger&) = delete;
  CLogger& operator=(const CLogger&) = delete;

  virtual void Log(const CLogSource* pSource, int32_t nLevel, const char* szFunction,
                   const char* szFile, int32_t nLine, const char* szText) {
    (void)pSource, (void)nLevel, (void)szFunction, (void)szFile, (void)nLine, (void)szText;
  }
  virtual void ResetStartTime() {}
  virtual void InsertOutput(std::shared_ptr<CLogOutput> spOutput) { (void)spOutput; }
  virtual void EraseOutput(std::shared_ptr<CLogOutput> spOutput) { (void)spOutput; }
  virtual void ShowFatalError(const char* szText) { (void)szText; }

  static bool Exists() { return GetInstance() != nullptr; }
  static CLogger* GetInstance() { return ms_pInstance.load(std::memory_order_acquire); }
  static void AddOutput(std::shared_ptr<CLogOutput> spOutput);
  static void RemoveOutput(std::shared_ptr<CLogOutput> spOutput);
  static void RestartClock();
  static void ReportOutOfMemory();

 private:
  static std::atomic<CLogger*> ms_pInstance;
};

// "DEBUG", "INFO", "WARN", "ERROR", "FAIL" or "????".
std::string_view zt_GetLogLevelName(int32_t nLevel);

// Hands the message to the logger as it is; the level test is the caller's (ZT_LOG makes it).
void zt_Log(const CLogSource* pSource, int32_t nLevel, const zt::LogSite& site, const char* szFormat, ...)
    __attribute__((format(printf, 4, 5)));
void zt_LogV(const CLogSource* pSource, int32_t nLevel, const zt::LogSite& site, const char* szFormat,
             va_list args);

// Logs through a source when its level admits the message; the arguments are evaluated only then.
#define ZT_LOG(source, level, ...) ZT_LOG_AT(source, level, ::zt::LogSite(), __VA_ARGS__)

// The same for a given site: a helper's caller, or a named site that reports under fixed names.
#define ZT_LOG_AT(source, level, site, ...)                          \
  do {                                                               \
    if ((source).Admits(level)) ::zt_Log(&(source), (level), (site), __VA_ARGS__); \
  } while (0)

CLogSource& GetVerificationLogSource();
CLogSource& GetZTCommonLogSource();

// Check reports: "Verification" source, level 1, the failed expression as the only argument, when
// that source admits level 1. The site defaults to the caller's.
void zt_LogIsFalse(std::string_view svExpr, const zt::LogSite& site = zt::LogSite());
void zt_LogIsNull(std::string_view svExpr, const zt::LogSite& site = zt::LogSite());
void zt_LogHandedInNull(std::string_view svExpr, const zt::LogSite& site = zt::LogSite());
void zt_LogCreationFailed(std::string_view svExpr, const zt::LogSite& site = zt::LogSite());
void zt_LogCallFailed(std::string_view svExpr, const zt::LogSite& site = zt::LogSite());
void zt_LogAssertFailed(std::string_view svExpr, const zt::LogSite& site = zt::LogSite());

using ZTCheckReporter = void (*)(std::string_view, const zt::LogSite&);

inline bool zt_Checked(bool bHolds, ZTCheckReporter pfnReporter, std::string_view svExpr,
                       const zt::LogSite& site = zt::LogSite()) {
  if (!bHolds) [[unlikely]]
    pfnReporter(svExpr, site);
  return bHolds;
}

// Each evaluates to the condition as a bool and reports the condition's text when it fails:
//   if (!ZT_CHECK(n > 0)) return false;
#define ZT_CHECK_AS(cond, exprText) ::zt_Checked(static_cast<bool>(cond), &::zt_LogIsFalse, (exprText))
#define ZT_CHECK(cond) ZT_CHECK_AS(cond, #cond)
#define ZT_CHECK_NOT_NULL_AS(ptr, exprText) ::zt_Checked((ptr) != nullptr, &::zt_LogIsNull, (exprText))
#define ZT_CHECK_NOT_NULL(ptr) ZT_CHECK_NOT_NULL_AS(ptr, #ptr)
#define ZT_CHECK_HANDED_IN(ptr) ::zt_Checked((ptr) != nullptr, &::zt_LogHandedInNull, #ptr)
