#include "virizorave/objects/CKVObjectDef.h"

#include <cstdarg>
#include <cstring>

#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKMF_KeltorValue.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorRestrictableInterface.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/objects/CClassExpectationTable.h"
#include "virizorave/objects/CKVObjectDesc.h"
#include "virizorave/objects/CKVPropDef.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/objects/CObjectFactory.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/objects/PropData.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/core/CKeltorQueryInterface.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/query/CQueryExprParser.h"
#include "virizorave/values/CKVBool.h"
#include "ztcommon/ZTLogSources.h"

namespace {

// Names are compared by identity: whatever string value the parser handed in, use the pool's
// interned one.
KeltorPtr<CKVString> Interned(CKeltorPool* pPool, const CKVString* lvName) {
  return lvName ? pPool->GetPropName(lvName->GetChars()) : nullptr;
}

// Deeper super chains than this can only be a loop through other definitions.
constexpr int32_t kMaxSuperDepth = 1024;

}  // namespace

const CKeltorTypeData* CKVObjectDef::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVObjectDef> s_typeData("ObjectType", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVObjectDef::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::CreateWithPropsAndCtor(pPool, pTypeData, 2, nullptr, nullptr);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  // Seam: "ValueString" comes first once name spaces qualify type names; "AsymmetricStreaming"
  // follows "Restrictable" once a stream can map a module back and so read a definition (every
  // streamed type is pinned by bytes read back), and "PropList" comes last once definitions answer
  // reads of their own properties.
  lvType->AddInterface<CKeltorRestrictableImpl<CKVObjectDef>>();
  const bool bBuiltins =
      lvType->AddBuiltinQuery("isDerivedFrom",
                              CKMF_KeltorValue<CKVObjectDef>::Create(&CKVObjectDef::BuiltinQuery_isDerivedFrom, "type")) &&
      lvType->SetPropNameByID(0, "props") && lvType->SetPropNameByID(1, "propSet") &&
      lvType->AddBuiltinProperty("name", &CKVObjectDef_GetName);
  if (!bBuiltins) {
    zt_LogCallFailed("lvType->AddBuiltinQuery()");
    return nullptr;
  }
  return lvType;
}

KeltorPtr<CKVObjectDef> CKVObjectDef::Create(CKeltorPool* pPool) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  KeltorPtr<CKVObjectDef> lvValue = KV_NEW_POOL_VALUE(CKVObjectDef, pPool);
  if (!lvValue) return nullptr;
  lvValue->m_lvPropList = CKVPropList::Create(pPool, nullptr);
  if (!ZT_CHECK_NOT_NULL_AS(lvValue->m_lvPropList, "lvValue->m_lvPropList")) return nullptr;
  lvValue->m_lvPropListOfPropDefs = CKVPropList::Create(pPool, nullptr);
  if (!ZT_CHECK_NOT_NULL_AS(lvValue->m_lvPropListOfPropDefs, "lvValue->m_lvPropListOfPropDefs")) return nullptr;
  return lvValue;
}

void CKVObjectDef::DestroyValue() {
  m_lvReplicationQuery = nullptr;
  m_spBlueprint.reset();
  m_lvTypeName = nullptr;
  m_lvSourceFile = nullptr;
  for (KeltorPtr<CKVPropDef>& lvPropDef : m_vecPropDefs) lvPropDef->Cleanup();
  m_vecPropDefs.clear();
  m_lvPropListOfPropDefs = nullptr;
  m_lvDefaultDesc = nullptr;
  m_lvSuperTypeDef = nullptr;
  m_lvDesc = nullptr;
  m_mapClassSpecTables.clear();
  m_spLocalClassSpecTable.reset();
  m_mapBuiltinProperties.clear();
  m_lvPropList = nullptr;
}

CZTString CKVObjectDef::ToDebugString() const {
  return StringPrintf("[%s %d %s]", GetTypeNameCStr(this), m_nTypeID, GetNameCStr());
}

const char* CKVObjectDef::GetNameCStr() const { return CKVString::CStr(m_lvTypeName.get()); }

void CKVObjectDef::SetBlueprint(std::shared_ptr<const CBlueprintObjectDef> spBlueprint) {
  m_spBlueprint = std::move(spBlueprint);
  if (!m_spBlueprint) {
    m_lvTypeName = nullptr;
    m_lvSourceFile = nullptr;
    return;
  }
  m_lvTypeName = Interned(GetPool(), m_spBlueprint->GetTypeName());
  m_lvSourceFile = m_spBlueprint->GetResourceName();
}

bool CKVObjectDef::ErrorCountIsZero() const { return m_pHost && m_pHost->GetErrorCount() == 0; }

bool CKVObjectDef::SameModule(const CKVObjectDef* lvOther) const {
  return lvOther && lvOther->m_nModuleID == m_nModuleID;
}

