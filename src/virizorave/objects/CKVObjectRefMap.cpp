#include "virizorave/objects/CKVObjectRefMap.h"

#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/objects/CKVObjectRef.h"
#include "virizorave/objects/CKVPropDef.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/objects/PropData.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/values/CKVTuple.h"
#include "ztcommon/ZTLogSources.h"

namespace {

constexpr int32_t ENTRY_OBJECT = 0;
constexpr int32_t ENTRY_PROP_QUEUE = 1;
constexpr int32_t NUM_ENTRY_VALUES = 2;

constexpr int32_t PROP_TUPLE_OWNER = 0;
constexpr int32_t PROP_TUPLE_PROP_DEF = 1;
constexpr int32_t PROP_TUPLE_INDEX = 2;
constexpr int32_t NUM_PROP_TUPLE_VALUES = 3;

// Element n of a tuple, or null when the value is no tuple of that many elements.
KeltorValuePtr Element(CKeltorValue* lvValue, int32_t nIndex) {
  CKVTuple* lvTuple = KeltorCast<CKVTuple>(lvValue);
  if (!lvTuple || nIndex >= lvTuple->GetNumValues()) return nullptr;
  return lvTuple->GetIndexedValueImpl(nIndex);
}

template <typename T>
KeltorPtr<T> ElementAs(CKeltorValue* lvValue, int32_t nIndex) {
  KeltorValuePtr lvElement = Element(lvValue, nIndex);
  return KeltorPtr<T>(KeltorCast<T>(lvElement.get()));
}

}  // namespace

const CKeltorTypeData* CKVObjectRefMap::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVObjectRefMap> s_typeData("ObjectRefMap", CKVMap::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVObjectRefMap::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) zt_LogCreationFailed("lvType");
  return lvType;
}

KeltorPtr<CKVObjectRefMap> CKVObjectRefMap::Create(CKeltorPool* pPool) {
  KeltorPtr<CKVObjectRefMap> lvValue = KV_NEW_POOL_VALUE(CKVObjectRefMap, pPool);
  if (!lvValue) return nullptr;
  if (!lvValue->InitMap()) {
    zt_LogCallFailed("lvValue->InitMap()");
    return nullptr;
  }
  return lvValue;
}

// ---- Registration and wants.

bool CKVObjectRefMap::NotifyObjectCreated(CKVString* lvStrID, CZTObject* lvObject) {
  if (!KV_CHECK_HANDED_IN(lvStrID) || !KV_CHECK_HANDED_IN(lvObject)) return false;
  KeltorValuePtr lvEntryValue = GetKeyedItemImpl(lvStrID);
  if (!lvEntryValue) {
    KeltorPtr<CKVTuple> lvEntry = CreateEntry(lvObject);
    if (!lvEntry) {
      LogCheck("Creation of %s failed in %s", "lvEntry");
      return false;
    }
    if (!SetKeyedItemImpl(lvStrID, lvEntry.get())) {
      LogCheck("Call %s failed in %s", "SetKeyedItem(lvStrID, lvEntry)");
      return false;
    }
    return true;
  }
  KeltorPtr<CKVTuple> lvEntry(KeltorCast<CKVTuple>(lvEntryValue.get()));
  if (!KV_CHECK_NOT_NULL(lvEntry)) return false;
  if (KeltorPtr<CZTObject> lvExistingObject = GetObjectForEntry(lvEntry.get())) {
    return KV_CHECK(lvExistingObject->Equals(lvObject));
  }
  if (!SetObjectForEntry(lvEntry.get(), lvObject)) {
    LogCheck("Call %s failed in %s", "SetObjectForEntry(lvEntry.get(), lvObject)");
    return false;
  }
  return true;
}

