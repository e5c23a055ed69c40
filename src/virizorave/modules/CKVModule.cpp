#include "virizorave/modules/CKVModule.h"

#include <algorithm>

#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/core/CKMF_KeltorValue.h"
#include "virizorave/core/CKVError.h"
#include "virizorave/core/KeltorConvertArgs.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/objects/CTemplate.h"
#include "virizorave/values/CKVTemplateRef.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/objects/CKVObjectDesc.h"
#include "virizorave/values/CKVFormatString.h"
#include "virizorave/values/CKVStringTable.h"
#include "ztcommon/CFormatString.h"
#include "ztcommon/IntrusivePtr.h"

namespace {

KeltorPtr<CKeltorValue> CKVModule_name(CKeltorPool* pPool, CKeltorValue* lvSelf) {
  if (!ZT_CHECK_NOT_NULL(pPool) || !ZT_CHECK_NOT_NULL(lvSelf)) return nullptr;
  CKVModule* lvModule = KeltorCast<CKVModule>(lvSelf);
  if (!lvModule) return KeltorPtr<CKeltorValue>(pPool->CreateError("Only valid on Modules.").get());
  CModuleID objModuleID = lvModule->GetModuleID();
  const char* szName = objModuleID.GetNameCStr();
  KeltorPtr<CKVString> lvString = szName ? pPool->GetString(szName) : nullptr;
  if (!lvString) zt_LogCreationFailed("lvString");
  return lvString;
}

}  // namespace

const CKeltorTypeData* CKVModule::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVModule> s_typeData("Module", CKVPropList::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVModule::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::CreateWithPropsAndCtor(pPool, pTypeData, 1, nullptr, nullptr);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorPropListImpl<CKVModule>>();
  // Seam: the clipboard builtins join the type with that feature ("getObjectsFromClipboard"
  // after "getAllTemplates", the three clipboard methods after "removeTemplate").
  using KMF = CKMF_KeltorValue<CKVModule>;
  constexpr uint32_t kNoOptimize = CKeltorMemberFunction::FLAG_NO_CALL_TO_OPTIMIZE;
  const bool bBuiltins =
      lvType->AddBuiltinQuery("hasTemplate", KMF::Create(&CKVModule::BuiltinQuery_hasTemplate, "type, name")) &&
      lvType->AddBuiltinQuery("getTemplateRef", KMF::Create(&CKVModule::BuiltinQuery_getTemplateRef, "type, name")) &&
      lvType->AddBuiltinQuery("getTemplate",
                              KMF::Create(&CKVModule::BuiltinQuery_getTemplate, "type, name", kNoOptimize)) &&
      lvType->AddBuiltinQuery("getObjectDefs", KMF::Create(&CKVModule::BuiltinQuery_getObjectDefs, "")) &&
      lvType->AddBuiltinQuery("getSubtypes", KMF::Create(&CKVModule::BuiltinQuery_getSubtypes, "objectType")) &&
      lvType->AddBuiltinQuery("getAllTemplates", KMF::Create(&CKVModule::BuiltinQuery_getAllTemplates,
                                                             "templateType, [bRecurse]", kNoOptimize)) &&
      lvType->AddBuiltinMethod("addTemplate", KMF::Create(&CKVModule::BuiltinMethod_addTemplate, "template")) &&
      lvType->AddBuiltinMethod("removeTemplate", KMF::Create(&CKVModule::BuiltinMethod_removeTemplate, "template"));
  if (!bBuiltins) {
    zt_LogCallFailed("lvType->AddBuiltinQuery()");
    return nullptr;
  }
  lvType->SetPropNameByID(kPropID_local, "local");
  lvType->AddBuiltinProperty("name", &CKVModule_name);
  return lvType;
}

KeltorPtr<CKVModule> CKVModule::Create(CKeltorPool* lpObjPool, CNameSpace* lpObjNameSpace,
                                       CKeltorValue* lvPrototypeNameSpace) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool) || !ZT_CHECK_HANDED_IN(lpObjNameSpace) ||
      !ZT_CHECK_HANDED_IN(lvPrototypeNameSpace))
    return nullptr;
  KeltorPtr<CKVModule> lvModule = KV_NEW_POOL_VALUE(CKVModule, lpObjPool);
  if (!lvModule) return nullptr;
  lvModule->m_mapProps = CKVPropListAlgorithms::MakeStorage(lpObjPool);
  lvModule->m_pNameSpace = lpObjNameSpace;
  lvModule->m_lvPrototype = lvPrototypeNameSpace;
  return lvModule;
}