void CKVObjectDef::ContentError(const char* szFormat, ...) const {
  va_list args;
  va_start(args, szFormat);
  const CZTString strMessage = StringPrintfV(szFormat, args);
  va_end(args);
  if (m_pHost) m_pHost->ReportContentError(CKVString::CStr(m_lvSourceFile.get()), strMessage.c_str());
}

// ---- Basics

bool CKVObjectDef::ProcessBasics() {
  if (m_nProcessStage > 0) return true;
  auto fail = [this] {
    m_lvSuperTypeDef = nullptr;
    m_nClassID = -1;
    m_lvDesc = nullptr;
    return false;
  };
  if (!m_spBlueprint) return fail();
  if (!m_pHost || m_nModuleID < 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Had NULL name space for %s", ToDebugString().c_str());
    return fail();
  }
  const CBlueprintObjectDef& rBlueprint = *m_spBlueprint;
  CKeltorPool* pPool = GetPool();
  if (CKVString* lvSuperTypeName = rBlueprint.GetSuperTypeName()) {
    const int32_t nSuperID = m_pHost->LookupTypeID(m_nModuleID, Interned(pPool, lvSuperTypeName).get());
    CKVObjectDef* lvSuper = nSuperID < 0 ? nullptr : m_pHost->GetObjectDef(nSuperID);
    if (!lvSuper) {
      ContentError("Unknown type \"%s\" given for super type in definition of object type \"%s\".",
                   lvSuperTypeName->GetChars(), GetNameCStr());
      return fail();
    }
    if (nSuperID == m_nTypeID || lvSuper == this) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Object type %s has itself as a super type.", GetNameCStr());
      return fail();
    }
    if (SameModule(lvSuper) && lvSuper->m_nProcessStage == 0) {
      if (lvSuper->m_bInBasics) {
        ContentError("Super types of object type \"%s\" lead back to it.", GetNameCStr());
        return fail();
      }
      m_bInBasics = true;
      lvSuper->ProcessBasics();
      m_bInBasics = false;
      // Its failure was reported; inheriting from a definition without class or properties would not hold.
      if (lvSuper->m_nProcessStage == 0) return fail();
    }
    m_lvSuperTypeDef = lvSuper;
    m_nClassID = lvSuper->m_nClassID;
  } else {
    m_nClassID = m_pHost->GetDefaultClassID();
    if (m_nClassID < 0) {
      ContentError("Invalid class \"%s\" given in definition of object type \"%s\".",
                   CKVString::CStr(rBlueprint.GetClassName()), GetNameCStr());
      return fail();
    }
  }
  if (CKVString* lvClassName = rBlueprint.GetClassName()) {
    m_nClassID = m_pHost->GetClassID(m_nModuleID, Interned(pPool, lvClassName).get());
    if (m_nClassID < 0) {
      ContentError("Invalid class \"%s\" given in definition of object type \"%s\".", lvClassName->GetChars(),
                   GetNameCStr());
      return fail();
    }
  }
  if (m_nClassID < 0) return fail();
  if (rBlueprint.IsTemplateBase()) {
    if (m_lvSuperTypeDef && m_lvSuperTypeDef->GetFirstBaseDef()) {
      ContentError("Some ancestor of \"%s\" was already a template base.", GetNameCStr());
      return fail();
    }
    m_bTemplateBase = true;
  }
  m_lvDesc = rBlueprint.GetDesc();
  m_nProcessStage = 1;
  return true;
}

CKVObjectDef* CKVObjectDef::GetFirstBaseDef() {
  int32_t nDepth = 0;
  for (CKVObjectDef* lvDef = this; lvDef && nDepth < kMaxSuperDepth; lvDef = lvDef->m_lvSuperTypeDef.get(), ++nDepth)
    if (lvDef->m_bTemplateBase) return lvDef;
  return nullptr;
}

// ---- Properties

bool CKVObjectDef::ProcessProperties() { return ProcessPropertiesSteps(0); }

