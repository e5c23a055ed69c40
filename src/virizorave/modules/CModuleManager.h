// CModuleManager: the modules loaded into one pool. So far it keeps the loaded modules' name spaces
// in module-ID order for those who must see every loaded module (the pool's replicators); loading
// itself, repositories and the locale module join it with the module loader.
//
//   std::vector<CNameSpace*> listLoadedModules;
//   pModuleManager->GetLoadedModules(listLoadedModules);
#pragma once

#include <cstdint>
#include <map>
#include <vector>

// -- name-space loading seam --
#include <memory>
#include <string>

#include "virizorave/modules/CModuleID.h"
#include "virizorave/modules/ModuleSavePotential.h"
#include "ztcommon/CZTString.h"

class CModuleDesc;
class CModuleRef;
// -- end name-space loading seam --

class CKeltorPool;
class CNameSpace;

class CModuleManager {
 public:
  explicit CModuleManager(CKeltorPool* pPool) : m_pPool(pPool) {}
  ~CModuleManager();
  CModuleManager(const CModuleManager&) = delete;
  CModuleManager& operator=(const CModuleManager&) = delete;

  // Appends the name space of every loaded module, in module-ID order. Always true.
  bool GetLoadedModules(std::vector<CNameSpace*>& rListLoadedModules) const;

  // The loader's record of a module that finished or undid its loading.
  bool AddLoadedModule(CNameSpace* pNameSpace);
  bool RemoveLoadedModule(CNameSpace* pNameSpace);

  CKeltorPool* GetPool() const { return m_pPool; }

  // -- name-space loading seam: the least of the module loader that name spaces need to load
  // their imports and to be unloaded. Descriptions are offered by full module name in place of
  // repositories. --
  // The lowest module ID not in use; -1 for a null name space.
  int32_t ReserveModuleID(CNameSpace* pNameSpace);
  bool ReturnModuleID(int32_t nModuleID);
  // A reserved module's name space; null for any other ID.
  CNameSpace* FindNameSpace(int32_t nModuleID) const;
  bool AddKnownModule(std::shared_ptr<CModuleDesc> spDesc);
  // The module registered under the reference's full name, loaded or still loading; otherwise a
  // new name space of the given or known description, loaded. Empty when none is known or the
  // load fails (a failed load is undone and dropped).
  CModuleID LoadModule(const CModuleRef& rModuleRef, ModuleSavePotential eSavePotential, const CZTString& strSavePath,
                       std::shared_ptr<CModuleDesc> spDesc, bool bMaintainObjectRefs);
  // Unloads the name space and drops the manager's own reference on it.
  bool UnloadModule(CNameSpace* pNameSpace);
  // -- end name-space loading seam --

 private:
  CKeltorPool* m_pPool;
  std::map<int32_t, CNameSpace*> m_mapLoadedModules;
  // -- name-space loading seam --
  std::map<int32_t, CNameSpace*> m_mapReservedModuleIDs;
  std::map<std::string, std::shared_ptr<CModuleDesc>> m_mapKnownModules;
  // Taken while the module loads: keeps it alive, not loaded.
  std::map<std::string, CModuleID> m_mapModulesByName;
  // -- end name-space loading seam --
};
