// Native code's access to the keyed object tables of an object's variable "Object" slots: look-ups
// by key (optionally of a native class), entries to walk or watch, fresh key values and removal of
// every object that carries a key. Look-ups go through the table's indices and never scan a slot.
#include <vector>

#include "virizorave/containers/CKVIndexedSetForProperty.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/objects/CClassExpectations.h"
#include "virizorave/objects/CKOTEntryRef.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CKVPropDef.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/objects/PropData.h"
#include "virizorave/query/CKVKOTEntry.h"
#include "virizorave/query/CKVKOTIndex.h"
#include "virizorave/query/CKVKeyedObjectTable.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {
CZTString SlotText(const PropData* pPropData) {
  CZTString strSlot;
  return PropData::GetDebugString(pPropData, strSlot);
}

// The entry of a key: by an entry-reference value or by a native key, looked up or made.
KeltorPtr<CKVKOTEntry> EntryOf(CKVKeyedObjectTable* lvTable, CKeltorValue* lvEntryRef, bool bForce) {
  return bForce ? lvTable->ForceResolve(lvEntryRef) : lvTable->Resolve(lvEntryRef);
}
KeltorPtr<CKVKOTEntry> EntryOf(CKVKeyedObjectTable* lvTable, const CKOTEntryRef& rEntryRef, bool bForce) {
  return bForce ? lvTable->ForceResolve(rEntryRef.GetKeyCount(), rEntryRef.GetKeyPropDefs(), rEntryRef.GetKeyValues())
                : lvTable->Resolve(rEntryRef.GetKeyCount(), rEntryRef.GetKeyPropDefs(), rEntryRef.GetKeyValues());
}
}  // namespace

KeltorPtr<CKVKeyedObjectTable> CZTObject::GetPropKeyedObjectTable(PropData* pPropData) {
  if (!KV_CHECK_HANDED_IN(pPropData)) return nullptr;
  if (!KV_CHECK(pPropData->IsVariable())) return nullptr;
  if (!pPropData->IsValueType<CZTObject>()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Property %s was not of type \"%s\" in %d %s",
           SlotText(pPropData).c_str(), "Object", GetObjectID(), GetTypeNameCStr());
    return nullptr;
  }
  CKVKeyedObjectTable* lvTable = pPropData->GetOrCreateKeyedObjectTable();
  if (!lvTable) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Property %s from object %d %s had NULL keyed object table.",
           SlotText(pPropData).c_str(), GetObjectID(), GetTypeNameCStr());
    return nullptr;
  }
  return KeltorPtr<CKVKeyedObjectTable>(lvTable);
}

namespace {
template <typename TKey>
CZTObject* KeyedObject(CZTObject* lvSelf, PropData* pPropData, const TKey& key) {
  KeltorPtr<CKVKeyedObjectTable> lvKeyedObjectTable = lvSelf->GetPropKeyedObjectTable(pPropData);
  if (!lvKeyedObjectTable) {
    lvSelf->LogCheck("%s is NULL in %s", "lvKeyedObjectTable");
    return nullptr;
  }
  KeltorPtr<CKVKOTEntry> lvEntry = EntryOf(lvKeyedObjectTable.get(), key, false);
  return lvEntry ? KeltorCast<CZTObject>(lvEntry->GetFirstObject()) : nullptr;
}
}  // namespace

CZTObject* CZTObject::GetPropKeyedObject(PropData* pPropData, CKeltorValue* lvEntryRef) {
  if (!KV_CHECK_HANDED_IN(pPropData) || !KV_CHECK_HANDED_IN(lvEntryRef)) return nullptr;
  return KeyedObject(this, pPropData, lvEntryRef);
}

CZTObject* CZTObject::GetPropKeyedObject(PropData* pPropData, const CKOTEntryRef& rEntryRef) {
  if (!KV_CHECK_HANDED_IN(pPropData)) return nullptr;
  return KeyedObject(this, pPropData, rEntryRef);
}

