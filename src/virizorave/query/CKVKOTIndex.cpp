#include "virizorave/query/CKVKOTIndex.h"

#include <string>
#include <utility>

#include "virizorave/containers/CKVIndexedSetForProperty.h"
#include "virizorave/containers/KeltorMessages_IndexedContainers.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorKOTIndexInterface.h"
#include "virizorave/core/CKeltorMapInterface.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/dispatch/CKeltorMessageTargetImpl.h"
#include "virizorave/dispatch/KeltorMessages_ObjectsAndTables.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CKVPropDef.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/objects/PropData.h"
#include "virizorave/query/CKVKOTEntry.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {
CZTString DebugText(const CKeltorValue* lvValue) {
  return lvValue ? CKeltorValue::SafeToDebugString(lvValue) : CZTString("(null)");
}
}  // namespace

const CKeltorTypeData* CKVKOTIndex::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVKOTIndex> s_typeData("KOTIndex", CKVMap::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVKOTIndex::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorMessageTargetImpl<CKVKOTIndex>>();
  lvType->AddInterface<CKeltorKOTIndexImpl<CKVKOTIndex>>();
  return lvType;
}

CKVKOTIndex::CKVKOTIndex()
    : m_mapFiledObjects(ObjectMap::allocator_type(nullptr)),
      m_arrKeyPropDefs(decltype(m_arrKeyPropDefs)::allocator_type(nullptr)) {}

CKVKOTIndex::~CKVKOTIndex() {
  m_lvIndexedSetForProperty = nullptr;
  m_lvParentIndex = nullptr;
}

KeltorPtr<CKVKOTIndex> CKVKOTIndex::CreateShell(CKeltorPool* pPool, CKVIndexedSetForProperty* lvIndexedSetForProperty,
                                                int32_t nKeyCount, CKVKOTIndex* lvParentIndex) {
  const zt::LogSite site(zt::LogSiteName{"CKVKOTIndex::Create", "CKVKOTIndex"});
  if (!zt_Checked(pPool != nullptr, &zt_LogHandedInNull, "pPool", site)) return nullptr;
  if (!zt_Checked(lvIndexedSetForProperty != nullptr, &zt_LogHandedInNull, "lvIndexedSetForProperty", site))
    return nullptr;
  if (!zt_Checked(nKeyCount > 0, &zt_LogIsFalse, "nKeyCount > 0", site)) return nullptr;
  KeltorPtr<CKVKOTIndex> lvIndex = keltor::NewPoolValue<CKVKOTIndex>(pPool, "pPool", site);
  if (!lvIndex) return nullptr;
  if (!lvIndex->InitMap()) {
    zt_LogCallFailed("lvIndex->InitMap()", site);
    return nullptr;
  }
  lvIndex->m_mapFiledObjects = ObjectMap(ObjectMap::allocator_type(pPool));
  lvIndex->m_arrKeyPropDefs = decltype(m_arrKeyPropDefs)(static_cast<std::size_t>(nKeyCount), nullptr,
                                                         decltype(m_arrKeyPropDefs)::allocator_type(pPool));
  lvIndex->m_lvIndexedSetForProperty = lvIndexedSetForProperty;
  lvIndex->m_lvParentIndex = lvParentIndex;
  lvIndex->m_nKeyCount = nKeyCount;
  return lvIndex;
}

KeltorPtr<CKVKOTIndex> CKVKOTIndex::Create(CKeltorPool* pPool, CKVIndexedSetForProperty* lvIndexedSetForProperty,
                                           int32_t nKeyCount, const KeltorPtr<CKVPropDef>* arrKeyPropDefs,
                                           CKVKOTIndex* lvParentIndex) {
  if (!ZT_CHECK_HANDED_IN(pPool) || !ZT_CHECK_HANDED_IN(lvIndexedSetForProperty) || !ZT_CHECK(nKeyCount > 0) ||
      !ZT_CHECK_HANDED_IN(arrKeyPropDefs))
    return nullptr;
  KeltorPtr<CKVKOTIndex> lvIndex = CreateShell(pPool, lvIndexedSetForProperty, nKeyCount, lvParentIndex);
  if (!lvIndex) {
    zt_LogCreationFailed("lvIndex");
    return nullptr;
  }
  for (int32_t nKey = 0; nKey < nKeyCount; ++nKey) {
    if (!ZT_CHECK_NOT_NULL_AS(arrKeyPropDefs[nKey], "arrThisKeyPropDefs[nKey]")) return nullptr;
    lvIndex->m_arrKeyPropDefs[static_cast<std::size_t>(nKey)] = arrKeyPropDefs[nKey];
  }
  return lvIndex;
}

