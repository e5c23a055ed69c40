// The script step: the module's documents become its content (definitions, enumerations,
// instances, scripts), definitions are processed in passes, the native classes' expectations are
// checked, and instances are built; unloading takes all of it away again.
#include <filesystem>
#include <system_error>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/core/CKeltorScriptInterface.h"
#include "virizorave/core/CObjectErrorHandler.h"
#include "virizorave/modules/CKVModule.h"
#include "virizorave/modules/CKeltorXMLParser.h"
#include "virizorave/modules/CModuleDesc.h"
#include "virizorave/modules/CModuleItems.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/modules/CNameSpace_Log.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/modules/CTemplateTable.h"
#include "virizorave/modules/CXMLEltParse_DocKeltor.h"
#include "virizorave/objects/CBlueprintObject.h"
#include "virizorave/objects/CClassExpectations.h"
#include "virizorave/objects/CInstTable.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/values/CKVTuple.h"

namespace {

constexpr int32_t kFailCodeMissingFile = 3;
constexpr int32_t kFailCodeMalformedFile = 2;

CNameSpace::PFOptimizeModule s_pfOptimizeModule = nullptr;

void ReportContentError(CObjectErrorHandler* pErrorHandler, CKeltorPool* pPool, const CZTString& strMessage) {
  CObjectError error;
  error.strKind = "Error";
  error.lvMessage = pPool->GetString(strMessage.c_str());
  pErrorHandler->ReportError(error);
}

}  // namespace

void CNameSpace::SetModuleOptimizer(PFOptimizeModule pfOptimizeModule) { s_pfOptimizeModule = pfOptimizeModule; }

bool CNameSpace::LoadDocument(const CZTString& strFile, bool bSkipObjectInstances, bool& rbMissing,
                              const zt::LogSite& site) {
  std::error_code ec;
  rbMissing = !std::filesystem::exists(std::filesystem::path(strFile.c_str()), ec);
  if (rbMissing) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Couldn't open file %s for module %s.", strFile.c_str(),
              GetNameCStr());
    m_pPool->SetFailCode(kFailCodeMissingFile);
    return false;
  }
  CKeltorXMLParser objParser(m_pPool, CXMLEltParse_DocKeltor::Create(this, bSkipObjectInstances));
  if (!objParser.ParseFile(m_pPool->GetString(strFile.c_str()).get())) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Failed to parse file %s for module %s.", strFile.c_str(),
              GetNameCStr());
    m_pPool->SetFailCode(kFailCodeMalformedFile);
    return false;
  }
  return true;
}

bool CNameSpace::LoadKeltorScript() {
  bool bAlready = false;
  if (!CheckIsReadyToLoad(LOAD_STATE_KELTOR_SCRIPT, bAlready)) {
    if (bAlready) m_nLoadState = LOAD_STATE_KELTOR_SCRIPT;
    return bAlready;
  }
  // While the documents are read the state stays below this step, so the references they take
  // never keep the module loaded.
  const bool bLoaded = [&]() {
    if (!NS_CHECK_NOT_NULL(m_pPool) || !NS_CHECK_NOT_NULL(m_spDesc) || !NS_CHECK_NOT_NULL(m_spTemplateTable) ||
        !NS_CHECK_NOT_NULL(m_spInstTable))
      return false;
    CObjectManager* pOM = m_pPool->GetObjectManager();
    if (!NS_CHECK_NOT_NULL(pOM)) return false;
    CObjectErrorHandler* pErrorHandler = pOM->GetErrorHandler();
    if (!NS_CHECK_NOT_NULL(pErrorHandler)) return false;
    // The count is pool-wide and never reset: errors of earlier loads are not this module's.
    m_nScriptStepErrorBase = pErrorHandler->GetErrorCount();

    const bool bSkipObjects = !m_strSavePath.empty();
    int32_t nFailedFiles = 0;
    bool bMissing = false;
    for (const CZTString& strFile : m_spDesc->GetFiles())
      if (!LoadDocument(strFile, bSkipObjects, bMissing, NS_SITE)) ++nFailedFiles;
    if (bSkipObjects) {
      NS_LOG(7, "Loading alternate object instances file %s", m_strSavePath.c_str());
      if (!LoadDocument(m_strSavePath, false, bMissing, NS_SITE)) return false;
    }
    if (nFailedFiles > 0) return false;

    if (!ProcessDefinitions()) {
      NS_LOG(ZT_LOG_ERROR, "Failed to process definitions in %s", GetNameCStr());
      return false;
    }
    if (!ProcessExpectations()) {
      NS_LOG(ZT_LOG_ERROR, "Failed to process expectations in %s", GetNameCStr());
      return false;
    }
    if (!m_spInstTable->BuildInsts()) {
      NS_LOG(ZT_LOG_ERROR, "Failed to build instantiations in %d %s", m_nModuleID, GetNameCStr());
      m_spInstTable->ClearTable();
      return false;
    }
    // Seam: the template table's BuildDescs ("Failed to build template descriptions in %d %s",
    // then its ClearTable) belongs here; it joins once the document tests read templates before
    // the step processes them rather than into a module already loaded.
    // An editor changes the module's content while it is open: optimised queries would go stale.
    if (!m_pPool->HasEditors() && s_pfOptimizeModule && !s_pfOptimizeModule(this)) {
      NS_CALL_FAILED("objOptimizer.OptimizeModule()");
      return false;
    }
    if (!m_spInstTable->ProcessPrototypes()) {
      NS_LOG(ZT_LOG_ERROR, "Failed to process object description prototypes in %d %s", m_nModuleID, GetNameCStr());
      m_spInstTable->ClearTable();
      return false;
    }
    // Seam: the template table's BuildTemplates ("Failed to build templates in %d %s", then its
    // ClearTable) belongs here, with BuildDescs above.
    return true;
  }();
  // Set on every exit, so that unloading a module whose scripts failed still runs the script step.
  m_nLoadState = LOAD_STATE_KELTOR_SCRIPT;
  return bLoaded;
}