CZTString CKVModule::ToDebugString() const {
  const char* szType = GetTypeData()->GetName();
  if (!m_pNameSpace) return StringPrintf("[%s NULL]", szType);
  return StringPrintf("[%s id=%d name=%s]", szType, m_pNameSpace->m_nModuleID, m_pNameSpace->GetNameCStr());
}

void CKVModule::DetachFromNameSpace() {
  m_pNameSpace = nullptr;
  ClearImpl();
}

bool CKVModule::SetUsingModule(CKVModule* lvModule) {
  if (!KV_CHECK_HANDED_IN(lvModule)) return false;
  m_lvPrototype = lvModule;
  return true;
}

bool CKVModule::MayPropDispatchImpl(CKVString* lvPropName) {
  KeltorValuePtr lvValue = GetPropValueImpl(lvPropName);
  return lvValue && lvValue.get() == GetPool()->GetNull();
}

CDispatcher* CKVModule::GetPropDispatcherImpl(CKVString* lvPropName, void* /*pvArg*/) {
  return MayPropDispatchImpl(lvPropName) ? static_cast<CDispatcher*>(this) : nullptr;
}

bool CKVModule::HasPropValueImpl(CKVString* lvPropName) {
  if (!KV_CHECK_HANDED_IN(lvPropName)) return false;
  if (IsPropNameWithID(lvPropName, kPropID_local)) return true;
  return CKVPropList::HasPropValueImpl(lvPropName);
}

KeltorValuePtr CKVModule::GetPropValueImpl(CKVString* lvPropName) {
  if (!KV_CHECK_HANDED_IN(lvPropName)) return nullptr;
  if (IsPropNameWithID(lvPropName, kPropID_local)) return KeltorValuePtr(this);
  return CKVPropList::GetPropValueImpl(lvPropName);
}

bool CKVModule::AddInstancePropValue(CKVString* lvPropName, CKeltorValue* lvPropValue) {
  if (!KV_CHECK_HANDED_IN(lvPropName) || !KV_CHECK_HANDED_IN(lvPropValue)) return false;
  KeltorValuePtr lvInstanceValue = GetInstanceValue(lvPropValue, this);
  if (!KV_CHECK_NOT_NULL(lvInstanceValue)) return false;
  if (KeltorCast<CKVObjectDesc>(lvInstanceValue.get()))
    ZT_LOG(g_LogSrc_Virizorave, 7, "Got %s", lvInstanceValue->ToSafeDebugCStr());
  const bool bAdded = AddPropValueImpl(lvPropName, lvInstanceValue.get());
  if (!bAdded) LogCheck("Call %s failed in %s", "AddPropValue(lvPropName, lvInstanceValue)");
  return bAdded;
}

bool CKVModule::SetInstancePropValue(CKVString* lvPropName, CKeltorValue* lvPropValue) {
  if (!KV_CHECK_HANDED_IN(lvPropName) || !KV_CHECK_HANDED_IN(lvPropValue)) return false;
  KeltorValuePtr lvInstanceValue = GetInstanceValue(lvPropValue, this);
  if (!KV_CHECK_NOT_NULL(lvInstanceValue)) return false;
  const bool bSet = SetPropValueImpl(lvPropName, lvInstanceValue.get());
  if (!bSet) LogCheck("Call %s failed in %s", "SetPropValue(lvPropName, lvInstanceValue)");
  return bSet;
}

bool CKVModule::AddString(const std::string& rStrPath, const std::string& rStrText) {
  KeltorPtr<CKVString> lvString = GetPool()->GetString(rStrText.c_str());
  if (!lvString) {
    LogCheck("Creation of %s failed in %s", "lvString");
    return false;
  }
  if (!AddPathValue(rStrPath, lvString.get())) {
    LogCheck("Call %s failed in %s", "AddPathValue(rStrPath, lvString.get())");
    return false;
  }
  return true;
}

