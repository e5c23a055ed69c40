#include "virizorave/objects/CKVPropDef.h"

#include <cstdarg>
#include <cstring>

#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorRestrictableInterface.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/query/CKVKOTIndexDef.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/values/CKVTuple.h"
#include "ztcommon/ZTLogSources.h"

namespace {


CKVType* GetObjectType(CKeltorPool* pPool) { return pPool->GetType(pPool->GetPropName("Object").get()); }

// The definition of that name in the owner's module, imports included; null for none.
CKVObjectDef* FindObjectDef(CKVObjectDef* lvOwner, const CKVString* lvTypeName) {
  CObjectDefHost* pHost = lvOwner->GetHost();
  if (!pHost) return nullptr;
  KeltorPtr<CKVString> lvName = lvOwner->GetPool()->GetPropName(lvTypeName->GetChars());
  const int32_t nTypeID = pHost->LookupTypeID(lvOwner->GetModuleID(), lvName.get());
  return nTypeID < 0 ? nullptr : pHost->GetObjectDef(nTypeID);
}

// Self as a property definition; null after the accessors' shared report otherwise.
CKVPropDef* SelfForAccessor(CKeltorPool* pPool, CKeltorValue* lvSelf, bool bReportWrongKind,
                            const zt::LogSite& site = zt::LogSite()) {
  if (!ZT_CHECK_NOT_NULL_AS(lvSelf, "lvSelf")) return nullptr;
  CKVPropDef* lvPropDef = KeltorCast<CKVPropDef>(lvSelf);
  if (!lvPropDef && bReportWrongKind) ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Only valid on PropDefs.");
  (void)pPool;
  return lvPropDef;
}

}  // namespace

KeltorValuePtr CKVPropDef_GetBuiltinPropValueName(CKeltorPool* pPool, CKeltorValue* lvSelf) {
  if (!ZT_CHECK_NOT_NULL_AS(pPool, "pPool")) return nullptr;
  CKVPropDef* lvPropDef = SelfForAccessor(pPool, lvSelf, true);
  if (!lvPropDef) return KeltorValuePtr(pPool->GetNotImplemented());
  return lvPropDef->GetName() ? KeltorValuePtr(lvPropDef->GetName()) : KeltorValuePtr(pPool->GetNull());
}

KeltorValuePtr CKVPropDef_GetBuiltinPropValueType(CKeltorPool* pPool, CKeltorValue* lvSelf) {
  if (!ZT_CHECK_NOT_NULL_AS(pPool, "pPool")) return nullptr;
  CKVPropDef* lvPropDef = SelfForAccessor(pPool, lvSelf, true);
  if (!lvPropDef) return KeltorValuePtr(pPool->GetNotImplemented());
  if (!lvPropDef->GetValueType()) return KeltorValuePtr(pPool->GetNull());
  if (lvPropDef->GetValueType() == GetObjectType(pPool))
    if (CKVObjectDef* lvElementDef = KeltorCast<CKVObjectDef>(lvPropDef->GetRestriction()))
      return KeltorValuePtr(lvElementDef);
  return KeltorValuePtr(lvPropDef->GetValueType());
}

KeltorValuePtr CKVPropDef_GetBuiltinPropValueRestriction(CKeltorPool* pPool, CKeltorValue* lvSelf) {
  if (!ZT_CHECK_NOT_NULL_AS(pPool, "pPool")) return nullptr;
  CKVPropDef* lvPropDef = SelfForAccessor(pPool, lvSelf, false);
  if (!lvPropDef) return KeltorValuePtr(pPool->GetNotImplemented());
  return KeltorValuePtr(lvPropDef->GetRestriction() ? lvPropDef->GetRestriction() : pPool->GetNull());
}

KeltorValuePtr CKVPropDef_GetBuiltinPropValueVariable(CKeltorPool* pPool, CKeltorValue* lvSelf) {
  if (!ZT_CHECK_NOT_NULL_AS(pPool, "pPool")) return nullptr;
  CKVPropDef* lvPropDef = SelfForAccessor(pPool, lvSelf, true);
  if (!lvPropDef) return KeltorValuePtr(pPool->GetNotImplemented());
  return KeltorValuePtr(pPool->GetBool(lvPropDef->IsVariable()));
}

