// The object through which one module registers its native classes, factories, enumerations and
// commands. Module descriptions name a module's native part by a library file name such as
// "keltor-media-2_15.dll"; that text is only a lookup key into the process's module-items list
// (CModuleItemsList), never a file that is loaded.
#pragma once

#include "ztcommon/CZTString.h"

class CModuleItems {
 public:
  CModuleItems() = default;
  virtual ~CModuleItems() = default;
  CModuleItems(const CModuleItems&) = delete;
  CModuleItems& operator=(const CModuleItems&) = delete;

  virtual CZTString GetLibraryName() const = 0;
};

// The core module's items: the core has no library name and never enters a module-items list.
class CMICore : public CModuleItems {
 public:
  static CMICore& GetInstance();
  CZTString GetLibraryName() const override { return CZTString(); }
};

// "keltor-<module>-2_15.dll", the library file name of an engine module.
CZTString FormatModuleLibraryName(const char* szModuleName);
// The same format with another prefix and version, as the game library names its own modules.
CZTString FormatModuleLibraryName(const char* szPrefix, const char* szModuleName, int nMajor, int nMinor);