KeltorPtr<CKVKOTIndex> CKVKOTIndex::Create(CKeltorPool* pPool, CKVIndexedSetForProperty* lvIndexedSetForProperty,
                                           int32_t nKeyCount, CKeltorValue* lvKeyIter) {
  if (!ZT_CHECK_HANDED_IN(pPool) || !ZT_CHECK_HANDED_IN(lvIndexedSetForProperty) || !ZT_CHECK(nKeyCount > 0) ||
      !ZT_CHECK_HANDED_IN(lvKeyIter))
    return nullptr;
  KeltorPtr<CKVKOTIndex> lvIndex = CreateShell(pPool, lvIndexedSetForProperty, nKeyCount, nullptr);
  if (!lvIndex) {
    zt_LogCreationFailed("lvIndex");
    return nullptr;
  }
  CKeltorIterator itKeys(lvKeyIter);
  if (!ZT_CHECK(itKeys.IsValid())) return nullptr;
  for (int32_t nKeyIndex = 0; itKeys.IsValid() && nKeyIndex < nKeyCount; ++nKeyIndex, itKeys.Advance()) {
    CKVPropDef* lvPropDef = KeltorCast<CKVPropDef>(itKeys.GetValue());
    if (!ZT_CHECK_NOT_NULL_AS(lvPropDef, "arrKeyPropDefs[nKeyIndex]")) return nullptr;
    lvIndex->m_arrKeyPropDefs[static_cast<std::size_t>(nKeyIndex)] = lvPropDef;
  }
  return lvIndex;
}

CZTString CKVKOTIndex::ToDebugString() const {
  return StringPrintf("[%s property=%s key=%s keycount=%d]", GetTypeData()->GetName(),
                      DebugText(m_lvIndexedSetForProperty).c_str(), DebugText(GetKeyPropDef(0)).c_str(), m_nKeyCount);
}

CKVPropDef* CKVKOTIndex::GetKeyPropDef(int32_t nKey) const {
  if (nKey < 0 || static_cast<std::size_t>(nKey) >= m_arrKeyPropDefs.size()) return nullptr;
  return m_arrKeyPropDefs[static_cast<std::size_t>(nKey)].get();
}

void CKVKOTIndex::ForgetItem(CKeltorValue* lvItem) {
  if (auto* lvEntry = KeltorCast<CKVKOTEntry>(lvItem)) lvEntry->ForgetIndexedSetForProperty();
  if (auto* lvSubIndex = KeltorCast<CKVKOTIndex>(lvItem)) lvSubIndex->ForgetBackPointers();
}

void CKVKOTIndex::ForgetBackPointers() {
  m_lvIndexedSetForProperty = nullptr;
  m_lvParentIndex = nullptr;
  for (const auto& rItem : GetItems()) ForgetItem(rItem.second.get());
}

void CKVKOTIndex::DestroyValue() {
  // The subscriptions ended before this runs (the links of a value that goes end first).
  ForgetBackPointers();
  m_arrKeyPropDefs.clear();
  m_mapFiledObjects.clear();
  CKVMap::DestroyValue();
}

// ---- Filing

