#include "virizorave/objects/PropData.h"

#include <atomic>
#include <cstdio>

#include "virizorave/containers/CKVIndexedSetForProperty.h"
#include "virizorave/containers/CKVIterIndexedContainer.h"
#include "virizorave/containers/CKVIterSingleValue.h"
#include "virizorave/containers/KeltorMessages_IndexedContainers.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVError.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorRestrictableInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/io/CReplicator.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/objects/CKVPropDef.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/query/CKVQueryTargetForPropSingle.h"
#include "virizorave/query/CKVQueryTargetForPropVar.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {

// Process-wide: slots live in every pool, each on its own thread.
std::atomic<int32_t> s_nNumLiveSlots{0};

const CModuleID& EmptyModuleID() {
  static const CModuleID s_objEmpty;
  return s_objEmpty;
}

// "ERROR (<expression>): <the failure's text>" on "Keltor Verification".
void LogErrorValue(const char* szExpr, const CKeltorValue* lvFailure, const zt::LogSite& site = zt::LogSite()) {
  if (!GetVerificationLogSource().Admits(ZT_LOG_ERROR)) return;
  CZTString strText = "NULL VALUE";
  if (const CKVError* lvError = KeltorCast<CKVError>(lvFailure)) {
    const char* szMessage = CKVString::CStr(lvError->GetMessage());
    strText = szMessage ? szMessage : "";
  } else if (lvFailure) {
    strText = CKeltorValue::SafeToDebugString(lvFailure);
  }
  zt_Log(&g_LogSrc_KeltorVerification, ZT_LOG_ERROR, site, "ERROR (%s): %s", szExpr, strText.c_str());
}

}  // namespace

PropData::PropData() { s_nNumLiveSlots.fetch_add(1, std::memory_order_relaxed); }

PropData::~PropData() {
  s_nNumLiveSlots.fetch_sub(1, std::memory_order_relaxed);
  if (m_lvQueryTarget) m_lvQueryTarget->ClearPropData();
  m_lvQueryTarget = nullptr;
  m_lvValue = nullptr;
}

int32_t PropData::GetNumLiveSlots() { return s_nNumLiveSlots.load(std::memory_order_relaxed); }

// ---- Life and identity.

bool PropData::Init(CZTObject* pOwner, CKVPropDef* lvPropDef) {
  if (!ZT_CHECK_HANDED_IN(pOwner) || !ZT_CHECK_HANDED_IN(lvPropDef)) return false;
  m_lvOwner = pOwner;
  m_lvPropDef = lvPropDef;
  CKeltorPool* pPool = pOwner->GetPool();
  if (!ZT_CHECK_NOT_NULL(pPool)) return false;
  m_nFlags = 0;
  if (lvPropDef->IsVariable()) {
    m_nFlags |= FLAG_VARIABLE;
    m_lvValue = CKVIndexedSetForProperty::Create(pPool, this);
    if (!m_lvValue) {
      zt_LogCreationFailed("m_lvValue");
      return false;
    }
  } else {
    if (CKVType* lvType = lvPropDef->GetValueType()) {
      KeltorPtr<CKeltorValue> lvDefaultValue = lvType->GetDefaultValue(lvPropDef->GetRestriction());
      if (!ZT_CHECK_NOT_NULL(lvDefaultValue)) return false;
      m_lvValue = std::move(lvDefaultValue);
    } else {
      m_lvValue = KeltorPtr<CKeltorValue>(pPool->GetNull());
    }
    m_nFlags |= FLAG_FROM_DEF;
  }
  if (lvPropDef->StoresChildren()) m_nFlags |= FLAG_STORES_CHILDREN;
  if (lvPropDef->GetRestriction()) m_nFlags |= FLAG_RESTRICTED;
  return true;
}

CKeltorPool* PropData::GetPool() const { return m_lvOwner ? m_lvOwner->GetPool() : nullptr; }

const CModuleID& PropData::GetModuleID() const { return m_lvOwner ? m_lvOwner->GetFromModuleID() : EmptyModuleID(); }

CNameSpace* PropData::GetNameSpace() const { return m_lvOwner ? m_lvOwner->GetFromModuleID().GetNameSpace() : nullptr; }

int32_t PropData::GetPropertyID() const { return m_lvPropDef ? m_lvPropDef->GetPropID() : -1; }

CKVString* PropData::GetName() const { return m_lvPropDef ? m_lvPropDef->GetName() : nullptr; }

