#include "launcher/CExtensionHost.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace {

char* AllocString(void*, size_t nLength) { return static_cast<char*>(std::calloc(nLength + 1, 1)); }

bool FreeString(void*, char* szString) {
  std::free(szString);
  return true;
}

char** AllocStringArray(void*, uint32_t nCount) {
  return static_cast<char**>(std::calloc(nCount ? nCount : 1, sizeof(char*)));
}

bool FreeStringArray(void*, uint32_t nCount, char** pArray) {
  if (pArray)
    for (uint32_t i = 0; i < nCount; ++i) std::free(pArray[i]);
  std::free(pArray);
  return true;
}

}  // namespace

CExtensionHost::~CExtensionHost() { Cleanup(); }

bool CExtensionHost::Load(const std::filesystem::path& path) {
  Cleanup();
  m_pfnInit = nullptr;
  m_pfnCleanup = nullptr;
  m_hLibrary = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!m_hLibrary) {
    const char* szError = dlerror();
    m_strError = szError ? szError : "dlopen failed";
    return false;
  }
  m_pfnInit = reinterpret_cast<TE2_InitFunc>(dlsym(m_hLibrary, "TE2_Init"));
  m_pfnCleanup = reinterpret_cast<TE2_CleanupFunc>(dlsym(m_hLibrary, "TE2_Cleanup"));
  if (!m_pfnInit || !m_pfnCleanup) {
    m_strError = "The library does not export TE2_Init and TE2_Cleanup: " + path.string();
    m_hLibrary = nullptr;
    m_pfnInit = nullptr;
    m_pfnCleanup = nullptr;
    return false;
  }
  m_strError.clear();
  return true;
}

TRFuncs CExtensionHost::MakeServiceTable() {
  TRFuncs table{};
  table.size = sizeof(TRFuncs);
  table.version = TR2_MINOR_VERSION;
  table.pvHostContext = this;
  table.TR2_AllocString = &AllocString;
  table.TR2_FreeString = &FreeString;
  table.TR2_AllocStringArray = &AllocStringArray;
  table.TR2_FreeStringArray = &FreeStringArray;
  table.TR2_LogMessage = &CExtensionHost::LogMessage;
  return table;
}

TE2Funcs CExtensionHost::MakeFunctionTable() {
  TE2Funcs table{};
  table.size = sizeof(TE2Funcs);
  return table;
}

bool CExtensionHost::Init(TE2Funcs* pTE2Funcs) {
  if (!m_pfnInit) return false;
  // The library keeps the table until TE2_Cleanup, so it lives in the host object.
  m_tableServices = MakeServiceTable();
  m_bInitialised = m_pfnInit(&m_tableServices, pTE2Funcs);
  return m_bInitialised;
}

void CExtensionHost::Cleanup() {
  if (m_bInitialised && m_pfnCleanup) m_pfnCleanup();
  m_bInitialised = false;
}

std::vector<HostLogLine> CExtensionHost::GetLogLines() const {
  std::lock_guard lock(m_mutexLog);
  return m_vecLogLines;
}

void CExtensionHost::ClearLogLines() {
  std::lock_guard lock(m_mutexLog);
  m_vecLogLines.clear();
}

std::string CExtensionHost::FormatLogLine(const HostLogLine& line) {
  return "[" + std::to_string(line.nLevel) + "] " + line.strFile + "(" + std::to_string(line.nLine) + ") " +
         line.strFunction + ": " + line.strText;
}

bool CExtensionHost::LogMessage(void* pvHostContext, int32_t nLevel, const char* szFunction, const char* szFile,
                                int32_t nLine, const char* szMessage) {
  auto* pHost = static_cast<CExtensionHost*>(pvHostContext);
  if (!pHost) return false;
  HostLogLine line{nLevel, szFunction ? szFunction : "", szFile ? szFile : "", nLine, szMessage ? szMessage : ""};
  std::lock_guard lock(pHost->m_mutexLog);
  if (pHost->m_pLogStream) {
    std::fprintf(pHost->m_pLogStream, "%s\n", FormatLogLine(line).c_str());
    std::fflush(pHost->m_pLogStream);
  }
  pHost->m_vecLogLines.push_back(std::move(line));
  return true;
}