bool CKVKOTIndex::AddObjectToKOTIndexImpl(int32_t nIndex, CKeltorValue* lvObject) {
  if (!KV_CHECK(nIndex >= 0) || !KV_CHECK_HANDED_IN(lvObject) || !KV_CHECK_NOT_NULL(m_lvIndexedSetForProperty))
    return false;
  CKVPropDef* lvKeyPropDef = GetKeyPropDef(0);
  if (!KV_CHECK_NOT_NULL(lvKeyPropDef)) return false;
  CKVObjectDef* lvObjectDef = lvKeyPropDef->GetObjectDef();
  if (!KV_CHECK_NOT_NULL(lvObjectDef)) return false;
  CZTObject* lvZTObject = KeltorCast<CZTObject>(lvObject);
  if (!KV_CHECK_AS(lvZTObject && lvZTObject->IsDerivedFrom(lvObjectDef), "lvObject->InstanceOf(lvObjectDef)"))
    return false;
  PropData* pPropData = lvZTObject->GetPropData(lvKeyPropDef->GetPropID());
  if (!KV_CHECK_NOT_NULL(pPropData)) return false;
  CKeltorValue* lvKeyValue = pPropData->GetValue();
  if (!KV_CHECK_NOT_NULL(lvKeyValue)) return false;
  KeltorValuePtr lvSubIndex = GetOrCreateSubIndex(lvKeyValue);
  if (!KV_CHECK_NOT_NULL(lvSubIndex)) return false;
  if (!keltor::AddObjectToKOTIndex(lvSubIndex.get(), nIndex, lvObject)) {
    LogCheck("Call %s failed in %s", "lvSubIndex->AddObjectToKOTIndex(nIndex, lvObject)");
    return false;
  }
  CDispatchTargetLink* pDispatchLink = StartReceivingMessagesFrom(pPropData);
  if (!pDispatchLink) {
    LogCheck("Creation of %s failed in %s", "pDispatchLink");
    return false;
  }
  CFiledObject& rFiled = m_mapFiledObjects[lvObject];
  // An object filed again keeps one subscription: two would move it twice on one key change.
  if (rFiled.pDispatchLink && rFiled.pDispatchLink != pDispatchLink) StopReceivingMessagesFrom(rFiled.pDispatchLink);
  rFiled.pDispatchLink = pDispatchLink;
  rFiled.nPropIndex = nIndex;
  return true;
}

bool CKVKOTIndex::DropIfEmpty(CKeltorValue* lvKeyValue, const KeltorValuePtr& lvSubIndex, const char* szRemoveExpr) {
  if (keltor::GetSize(lvSubIndex.get()) != 0) return true;
  if (!RemoveKeyedItemImpl(lvKeyValue)) {
    LogCheck("Call %s failed in %s", szRemoveExpr);
    return false;
  }
  auto* lvEntry = KeltorCast<CKVKOTEntry>(lvSubIndex.get());
  // Nobody files in a dropped level any more; one still held elsewhere keeps no link back.
  ForgetItem(lvSubIndex.get());
  if (lvEntry && !NotifyKOTEntryRemoved(lvEntry)) {
    LogCheck("Call %s failed in %s", "NotifyKOTEntryRemoved(lvEntry)");
    return false;
  }
  return true;
}

bool CKVKOTIndex::RemoveObjectFromKOTIndexImpl(int32_t nIndex, CKeltorValue* lvObject) {
  if (!KV_CHECK(nIndex >= 0) || !KV_CHECK_HANDED_IN(lvObject) || !KV_CHECK_NOT_NULL(m_lvIndexedSetForProperty))
    return false;
  CKVPropDef* lvKeyPropDef = GetKeyPropDef(0);
  if (!KV_CHECK_NOT_NULL(lvKeyPropDef)) return false;
  CKVObjectDef* lvObjectDef = lvKeyPropDef->GetObjectDef();
  if (!KV_CHECK_NOT_NULL(lvObjectDef)) return false;
  CZTObject* lvZTObject = KeltorCast<CZTObject>(lvObject);
  if (!KV_CHECK_AS(lvZTObject && lvZTObject->IsDerivedFrom(lvObjectDef), "lvObject->InstanceOf(lvObjectDef)"))
    return false;
  PropData* pPropData = lvZTObject->GetPropData(lvKeyPropDef->GetPropID());
  if (!KV_CHECK_NOT_NULL(pPropData)) return false;
  KeltorValuePtr lvKeyValue(pPropData->GetValue());
  if (!KV_CHECK_NOT_NULL(lvKeyValue)) return false;
  KeltorValuePtr lvSubIndex = GetKeyedItemImpl(lvKeyValue.get());
  if (!KV_CHECK_NOT_NULL(lvSubIndex)) return false;
  auto itDispatchLink = m_mapFiledObjects.find(lvObject);
  if (!KV_CHECK(itDispatchLink != m_mapFiledObjects.end())) return false;
  CDispatchTargetLink* pDispatchLink = itDispatchLink->second.pDispatchLink;
  if (KV_CHECK_NOT_NULL(pDispatchLink)) StopReceivingMessagesFrom(pDispatchLink);
  m_mapFiledObjects.erase(itDispatchLink);
  if (!keltor::RemoveObjectFromKOTIndex(lvSubIndex.get(), nIndex, lvObject)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to remove %s at index %d from %s in %s",
           DebugText(lvObject).c_str(), nIndex, DebugText(lvSubIndex.get()).c_str(), DebugText(this).c_str());
    return false;
  }
  return DropIfEmpty(lvKeyValue.get(), lvSubIndex, "RemoveKeyedItem(lvKeyValue)");
}

