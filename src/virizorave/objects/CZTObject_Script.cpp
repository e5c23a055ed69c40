// The object as a script value: its property list of slots and pseudo-properties, its instance
// properties, conversion, restriction and the builtin methods of "Object".
#include <cstring>

#include "virizorave/callables/CKVBoundMethod.h"
#include "virizorave/callables/CKVBoundQuery.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVError.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/KeltorConvertArgs.h"
#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/objects/CKVGORefBase.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/objects/PropData.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {

// "parent" and "isZombie" are not slots; names are interned, so the pool's name is the name.
bool IsPseudoProperty(CKeltorPool* pPool, CKVString* lvPropName, const char* szName) {
  return pPool && pPool->GetPropName(szName).get() == lvPropName;
}

// What a failed argument conversion says: an error value's message.
const char* FailureText(const CKeltorValue* lvFailure) {
  const CKVError* lvError = KeltorCast<CKVError>(lvFailure);
  return lvError ? CKVString::CStr(lvError->GetMessage()) : "NULL VALUE";
}

}  // namespace

// ---- PropList.

bool CZTObject::MayPropDispatchImpl(CKVString* lvPropName) {
  if (!KV_CHECK_HANDED_IN(lvPropName)) return false;
  CKeltorPool* pPool = GetPool();
  if (IsPseudoProperty(pPool, lvPropName, "parent") || IsPseudoProperty(pPool, lvPropName, "isZombie")) return true;
  return GetProperty(lvPropName) != nullptr;
}

CDispatcher* CZTObject::GetPropDispatcherImpl(CKVString* lvPropName, void* /*pvArg*/) {
  if (!KV_CHECK_HANDED_IN(lvPropName)) return nullptr;
  CKeltorPool* pPool = GetPool();
  // The object itself announces changes of its pseudo-properties.
  if (IsPseudoProperty(pPool, lvPropName, "parent") || IsPseudoProperty(pPool, lvPropName, "isZombie")) return this;
  return GetProperty(lvPropName);
}

KeltorValuePtr CZTObject::GetPropValueImpl(CKVString* lvPropName) {
  if (!KV_CHECK_HANDED_IN(lvPropName)) return nullptr;
  CKeltorPool* pPool = GetPool();
  if (IsPseudoProperty(pPool, lvPropName, "parent")) {
    CZTObject* lvParent = GetParent();
    return KeltorValuePtr(lvParent ? static_cast<CKeltorValue*>(lvParent) : GetNullValue());
  }
  if (IsPseudoProperty(pPool, lvPropName, "isZombie")) return KeltorValuePtr(GetBoolValue(IsZombie()));
  PropData* pPropData = GetProperty(lvPropName);
  return pPropData ? KeltorValuePtr(pPropData->GetValue()) : nullptr;
}

bool CZTObject::SetPropValueImpl(CKVString* lvPropName, CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvPropName) || !KV_CHECK_HANDED_IN(lvValue)) return false;
  // The parent changes only by storing the object in a property: the pseudo-properties have no slot.
  PropData* pPropData = GetProperty(lvPropName);
  if (!KV_CHECK_NOT_NULL(pPropData)) return false;
  return pPropData->SetValue(lvValue);
}

bool CZTObject::AddPropValueImpl(CKVString* /*lvPropName*/, CKeltorValue* /*lvValue*/) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Cannot add object properties in %s.", ToSafeDebugCStr());
  return false;
}

bool CZTObject::RemovePropValueImpl(CKVString* /*lvPropName*/) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Cannot remove object properties in %s.", ToSafeDebugCStr());
  return false;
}

// ---- Instance properties.

