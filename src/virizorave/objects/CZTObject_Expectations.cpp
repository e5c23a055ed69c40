// CZTObject: slots by class expectation, ID and name, and the typed accessors built on them.
#include <cstring>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CClassExpectationTable.h"
#include "virizorave/objects/CClassExpectations.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/objects/PropData.h"
#include "virizorave/values/CKVFile.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {

// Whether the object's definition keeps a table for the class: a definition serves exactly the
// classes it has tables for.
bool ObjectImplementsClass(const CZTObject* lvObject, const CClassSpecification* pSpec) {
  const CKVObjectDef* lvObjDef = lvObject ? lvObject->GetObjDef() : nullptr;
  return lvObjDef && lvObjDef->GetClassSpecTable(pSpec) != nullptr;
}

const char* SlotText(const PropData* pPropData, CZTString& rStr) { return PropData::GetDebugString(pPropData, rStr).c_str(); }

}  // namespace

// ---- Finding a slot.

PropData* CZTObject::FindPropertyForExpectation(const CClassSpecification* pClass, int32_t nIndex) const {
  if (!KV_CHECK_NOT_NULL(m_lvObjDef)) return nullptr;
  const int32_t nPropertyID = m_lvObjDef->GetPropertyID(pClass, nIndex);
  if (nPropertyID < 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Couldn't find property for class expectation %s %d in %d %s",
           pClass ? pClass->GetClassName() : "(UNKNOWN)", nIndex, m_nObjectID, GetTypeNameCStr());
    return nullptr;
  }
  PropData* pPropData = GetProperty(nPropertyID);
  // Only a table whose IDs all name slots of this object may serve the fast path. Held shared: the
  // definition drops its tables when it leaves the object manager, possibly before this object.
  if (pPropData) m_spLastClassTable = m_lvObjDef->GetSharedClassSpecTable(pClass);
  return pPropData;
}

CKVString* CZTObject::GetInstPropName(const CClassSpecification* pClass, int32_t nIndex) const {
  const PropData* pSlot = GetProperty(pClass, nIndex);
  return pSlot ? pSlot->GetName() : nullptr;
}

PropData* CZTObject::GetProperty(int32_t nPropertyID) const {
  if (!KV_CHECK_AS(nPropertyID >= 0 && nPropertyID < GetNumProperties(),
                   "nPropertyID >= 0 && nPropertyID < GetNumProperties()"))
    return nullptr;
  return GetPropData(nPropertyID);
}

PropData* CZTObject::GetProperty(const char* szName) const {
  if (!KV_CHECK_HANDED_IN(szName)) return nullptr;
  CKeltorPool* pPool = GetPool();
  KeltorPtr<CKVString> lvStrPropName = pPool ? pPool->GetPropName(szName) : nullptr;
  if (!KV_CHECK_NOT_NULL(lvStrPropName)) return nullptr;
  return GetProperty(lvStrPropName.get());
}

// ---- Storage kind.

PropData* CZTObject::GetSafePropSingle(PropData* pPropData) const {
  if (!KV_CHECK_HANDED_IN(pPropData)) return nullptr;
  if (pPropData->IsVariable()) {
    CZTString strSlot;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Asked for property %s as a single storage from %d %s, but it wasn't single storage",
           SlotText(pPropData, strSlot), m_nObjectID, GetTypeNameCStr());
    return nullptr;
  }
  return pPropData;
}

PropData* CZTObject::GetSafePropSingle(const CClassSpecification* pClass, int32_t nIndex) const {
  return GetSafePropSingle(GetProperty(pClass, nIndex));
}

PropData* CZTObject::GetSafePropSingle(int32_t nPropertyID) const {
  return GetSafePropSingle(GetProperty(nPropertyID));
}

PropData* CZTObject::GetSafePropVar(PropData* pPropData) const {
  if (!KV_CHECK_HANDED_IN(pPropData)) return nullptr;
  if (!pPropData->IsVariable()) {
    CZTString strSlot;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Asked for property %s as a variable storage from %d %s, but it wasn't variable storage",
           SlotText(pPropData, strSlot), m_nObjectID, GetTypeNameCStr());
    return nullptr;
  }
  return pPropData;
}

int32_t CZTObject::GetVarPropSize(const CClassSpecification* pClass, int32_t nIndex) const {
  PropData* pPropData = GetProperty(pClass, nIndex);
  if (!KV_CHECK_NOT_NULL(pPropData) || !KV_CHECK(pPropData->IsVariable())) return 0;
  return pPropData->GetSize();
}

// ---- Values.

CKeltorValue* CZTObject::SafeGetPropertyValue(PropData* pPropData) const {
  if (!KV_CHECK_HANDED_IN(pPropData)) return nullptr;
  return pPropData->GetValue();
}

CKeltorValue* CZTObject::SafeGetPropertyValue(int32_t nPropertyID) const {
  return SafeGetPropertyValue(GetSafePropSingle(nPropertyID));
}

