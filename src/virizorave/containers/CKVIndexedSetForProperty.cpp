#include "virizorave/containers/CKVIndexedSetForProperty.h"

#include <atomic>

#include "virizorave/containers/KeltorMessages_IndexedContainers.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/objects/CKVPropDef.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/objects/PropData.h"
#include "virizorave/values/CKVInt.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {
std::atomic<int32_t> s_nNumLiveSets{0};
}  // namespace

const CKeltorTypeData* CKVIndexedSetForProperty::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIndexedSetForProperty> s_typeData("IndexedSetForProperty",
                                                                  CKVIndexedSet::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIndexedSetForProperty::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::CreateWithPropsAndCtor(pPool, pTypeData, 2, nullptr, nullptr);
  if (!lvType) {
    // Reported from the line the type's reserved record reported from, so the line is the same
    // as before the class existed.
    zt_LogCreationFailed("lvType", zt::LogSite("CKVIndexedSetForProperty::CreateType", "CKVIndexedSetForProperty", 6));
    return nullptr;
  }
  // The lookups by key ("groupBy", "filter", "find") and the type's own "remove" come with keyed
  // object tables; until then the set answers with what "IndexedSet" has.
  if (!lvType->SetPropNameByID(kPropID_length, "length") || !lvType->SetPropNameByID(kPropID_size, "size")) {
    zt_LogCallFailed("lvType->SetPropNameByID()");
    return nullptr;
  }
  return lvType;
}

KeltorPtr<CKVIndexedSetForProperty> CKVIndexedSetForProperty::Create(CKeltorPool* lpObjPool, PropData* pPropData) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool) || !ZT_CHECK_HANDED_IN(pPropData) || !ZT_CHECK(pPropData->IsVariable()))
    return nullptr;
  KeltorPtr<CKVIndexedSetForProperty> lvValue = lpObjPool->CreateValue<CKVIndexedSetForProperty>();
  if (!lvValue) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to allocate a keltor value.");
    return nullptr;
  }
  lvValue->m_pPropData = pPropData;
  if (!lvValue->CreateElements(lpObjPool)) {
    zt_LogCallFailed("lvValue->CreateElements(lpObjPool)");
    return nullptr;
  }
  return lvValue;
}

int32_t CKVIndexedSetForProperty::GetNumLiveSets() { return s_nNumLiveSets.load(std::memory_order_relaxed); }

CKVIndexedSetForProperty::CKVIndexedSetForProperty() { s_nNumLiveSets.fetch_add(1, std::memory_order_relaxed); }

CKVIndexedSetForProperty::~CKVIndexedSetForProperty() {
  s_nNumLiveSets.fetch_sub(1, std::memory_order_relaxed);
  m_pPropData = nullptr;
}

CZTString CKVIndexedSetForProperty::ToDebugString() const { return CKVIndexedSet::ToDebugString(); }

CDispatcher* CKVIndexedSetForProperty::GetDispatcher() const { return m_bQuiet ? nullptr : m_pPropData; }

CDispatcher* CKVIndexedSetForProperty::GetPropDispatcherImpl(CKVString* /*lvPropName*/, void* /*pvArg*/) {
  return m_pPropData;
}

CZTObject* CKVIndexedSetForProperty::GetOwnerObject() const {
  return m_pPropData ? m_pPropData->GetOwnerObject() : nullptr;
}

CKVPropDef* CKVIndexedSetForProperty::GetPropDef() const { return m_pPropData ? m_pPropData->GetPropDef() : nullptr; }

bool CKVIndexedSetForProperty::StoresChildren() const { return m_pPropData && m_pPropData->StoresChildren(); }

// ---- Restriction and parent links.

KeltorPtr<CKeltorValue> CKVIndexedSetForProperty::RestrictValue(CKeltorValue* lvInputValue) {
  if (!KV_CHECK_HANDED_IN(lvInputValue)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_pPropData)) return nullptr;
  // The slot restricts a single value the same way; a variable slot's values differ only in
  // where they are stored.
  return m_pPropData->RestrictValue(lvInputValue);
}

