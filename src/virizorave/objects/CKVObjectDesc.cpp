#include "virizorave/objects/CKVObjectDesc.h"

#include <utility>

#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorRestrictableInterface.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/objects/CBlueprintObject.h"
#include "virizorave/objects/CInstTable.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CKVObjectRef.h"
#include "virizorave/objects/CKVPropDef.h"
#include "virizorave/objects/CKVPropListForDef.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/query/CQueryExprParser.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {

const char* Text(const CKVString* lvString) { return lvString ? lvString->GetChars() : "(null)"; }

// Where a parse context points, as parse errors name it.
CZTString LocationOf(const CParseContext& rContext) {
  const CKVString* lvResource = rContext.m_lvResourceName.get();
  if (!lvResource) return CZTString();
  if (rContext.m_nLine < 0) return CZTString(lvResource->GetChars());
  if (rContext.m_nColumn < 0) return StringPrintf("%s(%d)", lvResource->GetChars(), rContext.m_nLine);
  return StringPrintf("%s(%d:%d)", lvResource->GetChars(), rContext.m_nLine, rContext.m_nColumn);
}

}  // namespace

const CKeltorTypeData* CKVObjectDesc::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVObjectDesc> s_typeData("ObjectDesc", CKVMap::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVObjectDesc::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  // Reported from the line the type's reserved record reported from, so the line is the same as
  // before the class existed.
  if (!lvType) zt_LogCreationFailed("lvType", zt::LogSite("CKVObjectDesc::CreateType", "CKVObjectDesc", 6));
  return lvType;
}

KeltorPtr<CKVObjectDesc> CKVObjectDesc::Create(CKeltorPool* pPool, CKVObjectDef* lvObjectDef,
                                               const CModuleID& rObjModule, int32_t eOrigin,
                                               int32_t eOverrideBehavior) {
  if (!ZT_CHECK_HANDED_IN(pPool) || !ZT_CHECK_HANDED_IN(lvObjectDef)) return nullptr;
  if (!ZT_CHECK(rObjModule.IsValid())) return nullptr;
  KeltorPtr<CKVObjectDesc> lvValue = KV_NEW_POOL_VALUE(CKVObjectDesc, pPool);
  if (!lvValue) return nullptr;
  lvValue->InitMap();
  lvValue->m_lvObjectDef = lvObjectDef;
  lvValue->m_objModuleID = rObjModule;
  lvValue->m_eOverrideBehavior = eOverrideBehavior;
  lvValue->m_eOrigin = eOrigin;
  lvValue->m_pVecPrototypes = std::make_unique<std::vector<KeltorPtr<CKVObjectDesc>>>();
  lvValue->m_pVecScripts = std::make_unique<std::vector<KeltorPtr<CKeltorValue>>>();
  return lvValue;
}

CZTString CKVObjectDesc::ToDebugString() const {
  return StringPrintf("[%s def=%s]", GetTypeNameCStr(this), ToSafeDebugCStr(m_lvObjectDef.get()));
}

void CKVObjectDesc::DestroyValue() {
  m_pVecScripts.reset();
  m_pVecPrototypes.reset();
  m_lvStrID = nullptr;
  m_objModuleID.Clear();
  m_lvSource = nullptr;
  m_lvObjectDef = nullptr;
  CKVMap::DestroyValue();
}

CKeltorValue* CKVObjectDesc::GetScript(int32_t nIndex) const {
  if (nIndex < 0 || nIndex >= GetNumScripts()) return nullptr;
  return (*m_pVecScripts)[static_cast<std::size_t>(nIndex)].get();
}

CKVObjectDef* CKVObjectDesc::FindObjectDef(const CModuleID& rObjModule, CKVString* lvTypeName) {
  if (!ZT_CHECK_HANDED_IN(lvTypeName)) return nullptr;
  CObjectManager* pOM = rObjModule.GetObjectManager();
  if (!ZT_CHECK_NOT_NULL(pOM)) return nullptr;
  const char* szModuleName = rObjModule.GetNameCStr();
  const int32_t nTypeID =
      pOM->LookupTypeID(rObjModule.GetModuleIndex(), pOM->GetPool()->GetPropName(lvTypeName->GetChars()).get());
  if (nTypeID < 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to find type ID for %s in %d %s", lvTypeName->GetChars(),
           rObjModule.GetModuleIndex(), szModuleName ? szModuleName : "(null)");
    return nullptr;
  }
  CKVObjectDef* lvObjDef = pOM->GetObjectDef(nTypeID);
  if (!lvObjDef)
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to find object def for type ID %d in %d %s", nTypeID,
           rObjModule.GetModuleIndex(), szModuleName ? szModuleName : "(null)");
  return lvObjDef;
}

