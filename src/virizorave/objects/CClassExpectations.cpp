#include "virizorave/objects/CClassExpectations.h"

#include <iterator>

#include "virizorave/callables/CKVBuiltinProperty.h"
#include "virizorave/callables/CKVMethodFromFunctionCall.h"
#include "virizorave/callables/CKVMethodFromMemberFunction.h"
#include "virizorave/callables/CKVQueryFromFunctionCall.h"
#include "virizorave/callables/CKVQueryFromMemberFunction.h"
#include "virizorave/callables/CKVBoundMethod.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/values/CKVBool.h"
#include "virizorave/values/CKVColor.h"
#include "virizorave/values/CKVDate.h"
#include "virizorave/values/CKVDateDuration.h"
#include "virizorave/values/CKVFile.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVFormatString.h"
#include "virizorave/values/CKVFrustum.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVInt64.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/values/CKVVec3D.h"
#include "ztcommon/ZTLogSources.h"

namespace {

using PFGetTypeData = const CKeltorTypeData* (*)();

struct CPropTypeRow {
  EPropType eCode;
  // The class's record, or the script name of a built-in type whose class is not written yet:
  // its record is the pool's reserved row of that name, and becomes the class's when it is.
  PFGetTypeData pfGetTypeData;
  const char* szReservedScriptName;
};

constexpr CPropTypeRow s_arrPropTypes[] = {
    {PT_INT, &CKVInt::GetStaticTypeData, nullptr},
    {PT_BOOL, &CKVBool::GetStaticTypeData, nullptr},
    {PT_FLOAT, &CKVFloat::GetStaticTypeData, nullptr},
    {PT_INT64, &CKVInt64::GetStaticTypeData, nullptr},
    {PT_STRING, &CKVString::GetStaticTypeData, nullptr},
    {PT_COLOR, &CKVColor::GetStaticTypeData, nullptr},
    {PT_VEC3D, &CKVVec3D::GetStaticTypeData, nullptr},
    {PT_FRUSTUM, &CKVFrustum::GetStaticTypeData, nullptr},
    {PT_DATE, &CKVDate::GetStaticTypeData, nullptr},
    {PT_DATE_DURATION, &CKVDateDuration::GetStaticTypeData, nullptr},
    {PT_OBJECT_REF, nullptr, "Object"},
    {PT_OBJECT_CHILD, nullptr, "Object"},
    {PT_OBJECT_CHILD_2, nullptr, "Object"},
    {PT_OBJECT_DEF, nullptr, "ObjectType"},
    {PT_FILE, &CKVFile::GetStaticTypeData, nullptr},
    {PT_ENUM_VALUE, nullptr, "Enum"},
    {PT_FORMAT_STRING, &CKVFormatString::GetStaticTypeData, nullptr},
    {PT_MODULE_REF, nullptr, "ModuleRef"},
    {PT_TEMPLATE_REF, nullptr, "TemplateRef"},
    {PT_GO_REF, nullptr, "GORef"},
    {PT_BOUND_METHOD, &CKVBoundMethod::GetStaticTypeData, nullptr},
};

}  // namespace

CKVType* CExpectedProperty::GetType(CKeltorPool* pPool) const {
  if (!m_pTypeData || !pPool) return nullptr;
  return pPool->GetRegisteredType(m_pTypeData);
}

CClassSpecification::CClassSpecification(int32_t nNumExpectedProperties, const char* szClassName,
                                         const char* szTypeName)
    : m_nNumExpectedProperties(nNumExpectedProperties),
      m_strClassName(szClassName ? szClassName : ""),
      m_strTypeName(szTypeName ? szTypeName : "") {
  for (std::atomic<int32_t>& rTypeID : m_arrTypeIDs) rTypeID.store(-1, std::memory_order_relaxed);
  if (m_nNumExpectedProperties > 0) {
    m_arrExpectedProperties = std::make_unique<CExpectedProperty[]>(static_cast<std::size_t>(m_nNumExpectedProperties));
  }
}

CClassSpecification::~CClassSpecification() = default;

void CClassSpecification::LogCheck(const char* szShape, const char* szExpr, const zt::LogSite& site) const {
  if (!GetVerificationLogSource().Admits(ZT_LOG_ERROR)) return;
  zt_Log(&g_LogSrc_KeltorVerification, ZT_LOG_ERROR, site, szShape, szExpr, m_strClassName.c_str());
}

