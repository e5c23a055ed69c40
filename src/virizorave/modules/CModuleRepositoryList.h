// CModuleRepositoryList: the module repositories an engine context loads modules from, searched in
// the order they were added: the first repository that holds a module serves it. It is made by the
// application instance and handed to the pool's InitPool, which passes it on to the module manager.
//
//   auto spRepositories = std::make_shared<CModuleRepositoryList>();
//   spRepositories->AddRepository(zt::IntrusivePtr<CModuleRepository>(new CModuleRepositoryImpl(strDir)));
//   pPool->InitPool(strBasePath, strSystemPath, strSchemaPath, strBinDir, spRepositories);
//   std::shared_ptr<CModuleDesc> spDesc = spRepositories->LoadModuleDesc(pPool, objRef);
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "virizorave/modules/CModuleRef.h"
#include "virizorave/modules/CModuleRepository.h"
#include "ztcommon/CZTString.h"
#include "ztcommon/IntrusivePtr.h"

class CKeltorPool;
class CModuleDesc;

class CModuleRepositoryList {
 public:
  CModuleRepositoryList() = default;
  CModuleRepositoryList(const CModuleRepositoryList&) = delete;
  CModuleRepositoryList& operator=(const CModuleRepositoryList&) = delete;

  bool AddRepository(zt::IntrusivePtr<CModuleRepository> spObjRepository);
  const std::vector<zt::IntrusivePtr<CModuleRepository>>& GetRepositories() const { return m_vecRepositories; }

  std::shared_ptr<CModuleDesc> LoadModuleDesc(CKeltorPool* pPool, const CModuleRef& rObjModuleRef);
  bool DoesModuleExist(const CModuleRef& rObjModuleRef);
  // A module no repository holds yet goes where the first repository would put it.
  bool GetModuleDirectory(const CModuleRef& rObjModuleRef, CZTString& rStrDirectory);
  // Adds the full names of every module reachable through imports, base modules left out. Each
  // module is read once, so imports that form a cycle end.
  bool GetModuleDependencyList(CKeltorPool* pPool, const CModuleRef& rObjModuleRef,
                               std::set<CZTString>& rSetModuleNames);
  // Every repository's modules; a module found in two repositories is listed twice.
  bool GetAllModules(CKeltorPool* pPool, std::vector<CModuleRef>& rVecModules);
  // Stops at the first repository that fails.
  bool QueryModules(CKeltorPool* pPool, const CModuleRef& rQueryModule, std::vector<CModuleRef>& rVecMatchingModules);

 private:
  std::vector<zt::IntrusivePtr<CModuleRepository>> m_vecRepositories;
};
