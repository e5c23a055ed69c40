// A host for in-process tests: a complete service table whose log service records every line and
// whose other services count their calls.
#pragma once

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "trelmar/TR2Interface.h"

namespace zt::test {

struct HostLine {
  int32_t nLevel;
  std::string strFunction;
  std::string strFile;
  int32_t nLine;
  std::string strText;
};

class RecordingHost {
 public:
  RecordingHost() {
    table.size = sizeof(TRFuncs);
    table.version = TR2_MINOR_VERSION;
    table.pvHostContext = this;
    table.TR2_AllocString = [](void* pv, size_t nLength) -> char* {
      Self(pv)->vecAllocLengths.push_back(nLength);
      if (Self(pv)->bRefuseAlloc) return nullptr;
      return static_cast<char*>(std::malloc(nLength + 1));
    };
    table.TR2_FreeString = [](void*, char* sz) {
      std::free(sz);
      return true;
    };
    table.TR2_GetOperationStatus = [](void* pv, TR2Operation) -> int32_t {
      ++Self(pv)->nServiceCalls;
      return 1;
    };
    table.TR2_LogMessage = [](void* pv, int32_t nLevel, const char* szFunction, const char* szFile, int32_t nLine,
                              const char* szText) {
      std::lock_guard lock(Self(pv)->mutex);
      Self(pv)->vecLines.push_back({nLevel, szFunction, szFile, nLine, szText});
      return true;
    };
    table.TR2_SetClientExitCode = [](void* pv, TE2Client*, int32_t) {
      ++Self(pv)->nServiceCalls;
      return true;
    };
    table.TR2_SetServerExitCode = [](void* pv, TE2Server*, int32_t) {
      ++Self(pv)->nServiceCalls;
      return true;
    };
    table.TR2_SetClientFailErrorCode = [](void* pv, TE2Client*, int32_t) {
      ++Self(pv)->nServiceCalls;
      return true;
    };
    table.TR2_SetServerFailErrorCode = [](void* pv, TE2Server*, int32_t) {
      ++Self(pv)->nServiceCalls;
      return true;
    };
  }
  RecordingHost(const RecordingHost&) = delete;
  RecordingHost& operator=(const RecordingHost&) = delete;

  std::vector<HostLine> Lines() {
    std::lock_guard lock(mutex);
    return vecLines;
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> vec;
    for (const auto& line : Lines()) vec.push_back(line.strText);
    return vec;
  }

  TRFuncs table{};
  int nServiceCalls = 0;
  bool bRefuseAlloc = false;
  std::vector<size_t> vecAllocLengths;

 private:
  static RecordingHost* Self(void* pv) { return static_cast<RecordingHost*>(pv); }
  std::mutex mutex;
  std::vector<HostLine> vecLines;
};

inline TE2Funcs FullFunctionTable() {
  TE2Funcs funcs{};
  funcs.size = sizeof(TE2Funcs);
  return funcs;
}

}  // namespace zt::test