bool CKVKOTIndex::HandleMessageImpl(CDispatcher* /*pDispatcher*/, const CKeltorMessage* pMsg) {
  const auto* pChanged = KeltorMessageCast<CKMsg_PropValueChanged>(pMsg);
  if (!pChanged) return true;
  CZTObject* lvOwner = KeltorCast<CZTObject>(pChanged->GetSender());
  if (!KV_CHECK_NOT_NULL(lvOwner)) return false;
  auto itPropIndex = m_mapFiledObjects.find(lvOwner);
  if (!KV_CHECK(itPropIndex != m_mapFiledObjects.end())) return false;
  const int32_t nIndex = itPropIndex->second.nPropIndex;
  // Held: the reports below may run code that changes the slot again.
  KeltorValuePtr lvOldValue(pChanged->GetOldValue());
  if (!KV_CHECK_NOT_NULL(lvOldValue)) return false;
  KeltorValuePtr lvOldSubIndex = GetKeyedItemImpl(lvOldValue.get());
  if (!KV_CHECK_NOT_NULL(lvOldSubIndex)) return false;
  KeltorValuePtr lvNewValue(pChanged->GetNewValue());
  if (!KV_CHECK_NOT_NULL(lvNewValue)) return false;
  KeltorValuePtr lvNewSubIndex = GetOrCreateSubIndex(lvNewValue.get());
  if (!KV_CHECK_NOT_NULL(lvNewSubIndex)) return false;
  if (!keltor::RemoveObjectFromKOTIndex(lvOldSubIndex.get(), nIndex, lvOwner)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to remove %s at index %d from %s in %s",
           DebugText(lvOwner).c_str(), nIndex, DebugText(lvOldSubIndex.get()).c_str(), DebugText(this).c_str());
    return false;
  }
  if (!DropIfEmpty(lvOldValue.get(), lvOldSubIndex, "RemoveKeyedItem(lvOldValue)")) return false;
  if (!keltor::AddObjectToKOTIndex(lvNewSubIndex.get(), nIndex, lvOwner)) {
    LogCheck("Call %s failed in %s", "lvNewSubIndex->AddObjectToKOTIndex(nIndex, lvOwner)");
    return false;
  }
  return true;
}

KeltorValuePtr CKVKOTIndex::GetOrCreateSubIndex(CKeltorValue* lvKeyValue) {
  if (!KV_CHECK_HANDED_IN(lvKeyValue) || !KV_CHECK_NOT_NULL(m_lvIndexedSetForProperty)) return nullptr;
  if (KeltorValuePtr lvFound = GetKeyedItemImpl(lvKeyValue)) return lvFound;
  KeltorValuePtr lvSubIndex;
  KeltorPtr<CKVKOTEntry> lvKOTEntry;
  if (m_nKeyCount == 1) {
    lvKOTEntry = CKVKOTEntry::Create(GetPool(), m_lvIndexedSetForProperty);
    if (!lvKOTEntry) {
      LogCheck("Creation of %s failed in %s", "lvKOTEntry");
      return nullptr;
    }
    lvSubIndex = lvKOTEntry;
  } else {
    lvSubIndex = Create(GetPool(), m_lvIndexedSetForProperty, m_nKeyCount - 1, m_arrKeyPropDefs.data() + 1, this);
    if (!lvSubIndex) {
      LogCheck("Creation of %s failed in %s", "lvSubIndex");
      return nullptr;
    }
  }
  if (!SetKeyedItemImpl(lvKeyValue, lvSubIndex.get())) {
    LogCheck("Call %s failed in %s", "SetKeyedItem(lvKeyValue, lvSubIndex)");
    return nullptr;
  }
  if (lvKOTEntry && !NotifyKOTEntryAdded(lvKOTEntry.get())) {
    LogCheck("Call %s failed in %s", "NotifyKOTEntryAdded(lvKOTEntry.get())");
    return nullptr;
  }
  return lvSubIndex;
}

bool CKVKOTIndex::NotifyKOTEntryAdded(CKVKOTEntry* lvEntry) {
  if (!KV_CHECK_HANDED_IN(lvEntry)) return false;
  if (HasMsgTargets()) {
    CKMsg_KOTEntryAdded msg(lvEntry);
    if (!DispatchMessageA(&msg)) {
      LogCheck("Call %s failed in %s", "DispatchMessageA(msg)");
      return false;
    }
  }
  if (m_lvParentIndex && !m_lvParentIndex->NotifyKOTEntryAdded(lvEntry)) {
    LogCheck("Call %s failed in %s", "m_lvParentIndex->NotifyKOTEntryAdded(lvEntry)");
    return false;
  }
  return true;
}