const CKeltorTypeData* CClassSpecification::GetPropTypeData(int32_t nTypeCode) {
  for (const CPropTypeRow& rRow : s_arrPropTypes) {
    if (rRow.eCode != nTypeCode) continue;
    if (rRow.pfGetTypeData) return rRow.pfGetTypeData();
    return CKeltorPool::FindBuiltinTypeRecord(rRow.szReservedScriptName);
  }
  return nullptr;
}

bool CClassSpecification::CheckExpectedIndex(int32_t nExpProperty, const char* szName,
                                             const zt::LogSite& site) const {
  if (!m_arrExpectedProperties) {
    LogCheck("%s is NULL in class %s", "m_arrExpectedProperties", site);
    return false;
  }
  // Builders index a fixed array: an index past it would write outside the array.
  if (nExpProperty < 0 || nExpProperty >= m_nNumExpectedProperties) {
    LogCheck("%s is false in class %s", "nExpProperty >= 0 && nExpProperty < m_nNumExpectedProperties", site);
    return false;
  }
  const CExpectedProperty& rSlot = m_arrExpectedProperties[static_cast<std::size_t>(nExpProperty)];
  if (rSlot.m_nIndex >= 0) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site,
              "Expected property with ID %d already exists while adding property \"%s\" - name=\"%s\"", nExpProperty,
              szName, rSlot.m_strName.c_str());
    return false;
  }
  return true;
}

bool CClassSpecification::AddExpectedProperty(int32_t nExpProperty, const char* szPropName, EPropType eType,
                                              EPropStorage eStorage) {
  const CKeltorTypeData* pTypeData = GetPropTypeData(eType);
  if (!pTypeData) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Invalid property type %d for property %s in %s",
           static_cast<int32_t>(eType), szPropName ? szPropName : "", m_strClassName.c_str());
    return false;
  }
  const bool bStoresChildren = eType == PT_OBJECT_CHILD || eType == PT_OBJECT_CHILD_2;
  if (!AddExpectedProperty(nExpProperty, szPropName, pTypeData, eStorage == STORAGE_VARIABLE, bStoresChildren,
                           false)) {
    LogCheck("Call %s failed in class %s",
             "AddExpectedProperty(nExpProperty, szPropName, pTypeData, bIsVariable, bStoresChildren, false)");
    return false;
  }
  return true;
}

bool CClassSpecification::AddExpectedProperty(int32_t nExpProperty, const char* szPropName,
                                              const CKeltorTypeData* pTypeData, bool bIsVariable,
                                              bool bStoresChildren, bool bIsInstanceProperty) {
  const zt::LogSite site;
  if (!szPropName) {
    LogCheck("%s is NULL in class %s", "szPropName");
    return false;
  }
  if (!m_arrExpectedProperties) {
    LogCheck("%s is NULL in class %s", "m_arrExpectedProperties");
    return false;
  }
  if (!bIsInstanceProperty && !pTypeData) {
    LogCheck("%s is false in class %s", "bIsInstanceProperty || pTypeData != 0");
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Property '%s' must be either an instance property or supply a type in %s",
           szPropName, m_strClassName.c_str());
    return false;
  }
  if (!CheckExpectedIndex(nExpProperty, szPropName, site)) return false;
  m_arrExpectedProperties[static_cast<std::size_t>(nExpProperty)] =
      CExpectedProperty{nExpProperty, szPropName, pTypeData, bIsVariable, bStoresChildren, bIsInstanceProperty};
  return true;
}

bool CClassSpecification::AddExpectedProperty(int32_t nExpProperty, const char* szPropName) {
  const zt::LogSite site;
  if (!szPropName || !*szPropName) {
    LogCheck("%s is false in class %s", "szPropName != \"\"");
    return false;
  }
  if (!CheckExpectedIndex(nExpProperty, szPropName, site)) return false;
  m_arrExpectedProperties[static_cast<std::size_t>(nExpProperty)] =
      CExpectedProperty{nExpProperty, szPropName, nullptr, false, false, false};
  return true;
}

bool CClassSpecification::AddExpectedMethod(int32_t nExpProperty, const char* szMethodName) {
  if (!AddExpectedProperty(nExpProperty, szMethodName, nullptr, false, false, true)) {
    LogCheck("Call %s failed in class %s", "AddExpectedProperty(nExpProperty, szMethodName, 0, false, false, true)");
    return false;
  }
  return true;
}

