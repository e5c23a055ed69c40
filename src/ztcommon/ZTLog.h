// The one log call of the system, its named sources with level thresholds, the level scale, the
// abstract process logger and the check-report functions.
//
//   ZT_LOG(g_LogSrc_ZTCommon, 1, "Couldn't cast '%s' to an int", str.c_str());
//   if (!ZT_CHECK(size > 0)) return nullptr;          // "size > 0 is false"
//   if (!ZT_CHECK_NOT_NULL(pPool)) return nullptr;     // "pPool is NULL"
//
// A call site tests its source's level first: a dropped message builds no argument at all.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "ztcommon/CZTString.h"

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
  const CZTString& GetName() const { return m_strName; }
  int32_t GetLevel() const { return m_nLevel.load(std::memory_order_relaxed); }
  // The console's level command writes the threshold; other threads see it at their next test.
  void SetLevel(int32_t nLevel) { m_nLevel.store(nLevel, std::memory_order_relaxed); }
  bool Admits(int32_t nLevel) const { return m_nLevel.load(std::memory_order_relaxed) >= nLevel; }

  struct Registry;
  static Registry& GetRegistry();
  static CLogSource* FindByName(const CZTString& strName);
  static CLogSource* FindByID(int32_t nID);
  // Every registered source in ID order.
  static std::vector<CLogSource*> GetAllSources();

 private:
  int32_t m_nID;
  CZTString m_strName;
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

const CZTString& zt_GetLogLevelName(int32_t nLevel);

void zt_Log(const CLogSource* pSource, int32_t nLevel, const char* szFunction, const char* szFile,
            int32_t nLine, const char* szFormat, ...) __attribute__((format(printf, 6, 7)));
void zt_LogV(const CLogSource* pSource, int32_t nLevel, const char* szFunction, const char* szFile,
             int32_t nLine, const char* szFormat, va_list args);

// Check reports: "Verification" source, level 1, the failed expression as the only argument.
void zt_LogIsFalse(const CZTString& strExpr, const char* szFunction, const char* szFile, int32_t nLine);
void zt_LogIsNull(const CZTString& strExpr, const char* szFunction, const char* szFile, int32_t nLine);
void zt_LogHandedInNull(const CZTString& strExpr, const char* szFunction, const char* szFile, int32_t nLine);
void zt_LogCreationFailed(const CZTString& strExpr, const char* szFunction, const char* szFile, int32_t nLine);
void zt_LogCallFailed(const CZTString& strExpr, const char* szFunction, const char* szFile, int32_t nLine);
void zt_LogAssertFailed(const CZTString& strExpr, const char* szFunction, const char* szFile, int32_t nLine);

// The names a log line shows for a call site: "Class::Method" from the compiler's function
// signature (leading lower-case namespaces dropped) and the source file's base name without
// extension. Only computed when a message is really emitted.
struct ZTSiteName {
  char szText[160];
};
ZTSiteName zt_FunctionName(const char* szPrettyFunction);
ZTSiteName zt_FileName(const char* szPath);

#define ZT_SITE_FUNCTION (::zt_FunctionName(__PRETTY_FUNCTION__).szText)
#define ZT_SITE_FILE (::zt_FileName(__FILE__).szText)

// Logs through a source when its level admits the message; the arguments are evaluated only then.
#define ZT_LOG(source, level, ...)                                                       \
  do {                                                                                   \
    if ((source).Admits(level))                                                          \
      ::zt_Log(&(source), (level), ZT_SITE_FUNCTION, ZT_SITE_FILE, __LINE__, __VA_ARGS__); \
  } while (0)

// The same with the function and file names given, for call sites whose names are fixed texts.
#define ZT_LOG_AT(source, level, function, file, ...)                         \
  do {                                                                        \
    if ((source).Admits(level))                                               \
      ::zt_Log(&(source), (level), (function), (file), __LINE__, __VA_ARGS__); \
  } while (0)

CLogSource& GetVerificationLogSource();
CLogSource& GetZTCommonLogSource();

using ZTCheckReporter = void (*)(const CZTString&, const char*, const char*, int32_t);

// Reports through the reporter when the "Verification" level admits level 1; the expression text
// and the site names are built only then.
void zt_ReportCheck(ZTCheckReporter pfnReporter, const char* szExpr, const char* szPrettyFunction,
                    const char* szPath, int32_t nLine);

inline bool zt_Checked(bool bHolds, ZTCheckReporter pfnReporter, const char* szExpr,
                       const char* szPrettyFunction, const char* szPath, int32_t nLine) {
  if (!bHolds) [[unlikely]]
    zt_ReportCheck(pfnReporter, szExpr, szPrettyFunction, szPath, nLine);
  return bHolds;
}

// Reports a failed check in one of the fixed shapes, with the given expression text.
#define ZT_REPORT(reporter, exprText) \
  ::zt_ReportCheck(&::reporter, (exprText), __PRETTY_FUNCTION__, __FILE__, __LINE__)

// Each evaluates to the condition as a bool and reports when it fails:
//   if (!ZT_CHECK(n > 0)) return false;
#define ZT_CHECK_AS(cond, exprText) \
  ::zt_Checked(static_cast<bool>(cond), &::zt_LogIsFalse, (exprText), __PRETTY_FUNCTION__, __FILE__, __LINE__)
#define ZT_CHECK(cond) ZT_CHECK_AS(cond, #cond)
#define ZT_CHECK_NOT_NULL_AS(ptr, exprText) \
  ::zt_Checked((ptr) != nullptr, &::zt_LogIsNull, (exprText), __PRETTY_FUNCTION__, __FILE__, __LINE__)
#define ZT_CHECK_NOT_NULL(ptr) ZT_CHECK_NOT_NULL_AS(ptr, #ptr)
#define ZT_CHECK_HANDED_IN(ptr) \
  ::zt_Checked((ptr) != nullptr, &::zt_LogHandedInNull, #ptr, __PRETTY_FUNCTION__, __FILE__, __LINE__)