namespace {
CZTObject* OfClass(CZTObject* lvSelf, PropData* pPropData, CZTObject* lvFound, const CClassSpecification* lpObjSpec) {
  if (!lvFound || lvFound->ImplementsClass(lpObjSpec)) return lvFound;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Object %d %s stored in %s of %d %s was expected to be a %s",
         lvFound->GetObjectID(), lvFound->GetTypeNameCStr(), SlotText(pPropData).c_str(), lvSelf->GetObjectID(),
         lvSelf->GetTypeNameCStr(), lpObjSpec->GetClassName());
  return nullptr;
}
}  // namespace

CZTObject* CZTObject::GetPropKeyedObjectOfClass(PropData* pPropData, CKeltorValue* lvEntryRef,
                                                const CClassSpecification* lpObjSpec) {
  if (!KV_CHECK_HANDED_IN(pPropData) || !KV_CHECK_HANDED_IN(lvEntryRef) || !KV_CHECK_HANDED_IN(lpObjSpec))
    return nullptr;
  return OfClass(this, pPropData, GetPropKeyedObject(pPropData, lvEntryRef), lpObjSpec);
}

CZTObject* CZTObject::GetPropKeyedObjectOfClass(PropData* pPropData, const CKOTEntryRef& rEntryRef,
                                                const CClassSpecification* lpObjSpec) {
  if (!KV_CHECK_HANDED_IN(pPropData) || !KV_CHECK_HANDED_IN(lpObjSpec)) return nullptr;
  return OfClass(this, pPropData, GetPropKeyedObject(pPropData, rEntryRef), lpObjSpec);
}

namespace {
template <typename TKey>
KeltorPtr<CKVKOTEntry> ForcedEntry(CZTObject* lvSelf, PropData* pPropData, const TKey& key) {
  KeltorPtr<CKVKeyedObjectTable> lvKOT = lvSelf->GetPropKeyedObjectTable(pPropData);
  if (!lvKOT) {
    lvSelf->LogCheck("%s is NULL in %s", "lvKOT");
    return nullptr;
  }
  KeltorPtr<CKVKOTEntry> lvEntry = EntryOf(lvKOT.get(), key, true);
  if (!lvEntry) lvSelf->LogCheck("%s is NULL in %s", "lvEntry");
  return lvEntry;
}
}  // namespace

KeltorPtr<CKVIterKOTEntryObjects> CZTObject::GetPropKeyedObjectIter(PropData* pPropData, CKeltorValue* lvEntryRef) {
  if (!KV_CHECK_HANDED_IN(pPropData) || !KV_CHECK_HANDED_IN(lvEntryRef)) return nullptr;
  KeltorPtr<CKVKOTEntry> lvEntry = ForcedEntry(this, pPropData, lvEntryRef);
  return lvEntry ? CKVIterKOTEntryObjects::Create(GetPool(), lvEntry->GetFirstData()) : nullptr;
}

KeltorPtr<CKVIterKOTEntryObjects> CZTObject::GetPropKeyedObjectIter(PropData* pPropData,
                                                                    const CKOTEntryRef& rEntryRef) {
  if (!KV_CHECK_HANDED_IN(pPropData)) return nullptr;
  KeltorPtr<CKVKOTEntry> lvEntry = ForcedEntry(this, pPropData, rEntryRef);
  return lvEntry ? CKVIterKOTEntryObjects::Create(GetPool(), lvEntry->GetFirstData()) : nullptr;
}

CKVKOTEntry* CZTObject::GetPropKeyedObjectDispatch(PropData* pPropData, CKeltorValue* lvEntryRef) {
  if (!KV_CHECK_HANDED_IN(pPropData) || !KV_CHECK_HANDED_IN(lvEntryRef)) return nullptr;
  // The index holds the entry for as long as the caller may watch it.
  return ForcedEntry(this, pPropData, lvEntryRef).get();
}

