#include "virizorave/modules/CModuleItems.h"

CMICore& CMICore::GetInstance() {
  static CMICore s_instance;
  return s_instance;
}

CZTString FormatModuleLibraryName(const char* szModuleName) {
  return FormatModuleLibraryName("keltor", szModuleName, 2, 15);
}

CZTString FormatModuleLibraryName(const char* szPrefix, const char* szModuleName, int nMajor, int nMinor) {
  return StringPrintf("%s-%s-%d_%d.dll", szPrefix, szModuleName, nMajor, nMinor);
}
