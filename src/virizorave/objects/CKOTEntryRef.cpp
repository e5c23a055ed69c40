#include "virizorave/objects/CKOTEntryRef.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/objects/CClassExpectations.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CKVPropDef.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"

namespace {

KeltorPtr<CKVPropDef> PropDefByName(CKVObjectDef* lvKeyedObjectDef, const char* szPropName) {
  if (!szPropName) return nullptr;
  KeltorPtr<CKVString> lvPropName = lvKeyedObjectDef->GetPool()->GetPropName(szPropName);
  return KeltorPtr<CKVPropDef>(lvKeyedObjectDef->GetPropDef(lvPropName.get()));
}

}  // namespace

KeltorValuePtr CKOTEntryRef::CreateKeyValue(CKVPropDef* lvKeyPropDef, CKeltorValue* lvValue) {
  if (!ZT_CHECK_HANDED_IN(lvKeyPropDef) || !ZT_CHECK_HANDED_IN(lvValue)) return nullptr;
  CKVType* lvKeyType = lvKeyPropDef->GetValueType();
  if (!lvKeyType) return KeltorValuePtr(lvValue);
  KeltorValuePtr lvConvertedValue = lvValue->ConvertTo(lvKeyType, lvKeyPropDef->GetRestriction());
  if (!ZT_CHECK_NOT_NULL(lvConvertedValue)) return nullptr;
  // No conversion exists: the table compares the value as it is.
  if (lvConvertedValue.get() == lvValue->GetNotImplementedValue()) return KeltorValuePtr(lvValue);
  return lvConvertedValue;
}

bool CKOTEntryRef::SetKeyValue(int32_t nKeyIndex, CKVPropDef* lvKeyPropDef, CKeltorValue* lvInputValue) {
  const int32_t nKeyCount = GetKeyCount();
  if (!ZT_CHECK(nKeyIndex < nKeyCount)) return false;
  // A negative index would write in front of the arrays.
  if (!ZT_CHECK(nKeyIndex >= 0)) return false;
  KeltorPtr<CKVPropDef>* arrKeyPropDefs = GetKeyPropDefs();
  KeltorValuePtr* arrKeyValues = GetKeyValues();
  if (!ZT_CHECK_NOT_NULL(arrKeyPropDefs) || !ZT_CHECK_NOT_NULL(arrKeyValues)) return false;
  if (!ZT_CHECK_HANDED_IN(lvKeyPropDef) || !ZT_CHECK_HANDED_IN(lvInputValue)) return false;
  KeltorValuePtr lvValue = CreateKeyValue(lvKeyPropDef, lvInputValue);
  if (!lvValue) {
    zt_LogCreationFailed("lvValue");
    return false;
  }
  arrKeyPropDefs[nKeyIndex] = lvKeyPropDef;
  arrKeyValues[nKeyIndex] = std::move(lvValue);
  return true;
}

KeltorPtr<CKVPropDef> CKOTEntryRef::GetPropDef(CKeltorPool* pPool, const CClassSpecification* pKeyedObjectSpec) {
  if (!ZT_CHECK_HANDED_IN(pPool) || !ZT_CHECK_HANDED_IN(pKeyedObjectSpec)) return nullptr;
  CKVObjectDef* lvKeyedObjectDef = pKeyedObjectSpec->GetObjectDef(pPool);
  if (!ZT_CHECK_NOT_NULL(lvKeyedObjectDef)) return nullptr;
  // A keyed object's native class declares its key as expected property 0.
  const int32_t nPropID = lvKeyedObjectDef->GetPropertyID(pKeyedObjectSpec, 0);
  if (nPropID < 0) return nullptr;
  return KeltorPtr<CKVPropDef>(lvKeyedObjectDef->GetPropDef(nPropID));
}

KeltorPtr<CKVPropDef> CKOTEntryRef::GetPropDef(CKeltorPool* pPool, const CClassSpecification* pKeyedObjectSpec,
                                               const char* szPropName) {
  if (!ZT_CHECK_HANDED_IN(pKeyedObjectSpec)) return nullptr;
  CKVObjectDef* lvKeyedObjectDef = pKeyedObjectSpec->GetObjectDef(pPool);
  if (!ZT_CHECK_NOT_NULL(lvKeyedObjectDef)) return nullptr;
  return PropDefByName(lvKeyedObjectDef, szPropName);
}

KeltorPtr<CKVPropDef> CKOTEntryRef::GetPropDef(CKVObjectDef* lvKeyedObjectDef, const char* szPropName) {
  if (!ZT_CHECK_HANDED_IN(lvKeyedObjectDef)) return nullptr;
  return PropDefByName(lvKeyedObjectDef, szPropName);
}