KeltorValuePtr CKVPropDef_GetBuiltinPropValueStoresChildren(CKeltorPool* pPool, CKeltorValue* lvSelf) {
  if (!ZT_CHECK_NOT_NULL_AS(pPool, "pPool")) return nullptr;
  CKVPropDef* lvPropDef = SelfForAccessor(pPool, lvSelf, true);
  if (!lvPropDef) return KeltorValuePtr(pPool->GetNotImplemented());
  return KeltorValuePtr(pPool->GetBool(lvPropDef->StoresChildren()));
}

const CKeltorTypeData* CKVPropDef::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVPropDef> s_typeData("PropDef", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVPropDef::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  const bool bBound =
      lvType->AddBuiltinProperty("name", &CKVPropDef_GetBuiltinPropValueName) &&
      lvType->AddBuiltinProperty("propType", &CKVPropDef_GetBuiltinPropValueType) &&
      lvType->AddBuiltinProperty("restriction", &CKVPropDef_GetBuiltinPropValueRestriction) &&
      lvType->AddBuiltinProperty("isVariable", &CKVPropDef_GetBuiltinPropValueVariable) &&
      lvType->AddBuiltinProperty("storesChildren", &CKVPropDef_GetBuiltinPropValueStoresChildren);
  if (!bBound) {
    zt_LogCallFailed("AddBuiltinProperty");
    return nullptr;
  }
  return lvType;
}

KeltorPtr<CKVPropDef> CKVPropDef::Create(CKeltorPool* pPool) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  return KV_NEW_POOL_VALUE(CKVPropDef, pPool);
}

KeltorPtr<CKVPropDef> CKVPropDef::Create(CKeltorPool* pPool, CKVObjectDef* lvObjDef, int32_t nPropID,
                                         std::shared_ptr<const CBlueprintPropertyDef> spBlueprint) {
  if (!ZT_CHECK_HANDED_IN(pPool) || !ZT_CHECK_HANDED_IN(lvObjDef) || !ZT_CHECK_HANDED_IN(spBlueprint) ||
      !ZT_CHECK(nPropID >= 0) || !ZT_CHECK_NOT_NULL_AS(lvObjDef->GetHost(), "pObjectManager"))
    return nullptr;
  KeltorPtr<CKVPropDef> lvValue = KV_NEW_POOL_VALUE(CKVPropDef, pPool);
  if (!lvValue) return nullptr;
  if (!lvValue->Configure(lvObjDef, nPropID, std::move(spBlueprint))) {
    // Nothing keeps a half-made definition: its owner never saw it.
    lvValue->Cleanup();
    return nullptr;
  }
  return lvValue;
}

bool CKVPropDef::Configure(CKVObjectDef* lvObjDef, int32_t nPropID,
                           std::shared_ptr<const CBlueprintPropertyDef> spBlueprint) {
  CKeltorPool* pPool = GetPool();
  const CBlueprintPropertyDef& rBlueprint = *spBlueprint;
  m_lvObjDef = lvObjDef;
  m_nPropID = nPropID;
  // Names are compared by identity: the pool's interned value, whatever string the parser made.
  if (CKVString* lvName = rBlueprint.GetPropertyName()) m_lvName = pPool->GetPropName(lvName->GetChars());
  m_spBlueprint = std::move(spBlueprint);

  KeltorPtr<CKVType> lvValueType;
  if (CKVString* lvTypeName = rBlueprint.GetTypeName()) {
    lvValueType = pPool->GetType(pPool->GetPropName(lvTypeName->GetChars()).get());
    if (!lvValueType) {
      CKVObjectDef* lvTypeDef = FindObjectDef(lvObjDef, lvTypeName);
      if (!lvTypeDef) {
        ContentError("Unknown property type \"%s\" in definition of property \"%s\" in definition of object type \"%s\".",
                     lvTypeName->GetChars(), CKVString::CStr(rBlueprint.GetPropertyName()), lvObjDef->GetNameCStr());
        return false;
      }
      lvValueType = GetObjectType(pPool);
      if (!KV_CHECK_NOT_NULL_AS(lvValueType, "lvType")) return false;
      m_lvRestriction = lvTypeDef;
    }
  }
  m_lvValueType = lvValueType;
  m_bIsVariable = rBlueprint.IsVariable();
  m_bStoresChildren = rBlueprint.StoresChildren();
  m_lvDesc = rBlueprint.GetDesc();
  return !rBlueprint.GetRestriction() || ConfigureRestriction(rBlueprint);
}