bool CClassSpecification::AddExpectedQuery(int32_t nExpProperty, const char* szQueryName) {
  if (!AddExpectedProperty(nExpProperty, szQueryName, nullptr, false, false, true)) {
    LogCheck("Call %s failed in class %s", "AddExpectedProperty(nExpProperty, szQueryName, 0, false, false, true)");
    return false;
  }
  return true;
}

bool CClassSpecification::AddMember(const char* szName, bool bHasSource, const char* szSourceName,
                                    CMemberDesc desc, const zt::LogSite& site) {
  if (!bHasSource) {
    LogCheck("Handed in NULL %s to class %s", szSourceName, site);
    return false;
  }
  m_mapMembers.insert_or_assign(szName ? szName : "", std::move(desc));
  return true;
}

bool CClassSpecification::AddBuiltinProperty(const char* szName, PFKeltorGetPropValue pfGetPropValue) {
  return AddMember(szName, pfGetPropValue != nullptr, "pfGetPropValue",
                   {.eKind = MK_BUILTIN_PROPERTY, .pfGetPropValue = pfGetPropValue}, zt::LogSite());
}

bool CClassSpecification::AddBuiltinMethod(const char* szName, PFKeltorCall pfCall, bool bIsCallableOnReplicant,
                                           bool bCanCallToOptimizeQuery) {
  return AddMember(szName, pfCall != nullptr, "pfCall",
                   {.eKind = MK_BUILTIN_METHOD_CALL,
                    .pfCall = pfCall,
                    .bCanCallToOptimizeQuery = bCanCallToOptimizeQuery,
                    .bIsCallableOnReplicant = bIsCallableOnReplicant},
                   zt::LogSite());
}

bool CClassSpecification::AddBuiltinMethod(const char* szName,
                                           std::shared_ptr<CKeltorMemberFunction> spObjMemberFunction) {
  const bool bHasSource = spObjMemberFunction != nullptr;
  return AddMember(szName, bHasSource, "spObjMemberFunction",
                   {.eKind = MK_BUILTIN_METHOD_MEMBER, .spObjMemberFunction = std::move(spObjMemberFunction)},
                   zt::LogSite());
}

bool CClassSpecification::AddBuiltinQuery(const char* szName, PFKeltorCall pfCall) {
  return AddMember(szName, pfCall != nullptr, "pfCall", {.eKind = MK_BUILTIN_QUERY_CALL, .pfCall = pfCall},
                   zt::LogSite());
}

bool CClassSpecification::AddBuiltinQuery(const char* szName,
                                          std::shared_ptr<CKeltorMemberFunction> spObjMemberFunction) {
  const bool bHasSource = spObjMemberFunction != nullptr;
  return AddMember(szName, bHasSource, "spObjMemberFunction",
                   {.eKind = MK_BUILTIN_QUERY_MEMBER, .spObjMemberFunction = std::move(spObjMemberFunction)},
                   zt::LogSite());
}

bool CClassSpecification::AddBuiltinQuery(const char* szName, PFKeltorCreateQuery pfCreateQuery) {
  return AddMember(szName, pfCreateQuery != nullptr, "pfCreateQuery",
                   {.eKind = MK_BUILTIN_QUERY_FACTORY, .pfCreateQuery = pfCreateQuery}, zt::LogSite());
}

bool CClassSpecification::AddDefProperty(const char* szName, PFKeltorGetPropValue pfGetPropValue) {
  return AddMember(szName, pfGetPropValue != nullptr, "pfGetPropValue",
                   {.eKind = MK_DEF_PROPERTY, .pfGetPropValue = pfGetPropValue}, zt::LogSite());
}

bool CClassSpecification::AddDefMethod(const char* szName, PFKeltorCall pfCall, bool bIsCallableOnReplicant,
                                       bool bCanCallToOptimizeQuery) {
  return AddMember(szName, pfCall != nullptr, "pfCall",
                   {.eKind = MK_DEF_METHOD_CALL,
                    .pfCall = pfCall,
                    .bCanCallToOptimizeQuery = bCanCallToOptimizeQuery,
                    .bIsCallableOnReplicant = bIsCallableOnReplicant},
                   zt::LogSite());
}