bool CZTObject::SafeSetPropertyValue(PropData* pPropData, CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(pPropData) || !KV_CHECK_HANDED_IN(lvValue)) return false;
  if (!pPropData->SetValue(lvValue)) {
    LogCheck("Call %s failed in %s", "pPropData->SetValue(lvValue)");
    return false;
  }
  return true;
}

bool CZTObject::SetPropDataValue(PropData* pPropData, CKeltorValue* lvValue) {
  if (!pPropData) return false;
  return pPropData->SetValue(lvValue ? lvValue : GetNullValue());
}

std::string CZTObject::GetStringPropValue(const CClassSpecification* pClass, int32_t nIndex) const {
  PropData* pPropData = GetSafePropSingle(pClass, nIndex);
  if (!KV_CHECK_NOT_NULL(pPropData)) return std::string();
  CKeltorValue* lvValue = pPropData->GetValue();
  if (const CKVString* lvString = KeltorCast<CKVString>(lvValue)) return lvString->GetChars();
  if (const CKVFile* lvFile = KeltorCast<CKVFile>(lvValue)) {
    const char* szPath = CKVString::CStr(lvFile->GetFullPath());
    return szPath ? szPath : "";
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Can't convert value %s into a string",
         CKeltorValue::SafeToDebugString(lvValue).c_str());
  return std::string();
}

bool CZTObject::SetStringPropValue(const CClassSpecification* pClass, int32_t nIndex, const std::string& strValue) {
  PropData* pPropData = GetSafePropSingle(pClass, nIndex);
  if (!KV_CHECK_NOT_NULL(pPropData) ||
      !KV_CHECK_AS(pPropData->IsValueType<CKVString>(), "pPropData->IsValueType<CKVString>()"))
    return false;
  KeltorPtr<CKVString> lvString = GetString(strValue.c_str());
  return pPropData->SetValue(lvString.get());
}

KeltorPtr<CKVString> CZTObject::SafeGetPropValueAsString(PropData* pPropData) const {
  if (!KV_CHECK_HANDED_IN(pPropData)) return nullptr;
  CZTString strValue;
  pPropData->GetValueAsString(strValue);
  KeltorPtr<CKVString> lvString = strValue.empty() ? nullptr : GetString(strValue.c_str());
  if (!lvString) {
    CZTString strSlot;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Can't get value of property %s as a string in %d %s.",
           SlotText(pPropData, strSlot), m_nObjectID, GetTypeNameCStr());
  }
  return lvString;
}

bool CZTObject::SafeSetPropValueFromString(PropData* pPropData, CKVString* lvStrValue) {
  if (!KV_CHECK_HANDED_IN(pPropData) || !KV_CHECK_HANDED_IN(lvStrValue)) return false;
  const char* szValue = CKVString::CStr(lvStrValue);
  if (!pPropData->SetValueAsString(szValue ? szValue : "")) {
    CZTString strSlot;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Can't set value of property %s as a string to '%s' in %d %s.",
           SlotText(pPropData, strSlot), szValue ? szValue : "", m_nObjectID, GetTypeNameCStr());
    return false;
  }
  return true;
}

// ---- Objects and definitions.

CZTObject* CZTObject::GetPropObject(PropData* pPropData) {
  if (!pPropData || pPropData->IsVariable()) return nullptr;
  return KeltorCast<CZTObject>(pPropData->GetValue());
}

CZTObject* CZTObject::GetPropObjectOfClass(PropData* pPropData, const CClassSpecification* lpObjSpec) const {
  if (!KV_CHECK_HANDED_IN(pPropData) || !KV_CHECK_HANDED_IN(lpObjSpec)) return nullptr;
  CZTObject* lvObject = GetPropObject(pPropData);
  if (!lvObject) return nullptr;
  if (ObjectImplementsClass(lvObject, lpObjSpec)) return lvObject;
  CZTString strSlot;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Object %d %s stored in %s of %d %s was expected to be a %s - %s",
         lvObject->GetObjectID(), lvObject->GetTypeNameCStr(), SlotText(pPropData, strSlot), m_nObjectID,
         GetTypeNameCStr(), lpObjSpec->GetTypeName(), lpObjSpec->GetClassName());
  return nullptr;
}

namespace {

// "Property %s was not of type "%s" in %d %s" unless the slot is declared of that type.
bool CheckDeclaredType(const CZTObject* lvOwner, const PropData* pPropData, const CKeltorTypeData* pTypeData,
                       const char* szTypeName, const zt::LogSite& site = zt::LogSite()) {
  if (pPropData->IsValueType(pTypeData)) return true;
  CZTString strSlot;
  if (g_LogSrc_Virizorave.Admits(ZT_LOG_ERROR))
    zt_Log(&g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Property %s was not of type \"%s\" in %d %s",
           SlotText(pPropData, strSlot), szTypeName, lvOwner->GetObjectID(), lvOwner->GetTypeNameCStr());
  return false;
}

}  // namespace

CKVObjectDef* CZTObject::GetPropObjectDef(PropData* pPropData) const {
  if (!KV_CHECK_HANDED_IN(pPropData)) return nullptr;
  if (!CheckDeclaredType(this, pPropData, CKVObjectDef::GetStaticTypeData(), "ObjectType")) return nullptr;
  return KeltorCast<CKVObjectDef>(pPropData->GetValue());
}