bool CKVKOTIndex::NotifyKOTEntryRemoved(CKVKOTEntry* lvEntry) {
  if (!KV_CHECK_HANDED_IN(lvEntry)) return false;
  if (HasMsgTargets()) {
    CKMsg_KOTEntryRemoved msg(lvEntry);
    if (!DispatchMessageA(&msg)) {
      LogCheck("Call %s failed in %s", "DispatchMessageA(msg)");
      return false;
    }
  }
  if (m_lvParentIndex && !m_lvParentIndex->NotifyKOTEntryRemoved(lvEntry)) {
    LogCheck("Call %s failed in %s", "m_lvParentIndex->NotifyKOTEntryRemoved(lvEntry)");
    return false;
  }
  return true;
}

// ---- Look-ups

KeltorPtr<CKVKOTEntry> CKVKOTIndex::ResolveItem(bool bForce, CKeltorValue* lvKeyValue, const zt::LogSite& site,
                                                KeltorPtr<CKVKOTIndex>* plvSubIndex) {
  CKeltorValue* lvItem = nullptr;
  KeltorValuePtr lvMade;
  if (bForce) {
    lvMade = GetOrCreateSubIndex(lvKeyValue);
    if (!lvMade) {
      LogCheck("%s is NULL in %s", "lvSubIndex", site);
      return nullptr;
    }
    lvItem = lvMade.get();
  } else {
    // The map holds the item: no reference is taken until it is known to be the answer.
    auto it = GetItems().find(lvKeyValue);
    if (it == GetItems().end()) return nullptr;
    lvItem = it->second.get();
  }
  // Entries are the common answer: their exact class is read from the type cell, not asked.
  const CKVType* lvItemType = lvItem->GetType();
  if (lvItemType && lvItemType->GetObjTypeData() == CKVKOTEntry::GetStaticTypeData())
    return KeltorPtr<CKVKOTEntry>(static_cast<CKVKOTEntry*>(lvItem));
  if (auto* lvEntry = KeltorCast<CKVKOTEntry>(lvItem)) return KeltorPtr<CKVKOTEntry>(lvEntry);
  if (auto* lvSubIndex = KeltorCast<CKVKOTIndex>(lvItem)) {
    *plvSubIndex = lvSubIndex;
    return nullptr;
  }
  ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Got sub index %s in map of unknown type in %s",
            DebugText(lvItem).c_str(), DebugText(this).c_str());
  return nullptr;
}

KeltorPtr<CKVKOTEntry> CKVKOTIndex::ResolveByArrays(bool bForce, int32_t nKeyPropCount,
                                                    const KeltorPtr<CKVPropDef>* arrKeyPropDefs,
                                                    const KeltorValuePtr* arrKeyValues, const zt::LogSite& site) {
  // One level at a time, from this index down: no recursion per key property.
  for (CKVKOTIndex* lvLevel = this;;) {
    CKVPropDef* lvKeyPropDef = lvLevel->GetKeyPropDef(0);
    if (!lvKeyPropDef) {
      lvLevel->LogCheck("%s is NULL in %s", "lvKeyPropDef", site);
      return nullptr;
    }
    if (nKeyPropCount <= 0) {
      lvLevel->LogCheck("%s is false in %s", "nKeyPropCount > 0", site);
      return nullptr;
    }
    if (!arrKeyPropDefs || !arrKeyValues) {
      lvLevel->LogCheck("Handed in NULL %s to %s", arrKeyPropDefs ? "arrKeyValues" : "arrKeyPropDefs", site);
      return nullptr;
    }
    int32_t nPos = 0;
    while (nPos < nKeyPropCount && arrKeyPropDefs[nPos].get() != lvKeyPropDef) ++nPos;
    if (nPos == nKeyPropCount) return nullptr;
    CKeltorValue* lvKeyValue = arrKeyValues[nPos].get();
    if (!lvKeyValue) return nullptr;
    KeltorPtr<CKVKOTIndex> lvSubIndex;
    KeltorPtr<CKVKOTEntry> lvEntry = lvLevel->ResolveItem(bForce, lvKeyValue, site, &lvSubIndex);
    if (lvEntry || !lvSubIndex) return lvEntry;
    // The parent's map keeps the sub-index alive while the walk goes on.
    lvLevel = lvSubIndex.get();
  }
}