bool CKVObjectDef::ProcessPropertiesSteps(int32_t nDepth) {
  if (m_nProcessStage > 1) return true;
  if (m_nProcessStage < 1) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to process properties before processing basics in %s",
           ToDebugString().c_str());
    return false;
  }
  if (!KV_CHECK_NOT_NULL(m_lvPropListOfPropDefs) || !KV_CHECK_NOT_NULL(m_spBlueprint)) return false;
  CKeltorPool* pPool = GetPool();
  m_nFirstPropID = 0;
  if (m_lvSuperTypeDef) {
    if (SameModule(m_lvSuperTypeDef.get()) && nDepth < kMaxSuperDepth)
      m_lvSuperTypeDef->ProcessPropertiesSteps(nDepth + 1);
    m_nFirstPropID = m_lvSuperTypeDef->m_nNumProps;
  }
  for (int32_t nIndex = 0; nIndex < m_spBlueprint->GetNumPropertyDefs(); ++nIndex) {
    std::shared_ptr<CBlueprintPropertyDef> spPropBlueprint = m_spBlueprint->GetPropertyDef(nIndex);
    KeltorPtr<CKVString> lvName = Interned(pPool, spPropBlueprint->GetPropertyName());
    // A nameless declaration is refused by AddPropertyDef.
    if (!lvName) {
      AddPropertyDef(spPropBlueprint);
      continue;
    }
    // A redeclared ancestor property keeps the ancestor's id, so stored objects stay readable.
    if (m_lvSuperTypeDef && m_lvSuperTypeDef->InternalHasProperty(lvName.get())) continue;
    if (m_lvPropListOfPropDefs->HasPropValueImpl(lvName.get())) {
      ContentError("Found two properties named \"%s\" in definition of object type \"%s\".", lvName->GetChars(),
                   GetNameCStr());
      continue;
    }
    AddPropertyDef(spPropBlueprint);
  }
  for (int32_t nIndex = 0; nIndex < m_spBlueprint->GetNumPropertyAliases(); ++nIndex) {
    std::shared_ptr<CBlueprintPropertyAlias> spAlias = m_spBlueprint->GetPropertyAlias(nIndex);
    KeltorPtr<CKVString> lvAliasName = Interned(pPool, spAlias->GetAliasName());
    if (lvAliasName && m_lvPropListOfPropDefs->HasPropValueImpl(lvAliasName.get())) {
      ContentError("Found two properties named \"%s\" in definition of object type \"%s\".", lvAliasName->GetChars(),
                   GetNameCStr());
      continue;
    }
    AddPropertyAlias(spAlias);
  }
  m_nNumProps = m_nFirstPropID + static_cast<int32_t>(m_vecPropDefs.size());
  if (ErrorCountIsZero()) m_nProcessStage = 2;
  if (m_nProcessStage == 1) {
    ReleasePropertyDefs();
    return false;
  }
  return true;
}

void CKVObjectDef::ReleasePropertyDefs() {
  for (KeltorPtr<CKVPropDef>& lvPropDef : m_vecPropDefs) lvPropDef->Cleanup();
  m_vecPropDefs.clear();
  m_nFirstPropID = 0;
  m_nNumProps = 0;
  if (m_lvPropListOfPropDefs) m_lvPropListOfPropDefs->ClearImpl();
}

bool CKVObjectDef::AddPropertyDef(std::shared_ptr<const CBlueprintPropertyDef> spBlueprint) {
  if (!KV_CHECK_HANDED_IN(spBlueprint) || !KV_CHECK_NOT_NULL(m_lvPropListOfPropDefs)) return false;
  const int32_t nPropID = m_nFirstPropID + static_cast<int32_t>(m_vecPropDefs.size());
  KeltorPtr<CKVPropDef> lvPropDef = CKVPropDef::Create(GetPool(), this, nPropID, std::move(spBlueprint));
  if (!lvPropDef) {
    LogCheck("Creation of %s failed in %s", "lvPropDef");
    return false;
  }
  CKVString* lvPropName = lvPropDef->GetName();
  if (!KV_CHECK_NOT_NULL(lvPropName)) return false;
  if (!m_lvPropListOfPropDefs->AddPropValueImpl(lvPropName, lvPropDef.get())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to add property %s - %s in %s", lvPropName->GetChars(),
           lvPropDef->ToDebugString().c_str(), ToDebugString().c_str());
    lvPropDef->Cleanup();
    return false;
  }
  m_vecPropDefs.push_back(std::move(lvPropDef));
  return true;
}

bool CKVObjectDef::AddPropertyAlias(std::shared_ptr<const CBlueprintPropertyAlias> spBlueprint) {
  if (!KV_CHECK_HANDED_IN(spBlueprint) || !KV_CHECK_NOT_NULL(m_lvPropListOfPropDefs)) return false;
  CKeltorPool* pPool = GetPool();
  KeltorPtr<CKVString> lvPropName = Interned(pPool, spBlueprint->GetPropertyName());
  if (!KV_CHECK_NOT_NULL(lvPropName)) return false;
  CKVPropDef* lvPropDef = GetPropDef(lvPropName.get());
  if (!lvPropDef) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s was not the name of a property that could be aliased in %s",
           lvPropName->GetChars(), ToDebugString().c_str());
    return false;
  }
  KeltorPtr<CKVString> lvAliasName = Interned(pPool, spBlueprint->GetAliasName());
  if (!KV_CHECK_NOT_NULL(lvAliasName)) return false;
  if (!m_lvPropListOfPropDefs->AddPropValueImpl(lvAliasName.get(), lvPropDef)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to add property %s - %s under alias %s in %s",
           SafeToDebugString(lvPropName.get()).c_str(), lvPropDef->ToDebugString().c_str(),
           SafeToDebugString(lvAliasName.get()).c_str(), ToDebugString().c_str());
    return false;
  }
  return true;
}