bool CClassSpecification::AddDefMethod(const char* szName, std::shared_ptr<CKeltorMemberFunction> spObjMemberFunction) {
  const bool bHasSource = spObjMemberFunction != nullptr;
  return AddMember(szName, bHasSource, "spObjMemberFunction",
                   {.eKind = MK_DEF_METHOD_MEMBER, .spObjMemberFunction = std::move(spObjMemberFunction)},
                   zt::LogSite());
}

bool CClassSpecification::AddDefQuery(const char* szName, PFKeltorCall pfCall) {
  return AddMember(szName, pfCall != nullptr, "pfCall", {.eKind = MK_DEF_QUERY_CALL, .pfCall = pfCall},
                   zt::LogSite());
}

bool CClassSpecification::AddDefQuery(const char* szName, std::shared_ptr<CKeltorMemberFunction> spObjMemberFunction) {
  const bool bHasSource = spObjMemberFunction != nullptr;
  return AddMember(szName, bHasSource, "spObjMemberFunction",
                   {.eKind = MK_DEF_QUERY_MEMBER, .spObjMemberFunction = std::move(spObjMemberFunction)},
                   zt::LogSite());
}

bool CClassSpecification::AddDefQuery(const char* szName, PFKeltorCreateQuery pfCreateQuery) {
  return AddMember(szName, pfCreateQuery != nullptr, "pfCreateQuery",
                   {.eKind = MK_DEF_QUERY_FACTORY, .pfCreateQuery = pfCreateQuery}, zt::LogSite());
}

void CClassSpecification::SetSuperType(CClassSpecification* pSpec) {
  if (!pSpec) {
    LogCheck("Handed in NULL %s to class %s", "pSpec");
    return;
  }
  m_pSuperSpec = pSpec;
}

bool CClassSpecification::IsComplete() const {
  if (m_nNumExpectedProperties <= 0) return true;
  if (!m_arrExpectedProperties) {
    LogCheck("%s is NULL in class %s", "m_arrExpectedProperties");
    return false;
  }
  bool bComplete = true;
  for (int32_t nIndex = 0; nIndex < m_nNumExpectedProperties; ++nIndex) {
    if (m_arrExpectedProperties[static_cast<std::size_t>(nIndex)].m_nIndex >= 0) continue;
    const char* szBefore = "NONE";
    if (nIndex > 0) {
      const std::string& strBefore = m_arrExpectedProperties[static_cast<std::size_t>(nIndex - 1)].m_strName;
      if (!strBefore.empty()) szBefore = strBefore.c_str();
    }
    ZT_LOG(g_LogSrc_VirizoraveInfo, ZT_LOG_INFO,
           "Class specification %s failed on property %d.  Last successful property before failure: %s",
           m_strClassName.c_str(), nIndex, szBefore);
    bComplete = false;
  }
  return bComplete;
}

bool CClassSpecification::SetTypeID(CKeltorPool* pPool, int32_t nTypeID) {
  if (!pPool) {
    LogCheck("Handed in NULL %s to class %s", "pPool");
    return false;
  }
  if (nTypeID < 0) {
    LogCheck("%s is false in class %s", "nTypeID >= 0");
    return false;
  }
  const int32_t nSlot = pPool->GetPoolIndex();
  if (nSlot < 0 || nSlot >= NUM_POOL_SLOTS) {
    LogCheck("%s is false in class %s", "nPoolIndex >= 0 && nPoolIndex < NUM_POOL_SLOTS");
    return false;
  }
  const int32_t nOld = m_arrTypeIDs[static_cast<std::size_t>(nSlot)].exchange(nTypeID, std::memory_order_acq_rel);
  if (nOld >= 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_WARN, "Already had type ID %d when setting to %d in %s", nOld, nTypeID,
           m_strClassName.c_str());
  }
  return true;
}

int32_t CClassSpecification::GetTypeID(const CKeltorPool* pPool) const {
  if (!pPool) return -1;
  const int32_t nSlot = pPool->GetPoolIndex();
  if (nSlot < 0 || nSlot >= NUM_POOL_SLOTS) return -1;
  return m_arrTypeIDs[static_cast<std::size_t>(nSlot)].load(std::memory_order_acquire);
}

CKVObjectDef* CClassSpecification::GetObjectDef(CKeltorPool* pPool) const {
  if (!pPool) {
    LogCheck("Handed in NULL %s to class %s", "pPool");
    return nullptr;
  }
  const CObjectManager* pOM = pPool->GetObjectManager();
  if (!pOM) {
    LogCheck("%s is NULL in class %s", "pOM");
    return nullptr;
  }
  const int32_t nTypeID = GetTypeID(pPool);
  if (!pOM->IsValidTypeID(nTypeID)) {
    LogCheck("%s is false in class %s", "pOM->IsValidTypeID(nTypeID)");
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Invalid type ID %d for class %s", nTypeID, m_strClassName.c_str());
    return nullptr;
  }
  return pOM->GetObjectDef(nTypeID);
}

