// The core module's items.
#include "virizorave/commands/CCommand.h"
#include "virizorave/commands/CCommandFactory.h"
#include "virizorave/commands/CoreCommands.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CModuleItems.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/modules/CRunnable.h"
#include "virizorave/modules/CoreNativeClasses.h"
#include "virizorave/objects/CClassExpectations.h"
#include "virizorave/objects/CObjectFactory.h"
#include "virizorave/objects/CObjectManager.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

CClassSpecification* CTestRunnable::CreateClassSpec() {
  return new CClassSpecification(0, "CTestRunnable", "TestRunnable");
}
CTestRunnable::CTestRunnable() { ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Creating test runnable"); }
CTestRunnable::~CTestRunnable() { ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Deleting test runnable"); }
bool CTestRunnable::InitRunnable() {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Initialized test runnable %d %s", GetObjectID(), GetTypeNameCStr());
  return true;
}
bool CTestRunnable::CleanupRunnable() {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Cleaned up test runnable %d %s", GetObjectID(), GetTypeNameCStr());
  return true;
}
CClassSpecification* CTemplateList::CreateClassSpec() {
  return new CClassSpecification(0, "CTemplateList", "TemplateList");
}
CClassSpecification* CZTOUnitTestSuite::CreateClassSpec() {
  return new CClassSpecification(0, "CZTOUnitTestSuite", "UnitTestSuite");
}
CClassSpecification* CZTOUnitTest::CreateClassSpec() {
  auto* pSpec = new CClassSpecification(1, "CZTOUnitTest", "UnitTest");
  pSpec->AddExpectedMethod(0, "runTest");
  return pSpec;
}
CClassSpecification* CZTODataFromFile::CreateClassSpec() {
  return new CClassSpecification(0, "CZTODataFromFile", "DataFromFile");
}

bool CMICore::AddStandardItems() {
  if (!CModuleItems::AddStandardItems()) {
    zt_LogCallFailed("CModuleItems::AddStandardItems()");
    return false;
  }
  AddFactory(new CDefaultObjectFactory());
  AddFactory(new CObjectFactoryTemplate<CZTObject>("CZTObject"));
  AddFactory(new CObjectFactoryTemplate<CZTObject>("CUnstoredObject"));
  AddStandardClass<CRunnable>();
  AddStandardClass<CTestRunnable>();
  AddStandardClass<CTemplate>();
  AddStandardClass<CTemplateList>();
  AddStandardClass<CZTOUnitTestSuite>();
  AddStandardClass<CZTOUnitTest>();
  AddStandardClass<CZTODataFromFile>();
  RegisterClassA<CCommand>();
  zt::commands::AddCoreCommands(*this);
  return true;
}

bool CMICore::RemoveStandardItems() {
  if (!CModuleItems::RemoveStandardItems()) {
    zt_LogCallFailed("CModuleItems::RemoveStandardItems()");
    return false;
  }
  return true;
}

bool CMICore::LoadPreScriptItems(CKeltorPool* pPool, CNameSpace* pNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool) || !ZT_CHECK_HANDED_IN(pNameSpace)) return false;
  if (!CModuleItems::LoadPreScriptItems(pPool, pNameSpace)) {
    zt_LogCallFailed("CModuleItems::LoadPreScriptItems(pPool, pNameSpace)");
    return false;
  }
  CObjectManager* pOM = pPool->GetObjectManager();
  if (!ZT_CHECK_NOT_NULL(pOM)) return false;
  CCommandFactory* pCommandFactory = pOM->GetCommandFactory();
  if (!ZT_CHECK_NOT_NULL(pCommandFactory)) return false;
  if (!pNameSpace->AddClass(pCommandFactory)) {
    zt_LogCallFailed("pNameSpace->AddClass(pCommandFactory)");
    return false;
  }
  return true;
}

bool CMICore::UnloadPreScriptItems(CKeltorPool* pPool, CNameSpace* pNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool) || !ZT_CHECK_HANDED_IN(pNameSpace)) return false;
  if (CObjectManager* pOM = pPool->GetObjectManager(); ZT_CHECK_NOT_NULL(pOM)) {
    if (!pNameSpace->RemoveClass(pOM->GetCommandFactory()))
      zt_LogCallFailed("pNameSpace->RemoveClass(pOM->GetCommandFactory())");
  }
  if (!CModuleItems::UnloadPreScriptItems(pPool, pNameSpace)) {
    zt_LogCallFailed("CModuleItems::UnloadPreScriptItems(pPool, pNameSpace)");
    return false;
  }
  return true;
}
