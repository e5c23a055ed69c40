// The keyed object table of a property's set: its upkeep, the indices its definition declares, and
// the look-ups by key that scripts and native code make through it.
#include <vector>

#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/containers/CKVIndexedSetForProperty.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVError.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIndexedSetInterface.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/core/CKeltorMapInterface.h"
#include "virizorave/objects/CKOTEntryRef.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CKVPropDef.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/objects/PropData.h"
#include "virizorave/query/CKVKOTEntry.h"
#include "virizorave/query/CKVKOTIndex.h"
#include "virizorave/query/CKVKOTIndexDef.h"
#include "virizorave/query/CKVKeyedObjectTable.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/values/CKVTuple.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {
CZTString DebugText(const CKeltorValue* lvValue) {
  return lvValue ? CKeltorValue::SafeToDebugString(lvValue) : CZTString("(null)");
}
}  // namespace

void CKVIndexedSetForProperty::DestroyValue() {
  DropKeyedObjectTable();
  CKVIndexedSet::DestroyValue();
}

void CKVIndexedSetForProperty::KeyedObjectStored(int32_t nIndex, CZTObject* lvObject) {
  // The property's change stands whatever the table answers; the table logs its refusals.
  if (m_lvKeyedObjectTable && lvObject) m_lvKeyedObjectTable->AddObject(nIndex, lvObject);
}

void CKVIndexedSetForProperty::KeyedObjectReleased(int32_t nIndex, CZTObject* lvObject) {
  if (m_lvKeyedObjectTable && lvObject) m_lvKeyedObjectTable->RemoveObject(nIndex, lvObject);
}

void CKVIndexedSetForProperty::DropKeyedObjectTable() {
  if (!m_lvKeyedObjectTable) return;
  KeltorPtr<CKVKeyedObjectTable> lvTable = std::move(m_lvKeyedObjectTable);
  lvTable->DetachFromProperty();
}

CKVKeyedObjectTable* CKVIndexedSetForProperty::GetKeyedObjectTable() const { return m_lvKeyedObjectTable.get(); }

CKVKeyedObjectTable* CKVIndexedSetForProperty::GetOrCreateKeyedObjectTable() {
  if (!m_lvKeyedObjectTable) {
    m_lvKeyedObjectTable = CKVKeyedObjectTable::Create(GetPool(), this);
    if (!m_lvKeyedObjectTable) {
      LogCheck("Creation of %s failed in %s", "m_lvKeyedObjectTable");
      return nullptr;
    }
  }
  return m_lvKeyedObjectTable.get();
}

CKVKOTIndex* CKVIndexedSetForProperty::GetPrimaryKOTIndex() const {
  return m_lvKeyedObjectTable ? m_lvKeyedObjectTable->GetPrimaryIndex() : nullptr;
}

bool CKVIndexedSetForProperty::AddKOTIndicesFromPropDef() {
  CKVPropDef* lvPropDef = GetPropDef();
  if (!KV_CHECK_NOT_NULL(lvPropDef)) return false;
  // A definition that never declared an index has no list.
  CKVIndexedList* lvIndexDefs = lvPropDef->GetKOTIndexDefs();
  if (!lvIndexDefs) return true;
  KeltorValuePtr lvIterIndexDefs = keltor::GetIterator(lvIndexDefs);
  if (!KV_CHECK_NOT_NULL(lvIterIndexDefs)) return false;
  KeltorValuePtr lvIterValue = keltor::GetNext(lvIterIndexDefs.get());
  if (!KV_CHECK_NOT_NULL(lvIterValue)) return false;
  if (lvIterValue->IsEndOfIter()) return true;
  CKVKeyedObjectTable* lvTable = GetOrCreateKeyedObjectTable();
  if (!KV_CHECK_NOT_NULL(lvTable)) return false;
  for (; lvIterValue && !lvIterValue->IsEndOfIter(); lvIterValue = keltor::GetNext(lvIterIndexDefs.get())) {
    CKVKOTIndexDef* lvIndexDef = KeltorCast<CKVKOTIndexDef>(lvIterValue.get());
    if (!KV_CHECK_NOT_NULL(lvIndexDef)) return false;
    if (lvIndexDef->IsPrimary()) {
      if (!lvTable->SetPrimaryIndex(lvIndexDef->GetKeys().get())) {
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to set primary index in %s", DebugText(this).c_str());
        return false;
      }
    } else if (!lvTable->GetOrCreateIndex(lvIndexDef->GetKeys().get())) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to add index in %s", DebugText(this).c_str());
      return false;
    }
  }
  return true;
}