KeltorPtr<CKeltorValue> CZTObject::GetInstancePropValue(CKVString* lvPropName) {
  if (!KV_CHECK_HANDED_IN(lvPropName)) return nullptr;
  if (HasPropValueImpl(lvPropName)) return GetPropValueImpl(lvPropName);
  if (m_lvInstanceProperties && m_lvInstanceProperties->HasPropValueImpl(lvPropName))
    return m_lvInstanceProperties->GetPropValueImpl(lvPropName);
  if (!KV_CHECK_NOT_NULL_AS(m_lvObjDef, "lvObjectDef")) return nullptr;

  // Seam: the definition that holds a builtin also gives its module value as the bound form's
  // variable name space once definitions carry module values.
  KeltorValuePtr lvValue;
  for (CKVObjectDef* lvDef = m_lvObjDef.get(); lvDef && !lvValue; lvDef = lvDef->GetSuperTypeDef())
    lvValue = KeltorValuePtr(lvDef->GetBuiltinProperty(lvPropName));
  if (!lvValue) {
    KeltorPtr<CKVType> lvType(GetType());
    if (!KV_CHECK_NOT_NULL(lvType)) return nullptr;
    lvValue = lvType->GetBuiltinPropValue(lvPropName);
    if (!lvValue) return nullptr;
  }
  KeltorValuePtr lvInstanceValue = GetInstanceValue(lvValue.get(), nullptr);
  if (!KV_CHECK_NOT_NULL(lvInstanceValue)) return nullptr;
  if (!m_lvInstanceProperties) {
    m_lvInstanceProperties = CKVPropList::Create(GetPool(), nullptr);
    if (!m_lvInstanceProperties) {
      LogCheck("Creation of %s failed in %s", "m_lvInstanceProperties");
      return nullptr;
    }
  }
  // Kept, so that a method is bound once and stays the same value for the object's lifetime.
  if (!m_lvInstanceProperties->SetPropValueImpl(lvPropName, lvInstanceValue.get())) {
    LogCheck("Call %s failed in %s", "m_lvInstanceProperties->SetPropValue(lvPropName, lvInstanceValue.get())");
    return nullptr;
  }
  KeepSelfBoundForm(lvInstanceValue.get());
  return lvInstanceValue;
}

void CZTObject::KeepSelfBoundForm(CKeltorValue* lvInstanceValue) {
  const CKVBoundMethod* lvMethod = KeltorCast<CKVBoundMethod>(lvInstanceValue);
  const CKVBoundQuery* lvQuery = KeltorCast<CKVBoundQuery>(lvInstanceValue);
  if ((lvMethod ? lvMethod->GetSelf() : lvQuery ? lvQuery->GetSelf() : nullptr) != this) return;
  m_vecSelfBoundForms.push_back(lvInstanceValue);
  // The caller holds this object, so this never ends it.
  Release();
}

void CZTObject::DetachSelfBoundForms() {
  // Runs while the object is being destroyed: the forms' releases of it are not counted any more.
  for (CKeltorValue* lvForm : m_vecSelfBoundForms)
    if (lvForm->DataGetRefCount() > 1) lvForm->DestroyValue();
  m_vecSelfBoundForms.clear();
  m_lvInstanceProperties = nullptr;
}

bool CZTObject::AddInstancePropValue(CKVString* lvPropName, CKeltorValue* lvValue, CKeltorValue* lvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(lvPropName) || !KV_CHECK_HANDED_IN(lvValue) || !KV_CHECK_HANDED_IN(lvVarNameSpace))
    return false;
  KeltorValuePtr lvInstanceValue = GetInstanceValue(lvValue, lvVarNameSpace);
  if (!KV_CHECK_NOT_NULL(lvInstanceValue)) return false;
  if (!m_lvInstanceProperties) {
    m_lvInstanceProperties = CKVPropList::Create(GetPool(), nullptr);
    if (!m_lvInstanceProperties) {
      LogCheck("Creation of %s failed in %s", "m_lvInstanceProperties");
      return false;
    }
  }
  if (!m_lvInstanceProperties->AddPropValueImpl(lvPropName, lvInstanceValue.get())) {
    LogCheck("Call %s failed in %s", "m_lvInstanceProperties->AddPropValue(lvPropName, lvInstanceValue.get())");
    return false;
  }
  KeepSelfBoundForm(lvInstanceValue.get());
  return true;
}

