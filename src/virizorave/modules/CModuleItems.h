// The object through which one module registers its native classes, factories, enumerations and
// commands. Module descriptions name a module's native part by a library file name such as
// "keltor-media-2_15.dll"; that text is only a lookup key into the process's module-items list
// (CModuleItemsList), never a file that is loaded.
#pragma once

#include "ztcommon/CZTString.h"

// -- module description binding --
#include <atomic>
#include <cstdint>
// -- end module description binding --

class CModuleItems {
 public:
  CModuleItems() = default;
  virtual ~CModuleItems() = default;
  CModuleItems(const CModuleItems&) = delete;
  CModuleItems& operator=(const CModuleItems&) = delete;

  virtual CZTString GetLibraryName() const = 0;

  // -- module description binding: each description that binds the items holds one reference.
  // Seam: filling the items for the first holder and emptying them after the last belong to the
  // module items' owner; until then the count is all there is. --
  int32_t AddRef() { return m_nDescRefs.fetch_add(1, std::memory_order_acq_rel) + 1; }
  int32_t Release() { return m_nDescRefs.fetch_sub(1, std::memory_order_acq_rel) - 1; }
  int32_t GetRefCount() const { return m_nDescRefs.load(std::memory_order_acquire); }

 private:
  std::atomic<int32_t> m_nDescRefs{0};
  // -- end module description binding --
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