bool CKVModule::AddFormatString(const std::string& rStrPath, const std::string& rStrFormat) {
  zt::IntrusivePtr<CFormatString> spFormat(CFormatString::Parse(CZTString(rStrFormat)));
  if (!spFormat) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "'%s' is not a valid format string in %s.", rStrFormat.c_str(),
           ToSafeDebugCStr());
    return false;
  }
  KeltorPtr<CKVFormatString> lvFormatString = CKVFormatString::Create(GetPool(), spFormat.get());
  if (!lvFormatString) {
    LogCheck("Creation of %s failed in %s", "lvFormatString");
    return false;
  }
  if (!AddPathValue(rStrPath, lvFormatString.get())) {
    LogCheck("Call %s failed in %s", "AddPathValue(rStrPath, lvFormatString.get())");
    return false;
  }
  return true;
}

bool CKVModule::AddPathValue(const std::string& rStrPath, CKeltorValue* lvValue) {
  std::vector<std::string> vecParts;
  for (std::size_t nStart = 0;;) {
    const std::size_t nDot = rStrPath.find('.', nStart);
    vecParts.push_back(rStrPath.substr(nStart, nDot == std::string::npos ? std::string::npos : nDot - nStart));
    if (nDot == std::string::npos) break;
    nStart = nDot + 1;
  }
  const std::size_t nNumParts = vecParts.size();
  if (!KV_CHECK(nNumParts > 0)) return false;
  CKeltorPool* pPool = GetPool();
  KeltorValuePtr lvCurNameSpace(this);
  std::string strPathSoFar;
  for (std::size_t i = 0; i + 1 < nNumParts; ++i) {
    strPathSoFar += (i ? "." : "") + vecParts[i];
    KeltorPtr<CKVString> lvPartName = pPool->GetString(vecParts[i].c_str());
    if (!KV_CHECK_NOT_NULL(lvPartName)) return false;
    if (keltor::HasPropValue(lvCurNameSpace.get(), lvPartName.get())) {
      KeltorValuePtr lvNextNameSpace = keltor::GetPropValue(lvCurNameSpace.get(), lvPartName.get());
      if (!KV_CHECK_NOT_NULL(lvNextNameSpace)) return false;
      if (!KeltorCast<CKVStringTable>(lvNextNameSpace.get())) {
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
               "Already have value %s at path %s in module %s and it isn't string table property list.",
               lvNextNameSpace->ToSafeDebugCStr(), strPathSoFar.c_str(), ToSafeDebugCStr());
        return false;
      }
      lvCurNameSpace = lvNextNameSpace;
      continue;
    }
    KeltorPtr<CKVStringTable> lvPropList = CKVStringTable::Create(pPool);
    if (!lvPropList) {
      LogCheck("Creation of %s failed in %s", "lvPropList");
      return false;
    }
    if (!keltor::AddPropValue(lvCurNameSpace.get(), lvPartName.get(), lvPropList.get())) {
      LogCheck("Call %s failed in %s", "lvCurNameSpace->AddPropValue(lvPartName, lvPropList)");
      return false;
    }
    lvCurNameSpace = lvPropList;
  }
  if (!KV_CHECK_NOT_NULL(lvCurNameSpace)) return false;
  KeltorPtr<CKVString> lvLastName = pPool->GetString(vecParts.back().c_str());
  if (!KV_CHECK_NOT_NULL(lvLastName)) return false;
  if (!keltor::AddPropValue(lvCurNameSpace.get(), lvLastName.get(), lvValue)) {
    LogCheck("Call %s failed in %s", "lvCurNameSpace->AddPropValue(lvLastName, lvValue)");
    return false;
  }
  return true;
}

// -- templates and object definitions --

namespace {

// A template argument: an object of the class converts to itself and the null value to no
// template; any other value is refused.
KeltorValuePtr ConvertTemplateArg(CKeltorPool* pPool, CKeltorValue* lvArg, CTemplate*& rpTemplate) {
  rpTemplate = nullptr;
  if (!ZT_CHECK_NOT_NULL_AS(lvArg, "rlvValue")) return nullptr;
  if (lvArg->IsNull()) return KeltorValuePtr(lvArg);
  CZTObject* pObject = KeltorCast<CZTObject>(lvArg);
  if (pObject && pObject->GetObjDef() && CTemplate::ms_pClassSpec && pObject->ImplementsClass(CTemplate::ms_pClassSpec))
    rpTemplate = dynamic_cast<CTemplate*>(pObject);
  if (!rpTemplate)
    return KeltorValuePtr(
        pPool->CreateError("%s not the correct type of object.", CKeltorValue::SafeToDebugString(lvArg).c_str()).get());
  return KeltorValuePtr(lvArg);
}

std::string ErrorText(const CKeltorValue* lvResult) {
  if (!lvResult) return "NULL VALUE";
  if (const CKVError* lvError = KeltorCast<CKVError>(lvResult))
    if (lvError->GetMessage()) return lvError->GetMessage()->GetChars();
  return CKeltorValue::SafeToDebugString(lvResult).c_str();
}

}  // namespace