// ---- Conversion and restriction.

KeltorValuePtr CZTObject::ConvertToImpl(CKVType* /*lvType*/, CKeltorValue* /*lvRestriction*/) {
  return KeltorValuePtr(GetNotImplementedValue());
}

KeltorValuePtr CZTObject::ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* /*lvRestriction*/) {
  if (!lvValue) return nullptr;
  if (KeltorCast<CKVGORefBase>(lvValue)) return KeltorValuePtr(lvValue);
  return KeltorValuePtr(lvValue->GetNotImplementedValue());
}

KeltorValuePtr CZTObject::GetDefaultRestrictionTypeImpl(CKeltorPool* pPool) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  return KeltorValuePtr(pPool->GetRegisteredType<CKVObjectDef>());
}

bool CZTObject::MeetsRestrictionImpl(CKeltorValue* lvRestriction) {
  if (const CKVObjectDef* lvRestrictionDef = KeltorCast<CKVObjectDef>(lvRestriction))
    return m_lvObjDef && m_lvObjDef->IsDerivedFrom(lvRestrictionDef);
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Called with restriction value %s of invalid type.",
         CKeltorValue::SafeToDebugString(lvRestriction).c_str());
  return false;
}

// ---- Builtin methods.

KeltorPtr<CKeltorValue> CZTObject_BuiltinMethod_OutputDebugInfo(CKeltorPool* pPool, CKeltorValue* lvSelf,
                                                                 const CKeltorArray& rArgs) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!lvSelf) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Usage: object.outputDebugInfo() - called on NULL self value.");
    return KeltorValuePtr(pPool->GetNotImplemented());
  }
  CZTObject* lvObject = KeltorCast<CZTObject>(lvSelf);
  if (!lvObject) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Usage: object.outputDebugInfo() - called with non-object self value %s.",
           lvSelf->ToSafeDebugCStr());
    return KeltorValuePtr(pPool->GetNotImplemented());
  }
  if (rArgs.GetSize() != 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Usage: object.outputDebugInfo() - called with %d args on %s.",
           rArgs.GetSize(), lvSelf->ToSafeDebugCStr());
    return KeltorValuePtr(pPool->GetNotImplemented());
  }
  lvObject->OutputDebugInfo();
  return KeltorValuePtr(pPool->GetNull());
}

KeltorValuePtr CZTObject::BuiltinMethod_createCopy(const CKeltorArray& rArgs) {
  if (rArgs.GetSize() != 0) return CreateErrorF("Expected no arguments.  %d were passed in.", rArgs.GetSize());
  return CreateCopy();
}

KeltorValuePtr CZTObject::BuiltinMethod_clearQuery(const CKeltorArray& rArgs) {
  // One argument converted by hand: the variadic converter instantiated for a string target would
  // be the same symbol as another file's instantiation that finds a string converter of its own.
  KeltorPtr<CKVString> lvPropName;
  KeltorValuePtr lvConvertResult = rArgs.GetSize() != 1 ? keltor::CountMismatch(GetPool(), rArgs.GetSize(), 1)
                                                        : KV_ConvertArg(rArgs[0].get(), lvPropName);
  if (KeltorIsFailure(lvConvertResult)) {
    LogErrorIn("lvConvertResult", FailureText(lvConvertResult.get()));
    return lvConvertResult;
  }
  PropData* pPropData = GetProperty(lvPropName.get());
  if (!KV_CHECK_NOT_NULL(pPropData)) return nullptr;
  if (!pPropData->ClearQuery()) {
    LogCheck("Call %s failed in %s", "pPropData->ClearQuery()");
    return nullptr;
  }
  return KeltorValuePtr(GetNullValue());
}
