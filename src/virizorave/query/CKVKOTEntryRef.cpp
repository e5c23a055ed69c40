#include "virizorave/query/CKVKOTEntryRef.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/core/CKeltorMapInterface.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/objects/CClassExpectations.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CKVPropDef.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/values/CKVTuple.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {
CZTString DebugText(const CKeltorValue* lvValue) {
  return lvValue ? CKeltorValue::SafeToDebugString(lvValue) : CZTString("(null)");
}

KeltorPtr<CKVPropDef> PropDefByName(CKVObjectDef* lvKeyedObjectDef, const char* szPropName) {
  if (!szPropName) return nullptr;
  KeltorPtr<CKVString> lvPropName = lvKeyedObjectDef->GetPool()->GetPropName(szPropName);
  return KeltorPtr<CKVPropDef>(lvKeyedObjectDef->GetPropDef(lvPropName.get()));
}
}  // namespace

const CKeltorTypeData* CKVKOTEntryRef::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVKOTEntryRef> s_typeData("KOTEntryRef", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVKOTEntryRef::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorIterableImpl<CKVKOTEntryRef>>();
  lvType->AddInterface<CKeltorContainerImpl<CKVKOTEntryRef>>();
  lvType->AddInterface<CKeltorMapImpl<CKVKOTEntryRef>>();
  return lvType;
}

KeltorPtr<CKVKOTEntryRef> CKVKOTEntryRef::Create(CKeltorPool* lpObjPool, CKVObjectDef* lvKeyedObjectDef) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool) || !ZT_CHECK_HANDED_IN(lvKeyedObjectDef)) return nullptr;
  KeltorPtr<CKVKOTEntryRef> lvEntryRef = lpObjPool->CreateValue<CKVKOTEntryRef>();
  if (!lvEntryRef) {
    zt_LogCreationFailed("lvEntryRef");
    return nullptr;
  }
  lvEntryRef->m_lvKeyedObjectDef = lvKeyedObjectDef;
  return lvEntryRef;
}

KeltorPtr<CKVKOTEntryRef> CKVKOTEntryRef::Create(CKeltorPool* lpObjPool,
                                                 const CClassSpecification* lpObjKeyedObjectClassSpec) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool) || !ZT_CHECK_HANDED_IN(lpObjKeyedObjectClassSpec)) return nullptr;
  CKVObjectDef* lvKeyedObjectDef = lpObjKeyedObjectClassSpec->GetObjectDef(lpObjPool);
  if (!ZT_CHECK_NOT_NULL(lvKeyedObjectDef)) return nullptr;
  return Create(lpObjPool, lvKeyedObjectDef);
}

KeltorPtr<CKVKOTEntryRef> CKVKOTEntryRef::Create(CKeltorPool* lpObjPool, CKVPropDef* lvKeyPropDef,
                                                 CKeltorValue* lvValue) {
  if (!ZT_CHECK_HANDED_IN(lvKeyPropDef)) return nullptr;
  KeltorPtr<CKVKOTEntryRef> lvEntryRef = Create(lpObjPool, lvKeyPropDef->GetObjectDef());
  if (!lvEntryRef) {
    zt_LogCreationFailed("lvEntryRef");
    return nullptr;
  }
  if (!lvEntryRef->SetKeyValue(lvKeyPropDef, lvValue)) {
    zt_LogCallFailed("lvEntryRef->SetKeyValue(lvKeyPropDef, lvValue)");
    return nullptr;
  }
  return lvEntryRef;
}

