// CModuleManager: the modules loaded into one pool. It finds a module's description through the
// pool's repository list, creates the module's name space, hands out module IDs, keeps the table
// of loaded modules by full name and the modules a console user loaded by hand, and reports what
// is still alive when the pool shuts down.
//
//   CModuleID objID = pModuleManager->LoadModule(objRef, DONT_CARE, CZTString(), nullptr, false);
//   if (objID.IsValid()) ... objID.GetNameSpace() ...   // loaded while a holder keeps objID
//
// Everything runs on the pool's thread; loading re-enters LoadModule for imports on that thread.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "virizorave/core/CListSet.h"
#include "virizorave/modules/CModuleID.h"
#include "virizorave/modules/CModuleRef.h"
#include "virizorave/modules/ModuleSavePotential.h"
#include "ztcommon/CZTString.h"

class CKeltorPool;
class CModuleDesc;
class CModuleRepositoryList;
class CNameSpace;

namespace keltor::listset {
template <>
struct EltName<CNameSpace*> {
  static constexpr const char* kText = "class CNameSpace *";
};
}  // namespace keltor::listset

class CModuleManager {
 public:
  CModuleManager(CKeltorPool* pPool, std::shared_ptr<CModuleRepositoryList> spLoadReposList);
  ~CModuleManager();
  CModuleManager(const CModuleManager&) = delete;
  CModuleManager& operator=(const CModuleManager&) = delete;

  // The loaded module of the reference's full name, or a new one loaded with its imports; empty
  // after a message. A description handed in is used in place of the repositories'.
  CModuleID LoadModule(const CModuleRef& rModuleRef, ModuleSavePotential eSavePotential, const CZTString& strSavePath,
                       std::shared_ptr<CModuleDesc> spDesc, bool bMaintainObjectRefs);
  // A module whose description is built in code (the core module).
  CModuleID LoadModule(const CModuleRef& rModuleRef, std::shared_ptr<CModuleDesc> spDesc);
  // Called by the name space when its last load reference goes. The table entry goes even when
  // the unload fails, so the module can be loaded again.
  bool UnloadModule(CNameSpace* pNameSpace);

  // Each successful call keeps the module loaded until one ManualUnloadModule or Cleanup.
  bool ManualLoadModule(const CModuleRef& rModuleRef);
  bool ManualUnloadModule(const CModuleRef& rModuleRef);

  CModuleID GetLoadedModule(const CModuleRef& rModuleRef) const;
  CNameSpace* GetNameSpaceForModuleID(int32_t nModuleID) const;
  // The same look-up without a report, for callers that ask about IDs that may be free.
  CNameSpace* FindNameSpace(int32_t nModuleID) const;
  // Every module that holds an ID, in ID order. Always true.
  bool GetLoadedModules(std::vector<CModuleID>& rVecModules) const;
  bool GetLoadedModules(std::vector<CNameSpace*>& rListLoadedModules) const;

  // Called by the name space's creation and destruction.
  int32_t ReserveModuleID(CNameSpace* pNameSpace);
  bool ReturnModuleID(int32_t nModuleID);

  // The repository list's answers.
  bool DoesModuleExist(const CModuleRef& rModuleRef);
  bool GetModuleDirectory(const CModuleRef& rModuleRef, CZTString& rStrDirectory);
  bool GetModuleDependencyList(const CModuleRef& rModuleRef, std::set<CZTString>& rSetModuleNames);
  bool GetAllModules(std::vector<CModuleRef>& rVecModules);

  // Loads the module and makes its module value the pool's locale; refused when the pool
  // already has another locale.
  CModuleID LoadLocaleModule(const CModuleRef& rObjLocaleModule);
  bool UnloadLocaleModule(const CModuleID& rObjLocaleModule);

  // Lets go of the modules loaded by hand. Always true.
  bool Cleanup();
  void DumpLingerers();

  CKeltorPool* GetPool() const { return m_pPool; }
  const std::shared_ptr<CModuleRepositoryList>& GetRepositoryList() const { return m_spLoadReposList; }

 private:
  CKeltorPool* m_pPool;
  CListSet<CNameSpace*> m_objModules{nullptr, 64};
  // Taken before loading finishes: keeps the name space alive, never loaded.
  std::unordered_map<std::string, CModuleID> m_mapLoadedModules;
  std::shared_ptr<CModuleRepositoryList> m_spLoadReposList;
  std::vector<CModuleID> m_vecManualModules;
};
