#include "virizorave/query/CKVKOTEntry.h"

#include <utility>

#include "virizorave/containers/CKVIndexedSetForProperty.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/core/CKeltorKOTIndexInterface.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/dispatch/KeltorMessages_ObjectsAndTables.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {
CZTString DebugText(const CKeltorValue* lvValue) {
  return lvValue ? CKeltorValue::SafeToDebugString(lvValue) : CZTString("(null)");
}
}  // namespace

// ---- CKVKOTEntryData

const CKeltorTypeData* CKVKOTEntryData::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVKOTEntryData> s_typeData("KOTEntryData", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVKOTEntryData::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) zt_LogCreationFailed("lvType");
  return lvType;
}

KeltorPtr<CKVKOTEntryData> CKVKOTEntryData::Create(CKeltorPool* lpObjPool, int32_t nIndex, CKeltorValue* lvObject,
                                                   CKVKOTEntryData* lvNextData) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (!ZT_CHECK(nIndex >= 0)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvObject)) return nullptr;
  KeltorPtr<CKVKOTEntryData> lvData = KV_NEW_POOL_VALUE(CKVKOTEntryData, lpObjPool);
  if (!lvData) return nullptr;
  lvData->m_nIndex = nIndex;
  lvData->m_lvObject = lvObject;
  lvData->m_lvNextData = lvNextData;
  return lvData;
}

CZTString CKVKOTEntryData::ToDebugString() const {
  return StringPrintf("[%s index=%d object=%s]", GetTypeData()->GetName(), m_nIndex,
                      DebugText(m_lvObject.get()).c_str());
}

void CKVKOTEntryData::DestroyValue() {
  // The records that only this chain holds go one at a time, each with its link already cut: a
  // chain of 100,000 objects under one key must not recurse 100,000 deep.
  KeltorPtr<CKVKOTEntryData> lvNext = std::move(m_lvNextData);
  while (lvNext && lvNext->DataGetRefCount() == 1) {
    KeltorPtr<CKVKOTEntryData> lvAfter = std::move(lvNext->m_lvNextData);
    lvNext = std::move(lvAfter);
  }
  lvNext = nullptr;
  m_lvObject = nullptr;
}

bool CKVKOTEntryData::RemoveNextData() {
  if (!m_lvNextData) return true;
  KeltorPtr<CKVKOTEntryData> lvRemoved = std::move(m_lvNextData);
  m_lvNextData = lvRemoved->m_lvNextData;
  return true;
}

// ---- CKVKOTEntry

const CKeltorTypeData* CKVKOTEntry::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVKOTEntry> s_typeData("KOTEntry", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVKOTEntry::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorIterableImpl<CKVKOTEntry>>();
  lvType->AddInterface<CKeltorContainerImpl<CKVKOTEntry>>();
  lvType->AddInterface<CKeltorKOTIndexImpl<CKVKOTEntry>>();
  return lvType;
}

KeltorPtr<CKVKOTEntry> CKVKOTEntry::Create(CKeltorPool* lpObjPool, CKVIndexedSetForProperty* lvIndexedSetForProperty) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvIndexedSetForProperty)) return nullptr;
  KeltorPtr<CKVKOTEntry> lvEntry = KV_NEW_POOL_VALUE(CKVKOTEntry, lpObjPool);
  if (!lvEntry) return nullptr;
  lvEntry->m_lvIndexedSetForProperty = lvIndexedSetForProperty;
  return lvEntry;
}

CKVKOTEntry::~CKVKOTEntry() { m_lvIndexedSetForProperty = nullptr; }

CZTString CKVKOTEntry::ToDebugString() const {
  return StringPrintf("[%s for property %s with %d values]", GetTypeData()->GetName(),
                      DebugText(m_lvIndexedSetForProperty).c_str(), m_nCount);
}

void CKVKOTEntry::DestroyValue() {
  m_lvIndexedSetForProperty = nullptr;
  m_nCount = 0;
  m_lvFirstData = nullptr;
  m_lvFirstObject = nullptr;
}

bool CKVKOTEntry::AddObjectToKOTIndexImpl(int32_t nIndex, CKeltorValue* lvObject) {
  if (!KV_CHECK(nIndex >= 0)) return false;
  if (!KV_CHECK_HANDED_IN(lvObject)) return false;
  KeltorPtr<CKVKOTEntryData> lvNewEntry = CKVKOTEntryData::Create(GetPool(), nIndex, lvObject, m_lvFirstData.get());
  if (!lvNewEntry) {
    LogCheck("Creation of %s failed in %s", "lvNewEntry");
    return false;
  }
  ++m_nCount;
  m_lvFirstData = std::move(lvNewEntry);
  m_lvFirstObject = m_lvFirstData->GetObject();
  if (!HasMsgTargets()) return true;
  CKMsg_ObjectAddedToKOTEntry msg(this, nIndex, lvObject);
  if (!DispatchMessageA(&msg)) {
    LogCheck("Call %s failed in %s", "DispatchMessageA(msg)");
    return false;
  }
  return true;
}