CKVKOTEntry* CZTObject::GetPropKeyedObjectDispatch(PropData* pPropData, const CKOTEntryRef& rEntryRef) {
  if (!KV_CHECK_HANDED_IN(pPropData)) return nullptr;
  return ForcedEntry(this, pPropData, rEntryRef).get();
}

KeltorPtr<CKVPropDef> CZTObject::GetKeyPropDef(CKeltorPool* pPool, const CClassSpecification* lpObjKeyedObjectClass,
                                               int32_t nExpectedIndex) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!lpObjKeyedObjectClass) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in NULL keyed object class.");
    return nullptr;
  }
  CKVObjectDef* lvObjDef = lpObjKeyedObjectClass->GetObjectDef(pPool);
  if (!lvObjDef) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Class had NULL definition.");
    return nullptr;
  }
  const int32_t nPropID = lvObjDef->GetPropertyID(lpObjKeyedObjectClass, nExpectedIndex);
  if (nPropID < 0) return nullptr;
  return KeltorPtr<CKVPropDef>(lvObjDef->GetPropDef(nPropID));
}

KeltorPtr<CKVString> CZTObject::CreateNewKeyValue(PropData* pPropData, CKVPropDef* lvKeyPropDef) {
  if (!KV_CHECK_HANDED_IN(pPropData) || !KV_CHECK_HANDED_IN(lvKeyPropDef)) return nullptr;
  KeltorPtr<CKVKeyedObjectTable> lvTable = GetPropKeyedObjectTable(pPropData);
  if (!lvTable) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Property %s from object %d %s had NULL keyed object table.",
           SlotText(pPropData).c_str(), GetObjectID(), GetTypeNameCStr());
    return nullptr;
  }
  KeltorPtr<CKVKOTIndex> lvIndex = lvTable->GetOrCreateIndex(lvKeyPropDef);
  if (!lvIndex) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Property %s from object %d %s had NULL index for key property %d %s.",
           SlotText(pPropData).c_str(), GetObjectID(), GetTypeNameCStr(), lvKeyPropDef->GetPropID(),
           lvKeyPropDef->GetName() ? lvKeyPropDef->GetName()->GetChars() : "");
    return nullptr;
  }
  return lvIndex->CreateNewValue();
}

std::string CZTObject::CreateNewKeyValueString(CKeltorValue* lvKeyValue) {
  if (!ZT_CHECK_HANDED_IN(lvKeyValue)) return std::string();
  CParseContext objContext(GetPool());
  objContext.m_objModuleID = GetFromModuleID();
  // Kind 3: references are written relative to this object's module.
  objContext.m_nMode = 3;
  KeltorPtr<CKVString> lvValueString = keltor::ToValueString(lvKeyValue, objContext);
  return lvValueString ? std::string(lvValueString->GetChars()) : std::string();
}

namespace {
// Collects first and removes afterwards, so the entry stays as it is while it is walked.
bool RemoveEntryObjects(CZTObject* lvSelf, PropData* pPropData, const KeltorPtr<CKVKOTEntry>& lvEntry) {
  if (!lvEntry) return true;
  KeltorValuePtr lvIterData = lvEntry->GetIteratorImpl();
  if (!lvIterData) {
    lvSelf->LogCheck("%s is NULL in %s", "lvIterData");
    return false;
  }
  std::vector<int32_t> vecIndices;
  vecIndices.reserve(static_cast<std::size_t>(lvEntry->GetSizeImpl()));
  for (;;) {
    KeltorValuePtr lvIterValue = keltor::GetNext(lvIterData.get());
    if (!lvIterValue) {
      lvSelf->LogCheck("%s is NULL in %s", "lvIterValue");
      return false;
    }
    if (lvIterValue->IsEndOfIter()) break;
    auto* lvEntryData = KeltorCast<CKVKOTEntryData>(lvIterValue.get());
    if (!lvEntryData) {
      lvSelf->LogCheck("%s is NULL in %s", "lvEntryData");
      return false;
    }
    vecIndices.push_back(lvEntryData->GetIndex());
  }
  for (int32_t nIndex : vecIndices)
    if (pPropData->IsValidIndex(nIndex)) pPropData->RemoveIndexedValue(nIndex);
  return true;
}

bool LogNoIndexForEntryRef(CZTObject* lvSelf, PropData* pPropData) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Property %s from object %d %s had NULL index for entry ref.",
         SlotText(pPropData).c_str(), lvSelf->GetObjectID(), lvSelf->GetTypeNameCStr());
  return false;
}
}  // namespace

