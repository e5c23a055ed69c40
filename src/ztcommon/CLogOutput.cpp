#include "ztcommon/CLogOutput.h"

#include <cstdio>
#include <fstream>

#include "platform/DebugOutput.h"
#include "platform/KnownFolders.h"
#include "ztcommon/ZTLogSources.h"

void CLogOutput::Log(const CLogSource* pSource, std::chrono::microseconds elapsed, int32_t nLevel,
                     const char* szFunction, const char* szFile, int32_t nLine, const char* szText) {
  const CZTString strLine =
      m_spFormat ? m_spFormat->FormatLogMessage(pSource, elapsed, nLevel, szFunction, szFile, nLine, szText)
                 : StringPrintf("%s(%d): %s %s", szFile, nLine, szFunction, szText);
  std::lock_guard lock(m_mutexWrite);
  WriteLine(strLine);
}

bool CLogOutput::AcceptsSource(const CLogSource* pSource) const {
  const int32_t nID = pSource ? pSource->GetID() : -1;
  if (m_setIncluded.count(nID)) return true;
  if (!m_setIncluded.empty()) return false;
  return !m_setExcluded.count(nID);
}

void CLogOutput::AddIncludedSource(const CLogSource* pSource) {
  if (pSource) m_setIncluded.insert(pSource->GetID());
}

void CLogOutput::AddExcludedSource(const CLogSource* pSource) {
  if (pSource) m_setExcluded.insert(pSource->GetID());
}

// ---------------------------------------------------------------------------------------------

std::shared_ptr<CLogOutput_Std> CLogOutput_Std::ms_spObjSingleton;

void CLogOutput_Std::WriteLine(const CZTString& strLine) {
  zt::platform::OutputDebugText(strLine);
  if (m_nStdOutCount > 0) {
    std::fputs(strLine.c_str(), stdout);
    std::fflush(stdout);
  }
}

void CLogOutput_Std::IncInstallCount(int32_t nLevelWidth, int32_t nFileWidth, int32_t nLineWidth,
                                     int32_t nFunctionWidth, bool bUseWallClock) {
  if (!ms_spObjSingleton) {
    ms_spObjSingleton = std::make_shared<CLogOutput_Std>();
    ms_spObjSingleton->SetFormat(
        std::make_shared<CLogFormat_Std>(nLevelWidth, nFileWidth, nLineWidth, nFunctionWidth, bUseWallClock));
    ms_spObjSingleton->AddExcludedSource(&g_LogSrc_Unnamed);
  }
  if (ms_spObjSingleton->m_nInstallCount == 0) CLogger::AddOutput(ms_spObjSingleton);
  ++ms_spObjSingleton->m_nInstallCount;
}

void CLogOutput_Std::DecInstallCount() {
  if (!ms_spObjSingleton) return;
  if (--ms_spObjSingleton->m_nInstallCount == 0) CLogger::RemoveOutput(ms_spObjSingleton);
}

void CLogOutput_Std::InstallStdOut(int32_t nLevelWidth, int32_t nFileWidth, int32_t nLineWidth,
                                   int32_t nFunctionWidth, bool bUseWallClock) {
  IncInstallCount(nLevelWidth, nFileWidth, nLineWidth, nFunctionWidth, bUseWallClock);
  if (!ZT_CHECK_NOT_NULL_AS(ms_spObjSingleton, "CLogOutput_Std::ms_spObjSingleton")) return;
  ++ms_spObjSingleton->m_nStdOutCount;
}

void CLogOutput_Std::UninstallStdOut() {
  if (ms_spObjSingleton) --ms_spObjSingleton->m_nStdOutCount;
  DecInstallCount();
}

// ---------------------------------------------------------------------------------------------

CLogOutput_File::CLogOutput_File(std::ostream* pStream) : m_pStream(pStream) {
  SetFormat(std::make_shared<CLogFormat_Std>(10, 40, 6, 53, false));
}

CLogOutput_File::~CLogOutput_File() { delete m_pStream; }

void CLogOutput_File::WriteLine(const CZTString& strLine) {
  if (strLine.empty() || !m_pStream) return;
  m_pStream->write(strLine.data(), static_cast<std::streamsize>(strLine.size()));
  m_pStream->flush();
}

std::shared_ptr<CLogOutput> CreateFileLogOutput(const std::filesystem::path& path) {
  return std::make_shared<CLogOutput_File>(new std::ofstream(path, std::ios::out | std::ios::app | std::ios::binary));
}

std::u16string GetMakerFolderName() { return u"Keltor"; }

namespace {
struct FatalErrorOutputSlot {
  std::mutex mutex;
  std::shared_ptr<CLogOutput> spOutput;
};
FatalErrorOutputSlot& GetFatalErrorOutputSlot() {
  static FatalErrorOutputSlot s_slot;
  return s_slot;
}
}  // namespace

void ForgetFatalErrorOutput() {
  FatalErrorOutputSlot& rSlot = GetFatalErrorOutputSlot();
  std::lock_guard lock(rSlot.mutex);
  rSlot.spOutput.reset();
}

std::shared_ptr<CLogOutput> GetFatalErrorOutput() {
  FatalErrorOutputSlot& rSlot = GetFatalErrorOutputSlot();
  // Two threads reporting a fatal error at once must make one file, not two.
  std::lock_guard lock(rSlot.mutex);
  std::shared_ptr<CLogOutput>& rspOutput = rSlot.spOutput;
  if (rspOutput) return rspOutput;

  const CZTString strFileName =
      StringPrintf("FatalErrors_%s.log", FormatIsoBasicTime(std::chrono::system_clock::now()).c_str());
  const auto dataFolder = zt::platform::GetUserDataFolder();
  if (!dataFolder) {
    zt::platform::OutputDebugText("SHGetFolderPathW FAILED in GetFatalErrorOutput() itself...\r\n");
    return nullptr;
  }
  const std::filesystem::path folder = *dataFolder / CZTString::FromWide(GetMakerFolderName()).ToStd();
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) {
      zt::platform::OutputDebugText("Failed to create:" + folder.string());
      return nullptr;
    }
  }
  const std::filesystem::path path = folder / strFileName.ToStd();
  zt::platform::OutputDebugText("Fatal error(s) will be written to: " + path.string() + "\n");
  rspOutput = CreateFileLogOutput(path);
  return rspOutput;
}
