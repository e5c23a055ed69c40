// CModuleRepositoryList: the module repositories an engine context loads modules from, searched in
// the order they were added. It is made empty by the application instance and handed to the pool's
// InitPool, which passes it on to the module manager; the repositories themselves join it with
// the module loader.
//
//   auto spRepositories = std::make_shared<CModuleRepositoryList>();
//   pPool->InitPool(strBasePath, strSystemPath, strSchemaPath, strBinDir, spRepositories);
#pragma once

class CModuleRepositoryList {
 public:
  CModuleRepositoryList() = default;
  CModuleRepositoryList(const CModuleRepositoryList&) = delete;
  CModuleRepositoryList& operator=(const CModuleRepositoryList&) = delete;
};