bool CKVObjectDef::InternalHasProperty(CKVString* lvName) {
  int32_t nDepth = 0;
  for (CKVObjectDef* lvDef = this; lvDef && nDepth < kMaxSuperDepth; lvDef = lvDef->m_lvSuperTypeDef.get(), ++nDepth)
    if (lvDef->m_lvPropListOfPropDefs && lvDef->m_lvPropListOfPropDefs->HasPropValueImpl(lvName)) return true;
  return false;
}

CKVPropDef* CKVObjectDef::GetPropDef(int32_t nPropID) const {
  if (nPropID < 0 || nPropID >= m_nNumProps) return nullptr;
  int32_t nDepth = 0;
  for (const CKVObjectDef* lvDef = this; lvDef && nDepth < kMaxSuperDepth; ++nDepth) {
    if (nPropID >= lvDef->m_nFirstPropID) {
      const std::size_t nIndex = static_cast<std::size_t>(nPropID - lvDef->m_nFirstPropID);
      // A definition whose properties were dropped again keeps no element for the ID.
      return nIndex < lvDef->m_vecPropDefs.size() ? lvDef->m_vecPropDefs[nIndex].get() : nullptr;
    }
    if (!lvDef->m_lvSuperTypeDef) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
             "Had property ID in super properties, but no super type definition in %s for property ID %d",
             lvDef->ToDebugString().c_str(), nPropID);
      return nullptr;
    }
    lvDef = lvDef->m_lvSuperTypeDef.get();
  }
  return nullptr;
}

CKVPropDef* CKVObjectDef::GetPropDef(CKVString* lvName) const {
  if (!lvName) return nullptr;
  int32_t nDepth = 0;
  for (const CKVObjectDef* lvDef = this; lvDef && nDepth < kMaxSuperDepth;
       lvDef = lvDef->m_lvSuperTypeDef.get(), ++nDepth) {
    if (!lvDef->m_lvPropListOfPropDefs) continue;
    KeltorValuePtr lvValue = lvDef->m_lvPropListOfPropDefs->GetPropValueImpl(lvName);
    if (CKVPropDef* lvPropDef = KeltorCast<CKVPropDef>(lvValue.get())) return lvPropDef;
  }
  return nullptr;
}

// ---- Property definitions

bool CKVObjectDef::ProcessPropertyDefinitions() {
  if (m_nProcessStage > 2) return true;
  if (m_nProcessStage < 2) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Tried to process property defs for an object definition before processing properties.");
    return false;
  }
  bool bFailed = false;
  for (KeltorPtr<CKVPropDef>& lvPropDef : m_vecPropDefs)
    if (!lvPropDef->Process()) bFailed = true;
  if (!bFailed && ErrorCountIsZero()) {
    m_nProcessStage = 3;
    return true;
  }
  for (KeltorPtr<CKVPropDef>& lvPropDef : m_vecPropDefs) lvPropDef->Cleanup();
  return false;
}

// ---- Defaults and replication

bool CKVObjectDef::ProcessDefaults() {
  if (m_nProcessStage > 3) return true;
  if (m_nProcessStage < 3) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Tried to process defaults for an object definition before processing properties.");
    return false;
  }
  if (!ProcessDefaultDesc()) return false;
  if (!ProcessReplicationRule()) {
    LogCheck("Call %s failed in %s", "ProcessReplicationRule()");
    m_lvDefaultDesc = nullptr;
    return false;
  }
  if (!ErrorCountIsZero()) {
    m_lvDefaultDesc = nullptr;
    return false;
  }
  m_nProcessStage = 4;
  return true;
}