bool CKVIndexedSetForProperty::AttachChild(CZTObject* lvChild, int32_t nIndex) {
  if (!KV_CHECK_HANDED_IN(lvChild)) return false;
  if (lvChild->HasParent() || lvChild->IsRoot()) return true;
  CZTObjectParent objParentInfo{GetOwnerObject(), KeltorPtr<CKVPropDef>(GetPropDef()), nIndex};
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Attaching %s as a child under %s at index %d", lvChild->ToSafeDebugCStr(),
         ToSafeDebugCStr(), nIndex);
  if (!lvChild->SetParent(objParentInfo)) {
    LogCheck("Call %s failed in %s", "lvChild->SetParent(objParentInfo)");
    return false;
  }
  return true;
}

bool CKVIndexedSetForProperty::DetachChild(CZTObject* lvChild, int32_t nIndex) {
  if (!KV_CHECK_HANDED_IN(lvChild)) return false;
  const CZTObjectParent& rLink = lvChild->GetParentInfo();
  if (!m_pPropData || rLink.lvParent != GetOwnerObject() || rLink.lvPropDef.get() != GetPropDef() ||
      rLink.nIndex != nIndex)
    return true;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Detaching %s as a child under %s at index %d", lvChild->ToSafeDebugCStr(),
         ToSafeDebugCStr(), nIndex);
  if (!lvChild->ClearParent()) {
    LogCheck("Call %s failed in %s", "lvChild->ClearParent()");
    return false;
  }
  return true;
}

// ---- From-definition marks.

bool CKVIndexedSetForProperty::MarkFromDef(int32_t nIndex) {
  if (!KV_CHECK(IsValidIndexImpl(nIndex))) return false;
  const std::size_t nBit = static_cast<std::size_t>(nIndex);
  if (m_vecFromDef.size() <= nBit) m_vecFromDef.resize(nBit + 1, false);
  m_vecFromDef[nBit] = true;
  return true;
}

bool CKVIndexedSetForProperty::MarkNotFromDef(int32_t nIndex) {
  if (!KV_CHECK(IsValidIndexImpl(nIndex))) return false;
  const std::size_t nBit = static_cast<std::size_t>(nIndex);
  if (nBit < m_vecFromDef.size()) m_vecFromDef[nBit] = false;
  return true;
}

bool CKVIndexedSetForProperty::IsFromDef(int32_t nIndex) const {
  return IsValidIndexImpl(nIndex) && static_cast<std::size_t>(nIndex) < m_vecFromDef.size() &&
         m_vecFromDef[static_cast<std::size_t>(nIndex)];
}

bool CKVIndexedSetForProperty::MarkAllNotFromDef() {
  m_vecFromDef.clear();
  return true;
}

// ---- Slot operations.

bool CKVIndexedSetForProperty::PopulateValue(int32_t eOrigin, CKeltorValue* lvInputValue) {
  if (!KV_CHECK_HANDED_IN(lvInputValue)) return false;
  auto addOne = [&](CKeltorValue* lvValue) {
    const int32_t nIndex = AddIndexedValueImpl(lvValue);
    if (nIndex < 0) return false;
    return eOrigin != 0 || MarkFromDef(nIndex);
  };
  if (CKVIndexedSet* lvSet = KeltorCast<CKVIndexedSet>(lvInputValue)) {
    for (int32_t nIndex = 0; nIndex < lvSet->GetIndexUpperBoundImpl(); ++nIndex) {
      if (!lvSet->IsValidIndexImpl(nIndex)) continue;
      KeltorPtr<CKeltorValue> lvValue = lvSet->GetIndexedValueImpl(nIndex);
      if (!addOne(lvValue.get())) return false;
    }
    return true;
  }
  return addOne(lvInputValue);
}

bool CKVIndexedSetForProperty::DetachFromOwner() {
  for (int32_t nIndex = 0; nIndex < GetIndexUpperBoundImpl(); ++nIndex) {
    if (!IsValidIndexImpl(nIndex)) continue;
    KeltorPtr<CKeltorValue> lvValue = GetIndexedValueImpl(nIndex);
    if (CZTObject* lvChild = KeltorCast<CZTObject>(lvValue.get())) DetachChild(lvChild, nIndex);
  }
  m_pPropData = nullptr;
  return true;
}

// ---- Indexed-set operations. Each runs the base's storing without its reports and then reports
// itself, naming the owner and the property, so that receivers can tell which property changed.

bool CKVIndexedSetForProperty::IsObservedThroughSlot() const { return m_pPropData && m_pPropData->HasMsgTargets(); }