CKVType* PropData::GetValueType() const { return m_lvPropDef ? m_lvPropDef->GetValueType() : nullptr; }

bool PropData::IsValueType(const CKeltorTypeData* pTypeData) const {
  const CKVType* lvType = GetValueType();
  return lvType && lvType->GetObjTypeData() == pTypeData;
}

CKeltorValue* PropData::GetPropDefData() const { return m_lvPropDef ? m_lvPropDef->GetRestriction() : nullptr; }

CZTString& PropData::GetDebugString(CZTString& rStrOut) const { return GetDebugString(this, rStrOut); }

CZTString& PropData::GetDebugString(const PropData* pSlot, CZTString& rStrOut) {
  char szText[512];
  if (!pSlot) {
    std::snprintf(szText, sizeof(szText), "[PropData (null)]");
  } else if (!pSlot->m_lvOwner) {
    std::snprintf(szText, sizeof(szText), "[PropData " KV_PTR_FMT "]", KV_PTR_ARG(pSlot));
  } else {
    const char* szName = CKVString::CStr(pSlot->GetName());
    std::snprintf(szText, sizeof(szText), "[PropData for %s#%d, property '%s']", pSlot->m_lvOwner->GetTypeNameCStr(),
                  pSlot->m_lvOwner->GetObjectID(), szName ? szName : "(null)");
  }
  rStrOut = szText;
  return rStrOut;
}

bool PropData::MarkFromDef() {
  if (!ZT_CHECK(!IsVariable())) return false;
  m_nFlags |= FLAG_FROM_DEF;
  return true;
}

bool PropData::MarkNotFromDef() {
  if (!ZT_CHECK(!IsVariable())) return false;
  m_nFlags &= static_cast<uint8_t>(~FLAG_FROM_DEF);
  return true;
}

bool PropData::DetachFromOwner() {
  ClearProperty();
  if (IsVariable()) {
    CKVIndexedSetForProperty* lvValue = GetStorage();
    if (!ZT_CHECK_NOT_NULL(lvValue)) return false;
    lvValue->DetachFromOwner();
  } else if (CZTObject* lvObject = KeltorCast<CZTObject>(m_lvValue.get())) {
    DetachChild(lvObject);
  }
  StopSendingAllMessages();
  m_lvValue = nullptr;
  return true;
}

KeltorPtr<CKeltorValue> PropData::GetIterator() {
  CKeltorPool* pPool = GetPool();
  if (!ZT_CHECK_NOT_NULL(pPool) || !ZT_CHECK_NOT_NULL(m_lvValue)) return nullptr;
  if (IsVariable()) return CKVIterIndexedContainer::Create(pPool, m_lvValue.get());
  return CKVIterSingleValue::Create(pPool, m_lvValue.get());
}

void PropData::DumpPropStats() {
  if (!g_LogSrc_Virizorave.Admits(ZT_LOG_INFO)) return;
  const int32_t nSlots = GetNumLiveSlots();
  const int32_t nSlotSize = static_cast<int32_t>(sizeof(PropData));
  const int32_t nSets = CKVIndexedSetForProperty::GetNumLiveSets();
  const int32_t nExtraSize = static_cast<int32_t>(sizeof(CKVIndexedSetForProperty) - sizeof(CKVIndexedSet));
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "property stats:");
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "PropData: %d x %d bytes = %d", nSlots, nSlotSize, nSlots * nSlotSize);
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "VarExtras: %d x %d bytes = %d", nSets, nExtraSize, nSets * nExtraSize);
}

// ---- Values of a single slot.