bool CKVObjectRefMap::NotifyPropertyWantsObject(CKVString* lvStrID, PropData* pPropData, int32_t nPropIndex) {
  if (!KV_CHECK_HANDED_IN(lvStrID) || !KV_CHECK_HANDED_IN(pPropData)) return false;
  CZTObject* pOwner = pPropData->GetOwnerObject();
  if (!KV_CHECK_NOT_NULL(pOwner)) return false;
  const char* szRefusal = nullptr;
  if (!pPropData->IsValueType<CZTObject>())
    szRefusal = "Got non-object property %s";
  else if (pPropData->IsVariable() && nPropIndex < 0)
    szRefusal = "Handed in no index for variable property %s";
  else if (!pPropData->IsVariable() && nPropIndex >= 0)
    szRefusal = "Handed in index for non-variable property %s";
  if (szRefusal) {
    if (g_LogSrc_Virizorave.Admits(ZT_LOG_ERROR)) {
      CZTString strSlot;
      pPropData->GetDebugString(strSlot);
      zt_Log(&g_LogSrc_Virizorave, ZT_LOG_ERROR, zt::LogSite(), szRefusal, strSlot.c_str());
    }
    return false;
  }
  KeltorPtr<CKVTuple> lvEntry;
  KeltorValuePtr lvEntryValue = GetKeyedItemImpl(lvStrID);
  if (lvEntryValue) {
    lvEntry = KeltorCast<CKVTuple>(lvEntryValue.get());
  } else {
    lvEntry = CreateEntry();
    if (!lvEntry) {
      LogCheck("Creation of %s failed in %s", "lvEntry");
      return false;
    }
    if (!SetKeyedItemImpl(lvStrID, lvEntry.get())) {
      LogCheck("Call %s failed in %s", "SetKeyedItem(lvStrID, lvEntry)");
      return false;
    }
  }
  KeltorPtr<CKVIndexedList> lvPropQueue = GetPropQueueForEntry(lvEntry.get());
  if (!KV_CHECK_NOT_NULL(lvPropQueue)) return false;
  KeltorPtr<CKVTuple> lvPropTuple = CreatePropTuple(pPropData, nPropIndex);
  if (!lvPropTuple || !lvPropQueue->AppendListItemImpl(lvPropTuple.get())) {
    LogCheck("Call %s failed in %s", "lvPropQueue->AppendListItem(CreatePropTuple(pPropData, nPropIndex))");
    return false;
  }
  return true;
}

// ---- Resolution.

bool CKVObjectRefMap::ResolveAllReferences() { return DoResolveAllReferences(nullptr); }

bool CKVObjectRefMap::ResolveAllReferences(ObjectToIDMap& mapObjectToID) {
  return DoResolveAllReferences(&mapObjectToID);
}

bool CKVObjectRefMap::DoResolveAllReferences(ObjectToIDMap* pMapObjectToID) {
  CKeltorIterator itEntry(IterKeyedItemsImpl());
  if (!KV_CHECK_AS(itEntry.IsStarted(), "itEntry.IsValid()")) return false;
  for (; itEntry.IsValid(); itEntry.Advance()) {
    CKeltorValue* lvItem = itEntry.GetValue();
    if (!KV_CHECK_NOT_NULL(lvItem)) return false;
    KeltorPtr<CKVString> lvString = ElementAs<CKVString>(lvItem, 0);
    if (!KV_CHECK_NOT_NULL(lvString)) return false;
    KeltorPtr<CKVTuple> lvEntry = ElementAs<CKVTuple>(lvItem, 1);
    if (!KV_CHECK_NOT_NULL(lvEntry)) return false;
    KeltorPtr<CKVIndexedList> lvPropQueue = ElementAs<CKVIndexedList>(lvEntry.get(), ENTRY_PROP_QUEUE);
    if (!KV_CHECK_NOT_NULL(lvPropQueue)) return false;
    if (lvPropQueue->GetSizeImpl() == 0) continue;

    KeltorPtr<CZTObject> lvObject = GetObjectForEntry(lvEntry.get());
    if (!lvObject) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Didn't have object for '%s'", lvString->CStr());
      LogCheck("%s is NULL in %s", "lvObject");
      return false;
    }
    if (pMapObjectToID) {
      const int32_t nLoadedID = CKVObjectRef::GetIDFromString(lvString.get());
      if (KV_CHECK_AS(nLoadedID >= 0, "nLoadedID>=0")) (*pMapObjectToID)[lvObject] = nLoadedID;
    }

    CKeltorIterator itProperty(lvPropQueue.get());
    if (!KV_CHECK_AS(itProperty.IsStarted(), "itProperty.IsValid()")) return false;
    for (; itProperty.IsValid(); itProperty.Advance()) {
      CKVTuple* lvPropTuple = KeltorCast<CKVTuple>(itProperty.GetValue());
      if (!KV_CHECK_NOT_NULL(lvPropTuple)) return false;
      PropData* ipPropData = GetPropertyForPropTuple(lvPropTuple);
      if (!KV_CHECK_NOT_NULL(ipPropData)) return false;
      const int32_t nPropIndex = GetPropIndexForPropTuple(lvPropTuple);
      if (!KV_CHECK(ipPropData->IsValueType<CZTObject>())) return false;
      if (nPropIndex < 0) {
        if (!ipPropData->SetValue(lvObject.get())) {
          LogCheck("Call %s failed in %s", "ipPropData->SetValue(lvObject.get())");
          return false;
        }
      } else if (!ipPropData->SetIndexedValue(nPropIndex, lvObject.get())) {
        LogCheck("Call %s failed in %s", "ipPropData->SetIndexedValue(nPropIndex, lvObject.get())");
        return false;
      }
    }
    if (!KV_CHECK_AS(itProperty.GetValue(), "itProperty.IsValid()")) return false;
  }
  // A walk that broke off (the map changed under it) ends without its end value.
  return KV_CHECK_AS(itEntry.GetValue(), "itEntry.IsValid()");
}