bool CKVIndexedSetForProperty::SendThroughSlot(const CKeltorMessage& rMsg) {
  return m_pPropData && m_pPropData->DispatchMessageA(&rMsg);
}

bool CKVIndexedSetForProperty::ReportSizeAndLength(int32_t nOldSize, int32_t nOldUpperBound, bool bLength) {
  const int32_t nSize = GetSizeImpl();
  if (nSize != nOldSize && !DispatchPropValueChanged(kPropID_size, WrapInt(nOldSize), WrapInt(nSize))) {
    LogCheck("Call %s failed in %s",
             nSize > nOldSize ? "DispatchPropValueChanged(PROP_NAME_SIZE, WrapInt(nSize - 1), WrapInt(nSize))"
                              : "DispatchPropValueChanged(PROP_NAME_SIZE, WrapInt(nSize + 1), WrapInt(nSize))");
    return false;
  }
  const int32_t nUpperBound = GetIndexUpperBoundImpl();
  if (bLength && nUpperBound != nOldUpperBound &&
      !DispatchPropValueChanged(kPropID_length, WrapInt(nOldUpperBound), WrapInt(nUpperBound))) {
    LogCheck("Call %s failed in %s",
             "DispatchPropValueChanged(PROP_NAME_LENGTH, WrapInt(nOldIndexUpperBound), WrapInt(nNewIndexUpperBound))");
    return false;
  }
  return true;
}

int32_t CKVIndexedSetForProperty::AddIndexedValueImpl(CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return -1;
  KeltorPtr<CKeltorValue> lvRestrictedValue = RestrictValue(lvValue);
  if (KeltorIsFailure(lvRestrictedValue)) {
    LogErrorIn("lvRestrictedValue", CKeltorValue::ToSafeDebugCStr(lvRestrictedValue.get()));
    return -1;
  }
  const int32_t nOldSize = GetSizeImpl();
  const int32_t nOldUpperBound = GetIndexUpperBoundImpl();
  const int32_t nIndex = Quietly([&] { return CKVIndexedSet::AddIndexedValueImpl(lvRestrictedValue.get()); });
  if (!KV_CHECK(nIndex >= 0)) return -1;
  if (!KV_CHECK_NOT_NULL(m_pPropData)) return -1;
  if (StoresChildren())
    if (CZTObject* lvNewObject = KeltorCast<CZTObject>(lvRestrictedValue.get()))
      if (!AttachChild(lvNewObject, nIndex)) {
        LogCheck("Call %s failed in %s", "AttachChild(lvNewObject, nIndex)");
        return -1;
      }
  if (!IsObservedThroughSlot()) return nIndex;
  CKVPropDef* lvPropDef = GetPropDef();
  if (!KV_CHECK_NOT_NULL(lvPropDef)) return -1;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "%s added at %d to %s", lvRestrictedValue->ToSafeDebugCStr(), nIndex,
         ToSafeDebugCStr());
  CKMsg_IndexedValueAdded msg(GetOwnerObject(), lvPropDef->GetName(), nIndex, lvRestrictedValue.get());
  if (!SendThroughSlot(msg)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to send message for value %s being added at index %d to %s",
           lvRestrictedValue->ToSafeDebugCStr(), nIndex, ToSafeDebugCStr());
    return -1;
  }
  return ReportSizeAndLength(nOldSize, nOldUpperBound, true) ? nIndex : -1;
}

