#include "ztcommon/ZTLog.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_map>

#include "ztcommon/ZTLogSources.h"

struct CLogSource::Registry {
  int32_t nNextID = 0;
  // Ordered by ID so that listings come out in registration order.
  std::map<int32_t, CLogSource*> mapByID;
  std::unordered_map<std::string_view, CLogSource*> mapByName;
};

CLogSource::Registry& CLogSource::GetRegistry() {
  static Registry s_registry;
  return s_registry;
}

CLogSource::CLogSource(const char* szName, int32_t nDefaultLevel)
    : m_strName(szName), m_nLevel(nDefaultLevel) {
  Registry& rRegistry = GetRegistry();
  m_nID = rRegistry.nNextID++;
  rRegistry.mapByID[m_nID] = this;
  rRegistry.mapByName[std::string_view(m_strName)] = this;
}

CLogSource::~CLogSource() {
  Registry& rRegistry = GetRegistry();
  rRegistry.mapByID.erase(m_nID);
  // The name entry goes whichever source it names: a later source of the same name loses it too.
  rRegistry.mapByName.erase(std::string_view(m_strName));
}

CLogSource* CLogSource::FindByName(std::string_view svName) {
  Registry& rRegistry = GetRegistry();
  auto it = rRegistry.mapByName.find(svName);
  return it == rRegistry.mapByName.end() ? nullptr : it->second;
}

CLogSource* CLogSource::FindByID(int32_t nID) {
  Registry& rRegistry = GetRegistry();
  auto it = rRegistry.mapByID.find(nID);
  return it == rRegistry.mapByID.end() ? nullptr : it->second;
}

std::vector<CLogSource*> CLogSource::GetAllSources() {
  std::vector<CLogSource*> vecSources;
  for (const auto& [nID, pSource] : GetRegistry().mapByID) vecSources.push_back(pSource);
  return vecSources;
}

// ---------------------------------------------------------------------------------------------

std::atomic<CLogger*> CLogger::ms_pInstance{nullptr};

namespace {
constexpr zt::LogSiteName kLoggerSite{"CLogger::CLogger", "CLogger"};
}  // namespace

CLogger::CLogger() {
  CLogger* pExpected = nullptr;
  if (!ms_pInstance.compare_exchange_strong(pExpected, this)) {
    ZT_LOG_AT(g_LogSrc_Unnamed, 7, kLoggerSite, "A CLogger instance already exists.");
  }
}

CLogger::~CLogger() {
  CLogger* pExpected = this;
  ms_pInstance.compare_exchange_strong(pExpected, nullptr);
}

void CLogger::AddOutput(std::shared_ptr<CLogOutput> spOutput) {
  if (CLogger* pLogger = GetInstance()) pLogger->InsertOutput(std::move(spOutput));
}

void CLogger::RemoveOutput(std::shared_ptr<CLogOutput> spOutput) {
  if (CLogger* pLogger = GetInstance()) pLogger->EraseOutput(std::move(spOutput));
}

void CLogger::RestartClock() {
  if (CLogger* pLogger = GetInstance()) pLogger->ResetStartTime();
}

void CLogger::ReportOutOfMemory() {
  if (CLogger* pLogger = GetInstance()) pLogger->ShowFatalError("Out of Memory");
}

// ---------------------------------------------------------------------------------------------

std::string_view zt_GetLogLevelName(int32_t nLevel) {
  if (nLevel >= ZT_LOG_DEBUG) return "DEBUG";
  if (nLevel >= ZT_LOG_INFO) return "INFO";
  if (nLevel >= ZT_LOG_WARN) return "WARN";
  if (nLevel >= ZT_LOG_ERROR) return "ERROR";
  if (nLevel == ZT_LOG_FAIL) return "FAIL";
  return "????";
}

