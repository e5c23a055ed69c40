#include "virizorave/containers/CKVIndexedSetForProperty.h"

#include <atomic>
#include <new>
#include <vector>

#include "virizorave/containers/KeltorMessages_IndexedContainers.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/context/CKeltorPoolAllocator.h"
#include "virizorave/core/CKMF_KeltorValue.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorRestrictableInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/containers/KeltorContainerScript.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/objects/CKVPropDef.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/objects/PropData.h"
#include "virizorave/query/CKVKeyedObjectTable.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {
std::atomic<int32_t> s_nNumLiveSets{0};

const CModuleID& EmptyModuleID() {
  static const CModuleID s_objEmpty;
  return s_objEmpty;
}
}  // namespace

// The from-definition marks: bits packed in 32-bit words from the engine's global heap (an
// allocator without pool), so that growing it never spends the pool's small blocks.
struct CKVIndexedSetForProperty::FromDefBits {
  std::vector<uint32_t, CKeltorPoolAllocator<uint32_t>> vecWords{CKeltorPoolAllocator<uint32_t>(nullptr)};
  int32_t nBits = 0;

  bool Get(int32_t nIndex) const {
    return nIndex < nBits && (vecWords[static_cast<std::size_t>(nIndex) / 32] >> (nIndex % 32) & 1u) != 0;
  }
  void Grow(int32_t nNewBits) {
    vecWords.resize((static_cast<std::size_t>(nNewBits) + 31) / 32, 0u);
    nBits = nNewBits;
  }
  void Set(int32_t nIndex, bool bOn) {
    uint32_t& rWord = vecWords[static_cast<std::size_t>(nIndex) / 32];
    const uint32_t nMask = 1u << (nIndex % 32);
    rWord = bOn ? (rWord | nMask) : (rWord & ~nMask);
  }
};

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
  // Seam: the query "groupBy" comes first once live queries exist.
  using KMF = CKMF_KeltorValue<CKVIndexedSetForProperty>;
  if (!lvType->AddBuiltinMethod("filter",
                                KMF::Create(&CKVIndexedSetForProperty::BuiltinMethod_filter, "mapOfNameToValue")) ||
      !lvType->AddBuiltinMethod("find", KMF::Create(&CKVIndexedSetForProperty::BuiltinMethod_find, "mapOfNameToValue"))) {
    zt_LogCallFailed("lvType->AddBuiltinMethod()");
    return nullptr;
  }
  if (!lvType->AddBuiltinMethod("remove", KMF::Create(&CKVIndexedSetForProperty::BuiltinMethod_removeValue, "value"))) {
    zt_LogCallFailed("lvType->AddBuiltinMethod(\"remove\")");
    return nullptr;
  }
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
  if (!CDispatcher::GetTargetList().IsEmpty())
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_WARN, "Destructing with target list that is not empty in %s", ToSafeDebugCStr());
  FreeFromDefBits();
  // Before the base releases the values: code that runs as a value goes must not reach a slot
  // that may already be gone.
  m_pPropData = nullptr;
  // A table still held elsewhere must not point at a set that is gone.
  DropKeyedObjectTable();
}

CZTString CKVIndexedSetForProperty::ToDebugString() const { return CKVIndexedSet::ToDebugString(); }

CDispatcher* CKVIndexedSetForProperty::GetDispatcher() const { return m_bQuiet ? nullptr : m_pPropData; }

CDispatcher* CKVIndexedSetForProperty::GetPropDispatcherImpl(CKVString* /*lvPropName*/, void* /*pvArg*/) {
  return m_pPropData;
}

CKeltorValue* CKVIndexedSetForProperty::GetOwner() const { return GetOwnerObject(); }

bool CKVIndexedSetForProperty::HasMsgTargets() {
  if (!KV_CHECK_NOT_NULL(m_pPropData)) return false;
  return m_pPropData->HasMsgTargets();
}