KeltorPtr<CKeltorValue> PropData::RestrictValue(CKeltorValue* lvInputValue) {
  if (!ZT_CHECK_HANDED_IN(lvInputValue)) return nullptr;
  if (lvInputValue->IsNull()) return KeltorPtr<CKeltorValue>(lvInputValue);
  CKeltorValue* lvRestriction = IsRestricted() ? GetPropDefData() : nullptr;
  KeltorPtr<CKeltorValue> lvValue(lvInputValue);
  if (CKVType* lvType = GetValueType()) {
    KeltorPtr<CKeltorValue> lvConvertedValue = lvInputValue->ConvertTo(lvType, lvRestriction);
    if (!ZT_CHECK_NOT_NULL(lvConvertedValue)) return nullptr;
    if (!lvConvertedValue->IsNotImplemented()) {
      lvValue = std::move(lvConvertedValue);
    } else {
      CKVType* lvInputType = lvInputValue->GetType();
      CZTString strSlot;
      GetDebugString(strSlot);
      if (!lvInputType || !lvInputType->Implements<CKeltorValueStringInterface>() ||
          !lvType->Implements<CKeltorValueStringInterface>()) {
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s cannot be converted to an instance of %s in %s",
               lvInputValue->ToSafeDebugCStr(), lvType->ToSafeDebugCStr(), strSlot.c_str());
        return nullptr;
      }
      CParseContext context(GetPool());
      const CZTObject* lvInputObject = KeltorCast<CZTObject>(lvInputValue);
      context.m_objModuleID = lvInputObject ? lvInputObject->GetFromModuleID() : GetModuleID();
      context.m_nMode = 3;
      context.m_lvValueRestriction = KeltorPtr<CKeltorValue>(lvRestriction);
      KeltorPtr<CKVString> lvStrValue = keltor::ToValueString(lvInputValue, context);
      if (!lvStrValue) {
        zt_LogCreationFailed("lvStrValue");
        return nullptr;
      }
      KeltorPtr<CKeltorValue> lvNewValue = lvType->FromValueString(context, lvStrValue.get());
      if (KeltorIsFailure(lvNewValue)) {
        LogErrorValue("lvNewValue", lvNewValue.get());
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s cannot be converted to an instance of %s in %s",
               lvInputValue->ToSafeDebugCStr(), lvType->ToSafeDebugCStr(), strSlot.c_str());
        return nullptr;
      }
      lvValue = std::move(lvNewValue);
    }
  }
  if (lvRestriction && !keltor::MeetsRestriction(lvValue.get(), lvRestriction))
    return KeltorPtr<CKeltorValue>(GetPool()->GetNotImplemented());
  return lvValue;
}

bool PropData::SetValue(CKeltorValue* lvInputValue) {
  if (!ZT_CHECK_HANDED_IN(lvInputValue)) return false;
  if (IsVariable()) {
    CZTString strSlot;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Tried to set value to %s in property %s that only holds variable storages.",
           lvInputValue->ToSafeDebugCStr(), GetDebugString(strSlot).c_str());
    return false;
  }
  KeltorPtr<CKeltorValue> lvValue = RestrictValue(lvInputValue);
  if (lvValue && lvValue->IsNotImplemented()) {
    // The value was dropped; a caller told it was stored would go on with a value the slot
    // does not hold.
    CZTString strSlot;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_WARN, "%s doesn't meet the restriction of %s", lvInputValue->ToSafeDebugCStr(),
           GetDebugString(strSlot).c_str());
    return false;
  }
  if (KeltorIsFailure(lvValue)) {
    LogErrorValue("lvValue", lvValue.get());
    return false;
  }
  CKeltorValue* lvCurrent = m_lvValue.get();
  if (lvCurrent && lvCurrent->IsInstanceOfTypeData(lvValue->GetTypeData()) &&
      lvValue->IsInstanceOfTypeData(lvCurrent->GetTypeData()) && lvCurrent->Equals(lvValue.get()))
    return true;

  KeltorPtr<CKeltorValue> lvRemembered = m_lvValue;
  if (StoresChildren()) {
    if (CZTObject* lvNewObject = KeltorCast<CZTObject>(lvValue.get())) {
      if (!AttachChild(lvNewObject)) {
        zt_LogCallFailed("AttachChild(lvNewObject)");
        return false;
      }
    }
  }
  if (m_lvValue.get() != lvRemembered.get()) LogRecursiveChange();
  KeltorPtr<CKeltorValue> lvOldValue = m_lvValue;
  CZTObject* lvOldObject = KeltorCast<CZTObject>(lvOldValue.get());
  m_lvValue = lvValue;
  if (!m_lvQueryTarget && !MarkNotFromDef()) {
    zt_LogCallFailed("MarkNotFromDef()");
    return false;
  }
  if (HasMsgTargets()) {
    CZTObject* lvOwner = m_lvOwner;
    if (!ZT_CHECK_NOT_NULL(lvOwner)) return false;
    CKMsg_PropValueChanged msg(lvOwner, GetName(), lvOldValue.get(), lvValue.get());
    if (!DispatchMessageA(&msg)) {
      CZTString strSlot;
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to send message for property changing from %s to %s in %s",
             CKeltorValue::ToSafeDebugCStr(lvOldValue.get()), lvValue->ToSafeDebugCStr(),
             GetDebugString(strSlot).c_str());
      return false;
    }
  }
  if (lvOldObject && !DetachChild(lvOldObject)) {
    zt_LogCallFailed("DetachChild(lvOldObject)");
    return false;
  }
  return true;
}