bool CKVObjectDef::ProcessReplicationRule() {
  if (!m_spBlueprint || !m_spBlueprint->GetReplicationRule()) return true;
  CKVString* lvStrReplicationRule = m_spBlueprint->GetReplicationRule();
  CKeltorPool* pPool = GetPool();
  KeltorPtr<CKVIndexedList> lvSourceList = CKVIndexedList::Create(pPool);
  if (!lvSourceList) {
    LogCheck("Creation of %s failed in %s", "lvSourceList");
    return false;
  }
  if (!lvSourceList->AppendListItemImpl(lvStrReplicationRule)) {
    LogCheck("Call %s failed in %s", "lvSourceList->AppendListItem(lvStrReplicationRule)");
    return false;
  }
  CParseContext objContext(pPool);
  // Seam: the module value of the definition's name space is the rule's scope once name spaces
  // have one; the builtins name space stands in for it.
  objContext.m_lvVariableNameSpace = pPool->GetBuiltinsNameSpace();
  objContext.m_lvResourceName = m_lvSourceFile;
  objContext.m_nLine = m_spBlueprint->GetReplicationRuleLine();
  objContext.m_nColumn = m_spBlueprint->GetReplicationRuleColumn();
  KeltorPtr<CKVQueryExpr> lvExpr = CQueryExprParser::ParseSingleExpr(lvSourceList.get(), objContext);
  if (!lvExpr) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "File: %s - \"%s\" could not be parsed into a query expression for type \"%s\".",
           CKVString::CStr(m_lvSourceFile.get()), lvStrReplicationRule->CStr(), GetNameCStr());
    return false;
  }
  auto* lvLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(lvExpr);
  CKeltorValue* lvValue = lvLiteral ? lvLiteral->GetValue() : nullptr;
  if (auto* lvBool = KeltorCast<CKVBool>(lvValue)) {
    m_nReplicationMode = lvBool->GetValue() ? REPL_ALWAYS : REPL_NEVER;
    return true;
  }
  if (lvValue && lvValue->Implements<CKeltorQueryInterface>()) {
    m_lvReplicationQuery = lvValue;
    m_nReplicationMode = REPL_QUERY;
    return true;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
         "File: %s - \"%s\" was not a valid replication rule.  Must evaluate to a literal bool or query in \"%s\".",
         CKVString::CStr(m_lvSourceFile.get()), lvStrReplicationRule->CStr(), GetNameCStr());
  return false;
}

CKeltorValue* CKVObjectDef::GetReplicationQuery() const {
  int32_t nDepth = 0;
  for (const CKVObjectDef* lvDef = this; lvDef && nDepth < kMaxSuperDepth;
       lvDef = lvDef->m_lvSuperTypeDef.get(), ++nDepth)
    if (lvDef->m_nReplicationMode != REPL_NONE) return lvDef->m_lvReplicationQuery.get();
  return nullptr;
}

int32_t CKVObjectDef::GetEffectiveReplicationMode() const {
  int32_t nDepth = 0;
  for (const CKVObjectDef* lvDef = this; lvDef && nDepth < kMaxSuperDepth;
       lvDef = lvDef->m_lvSuperTypeDef.get(), ++nDepth)
    if (lvDef->m_nReplicationMode != REPL_NONE) return lvDef->m_nReplicationMode;
  return REPL_ALWAYS;
}

bool CKVObjectDef::FinishProcessing() {
  m_spBlueprint.reset();
  return true;
}

// ---- Clean-up

bool CKVObjectDef::CleanupDefaults() {
  if (m_nProcessStage != 4) return true;
  m_nReplicationMode = REPL_NONE;
  m_lvDefaultDesc = nullptr;
  m_nProcessStage = 3;
  return true;
}

bool CKVObjectDef::CleanupPropertyDefinitions() {
  if (m_nProcessStage == 4) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Tried to cleanup prop defs without cleaning higher level members of definitons.");
    return false;
  }
  if (m_nProcessStage != 3) return true;
  for (KeltorPtr<CKVPropDef>& lvPropDef : m_vecPropDefs) lvPropDef->Cleanup();
  m_nProcessStage = 2;
  return true;
}

bool CKVObjectDef::CleanupProperties() {
  if (m_nProcessStage > 2) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Tried to cleanup properties without cleaning higher level members of definitions in %s",
           ToDebugString().c_str());
    return false;
  }
  if (m_nProcessStage != 2) return true;
  ReleasePropertyDefs();
  m_nProcessStage = 1;
  return true;
}

bool CKVObjectDef::CleanupBasics() {
  m_lvSuperTypeDef = nullptr;
  m_lvDesc = nullptr;
  m_nClassID = -1;
  m_nProcessStage = 0;
  return true;
}

void CKVObjectDef::OnRemovedFromObjectManager() {
  if (m_nProcessStage != 0)
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to remove an object definition before cleaning up everything.");
  SetBlueprint(nullptr);
  m_lvPropListOfPropDefs = nullptr;
  m_lvDefaultDesc = nullptr;
  m_lvSuperTypeDef = nullptr;
  m_lvDesc = nullptr;
  m_spLocalClassSpecTable.reset();
  for (KeltorPtr<CKVPropDef>& lvPropDef : m_vecPropDefs) lvPropDef->Cleanup();
  m_vecPropDefs.clear();
  m_lvPropList = nullptr;
  m_nModuleID = -1;
  m_mapBuiltinProperties.clear();
  m_mapClassSpecTables.clear();
}

// ---- Class expectations