CKeltorValue* CKVObjectDesc::GetModuleVariableScope() const {
  // Seam: the module's variable scope is its name space's module value (m_lvModule), once name
  // spaces have one. Until then its prototype, the pool's builtins name space, stands in for it.
  CKeltorPool* pPool = GetPool();
  return pPool ? pPool->GetBuiltinsNameSpace() : nullptr;
}

CParseContext CKVObjectDesc::MakeParseContext(CKVString* lvResourceName, int32_t nLine, int32_t nColumn,
                                              CKeltorValue* lvRestriction, CKeltorValue* lvVariableNameSpace) const {
  CParseContext objContext(GetPool());
  objContext.m_objModuleID = m_objModuleID;
  objContext.m_nMode = m_eOrigin;
  objContext.m_lvValueRestriction = lvRestriction;
  objContext.m_lvVariableNameSpace = lvVariableNameSpace;
  objContext.m_lvResourceName = lvResourceName;
  objContext.m_nLine = nLine;
  objContext.m_nColumn = nColumn;
  return objContext;
}

KeltorPtr<CKeltorValue> CKVObjectDesc::ParseQueryExpr(CKeltorValue* lvSource, const CParseContext& rContext) {
  if (!KV_CHECK_HANDED_IN(lvSource)) return nullptr;
  return CQueryExprParser::ParseSingleExpr(lvSource, rContext);
}

// ---- Processing

bool CKVObjectDesc::Process(CBlueprintObject* pBlueprint, CKeltorValue* lvVariableNameSpace) {
  if (!KV_CHECK_HANDED_IN(pBlueprint)) return false;
  CKeltorPool* pPool = GetPool();
  if (!KV_CHECK_NOT_NULL(pPool)) return false;
  CNameSpace* pNameSpace = m_objModuleID.GetNameSpace();
  if (!KV_CHECK_NOT_NULL(pNameSpace) || !KV_CHECK_NOT_NULL(m_lvObjectDef)) return false;
  if (!lvVariableNameSpace) lvVariableNameSpace = GetModuleVariableScope();
  if (!KV_CHECK_NOT_NULL(lvVariableNameSpace)) return false;
  if (m_lvObjectDef->GetProcessStage() < 3) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Tried to process instantiation before properties of definition %s were processed in %s",
           m_lvObjectDef->ToSafeDebugCStr(), ToSafeDebugCStr());
    return false;
  }
  m_lvSource = pBlueprint->GetResourceName();
  m_lvStrID = pBlueprint->GetID();
  // Seam: the name space's instantiation table (spInstTable) takes the pair here
  // (AddDescWithPrototypes), keeping it until its names are collected. Name spaces have no table
  // yet, so the prototypes are looked up at once, as a built table does.
  if (!ProcessPrototypes(pBlueprint)) {
    LogCheck("Call %s failed in %s", "spInstTable->AddDescWithPrototypes(pBlueprint, this)");
    return false;
  }
  if (!ProcessScripts(pBlueprint, lvVariableNameSpace)) return false;
  if (!ProcessProperties(pBlueprint, lvVariableNameSpace)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to process properties for blueprint named %s in %s",
           Text(pBlueprint->GetName()), ToSafeDebugCStr());
    return false;
  }
  // A definition's defaults see their object as "def", which stays null while they are processed.
  KeltorPtr<CKeltorValue> lvChildObjectVariableNameSpace(lvVariableNameSpace);
  if (m_eOrigin == ORIGIN_DEFINITION) {
    KeltorPtr<CKVPropListForDef> lvScope = CKVPropListForDef::Create(pPool, lvVariableNameSpace);
    if (!lvScope) {
      LogCheck("Creation of %s failed in %s", "lvChildObjectVariableNameSpace");
      return false;
    }
    if (!lvScope->AddPropValueImpl(pPool->GetPropNameDef(), pPool->GetNull())) {
      LogCheck("Call %s failed in %s", "lvChildObjectVariableNameSpace->AddPropValue(GetPropNameDef(), Null())");
      return false;
    }
    lvChildObjectVariableNameSpace = std::move(lvScope);
  }
  if (!ProcessChildObjects(pBlueprint, lvChildObjectVariableNameSpace.get(), lvChildObjectVariableNameSpace.get())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to process child objects for blueprint named %s in %s",
           Text(pBlueprint->GetName()), ToSafeDebugCStr());
    return false;
  }
  return true;
}