void zt_LogV(const CLogSource* pSource, int32_t nLevel, const zt::LogSite& site, const char* szFormat,
             va_list args) {
  CLogger* pLogger = CLogger::GetInstance();
  if (!pLogger) return;
  char szText[ZT_LOG_BUFFER_SIZE];
  vsnprintf(szText, sizeof(szText), szFormat, args);
  szText[sizeof(szText) - 1] = '\0';
  pLogger->Log(pSource, nLevel, site.FunctionName().szText, site.FileName().szText, site.Line(), szText);
}

void zt_Log(const CLogSource* pSource, int32_t nLevel, const zt::LogSite& site, const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  zt_LogV(pSource, nLevel, site, szFormat, args);
  va_end(args);
}

namespace {
void LogCheck(const char* szShape, std::string_view svExpr, const zt::LogSite& site) {
  if (!g_LogSrc_Verification.Admits(ZT_LOG_ERROR)) return;
  zt_Log(&g_LogSrc_Verification, ZT_LOG_ERROR, site, szShape, static_cast<int>(svExpr.size()), svExpr.data());
}
}  // namespace

void zt_LogIsFalse(std::string_view svExpr, const zt::LogSite& site) { LogCheck("%.*s is false", svExpr, site); }
void zt_LogIsNull(std::string_view svExpr, const zt::LogSite& site) { LogCheck("%.*s is NULL", svExpr, site); }
void zt_LogHandedInNull(std::string_view svExpr, const zt::LogSite& site) {
  LogCheck("Handed in NULL %.*s", svExpr, site);
}
void zt_LogCreationFailed(std::string_view svExpr, const zt::LogSite& site) {
  LogCheck("Creation of %.*s failed", svExpr, site);
}
void zt_LogCallFailed(std::string_view svExpr, const zt::LogSite& site) { LogCheck("Call %.*s failed", svExpr, site); }
void zt_LogAssertFailed(std::string_view svExpr, const zt::LogSite& site) {
  LogCheck("Assert '%.*s' failed", svExpr, site);
}

// ---------------------------------------------------------------------------------------------

namespace {
ZTSiteName MakeSiteName(std::string_view sv) {
  ZTSiteName name;
  const std::size_t nLength = std::min(sv.size(), sizeof(name.szText) - 1);
  std::memcpy(name.szText, sv.data(), nLength);
  name.szText[nLength] = '\0';
  return name;
}

// The position just past the bracket that closes the one at nOpen, or npos.
std::size_t SkipBracketed(std::string_view sv, std::size_t nOpen) {
  int nDepth = 0;
  for (std::size_t i = nOpen; i < sv.size(); ++i) {
    if (sv[i] == '<' || sv[i] == '(') ++nDepth;
    if ((sv[i] == '>' || sv[i] == ')') && --nDepth == 0) return i + 1;
  }
  return std::string_view::npos;
}

// clang writes "(anonymous namespace)" where g++ writes "{anonymous}", and names a lambda's closure
// "(anonymous class)" where g++ writes "<lambda()>": a scope of the name, never its parameter list.
// The position of the bracket that closes such a scope starting at nOpen, or npos.
std::size_t AnonymousScopeEnd(std::string_view sv, std::size_t nOpen) {
  if (sv.substr(nOpen).substr(0, 11) != "(anonymous ") return std::string_view::npos;
  return sv.find(')', nOpen);
}
}  // namespace

