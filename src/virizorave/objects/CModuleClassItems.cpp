#include "virizorave/objects/CModuleClassItems.h"

#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {
constexpr zt::LogSiteName kUnregisterClassSite{"CModuleItems::UnregisterClassA", "CModuleItems"};
constexpr zt::LogSiteName kAddFactorySite{"CModuleItems::AddFactory", "CModuleItems"};
}  // namespace

bool CModuleClassItems::RegisterClassA(std::shared_ptr<CClassRegistration> spClassReg) {
  const zt::LogSite site(zt::classreg::kRegisterClassSite);
  if (!spClassReg) {
    zt_LogHandedInNull("spClassReg", site);
    return false;
  }
  if (CClassSpecification* pExisting = spClassReg->GetClassSpec()) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Already registered class spec %s", pExisting->GetClassName());
    return false;
  }
  if (!spClassReg->InitClassSpec()) {
    zt_LogCallFailed("spClassReg->InitClassSpec()", site);
    return false;
  }
  CClassSpecification* pSpec = spClassReg->GetClassSpec();
  if (!pSpec) {
    zt_LogIsNull("pSpec", site);
    return false;
  }
  m_vecClassSpecs.push_back(pSpec);
  m_vecClassRegs.push_back(std::move(spClassReg));
  return true;
}

bool CModuleClassItems::UnregisterClassA(const std::shared_ptr<CClassRegistration>& spClassReg) {
  const zt::LogSite site(kUnregisterClassSite);
  if (!spClassReg) {
    zt_LogHandedInNull("spClassReg", site);
    return false;
  }
  if (!spClassReg->CleanupClassSpec()) {
    zt_LogCallFailed("spClassReg->CleanupClassSpec()", site);
    return false;
  }
  return true;
}

void CModuleClassItems::AddFactory(CObjectFactory* pFactory) {
  if (!pFactory) {
    zt_LogHandedInNull("pFactory", zt::LogSite(kAddFactorySite));
    return;
  }
  m_vecFactories.push_back(pFactory);
  pFactory->AddRef();
}

void CModuleClassItems::RemoveClassItems() {
  for (CObjectFactory* pFactory : m_vecFactories) pFactory->Release();
  m_vecFactories.clear();
  for (const std::shared_ptr<CClassRegistration>& spClassReg : m_vecClassRegs) UnregisterClassA(spClassReg);
  m_vecClassSpecs.clear();
  m_vecClassRegs.clear();
  m_vecCommands.clear();
}
