// The class part of a module's items: the module's class registrations, the class specs they
// built and the module's object factories, filled when the module is first referenced and
// emptied when the last reference goes. The module's list of classes reads as a table, in order:
//
//   bool CMICore::AddStandardItems() {
//     AddStandardClass<CRunnable>();
//     AddStandardClass<CTestRunnable>();
//     RegisterClassA<CCommand>();        // no factory of its own
//     ...
//   }
//
// The lines name CModuleItems, which owns these lists; the module items' lock guards them.
#pragma once

#include <memory>
#include <vector>

#include "virizorave/objects/CClassRegistration.h"
#include "virizorave/objects/CObjectFactory.h"

class CModuleClassItems {
 public:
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

  // Releases the factories, then unregisters every class and forgets the registrations.
  void RemoveClassItems();

  const std::vector<CClassSpecification*>& GetClassSpecs() const { return m_vecClassSpecs; }
  const std::vector<CObjectFactory*>& GetFactories() const { return m_vecFactories; }

 private:
  std::vector<CObjectFactory*> m_vecFactories;
  std::vector<CClassSpecification*> m_vecClassSpecs;
  std::vector<std::shared_ptr<CClassRegistration>> m_vecClassRegs;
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