bool CKVObjectDesc::ProcessScripts(CBlueprintObject* pBlueprint, CKeltorValue* lvVariableNameSpace) {
  CKeltorPool* pPool = GetPool();
  for (int32_t nIndex = 0; nIndex < pBlueprint->GetNumScripts(); ++nIndex) {
    std::shared_ptr<CBlueprintScript> spScript = pBlueprint->GetScript(nIndex);
    if (!spScript) continue;
    const CParseContext objContext = MakeParseContext(spScript->GetResourceName(), spScript->GetLine(),
                                                      spScript->GetColumn(), nullptr, lvVariableNameSpace);
    KeltorPtr<CKeltorValue> lvScript = pPool->ParseScript(spScript->GetTypeName(), objContext, spScript->GetSource());
    if (!lvScript) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to parse script of type '%s' at %s",
             Text(spScript->GetTypeName()), LocationOf(objContext).c_str());
      return false;
    }
    if (!AddScript(lvScript.get())) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to add script of type '%s' at %s in %s",
             Text(spScript->GetTypeName()), LocationOf(objContext).c_str(), ToSafeDebugCStr());
      return false;
    }
  }
  return true;
}

bool CKVObjectDesc::ProcessPrototypes(CBlueprintObject* pBlueprint) {
  if (!KV_CHECK_HANDED_IN(pBlueprint) || !KV_CHECK_NOT_NULL(m_pVecPrototypes)) return false;
  CNameSpace* pNameSpace = m_objModuleID.GetNameSpace();
  if (!KV_CHECK_NOT_NULL(pNameSpace)) return false;
  for (int32_t nIndex = 0; nIndex < pBlueprint->GetNumProtos(); ++nIndex) {
    // Seam: module-qualified names (CNameSpace::GetObjectDesc) reach an imported module's table
    // once names can be split; until then a name is looked up in this module's own table.
    KeltorPtr<CKVObjectDesc> lvObjectDesc;
    const std::shared_ptr<CInstTable>& spInstTable = pNameSpace->GetInstTable();
    if (!spInstTable) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Had NULL instantiation table in %d %s",
             m_objModuleID.GetModuleIndex(), pNameSpace->GetNameCStr());
    } else {
      CKVString* lvProtoName = pBlueprint->GetProto(nIndex);
      lvObjectDesc = spInstTable->GetObjectDesc(lvProtoName);
      if (!lvObjectDesc)
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "No object description with name %s in module %d %s",
               Text(lvProtoName), m_objModuleID.GetModuleIndex(), pNameSpace->GetNameCStr());
    }
    if (!KV_CHECK_NOT_NULL(lvObjectDesc)) return false;
    m_pVecPrototypes->push_back(std::move(lvObjectDesc));
  }
  return true;
}

