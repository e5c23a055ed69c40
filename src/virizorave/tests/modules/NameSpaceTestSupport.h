// Fixtures for module loading tests: a started pool, module descriptions made in memory and
// offered to the pool's module manager, and module items of a test library entered in a
// process module-items list for the test's duration.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CKVModule.h"
#include "virizorave/modules/CModuleDesc.h"
#include "virizorave/modules/CModuleItems.h"
#include "virizorave/modules/CModuleItemsList.h"
#include "virizorave/modules/CModuleManager.h"
#include "virizorave/modules/CModuleRepository.h"
#include "virizorave/modules/CModuleRepositoryList.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/testing/KnownModulesRepository.h"
#include "virizorave/testing/PoolFixture.h"

namespace zt::test {

// Module items that count how often their lists were filled and emptied.
class TNameSpaceTestItems : public CModuleItems {
 public:
  explicit TNameSpaceTestItems(const char* szLibraryName) : m_strLibraryName(szLibraryName) {}
  CZTString GetLibraryName() const override { return CZTString(m_strLibraryName.c_str()); }
  bool AddStandardItems() override {
    ++m_nFilled;
    if (!CModuleItems::AddStandardItems()) return false;
    for (PFCreateEnum pfCreate : m_vecEnums) AddEnumCreateFunc(pfCreate);
    return m_bFillSucceeds;
  }
  bool RemoveStandardItems() override {
    ++m_nEmptied;
    return CModuleItems::RemoveStandardItems();
  }

  std::string m_strLibraryName;
  std::vector<PFCreateEnum> m_vecEnums;
  bool m_bFillSucceeds = true;
  int m_nFilled = 0;
  int m_nEmptied = 0;
};

// Installs a process module-items list for the test and puts the previous one back.
class TScopedModuleItemsList {
 public:
  TScopedModuleItemsList() : m_pPrevious(CModuleItemsList::GetProcessList()) {
    CModuleItemsList::SetProcessList(&m_list);
  }
  ~TScopedModuleItemsList() { CModuleItemsList::SetProcessList(m_pPrevious); }
  CModuleItemsList& Get() { return m_list; }

 private:
  CModuleItemsList* m_pPrevious;
  CModuleItemsList m_list;
};

class NameSpaceTestBase : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_fixture.Start());
    m_pPool = m_fixture.Get();
    m_pPool->GetModuleManager()->GetRepositoryList()->AddRepository(m_spKnown);
  }

  // The loaded modules in ID order, the pool's core module left out.
  std::vector<CNameSpace*> LoadedBesidesCore() const {
    std::vector<CNameSpace*> vecLoaded;
    m_pPool->GetModuleManager()->GetLoadedModules(vecLoaded);
    std::erase(vecLoaded, m_pPool->GetObjectManager()->GetCoreModuleID().GetNameSpace());
    return vecLoaded;
  }

  // The descriptions hold the pool's strings: they go while the pool is still up.
  ~NameSpaceTestBase() override { m_spKnown->m_mapDescs.clear(); }

  // Served to the module manager under the description's full name.
  void Offer(const std::shared_ptr<CModuleDesc>& spDesc) {
    m_spKnown->m_mapDescs[TKnownModulesRepository::Key(spDesc->GetModuleRef())] = spDesc;
  }

  KeltorPtr<CKVString> Str(const char* sz) { return m_pPool->GetString(sz); }
  CModuleRef Ref(const char* szName) { return CModuleRef(Str(szName)); }

  // A description of a base module, offered to the module manager under its name.
  std::shared_ptr<CModuleDesc> Describe(const char* szName, const char* szDLLName = "") {
    auto spDesc = std::make_shared<CModuleDesc>(Ref(szName), CZTString("/modules"));
    spDesc->SetDLLName(CZTString(szDLLName));
    Offer(spDesc);
    return spDesc;
  }
  static void Import(const std::shared_ptr<CModuleDesc>& spDesc, const CModuleRef& rRef, KeltorPtr<CKVString> lvAlias,
                     bool bUsing = false) {
    spDesc->AddImport(CModuleImportInfo(rRef, std::move(lvAlias), bUsing));
  }
  CModuleID Load(const char* szName) {
    return m_pPool->GetModuleManager()->LoadModule(Ref(szName), DONT_CARE, CZTString(), nullptr, false);
  }

  zt::IntrusivePtr<TKnownModulesRepository> m_spKnown{new TKnownModulesRepository};
  PoolFixture m_fixture;
  CKeltorPool* m_pPool = nullptr;
};

}  // namespace zt::test