bool CKVKOTEntry::RemoveObjectFromKOTIndexImpl(int32_t nIndex, CKeltorValue* lvObject) {
  CKVKOTEntryData* lvParentEntry = nullptr;
  CKVKOTEntryData* lvData = m_lvFirstData.get();
  while (lvData && lvData->m_nIndex != nIndex) {
    lvParentEntry = lvData;
    lvData = lvData->PeekNextData();
  }
  if (!lvData) return false;
  if (!lvParentEntry) {
    // Held until the new first record is in place, so its release cannot reach this entry half-done.
    KeltorPtr<CKVKOTEntryData> lvRemoved = std::move(m_lvFirstData);
    m_lvFirstData = lvRemoved->m_lvNextData;
    m_lvFirstObject = m_lvFirstData ? m_lvFirstData->GetObject() : nullptr;
  } else if (!lvParentEntry->RemoveNextData()) {
    LogCheck("Call %s failed in %s", "lvParentEntry->RemoveNextData()");
    return false;
  }
  --m_nCount;
  if (!HasMsgTargets()) return true;
  CKMsg_ObjectRemovedFromKOTEntry msg(this, nIndex, lvObject);
  if (!DispatchMessageA(&msg)) {
    LogCheck("Call %s failed in %s", "DispatchMessageA(msg)");
    return false;
  }
  return true;
}

KeltorValuePtr CKVKOTEntry::GetIteratorImpl() { return CKVIterKOTEntry::Create(GetPool(), m_lvFirstData.get()); }

KeltorValuePtr CKVKOTEntry::IterObjects() { return CKVIterKOTEntryObjects::Create(GetPool(), m_lvFirstData.get()); }

int32_t CKVKOTEntry::GetCountImpl(CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return 0;
  int32_t nCount = 0;
  for (CKVKOTEntryData* lvData = m_lvFirstData.get(); lvData; lvData = lvData->PeekNextData())
    if (lvValue->Equals(lvData->GetObject())) ++nCount;
  return nCount;
}

bool CKVKOTEntry::ContainsValueOfTypeImpl(CKVType* lvType) {
  if (!KV_CHECK_HANDED_IN(lvType)) return false;
  for (CKVKOTEntryData* lvData = m_lvFirstData.get(); lvData; lvData = lvData->PeekNextData()) {
    CKeltorValue* lvObject = lvData->GetObject();
    if (!KV_CHECK_NOT_NULL(lvObject)) continue;
    if (lvObject->IsValueOfType(lvType)) return true;
  }
  return false;
}

bool CKVKOTEntry::ClearImpl() {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Not implemented for %s", DebugText(this).c_str());
  return false;
}

CKeltorValue* CKVKOTEntry::GetFirstObject() const { return m_lvFirstObject; }

int32_t CKVKOTEntry::GetFirstIndex() const { return m_lvFirstData ? m_lvFirstData->GetIndex() : -1; }

// ---- Iterators

const CKeltorTypeData* CKVIterKOTEntry::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterKOTEntry> s_typeData("IterKOTEntry", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterKOTEntry::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorIterableImpl<CKVIterKOTEntry>>();
  lvType->AddInterface<CKeltorIteratorImpl<CKVIterKOTEntry>>();
  return lvType;
}

KeltorPtr<CKVIterKOTEntry> CKVIterKOTEntry::Create(CKeltorPool* lpObjPool, CKVKOTEntryData* lvFirstData) {
  KeltorPtr<CKVIterKOTEntry> lvIter = KV_NEW_POOL_VALUE(CKVIterKOTEntry, lpObjPool);
  if (!lvIter) return nullptr;
  lvIter->m_lvCurrentData = lvFirstData;
  return lvIter;
}

CZTString CKVIterKOTEntry::ToDebugString() const {
  return StringPrintf("[%s data=%s]", GetTypeData()->GetName(), DebugText(m_lvCurrentData.get()).c_str());
}

KeltorValuePtr CKVIterKOTEntry::GetNextImpl() {
  if (!m_lvCurrentData) return KeltorValuePtr(GetEndOfIterValue());
  KeltorValuePtr lvResult = m_lvCurrentData;
  m_lvCurrentData = m_lvCurrentData->GetNextData();
  return lvResult;
}

const CKeltorTypeData* CKVIterKOTEntryObjects::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterKOTEntryObjects> s_typeData("IterKOTEntryObjects", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterKOTEntryObjects::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorIterableImpl<CKVIterKOTEntryObjects>>();
  lvType->AddInterface<CKeltorIteratorImpl<CKVIterKOTEntryObjects>>();
  return lvType;
}

KeltorPtr<CKVIterKOTEntryObjects> CKVIterKOTEntryObjects::Create(CKeltorPool* lpObjPool, CKVKOTEntryData* lvFirstData) {
  KeltorPtr<CKVIterKOTEntryObjects> lvIter = KV_NEW_POOL_VALUE(CKVIterKOTEntryObjects, lpObjPool);
  if (!lvIter) return nullptr;
  lvIter->m_lvCurrentData = lvFirstData;
  return lvIter;
}

CZTString CKVIterKOTEntryObjects::ToDebugString() const {
  return StringPrintf("[%s data=%s]", GetTypeData()->GetName(), DebugText(m_lvCurrentData.get()).c_str());
}

KeltorValuePtr CKVIterKOTEntryObjects::GetNextImpl() {
  if (!m_lvCurrentData) return KeltorValuePtr(GetEndOfIterValue());
  CKeltorValue* lvNext = m_lvCurrentData->GetObject();
  if (!KV_CHECK_NOT_NULL(lvNext)) return nullptr;
  KeltorValuePtr lvResult(lvNext);
  m_lvCurrentData = m_lvCurrentData->GetNextData();
  return lvResult;
}
