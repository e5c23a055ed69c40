#include "trelmar/CLogOutput_Extension.h"

#include "trelmar/CExtension.h"
#include "ztcommon/ZTLogSources.h"

std::shared_ptr<CLogOutput_Extension> CLogOutput_Extension::ms_spInstance;

CZTString CLogFormat_Extension::FormatLogMessage(const CLogSource*, std::chrono::microseconds, int32_t nLevel,
                                                 const char* szFunction, const char* szFile, int32_t nLine,
                                                 const char* szText) {
  CExtension::HostLogMessage(nLevel, szFunction, szFile, nLine, szText);
  return CZTString();
}

CLogOutput_Extension::CLogOutput_Extension() {
  SetFormat(std::make_shared<CLogFormat_Extension>());
  AddExcludedSource(&g_LogSrc_Unnamed);
}

void CLogOutput_Extension::WriteLine(const CZTString&) {}