bool CKVIndexedSetForProperty::DispatchMessageA(const CKeltorMessage* pMsg) {
  if (!KV_CHECK_NOT_NULL(m_pPropData)) return false;
  return m_pPropData->DispatchMessageA(pMsg);
}

CZTObject* CKVIndexedSetForProperty::GetOwnerObject() const {
  return m_pPropData ? m_pPropData->GetOwnerObject() : nullptr;
}

CKVPropDef* CKVIndexedSetForProperty::GetPropDef() const { return m_pPropData ? m_pPropData->GetPropDef() : nullptr; }

const CModuleID& CKVIndexedSetForProperty::GetModuleID() const {
  CZTObject* lvOwner = GetOwnerObject();
  if (!KV_CHECK_NOT_NULL(lvOwner)) return EmptyModuleID();
  return lvOwner->GetFromModuleID();
}

CNameSpace* CKVIndexedSetForProperty::GetNameSpace() const {
  CZTObject* lvOwner = GetOwnerObject();
  if (!KV_CHECK_NOT_NULL(lvOwner)) return nullptr;
  return lvOwner->GetFromModuleID().GetNameSpace();
}

bool CKVIndexedSetForProperty::StoresChildren() const { return m_pPropData && m_pPropData->StoresChildren(); }

// ---- Restriction and parent links.

KeltorPtr<CKeltorValue> CKVIndexedSetForProperty::RestrictValue(CKeltorValue* lvInputValue) {
  if (!KV_CHECK_HANDED_IN(lvInputValue)) return nullptr;
  if (lvInputValue->IsNull()) return KeltorPtr<CKeltorValue>(lvInputValue);
  CKVPropDef* lvPropDef = GetPropDef();
  if (!KV_CHECK_NOT_NULL(lvPropDef)) return nullptr;
  CKeltorValue* lvRestriction = lvPropDef->GetRestriction();
  KeltorPtr<CKeltorValue> lvValue(lvInputValue);
  if (CKVType* lvPropType = lvPropDef->GetValueType()) {
    KeltorPtr<CKeltorValue> lvConvertedValue = lvInputValue->ConvertTo(lvPropType, lvRestriction);
    if (!KV_CHECK_NOT_NULL(lvConvertedValue)) return nullptr;
    if (!lvConvertedValue->IsNotImplemented()) {
      lvValue = std::move(lvConvertedValue);
    } else {
      // Neither side converts directly: a value that has a text form may still read as the type.
      CKVType* lvInputType = lvInputValue->GetType();
      if (!lvInputType || !lvInputType->Implements<CKeltorValueStringInterface>() ||
          !lvPropType->Implements<CKeltorValueStringInterface>()) {
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s cannot be converted to an instance of %s in %s",
               lvInputValue->ToSafeDebugCStr(), lvPropType->ToSafeDebugCStr(), ToSafeDebugCStr());
        return nullptr;
      }
      CParseContext context(GetPool());
      const CZTObject* lvInputObject = KeltorCast<CZTObject>(lvInputValue);
      context.m_objModuleID = lvInputObject ? lvInputObject->GetFromModuleID() : GetModuleID();
      context.m_nMode = 3;
      context.m_lvValueRestriction = KeltorPtr<CKeltorValue>(lvRestriction);
      KeltorPtr<CKVString> lvStrValue = keltor::ToValueString(lvInputValue, context);
      if (!lvStrValue) {
        LogCheck("Creation of %s failed in %s", "lvStrValue");
        return nullptr;
      }
      KeltorPtr<CKeltorValue> lvNewValue = lvPropType->FromValueString(context, lvStrValue.get());
      if (KeltorIsFailure(lvNewValue)) {
        LogErrorIn("lvNewValue", CKeltorValue::ToSafeDebugCStr(lvNewValue.get()));
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s cannot be converted to an instance of %s in %s",
               lvInputValue->ToSafeDebugCStr(), lvPropType->ToSafeDebugCStr(), ToSafeDebugCStr());
        return nullptr;
      }
      lvValue = std::move(lvNewValue);
    }
  }
  if (lvRestriction && !keltor::MeetsRestriction(lvValue.get(), lvRestriction))
    return KeltorPtr<CKeltorValue>(GetNotImplementedValue());
  return lvValue;
}