KeltorPtr<CKVKOTEntryRef> CKVKOTEntryRef::Create(CKeltorPool* lpObjPool, CKVPropDef* lvKeyPropDefA,
                                                 CKVPropDef* lvKeyPropDefB, CKeltorValue* lvValueA,
                                                 CKeltorValue* lvValueB) {
  if (!ZT_CHECK_HANDED_IN(lvKeyPropDefA)) return nullptr;
  KeltorPtr<CKVKOTEntryRef> lvEntryRef = Create(lpObjPool, lvKeyPropDefA->GetObjectDef());
  if (!lvEntryRef) {
    zt_LogCreationFailed("lvEntryRef");
    return nullptr;
  }
  if (!lvEntryRef->SetKeyValue(lvKeyPropDefA, lvValueA)) {
    zt_LogCallFailed("lvEntryRef->SetKeyValue(lvKeyPropDefA, lvValueA)");
    return nullptr;
  }
  if (!lvEntryRef->SetKeyValue(lvKeyPropDefB, lvValueB)) {
    zt_LogCallFailed("lvEntryRef->SetKeyValue(lvKeyPropDefB, lvValueB)");
    return nullptr;
  }
  return lvEntryRef;
}

KeltorPtr<CKVPropDef> CKVKOTEntryRef::GetPropDef(CKeltorPool* lpObjPool,
                                                 const CClassSpecification* lpObjKeyedObjectSpec,
                                                 int32_t nExpectedIndex) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool) || !ZT_CHECK_HANDED_IN(lpObjKeyedObjectSpec)) return nullptr;
  CKVObjectDef* lvObjDef = lpObjKeyedObjectSpec->GetObjectDef(lpObjPool);
  if (!ZT_CHECK_NOT_NULL(lvObjDef)) return nullptr;
  const int32_t nPropID = lvObjDef->GetPropertyID(lpObjKeyedObjectSpec, nExpectedIndex);
  if (nPropID < 0) return nullptr;
  return KeltorPtr<CKVPropDef>(lvObjDef->GetPropDef(nPropID));
}

KeltorPtr<CKVPropDef> CKVKOTEntryRef::GetPropDef(CKeltorPool* lpObjPool,
                                                 const CClassSpecification* lpObjKeyedObjectSpec,
                                                 const char* szPropName) {
  if (!ZT_CHECK_HANDED_IN(lpObjKeyedObjectSpec)) return nullptr;
  CKVObjectDef* lvObjDef = lpObjKeyedObjectSpec->GetObjectDef(lpObjPool);
  if (!ZT_CHECK_NOT_NULL(lvObjDef)) return nullptr;
  return PropDefByName(lvObjDef, szPropName);
}

KeltorPtr<CKVPropDef> CKVKOTEntryRef::GetPropDef(CKVObjectDef* lvKeyedObjectDef, const char* szPropName) {
  if (!ZT_CHECK_HANDED_IN(lvKeyedObjectDef)) return nullptr;
  return PropDefByName(lvKeyedObjectDef, szPropName);
}

void CKVKOTEntryRef::DestroyValue() {
  ValueMap mapValues;
  mapValues.swap(m_mapValues);
  ++m_nModCount;
  mapValues.clear();
  m_lvKeyedObjectDef = nullptr;
}

bool CKVKOTEntryRef::SetKeyValue(CKVPropDef* lvKeyPropDef, CKeltorValue* lvInputValue) {
  if (!KV_CHECK_HANDED_IN(lvKeyPropDef) || !KV_CHECK_HANDED_IN(lvInputValue)) return false;
  KeltorValuePtr lvValue(lvInputValue);
  if (CKVType* lvKeyType = lvKeyPropDef->GetValueType()) {
    KeltorValuePtr lvConvertedValue = lvInputValue->ConvertTo(lvKeyType, lvKeyPropDef->GetRestriction());
    if (!KV_CHECK_NOT_NULL(lvConvertedValue)) return false;
    // No conversion exists: the table compares the value as it is.
    if (lvConvertedValue.get() != GetNotImplementedValue()) lvValue = lvConvertedValue;
  }
  return keltor::SetKeyedItem(this, lvKeyPropDef, lvValue.get());
}