bool CZTObject::RemovePropKeyedObjects(PropData* pPropData, CKeltorValue* lvEntryRef) {
  if (!KV_CHECK_HANDED_IN(pPropData) || !KV_CHECK_HANDED_IN(lvEntryRef)) return false;
  KeltorPtr<CKVKeyedObjectTable> lvTable = GetPropKeyedObjectTable(pPropData);
  if (!lvTable) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Property %s from object %d %s had NULL keyed object table.",
           SlotText(pPropData).c_str(), GetObjectID(), GetTypeNameCStr());
    return false;
  }
  KeltorPtr<CKVKOTIndex> lvIndex = lvTable->GetOrCreateIndex(lvEntryRef);
  if (!lvIndex) return LogNoIndexForEntryRef(this, pPropData);
  return RemoveEntryObjects(this, pPropData, lvIndex->Resolve(lvEntryRef));
}

bool CZTObject::RemovePropKeyedObjects(PropData* pPropData, const CKOTEntryRef& rEntryRef) {
  if (!KV_CHECK_HANDED_IN(pPropData)) return false;
  KeltorPtr<CKVKeyedObjectTable> lvTable = GetPropKeyedObjectTable(pPropData);
  if (!lvTable) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Property %s from object %d %s had NULL keyed object table.",
           SlotText(pPropData).c_str(), GetObjectID(), GetTypeNameCStr());
    return false;
  }
  KeltorPtr<CKVKOTIndex> lvIndex = lvTable->GetOrCreateIndex(rEntryRef.GetKeyCount(), rEntryRef.GetKeyPropDefs());
  if (!lvIndex) return LogNoIndexForEntryRef(this, pPropData);
  return RemoveEntryObjects(
      this, pPropData, lvIndex->Resolve(rEntryRef.GetKeyCount(), rEntryRef.GetKeyPropDefs(), rEntryRef.GetKeyValues()));
}

bool CZTObject::RemovePropKeyedObjects(PropData* pPropData, CZTObject* lpObjKeyedObject, CKVPropDef* lvKeyPropDef) {
  if (!KV_CHECK_HANDED_IN(pPropData) || !KV_CHECK_HANDED_IN(lpObjKeyedObject) || !KV_CHECK_HANDED_IN(lvKeyPropDef))
    return false;
  KeltorPtr<CKVKeyedObjectTable> lvTable = GetPropKeyedObjectTable(pPropData);
  if (!lvTable) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Property %s from object %d %s had NULL keyed object table.",
           SlotText(pPropData).c_str(), GetObjectID(), GetTypeNameCStr());
    return false;
  }
  KeltorPtr<CKVKOTIndex> lvIndex = lvTable->GetOrCreateIndex(lvKeyPropDef);
  if (!lvIndex) return LogNoIndexForEntryRef(this, pPropData);
  const KeltorPtr<CKVPropDef> arrKeyPropDefs[1] = {KeltorPtr<CKVPropDef>(lvKeyPropDef)};
  const KeltorValuePtr arrKeyValues[1] = {KeltorValuePtr(lpObjKeyedObject)};
  return RemoveEntryObjects(this, pPropData, lvIndex->Resolve(1, arrKeyPropDefs, arrKeyValues));
}