bool CNameSpace::RunDefinitionPass(bool (CKVObjectDef::*pfPass)(), const char* szCallText) {
  CObjectManager* pOM = GetObjectManager();
  bool bAllSucceeded = true;
  for (int32_t nTypeID : m_vecDefTypeIDs) {
    if (nTypeID < 0) continue;
    CKVObjectDef* lvObjDef = pOM->GetObjectDef(nTypeID);
    if (!NS_CHECK_NOT_NULL(lvObjDef)) {
      bAllSucceeded = false;
      continue;
    }
    if (!(lvObjDef->*pfPass)()) {
      NS_CALL_FAILED(szCallText);
      bAllSucceeded = false;
    }
  }
  return bAllSucceeded;
}

bool CNameSpace::ProcessDefinitions() {
  NS_LOG(15, "Processing definitions for namespace %s", GetNameCStr());
  CObjectManager* pOM = GetObjectManager();
  if (!NS_CHECK_NOT_NULL(pOM) || !NS_CHECK_NOT_NULL(m_spTemplateTable) || !NS_CHECK_NOT_NULL(m_spInstTable))
    return false;
  CObjectErrorHandler* pErrorHandler = pOM->GetErrorHandler();
  if (!NS_CHECK_NOT_NULL(pErrorHandler)) return false;
  const int32_t nErrorBase = m_nScriptStepErrorBase;
  auto stageFailed = [&](bool bSucceeded) { return !bSucceeded || pErrorHandler->GetErrorCount() != nErrorBase; };

  if (stageFailed(RunDefinitionPass(&CKVObjectDef::ProcessBasics, "lvObjDef->ProcessBasics()"))) return false;

  bool bSucceeded = true;
  for (int32_t nTypeID : m_vecDefTypeIDs) {
    if (nTypeID < 0) continue;
    CKVObjectDef* lvObjDef = pOM->GetObjectDef(nTypeID);
    if (!NS_CHECK_NOT_NULL(lvObjDef)) {
      bSucceeded = false;
      continue;
    }
    if (!lvObjDef->ProcessProperties()) {
      NS_CALL_FAILED("lvObjDef->ProcessProperties()");
      bSucceeded = false;
    } else if (!lvObjDef->ProcessClassExpectations()) {
      NS_CALL_FAILED("lvObjDef->ProcessClassExpectations()");
      bSucceeded = false;
    } else if (!NotifyObserversPropertiesProcessed(lvObjDef)) {
      // Counted through the error handler, which stops the processing after this stage.
      NS_CALL_FAILED("NotifyObserversPropertiesProcessed(lvObjDef)");
      ReportContentError(pErrorHandler, m_pPool,
                         StringPrintf("Failed to notify observers that properties for %s were processed",
                                      lvObjDef->ToSafeDebugCStr()));
    }
  }
  if (stageFailed(bSucceeded)) return false;

  // Seam: the template table's ProcessTemplateNames ("Failed to process template names in %d %s")
  // belongs here, with BuildDescs and BuildTemplates of the step.
  if (!m_spInstTable->ProcessInstNames()) {
    NS_LOG(ZT_LOG_ERROR, "Failed to process instantiation names in %d %s", m_nModuleID, GetNameCStr());
    return false;
  }
  if (stageFailed(true)) return false;

  if (stageFailed(
          RunDefinitionPass(&CKVObjectDef::ProcessPropertyDefinitions, "lvObjDef->ProcessPropertyDefinitions()")))
    return false;
  if (stageFailed(AddScriptProperties())) return false;
  if (stageFailed(RunDefinitionPass(&CKVObjectDef::ProcessDefaults, "lvObjDef->ProcessDefaults()"))) return false;
  // Seam: lvObjDef->AddInstanceProperties() is a pass of its own here once definitions have it.
  if (stageFailed(RunDefinitionPass(&CKVObjectDef::FinishProcessing, "lvObjDef->FinishProcessing()"))) return false;
  return true;
}

