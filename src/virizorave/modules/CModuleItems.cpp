#include "virizorave/modules/CModuleItems.h"

#include "virizorave/commands/CCommandFactory.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/objects/CEnum.h"
#include "virizorave/objects/CObjectManager.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

CMICore& CMICore::GetInstance() {
  // Never destroyed: a pool kept in a static object may unload the core module at exit after
  // this instance's destructor would have run.
  static CMICore* s_pInstance = new CMICore();
  return *s_pInstance;
}

CZTString FormatModuleLibraryName(const char* szModuleName) {
  return FormatModuleLibraryName("keltor", szModuleName, 2, 15);
}

CZTString FormatModuleLibraryName(const char* szPrefix, const char* szModuleName, int nMajor, int nMinor) {
  return StringPrintf("%s-%s-%d_%d.dll", szPrefix, szModuleName, nMajor, nMinor);
}

void CModuleItems::AddRef() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!ZT_CHECK(m_nRefCount >= 0)) return;
  // A failed fill still counts: the matching Release empties whatever was added.
  if (m_nRefCount == 0 && !AddStandardItems()) zt_LogCallFailed("AddStandardItems()");
  ++m_nRefCount;
}

void CModuleItems::Release() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!ZT_CHECK(m_nRefCount > 0)) return;
  if (--m_nRefCount == 0 && !RemoveStandardItems()) zt_LogCallFailed("RemoveStandardItems()");
}

int32_t CModuleItems::GetRefCount() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_nRefCount;
}

bool CModuleItems::AddKeltorType(const CKeltorTypeData* pTypeData) {
  if (!ZT_CHECK_NOT_NULL(pTypeData)) return false;
  m_vecKeltorTypes.push_back(pTypeData);
  return true;
}

bool CModuleItems::AddEnumCreateFunc(PFCreateEnum pfCreateEnum) {
  if (!ZT_CHECK_HANDED_IN(pfCreateEnum)) return false;
  m_vecEnumCreateFuncs.push_back(pfCreateEnum);
  return true;
}

bool CModuleItems::GetClassSpecs(std::vector<CClassSpecification*>& rVecClassSpecs) const {
  rVecClassSpecs = GetClassSpecs();
  return true;
}

bool CModuleItems::RemoveStandardItems() {
  m_vecKeltorTypes.clear();
  m_vecEnumCreateFuncs.clear();
  RemoveClassItems();
  return true;
}

bool CModuleItems::LoadPreScriptItems(CKeltorPool* pPool, CNameSpace* pNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool) || !ZT_CHECK_HANDED_IN(pNameSpace)) return false;
  CObjectManager* pOM = pPool->GetObjectManager();
  if (!ZT_CHECK_NOT_NULL(pOM)) return false;
  CCommandFactory* pCommandFactory = pOM->GetCommandFactory();
  if (!ZT_CHECK_NOT_NULL(pCommandFactory)) return false;
  for (const CKeltorTypeData* pTypeData : m_vecKeltorTypes) pPool->RegisterType(pTypeData, pNameSpace);
  for (PFCreateEnum pfCreateEnum : m_vecEnumCreateFuncs) {
    if (!ZT_CHECK_NOT_NULL(pfCreateEnum)) continue;
    std::shared_ptr<CEnum> spEnum = pfCreateEnum(pPool);
    if (!spEnum) {
      zt_LogCreationFailed("spEnum");
      return false;
    }
    if (!spEnum->IsComplete()) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Enum %s in module %s is not complete", spEnum->GetNameCStr(),
             pNameSpace->GetNameCStr());
      return false;
    }
    if (!pNameSpace->LoadEnum(spEnum)) {
      zt_LogCallFailed("pNameSpace->LoadEnum(spEnum)");
      return false;
    }
  }
  for (CObjectFactory* pFactory : GetFactories()) {
    if (!ZT_CHECK_NOT_NULL(pFactory)) continue;
    if (!pNameSpace->AddClass(pFactory)) {
      zt_LogCallFailed("pNameSpace->AddClass(pFactory)");
      return false;
    }
  }
  for (const CommandEntry& rEntry : GetCommands())
    pCommandFactory->AddCommandCreateFunction(CZTString(rEntry.strTypeName.c_str()), CZTString(rEntry.strCommand.c_str()),
                                              CZTString(rEntry.strHelp.c_str()), rEntry.pfCreate, rEntry.pClassSpec);
  return true;
}

bool CModuleItems::UnloadPreScriptItems(CKeltorPool* pPool, CNameSpace* pNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool) || !ZT_CHECK_HANDED_IN(pNameSpace)) return false;
  CObjectManager* pOM = pPool->GetObjectManager();
  if (!ZT_CHECK_NOT_NULL(pOM)) return false;
  CCommandFactory* pCommandFactory = pOM->GetCommandFactory();
  if (!ZT_CHECK_NOT_NULL(pCommandFactory)) return false;
  for (const CommandEntry& rEntry : GetCommands()) pCommandFactory->RemoveCommandCreateFunction(rEntry);
  for (CObjectFactory* pFactory : GetFactories()) {
    if (!ZT_CHECK_NOT_NULL(pFactory)) continue;
    if (!pNameSpace->RemoveClass(pFactory)) zt_LogCallFailed("pNameSpace->RemoveClass(pFactory)");
  }
  for (const CKeltorTypeData* pTypeData : m_vecKeltorTypes) pPool->UnregisterType(pTypeData, pNameSpace);
  return true;
}

bool CModuleItems::LoadPostScriptItems(CKeltorPool* /*pPool*/, CNameSpace* /*pNameSpace*/) { return true; }

bool CModuleItems::UnloadPostScriptItems(CKeltorPool* /*pPool*/, CNameSpace* /*pNameSpace*/) { return true; }