int32_t CKVObjectDef::FindPropertyIDForExpectation(const CExpectedProperty& rExpected) {
  if (rExpected.m_strName.empty()) return -1;
  KeltorPtr<CKVString> lvPropName = GetPool()->GetPropName(rExpected.m_strName.c_str());
  if (!KV_CHECK_NOT_NULL(lvPropName)) return -1;
  const char* szName = lvPropName->GetChars();
  CKVPropDef* lvPropDef = GetPropDef(lvPropName.get());
  if (!lvPropDef) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Program expects a property named \"%s\" in object type \"%s\".", szName,
           GetNameCStr());
    return -1;
  }
  CKVType* lvExpectedType = rExpected.GetType(GetPool());
  if (lvExpectedType != lvPropDef->GetValueType()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Program expects a property named \"%s\" of type %s in object type \"%s\".  Found one of type \"%s\".", szName,
           SafeToDebugString(lvExpectedType).c_str(), GetNameCStr(),
           SafeToDebugString(lvPropDef->GetValueType()).c_str());
    return -1;
  }
  if (rExpected.m_bIsVariable && !lvPropDef->IsVariable()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Program expects a property named \"%s\" with variable storage in object type \"%s\".  Found one that was "
           "not variable storage.",
           szName, GetNameCStr());
    return -1;
  }
  if (!rExpected.m_bIsVariable && lvPropDef->IsVariable()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Program expects a property named \"%s\" that is not variable storage in object type \"%s\".  Found one that "
           "was variable storage.",
           szName, GetNameCStr());
    return -1;
  }
  return lvPropDef->GetPropID();
}

bool CKVObjectDef::ProcessClassExpectations() {
  if (m_bClassExpectationsProcessed) return true;
  CObjectManager* pOM = GetObjectManager();
  if (!KV_CHECK_NOT_NULL(pOM) || !KV_CHECK_AS(m_nClassID >= 0, "nClassID >= 0")) return false;
  CObjectFactory* pFactory = pOM->GetObjectFactory(m_nClassID);
  if (!KV_CHECK_NOT_NULL(pFactory)) return false;

  m_mapClassSpecTables.clear();
  if (m_lvSuperTypeDef) {
    if (!m_lvSuperTypeDef->ProcessClassExpectations()) {
      LogCheck("Call %s failed in %s", "m_lvSuperTypeDef->ProcessClassExpectations()");
      return false;
    }
    m_mapClassSpecTables = m_lvSuperTypeDef->m_mapClassSpecTables;
  }

  CClassSpecification* pSpec = pFactory->GetClassSpecification(m_lvTypeName.get());
  if (pSpec) {
    if (!pSpec->AddPropertiesToDef(this)) {
      LogCheck("Call %s failed in %s", "pSpec->AddPropertiesToDef(this)");
      return false;
    }
    // Inherited: a type derived from the class's expected implementation shares its table.
    if (!m_mapClassSpecTables.contains(pSpec) && !BindClassSpecification(pSpec)) return false;
  }
  m_bClassExpectationsProcessed = true;
  return true;
}

bool CKVObjectDef::BindClassSpecification(CClassSpecification* pSpec, const zt::LogSite& site) {
  const char* szClassName = pSpec->GetClassName();
  const char* szExpectedType = pSpec->GetTypeName();
  const char* szTypeName = GetNameCStr();
  if (!szTypeName || std::strcmp(szExpectedType, szTypeName) != 0) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site,
           "Class %s expects to be implemented by type %s, but instead, it was implemented by type %s.", szClassName,
           szExpectedType, szTypeName);
    return false;
  }
  if (const CClassSpecification* pSuperSpec = pSpec->GetSuperType()) {
    if (!m_lvSuperTypeDef) {
      ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site,
             "Class %s expects to be implemented by type %s with super type %s, but type %s had no supertype.",
             szClassName, szExpectedType, pSuperSpec->GetTypeName(), szExpectedType);
      return false;
    }
    if (!m_lvSuperTypeDef->m_mapClassSpecTables.contains(pSuperSpec)) {
      ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site,
             "Class %s expects to be implemented by type %s with super type %s, but type %s had super type %s which "
             "doesn't implement %s.",
             szClassName, szExpectedType, pSuperSpec->GetTypeName(), szExpectedType, m_lvSuperTypeDef->GetNameCStr(),
             pSuperSpec->GetClassName());
      return false;
    }
  }
  if (m_spLocalClassSpecTable) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_INFO, site,
           "Already had local class specification table for type %s.  Deleting existing one and creating a new one.",
           szTypeName);
  }
  // Kept even when its build fails: it is not in the map, so nothing reads it.
  m_spLocalClassSpecTable = std::make_shared<CClassSpecTable>();
  if (!m_spLocalClassSpecTable->BuildTable(pSpec, this)) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Error building class specification table for class %s for type %s.",
           szClassName, szTypeName);
    return false;
  }
  m_mapClassSpecTables[pSpec] = m_spLocalClassSpecTable;
  pSpec->SetTypeID(GetPool(), m_nTypeID);
  return true;
}