bool CZTObject::SetPropObjectDef(PropData* pPropData, CKVObjectDef* lvObjDef) {
  if (!KV_CHECK_HANDED_IN(pPropData)) return false;
  if (!CheckDeclaredType(this, pPropData, CKVObjectDef::GetStaticTypeData(), "ObjectType")) return false;
  return pPropData->SetValue(lvObjDef ? static_cast<CKeltorValue*>(lvObjDef) : GetNullValue());
}

// ---- Variable properties.

bool CZTObject::GetPropVarObjects(PropData* pPropData, std::vector<CZTObject*>& rListObjects) const {
  if (!KV_CHECK_HANDED_IN(pPropData) || !KV_CHECK_AS(pPropData->IsVariable(), "pPropData->IsVariable()")) return false;
  if (!CheckDeclaredType(this, pPropData, CZTObject::GetStaticTypeData(), "Object")) return false;
  const int32_t nUpperBound = pPropData->GetIndexUpperBound();
  for (int32_t nIndex = 0; nIndex < nUpperBound; ++nIndex) {
    if (!pPropData->IsValidIndex(nIndex)) continue;
    // The slot keeps the element alive after the temporary reference goes.
    if (CZTObject* lvObject = KeltorCast<CZTObject>(pPropData->GetIndexedValue(nIndex).get()))
      rListObjects.push_back(lvObject);
  }
  return true;
}

bool CZTObject::AddPropVarObject(PropData* pPropData, CZTObject* lvObject) {
  if (!KV_CHECK_HANDED_IN(pPropData) || !KV_CHECK_HANDED_IN(lvObject) ||
      !KV_CHECK_AS(pPropData->IsVariable(), "pPropData->IsVariable()"))
    return false;
  if (!CheckDeclaredType(this, pPropData, CZTObject::GetStaticTypeData(), "Object")) return false;
  if (pPropData->AddIndexedValue(lvObject) < 0) {
    CZTString strSlot;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to add object %d %s to property %s - %d %s",
           lvObject->GetObjectID(), lvObject->GetTypeNameCStr(), SlotText(pPropData, strSlot), m_nObjectID,
           GetTypeNameCStr());
    return false;
  }
  return true;
}

bool CZTObject::RemovePropVarObject(PropData* pPropData, CZTObject* lvObject) {
  if (!KV_CHECK_HANDED_IN(pPropData) || !KV_CHECK_HANDED_IN(lvObject) ||
      !KV_CHECK_AS(pPropData->IsVariable(), "pPropData->IsVariable()"))
    return false;
  if (!CheckDeclaredType(this, pPropData, CZTObject::GetStaticTypeData(), "Object")) return false;
  if (!pPropData->RemoveObject(lvObject)) {
    CZTString strSlot;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to remove object %d %s from property %s - %d %s",
           lvObject->GetObjectID(), lvObject->GetTypeNameCStr(), SlotText(pPropData, strSlot), m_nObjectID,
           GetTypeNameCStr());
    return false;
  }
  return true;
}

namespace {

int32_t AddIndexedValueReported(const CZTObject* lvOwner, PropData* pPropData, CKeltorValue* lvValue,
                                const zt::LogSite& site = zt::LogSite()) {
  const int32_t nNewIndex = pPropData->AddIndexedValue(lvValue);
  if (nNewIndex < 0 && g_LogSrc_Virizorave.Admits(ZT_LOG_ERROR)) {
    zt_Log(&g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Failed to add value: %s",
           CKeltorValue::SafeToDebugString(lvValue).c_str());
    const char* szName = CKVString::CStr(pPropData->GetName());
    zt_Log(&g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "To %s %d property '%s'", lvOwner->GetTypeNameCStr(),
           lvOwner->GetObjectID(), szName ? szName : "");
  }
  return nNewIndex;
}

}  // namespace

int32_t CZTObject::AddPropIndexedValue(CKVString* lvPropName, CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvPropName)) return -1;
  PropData* pPropData = GetProperty(lvPropName);
  if (!KV_CHECK_NOT_NULL(pPropData) || !KV_CHECK_AS(pPropData->IsVariable(), "pPropData->IsVariable()")) return -1;
  return AddIndexedValueReported(this, pPropData, lvValue);
}

int32_t CZTObject::AddPropIndexedValue(const CClassSpecification* pClass, int32_t nIndex, CKeltorValue* lvValue) {
  PropData* pPropData = GetProperty(pClass, nIndex);
  if (!KV_CHECK_NOT_NULL(pPropData) || !KV_CHECK_AS(pPropData->IsVariable(), "pPropData->IsVariable()")) return -1;
  return AddIndexedValueReported(this, pPropData, lvValue);
}

bool CZTObject::SetPropIndexedValue(CKVString* lvPropName, int32_t nIndex, CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvPropName)) return false;
  PropData* pPropData = GetProperty(lvPropName);
  if (!KV_CHECK_NOT_NULL(pPropData)) return false;
  return pPropData->SetIndexedValue(nIndex, lvValue);
}
