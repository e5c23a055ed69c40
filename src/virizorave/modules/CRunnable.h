// CRunnable: the object that drives a module once it is loaded (a game server, a client, a user
// interface, a unit-test runner). The module's description names it; Load loads the module,
// builds the module's instance objects and hands the runnable back.
//
//   KeltorPtr<CRunnable> spRunnable = CRunnable::Load(pPool, objRef, DONT_CARE, CZTString(), false);
//   if (spRunnable && spRunnable->InitRunnable()) ... spRunnable->Run() ...
//   spRunnable->CleanupRunnable(); spRunnable->Unload();
//
// The base answers every runnable operation with an error report; concrete runnables override
// the ones they support.
#pragma once

#include <string>

#include "virizorave/modules/CModuleRef.h"
#include "virizorave/modules/ModuleSavePotential.h"
#include "virizorave/objects/CZTObject.h"

class CClassSpecification;

class CRunnable : public CZTObject {
 public:
  static inline const std::string ms_strClassName = "CRunnable";
  static inline CClassSpecification* ms_pClassSpec = nullptr;
  static CClassSpecification* CreateClassSpec();

  static KeltorPtr<CRunnable> Load(CKeltorPool* pPool, const CModuleRef& rModuleRef, ModuleSavePotential eSavePotential,
                                   const CZTString& strSavePath, bool bMaintainObjectRefs);
  // Takes the module's instance objects out again; the module unloads with its last load reference.
  bool Unload();

  virtual bool InitRunnable();
  virtual bool CleanupRunnable();
  virtual KeltorPtr<CKeltorValue> GetInterfaceImpl();
  virtual bool Run();
  virtual bool Pause(void* pUserData);
  virtual bool Unpause();

  // The object as a runnable when its definition implements the runnable class; else null.
  static CRunnable* FromObject(CKeltorValue* lvValue);

 protected:
  bool ReportBaseCall(const zt::LogSite& site = zt::LogSite());
};