const CClassSpecTable* CKVObjectDef::GetClassSpecTable(const CClassSpecification* pSpec) const {
  auto it = m_mapClassSpecTables.find(pSpec);
  return it == m_mapClassSpecTables.end() ? nullptr : it->second.get();
}

std::shared_ptr<const CClassSpecTable> CKVObjectDef::GetSharedClassSpecTable(const CClassSpecification* pSpec) const {
  auto it = m_mapClassSpecTables.find(pSpec);
  return it == m_mapClassSpecTables.end() ? nullptr : it->second;
}

int32_t CKVObjectDef::GetPropertyID(const CClassSpecification* pSpec, int32_t nExpectedIndex) const {
  if (!KV_CHECK_HANDED_IN(pSpec)) return -1;
  auto it = m_mapClassSpecTables.find(pSpec);
  if (it == m_mapClassSpecTables.end()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Object def %s didn't implement class %s", ToDebugString().c_str(),
           pSpec->GetClassName());
    return -1;
  }
  const CClassSpecTable* pTable = it->second.get();
  if (!KV_CHECK_NOT_NULL(pTable)) return -1;
  const int32_t nPropID = pTable->GetPropertyID(nExpectedIndex);
  if (nPropID < 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Couldn't find expected property %d for class %s in object def %s",
           nExpectedIndex, pSpec->GetClassName(), ToDebugString().c_str());
    return -1;
  }
  return nPropID;
}

// ---- Members a class adds

bool CKVObjectDef::AddBuiltinProperty(CKVString* lvName, CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvName) || !KV_CHECK_HANDED_IN(lvValue)) return false;
  return m_mapBuiltinProperties.emplace(lvName, CBuiltinEntry{KeltorPtr<CKVString>(lvName), KeltorValuePtr(lvValue)})
      .second;
}

bool CKVObjectDef::AddDefProperty(CKVString* lvName, CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvName) || !KV_CHECK_HANDED_IN(lvValue) || !KV_CHECK_NOT_NULL(m_lvPropList)) return false;
  return m_lvPropList->AddPropValueImpl(lvName, lvValue);
}

CKeltorValue* CKVObjectDef::GetBuiltinProperty(CKVString* lvName) const {
  auto it = m_mapBuiltinProperties.find(lvName);
  return it == m_mapBuiltinProperties.end() ? nullptr : it->second.lvValue.get();
}

// ---- Creating objects and definition look-ups

bool CKVObjectDef::PopulateObject(CZTObject* lvObject) {
  if (!KV_CHECK_HANDED_IN(lvObject)) return false;
  if (m_lvSuperTypeDef && !m_lvSuperTypeDef->PopulateObject(lvObject)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to populate object %s from super type %s in %s",
           lvObject->ToSafeDebugCStr(), m_lvSuperTypeDef->ToSafeDebugCStr(), ToSafeDebugCStr());
    return false;
  }
  for (int32_t nPropID = m_nFirstPropID; nPropID < m_nNumProps; ++nPropID) {
    PropData* pPropData = lvObject->GetPropData(nPropID);
    if (!KV_CHECK_NOT_NULL(pPropData)) return false;
    // Seam: a variable slot gets the key indices its property definition asks for here
    // ("pPropData->AddKOTIndicesFromPropDef()"), once the property storage keeps keyed tables.
  }
  return PopulateFromDefaultDesc(lvObject);
}

KeltorPtr<CKVIndexedSet> CKVObjectDef::GetPropSet() {
  KeltorPtr<CKVIndexedSet> lvSet = CKVIndexedSet::Create(GetPool());
  if (!lvSet) {
    LogCheck("Creation of %s failed in %s", "lvSet");
    return nullptr;
  }
  for (int32_t nPropID = 0; nPropID < m_nNumProps; ++nPropID) {
    CKVPropDef* lvPropDef = GetPropDef(nPropID);
    if (!KV_CHECK_NOT_NULL(lvPropDef)) continue;
    if (lvSet->AddIndexedValueImpl(lvPropDef) < 0) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to add value %s to %s", lvPropDef->ToSafeDebugCStr(),
             lvSet->ToSafeDebugCStr());
      return nullptr;
    }
  }
  return lvSet;
}

KeltorPtr<CKVPropList> CKVObjectDef::GetPropDefs() {
  KeltorPtr<CKVPropList> lvProps = CKVPropList::Create(GetPool(), nullptr);
  if (!lvProps) {
    LogCheck("Creation of %s failed in %s", "lvProps");
    return nullptr;
  }
  for (int32_t nPropID = 0; nPropID < m_nNumProps; ++nPropID) {
    CKVPropDef* lvPropDef = GetPropDef(nPropID);
    if (!KV_CHECK_NOT_NULL(lvPropDef)) return nullptr;
    CKVString* lvPropName = lvPropDef->GetName();
    if (!KV_CHECK_NOT_NULL(lvPropName)) return nullptr;
    if (!lvProps->AddPropValueImpl(lvPropName, lvPropDef)) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to add property %s - %s in %s", lvPropName->ToSafeDebugCStr(),
             lvPropDef->ToSafeDebugCStr(), ToSafeDebugCStr());
      return nullptr;
    }
  }
  return lvProps;
}