void PropData::LogRecursiveChange() const {
  if (!ZT_CHECK_NOT_NULL(m_lvOwner) || !ZT_CHECK_NOT_NULL(m_lvPropDef)) return;
  const char* szName = CKVString::CStr(GetName());
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_WARN, "%s %d %s changed recursively.", m_lvOwner->GetTypeNameCStr(),
         m_lvOwner->GetObjectID(), szName ? szName : "(null)");
}

bool PropData::PopulateValue(int32_t eOrigin, CKeltorValue* lvInputValue) {
  if (!ZT_CHECK_HANDED_IN(lvInputValue)) return false;
  if (IsVariable()) {
    CKVIndexedSetForProperty* lvValue = GetStorage();
    if (!ZT_CHECK_NOT_NULL(lvValue)) return false;
    if (!lvValue->PopulateValue(eOrigin, lvInputValue)) {
      zt_LogCallFailed("lvValue->PopulateValue(eOrigin, lvInputValue)");
      return false;
    }
    return true;
  }
  if (!ClearProperty()) {
    zt_LogCallFailed("ClearProperty()");
    return false;
  }
  if (!SetValue(lvInputValue)) {
    zt_LogCallFailed("SetValue(lvInputValue)");
    return false;
  }
  if (eOrigin == 0 && !MarkFromDef()) {
    zt_LogCallFailed("MarkFromDef()");
    return false;
  }
  return true;
}

bool PropData::Clear() {
  if (IsVariable()) {
    CKVIndexedSetForProperty* lvValue = GetStorage();
    if (!ZT_CHECK_NOT_NULL(lvValue)) return false;
    return lvValue->ClearImpl();
  }
  if (!ZT_CHECK_NOT_NULL(m_lvValue) || !ZT_CHECK_NOT_NULL(m_lvOwner)) return false;
  if (!m_lvQueryTarget) return SetValue(m_lvOwner->GetPool()->GetNull());
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to clear property that was being filled in by a query:");
  m_lvOwner->OutputPropDebugInfo(m_lvPropDef);
  return false;
}

bool PropData::IsValueNull() const {
  if (!ZT_CHECK_NOT_NULL(m_lvValue)) return false;
  return m_lvValue->IsNull();
}

CKeltorValue* PropData::NotImplemented() const {
  if (!ZT_CHECK_NOT_NULL(m_lvOwner)) return nullptr;
  return m_lvOwner->GetNotImplementedValue();
}

CZTString& PropData::GetValueAsString(CZTString& rStrOut) const {
  rStrOut = "";
  if (!ZT_CHECK_NOT_NULL(m_lvOwner) || !ZT_CHECK_NOT_NULL(m_lvValue)) return rStrOut;
  CParseContext context(GetPool());
  context.m_objModuleID = GetModuleID();
  context.m_nMode = 3;
  if (IsRestricted()) context.m_lvValueRestriction = KeltorPtr<CKeltorValue>(GetPropDefData());
  KeltorPtr<CKVString> lvString = keltor::ToValueString(m_lvValue.get(), context);
  if (const char* szText = CKVString::CStr(lvString.get())) rStrOut = szText;
  return rStrOut;
}

bool PropData::SetValueAsString(const char* szValue) {
  CKVType* lvType = GetValueType();
  if (!ZT_CHECK_NOT_NULL(lvType) || !ZT_CHECK_NOT_NULL(m_lvOwner)) return false;
  CKeltorPool* pPool = GetPool();
  CParseContext context(pPool);
  context.m_objModuleID = GetModuleID();
  context.m_nMode = 3;
  if (IsRestricted()) context.m_lvValueRestriction = KeltorPtr<CKeltorValue>(GetPropDefData());
  KeltorPtr<CKVString> lvText = pPool->GetString(szValue ? szValue : "");
  KeltorPtr<CKeltorValue> lvValue = lvType->FromValueString(context, lvText.get());
  if (!lvValue) {
    zt_LogCreationFailed("lvValue");
    return false;
  }
  return SetValue(lvValue.get());
}

// ---- Queries.