bool CKVIndexedSetForProperty::AttachChild(CZTObject* lvChild, int32_t nIndex) {
  if (!KV_CHECK_HANDED_IN(lvChild)) return false;
  // An object keeps its first parent; a top-level object has none.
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
  if (!m_pFromDef) {
    CKeltorPool* pPool = GetPool();
    if (!KV_CHECK_NOT_NULL(pPool)) return false;
    void* pvBits = pPool->AllocMemory(sizeof(FromDefBits));
    if (!pvBits) {
      LogCheck("Creation of %s failed in %s", "m_pFromDef");
      return false;
    }
    m_pFromDef = new (pvBits) FromDefBits();
  }
  try {
    if (m_pFromDef->nBits <= nIndex) m_pFromDef->Grow(nIndex + 1);
  } catch (const std::bad_alloc&) {
    LogCheck("Creation of %s failed in %s", "m_pFromDef");
    return false;
  }
  m_pFromDef->Set(nIndex, true);
  return true;
}

bool CKVIndexedSetForProperty::MarkNotFromDef(int32_t nIndex) {
  if (!KV_CHECK(IsValidIndexImpl(nIndex))) return false;
  if (m_pFromDef && nIndex < m_pFromDef->nBits) m_pFromDef->Set(nIndex, false);
  return true;
}

bool CKVIndexedSetForProperty::IsFromDef(int32_t nIndex) const {
  if (!KV_CHECK(IsValidIndexImpl(nIndex))) return false;
  return m_pFromDef && m_pFromDef->Get(nIndex);
}

bool CKVIndexedSetForProperty::MarkAllNotFromDef() {
  CKeltorPool* pPool = GetPool();
  if (!KV_CHECK_NOT_NULL(pPool)) return false;
  FreeFromDefBits();
  return true;
}

void CKVIndexedSetForProperty::FreeFromDefBits() {
  if (!m_pFromDef) return;
  FromDefBits* pBits = m_pFromDef;
  m_pFromDef = nullptr;
  pBits->~FromDefBits();
  if (CKeltorPool* pPool = GetPool()) pPool->DeallocMemory(pBits);
}

// ---- Slot operations.

bool CKVIndexedSetForProperty::PopulateValue(int32_t eOrigin, CKeltorValue* lvInputValue) {
  if (!KV_CHECK_HANDED_IN(lvInputValue)) return false;
  if (KeltorCast<CKVIndexedSet>(lvInputValue)) {
    CKeltorIterator itInput(lvInputValue);
    if (!KV_CHECK_AS(itInput.IsStarted(), "itInput.IsValid()")) return false;
    for (; itInput.IsValid(); itInput.Advance()) {
      CKeltorValue* lvInput = itInput.GetValue();
      if (!KV_CHECK_NOT_NULL(lvInput)) return false;
      const int32_t nInputIndex = AddIndexedValueImpl(lvInput);
      if (nInputIndex < 0) {
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to add %s as an indexed value to %s",
               lvInput->ToSafeDebugCStr(), ToSafeDebugCStr());
        return false;
      }
      if (eOrigin == 0 && !MarkFromDef(nInputIndex)) {
        LogCheck("Call %s failed in %s", "MarkFromDef(nInputIndex)");
        return false;
      }
    }
    return true;
  }
  const int32_t nIndex = AddIndexedValueImpl(lvInputValue);
  if (nIndex < 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to add %s as an indexed value to %s",
           lvInputValue->ToSafeDebugCStr(), ToSafeDebugCStr());
    return false;
  }
  if (eOrigin == 0 && !MarkFromDef(nIndex)) {
    LogCheck("Call %s failed in %s", "MarkFromDef(nIndex)");
    return false;
  }
  return true;
}