// ---- Entries and property tuples.

KeltorPtr<CKVTuple> CKVObjectRefMap::CreateEntry(CZTObject* lvObject) {
  CKeltorPool* pPool = GetPool();
  KeltorPtr<CKVIndexedList> lvPropQueue = CKVIndexedList::Create(pPool);
  if (!lvPropQueue) {
    LogCheck("Creation of %s failed in %s", "lvPropQueue");
    return nullptr;
  }
  KeltorPtr<CKVTuple> lvEntry = CKVTuple::Create(pPool, NUM_ENTRY_VALUES);
  if (!KV_CHECK_NOT_NULL(lvEntry)) return nullptr;
  CKeltorValue* lvHeld = lvObject ? static_cast<CKeltorValue*>(lvObject) : GetNullValue();
  if (!lvEntry->SetTupleValue(ENTRY_OBJECT, lvHeld) || !lvEntry->SetTupleValue(ENTRY_PROP_QUEUE, lvPropQueue.get()))
    return nullptr;
  return lvEntry;
}

bool CKVObjectRefMap::SetObjectForEntry(CKVTuple* lvEntry, CZTObject* lvObject) {
  if (!KV_CHECK_HANDED_IN(lvEntry) || !KV_CHECK_HANDED_IN(lvObject)) return false;
  return lvEntry->SetTupleValue(ENTRY_OBJECT, lvObject);
}

KeltorPtr<CZTObject> CKVObjectRefMap::GetObjectForEntry(CKVTuple* lvEntry) {
  if (!KV_CHECK_HANDED_IN(lvEntry)) return nullptr;
  return ElementAs<CZTObject>(lvEntry, ENTRY_OBJECT);
}

KeltorPtr<CKVIndexedList> CKVObjectRefMap::GetPropQueueForEntry(CKVTuple* lvEntry) {
  if (!KV_CHECK_HANDED_IN(lvEntry)) return nullptr;
  return ElementAs<CKVIndexedList>(lvEntry, ENTRY_PROP_QUEUE);
}

KeltorPtr<CKVTuple> CKVObjectRefMap::CreatePropTuple(PropData* pPropData, int32_t nPropIndex) {
  if (!KV_CHECK_HANDED_IN(pPropData)) return nullptr;
  CKeltorPool* pPool = GetPool();
  KeltorPtr<CKVInt> lvPropIndex = CKVInt::Create(pPool, nPropIndex);
  if (!lvPropIndex) {
    LogCheck("Creation of %s failed in %s", "lvPropIndex");
    return nullptr;
  }
  KeltorPtr<CKVTuple> lvPropTuple = CKVTuple::Create(pPool, NUM_PROP_TUPLE_VALUES);
  if (!KV_CHECK_NOT_NULL(lvPropTuple)) return nullptr;
  CKeltorValue* lvOwner = pPropData->GetOwnerObject();
  CKeltorValue* lvPropDef = pPropData->GetPropDef();
  if (!lvPropTuple->SetTupleValue(PROP_TUPLE_OWNER, lvOwner ? lvOwner : GetNullValue()) ||
      !lvPropTuple->SetTupleValue(PROP_TUPLE_PROP_DEF, lvPropDef ? lvPropDef : GetNullValue()) ||
      !lvPropTuple->SetTupleValue(PROP_TUPLE_INDEX, lvPropIndex.get()))
    return nullptr;
  return lvPropTuple;
}

PropData* CKVObjectRefMap::GetPropertyForPropTuple(CKVTuple* lvPropTuple) {
  if (!KV_CHECK_HANDED_IN(lvPropTuple)) return nullptr;
  KeltorPtr<CZTObject> lvOwner = ElementAs<CZTObject>(lvPropTuple, PROP_TUPLE_OWNER);
  if (!KV_CHECK_NOT_NULL(lvOwner)) return nullptr;
  KeltorPtr<CKVPropDef> lvPropDef = ElementAs<CKVPropDef>(lvPropTuple, PROP_TUPLE_PROP_DEF);
  if (!KV_CHECK_NOT_NULL(lvPropDef)) return nullptr;
  // The tuple holds the owner, so the slot outlives the reference dropped here.
  return lvOwner->GetPropData(lvPropDef->GetPropID());
}

int32_t CKVObjectRefMap::GetPropIndexForPropTuple(CKVTuple* lvPropTuple) {
  if (!KV_CHECK_HANDED_IN(lvPropTuple)) return -1;
  KeltorPtr<CKVInt> lvPropIndex = ElementAs<CKVInt>(lvPropTuple, PROP_TUPLE_INDEX);
  if (!lvPropIndex) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to get index from tuple");
    return -1;
  }
  return lvPropIndex->GetValue();
}