bool PropData::AddQueryExpr(int32_t eOrigin, CKeltorValue* lvQueryExpr, CKeltorValue* lvVarNameSpace) {
  if (!ZT_CHECK_HANDED_IN(lvQueryExpr) || !ZT_CHECK_HANDED_IN(lvVarNameSpace)) return false;
  // Anything but an expression node is refused by the targets as no query at all.
  CKVQueryExpr* lvExpr = KeltorCast<CKVQueryExpr>(lvQueryExpr);
  if (IsVariable()) {
    if (!m_lvQueryTarget) {
      m_lvQueryTarget = CKVQueryTargetForPropVar::Create(GetPool(), this);
      if (!m_lvQueryTarget) {
        zt_LogCreationFailed("m_lvQueryTarget");
        return false;
      }
    }
    CKVQueryTargetForPropVar* lvQueryTarget = KeltorCast<CKVQueryTargetForPropVar>(m_lvQueryTarget.get());
    if (!ZT_CHECK_NOT_NULL(lvQueryTarget)) return false;
    if (!lvQueryTarget->AddQuery(eOrigin, lvExpr, lvVarNameSpace)) {
      CZTString strSlot;
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to add query %s to query target %s in %s",
             CKeltorValue::SafeToDebugString(lvQueryExpr).c_str(),
             CKeltorValue::SafeToDebugString(lvQueryTarget).c_str(), GetDebugString(strSlot).c_str());
      return false;
    }
    return true;
  }
  if (!ClearProperty()) {
    zt_LogCallFailed("ClearProperty()");
    return false;
  }
  m_lvQueryTarget = CKVQueryTargetForPropSingle::Create(GetPool(), this, lvExpr, lvVarNameSpace);
  if (!m_lvQueryTarget) {
    zt_LogCreationFailed("m_lvQueryTarget");
    return false;
  }
  if (eOrigin == 0 && !MarkFromDef()) {
    zt_LogCallFailed("MarkFromDef()");
    return false;
  }
  return true;
}

bool PropData::AttachQueryTarget(KeltorPtr<CKVQueryTargetForPropBase> lvQueryTarget) {
  if (!ZT_CHECK_HANDED_IN(lvQueryTarget)) return false;
  if (!ZT_CHECK(!m_lvQueryTarget)) return false;
  lvQueryTarget->SetPropData(this);
  m_lvQueryTarget = std::move(lvQueryTarget);
  return true;
}

bool PropData::StartUpdatingQuery() { return !m_lvQueryTarget || m_lvQueryTarget->StartUpdatingProperty(); }

bool PropData::StopUpdatingQuery() { return !m_lvQueryTarget || m_lvQueryTarget->StopUpdatingProperty(); }

bool PropData::IsQueryUpdating() const { return m_lvQueryTarget && m_lvQueryTarget->IsUpdating(); }

bool PropData::ClearProperty() {
  if (IsVariable()) {
    if (CKVIndexedSetForProperty* lvValue = GetStorage()) lvValue->MarkAllNotFromDef();
  } else {
    MarkNotFromDef();
  }
  if (!m_lvQueryTarget) return true;
  m_lvQueryTarget->ClearPropData();
  if (m_lvQueryTarget->IsUpdating() && !m_lvQueryTarget->StopUpdatingProperty()) {
    // The target stays this slot's feed.
    m_lvQueryTarget->SetPropData(this);
    zt_LogCallFailed("m_lvQueryTarget->StopUpdatingProperty()");
    return false;
  }
  m_lvQueryTarget = nullptr;
  return true;
}

bool PropData::ClearQuery() {
  if (!m_lvQueryTarget) return true;
  KeltorPtr<CKeltorValue> lvHeld = m_lvValue;
  if (IsVariable()) {
    if (CKVIndexedSetForProperty* lvValue = GetStorage()) lvValue->MarkAllNotFromDef();
  } else {
    MarkNotFromDef();
  }
  if (m_lvQueryTarget->IsUpdating() && !m_lvQueryTarget->StopUpdatingProperty()) {
    zt_LogCallFailed("m_lvQueryTarget->StopUpdatingProperty()");
    return false;
  }
  m_lvQueryTarget->ClearPropData();
  m_lvQueryTarget = nullptr;
  if (!IsVariable() && lvHeld) return SetValue(lvHeld.get());
  return true;
}

// ---- Variable storage.