bool CNameSpace::ProcessExpectations() {
  CObjectManager* pOM = GetObjectManager();
  if (!NS_CHECK_NOT_NULL(pOM)) return false;
  CObjectErrorHandler* pErrorHandler = pOM->GetErrorHandler();
  if (!NS_CHECK_NOT_NULL(pErrorHandler)) return false;
  // Not a reset of the pool-wide count: other loads compare against it too.
  const int32_t nErrorBase = pErrorHandler->GetErrorCount();
  CModuleItems* pModuleItems = m_spDesc ? m_spDesc->GetModuleItems() : nullptr;
  if (pModuleItems) {
    std::vector<CClassSpecification*> vecClassSpecs;
    pModuleItems->GetClassSpecs(vecClassSpecs);
    for (const CClassSpecification* pSpec : vecClassSpecs) {
      if (!pSpec) continue;
      CKVObjectDef* lvObjDef = pSpec->GetObjectDef(m_pPool);
      if (!lvObjDef) {
        NS_LOG(ZT_LOG_ERROR,
               "Program expects class named \"%s\" to be implemented by type named \"%s\", but one was not found in "
               "namespace %s.",
               pSpec->GetClassName(), pSpec->GetTypeName(), GetNameCStr());
      } else if (const CKVString* lvTypeName = lvObjDef->GetTypeName();
                 !lvTypeName || std::string_view(lvTypeName->CStr()) != pSpec->GetTypeName()) {
        NS_LOG(ZT_LOG_ERROR,
               "Program expects class named \"%s\" to be implemented by type named \"%s\".  Found it implemented by "
               "type %s instead in namespace %s.",
               pSpec->GetClassName(), pSpec->GetTypeName(), lvObjDef->ToSafeDebugCStr(), GetNameCStr());
      } else {
        continue;
      }
      ReportContentError(pErrorHandler, m_pPool, "Expectation error.  See previous message.");
    }
  }
  return pErrorHandler->GetErrorCount() == nErrorBase;
}

bool CNameSpace::ProcessScript(const std::shared_ptr<CBlueprintScript>& spScript) {
  CKVModule* lvModule = GetKeltorValue();
  if (!NS_CHECK_HANDED_IN(spScript) || !NS_CHECK_NOT_NULL(lvModule)) return false;
  CKeltorValue* lvSourceList = spScript->GetSource();
  if (!NS_CHECK_NOT_NULL(lvSourceList)) return false;
  CParseContext objContext(m_pPool);
  objContext.m_objModuleID = CModuleID(this);
  objContext.m_lvVariableNameSpace = lvModule;
  objContext.m_lvResourceName = spScript->GetResourceName();
  objContext.m_nLine = spScript->GetLine();
  objContext.m_nColumn = spScript->GetColumn();
  KeltorPtr<CKeltorValue> lvScript = m_pPool->ParseScript(spScript->GetTypeName(), objContext, lvSourceList);
  if (!lvScript) {
    const CZTString strLocation = StringPrintf("%s(%d:%d)", CKVString::CStr(spScript->GetResourceName()),
                                               spScript->GetLine(), spScript->GetColumn());
    NS_LOG(ZT_LOG_ERROR, "Failed to parse script of type '%s' at %s", CKVString::CStr(spScript->GetTypeName()),
           strLocation.c_str());
    return false;
  }
  KeltorPtr<CKeltorValue> itPropName = keltor::IterScriptPropNames(lvScript.get());
  if (!NS_CHECK_AS(itPropName, "itPropName.IsValid()")) return false;
  for (KeltorPtr<CKeltorValue> lvItem = keltor::GetNext(itPropName.get()); !lvItem || !lvItem->IsEndOfIter();
       lvItem = keltor::GetNext(itPropName.get())) {
    CKVString* lvPropName = KeltorCast<CKVString>(lvItem.get());
    if (!NS_CHECK_NOT_NULL(lvPropName)) return false;
    if (!lvModule->AddInstancePropValue(lvPropName, m_pPool->GetNull())) {
      NS_CALL_FAILED("lvModule->AddInstancePropValue(lvPropName.get(), m_pPool->Null())");
      return false;
    }
  }
  m_vecScripts.push_back(std::move(lvScript));
  return true;
}