bool CKVIndexedSetForProperty::DetachFromOwner() {
  for (int32_t nIndex = 0; nIndex < GetIndexUpperBoundImpl(); ++nIndex) {
    if (!IsValidIndexImpl(nIndex)) continue;
    KeltorPtr<CKeltorValue> lvObject = GetIndexedValueImpl(nIndex);
    CZTObject* lvChild = KeltorCast<CZTObject>(lvObject.get());
    if (lvChild && !DetachChild(lvChild, nIndex)) LogCheck("Call %s failed in %s", "DetachChild(lvObject.get(), nIndex)");
  }
  DropKeyedObjectTable();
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

void CKVIndexedSetForProperty::TakeBackStore(int32_t nIndex, CZTObject* lvAttached) {
  Quietly([&] { return CKVIndexedSet::RemoveIndexedValueImpl(nIndex, false); });
  if (lvAttached) DetachChild(lvAttached, nIndex);
}

int32_t CKVIndexedSetForProperty::AddIndexedValueImpl(CKeltorValue* lvInputValue) {
  if (!KV_CHECK_HANDED_IN(lvInputValue)) return -1;
  KeltorPtr<CKeltorValue> lvRestrictedValue = RestrictValue(lvInputValue);
  if (KeltorIsFailure(lvRestrictedValue)) {
    LogErrorIn("lvRestrictedValue", CKeltorValue::ToSafeDebugCStr(lvRestrictedValue.get()));
    return -1;
  }
  const int32_t nOldSize = GetSizeImpl();
  const int32_t nOldUpperBound = GetIndexUpperBoundImpl();
  const int32_t nIndex = Quietly([&] { return CKVIndexedSet::AddIndexedValueImpl(lvRestrictedValue.get()); });
  if (!KV_CHECK(nIndex >= 0)) return -1;
  // Nobody has heard of the value yet: a failure from here to the first report takes it back out.
  if (!KV_CHECK_NOT_NULL(m_pPropData)) {
    TakeBackStore(nIndex, nullptr);
    return -1;
  }
  CZTObject* lvNewObject = KeltorCast<CZTObject>(lvRestrictedValue.get());
  if (StoresChildren() && lvNewObject) {
    const bool bHadParent = lvNewObject->HasParent();
    if (!AttachChild(lvNewObject, nIndex)) {
      LogCheck("Call %s failed in %s", "AttachChild(lvNewObject, nIndex)");
      TakeBackStore(nIndex, bHadParent ? nullptr : lvNewObject);
      return -1;
    }
  }
  KeyedObjectStored(nIndex, lvNewObject);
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

bool CKVIndexedSetForProperty::SetIndexedValueImpl(int32_t nIndex, CKeltorValue* lvInputValue) {
  if (!KV_CHECK_HANDED_IN(lvInputValue) || !KV_CHECK_NOT_NULL(m_pPropData)) return false;
  KeltorPtr<CKeltorValue> lvRestrictedValue = RestrictValue(lvInputValue);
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
  // The child that this call attaches, to let go again when the value is not stored after all.
  CZTObject* lvAttached = nullptr;
  if (StoresChildren() && lvNewObject) {
    const bool bHadParent = lvNewObject->HasParent();
    if (!AttachChild(lvNewObject, nIndex)) {
      LogCheck("Call %s failed in %s", "AttachChild(lvNewObject, nIndex)");
      if (!bHadParent) DetachChild(lvNewObject, nIndex);
      return false;
    }
    if (!bHadParent) lvAttached = lvNewObject;
  }
  const int32_t nOldSize = GetSizeImpl();
  const int32_t nOldUpperBound = GetIndexUpperBoundImpl();
  if (!Quietly([&] { return CKVIndexedSet::SetIndexedValueImpl(nIndex, lvRestrictedValue.get()); })) {
    if (lvAttached) DetachChild(lvAttached, nIndex);
    return false;
  }
  if (!MarkNotFromDef(nIndex)) {
    LogCheck("Call %s failed in %s", "MarkNotFromDef(nIndex)");
    return false;
  }
  KeyedObjectReleased(nIndex, lvOldObject);
  KeyedObjectStored(nIndex, lvNewObject);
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
  CZTObject* lvOldObject = KeltorCast<CZTObject>(lvOld.get());
  KeyedObjectReleased(nIndex, lvOldObject);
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
  if (lvOldObject && !DetachChild(lvOldObject, nIndex)) {
    LogCheck("Call %s failed in %s", "DetachChild(lvOldObject, nIndex)");
    return false;
  }
  return true;
}

bool CKVIndexedSetForProperty::FillReservedIndexImpl(int32_t nIndex, CKeltorValue* lvInputValue) {
  if (!KV_CHECK_AS((nIndex >= 0) && (nIndex < GetIndexUpperBoundImpl()),
                   "(nIndex >= 0) && (nIndex < m_nUpperBoundElement)"))
    return false;
  if (!KV_CHECK_AS(!IsValidIndexImpl(nIndex), "m_arrElements[nIndex] == 0")) return false;
  if (!KV_CHECK_HANDED_IN(lvInputValue)) return false;
  KeltorPtr<CKeltorValue> lvRestrictedValue = RestrictValue(lvInputValue);
  if (KeltorIsFailure(lvRestrictedValue)) {
    LogErrorIn("lvValue", CKeltorValue::ToSafeDebugCStr(lvRestrictedValue.get()));
    return false;
  }
  if (!KV_CHECK_NOT_NULL(m_pPropData)) return false;
  CZTObject* lvNewObject = KeltorCast<CZTObject>(lvRestrictedValue.get());
  CZTObject* lvAttached = nullptr;
  if (StoresChildren() && lvNewObject) {
    const bool bHadParent = lvNewObject->HasParent();
    if (!AttachChild(lvNewObject, nIndex)) {
      LogCheck("Call %s failed in %s", "AttachChild(lvNewObject, nIndex)");
      if (!bHadParent) DetachChild(lvNewObject, nIndex);
      return false;
    }
    if (!bHadParent) lvAttached = lvNewObject;
  }
  const int32_t nOldSize = GetSizeImpl();
  // The base refuses a free index that is not reserved; the child it would have held goes again.
  if (!Quietly([&] { return CKVIndexedSet::FillReservedIndexImpl(nIndex, lvRestrictedValue.get()); })) {
    if (lvAttached) DetachChild(lvAttached, nIndex);
    return false;
  }
  KeyedObjectStored(nIndex, lvNewObject);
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
  CZTObject* lvOldObject = KeltorCast<CZTObject>(lvOld.get());
  KeyedObjectReleased(nIndex, lvOldObject);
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
  if (lvOldObject && !DetachChild(lvOldObject, nIndex)) {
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

// ---- Script surface.

KeltorValuePtr CKVIndexedSetForProperty::BuiltinMethod_removeValue(const CKeltorArray& rArgs) {
  KeltorValuePtr lvArg;
  KeltorValuePtr lvResult;
  if (!keltor::TakeValueArg(this, rArgs, lvArg, lvResult)) return lvResult;
  for (int32_t nIndex = 0; nIndex < GetIndexUpperBoundImpl(); ++nIndex) {
    if (!IsValidIndexImpl(nIndex)) continue;
    KeltorValuePtr lvValue = GetIndexedValueImpl(nIndex);
    if (!KV_CHECK_NOT_NULL(lvValue)) return KeltorValuePtr(False());
    if (!lvValue->Equals(lvArg.get())) continue;
    if (!RemoveIndexedValueImpl(nIndex, true)) {
      LogCheck("Call %s failed in %s", "RemoveIndexedValueImpl(nIndex, true)");
      return KeltorValuePtr(False());
    }
    return KeltorValuePtr(True());
  }
  return KeltorValuePtr(False());
}