bool CKVPropDef::ConfigureRestriction(const CBlueprintPropertyDef& rBlueprint) {
  CKeltorPool* pPool = GetPool();
  const char* szRestriction = rBlueprint.GetRestriction()->GetChars();
  const char* szType = CKVString::CStr(rBlueprint.GetTypeName());
  const char* szName = CKVString::CStr(rBlueprint.GetPropertyName());
  if (!m_lvValueType) {
    ContentError("Cannot set a restriction when the value type is NULL.");
    return false;
  }
  KeltorValuePtr lvRestrictionType;
  if (m_lvValueType.get() == GetObjectType(pPool)) {
    // Objects are restricted by definition; the object class states no restriction type of its own.
    lvRestrictionType = pPool->GetType(pPool->GetPropName("ObjectType").get());
  } else if (m_lvValueType->GetInterface<CKeltorRestrictableInterface>()) {
    lvRestrictionType = m_lvValueType->GetDefaultRestrictionType();
  }
  CKVType* lvRestrictionTypeValue = KeltorCast<CKVType>(lvRestrictionType.get());
  if (!lvRestrictionTypeValue) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Type %s didn't define a restriction type.",
           SafeToDebugString(m_lvValueType.get()).c_str());
    ContentError("Sub type \"%s\" given for type \"%s\" that doesn't support sub types in definition of property \"%s\" in "
                 "definition of object type \"%s\".",
                 szRestriction, szType, szName, m_lvObjDef->GetNameCStr());
    return false;
  }
  KeltorValuePtr lvRestriction;
  if (lvRestrictionTypeValue->GetTypeData() == CKVObjectDef::GetStaticTypeData() ||
      lvRestrictionTypeValue == pPool->GetType(pPool->GetPropName("ObjectType").get())) {
    if (std::strcmp(szRestriction, "Object") == 0) return true;  // any object
    lvRestriction = FindObjectDef(m_lvObjDef, rBlueprint.GetRestriction());
  } else {
    lvRestriction = lvRestrictionTypeValue->FromValueString(CParseContext(pPool), pPool->GetString(szRestriction).get());
  }
  if (!lvRestriction || KeltorIsFailure(lvRestriction)) {
    ContentError("Sub type \"%s\" is invalid for a property of type \"%s\" in definition of property \"%s\" in definition "
                 "of object type \"%s\".",
                 szRestriction, szType, szName, m_lvObjDef->GetNameCStr());
    return false;
  }
  m_lvRestriction = lvRestriction;
  return true;
}