int32_t CKVKOTEntryRef::GetPropertyID(CKeltorValue* lvKey) {
  if (!KV_CHECK_HANDED_IN(lvKey) || !KV_CHECK_NOT_NULL(m_lvKeyedObjectDef)) return -1;
  CKVPropDef* lvPropDef = KeltorCast<CKVPropDef>(lvKey);
  if (!lvPropDef) return -1;
  CKVObjectDef* lvObjDef = lvPropDef->GetObjectDef();
  if (!KV_CHECK_NOT_NULL(lvObjDef)) return -1;
  if (m_lvKeyedObjectDef.get() != lvObjDef && !m_lvKeyedObjectDef->IsDerivedFrom(lvObjDef)) return -1;
  return lvPropDef->GetPropID();
}

KeltorPtr<CKVPropDef> CKVKOTEntryRef::GetKeyedPropDef(int32_t nPropID) {
  if (!KV_CHECK_NOT_NULL(m_lvKeyedObjectDef)) return nullptr;
  CKVPropDef* lvPropDef = m_lvKeyedObjectDef->GetPropDef(nPropID);
  if (!KV_CHECK_NOT_NULL(lvPropDef)) return nullptr;
  return KeltorPtr<CKVPropDef>(lvPropDef);
}

KeltorValuePtr CKVKOTEntryRef::IterKeys() { return CKVIterKOTEntryRefKeys::Create(GetPool(), this); }
KeltorValuePtr CKVKOTEntryRef::IterKeyedValues() { return CKVIterKOTEntryRefValues::Create(GetPool(), this); }
KeltorValuePtr CKVKOTEntryRef::IterKeyedItems() { return CKVIterKOTEntryRefItems::Create(GetPool(), this); }

int32_t CKVKOTEntryRef::GetCountImpl(CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return 0;
  const int32_t nPropID = GetPropertyID(lvValue);
  return nPropID >= 0 && m_mapValues.count(nPropID) != 0 ? 1 : 0;
}

bool CKVKOTEntryRef::ContainsValueOfTypeImpl(CKVType* lvType) {
  if (!KV_CHECK_HANDED_IN(lvType)) return false;
  return lvType == GetPool()->GetRegisteredType<CKVPropDef>() && !m_mapValues.empty();
}

bool CKVKOTEntryRef::ClearImpl() {
  ValueMap mapValues;
  mapValues.swap(m_mapValues);
  ++m_nModCount;
  return true;
}

bool CKVKOTEntryRef::HasKeyedItemImpl(CKeltorValue* lvKey) {
  if (!KV_CHECK_HANDED_IN(lvKey)) return false;
  const int32_t nPropID = GetPropertyID(lvKey);
  return nPropID >= 0 && m_mapValues.count(nPropID) != 0;
}

KeltorValuePtr CKVKOTEntryRef::GetKeyedItemImpl(CKeltorValue* lvKey) {
  if (!KV_CHECK_HANDED_IN(lvKey)) return nullptr;
  const int32_t nPropID = GetPropertyID(lvKey);
  if (nPropID < 0) return nullptr;
  auto itValue = m_mapValues.find(nPropID);
  return itValue != m_mapValues.end() ? itValue->second : nullptr;
}

bool CKVKOTEntryRef::SetKeyedItemImpl(CKeltorValue* lvKey, CKeltorValue* lvItem) {
  if (!KV_CHECK_HANDED_IN(lvKey) || !KV_CHECK_HANDED_IN(lvItem)) return false;
  const int32_t nPropID = GetPropertyID(lvKey);
  if (!KV_CHECK(nPropID >= 0)) return false;
  auto [itValue, bInserted] = m_mapValues.try_emplace(nPropID);
  if (bInserted) ++m_nModCount;
  // The replaced value goes after the new one is in place.
  KeltorValuePtr lvOld = std::move(itValue->second);
  itValue->second = lvItem;
  return true;
}

bool CKVKOTEntryRef::RemoveKeyedItemImpl(CKeltorValue* lvKey) {
  if (!KV_CHECK_HANDED_IN(lvKey)) return false;
  const int32_t nPropID = GetPropertyID(lvKey);
  if (!KV_CHECK(nPropID >= 0)) return false;
  auto itValue = m_mapValues.find(nPropID);
  if (!KV_CHECK(itValue != m_mapValues.end())) return false;
  KeltorValuePtr lvOld = std::move(itValue->second);
  m_mapValues.erase(itValue);
  ++m_nModCount;
  return true;
}