bool CKVObjectDesc::ProcessProperties(CBlueprintObject* pBlueprint, CKeltorValue* lvVariableNameSpace) {
  CKeltorPool* pPool = GetPool();
  CObjectManager* pOM = pPool ? pPool->GetObjectManager() : nullptr;
  if (!KV_CHECK_NOT_NULL(pOM)) return false;
  if (!KV_CHECK_NOT_NULL_AS(m_objModuleID.GetNameSpace(), "pNameSpace") || !KV_CHECK_NOT_NULL(m_lvObjectDef) ||
      !KV_CHECK_HANDED_IN(pBlueprint) || !KV_CHECK_HANDED_IN(lvVariableNameSpace))
    return false;
  for (int32_t nIndex = 0; nIndex < pBlueprint->GetNumProperties(); ++nIndex) {
    std::shared_ptr<CBlueprintProperty> spProperty = pBlueprint->GetProperty(nIndex);
    if (!KV_CHECK_NOT_NULL_AS(spProperty, "spPropBlueprint")) return false;
    CKVString* lvName = spProperty->GetName();
    KeltorPtr<CKVString> lvPropName = lvName ? pPool->GetPropName(lvName->GetChars()) : nullptr;
    if (!lvPropName) {
      LogCheck("Creation of %s failed in %s", "lvPropName");
      return false;
    }
    CKVPropDef* lvPropDef = m_lvObjectDef->GetPropDef(lvPropName.get());
    if (!lvPropDef) {
      pOM->GenerateError(m_lvSource.get(), "Property \"%s\" is not defined in %s.", lvPropName->GetChars(),
                         GetDebugString(pBlueprint).c_str());
      return false;
    }
    CKVType* lvPropType = lvPropDef->GetValueType();
    CKeltorValue* lvRestriction = lvPropDef->GetRestriction();
    const CParseContext objContext = MakeParseContext(spProperty->GetResourceName(), spProperty->GetLine(),
                                                      spProperty->GetColumn(), lvRestriction, lvVariableNameSpace);
    CKVString* lvStrValue = spProperty->GetValueText();
    switch (spProperty->GetKind()) {
      case CBlueprintProperty::KIND_VALUE: {
        if (!KV_CHECK_NOT_NULL(lvPropType) || !KV_CHECK_NOT_NULL(lvStrValue)) return false;
        KeltorPtr<CKeltorValue> lvValue = lvPropType->FromValueString(objContext, lvStrValue);
        // The not-implemented and error answers are failures to parse as much as null is.
        if (KeltorIsFailure(lvValue)) {
          pOM->GenerateError(
              m_lvSource.get(),
              "The value \"%s\" could not be parsed into a value of type %s, as given for property named \"%s\" in %s.",
              lvStrValue->GetChars(), lvPropType->ToSafeDebugCStr(), lvPropName->GetChars(),
              GetDebugString(pBlueprint).c_str());
          return false;
        }
        if (lvValue->GetPool() != pPool) {
          ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
                 "The new value was created in a different keltor pool - this is bad!");
          return false;
        }
        if (lvRestriction && !keltor::MeetsRestriction(lvValue.get(), lvRestriction)) {
          pOM->GenerateError(m_lvSource.get(),
                             "The value %s does not meet restriction %s, as given for property named \"%s\" in %s.",
                             lvValue->ToSafeDebugCStr(), lvRestriction->ToSafeDebugCStr(), lvPropName->GetChars(),
                             GetDebugString(pBlueprint).c_str());
          return false;
        }
        if (!AddPropertyValue(lvPropName.get(), lvValue.get())) {
          LogCheck("Call %s failed in %s", "AddPropertyValue(lvPropName, lvValue)");
          return false;
        }
        break;
      }
      case CBlueprintProperty::KIND_REFERENCE: {
        if (!KV_CHECK_NOT_NULL(lvStrValue)) return false;
        KeltorPtr<CKVObjectRef> lvObjectRef = CKVObjectRef::Create(pPool, lvStrValue);
        if (!lvObjectRef) {
          LogCheck("Creation of %s failed in %s", "lvObjectRef");
          return false;
        }
        if (!AddPropertyValue(lvPropName.get(), lvObjectRef.get())) {
          LogCheck("Call %s failed in %s", "AddPropertyValue(lvPropName, lvObjectRef)");
          return false;
        }
        break;
      }
      default: {
        CKeltorValue* lvQuerySource = spProperty->GetQuerySource();
        if (!lvQuerySource) {
          pOM->GenerateError(m_lvSource.get(), "No value specified for property named \"%s\" in %s.",
                             lvPropName->GetChars(), GetDebugString(pBlueprint).c_str());
          return false;
        }
        KeltorPtr<CKeltorValue> lvQueryExpr = ParseQueryExpr(lvQuerySource, objContext);
        if (!lvQueryExpr) {
          pOM->GenerateError(m_lvSource.get(),
                             "%s could not be parsed into a query expression, as given for property named \"%s\" in %s.",
                             lvQuerySource->ToSafeDebugCStr(), lvPropName->GetChars(),
                             GetDebugString(pBlueprint).c_str());
          return false;
        }
        if (!AddPropertyValue(lvPropName.get(), lvQueryExpr.get())) {
          LogCheck("Call %s failed in %s", "AddPropertyValue(lvPropName, lvQueryExpr)");
          return false;
        }
        break;
      }
    }
  }
  return true;
}