bool CKVIndexedSetForProperty::SetIndexedValueImpl(int32_t nIndex, CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvValue) || !KV_CHECK_NOT_NULL(m_pPropData)) return false;
  KeltorPtr<CKeltorValue> lvRestrictedValue = RestrictValue(lvValue);
  if (KeltorIsFailure(lvRestrictedValue)) {
    LogErrorIn("lvRestrictedValue", CKeltorValue::ToSafeDebugCStr(lvRestrictedValue.get()));
    return false;
  }
  KeltorPtr<CKeltorValue> lvOld = IsValidIndexImpl(nIndex) ? GetIndexedValueImpl(nIndex) : nullptr;
  if (lvOld && lvOld->IsInstanceOfTypeData(lvRestrictedValue->GetTypeData()) &&
      lvRestrictedValue->IsInstanceOfTypeData(lvOld->GetTypeData()) && lvOld->Equals(lvRestrictedValue.get()))
    return true;
  CZTObject* lvOldObject = KeltorCast<CZTObject>(lvOld.get());
  CZTObject* lvNewObject = KeltorCast<CZTObject>(lvRestrictedValue.get());
  if (StoresChildren() && lvNewObject && !AttachChild(lvNewObject, nIndex)) {
    LogCheck("Call %s failed in %s", "AttachChild(lvNewObject, nIndex)");
    return false;
  }
  const int32_t nOldSize = GetSizeImpl();
  const int32_t nOldUpperBound = GetIndexUpperBoundImpl();
  if (!Quietly([&] { return CKVIndexedSet::SetIndexedValueImpl(nIndex, lvRestrictedValue.get()); })) return false;
  if (!MarkNotFromDef(nIndex)) {
    LogCheck("Call %s failed in %s", "MarkNotFromDef(nIndex)");
    return false;
  }
  if (IsObservedThroughSlot()) {
    CKVPropDef* lvPropDef = GetPropDef();
    if (!KV_CHECK_NOT_NULL(lvPropDef)) return false;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "%d changed from %s to %s in %s", nIndex,
           CKeltorValue::ToSafeDebugCStr(lvOld.get()), lvRestrictedValue->ToSafeDebugCStr(), ToSafeDebugCStr());
    bool bSent;
    if (lvOld) {
      CKMsg_IndexedValueSet msg(GetOwnerObject(), lvPropDef->GetName(), nIndex, lvOld.get(), lvRestrictedValue.get());
      bSent = SendThroughSlot(msg);
    } else {
      CKMsg_IndexedValueAdded msg(GetOwnerObject(), lvPropDef->GetName(), nIndex, lvRestrictedValue.get());
      bSent = SendThroughSlot(msg) && ReportSizeAndLength(nOldSize, nOldUpperBound, true);
    }
    if (!bSent) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
             "Failed to send message for property index %d changing from %s to %s in %s", nIndex,
             CKeltorValue::ToSafeDebugCStr(lvOld ? lvOld.get() : GetNullValue()), lvRestrictedValue->ToSafeDebugCStr(),
             ToSafeDebugCStr());
      return false;
    }
  }
  if (lvOldObject && !DetachChild(lvOldObject, nIndex)) {
    LogCheck("Call %s failed in %s", "DetachChild(lvOldObject, nIndex)");
    return false;
  }
  return true;
}

bool CKVIndexedSetForProperty::RemoveIndexedValueImpl(int32_t nIndex, bool bDispatchSizeChange) {
  if (!IsValidIndexImpl(nIndex)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in invalid index %d to %s", nIndex, ToSafeDebugCStr());
    return false;
  }
  if (!MarkNotFromDef(nIndex)) {
    LogCheck("Call %s failed in %s", "MarkNotFromDef(nIndex)");
    return false;
  }
  const int32_t nOldSize = GetSizeImpl();
  const int32_t nOldUpperBound = GetIndexUpperBoundImpl();
  KeltorPtr<CKeltorValue> lvOld = GetIndexedValueImpl(nIndex);
  if (!Quietly([&] { return CKVIndexedSet::RemoveIndexedValueImpl(nIndex, bDispatchSizeChange); })) return false;
  if (IsObservedThroughSlot()) {
    CKVPropDef* lvPropDef = GetPropDef();
    if (!KV_CHECK_NOT_NULL(lvPropDef)) return false;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "%s at %d removed from %s", lvOld->ToSafeDebugCStr(), nIndex,
           ToSafeDebugCStr());
    CKMsg_IndexedValueRemoved msg(GetOwnerObject(), lvPropDef->GetName(), nIndex, lvOld.get());
    if (!SendThroughSlot(msg)) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
             "Failed to send message for property index %d with value %s being removed in %s", nIndex,
             lvOld->ToSafeDebugCStr(), ToSafeDebugCStr());
      return false;
    }
    if (bDispatchSizeChange && !ReportSizeAndLength(nOldSize, nOldUpperBound, true)) return false;
  }
  if (CZTObject* lvOldObject = KeltorCast<CZTObject>(lvOld.get()); lvOldObject && !DetachChild(lvOldObject, nIndex)) {
    LogCheck("Call %s failed in %s", "DetachChild(lvOldObject, nIndex)");
    return false;
  }
  return true;
}

