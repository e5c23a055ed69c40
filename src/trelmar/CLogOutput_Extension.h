// The log output that carries every log line of the library to the host's log service. Its format
// builds no line: it hands level, function, file, line and text to the host and returns nothing, so
// the output's own line writer has nothing to write.
#pragma once

#include <memory>

#include "ztcommon/CLogFormat.h"
#include "ztcommon/CLogOutput.h"

class CLogFormat_Extension : public CLogFormat {
 public:
  CZTString FormatLogMessage(const CLogSource* pSource, std::chrono::microseconds elapsed, int32_t nLevel,
                             const char* szFunction, const char* szFile, int32_t nLine,
                             const char* szText) override;
};

class CLogOutput_Extension : public CLogOutput {
 public:
  // Lines of the unnamed source (raw console text) never reach the host.
  CLogOutput_Extension();
  void WriteLine(const CZTString& strLine) override;

  // The output held from TE2_Init to TE2_Cleanup, or null.
  static std::shared_ptr<CLogOutput_Extension> GetInstance() { return ms_spInstance; }
  static void SetInstance(std::shared_ptr<CLogOutput_Extension> spOutput) { ms_spInstance = std::move(spOutput); }

 private:
  static std::shared_ptr<CLogOutput_Extension> ms_spInstance;
};