KeltorValuePtr CKVIndexedSetForProperty::BuiltinHelper_GetKOTEntry(const CKeltorArray& rArgs) {
  if (!KV_CHECK_NOT_NULL(m_pPropData)) return nullptr;
  CKVObjectDef* lvKeyedObjectDef = KeltorCast<CKVObjectDef>(m_pPropData->GetPropDefData());
  if (!m_pPropData->IsValueType<CZTObject>() || !lvKeyedObjectDef)
    return CreateErrorF("Can only be called on properties storing objects.");
  if (rArgs.GetSize() != 1) return CreateErrorF("Takes a single argument.");
  CKeltorValue* lvMap = rArgs[0].get();
  if (!KV_CHECK_NOT_NULL(lvMap)) return nullptr;
  if (!lvMap->Implements<CKeltorMapInterface>())
    return CreateErrorF("Argument %s does not implement the map interface.", DebugText(lvMap).c_str());
  CKVKeyedObjectTable* lvKOT = GetOrCreateKeyedObjectTable();
  if (!KV_CHECK_NOT_NULL(lvKOT)) return nullptr;
  const int32_t nKeys = keltor::GetSize(lvMap);
  if (nKeys <= 0) return CreateErrorF("Argument %s has no key-value pairs to filter by.", DebugText(lvMap).c_str());
  std::vector<KeltorPtr<CKVPropDef>> arrKeyPropDefs(static_cast<std::size_t>(nKeys));
  std::vector<KeltorValuePtr> arrKeyValues(static_cast<std::size_t>(nKeys));
  CKeltorIterator itItems(keltor::IterKeyedItems(lvMap));
  if (!KV_CHECK(itItems.IsStarted())) return nullptr;
  int32_t nKey = 0;
  for (; itItems.IsValid(); itItems.Advance(), ++nKey) {
    if (nKey >= nKeys) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Found more than %d key values that map said it stored.", nKeys);
      return nullptr;
    }
    CKVTuple* lvItem = KeltorCast<CKVTuple>(itItems.GetValue());
    if (!KV_CHECK_NOT_NULL(lvItem)) return nullptr;
    KeltorValuePtr lvKey = lvItem->GetIndexedValueImpl(0);
    if (!KV_CHECK_NOT_NULL(lvKey)) return nullptr;
    KeltorPtr<CKVString> lvName = lvKey->GetStringValue();
    if (!lvName)
      return CreateErrorF("Key value %s could not be converted to a string.", DebugText(lvKey.get()).c_str());
    CKVPropDef* lvKeyPropDef = lvKeyedObjectDef->GetPropDef(GetPool()->GetPropName(lvName->GetChars()).get());
    if (!lvKeyPropDef)
      return CreateErrorF("%s does not have a property named %s", DebugText(lvKeyedObjectDef).c_str(),
                          lvName->GetChars());
    arrKeyPropDefs[static_cast<std::size_t>(nKey)] = lvKeyPropDef;
    KeltorValuePtr lvValue = lvItem->GetIndexedValueImpl(1);
    arrKeyValues[static_cast<std::size_t>(nKey)] =
        lvValue ? CKOTEntryRef::CreateKeyValue(lvKeyPropDef, lvValue.get()) : nullptr;
    if (!KV_CHECK_NOT_NULL_AS(arrKeyValues[static_cast<std::size_t>(nKey)], "arrKeyValues[nKey]")) return nullptr;
  }
  // A map that yields fewer items than its size would leave keys without definition.
  if (!KV_CHECK(nKey == nKeys)) return nullptr;
  KeltorPtr<CKVKOTEntry> lvEntry = lvKOT->Resolve(nKeys, arrKeyPropDefs.data(), arrKeyValues.data());
  return lvEntry ? KeltorValuePtr(lvEntry) : KeltorValuePtr(GetNullValue());
}

