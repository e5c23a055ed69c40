// CModuleRepository: a store of module directories, each known by its description file
// "module.kmd". CModuleRepositoryImpl is the store over a folder tree: the module of type T and
// name N lives in root/T/N, root/zt/T/N/1.0 or root/save/T/N/1.0, the first that is a folder.
//
//   zt::IntrusivePtr<CModuleRepository> spRepo(new CModuleRepositoryImpl("/data/modules"));
//   if (spRepo->ContainsModule(objRef)) spDesc = spRepo->LoadModuleDesc(pPool, objRef);
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "virizorave/modules/CModuleRef.h"
#include "ztcommon/CRefObject.h"
#include "ztcommon/CZTString.h"

class CKeltorPool;
class CModuleDesc;

class CModuleRepository : public CRefObject {
 public:
  // Whether the description file exists where GetModuleDirectory puts the module.
  virtual bool ContainsModule(const CModuleRef& rObjModule);
  // Appends every module the store holds.
  virtual bool GetAllModules(CKeltorPool* pPool, std::vector<CModuleRef>& rVecModules) = 0;
  virtual bool GetModuleDirectory(const CModuleRef& rObjModule, CZTString& rStrDirectory) = 0;
  virtual CZTString GetRootDirectory() const = 0;
  // Appends the modules whose type and name match the query's; a null type or name matches any.
  virtual bool QueryModules(CKeltorPool* pPool, const CModuleRef& rQueryModule,
                            std::vector<CModuleRef>& rVecMatchingModules) = 0;

  bool GetModuleFileNameA(const CModuleRef& rObjModule, CZTString& rStrFileName);
  // A loaded description, or null (logged) when the module cannot be found or read.
  virtual std::shared_ptr<CModuleDesc> LoadModuleDesc(CKeltorPool* pPool, const CModuleRef& rObjModule);
};

class CModuleRepositoryImpl : public CModuleRepository {
 public:
  explicit CModuleRepositoryImpl(const CZTString& strRootDirectory) : m_strRootDirectory(strRootDirectory) {}

  // Also requires each folder on the way to match the reference's letter case exactly, and the
  // module's folder to lie inside the root, symbolic links followed.
  bool ContainsModule(const CModuleRef& rObjModule) override;
  bool GetAllModules(CKeltorPool* pPool, std::vector<CModuleRef>& rVecModules) override;
  // The first layout that is a folder, else the plain one. Refuses a reference whose type or name
  // is not a single folder name.
  bool GetModuleDirectory(const CModuleRef& rObjModule, CZTString& rStrDirectory) override;
  CZTString GetRootDirectory() const override { return m_strRootDirectory; }
  bool QueryModules(CKeltorPool* pPool, const CModuleRef& rQueryModule,
                    std::vector<CModuleRef>& rVecMatchingModules) override;

  // The folder directly under pathParent named exactly szName.
  static bool FindDirectory(const std::filesystem::path& pathParent, const char* szName,
                            std::filesystem::path& rPathResult);

 private:
  CZTString m_strRootDirectory;
};