bool CKVPropDef::Process() {
  if (!KV_CHECK_NOT_NULL_AS(m_lvObjDef ? m_lvObjDef->GetHost() : nullptr, "pObjectManager") ||
      !KV_CHECK_NOT_NULL(m_spBlueprint) || !KV_CHECK_NOT_NULL(m_lvObjDef))
    return false;
  const CBlueprintPropertyDef& rBlueprint = *m_spBlueprint;
  if (!rBlueprint.GetKey()) return true;
  CKeltorPool* pPool = GetPool();
  const char* szType = CKVString::CStr(rBlueprint.GetTypeName());
  const char* szName = CKVString::CStr(rBlueprint.GetPropertyName());
  const char* szOwner = m_lvObjDef->GetNameCStr();
  if (!m_lvValueType || m_lvValueType.get() != GetObjectType(pPool) || !m_bIsVariable) {
    ContentError("Property of type \"%s\" in definition of property \"%s\" cannot have a key.  Must be a variable storage "
                 "of objects.  Error in definition of object type \"%s\".",
                 szType, szName, szOwner);
    return false;
  }
  CKVObjectDef* lvElementDef = KeltorCast<CKVObjectDef>(m_lvRestriction.get());
  if (!lvElementDef) {
    ContentError("Can't use key on property of type \"%s\" in definition of property \"%s\".  Error in definition of "
                 "object type \"%s\".",
                 szType, szName, szOwner);
    return false;
  }
  const char* szKey = rBlueprint.GetKey()->GetChars();
  CKVPropDef* lvKeyDef = lvElementDef->GetPropDef(pPool->GetPropName(szKey).get());
  if (!lvKeyDef) {
    ContentError("Key property \"%s\" is not a property in definition of object type \"%s\". Error in definition of "
                 "property \"%s\" of type \"%s\" in definition of object type \"%s\".",
                 szKey, lvElementDef->GetNameCStr(), szName, szType, szOwner);
    return false;
  }
  KeltorPtr<CKVTuple> lvKeys = CKVTuple::Create(pPool, 1);
  if (!KV_CHECK_NOT_NULL(lvKeys)) return false;
  lvKeys->SetTupleValue(0, lvKeyDef);
  if (!AddKOTIndexDef(lvKeys.get())) {
    ContentError("Already had primary index when adding index for key property \"%s\" from object type \"%s\". Error in "
                 "definition of property \"%s\" of type \"%s\" in definition of object type \"%s\".",
                 szKey, lvElementDef->GetNameCStr(), szName, szType, szOwner);
    return false;
  }
  return true;
}

bool CKVPropDef::AddKOTIndexDef(CKeltorValue* lvKeys) {
  if (!KV_CHECK_HANDED_IN(lvKeys)) return false;
  if (m_bHasPrimaryIndex) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Already had primary index in %s", ToDebugString().c_str());
    return false;
  }
  if (!m_lvKOTIndexDefs) m_lvKOTIndexDefs = CKVIndexedList::Create(GetPool());
  if (!KV_CHECK_NOT_NULL(m_lvKOTIndexDefs)) return false;
  KeltorPtr<CKVKOTIndexDef> lvIndexDef = CKVKOTIndexDef::Create(GetPool(), lvKeys);
  if (!lvIndexDef) {
    LogCheck("Creation of %s failed in %s", "lvIndexDef");
    return false;
  }
  m_bHasPrimaryIndex = true;
  return m_lvKOTIndexDefs->AppendListItemImpl(lvIndexDef.get());
}

bool CKVPropDef::Cleanup() {
  m_lvObjDef = nullptr;
  m_nPropID = -1;
  m_lvName = nullptr;
  m_lvValueType = nullptr;
  m_lvDesc = nullptr;
  m_lvRestriction = nullptr;
  m_lvKOTIndexDefs = nullptr;
  m_spBlueprint.reset();
  m_bStoresChildren = false;
  m_bIsVariable = false;
  m_bHasPrimaryIndex = false;
  return true;
}

void CKVPropDef::DestroyValue() { Cleanup(); }

CZTString CKVPropDef::ToDebugString() const {
  return StringPrintf("[%s def=%s ID=%d name=%s type=%s stores_children=%d variable=%d restriction=%s]",
                      GetTypeNameCStr(this), SafeToDebugString(m_lvObjDef).c_str(), m_nPropID,
                      CKVString::CStr(m_lvName.get()), SafeToDebugString(m_lvValueType.get()).c_str(),
                      m_bStoresChildren ? 1 : 0, m_bIsVariable ? 1 : 0, SafeToDebugString(m_lvRestriction.get()).c_str());
}

void CKVPropDef::ContentError(const char* szFormat, ...) const {
  va_list args;
  va_start(args, szFormat);
  const CZTString strMessage = StringPrintfV(szFormat, args);
  va_end(args);
  CObjectDefHost* pHost = m_lvObjDef ? m_lvObjDef->GetHost() : nullptr;
  if (!pHost) return;
  pHost->ReportContentError(m_spBlueprint ? CKVString::CStr(m_spBlueprint->GetResourceName()) : nullptr,
                            strMessage.c_str());
}
