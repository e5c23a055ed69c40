// The object through which one module registers its native classes, factories, enumerations and
// commands. Module descriptions name a module's native part by a library file name such as
// "keltor-media-2_15.dll"; that text is only a lookup key into the process's module-items list
// (CModuleItemsList), never a file that is loaded.
//
// One static instance per module, shared by every pool of the process: the lists are filled on
// the first AddRef (AddStandardItems) and emptied on the last Release, while the load hooks are
// run once per pool and name space that loads the module.
//
//   bool CMRMedia::AddStandardItems() {
//     if (!CModuleItems::AddStandardItems()) return false;
//     AddKeltorType(CKVImage::GetStaticTypeData());
//     return AddStandardClass<CMediaObject>();
//   }
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "virizorave/objects/CModuleClassItems.h"
#include "ztcommon/CZTString.h"

class CEnum;
class CKeltorPool;
class CKeltorTypeData;
class CNameSpace;

class CModuleItems : public CModuleClassItems {
 public:
  using PFCreateEnum = std::shared_ptr<CEnum> (*)(CKeltorPool* pPool);

  CModuleItems() = default;
  virtual ~CModuleItems() = default;
  CModuleItems(const CModuleItems&) = delete;
  CModuleItems& operator=(const CModuleItems&) = delete;

  virtual CZTString GetLibraryName() const = 0;
  // Subclasses call the base first and then add their items.
  virtual bool AddStandardItems() { return true; }
  virtual bool RemoveStandardItems();
  // REQUIRES: a holder keeps a reference, so the lists are filled and stay unchanged.
  virtual bool LoadPreScriptItems(CKeltorPool* pPool, CNameSpace* pNameSpace);
  virtual bool UnloadPreScriptItems(CKeltorPool* pPool, CNameSpace* pNameSpace);
  virtual bool LoadPostScriptItems(CKeltorPool* pPool, CNameSpace* pNameSpace);
  virtual bool UnloadPostScriptItems(CKeltorPool* pPool, CNameSpace* pNameSpace);

  // Held by module descriptions. The object itself is never deleted: it lives as long as the library.
  void AddRef();
  void Release();
  int32_t GetRefCount() const;

  bool AddKeltorType(const CKeltorTypeData* pTypeData);
  bool AddEnumCreateFunc(PFCreateEnum pfCreateEnum);

  using CModuleClassItems::GetClassSpecs;
  bool GetClassSpecs(std::vector<CClassSpecification*>& rVecClassSpecs) const;
  const std::vector<const CKeltorTypeData*>& GetKeltorTypes() const { return m_vecKeltorTypes; }
  const std::vector<PFCreateEnum>& GetEnumCreateFuncs() const { return m_vecEnumCreateFuncs; }

 private:
  // Recursive: AddStandardItems runs while it is held and may reach code that takes it again.
  mutable std::recursive_mutex m_mutex;
  int32_t m_nRefCount = 0;
  std::vector<const CKeltorTypeData*> m_vecKeltorTypes;
  std::vector<PFCreateEnum> m_vecEnumCreateFuncs;
};

// The core module's items: the core has no library name and never enters a module-items list.
class CMICore : public CModuleItems {
 public:
  static CMICore& GetInstance();
  CZTString GetLibraryName() const override { return CZTString(); }
  // -- core items (CMICore.cpp): the basic classes, the engine's native classes, the command
  // base class and the core console commands; the pool's command factory joins the core name
  // space as the class "CCommand" --
  bool AddStandardItems() override;
  bool RemoveStandardItems() override;
  bool LoadPreScriptItems(CKeltorPool* pPool, CNameSpace* pNameSpace) override;
  bool UnloadPreScriptItems(CKeltorPool* pPool, CNameSpace* pNameSpace) override;
  // -- end core items --
};

// "keltor-<module>-2_15.dll", the library file name of an engine module.
CZTString FormatModuleLibraryName(const char* szModuleName);
// The same format with another prefix and version, as the game library names its own modules.
CZTString FormatModuleLibraryName(const char* szPrefix, const char* szModuleName, int nMajor, int nMinor);