const CExpectedProperty* CClassSpecification::GetExpectedProperty(int32_t nIndex) const {
  if (!m_arrExpectedProperties || nIndex < 0 || nIndex >= m_nNumExpectedProperties) return nullptr;
  return &m_arrExpectedProperties[static_cast<std::size_t>(nIndex)];
}

bool CClassSpecification::AddPropertiesToDef(CClassMemberTarget* lvObjDef) const {
  if (!lvObjDef) {
    LogCheck("Handed in NULL %s to class %s", "lvObjDef");
    return false;
  }
  CKeltorPool* pPool = lvObjDef->GetPool();
  if (!pPool) {
    zt_LogIsNull("pPool");
    return false;
  }
  for (const auto& [strName, desc] : m_mapMembers) {
    if (!AddMemberToDef(lvObjDef, pPool, strName, desc)) return false;
  }
  return true;
}

bool CClassSpecification::AddMemberToDef(CClassMemberTarget* lvObjDef, CKeltorPool* pPool, const std::string& strName,
                                         const CMemberDesc& desc) const {
  // Reported under AddPropertiesToDef, which the walk belongs to.
  const zt::LogSite site("CClassSpecification::AddPropertiesToDef", "CClassSpecification", __LINE__);
  KeltorPtr<CKVString> lvStrPropName = pPool->GetString(strName.c_str());
  KeltorPtr<CKeltorValue> lvMember;
  const char* szMemberVar = "lvQuery";
  switch (desc.eKind) {
    case MK_BUILTIN_PROPERTY:
    case MK_DEF_PROPERTY:
      lvMember = CKVBuiltinProperty::Create(pPool, lvStrPropName.get(), desc.pfGetPropValue);
      szMemberVar = "lvBuiltinProperty";
      break;
    case MK_BUILTIN_METHOD_CALL:
    case MK_DEF_METHOD_CALL:
      lvMember = CKVMethodFromFunctionCall::Create(pPool, lvStrPropName.get(), desc.pfCall,
                                                   desc.bCanCallToOptimizeQuery, desc.bIsCallableOnReplicant);
      szMemberVar = "lvMethodFromFunctionCall";
      break;
    case MK_BUILTIN_METHOD_MEMBER:
    case MK_DEF_METHOD_MEMBER:
      lvMember = CKVMethodFromMemberFunction::Create(pPool, lvStrPropName.get(), desc.spObjMemberFunction);
      szMemberVar = "lvMethod";
      break;
    case MK_BUILTIN_QUERY_CALL:
    case MK_DEF_QUERY_CALL:
      lvMember = CKVQueryFromFunctionCall::Create(pPool, lvStrPropName.get(), desc.pfCall);
      break;
    case MK_BUILTIN_QUERY_MEMBER:
    case MK_DEF_QUERY_MEMBER:
      lvMember = CKVQueryFromMemberFunction::Create(pPool, lvStrPropName.get(), desc.spObjMemberFunction);
      break;
    case MK_BUILTIN_QUERY_FACTORY:
    case MK_DEF_QUERY_FACTORY:
      lvMember = desc.pfCreateQuery(pPool, lvStrPropName.get());
      break;
    default:
      return true;
  }
  if (!lvMember) {
    LogCheck("Creation of %s failed in class %s", szMemberVar, site);
    return false;
  }
  const bool bBuiltin = desc.eKind <= MK_BUILTIN_QUERY_FACTORY;
  const bool bAdded = bBuiltin ? lvObjDef->AddBuiltinProperty(lvStrPropName.get(), lvMember.get())
                               : lvObjDef->AddDefProperty(lvStrPropName.get(), lvMember.get());
  if (!bAdded) {
    const std::string strCall = std::string(bBuiltin ? "lvObjDef->AddBuiltinProperty" : "lvObjDef->AddDefProperty") +
                                "(lvStrPropName.get(), " + szMemberVar + ".get())";
    LogCheck("Call %s failed in class %s", strCall.c_str(), site);
    return false;
  }
  return true;
}