KeltorPtr<CKeltorValue> CKVObjectDef::GetDefaultValue(int32_t nPropID) {
  if (m_nProcessStage < 4) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to look up default value before allowed processing stage.");
    return nullptr;
  }
  CKVPropDef* lvPropDef = GetPropDef(nPropID);
  if (!KV_CHECK_NOT_NULL(lvPropDef)) return nullptr;
  CKVString* lvPropName = lvPropDef->GetName();
  if (!KV_CHECK_NOT_NULL(lvPropName)) return nullptr;
  // The nearest definition that assigns the property wins; none above the declaring one is asked.
  int32_t nDepth = 0;
  for (CKVObjectDef* lvDef = this; lvDef && nPropID < lvDef->m_nNumProps && nDepth < kMaxSuperDepth;
       lvDef = lvDef->m_lvSuperTypeDef.get(), ++nDepth) {
    CKVObjectDesc* lvDefaultDesc = lvDef->GetDefaultDesc();
    if (!lvDefaultDesc) continue;
    if (KeltorPtr<CKeltorValue> lvValue = lvDefaultDesc->GetLastPropValue(lvPropName)) return lvValue;
  }
  return nullptr;
}

bool CKVObjectDef::IsDerivedFrom(int32_t nTypeID) const {
  int32_t nDepth = 0;
  for (const CKVObjectDef* lvDef = this; lvDef && nDepth < kMaxSuperDepth;
       lvDef = lvDef->m_lvSuperTypeDef.get(), ++nDepth) {
    if (lvDef->m_nProcessStage < 2) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to look up derived from before allows processing stage.");
      return false;
    }
    if (lvDef->m_nTypeID == nTypeID) return true;
  }
  return false;
}

bool CKVObjectDef::IsDerivedFrom(CKVString* lvStrType) const {
  if (m_nProcessStage < 2) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to look up derived from before allows processing stage.");
    return false;
  }
  if (!KV_CHECK_HANDED_IN(lvStrType) || !KV_CHECK_NOT_NULL_AS(m_pHost, "pNameSpace")) return false;
  const int32_t nTypeID = m_pHost->LookupTypeID(m_nModuleID, Interned(GetPool(), lvStrType).get());
  if (nTypeID < 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Got invalid type ID for %s in %s", lvStrType->GetChars(),
           ToDebugString().c_str());
    return false;
  }
  return IsDerivedFrom(nTypeID);
}

bool CKVObjectDef::IsDerivedFrom(const CKVObjectDef* lvObjDef) const {
  if (!KV_CHECK_HANDED_IN(lvObjDef)) return false;
  return IsDerivedFrom(lvObjDef->m_nTypeID);
}

bool CKVObjectDef::SetPropValueImpl(CKVString* lvPropName, CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvPropName) || !KV_CHECK_HANDED_IN(lvValue) || !KV_CHECK_NOT_NULL(m_lvPropList))
    return false;
  return m_lvPropList->SetPropValueImpl(lvPropName, lvValue);
}

bool CKVObjectDef::AddPropValueImpl(CKVString* lvPropName, CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvPropName) || !KV_CHECK_HANDED_IN(lvValue) || !KV_CHECK_NOT_NULL(m_lvPropList))
    return false;
  return m_lvPropList->AddPropValueImpl(lvPropName, lvValue);
}

bool CKVObjectDef::RemovePropValueImpl(CKVString* lvPropName) {
  if (!KV_CHECK_HANDED_IN(lvPropName) || !KV_CHECK_NOT_NULL(m_lvPropList)) return false;
  return m_lvPropList->RemovePropValueImpl(lvPropName);
}

KeltorValuePtr CKVObjectDef::IterPropNamesImpl() {
  if (!KV_CHECK_NOT_NULL(m_lvPropList)) return nullptr;
  return m_lvPropList->IterPropNamesImpl();
}

KeltorValuePtr CKVObjectDef::IterPropValuesImpl() {
  if (!KV_CHECK_NOT_NULL(m_lvPropList)) return nullptr;
  return m_lvPropList->IterPropValuesImpl();
}

KeltorValuePtr CKVObjectDef::IterPropItemsImpl() {
  if (!KV_CHECK_NOT_NULL(m_lvPropList)) return nullptr;
  return m_lvPropList->IterPropItemsImpl();
}
