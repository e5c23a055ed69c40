// The host side of the extension boundary: loads an extension library with
// dlopen(RTLD_NOW | RTLD_LOCAL), hands it a host-service table whose log service collects (and,
// when asked, prints) the library's log lines, and cleans it up again.
//
// A library once loaded stays mapped until the process ends: its string heap and other
// process-lifetime singletons are released by its static destructors at exit, and unloading it
// earlier would lose them.
//
//   CExtensionHost host;
//   if (!host.Load(path)) { std::puts(host.GetError().c_str()); return 1; }
//   TE2Funcs funcs = CExtensionHost::MakeFunctionTable();
//   if (host.Init(&funcs)) ... host.Cleanup();
#pragma once

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "trelmar/TR2Interface.h"

struct HostLogLine {
  int32_t nLevel = 0;
  std::string strFunction;
  std::string strFile;
  int32_t nLine = 0;
  std::string strText;
};

class CExtensionHost {
 public:
  CExtensionHost() = default;
  // Cleans up a library still started.
  ~CExtensionHost();
  CExtensionHost(const CExtensionHost&) = delete;
  CExtensionHost& operator=(const CExtensionHost&) = delete;

  bool Load(const std::filesystem::path& path);
  bool IsLoaded() const { return m_hLibrary != nullptr; }
  const std::string& GetError() const { return m_strError; }

  // The library's entry points, null until loaded.
  TE2_InitFunc GetInitFunc() const { return m_pfnInit; }
  TE2_CleanupFunc GetCleanupFunc() const { return m_pfnCleanup; }

  // A complete host-service table of the current version whose services reach this host.
  TRFuncs MakeServiceTable();
  // An empty extension-function table of the full size, for the library to fill.
  static TE2Funcs MakeFunctionTable();

  // TE2_Init with this host's table, kept for the library's lifetime.
  bool Init(TE2Funcs* pTE2Funcs);
  void Cleanup();

  // Every log line printed as it arrives, when a stream is set.
  void SetLogStream(std::FILE* pStream) { m_pLogStream = pStream; }
  std::vector<HostLogLine> GetLogLines() const;
  void ClearLogLines();

  static std::string FormatLogLine(const HostLogLine& line);

 private:
  static bool LogMessage(void* pvHostContext, int32_t nLevel, const char* szFunction, const char* szFile,
                         int32_t nLine, const char* szMessage);

  void* m_hLibrary = nullptr;
  TE2_InitFunc m_pfnInit = nullptr;
  TE2_CleanupFunc m_pfnCleanup = nullptr;
  std::string m_strError;
  TRFuncs m_tableServices{};
  bool m_bInitialised = false;

  // The library logs from any of its threads.
  mutable std::mutex m_mutexLog;
  std::vector<HostLogLine> m_vecLogLines;
  std::FILE* m_pLogStream = nullptr;
};