bool CKVModule::AddTemplate(CTemplate* lvTemplate) {
  if (!KV_CHECK_HANDED_IN(lvTemplate) || !KV_CHECK_NOT_NULL_AS(m_pNameSpace, "pNameSpace")) return false;
  if (!m_pNameSpace->AddTemplate(lvTemplate)) {
    LogCheck("Call %s failed in %s", "pNameSpace->AddTemplate(lvTemplate)");
    return false;
  }
  return true;
}

bool CKVModule::RemoveTemplate(CTemplate* lvTemplate) {
  if (!KV_CHECK_HANDED_IN(lvTemplate) || !KV_CHECK_NOT_NULL_AS(m_pNameSpace, "pNameSpace")) return false;
  if (!m_pNameSpace->RemoveTemplate(lvTemplate)) {
    LogCheck("Call %s failed in %s", "pNameSpace->RemoveTemplate(lvTemplate)");
    return false;
  }
  return true;
}

bool CKVModule::GetTemplatesForModule(CKeltorValue* rObjectsVec, CKVObjectDef* lvObjectTypeDef) {
  if (!KV_CHECK_HANDED_IN(lvObjectTypeDef) || !KV_CHECK_NOT_NULL_AS(m_pNameSpace, "pNameSpace")) return false;
  if (!m_pNameSpace->GetTemplatesForModule(lvObjectTypeDef, rObjectsVec)) {
    LogCheck("Call %s failed in %s", "pNameSpace->GetTemplatesForModule(lvObjectTypeDef, rObjectsVec)");
    return false;
  }
  return true;
}

bool CKVModule::GetModulesImported(std::vector<CKVModule*>& setModules, bool bRecurse) {
  if (!KV_CHECK_NOT_NULL_AS(m_pNameSpace, "pNameSpace")) return false;
  for (int32_t nIndex = 0; nIndex < m_pNameSpace->GetNumImports(); ++nIndex) {
    CNameSpace* pImportNameSpace = m_pNameSpace->GetImportNameSpace(nIndex);
    if (!pImportNameSpace) continue;
    CKVModule* pModule = pImportNameSpace->GetKeltorValue();
    if (!KV_CHECK_NOT_NULL(pModule)) return false;
    if (std::find(setModules.begin(), setModules.end(), pModule) != setModules.end()) continue;
    setModules.push_back(pModule);
    if (bRecurse && !pModule->GetModulesImported(setModules, true)) {
      LogCheck("Call %s failed in %s", "pModule->GetModulesImported(setModules, bRecurse)");
      return false;
    }
  }
  return true;
}

KeltorValuePtr CKVModule::BuiltinQuery_hasTemplate(const CKeltorArray& rArgs) {
  if (!KV_CHECK_NOT_NULL_AS(m_pNameSpace, "pNameSpace")) return nullptr;
  KeltorPtr<CKVObjectDef> lvObjectTypeDef;
  KeltorPtr<CKVString> lvStrName;
  KeltorValuePtr lvConvertResult = KV_ConvertArgs(rArgs, lvObjectTypeDef, lvStrName);
  if (KeltorIsFailure(lvConvertResult)) {
    LogErrorIn("lvConvertResult", ErrorText(lvConvertResult.get()).c_str());
    return lvConvertResult;
  }
  return KeltorValuePtr(GetBoolValue(m_pNameSpace->HasTemplate(lvObjectTypeDef.get(), lvStrName.get())));
}

