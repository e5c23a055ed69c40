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

class CKeltorPool;
class CNameSpace;

class CModuleManager {
 public:
  explicit CModuleManager(CKeltorPool* pPool) : m_pPool(pPool) {}
  CModuleManager(const CModuleManager&) = delete;
  CModuleManager& operator=(const CModuleManager&) = delete;

  // Appends the name space of every loaded module, in module-ID order. Always true.
  bool GetLoadedModules(std::vector<CNameSpace*>& rListLoadedModules) const;

  // The loader's record of a module that finished or undid its loading.
  bool AddLoadedModule(CNameSpace* pNameSpace);
  bool RemoveLoadedModule(CNameSpace* pNameSpace);

  CKeltorPool* GetPool() const { return m_pPool; }

 private:
  CKeltorPool* m_pPool;
  std::map<int32_t, CNameSpace*> m_mapLoadedModules;
};
