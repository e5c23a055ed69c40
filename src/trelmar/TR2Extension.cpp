#include "trelmar/TR2Extension.h"

#include "trelmar/CExtension.h"
#include "trelmar/CLogOutput_Extension.h"
#include "ztcommon/CLoggerImpl.h"
#include "ztcommon/ZTLogSources.h"

namespace keltor::trelmar {

namespace {

// The names TE2_Init logs under: the host knows it by its exported name.
constexpr zt::LogSiteName kInitSite{"TE2_Init", "TR2Extension"};

// The logger TE2_Init made and owns, and how many standard-output installs the successful
// TE2_Init calls made that TE2_Cleanup has not taken back yet.
CLoggerImpl* s_pOwnLogger = nullptr;
int s_nStdInstalls = 0;

void RemoveExtensionOutput() {
  if (auto spOutput = CLogOutput_Extension::GetInstance()) {
    CLogger::RemoveOutput(spOutput);
    CLogOutput_Extension::SetInstance(nullptr);
  }
}

}  // namespace

bool InitExtension(TRFuncs* pTRFuncs, TE2Funcs* pTE2Funcs) noexcept {
  bool bInstalledStd = false;
  bool bMadeLogger = false;
  bool bStarted = false;
  try {
    if (CLogger::Exists()) {
      CLogOutput_Std::Install();
      bInstalledStd = true;
      ZT_LOG_AT(g_LogSrc_TrelmarExtension, ZT_LOG_INFO, kInitSite, "Logged through keltor");
    } else {
      s_pOwnLogger = new CLoggerImpl;
      bMadeLogger = true;
      auto spOutput = std::make_shared<CLogOutput_Extension>();
      CLogOutput_Extension::SetInstance(spOutput);
      CLogger::AddOutput(spOutput);
    }
    bStarted = CExtension::Init(pTRFuncs, pTE2Funcs);
  } catch (...) {
    bStarted = false;
  }
  if (bStarted) {
    if (bInstalledStd) ++s_nStdInstalls;
    return true;
  }

  try {
    zt_LogCallFailed("CExtension::Init(pTRFuncs, pTEFuncs)", kInitSite);
    // Only what this call set up: a second TE2_Init refused while the first is running must not take
    // the first one's logging away.
    if (bInstalledStd) CLogOutput_Std::Uninstall();
    if (bMadeLogger) {
      RemoveExtensionOutput();
      delete s_pOwnLogger;
      s_pOwnLogger = nullptr;
    }
  } catch (...) {
  }
  return false;
}

void CleanupExtension() noexcept {
  try {
    CExtension::Cleanup();
  } catch (...) {
    // Nothing may leave the entry point; the logging below is taken down all the same.
  }
  try {
    if (s_nStdInstalls > 0) {
      CLogOutput_Std::Uninstall();
      --s_nStdInstalls;
    }
    RemoveExtensionOutput();
    delete s_pOwnLogger;
    s_pOwnLogger = nullptr;
  } catch (...) {
  }
}

}  // namespace keltor::trelmar