KeltorValuePtr CKVModule::BuiltinQuery_getTemplateRef(const CKeltorArray& rArgs) {
  if (!KV_CHECK_NOT_NULL_AS(m_pNameSpace, "lpObjNameSpace")) return nullptr;
  KeltorPtr<CKVObjectDef> lvObjectTypeDef;
  KeltorPtr<CKVString> lvStrName;
  KeltorValuePtr lvConvertResult = KV_ConvertArgs(rArgs, lvObjectTypeDef, lvStrName);
  if (KeltorIsFailure(lvConvertResult)) {
    LogErrorIn("lvConvertResult", ErrorText(lvConvertResult.get()).c_str());
    return lvConvertResult;
  }
  KeltorPtr<CKVTemplateRef> lvTemplateRef = m_pNameSpace->CreateTemplateRef(lvObjectTypeDef.get(), lvStrName.get());
  if (lvTemplateRef) return lvTemplateRef;
  return KeltorValuePtr(CreateErrorF("%s is not the name of a template ref of type %s in module %s",
                                     lvStrName->GetChars(), SafeToDebugString(lvObjectTypeDef.get()).c_str(),
                                     m_pNameSpace->GetNameCStr())
                            .get());
}

KeltorValuePtr CKVModule::BuiltinQuery_getTemplate(const CKeltorArray& rArgs) {
  KeltorValuePtr lvResult = BuiltinQuery_getTemplateRef(rArgs);
  if (KeltorCast<CKVError>(lvResult.get())) {
    LogErrorIn("lvResult", ErrorText(lvResult.get()).c_str());
    return lvResult;
  }
  CKVTemplateRef* lvTemplateRef = KeltorCast<CKVTemplateRef>(lvResult.get());
  if (!KV_CHECK_NOT_NULL(lvTemplateRef)) return nullptr;
  CTemplate* lpObjTemplate = lvTemplateRef->GetTemplate();
  if (!KV_CHECK_NOT_NULL(lpObjTemplate)) return nullptr;
  return KeltorValuePtr(lpObjTemplate);
}

KeltorValuePtr CKVModule::BuiltinQuery_getObjectDefs(const CKeltorArray& /*rArgs*/) {
  CKeltorPool* pPool = GetPool();
  CObjectManager* lpOM = pPool ? pPool->GetObjectManager() : nullptr;
  if (!KV_CHECK_NOT_NULL(lpOM)) return nullptr;
  const int32_t nSize = lpOM->GetObjectDefTableSize();
  KeltorPtr<CKVIndexedSet> pObjectDefVec = CKVIndexedSet::Create(pPool);
  if (!pObjectDefVec) {
    LogCheck("Creation of %s failed in %s", "pObjectDefVec");
    return nullptr;
  }
  for (int32_t nTypeID = 0; nTypeID < nSize && nTypeID < lpOM->GetObjectDefTableSize(); ++nTypeID) {
    CKVObjectDef* lvObjDef = lpOM->GetObjectDef(nTypeID);
    if (!lvObjDef) continue;
    if (pObjectDefVec->AddIndexedValueImpl(lvObjDef) < 0) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to add value %s in %s", lvObjDef->ToSafeDebugCStr(),
             ToSafeDebugCStr());
      return nullptr;
    }
  }
  return pObjectDefVec;
}

KeltorValuePtr CKVModule::BuiltinQuery_getSubtypes(const CKeltorArray& rArgs) {
  KeltorValuePtr lvObjectType;
  KeltorValuePtr lvResult = KV_ConvertArgs(rArgs, lvObjectType);
  if (KeltorIsFailure(lvResult)) {
    LogErrorIn("lvResult", ErrorText(lvResult.get()).c_str());
    return lvResult;
  }
  CKVObjectDef* lvObjectTypeDef = KeltorCast<CKVObjectDef>(lvObjectType.get());
  if (!KV_CHECK_NOT_NULL(lvObjectTypeDef)) return nullptr;
  CKeltorPool* pPool = GetPool();
  CObjectManager* lpOM = pPool ? pPool->GetObjectManager() : nullptr;
  if (!KV_CHECK_NOT_NULL(lpOM)) return nullptr;
  const int32_t nTypeID = lvObjectTypeDef->GetTypeID();
  KeltorPtr<CKVIndexedSet> pObjectDefVec = CKVIndexedSet::Create(pPool);
  if (!pObjectDefVec) {
    LogCheck("Creation of %s failed in %s", "pObjectDefVec");
    return nullptr;
  }
  for (int32_t nID = 0; nID < lpOM->GetObjectDefTableSize(); ++nID) {
    CKVObjectDef* lvObjDef = lpOM->GetObjectDef(nID);
    if (!lvObjDef || !lvObjDef->IsDerivedFrom(nTypeID)) continue;
    if (pObjectDefVec->AddIndexedValueImpl(lvObjDef) < 0) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to add value %s in %s", lvObjDef->ToSafeDebugCStr(),
             ToSafeDebugCStr());
      return nullptr;
    }
  }
  return pObjectDefVec;
}