// "static bool zt::CMemPool::Free(void*)" gives "CMemPool::Free"; template arguments, the return
// type, parameters and leading namespaces (lower-case by convention) are dropped.
ZTSiteName zt_FunctionName(const char* szPrettyFunction) {
  std::string_view sv(szPrettyFunction ? szPrettyFunction : "");
  // The name ends at the parameter list: the first '(' outside template brackets that is not
  // part of "operator()".
  std::size_t nEnd = std::string_view::npos;
  int nDepth = 0;
  for (std::size_t i = 0; i < sv.size(); ++i) {
    const char c = sv[i];
    if (c == '<') ++nDepth;
    else if (c == '>' && nDepth > 0) --nDepth;
    else if (c == '(' && nDepth == 0) {
      if (const std::size_t nClose = AnonymousScopeEnd(sv, i); nClose != std::string_view::npos) {
        i = nClose;
        continue;
      }
      if (i >= 8 && sv.substr(i - 8, 8) == "operator" && i + 1 < sv.size() && sv[i + 1] == ')') {
        ++i;
        continue;
      }
      nEnd = i;
      break;
    }
  }
  std::string_view svName = sv.substr(0, nEnd);
  // The qualified name starts after the last blank that is outside template brackets.
  nDepth = 0;
  std::size_t nStart = 0;
  for (std::size_t i = 0; i < svName.size(); ++i) {
    const char c = svName[i];
    if (c == '<') ++nDepth;
    else if (c == '>' && nDepth > 0) --nDepth;
    else if (c == '(' && nDepth == 0 && AnonymousScopeEnd(svName, i) != std::string_view::npos)
      i = AnonymousScopeEnd(svName, i);
    else if (c == ' ' && nDepth == 0) nStart = i + 1;
  }
  svName = svName.substr(nStart);
  while (!svName.empty() && (svName.front() == '*' || svName.front() == '&')) svName.remove_prefix(1);

  char szOut[sizeof(ZTSiteName::szText)];
  std::size_t nOut = 0;
  std::size_t i = 0;
  bool bLeading = true;
  while (i < svName.size()) {
    std::size_t nSep = svName.find("::", i);
    // Skip template arguments inside a component, e.g. CKeltorPtr<T>::Get.
    std::size_t nBracket = svName.find('<', i);
    if (nBracket != std::string_view::npos && (nSep == std::string_view::npos || nBracket < nSep)) {
      std::size_t nAfter = SkipBracketed(svName, nBracket);
      std::string_view svComponent = svName.substr(i, nBracket - i);
      for (char c : svComponent)
        if (nOut + 1 < sizeof(szOut)) szOut[nOut++] = c;
      i = nAfter == std::string_view::npos ? svName.size() : nAfter;
      bLeading = false;
      continue;
    }
    std::string_view svComponent = svName.substr(i, nSep == std::string_view::npos ? std::string_view::npos : nSep - i);
    const bool bLast = nSep == std::string_view::npos;
    // A lambda outside any function: g++ names it "<lambda()>", which leaves nothing.
    if (svComponent == "(anonymous class)") break;
    const bool bNamespace = bLeading && !bLast && !svComponent.empty() &&
                            (std::islower(static_cast<unsigned char>(svComponent.front())) ||
                             svComponent.front() == '{' || svComponent.front() == '(');
    if (!bNamespace) {
      for (char c : svComponent)
        if (nOut + 1 < sizeof(szOut)) szOut[nOut++] = c;
      if (!bLast)
        for (char c : std::string_view("::"))
          if (nOut + 1 < sizeof(szOut)) szOut[nOut++] = c;
      bLeading = false;
    }
    i = bLast ? svName.size() : nSep + 2;
  }
  return MakeSiteName(std::string_view(szOut, nOut));
}

ZTSiteName zt_FileName(const char* szPath) {
  std::string_view sv(szPath ? szPath : "");
  const std::size_t nSlash = sv.find_last_of("/\\");
  if (nSlash != std::string_view::npos) sv.remove_prefix(nSlash + 1);
  const std::size_t nDot = sv.find('.');
  return MakeSiteName(sv.substr(0, nDot));
}

namespace zt {

ZTSiteName LogSite::FunctionName() const {
  return m_bNamedFunction ? MakeSiteName(m_szFunction ? m_szFunction : "") : zt_FunctionName(m_szFunction);
}

ZTSiteName LogSite::FileName() const {
  return m_bNamedFile ? MakeSiteName(m_szFile ? m_szFile : "") : zt_FileName(m_szFile);
}

}  // namespace zt