// ---- Iterators

const CKeltorTypeData* CKVIterKOTEntryRef::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterKOTEntryRef> s_typeData("IterKOTEntryRef", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterKOTEntryRef::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorIterableImpl<CKVIterKOTEntryRef>>();
  lvType->AddInterface<CKeltorIteratorImpl<CKVIterKOTEntryRef>>();
  return lvType;
}

bool CKVIterKOTEntryRef::Init(CKVKOTEntryRef* lvEntryRef) {
  if (!KV_CHECK_HANDED_IN(lvEntryRef)) return false;
  m_nInitialSize = static_cast<uint32_t>(lvEntryRef->GetValues().size());
  m_nInitialModCount = lvEntryRef->GetModificationCount();
  if (m_nInitialSize == 0) return true;
  m_lvEntryRef = lvEntryRef;
  m_itPosition = lvEntryRef->GetValues().begin();
  return true;
}

CZTString CKVIterKOTEntryRef::ToDebugString() const {
  return StringPrintf("[%s for %s]", GetTypeData()->GetName(), DebugText(m_lvEntryRef.get()).c_str());
}

KeltorValuePtr CKVIterKOTEntryRef::GetNextImpl() {
  if (!m_lvEntryRef) return KeltorValuePtr(GetEndOfIterValue());
  // A key added or removed since the walk began may have invalidated the position; the count also
  // catches a removal followed by an addition, which keeps the size.
  if (m_lvEntryRef->GetValues().size() != m_nInitialSize ||
      m_lvEntryRef->GetModificationCount() != m_nInitialModCount) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "KOTEntryRef %s changed size during iteration of %s",
           DebugText(m_lvEntryRef.get()).c_str(), DebugText(this).c_str());
    return nullptr;
  }
  if (m_itPosition == m_lvEntryRef->GetValues().end()) {
    m_lvEntryRef = nullptr;
    return KeltorValuePtr(GetEndOfIterValue());
  }
  auto itTaken = m_itPosition++;
  return GetValueFromPosition(itTaken);
}

namespace {
template <typename T>
KeltorPtr<T> CreateEntryRefIter(CKeltorPool* lpObjPool, CKVKOTEntryRef* lvEntryRef,
                                const zt::LogSite& site = zt::LogSite()) {
  if (!zt_Checked(lpObjPool != nullptr, &zt_LogHandedInNull, "lpObjPool", site)) return nullptr;
  if (!zt_Checked(lvEntryRef != nullptr, &zt_LogHandedInNull, "lvEntryRef", site)) return nullptr;
  KeltorPtr<T> lvIter = keltor::NewPoolValue<T>(lpObjPool, "lpObjPool", site);
  if (!lvIter) return nullptr;
  if (!lvIter->Init(lvEntryRef)) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Failed to initialize iterator %s.",
              DebugText(lvIter.get()).c_str());
    return nullptr;
  }
  return lvIter;
}

KeltorPtr<CKVType> CreateKindType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData,
                                  const zt::LogSite& site = zt::LogSite()) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) zt_LogCreationFailed("lvType", site);
  return lvType;
}
}  // namespace

const CKeltorTypeData* CKVIterKOTEntryRefKeys::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterKOTEntryRefKeys> s_typeData("IterKOTEntryRefKeys",
                                                                CKVIterKOTEntryRef::GetStaticTypeData());
  return &s_typeData;
}
KeltorPtr<CKVType> CKVIterKOTEntryRefKeys::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  return CreateKindType(pPool, pTypeData);
}
KeltorPtr<CKVIterKOTEntryRefKeys> CKVIterKOTEntryRefKeys::Create(CKeltorPool* lpObjPool, CKVKOTEntryRef* lvEntryRef) {
  return CreateEntryRefIter<CKVIterKOTEntryRefKeys>(lpObjPool, lvEntryRef);
}
KeltorValuePtr CKVIterKOTEntryRefKeys::GetValueFromPosition(CKVKOTEntryRef::ValueMap::const_iterator itPosition) {
  CKVKOTEntryRef* lvEntryRef = GetEntryRef();
  if (!KV_CHECK_NOT_NULL_AS(lvEntryRef, "m_lvEntryRef")) return nullptr;
  return lvEntryRef->GetKeyedPropDef(itPosition->first);
}

