#include "virizorave/objects/CBlueprintObject.h"

#include <utility>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CObjectErrorHandler.h"
#include "virizorave/modules/CModuleID.h"
#include "virizorave/objects/CKVObjectDesc.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

// ---- Property and script blueprints

CBlueprintProperty::CBlueprintProperty(CKVString* lvResourceName, CKVString* lvName, int32_t eKind,
                                       CKVString* lvValueText, CKeltorValue* lvQuerySource, int32_t nLine,
                                       int32_t nColumn)
    : m_lvResourceName(lvResourceName), m_lvName(lvName), m_eKind(eKind), m_lvValueText(lvValueText),
      m_lvQuerySource(lvQuerySource), m_nLine(nLine), m_nColumn(nColumn) {}

CBlueprintProperty::~CBlueprintProperty() = default;

CBlueprintScript::CBlueprintScript(CKVString* lvTypeName, CKeltorValue* lvSource, CKVString* lvResourceName,
                                   int32_t nLine, int32_t nColumn)
    : m_lvTypeName(lvTypeName), m_lvSource(lvSource), m_lvResourceName(lvResourceName), m_nLine(nLine),
      m_nColumn(nColumn) {}

CBlueprintScript::~CBlueprintScript() = default;

// ---- The blueprint

const CKeltorTypeData* CBlueprintObject::GetStaticTypeData() {
  static CTmplKeltorTypeData<CBlueprintObject> s_typeData("BlueprintObject", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CBlueprintObject::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  // Reported from the line the type's reserved record reported from, so the line is the same as
  // before the class existed.
  if (!lvType) zt_LogCreationFailed("lvType", zt::LogSite("CBlueprintObject::CreateType", "CBlueprintObject", 6));
  return lvType;
}

KeltorPtr<CBlueprintObject> CBlueprintObject::Create(CKeltorPool* pPool, CKVString* lvResourceName,
                                                     CKVString* lvTypeName, int32_t eNameKind, CKVString* lvName,
                                                     CKVString* lvID, int32_t eConstructType,
                                                     CKVString* lvConstructText, int32_t nLine, int32_t nColumn,
                                                     int32_t eOverrideBehavior) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  KeltorPtr<CBlueprintObject> lvBlueprint = pPool->CreateValue<CBlueprintObject>();
  if (!lvBlueprint) {
    zt_LogCreationFailed("lvBlueprint");
    return nullptr;
  }
  lvBlueprint->m_lvResourceName = lvResourceName;
  lvBlueprint->m_lvTypeName = lvTypeName;
  lvBlueprint->m_eNameKind = eNameKind;
  lvBlueprint->m_lvName = lvName;
  lvBlueprint->m_lvID = lvID;
  lvBlueprint->m_eConstructType = eConstructType;
  lvBlueprint->m_lvConstructText = lvConstructText;
  lvBlueprint->m_nLine = nLine;
  lvBlueprint->m_nColumn = nColumn;
  lvBlueprint->m_eOverrideBehavior = eOverrideBehavior;
  return lvBlueprint;
}

void CBlueprintObject::DestroyValue() {
  m_vecProtoNames.clear();
  m_vecScripts.clear();
  m_vecProperties.clear();
  m_vecSubObjects.clear();
  m_lvConstructText = nullptr;
  m_lvID = nullptr;
  m_lvName = nullptr;
  m_lvTypeName = nullptr;
  m_lvResourceName = nullptr;
}

bool CBlueprintObject::AddSubObject(CBlueprintObject* lvSubObject) {
  if (!lvSubObject) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in NULL sub object.");
    return false;
  }
  m_vecSubObjects.emplace_back(lvSubObject);
  return true;
}

bool CBlueprintObject::AddProperty(std::shared_ptr<CBlueprintProperty> spProperty) {
  if (!spProperty) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in NULL property.");
    return false;
  }
  m_vecProperties.push_back(std::move(spProperty));
  return true;
}