CKVIndexedSetForProperty* PropData::GetStorage() const {
  return IsVariable() ? static_cast<CKVIndexedSetForProperty*>(m_lvValue.get()) : nullptr;
}

bool PropData::CheckVariableStorage(const char* szStorageExpr) const {
  return ZT_CHECK(IsVariable()) && ZT_CHECK_NOT_NULL_AS(m_lvValue, szStorageExpr);
}

int32_t PropData::AddIndexedValue(CKeltorValue* lvValue) {
  if (!CheckVariableStorage("lvValue")) return -1;
  return GetStorage()->AddIndexedValueImpl(lvValue);
}

bool PropData::RemoveIndexedValue(int32_t nIndex) {
  if (!CheckVariableStorage("lvValue")) return false;
  return GetStorage()->RemoveIndexedValueImpl(nIndex, true);
}

bool PropData::SetIndexedValue(int32_t nIndex, CKeltorValue* lvValue) {
  if (!CheckVariableStorage("lvValue")) return false;
  return GetStorage()->SetIndexedValueImpl(nIndex, lvValue);
}

int32_t PropData::ReserveIndex() {
  if (!CheckVariableStorage("lvValue")) return -1;
  return GetStorage()->ReserveIndexImpl();
}

bool PropData::ReturnReservedIndex(int32_t nIndex) {
  if (!CheckVariableStorage("lvValue")) return false;
  return GetStorage()->ReturnReservedIndexImpl(nIndex);
}

bool PropData::FillReservedIndex(int32_t nIndex, CKeltorValue* lvValue) {
  if (!CheckVariableStorage("lvValue")) return false;
  return GetStorage()->FillReservedIndexImpl(nIndex, lvValue);
}

bool PropData::UnfillReservedIndex(int32_t nIndex) {
  if (!CheckVariableStorage("lvValue")) return false;
  return GetStorage()->UnfillReservedIndexImpl(nIndex);
}

int32_t PropData::GetIndex(CKeltorValue* lvValue) {
  if (!CheckVariableStorage("m_lvValue")) return -1;
  return GetStorage()->GetIndexImpl(lvValue, 0, -1);
}

bool PropData::RemoveObject(CZTObject* lvObject) {
  if (!ZT_CHECK_HANDED_IN(lvObject) || !ZT_CHECK(IsVariable())) return false;
  const int32_t nIndex = GetIndex(lvObject);
  if (nIndex >= 0) return RemoveIndexedValue(nIndex);
  CZTString strSlot;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s wasn't in property %s", lvObject->ToSafeDebugCStr(),
         GetDebugString(strSlot).c_str());
  return false;
}

bool PropData::IsFromDef(int32_t nIndex) const {
  const CKVIndexedSetForProperty* lvSet = GetStorage();
  return lvSet && lvSet->IsFromDef(nIndex);
}

bool PropData::Contains(CKeltorValue* lvValue) const {
  if (!m_lvValue || !lvValue) return false;
  if (IsVariable()) return GetStorage()->ContainsImpl(lvValue);
  return m_lvValue->Equals(lvValue);
}

// ---- Children.

bool PropData::AttachChild(CZTObject* lvChild) {
  if (!ZT_CHECK_HANDED_IN(lvChild)) return false;
  CZTObjectParent objParentInfo{m_lvOwner, KeltorPtr<CKVPropDef>(m_lvPropDef), -1};
  if (lvChild->HasParent() || lvChild->IsRoot()) return true;
  CZTString strSlot;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Attaching %s as a child under %s at index %d", lvChild->ToSafeDebugCStr(),
         GetDebugString(strSlot).c_str(), -1);
  if (!lvChild->SetParent(objParentInfo)) {
    zt_LogCallFailed("lvChild->SetParent(objParentInfo)");
    return false;
  }
  return true;
}

bool PropData::DetachChild(CZTObject* lvChild) {
  if (!ZT_CHECK_HANDED_IN(lvChild)) return false;
  if (!lvChild->IsChildAt(this, -1)) return true;
  CZTString strSlot;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Detaching %s as a child under %s at index %d", lvChild->ToSafeDebugCStr(),
         GetDebugString(strSlot).c_str(), -1);
  if (!lvChild->ClearParent()) {
    zt_LogCallFailed("lvChild->ClearParent()");
    return false;
  }
  return true;
}

// ---- CDispatcher.

CKeltorValue* PropData::GetOwner() const { return m_lvOwner; }

void PropData::AddRefOwner() {
  if (m_lvOwner) m_lvOwner->AddRef();
}