KeltorValuePtr CKVIndexedSetForProperty::BuiltinMethod_filter(const CKeltorArray& rArgs) {
  KeltorValuePtr lvEntryResult = BuiltinHelper_GetKOTEntry(rArgs);
  if (KeltorIsFailure(lvEntryResult)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "ERROR IN %s (%s): %s", DebugText(this).c_str(), "lvEntryResult",
           DebugText(lvEntryResult.get()).c_str());
    return lvEntryResult;
  }
  KeltorPtr<CKVIndexedList> lvOutputList = CKVIndexedList::Create(GetPool());
  if (!lvOutputList) {
    LogCheck("Creation of %s failed in %s", "lvOutputList");
    return nullptr;
  }
  if (auto* lvEntry = KeltorCast<CKVKOTEntry>(lvEntryResult.get())) {
    for (CKVKOTEntryData* lvData = lvEntry->GetFirstData(); lvData; lvData = lvData->PeekNextData()) {
      CKeltorValue* lvObject = lvData->GetObject();
      if (!KV_CHECK_NOT_NULL(lvObject)) return nullptr;
      if (!lvOutputList->AppendListItemImpl(lvObject)) {
        LogCheck("Call %s failed in %s", "lvOutputList->AppendListItem(lvObject)");
        return nullptr;
      }
    }
  }
  return lvOutputList;
}

KeltorValuePtr CKVIndexedSetForProperty::BuiltinMethod_find(const CKeltorArray& rArgs) {
  KeltorValuePtr lvEntryResult = BuiltinHelper_GetKOTEntry(rArgs);
  if (KeltorIsFailure(lvEntryResult)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "ERROR IN %s (%s): %s", DebugText(this).c_str(), "lvEntryResult",
           DebugText(lvEntryResult.get()).c_str());
    return lvEntryResult;
  }
  auto* lvEntry = KeltorCast<CKVKOTEntry>(lvEntryResult.get());
  CKeltorValue* lvFirst = lvEntry ? lvEntry->GetFirstObject() : nullptr;
  return KeltorValuePtr(lvFirst ? lvFirst : GetNullValue());
}

namespace {
bool RemoveFirstOfEntry(CKVIndexedSetForProperty* lvSet, const KeltorPtr<CKVKOTEntry>& lvEntry) {
  const int32_t nIndex = lvEntry->GetFirstIndex();
  if (!lvSet->IsValidIndexImpl(nIndex)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Entry was not in table in %s", DebugText(lvSet).c_str());
    return false;
  }
  return keltor::RemoveIndexedValue(lvSet, nIndex);
}
}  // namespace

bool CKVIndexedSetForProperty::RemoveKeyedObject(const CKOTEntryRef& rEntryRef) {
  CKVKeyedObjectTable* lvKOT = GetOrCreateKeyedObjectTable();
  if (!KV_CHECK_NOT_NULL(lvKOT)) return false;
  KeltorPtr<CKVKOTEntry> lvEntry =
      lvKOT->Resolve(rEntryRef.GetKeyCount(), rEntryRef.GetKeyPropDefs(), rEntryRef.GetKeyValues());
  if (!KV_CHECK_NOT_NULL(lvEntry)) return false;
  return RemoveFirstOfEntry(this, lvEntry);
}

bool CKVIndexedSetForProperty::RemoveKeyedObject(CKeltorValue* lvEntryRef) {
  if (!KV_CHECK_HANDED_IN(lvEntryRef)) return false;
  CKVKeyedObjectTable* lvKOT = GetOrCreateKeyedObjectTable();
  if (!KV_CHECK_NOT_NULL(lvKOT)) return false;
  KeltorPtr<CKVKOTEntry> lvEntry = lvKOT->Resolve(lvEntryRef);
  if (!KV_CHECK_NOT_NULL(lvEntry)) return false;
  return RemoveFirstOfEntry(this, lvEntry);
}