bool CKVObjectDesc::ProcessChildObjects(CBlueprintObject* pBlueprint, CKeltorValue* lvVariableNameSpace,
                                        CKeltorValue* lvChildVariableNameSpace) {
  if (!KV_CHECK_HANDED_IN(pBlueprint) || !KV_CHECK_HANDED_IN(lvVariableNameSpace)) return false;
  for (int32_t nIndex = 0; nIndex < pBlueprint->GetNumSubObjects(); ++nIndex) {
    CBlueprintObject* spChildBlueprint = pBlueprint->GetSubObject(nIndex);
    if (!KV_CHECK_NOT_NULL(spChildBlueprint)) continue;
    if (spChildBlueprint->GetNameKind() != CBlueprintObject::NAME_PARENT_PROPERTY) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Child blueprint at index %d had invalid name type %d with name %s in %s.",
             nIndex, spChildBlueprint->GetNameKind(), Text(spChildBlueprint->GetName()), ToSafeDebugCStr());
      return false;
    }
    if (!ProcessChildObject(pBlueprint, spChildBlueprint, lvVariableNameSpace, lvChildVariableNameSpace)) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to process child blueprint with property name at index %d in %s.",
             nIndex, ToSafeDebugCStr());
      return false;
    }
  }
  return true;
}

bool CKVObjectDesc::ProcessChildObject(CBlueprintObject* pBlueprint, CBlueprintObject* spChildBlueprint,
                                       CKeltorValue* lvVariableNameSpace, CKeltorValue* lvChildVariableNameSpace) {
  if (!KV_CHECK_HANDED_IN(pBlueprint) || !KV_CHECK_HANDED_IN(spChildBlueprint) ||
      !KV_CHECK_HANDED_IN(lvVariableNameSpace))
    return false;
  CKeltorPool* pPool = GetPool();
  CObjectManager* pOM = pPool ? pPool->GetObjectManager() : nullptr;
  if (!KV_CHECK_NOT_NULL(pOM) || !KV_CHECK_NOT_NULL_AS(m_objModuleID.GetNameSpace(), "pNameSpace") ||
      !KV_CHECK_NOT_NULL(m_lvObjectDef))
    return false;
  CKVString* lvTypeName = spChildBlueprint->GetTypeName();
  CKVString* lvName = spChildBlueprint->GetName();
  CKVObjectDef* lvChildDef = lvTypeName ? FindObjectDef(m_objModuleID, lvTypeName) : nullptr;
  if (!lvChildDef) {
    pOM->GenerateError(m_lvSource.get(), "The object type \"%s\" is not defined for object named \"%s\" in %s.",
                       Text(lvTypeName), Text(lvName), GetDebugString(pBlueprint).c_str());
    return false;
  }
  KeltorPtr<CKVString> lvPropName = lvName ? pPool->GetPropName(lvName->GetChars()) : nullptr;
  if (!KV_CHECK_NOT_NULL(lvPropName)) return false;
  CKVPropDef* lvPropDef = m_lvObjectDef->GetPropDef(lvPropName.get());
  if (!lvPropDef) {
    pOM->GenerateError(m_lvSource.get(), "Got object of type \"%s\" for unknown property \"%s\" in %s.",
                       Text(lvTypeName), lvPropName->GetChars(), GetDebugString(pBlueprint).c_str());
    return false;
  }
  if (!lvPropDef->StoresChildren()) {
    pOM->GenerateError(m_lvSource.get(), "Got object of type \"%s\" for property \"%s\" in %s that does not store children.",
                       Text(lvTypeName), lvPropName->GetChars(), GetDebugString(pBlueprint).c_str());
    return false;
  }
  CKVObjectDef* lvExpectedDef =
      lvPropDef->GetValueType() ? KeltorCast<CKVObjectDef>(lvPropDef->GetRestriction()) : nullptr;
  if (lvExpectedDef && !lvChildDef->IsDerivedFrom(lvExpectedDef)) {
    pOM->GenerateError(m_lvSource.get(),
                       "Cannot assign object of type \"%s\" to property \"%s\" in %s because object type is not a sub "
                       "type of \"%s\".",
                       Text(lvTypeName), lvPropName->GetChars(), GetDebugString(pBlueprint).c_str(),
                       lvExpectedDef->ToSafeDebugCStr());
    return false;
  }
  const CParseContext objContext =
      MakeParseContext(spChildBlueprint->GetResourceName(), spChildBlueprint->GetLine(), spChildBlueprint->GetColumn(),
                       lvExpectedDef, lvVariableNameSpace);
  auto ProcessChildDesc = [&](CKeltorValue* lvScope) -> KeltorPtr<CKVObjectDesc> {
    KeltorPtr<CKVObjectDesc> lvChildDesc = Create(pPool, lvChildDef, m_objModuleID, ORIGIN_DESCRIPTION,
                                                  spChildBlueprint->GetOverrideBehavior());
    if (!lvChildDesc) {
      LogCheck("Creation of %s failed in %s", "lvChildDesc");
      return nullptr;
    }
    if (!lvChildDesc->Process(spChildBlueprint, lvScope)) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to process child description of type %s named %s in %s",
             Text(lvTypeName), Text(lvName), GetDebugString(pBlueprint).c_str());
      return nullptr;
    }
    return lvChildDesc;
  };
  // The construct text as a one-text source list, parsed; null after the content error.
  auto ParseConstruct = [&](const char* szFormat) -> KeltorPtr<CKeltorValue> {
    CKVString* lvStrConstuct = spChildBlueprint->GetConstructText();
    if (!KV_CHECK_NOT_NULL(lvStrConstuct)) return nullptr;
    KeltorPtr<CKVIndexedList> lvSourceList = CKVIndexedList::Create(pPool);
    if (!lvSourceList) {
      LogCheck("Creation of %s failed in %s", "lvSourceList");
      return nullptr;
    }
    if (!lvSourceList->AppendListItemImpl(lvStrConstuct)) {
      LogCheck("Call %s failed in %s", "lvSourceList->AppendListItem(lvStrConstuct)");
      return nullptr;
    }
    KeltorPtr<CKeltorValue> lvExpr = ParseQueryExpr(lvSourceList.get(), objContext);
    if (!lvExpr)
      pOM->GenerateError(m_lvSource.get(), szFormat, lvStrConstuct->GetChars(), Text(lvName), Text(lvTypeName),
                         GetDebugString(pBlueprint).c_str());
    return lvExpr;
  };

  switch (spChildBlueprint->GetConstructType()) {
    case CBlueprintObject::CONSTRUCT_NONE: {
      KeltorPtr<CKVObjectDesc> lvChildDesc = ProcessChildDesc(lvChildVariableNameSpace);
      if (!lvChildDesc) return false;
      if (!AddPropertyValue(lvPropName.get(), lvChildDesc.get())) {
        LogCheck("Call %s failed in %s", "AddPropertyValue(lvPropName, lvChildDesc)");
        return false;
      }
      return true;
    }
    case CBlueprintObject::CONSTRUCT_TIED_TO: {
      KeltorPtr<CKeltorValue> lvQuery = ParseConstruct(
          "\"%s\" could not be parsed into a query expression for tied to of object \"%s\" of type \"%s\" in %s.");
      if (!lvQuery) return false;
      // Seam: the child description is processed in a scope declaring "tiedTo" and stored as
      // CKVQueryExpr_Map("tiedTo", query, CKVQueryExpr_ObjectDesc(child)), once those nodes exist.
      LogCheck("Creation of %s failed in %s", "lvMap");
      return false;
    }
    case CBlueprintObject::CONSTRUCT_EXISTS_WHILE: {
      KeltorPtr<CKeltorValue> lvCondition = ParseConstruct(
          "\"%s\" could not be parsed into a query expression for existsWhile of object \"%s\" of type \"%s\" in %s.");
      // The error is counted, and the following children are still processed.
      if (!lvCondition) return true;
      // Seam: stored as a one-case CKVQueryExpr_Switch over CKVQueryExpr_ObjectDesc(child), once
      // those nodes exist.
      LogCheck("Creation of %s failed in %s", "lvSwitch");
      return false;
    }
    case CBlueprintObject::CONSTRUCT_SUB_TYPE_FROM: {
      KeltorPtr<CKeltorValue> lvSubType = ParseConstruct(
          "\"%s\" could not be parsed into a query expression for subTypeFrom of object \"%s\" of type \"%s\" in %s.");
      if (!lvSubType) return true;
      // Seam: stored as CKVQueryExpr_ObjectDesc(child, sub-type expression), once that node exists.
      LogCheck("Creation of %s failed in %s", "lvExprObjectDesc");
      return false;
    }
    default:
      pOM->GenerateError(m_lvSource.get(),
                         "Got construct type %d with value \"%s\" that is unknown for object named \"%s\" of type "
                         "\"%s\" in %s.",
                         spChildBlueprint->GetConstructType(), Text(spChildBlueprint->GetConstructText()),
                         Text(lvName), Text(lvTypeName), GetDebugString(pBlueprint).c_str());
      return false;
  }
}

