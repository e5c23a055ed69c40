#include "virizorave/objects/CKVObjectRef.h"

#include <charconv>
#include <cstring>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorRestrictableInterface.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLogSources.h"

const CKeltorTypeData* CKVObjectRef::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVObjectRef> s_typeData("ObjectRef", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVObjectRef::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorRestrictableImpl<CKVObjectRef>>();
  return lvType;
}

KeltorValuePtr CKVObjectRef::GetDefaultRestrictionTypeImpl(CKeltorPool* pPool) {
  return pPool ? KeltorValuePtr(pPool->GetRegisteredType<CKVObjectDef>()) : nullptr;
}

bool CKVObjectRef::IsRefString(CKVString* lvStrRef) {
  if (!ZT_CHECK_NOT_NULL(lvStrRef)) return false;
  return lvStrRef->GetLength() > 1 && *lvStrRef->CStr() == s_cPrefix;
}

KeltorPtr<CKVObjectRef> CKVObjectRef::Create(CKeltorPool* pPool, CKVString* lvStrRef) {
  if (!ZT_CHECK_HANDED_IN(pPool) || !ZT_CHECK_HANDED_IN(lvStrRef)) return nullptr;
  if (!ZT_CHECK(lvStrRef->GetLength() > 1)) return nullptr;
  if (!ZT_CHECK(*lvStrRef->CStr() == s_cPrefix)) return nullptr;
  KeltorPtr<CKVObjectRef> lvValue = KV_NEW_POOL_VALUE(CKVObjectRef, pPool);
  if (!lvValue) {
    zt_LogCreationFailed("lvValue");
    return nullptr;
  }
  lvValue->m_lvStrID = pPool->GetString(lvStrRef->CStr() + 1);
  if (!lvValue->m_lvStrID) {
    zt_LogCreationFailed("lvValue->m_lvStrID");
    return nullptr;
  }
  return lvValue;
}

KeltorPtr<CKVString> CKVObjectRef::CreateRefString(CKeltorPool* pPool, CZTObject* lvObject, int32_t nID) {
  if (!ZT_CHECK_HANDED_IN(pPool) || !ZT_CHECK_HANDED_IN(lvObject)) return nullptr;
  if (nID < 0) nID = lvObject->GetObjectID();
  return CKVString::Format(pPool, "%c%s/%d", s_cPrefix, lvObject->GetTypeNameCStr(), nID);
}

KeltorPtr<CKVString> CKVObjectRef::CreateIDString(CKeltorPool* pPool, CZTObject* lvObject, int32_t nID) {
  if (!ZT_CHECK_HANDED_IN(pPool) || !ZT_CHECK_HANDED_IN(lvObject)) return nullptr;
  if (nID < 0) nID = lvObject->GetObjectID();
  return CKVString::Format(pPool, "%s/%d", lvObject->GetTypeNameCStr(), nID);
}

int32_t CKVObjectRef::GetIDFromString(CKVString* lvStrRef) {
  if (!ZT_CHECK_HANDED_IN(lvStrRef)) return -1;
  const char* szText = lvStrRef->CStr();
  const char* szEnd = szText + lvStrRef->GetLength();
  const char* szSlash = static_cast<const char*>(std::memchr(szText, '/', static_cast<std::size_t>(szEnd - szText)));
  if (szSlash) {
    const char* szNumber = szSlash + 1;
    // from_chars takes a minus sign but not a plus sign; neither may stand alone.
    if (szNumber < szEnd && *szNumber == '+' && szNumber + 1 < szEnd && szNumber[1] != '-') ++szNumber;
    int32_t nID = -1;
    const auto [pStop, ec] = std::from_chars(szNumber, szEnd, nID);
    if (ec == std::errc() && pStop == szEnd) return nID;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Couldn't extract ID from '%s'", szText);
  return -1;
}

CZTString CKVObjectRef::ToDebugString() const {
  return StringPrintf("[%s id=%s]", GetTypeNameCStr(this), m_lvStrID ? m_lvStrID->CStr() : "(null)");
}

void CKVObjectRef::DestroyValue() { m_lvStrID = nullptr; }
