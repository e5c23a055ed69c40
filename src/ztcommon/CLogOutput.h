// Log outputs: each takes the messages of the sources its filter accepts, turns each into one line
// through an optional format, and writes the line somewhere.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <ostream>
#include <unordered_set>

#include "ztcommon/CLogFormat.h"

class CLogSource;

class CLogOutput {
 public:
  CLogOutput() = default;
  virtual ~CLogOutput() = default;
  CLogOutput(const CLogOutput&) = delete;
  CLogOutput& operator=(const CLogOutput&) = delete;

  virtual void WriteLine(const CZTString& strLine) = 0;
  virtual void Log(const CLogSource* pSource, std::chrono::microseconds elapsed, int32_t nLevel,
                   const char* szFunction, const char* szFile, int32_t nLine, const char* szText);

  // An ID in the include set is always taken; otherwise a non-empty include set takes nothing
  // else, and an empty one takes every source not in the exclude set.
  bool AcceptsSource(const CLogSource* pSource) const;
  void AddIncludedSource(const CLogSource* pSource);
  void AddExcludedSource(const CLogSource* pSource);

  void SetFormat(std::shared_ptr<CLogFormat> spFormat) { m_spFormat = std::move(spFormat); }
  const std::shared_ptr<CLogFormat>& GetFormat() const { return m_spFormat; }

 protected:
  // Keeps one output's lines whole when several threads log at once.
  std::mutex m_mutexWrite;

 private:
  std::unordered_set<int32_t> m_setIncluded;
  std::unordered_set<int32_t> m_setExcluded;
  std::shared_ptr<CLogFormat> m_spFormat;
};

// The debugger output stream (the platform's debug sink) and, on request, standard output.
class CLogOutput_Std : public CLogOutput {
 public:
  void WriteLine(const CZTString& strLine) override;

  static void IncInstallCount(int32_t nLevelWidth, int32_t nFileWidth, int32_t nLineWidth,
                              int32_t nFunctionWidth, bool bUseWallClock);
  static void DecInstallCount();
  static void InstallStdOut(int32_t nLevelWidth, int32_t nFileWidth, int32_t nLineWidth,
                            int32_t nFunctionWidth, bool bUseWallClock);
  static void UninstallStdOut();
  static void Install() { IncInstallCount(10, 0, 6, 50, false); }
  static void Uninstall() { DecInstallCount(); }

  static std::shared_ptr<CLogOutput_Std> ms_spObjSingleton;

  int32_t m_nInstallCount = 0;
  int32_t m_nStdOutCount = 0;
};

class CLogOutput_File : public CLogOutput {
 public:
  // Takes ownership of the stream; lines go nowhere when it is null or failed.
  explicit CLogOutput_File(std::ostream* pStream);
  ~CLogOutput_File() override;
  void WriteLine(const CZTString& strLine) override;

 private:
  std::ostream* m_pStream;
};

std::shared_ptr<CLogOutput> CreateFileLogOutput(const std::filesystem::path& path);
// The fatal-error log "FatalErrors_<time>.log" under the user's data folder, made by the first
// call that can make it; empty when it cannot.
std::shared_ptr<CLogOutput> GetFatalErrorOutput();
// Drops the fatal-error output, so that the next level-0 message makes a new one (tests that move
// the user's data folder use it).
void ForgetFatalErrorOutput();
std::u16string GetMakerFolderName();