bool CNameSpace::AddScriptProperties() {
  CKVModule* lvModule = GetKeltorValue();
  if (!NS_CHECK_NOT_NULL(lvModule)) return false;
  for (const KeltorPtr<CKeltorValue>& lvScript : m_vecScripts) {
    if (!NS_CHECK_NOT_NULL(lvScript)) return false;
    KeltorPtr<CKeltorValue> itPropValue = keltor::IterScriptProperties(lvScript.get());
    if (!NS_CHECK_AS(itPropValue, "itPropValue.IsValid()")) return false;
    for (KeltorPtr<CKeltorValue> lvItem = keltor::GetNext(itPropValue.get()); !lvItem || !lvItem->IsEndOfIter();
         lvItem = keltor::GetNext(itPropValue.get())) {
      CKVTuple* lvNameValuePair = KeltorCast<CKVTuple>(lvItem.get());
      if (!NS_CHECK_NOT_NULL(lvNameValuePair)) return false;
      KeltorPtr<CKeltorValue> lvPropNameValue = lvNameValuePair->GetIndexedValueImpl(0);
      CKVString* lvPropName = KeltorCast<CKVString>(lvPropNameValue.get());
      KeltorPtr<CKeltorValue> lvPropValue = lvNameValuePair->GetIndexedValueImpl(1);
      if (!NS_CHECK_NOT_NULL(lvPropName) || !NS_CHECK_NOT_NULL(lvPropValue)) return false;
      if (!lvModule->SetInstancePropValue(lvPropName, lvPropValue.get())) {
        NS_CALL_FAILED("lvModule->SetInstancePropValue(lvPropName.get(), lvPropValue.get())");
        return false;
      }
    }
  }
  return true;
}

void CNameSpace::UnloadKeltorScript() {
  if (!CheckIsReadyToUnload(LOAD_STATE_KELTOR_SCRIPT)) return;
  if (!NS_CHECK_NOT_NULL(m_lvModule)) return;
  if (m_spTemplateTable) m_spTemplateTable->ClearTable();
  if (m_spInstTable) m_spInstTable->ClearTable();
  m_vecScripts.clear();
  if (!CleanupDefinitions()) {
    NS_LOG(ZT_LOG_ERROR, "Failed to clean up definitions in name space %s.", GetNameCStr());
    return;
  }
  if (CObjectManager* pOM = GetObjectManager()) {
    for (std::size_t nSlot = 0; nSlot < m_vecDefTypeIDs.size(); ++nSlot) {
      const int32_t nTypeID = m_vecDefTypeIDs[nSlot];
      if (nTypeID < 0) continue;
      KeltorPtr<CKVObjectDef> lvObjDef(pOM->GetObjectDef(nTypeID));
      KeltorPtr<CKVString> lvTypeName(lvObjDef ? lvObjDef->GetTypeName() : nullptr);
      if (!lvObjDef || !RemoveDefinition(lvObjDef.get()))
        NS_LOG(ZT_LOG_ERROR, "Error removing definition of type %d %s in name space %s.", nTypeID,
               CKVString::CStr(lvTypeName.get()), GetNameCStr());
    }
  }
  if (!UnloadEnums()) NS_CALL_FAILED("UnloadEnums()");
  m_nLoadState = LOAD_STATE_KELTOR_SCRIPT - 1;
}

bool CNameSpace::CleanupDefinitions() {
  NS_LOG(15, "Cleaning definitions for namespace %s", GetNameCStr());
  if (IsLocked()) {
    NS_LOG(ZT_LOG_ERROR, "Name space %d %s in invalid state to cleanup definitions: Is currently locked.", m_nModuleID,
           GetNameCStr());
    OutputDebugInfo(true);
    return false;
  }
  if (!GetObjectManager()) return true;
  RunDefinitionPass(&CKVObjectDef::CleanupDefaults, "lvObjDef->CleanupDefaults()");
  RunDefinitionPass(&CKVObjectDef::CleanupPropertyDefinitions, "lvObjDef->CleanupPropertyDefinitions()");
  RunDefinitionPass(&CKVObjectDef::CleanupProperties, "lvObjDef->CleanupProperties()");
  RunDefinitionPass(&CKVObjectDef::CleanupBasics, "lvObjDef->CleanupBasics()");
  return true;
}