const CKeltorTypeData* CKVIterKOTEntryRefValues::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterKOTEntryRefValues> s_typeData("IterKOTEntryRefValues",
                                                                  CKVIterKOTEntryRef::GetStaticTypeData());
  return &s_typeData;
}
KeltorPtr<CKVType> CKVIterKOTEntryRefValues::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  return CreateKindType(pPool, pTypeData);
}
KeltorPtr<CKVIterKOTEntryRefValues> CKVIterKOTEntryRefValues::Create(CKeltorPool* lpObjPool,
                                                                     CKVKOTEntryRef* lvEntryRef) {
  return CreateEntryRefIter<CKVIterKOTEntryRefValues>(lpObjPool, lvEntryRef);
}
KeltorValuePtr CKVIterKOTEntryRefValues::GetValueFromPosition(CKVKOTEntryRef::ValueMap::const_iterator itPosition) {
  return itPosition->second;
}

const CKeltorTypeData* CKVIterKOTEntryRefItems::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterKOTEntryRefItems> s_typeData("IterKOTEntryRefItems",
                                                                 CKVIterKOTEntryRef::GetStaticTypeData());
  return &s_typeData;
}
KeltorPtr<CKVType> CKVIterKOTEntryRefItems::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  return CreateKindType(pPool, pTypeData);
}
KeltorPtr<CKVIterKOTEntryRefItems> CKVIterKOTEntryRefItems::Create(CKeltorPool* lpObjPool, CKVKOTEntryRef* lvEntryRef) {
  return CreateEntryRefIter<CKVIterKOTEntryRefItems>(lpObjPool, lvEntryRef);
}
void CKVIterKOTEntryRefItems::DestroyValue() {
  m_lvCachedTuple = nullptr;
  CKVIterKOTEntryRef::DestroyValue();
}
KeltorValuePtr CKVIterKOTEntryRefItems::GetValueFromPosition(CKVKOTEntryRef::ValueMap::const_iterator itPosition) {
  CKVKOTEntryRef* lvEntryRef = GetEntryRef();
  if (!KV_CHECK_NOT_NULL_AS(lvEntryRef, "m_lvEntryRef")) return nullptr;
  KeltorPtr<CKVTuple> lvCurTuple;
  if (!m_lvCachedTuple) {
    m_lvCachedTuple = CKVTuple::Create(GetPool(), 2);
    if (!m_lvCachedTuple) {
      LogCheck("Creation of %s failed in %s", "m_lvCachedTuple");
      return nullptr;
    }
    lvCurTuple = m_lvCachedTuple;
  } else if (m_lvCachedTuple->DataGetRefCount() == 1) {
    lvCurTuple = m_lvCachedTuple;
  } else {
    lvCurTuple = CKVTuple::Create(GetPool(), 2);
    if (!lvCurTuple) {
      LogCheck("Creation of %s failed in %s", "lvCurTuple");
      return nullptr;
    }
  }
  KeltorPtr<CKVPropDef> lvPropDef = lvEntryRef->GetKeyedPropDef(itPosition->first);
  if (!KV_CHECK_NOT_NULL(lvPropDef)) return nullptr;
  if (!lvCurTuple->SetTupleValue(0, lvPropDef.get())) {
    LogCheck("Call %s failed in %s", "lvCurTuple->SetTupleValue(0, lvPropDef)");
    return nullptr;
  }
  if (!lvCurTuple->SetTupleValue(1, itPosition->second.get())) {
    LogCheck("Call %s failed in %s", "lvCurTuple->SetTupleValue(1, itPosition->second)");
    return nullptr;
  }
  return lvCurTuple;
}
