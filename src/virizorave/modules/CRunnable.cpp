#include "virizorave/modules/CRunnable.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CKVModule.h"
#include "virizorave/modules/CModuleDesc.h"
#include "virizorave/modules/CModuleManager.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/objects/CClassExpectations.h"
#include "virizorave/objects/CInstTable.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

CClassSpecification* CRunnable::CreateClassSpec() { return new CClassSpecification(0, "CRunnable", "Runnable"); }

CRunnable* CRunnable::FromObject(CKeltorValue* lvValue) {
  CZTObject* lvObject = KeltorCast<CZTObject>(lvValue);
  if (!lvObject || !ms_pClassSpec || !lvObject->ImplementsClass(ms_pClassSpec)) return nullptr;
  return dynamic_cast<CRunnable*>(lvObject);
}

KeltorPtr<CRunnable> CRunnable::Load(CKeltorPool* pPool, const CModuleRef& rModuleRef,
                                     ModuleSavePotential eSavePotential, const CZTString& strSavePath,
                                     bool bMaintainObjectRefs) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  CModuleManager* pModuleManager = pPool->GetModuleManager();
  if (!ZT_CHECK_NOT_NULL(pModuleManager)) return nullptr;
  const char* szModule = rModuleRef.GetFullNameCStr() ? rModuleRef.GetFullNameCStr() : "";
  CModuleID objModuleID = pModuleManager->LoadModule(rModuleRef, eSavePotential, strSavePath, nullptr, bMaintainObjectRefs);
  if (!objModuleID.IsValid()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to load module %s", szModule);
    return nullptr;
  }
  CNameSpace* pNameSpace = objModuleID.GetNameSpace();
  if (!ZT_CHECK_NOT_NULL(pNameSpace)) return nullptr;
  std::shared_ptr<CInstTable> spInstTable = pNameSpace->GetInstTable();
  if (!ZT_CHECK_NOT_NULL(spInstTable)) return nullptr;
  KeltorPtr<CKVModule> lvModule(pNameSpace->GetKeltorValue());
  if (!ZT_CHECK_NOT_NULL(lvModule)) return nullptr;
  std::shared_ptr<CModuleDesc> spDesc = pNameSpace->GetDesc();
  if (!ZT_CHECK_NOT_NULL(spDesc)) return nullptr;
  if (spDesc->GetRunnableName().empty()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Module %s is not runnable.", szModule);
    return nullptr;
  }
  if (!spInstTable->AddObjectsToModule(bMaintainObjectRefs)) {
    zt_LogCallFailed("spInstTable->AddObjectsToModule(bMaintainObjectRefs)");
    return nullptr;
  }
  KeltorPtr<CKVString> lvPropName = pPool->GetPropName(spDesc->GetRunnableName().c_str());
  if (!ZT_CHECK_NOT_NULL(lvPropName)) return nullptr;
  KeltorValuePtr lvValue = lvModule->GetPropValueImpl(lvPropName.get());
  if (!KeltorCast<CZTObject>(lvValue.get())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Module %s doesn't have object named '%s' that was specified as runnable.",
           szModule, spDesc->GetRunnableName().c_str());
    return nullptr;
  }
  CRunnable* pRunnable = FromObject(lvValue.get());
  if (!ZT_CHECK_NOT_NULL(pRunnable)) return nullptr;
  return KeltorPtr<CRunnable>(pRunnable);
}

bool CRunnable::Unload() {
  CNameSpace* pNameSpace = GetFromModuleID().GetNameSpace();
  if (!KV_CHECK_NOT_NULL(pNameSpace)) return false;
  std::shared_ptr<CInstTable> spInstTable = pNameSpace->GetInstTable();
  if (!KV_CHECK_NOT_NULL(spInstTable)) return false;
  if (!spInstTable->RemoveObjectsFromModule()) {
    LogCheck("Call %s failed in %s", "spInstTable->RemoveObjectsFromModule()");
    return false;
  }
  return true;
}

bool CRunnable::ReportBaseCall(const zt::LogSite& site) {
  ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Got invalid call to base class in %d %s", GetObjectID(),
            ToSafeDebugCStr());
  return false;
}

bool CRunnable::InitRunnable() { return ReportBaseCall(); }
bool CRunnable::CleanupRunnable() { return ReportBaseCall(); }
KeltorPtr<CKeltorValue> CRunnable::GetInterfaceImpl() {
  ReportBaseCall();
  return nullptr;
}
bool CRunnable::Run() { return ReportBaseCall(); }
bool CRunnable::Pause(void* pUserData) {
  (void)pUserData;
  return ReportBaseCall();
}
bool CRunnable::Unpause() { return ReportBaseCall(); }