bool CKVObjectDesc::AddScript(CKeltorValue* lvScript) {
  if (!KV_CHECK_NOT_NULL(m_pVecScripts) || !KV_CHECK_HANDED_IN(lvScript)) return false;
  m_pVecScripts->emplace_back(lvScript);
  return true;
}

bool CKVObjectDesc::AddPropertyValue(CKVString* lvPropName, CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvPropName) || !KV_CHECK_HANDED_IN(lvValue)) return false;
  CKVPropDef* lvPropDef = GetPropDef(lvPropName);
  if (!KV_CHECK_NOT_NULL(lvPropDef)) return false;
  if (!HasKeyedItemImpl(lvPropDef)) {
    if (!SetKeyedItemImpl(lvPropDef, lvValue)) {
      LogCheck("Call %s failed in %s", "SetKeyedItem(lvPropDef, lvValue)");
      return false;
    }
    return true;
  }
  KeltorPtr<CKeltorValue> lvCurValue = GetKeyedItemImpl(lvPropDef);
  if (!KV_CHECK_NOT_NULL(lvCurValue)) return false;
  KeltorPtr<CKVIndexedList> lvList(KeltorCast<CKVIndexedList>(lvCurValue.get()));
  if (!lvList) {
    lvList = CKVIndexedList::Create(GetPool());
    if (!lvList) {
      LogCheck("Creation of %s failed in %s", "lvList");
      return false;
    }
    if (!lvList->AppendListItemImpl(lvCurValue.get())) {
      LogCheck("Call %s failed in %s", "lvList->AppendListItem(lvCurValue)");
      return false;
    }
    if (!SetKeyedItemImpl(lvPropDef, lvList.get())) {
      LogCheck("Call %s failed in %s", "SetKeyedItem(lvPropDef, lvList)");
      return false;
    }
  }
  if (!lvList->AppendListItemImpl(lvValue)) {
    LogCheck("Call %s failed in %s", "lvList->AppendListItem(lvValue)");
    return false;
  }
  return true;
}

