#include "virizorave/modules/ModuleSavePotential.h"

#include <cstring>

#include "ztcommon/ZTLogSources.h"

namespace {

constexpr const char* kNames[] = {"DONT_CARE", "NONE", "OBJECTS_ONLY", "WHOLE_MODULE", "DEFER_TO_MODULE_DESC"};
constexpr int32_t kNumNames = static_cast<int32_t>(sizeof(kNames) / sizeof(kNames[0]));

}  // namespace

const char* ModuleSavePotentialToString(int32_t nValue) {
  if (nValue < 0 || nValue >= kNumNames) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Invalid module save potential value %d", nValue);
    return "";
  }
  return kNames[nValue];
}

bool ModuleSavePotentialFromString(const char* szValue, ModuleSavePotential& rValue) {
  for (int32_t n = 0; szValue && n < kNumNames; ++n) {
    if (std::strcmp(szValue, kNames[n]) == 0) {
      rValue = static_cast<ModuleSavePotential>(n);
      return true;
    }
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Invalid module save potential value: '%s'", szValue ? szValue : "");
  return false;
}