KeltorPtr<CKVKOTEntry> CKVKOTIndex::ResolveByRef(bool bForce, CKeltorValue* lvEntryRef, const zt::LogSite& site) {
  if (!lvEntryRef) {
    LogCheck("Handed in NULL %s to %s", "lvEntryRef", site);
    return nullptr;
  }
  for (CKVKOTIndex* lvLevel = this;;) {
    CKVPropDef* lvKeyPropDef = lvLevel->GetKeyPropDef(0);
    if (!lvKeyPropDef) {
      lvLevel->LogCheck("%s is NULL in %s", "lvKeyPropDef", site);
      return nullptr;
    }
    KeltorValuePtr lvKeyValue = keltor::GetKeyedItem(lvEntryRef, lvKeyPropDef);
    if (!lvKeyValue) {
      if (bForce) lvLevel->LogCheck("%s is NULL in %s", "lvKeyValue", site);
      return nullptr;
    }
    KeltorPtr<CKVKOTIndex> lvSubIndex;
    KeltorPtr<CKVKOTEntry> lvEntry = lvLevel->ResolveItem(bForce, lvKeyValue.get(), site, &lvSubIndex);
    if (lvEntry || !lvSubIndex) return lvEntry;
    lvLevel = lvSubIndex.get();
  }
}

KeltorPtr<CKVKOTEntry> CKVKOTIndex::Resolve(int32_t nKeyPropCount, const KeltorPtr<CKVPropDef>* arrKeyPropDefs,
                                            const KeltorValuePtr* arrKeyValues) {
  return ResolveByArrays(false, nKeyPropCount, arrKeyPropDefs, arrKeyValues, zt::LogSite());
}

KeltorPtr<CKVKOTEntry> CKVKOTIndex::Resolve(CKeltorValue* lvEntryRef) {
  return ResolveByRef(false, lvEntryRef, zt::LogSite());
}

KeltorPtr<CKVKOTEntry> CKVKOTIndex::ForceResolve(int32_t nKeyPropCount, const KeltorPtr<CKVPropDef>* arrKeyPropDefs,
                                                 const KeltorValuePtr* arrKeyValues) {
  return ResolveByArrays(true, nKeyPropCount, arrKeyPropDefs, arrKeyValues, zt::LogSite());
}

KeltorPtr<CKVKOTEntry> CKVKOTIndex::ForceResolve(CKeltorValue* lvEntryRef) {
  return ResolveByRef(true, lvEntryRef, zt::LogSite());
}

KeltorPtr<CKVString> CKVKOTIndex::CreateNewValue() {
  CKVPropDef* lvKeyPropDef = GetKeyPropDef(0);
  if (!KV_CHECK_NOT_NULL(lvKeyPropDef)) return nullptr;
  const CKVType* lvKeyType = lvKeyPropDef->GetValueType();
  if (!lvKeyType || lvKeyType->GetObjTypeData() != CKVString::GetStaticTypeData()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Tried to create a new value for property %s.  Can only create new values for string properties.",
           DebugText(lvKeyPropDef).c_str());
    return nullptr;
  }
  for (;;) {
    const int32_t nNumber = m_nNextNewValue++;
    KeltorPtr<CKVString> lvKeyValue = CKVString::Format(GetPool(), "%03d", nNumber);
    if (!lvKeyValue) {
      LogCheck("Creation of %s failed in %s", "lvKeyValue");
      return nullptr;
    }
    if (GetItems().find(lvKeyValue.get()) == GetItems().end()) return lvKeyValue;
  }
}

void CKVKOTIndex::OutputDebugInfo(const char* szIndent) {
  const std::string strIndent(szIndent ? szIndent : "");
  for (const auto& [lvKey, lvItem] : GetItems()) {
    if (auto* lvSubIndex = KeltorCast<CKVKOTIndex>(lvItem.get())) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "%sIndex for %s:", strIndent.c_str(), DebugText(lvKey.get()).c_str());
      lvSubIndex->OutputDebugInfo((strIndent + "    ").c_str());
    } else if (auto* lvEntry = KeltorCast<CKVKOTEntry>(lvItem.get())) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "%sObjects for %s:", strIndent.c_str(), DebugText(lvKey.get()).c_str());
      for (CKVKOTEntryData* lvData = lvEntry->GetFirstData(); lvData; lvData = lvData->PeekNextData())
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "%s    %s", strIndent.c_str(), DebugText(lvData->GetObject()).c_str());
    }
  }
}