// ---- Reading

CKVPropDef* CKVObjectDesc::GetPropDef(CKVString* lvPropName) {
  if (!KV_CHECK_HANDED_IN(lvPropName) || !KV_CHECK_NOT_NULL(m_lvObjectDef)) return nullptr;
  CKeltorPool* pPool = GetPool();
  if (!pPool) return nullptr;
  // Property lists are keyed by interned names.
  return m_lvObjectDef->GetPropDef(pPool->GetPropName(lvPropName->GetChars()).get());
}

int32_t CKVObjectDesc::GetTypeID() {
  if (!KV_CHECK_NOT_NULL(m_lvObjectDef)) return -1;
  return m_lvObjectDef->GetTypeID();
}

bool CKVObjectDesc::HasPropertyValue(CKVString* lvPropName) {
  if (!KV_CHECK_HANDED_IN(lvPropName)) return false;
  CKVPropDef* lvPropDef = GetPropDef(lvPropName);
  return lvPropDef && HasKeyedItemImpl(lvPropDef);
}

KeltorPtr<CKeltorValue> CKVObjectDesc::GetLastPropValue(CKVString* lvPropName) {
  if (!KV_CHECK_HANDED_IN(lvPropName)) return nullptr;
  CKVPropDef* lvPropDef = GetPropDef(lvPropName);
  if (!lvPropDef || !HasKeyedItemImpl(lvPropDef)) return nullptr;
  KeltorPtr<CKeltorValue> lvValue = GetKeyedItemImpl(lvPropDef);
  if (CKVIndexedList* lvList = KeltorCast<CKVIndexedList>(lvValue.get()))
    return lvList->GetIndexedValueImpl(lvList->GetSizeImpl() - 1);
  return lvValue;
}

CZTString CKVObjectDesc::GetDebugString(CBlueprintObject* pBlueprint) {
  if (!KV_CHECK_HANDED_IN(pBlueprint) || !KV_CHECK_NOT_NULL(m_lvObjectDef)) return CZTString("UNKNOWN");
  if (m_eOrigin != ORIGIN_DEFINITION)
    return StringPrintf("object of type \"%s\" named \"%s\"", Text(m_lvObjectDef->GetTypeName()),
                        Text(pBlueprint->GetName()));
  return StringPrintf("definition of object type \"%s\"", Text(m_lvObjectDef->GetTypeName()));
}
