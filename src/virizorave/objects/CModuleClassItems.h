// The class part of a module's items: the module's class registrations, the class specs they
// built and the module's object factories, filled when the module is first referenced and
// emptied when the last reference goes. The module's list of classes reads as a table, in order:
//
//   bool CMICore::AddStandardItems() {
//     AddStandardClass<CRunnable>();
//     AddStandardClass<CTestRunnable>();
//     RegisterClassA<CCommand>();        // no factory of its own
//     AddCommand<CCmdDumpDatabase>("CmdDumpDatabase", "dump database", "dump database", &CCmdDumpDatabase::Create);
//     ...
//   }
//
// The lines name CModuleItems, which owns these lists; the module items' lock guards them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "virizorave/objects/CClassRegistration.h"
#include "virizorave/objects/CObjectFactory.h"

class CCommand;

class CModuleClassItems {
 public:
  // The command class's static Create: a new command object, null on failure.
  using PFCreateCommand = KeltorPtr<CCommand> (*)(CKeltorPool* pPool);

  // One console command a module offers; its pool's command factory learns it while the module loads.
  struct CommandEntry {
    std::string strTypeName;
    std::string strCommand;  // the words typed, matched without regard to case
    std::string strHelp;
    PFCreateCommand pfCreate = nullptr;
    CClassSpecification* pClassSpec = nullptr;  // null for a command class without registration
  };

  CModuleClassItems() = default;
  ~CModuleClassItems() { RemoveClassItems(); }
  CModuleClassItems(const CModuleClassItems&) = delete;
  CModuleClassItems& operator=(const CModuleClassItems&) = delete;

  // Builds the class's spec and keeps it with the registration; refused when the class
  // already has a class spec (registered by other items, or twice).
  bool RegisterClassA(std::shared_ptr<CClassRegistration> spClassReg);
  template <RegisteredClass T>
  bool RegisterClassA();
  bool UnregisterClassA(const std::shared_ptr<CClassRegistration>& spClassReg);

  // Takes one count on the factory until RemoveClassItems.
  void AddFactory(CObjectFactory* pFactory);
  // T's factory, named after T, and T's registration.
  template <RegisteredClass T>
  bool AddStandardClass();

  // A command class with a registration is registered first and its entry carries its class spec;
  // a failed registration still leaves the command (without class spec).
  template <typename T>
  void AddCommand(const char* szTypeName, const char* szCommand, const char* szHelp, PFCreateCommand pfCreate);

  // Releases the factories, then unregisters every class and forgets the registrations and commands.
  void RemoveClassItems();

  const std::vector<CClassSpecification*>& GetClassSpecs() const { return m_vecClassSpecs; }
  const std::vector<CObjectFactory*>& GetFactories() const { return m_vecFactories; }
  const std::vector<CommandEntry>& GetCommands() const { return m_vecCommands; }

 private:
  std::vector<CObjectFactory*> m_vecFactories;
  std::vector<CClassSpecification*> m_vecClassSpecs;
  std::vector<std::shared_ptr<CClassRegistration>> m_vecClassRegs;
  std::vector<CommandEntry> m_vecCommands;
};

namespace zt::classreg {
inline constexpr zt::LogSiteName kRegisterClassSite{"CModuleItems::RegisterClassA", "CModuleItems"};
}

template <RegisteredClass T>
bool CModuleClassItems::RegisterClassA() {
  auto spClassReg = std::make_shared<CClassRegTmpl<T>>();
  if (!RegisterClassA(spClassReg)) {
    zt_LogCallFailed("RegisterClassA(spClassReg)", zt::classreg::kRegisterClassSite);
    return false;
  }
  return true;
}

template <RegisteredClass T>
bool CModuleClassItems::AddStandardClass() {
  AddFactory(new CObjectFactoryClassSpecification<T>());
  return RegisterClassA<T>();
}

template <typename T>
void CModuleClassItems::AddCommand(const char* szTypeName, const char* szCommand, const char* szHelp,
                                   PFCreateCommand pfCreate) {
  CommandEntry objEntry{szTypeName ? szTypeName : "", szCommand ? szCommand : "", szHelp ? szHelp : "", pfCreate,
                        nullptr};
  if constexpr (RegisteredClass<T>) {
    RegisterClassA<T>();
    objEntry.pClassSpec = T::ms_pClassSpec;
  }
  m_vecCommands.push_back(std::move(objEntry));
}