bool CBlueprintObject::AddProperty(CKVString* lvResourceName, CKVString* lvName, CKVString* lvValueText,
                                   int32_t nLine, int32_t nColumn) {
  return AddProperty(std::make_shared<CBlueprintProperty>(lvResourceName, lvName, CBlueprintProperty::KIND_VALUE,
                                                          lvValueText, nullptr, nLine, nColumn));
}

bool CBlueprintObject::AddScript(std::shared_ptr<CBlueprintScript> spScript) {
  if (!spScript) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in NULL script.");
    return false;
  }
  m_vecScripts.push_back(std::move(spScript));
  return true;
}

bool CBlueprintObject::AddProto(CKVString* lvProtoName) {
  if (!lvProtoName) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in empty prototype");
    return false;
  }
  m_vecProtoNames.emplace_back(lvProtoName);
  return true;
}

CBlueprintObject* CBlueprintObject::GetSubObject(int32_t nIndex) const {
  if (nIndex < 0 || nIndex >= GetNumSubObjects()) return nullptr;
  return m_vecSubObjects[static_cast<std::size_t>(nIndex)].get();
}

std::shared_ptr<CBlueprintProperty> CBlueprintObject::GetProperty(int32_t nIndex) const {
  if (nIndex < 0 || nIndex >= GetNumProperties()) return nullptr;
  return m_vecProperties[static_cast<std::size_t>(nIndex)];
}

std::shared_ptr<CBlueprintScript> CBlueprintObject::GetScript(int32_t nIndex) const {
  if (nIndex < 0 || nIndex >= GetNumScripts()) return nullptr;
  return m_vecScripts[static_cast<std::size_t>(nIndex)];
}

CKVString* CBlueprintObject::GetProto(int32_t nIndex) const {
  if (nIndex < 0 || nIndex >= GetNumProtos()) return nullptr;
  return m_vecProtoNames[static_cast<std::size_t>(nIndex)].get();
}

KeltorPtr<CKVObjectDesc> CBlueprintObject::BuildObjectDesc(const CModuleID& rObjModule) {
  CKeltorPool* pPool = GetPool();
  CObjectManager* pOM = pPool ? pPool->GetObjectManager() : nullptr;
  if (!KV_CHECK_NOT_NULL(pOM)) return nullptr;
  CObjectErrorHandler* pErrorHandler = pOM->GetErrorHandler();
  if (!KV_CHECK_NOT_NULL(pErrorHandler)) return nullptr;
  if (!rObjModule.GetNameSpace()) {
    const char* szModuleName = rObjModule.GetNameCStr();
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Got NULL name space for module %d %s", rObjModule.GetModuleIndex(),
           szModuleName ? szModuleName : "(null)");
    return nullptr;
  }
  CKVObjectDef* lvObjectDef = CKVObjectDesc::FindObjectDef(rObjModule, m_lvTypeName.get());
  if (!lvObjectDef) {
    pOM->GenerateError(m_lvResourceName.get(),
                       "Can't find definition of type \"%s\" while instantiating object named \"%s\".",
                       CKVString::CStr(m_lvTypeName.get()), CKVString::CStr(m_lvName.get()));
    return nullptr;
  }
  KeltorPtr<CKVObjectDesc> lvObjectDesc =
      CKVObjectDesc::Create(pPool, lvObjectDef, rObjModule, CKVObjectDesc::ORIGIN_DESCRIPTION, OVERRIDE_DEFAULT);
  if (!lvObjectDesc) {
    LogCheck("Creation of %s failed in %s", "lvObjectDesc");
    return nullptr;
  }
  const int32_t nErrorsBefore = pErrorHandler->GetErrorCount();
  if (!lvObjectDesc->Process(this, nullptr)) {
    LogCheck("Call %s failed in %s", "lvObjectDesc->Process(this, 0)");
    return nullptr;
  }
  // A content error deep in the tree may have been reported by a call that still succeeded.
  if (pErrorHandler->GetErrorCount() != nErrorsBefore) return nullptr;
  return lvObjectDesc;
}