void PropData::ReleaseOwner() {
  if (m_lvOwner) m_lvOwner->Release();
}

bool PropData::HasMsgTargets() { return !GetTargetList().IsEmpty() || (m_lvOwner && m_lvOwner->HasMsgTargets()); }

bool PropData::DispatchMessageA(const CKeltorMessage* pMsg) {
  if (!ZT_CHECK_NOT_NULL(m_lvOwner)) return false;
  if (g_LogSrc_Virizorave.Admits(ZT_LOG_DEBUG)) {
    CZTString strSlot;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Dispatching message %s in %s", pMsg->GetMessageType().GetName().c_str(),
           GetDebugString(strSlot).c_str());
  }
  if (!m_lvOwner->DispatchMessageA(pMsg)) zt_LogCallFailed("m_lvOwner->DispatchMessageA(rMessage)");
  return CDispatcher::DispatchMessageA(pMsg);
}

// ---- Replication.

bool PropData::ApplyStream(CKeltorStream* pStream) {
  if (!ZT_CHECK_HANDED_IN(pStream)) return false;
  CReplicator* pReplicator = pStream->GetReplicator();
  if (!ZT_CHECK_NOT_NULL(pReplicator)) return false;
  CReplicatorObjects& rReplicatorObjects = pReplicator->Objects();
  const bool bWriting = pStream->GetStreamType() == CKeltorStream::STREAM_TYPE_WRITE;
  if (!IsVariable()) {
    if (bWriting) {
      if (!rReplicatorObjects.WriteNewPropValueToStream(pStream, this, -1)) {
        zt_LogCallFailed("rReplicatorObjects.WriteNewPropValueToStream(pStream, this, -1)");
        return false;
      }
    } else if (!rReplicatorObjects.ReadNewPropValueFromStream(pStream, this, -1)) {
      zt_LogCallFailed("rReplicatorObjects.ReadNewPropValueFromStream(pStream, this, -1)");
      return false;
    }
    return true;
  }
  if (bWriting) {
    const int32_t nUpperBound = GetIndexUpperBound();
    int32_t nCount = 0;
    for (int32_t nIndex = 0; nIndex < nUpperBound; ++nIndex)
      if (IsValidIndex(nIndex)) ++nCount;
    if (!pStream->ApplyStream(nCount)) {
      zt_LogCallFailed("pStream->ApplyStream(nCount)");
      return false;
    }
    for (int32_t nIndex = 0; nIndex < nUpperBound; ++nIndex) {
      if (!IsValidIndex(nIndex)) continue;
      if (!pStream->ApplyStream(nIndex)) {
        zt_LogCallFailed("pStream->ApplyStream(nIndex)");
        return false;
      }
      if (!rReplicatorObjects.WriteNewPropValueToStream(pStream, this, nIndex)) {
        zt_LogCallFailed("rReplicatorObjects.WriteNewPropValueToStream(pStream, this, nIndex)");
        return false;
      }
    }
    return true;
  }
  int32_t nCount = 0;
  if (!pStream->ApplyStream(nCount)) {
    zt_LogCallFailed("pStream->ApplyStream(nCount)");
    return false;
  }
  // The count comes from the peer: each entry takes at least its index and its record type, so a
  // count the bytes left cannot hold is refused before anything is read or stored.
  constexpr std::size_t kMinEntryBytes = 2 * sizeof(int32_t);
  if (!ZT_CHECK(nCount >= 0)) return false;
  const CSimpleStream* pSimpleStream = pStream->GetSimpleStream();
  const std::size_t nBytesLeft = pSimpleStream ? pSimpleStream->GetBytesLeftToRead() : 0;
  if (!ZT_CHECK(static_cast<std::size_t>(nCount) <= nBytesLeft / kMinEntryBytes)) return false;
  for (int32_t i = 0; i < nCount; ++i) {
    int32_t nIndex = -1;
    if (!pStream->ApplyStream(nIndex)) {
      zt_LogCallFailed("pStream->ApplyStream(nIndex)");
      return false;
    }
    if (!ZT_CHECK(nIndex >= 0)) return false;
    if (!rReplicatorObjects.ReadNewPropValueFromStream(pStream, this, nIndex)) {
      zt_LogCallFailed("rReplicatorObjects.ReadNewPropValueFromStream(pStream, this, nIndex)");
      return false;
    }
  }
  return true;
}