bool CKVIndexedSetForProperty::FillReservedIndexImpl(int32_t nIndex, CKeltorValue* lvValue) {
  if (!KV_CHECK_AS((nIndex >= 0) && (nIndex < GetIndexUpperBoundImpl()),
                   "(nIndex >= 0) && (nIndex < m_nUpperBoundElement)"))
    return false;
  if (!KV_CHECK_AS(!IsValidIndexImpl(nIndex), "m_arrElements[nIndex] == 0")) return false;
  if (!KV_CHECK_HANDED_IN(lvValue)) return false;
  KeltorPtr<CKeltorValue> lvRestrictedValue = RestrictValue(lvValue);
  if (KeltorIsFailure(lvRestrictedValue)) {
    LogErrorIn("lvValue", CKeltorValue::ToSafeDebugCStr(lvRestrictedValue.get()));
    return false;
  }
  if (!KV_CHECK_NOT_NULL(m_pPropData)) return false;
  CZTObject* lvNewObject = KeltorCast<CZTObject>(lvRestrictedValue.get());
  if (StoresChildren() && lvNewObject && !AttachChild(lvNewObject, nIndex)) {
    LogCheck("Call %s failed in %s", "AttachChild(lvNewObject, nIndex)");
    return false;
  }
  const int32_t nOldSize = GetSizeImpl();
  if (!Quietly([&] { return CKVIndexedSet::FillReservedIndexImpl(nIndex, lvRestrictedValue.get()); })) return false;
  if (!IsObservedThroughSlot()) return true;
  CKVPropDef* lvPropDef = GetPropDef();
  if (!KV_CHECK_NOT_NULL(lvPropDef)) return false;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "%d filled with %s in %s", nIndex, lvRestrictedValue->ToSafeDebugCStr(),
         ToSafeDebugCStr());
  CKMsg_IndexedValueAdded msg(GetOwnerObject(), lvPropDef->GetName(), nIndex, lvRestrictedValue.get());
  if (!SendThroughSlot(msg)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to send message for property having value %s added at index %d in %s",
           lvRestrictedValue->ToSafeDebugCStr(), nIndex, ToSafeDebugCStr());
    return false;
  }
  return ReportSizeAndLength(nOldSize, GetIndexUpperBoundImpl(), false);
}

bool CKVIndexedSetForProperty::UnfillReservedIndexImpl(int32_t nIndex) {
  if (!KV_CHECK_AS(IsValidIndexImpl(nIndex), "IsValidIndexImpl(nIndex)")) return false;
  if (!MarkNotFromDef(nIndex)) {
    LogCheck("Call %s failed in %s", "MarkNotFromDef(nIndex)");
    return false;
  }
  const int32_t nOldSize = GetSizeImpl();
  KeltorPtr<CKeltorValue> lvOld = GetIndexedValueImpl(nIndex);
  if (!Quietly([&] { return CKVIndexedSet::UnfillReservedIndexImpl(nIndex); })) return false;
  if (IsObservedThroughSlot()) {
    CKVPropDef* lvPropDef = GetPropDef();
    if (!KV_CHECK_NOT_NULL(lvPropDef)) return false;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "%s at %d removed from %s", lvOld->ToSafeDebugCStr(), nIndex,
           ToSafeDebugCStr());
    CKMsg_IndexedValueRemoved msg(GetOwnerObject(), lvPropDef->GetName(), nIndex, lvOld.get());
    if (!SendThroughSlot(msg)) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
             "Failed to send message for property index %d with value %s being removed in %s", nIndex,
             lvOld->ToSafeDebugCStr(), ToSafeDebugCStr());
      return false;
    }
    if (!ReportSizeAndLength(nOldSize, GetIndexUpperBoundImpl(), false)) return false;
  }
  if (CZTObject* lvOldObject = KeltorCast<CZTObject>(lvOld.get()); lvOldObject && !DetachChild(lvOldObject, nIndex)) {
    LogCheck("Call %s failed in %s", "DetachChild(lvOldObject, nIndex)");
    return false;
  }
  return true;
}

bool CKVIndexedSetForProperty::ClearImpl() {
  if (m_pPropData && m_pPropData->GetQueryTarget()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to clear property that was being filled in by a query:");
    return false;
  }
  if (!CKVIndexedSet::ClearImpl()) {
    LogCheck("Call %s failed in %s", "CKVIndexedSet::ClearImpl()");
    return false;
  }
  return true;
}
