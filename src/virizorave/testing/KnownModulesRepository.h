// A module repository of descriptions made in memory, served by full module name: tests and fuzz
// targets offer modules to a pool's module manager without folders on disk.
//
//   auto spKnown = zt::IntrusivePtr<TKnownModulesRepository>(new TKnownModulesRepository);
//   pPool->GetModuleManager()->GetRepositoryList()->AddRepository(spKnown);
//   spKnown->m_mapDescs[TKnownModulesRepository::Key(spDesc->GetModuleRef())] = spDesc;
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "virizorave/modules/CModuleDesc.h"
#include "virizorave/modules/CModuleRef.h"
#include "virizorave/modules/CModuleRepository.h"

namespace zt::test {

class TKnownModulesRepository : public CModuleRepository {
 public:
  bool ContainsModule(const CModuleRef& rObjModule) override { return m_mapDescs.count(Key(rObjModule)) != 0; }
  bool GetAllModules(CKeltorPool* /*pPool*/, std::vector<CModuleRef>& rVecModules) override {
    for (const auto& [strName, spDesc] : m_mapDescs) rVecModules.push_back(spDesc->GetModuleRef());
    return true;
  }
  bool GetModuleDirectory(const CModuleRef& rObjModule, CZTString& rStrDirectory) override {
    auto it = m_mapDescs.find(Key(rObjModule));
    if (it == m_mapDescs.end()) return false;
    rStrDirectory = it->second->GetDirectory();
    return true;
  }
  CZTString GetRootDirectory() const override { return CZTString("/modules"); }
  bool QueryModules(CKeltorPool* /*pPool*/, const CModuleRef& /*rQueryModule*/,
                    std::vector<CModuleRef>& /*rVecMatchingModules*/) override {
    return true;
  }
  std::shared_ptr<CModuleDesc> LoadModuleDesc(CKeltorPool* /*pPool*/, const CModuleRef& rObjModule) override {
    auto it = m_mapDescs.find(Key(rObjModule));
    return it == m_mapDescs.end() ? nullptr : it->second;
  }

  static std::string Key(const CModuleRef& rRef) { return rRef.GetFullNameCStr() ? rRef.GetFullNameCStr() : ""; }
  std::map<std::string, std::shared_ptr<CModuleDesc>> m_mapDescs;
};

}  // namespace zt::test