KeltorValuePtr CKVModule::BuiltinQuery_getAllTemplates(const CKeltorArray& rArgs) {
  KeltorValuePtr lvObjectType;
  bool bRecurse = false;
  KeltorValuePtr lvConvertResult;
  if (rArgs.GetSize() == 1)
    lvConvertResult = KV_ConvertArgs(rArgs, lvObjectType);
  else if (rArgs.GetSize() == 2)
    lvConvertResult = KV_ConvertArgs(rArgs, lvObjectType, bRecurse);
  else
    lvConvertResult = KeltorValuePtr(CreateErrorF("Invalid number of arguments: %d", rArgs.GetSize()).get());
  if (KeltorIsFailure(lvConvertResult)) {
    LogErrorIn("lvConvertResult", ErrorText(lvConvertResult.get()).c_str());
    return lvConvertResult;
  }
  CKVObjectDef* lvObjectTypeDef = KeltorCast<CKVObjectDef>(lvObjectType.get());
  if (!KV_CHECK_NOT_NULL(lvObjectTypeDef)) return nullptr;
  std::vector<CKVModule*> setModules;
  if (!GetModulesImported(setModules, bRecurse)) {
    LogCheck("Call %s failed in %s", "GetModulesImported(setModules, bRecurse)");
    return nullptr;
  }
  KeltorPtr<CKVIndexedSet> pObjectsVec = CKVIndexedSet::Create(GetPool());
  if (!pObjectsVec) {
    LogCheck("Creation of %s failed in %s", "pObjectsVec");
    return nullptr;
  }
  if (!GetTemplatesForModule(pObjectsVec.get(), lvObjectTypeDef)) {
    LogCheck("Call %s failed in %s", "GetTemplatesForModule(pObjectsVec, lvObjectTypeDef)");
    return nullptr;
  }
  // A module of the imports that fails spoils only its own part of the answer.
  for (CKVModule* pModule : setModules) {
    if (!KV_CHECK_NOT_NULL(pModule)) continue;
    if (!pModule->GetTemplatesForModule(pObjectsVec.get(), lvObjectTypeDef))
      LogCheck("Call %s failed in %s", "pModule->GetTemplatesForModule(pObjectsVec, lvObjectTypeDef)");
  }
  return pObjectsVec;
}

KeltorValuePtr CKVModule::BuiltinMethod_addTemplate(const CKeltorArray& rArgs) {
  CTemplate* lvTemplate = nullptr;
  KeltorValuePtr lvResult = rArgs.GetSize() == 1 ? ConvertTemplateArg(GetPool(), rArgs[0].get(), lvTemplate)
                                                 : keltor::CountMismatch(GetPool(), rArgs.GetSize(), 1);
  if (KeltorIsFailure(lvResult)) {
    LogErrorIn("lvResult", ErrorText(lvResult.get()).c_str());
    return lvResult;
  }
  if (!AddTemplate(lvTemplate)) {
    LogCheck("Call %s failed in %s", "AddTemplate(lvTemplate)");
    return KeltorValuePtr(
        CreateErrorF("Failed to add template %s in %s", SafeToDebugString(lvTemplate).c_str(), ToSafeDebugCStr()).get());
  }
  return KeltorValuePtr(GetNullValue());
}

KeltorValuePtr CKVModule::BuiltinMethod_removeTemplate(const CKeltorArray& rArgs) {
  CTemplate* lvTemplate = nullptr;
  KeltorValuePtr lvResult = rArgs.GetSize() == 1 ? ConvertTemplateArg(GetPool(), rArgs[0].get(), lvTemplate)
                                                 : keltor::CountMismatch(GetPool(), rArgs.GetSize(), 1);
  if (KeltorIsFailure(lvResult)) {
    LogErrorIn("lvResult", ErrorText(lvResult.get()).c_str());
    return lvResult;
  }
  if (!RemoveTemplate(lvTemplate)) {
    LogCheck("Call %s failed in %s", "RemoveTemplate(lvTemplate)");
    return KeltorValuePtr(CreateErrorF("Failed to remove template %s in %s", SafeToDebugString(lvTemplate).c_str(),
                                       ToSafeDebugCStr())
                              .get());
  }
  return KeltorValuePtr(GetNullValue());
}
