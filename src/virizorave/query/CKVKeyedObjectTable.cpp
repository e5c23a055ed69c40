#include "virizorave/query/CKVKeyedObjectTable.h"

#include <set>
#include <string>
#include <vector>

#include "virizorave/containers/CKVIndexedSetForProperty.h"
#include "virizorave/containers/CKVIterSingleValue.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/core/CKeltorKOTIndexInterface.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CKVPropDef.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/query/CKVKOTEntry.h"
#include "virizorave/query/CKVKOTIndex.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVTuple.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {
CZTString DebugText(const CKeltorValue* lvValue) {
  return lvValue ? CKeltorValue::SafeToDebugString(lvValue) : CZTString("(null)");
}
}  // namespace

const CKeltorTypeData* CKVKeyedObjectTable::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVKeyedObjectTable> s_typeData("KeyedObjectTable", CKVMap::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVKeyedObjectTable::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) zt_LogCreationFailed("lvType");
  return lvType;
}

KeltorPtr<CKVKeyedObjectTable> CKVKeyedObjectTable::Create(CKeltorPool* lpObjPool,
                                                           CKVIndexedSetForProperty* lvIndexedSetforProperty) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool) || !ZT_CHECK_HANDED_IN(lvIndexedSetforProperty)) return nullptr;
  CKVPropDef* lvPropDef = lvIndexedSetforProperty->GetPropDef();
  if (!ZT_CHECK_NOT_NULL(lvPropDef)) return nullptr;
  CKVObjectDef* lvKeyedObjectDef = KeltorCast<CKVObjectDef>(lvPropDef->GetRestriction());
  if (!ZT_CHECK_NOT_NULL(lvKeyedObjectDef)) return nullptr;
  KeltorPtr<CKVKeyedObjectTable> lvTable = KV_NEW_POOL_VALUE(CKVKeyedObjectTable, lpObjPool);
  if (!lvTable) return nullptr;
  lvTable->InitMap();
  lvTable->m_lvIndexedSetForProperty = lvIndexedSetforProperty;
  lvTable->m_lvKeyedObjectDef = lvKeyedObjectDef;
  return lvTable;
}

CKVKeyedObjectTable::~CKVKeyedObjectTable() { m_lvIndexedSetForProperty = nullptr; }

void CKVKeyedObjectTable::DestroyValue() {
  m_lvIndexedSetForProperty = nullptr;
  m_lvPrimaryIndex = nullptr;
  m_lvKeyedObjectDef = nullptr;
  // An index that somebody else still holds must not reach the storage once the table is gone.
  for (const auto& rItem : GetItems())
    if (auto* lvIndex = KeltorCast<CKVKOTIndex>(rItem.second.get())) lvIndex->ForgetBackPointers();
  CKVMap::DestroyValue();
}

// ---- Map keys

namespace {
// Property IDs in ascending order as a tuple of ints.
KeltorPtr<CKVTuple> TupleOfIDs(CKVKeyedObjectTable* lvTable, const std::set<int32_t>& setPropIDs) {
  KeltorPtr<CKVTuple> lvTuple = CKVTuple::Create(lvTable->GetPool(), static_cast<int32_t>(setPropIDs.size()));
  if (!lvTuple) {
    lvTable->LogCheck("Creation of %s failed in %s", "lvTuple");
    return nullptr;
  }
  int32_t nIndex = 0;
  for (int32_t nPropID : setPropIDs) {
    KeltorPtr<CKVInt> lvPropID = CKVInt::Create(lvTable->GetPool(), nPropID);
    if (!lvPropID) {
      lvTable->LogCheck("Creation of %s failed in %s", "lvPropID");
      return nullptr;
    }
    if (!lvTuple->SetTupleValue(nIndex, lvPropID.get())) {
      lvTable->LogCheck("Call %s failed in %s", "lvTuple->SetTupleValue(nIndex, lvPropID)");
      return nullptr;
    }
    ++nIndex;
  }
  return lvTuple;
}
}  // namespace

KeltorPtr<CKVTuple> CKVKeyedObjectTable::GetMapKey(int32_t nKeyPropCount, const KeltorPtr<CKVPropDef>* arrKeyPropDefs) {
  if (!KV_CHECK(nKeyPropCount > 0) || !KV_CHECK_HANDED_IN(arrKeyPropDefs)) return nullptr;
  std::set<int32_t> setPropIDs;
  for (int32_t nKey = 0; nKey < nKeyPropCount; ++nKey) {
    CKVPropDef* lvPropDef = arrKeyPropDefs[nKey].get();
    if (!KV_CHECK_NOT_NULL(lvPropDef)) return nullptr;
    setPropIDs.insert(lvPropDef->GetPropID());
  }
  // A repeated definition would leave the last elements of the key holding null.
  const int32_t nNumFound = nKeyPropCount;
  if (!KV_CHECK_AS(static_cast<int32_t>(setPropIDs.size()) == nNumFound, "setPropIDs.size() == nNumFound"))
    return nullptr;
  return TupleOfIDs(this, setPropIDs);
}

KeltorPtr<CKVTuple> CKVKeyedObjectTable::GetMapKey(CKeltorValue* lvKeyIter) {
  if (!KV_CHECK_HANDED_IN(lvKeyIter)) return nullptr;
  std::set<int32_t> setPropIDs;
  int32_t nNumFound = 0;
  for (;;) {
    KeltorValuePtr lvIterValue = keltor::GetNext(lvKeyIter);
    if (!KV_CHECK_NOT_NULL(lvIterValue)) return nullptr;
    if (lvIterValue->IsEndOfIter()) break;
    CKVPropDef* lvPropDef = KeltorCast<CKVPropDef>(lvIterValue.get());
    if (!KV_CHECK_NOT_NULL(lvPropDef)) return nullptr;
    setPropIDs.insert(lvPropDef->GetPropID());
    ++nNumFound;
  }
  if (!KV_CHECK_AS(static_cast<int32_t>(setPropIDs.size()) == nNumFound, "setPropIDs.size() == nNumFound"))
    return nullptr;
  return TupleOfIDs(this, setPropIDs);
}

// ---- Indices

template <typename F>
KeltorPtr<CKVKOTIndex> CKVKeyedObjectTable::FindOrBuild(CKVTuple* lvMapKey, F fnCreate) {
  auto itFound = GetItems().find(static_cast<CKeltorValue*>(lvMapKey));
  if (itFound != GetItems().end()) return KeltorPtr<CKVKOTIndex>(KeltorCast<CKVKOTIndex>(itFound->second.get()));
  KeltorPtr<CKVKOTIndex> lvIndex = fnCreate();
  if (!lvIndex) {
    LogCheck("Creation of %s failed in %s", "lvIndex");
    return nullptr;
  }
  if (!AddObjectsToIndex(lvIndex.get())) {
    LogCheck("Call %s failed in %s", "AddObjectsToIndex(lvIndex.get())");
    // The half-filled index goes with its subscriptions when the last reference does.
    lvIndex->ForgetBackPointers();
    return nullptr;
  }
  if (!SetKeyedItemImpl(lvMapKey, lvIndex.get())) {
    LogCheck("Call %s failed in %s", "SetKeyedItem(lvMapKey, lvIndex)");
    return nullptr;
  }
  return lvIndex;
}

KeltorPtr<CKVKOTIndex> CKVKeyedObjectTable::GetOrCreateIndex(int32_t nKeyPropCount,
                                                             const KeltorPtr<CKVPropDef>* arrKeyPropDefs) {
  if (!KV_CHECK_NOT_NULL(m_lvIndexedSetForProperty) || !KV_CHECK(nKeyPropCount > 0) ||
      !KV_CHECK_NOT_NULL(arrKeyPropDefs))
    return nullptr;
  // An index over one property is found without building its tuple key; anything else (and a
  // miss) takes the full path, which answers the same.
  if (nKeyPropCount == 1 && arrKeyPropDefs[0]) {
    auto itFound = GetItems().find(CKVMapIntTupleKey{arrKeyPropDefs[0]->GetPropID()});
    if (itFound != GetItems().end())
      if (auto* lvIndex = KeltorCast<CKVKOTIndex>(itFound->second.get())) return KeltorPtr<CKVKOTIndex>(lvIndex);
  }
  KeltorPtr<CKVTuple> lvMapKey = GetMapKey(nKeyPropCount, arrKeyPropDefs);
  if (!KV_CHECK_NOT_NULL(lvMapKey)) return nullptr;
  return FindOrBuild(lvMapKey.get(), [&] {
    return CKVKOTIndex::Create(GetPool(), m_lvIndexedSetForProperty, nKeyPropCount, arrKeyPropDefs, nullptr);
  });
}

KeltorPtr<CKVKOTIndex> CKVKeyedObjectTable::GetOrCreateIndex(CKeltorValue* lvKeyList) {
  if (!KV_CHECK_HANDED_IN(lvKeyList) || !KV_CHECK_NOT_NULL(m_lvIndexedSetForProperty)) return nullptr;
  KeltorValuePtr lvKeyIter = keltor::GetIterator(lvKeyList);
  KeltorPtr<CKVTuple> lvMapKey = lvKeyIter ? GetMapKey(lvKeyIter.get()) : nullptr;
  if (!KV_CHECK_NOT_NULL(lvMapKey)) return nullptr;
  return FindOrBuild(lvMapKey.get(), [&]() -> KeltorPtr<CKVKOTIndex> {
    KeltorValuePtr lvFreshIter = keltor::GetIterator(lvKeyList);
    if (!lvFreshIter) return nullptr;
    return CKVKOTIndex::Create(GetPool(), m_lvIndexedSetForProperty, keltor::GetSize(lvKeyList), lvFreshIter.get());
  });
}

KeltorPtr<CKVKOTIndex> CKVKeyedObjectTable::GetOrCreateIndex(CKVPropDef* lvKeyPropDef) {
  if (!KV_CHECK_HANDED_IN(lvKeyPropDef) || !KV_CHECK_NOT_NULL(m_lvIndexedSetForProperty)) return nullptr;
  KeltorPtr<CKVIterSingleValue> lvKeyIter = CKVIterSingleValue::Create(GetPool(), lvKeyPropDef);
  KeltorPtr<CKVTuple> lvMapKey = lvKeyIter ? GetMapKey(lvKeyIter.get()) : nullptr;
  if (!KV_CHECK_NOT_NULL(lvMapKey)) return nullptr;
  return FindOrBuild(lvMapKey.get(), [&]() -> KeltorPtr<CKVKOTIndex> {
    KeltorPtr<CKVIterSingleValue> lvFreshIter = CKVIterSingleValue::Create(GetPool(), lvKeyPropDef);
    if (!lvFreshIter) return nullptr;
    return CKVKOTIndex::Create(GetPool(), m_lvIndexedSetForProperty, 1, lvFreshIter.get());
  });
}

KeltorPtr<CKVKOTIndex> CKVKeyedObjectTable::GetIndex(CKeltorValue* lvKeyList) {
  if (!KV_CHECK_HANDED_IN(lvKeyList)) return nullptr;
  KeltorValuePtr lvKeyIter = keltor::GetIterator(lvKeyList);
  KeltorPtr<CKVTuple> lvMapKey = lvKeyIter ? GetMapKey(lvKeyIter.get()) : nullptr;
  if (!KV_CHECK_NOT_NULL(lvMapKey)) return nullptr;
  auto itFound = GetItems().find(static_cast<CKeltorValue*>(lvMapKey.get()));
  if (itFound == GetItems().end()) return nullptr;
  return KeltorPtr<CKVKOTIndex>(KeltorCast<CKVKOTIndex>(itFound->second.get()));
}

bool CKVKeyedObjectTable::SetPrimaryIndex(CKeltorValue* lvKeys) {
  if (!KV_CHECK_HANDED_IN(lvKeys)) return false;
  if (m_lvPrimaryIndex) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Already had primary index in %s", DebugText(this).c_str());
    return false;
  }
  m_lvPrimaryIndex = GetOrCreateIndex(lvKeys);
  return KV_CHECK_NOT_NULL(m_lvPrimaryIndex);
}

// ---- Objects

bool CKVKeyedObjectTable::ChangeObject(bool bAdd, int32_t nIndex, CKeltorValue* lvObject) {
  if (!KV_CHECK(nIndex >= 0) || !KV_CHECK_HANDED_IN(lvObject)) return false;
  // A snapshot: a listener of an index may ask for a new index while the walk goes on.
  std::vector<KeltorValuePtr> vecIndices;
  vecIndices.reserve(GetItems().size());
  for (const auto& rItem : GetItems()) vecIndices.push_back(rItem.second);
  for (const KeltorValuePtr& lvIndex : vecIndices) {
    if (!KV_CHECK_NOT_NULL(lvIndex)) return false;
    const bool bDone = bAdd ? keltor::AddObjectToKOTIndex(lvIndex.get(), nIndex, lvObject)
                            : keltor::RemoveObjectFromKOTIndex(lvIndex.get(), nIndex, lvObject);
    if (!bDone) {
      LogCheck("Call %s failed in %s", bAdd ? "lvIndex->AddObjectToKOTIndex(nIndex, lvObject)"
                                            : "lvIndex->RemoveObjectFromKOTIndex(nIndex, lvObject)");
      return false;
    }
  }
  return true;
}

bool CKVKeyedObjectTable::AddObject(int32_t nIndex, CKeltorValue* lvObject) {
  return ChangeObject(true, nIndex, lvObject);
}

bool CKVKeyedObjectTable::RemoveObject(int32_t nIndex, CKeltorValue* lvObject) {
  return ChangeObject(false, nIndex, lvObject);
}

bool CKVKeyedObjectTable::ChangeObjectsOfIndex(bool bAdd, CKVKOTIndex* lvIndex) {
  if (!KV_CHECK_HANDED_IN(lvIndex) || !KV_CHECK_NOT_NULL(m_lvIndexedSetForProperty)) return false;
  CKVIndexedSetForProperty* lvSet = m_lvIndexedSetForProperty;
  auto ChangeAt = [&](int32_t nIndex) {
    if (!lvSet->IsValidIndexImpl(nIndex)) return true;
    KeltorValuePtr lvValue = lvSet->GetIndexedValueImpl(nIndex);
    KeltorPtr<CZTObject> lvObject(KeltorCast<CZTObject>(lvValue.get()));
    if (!KV_CHECK_NOT_NULL(lvObject)) return false;
    const bool bDone = bAdd ? keltor::AddObjectToKOTIndex(lvIndex, nIndex, lvObject.get())
                            : keltor::RemoveObjectFromKOTIndex(lvIndex, nIndex, lvObject.get());
    if (!bDone) {
      LogCheck("Call %s failed in %s", bAdd ? "lvIndex->AddObjectToKOTIndex(nIndex, lvObject.get())"
                                            : "lvIndex->RemoveObjectFromKOTIndex(nIndex, lvObject.get())");
      return false;
    }
    return true;
  };
  if (bAdd) {
    for (int32_t nIndex = 0; nIndex < lvSet->GetIndexUpperBoundImpl(); ++nIndex)
      if (!ChangeAt(nIndex)) return false;
    return true;
  }
  // Newest index first: an entry keeps its most recently filed object first, so taking objects out
  // in this order finds each at the front of its chain instead of walking it.
  for (int32_t nIndex = lvSet->GetIndexUpperBoundImpl() - 1; nIndex >= 0; --nIndex) {
    if (nIndex >= lvSet->GetIndexUpperBoundImpl()) continue;
    if (!ChangeAt(nIndex)) return false;
  }
  return true;
}

bool CKVKeyedObjectTable::AddObjectsToIndex(CKVKOTIndex* lvIndex) { return ChangeObjectsOfIndex(true, lvIndex); }

bool CKVKeyedObjectTable::RemoveObjectsFromIndex(CKVKOTIndex* lvIndex) { return ChangeObjectsOfIndex(false, lvIndex); }

// ---- Look-ups

KeltorPtr<CKVKOTEntry> CKVKeyedObjectTable::ResolveArrays(bool bForce, int32_t nKeyPropCount,
                                                          const KeltorPtr<CKVPropDef>* arrKeyPropDefs,
                                                          const KeltorValuePtr* arrKeyValues, const zt::LogSite& site) {
  if (nKeyPropCount <= 0) {
    LogCheck("%s is false in %s", "nKeyPropCount > 0", site);
    return nullptr;
  }
  if (!arrKeyPropDefs || !arrKeyValues) {
    LogCheck("Handed in NULL %s to %s", arrKeyPropDefs ? "arrKeyValues" : "arrKeyPropDefs", site);
    return nullptr;
  }
  KeltorPtr<CKVKOTIndex> lvIndex = GetOrCreateIndex(nKeyPropCount, arrKeyPropDefs);
  if (!lvIndex) {
    LogCheck("%s is NULL in %s", "lvIndex", site);
    return nullptr;
  }
  return bForce ? lvIndex->ForceResolve(nKeyPropCount, arrKeyPropDefs, arrKeyValues)
                : lvIndex->Resolve(nKeyPropCount, arrKeyPropDefs, arrKeyValues);
}

KeltorPtr<CKVKOTEntry> CKVKeyedObjectTable::ResolveRef(bool bForce, CKeltorValue* lvEntryRef, const zt::LogSite& site) {
  if (!lvEntryRef) {
    LogCheck("Handed in NULL %s to %s", "lvEntryRef", site);
    return nullptr;
  }
  KeltorPtr<CKVKOTIndex> lvIndex = GetOrCreateIndex(lvEntryRef);
  if (!lvIndex) {
    LogCheck("%s is NULL in %s", "lvIndex", site);
    return nullptr;
  }
  return bForce ? lvIndex->ForceResolve(lvEntryRef) : lvIndex->Resolve(lvEntryRef);
}

KeltorPtr<CKVKOTEntry> CKVKeyedObjectTable::Resolve(int32_t nKeyPropCount, const KeltorPtr<CKVPropDef>* arrKeyPropDefs,
                                                    const KeltorValuePtr* arrKeyValues) {
  return ResolveArrays(false, nKeyPropCount, arrKeyPropDefs, arrKeyValues, zt::LogSite());
}

KeltorPtr<CKVKOTEntry> CKVKeyedObjectTable::Resolve(CKeltorValue* lvEntryRef) {
  return ResolveRef(false, lvEntryRef, zt::LogSite());
}

KeltorPtr<CKVKOTEntry> CKVKeyedObjectTable::ForceResolve(int32_t nKeyPropCount,
                                                         const KeltorPtr<CKVPropDef>* arrKeyPropDefs,
                                                         const KeltorValuePtr* arrKeyValues) {
  return ResolveArrays(true, nKeyPropCount, arrKeyPropDefs, arrKeyValues, zt::LogSite());
}

KeltorPtr<CKVKOTEntry> CKVKeyedObjectTable::ForceResolve(CKeltorValue* lvEntryRef) {
  return ResolveRef(true, lvEntryRef, zt::LogSite());
}

// ---- Detaching and debug output

bool CKVKeyedObjectTable::DetachFromProperty() {
  std::vector<KeltorValuePtr> vecIndices;
  vecIndices.reserve(GetItems().size());
  for (const auto& rItem : GetItems()) vecIndices.push_back(rItem.second);
  for (const KeltorValuePtr& lvItem : vecIndices) {
    KeltorPtr<CKVKOTIndex> lvIndex(KeltorCast<CKVKOTIndex>(lvItem.get()));
    if (!KV_CHECK_NOT_NULL(lvIndex)) return false;
    if (!RemoveObjectsFromIndex(lvIndex.get()))
      LogCheck("Call %s failed in %s", "RemoveObjectsFromIndex(lvIndex.get())");
    lvIndex->ForgetBackPointers();
  }
  if (!ClearImpl()) LogCheck("Call %s failed in %s", "Clear()");
  m_lvIndexedSetForProperty = nullptr;
  m_lvKeyedObjectDef = nullptr;
  m_lvPrimaryIndex = nullptr;
  return true;
}

void CKVKeyedObjectTable::OutputDebugInfo(const char* szPrefix) {
  if (!g_LogSrc_Virizorave.Admits(ZT_LOG_INFO)) return;
  const std::string strPrefix(szPrefix ? szPrefix : "");
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "%sKeyed Object Table:", strPrefix.c_str());
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "%s  Keyed Object Def: %s", strPrefix.c_str(),
         DebugText(m_lvKeyedObjectDef.get()).c_str());
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "%s  Primary Index: %s", strPrefix.c_str(),
         DebugText(m_lvPrimaryIndex.get()).c_str());
  for (const auto& [lvKey, lvItem] : GetItems()) {
    auto* lvIndex = KeltorCast<CKVKOTIndex>(lvItem.get());
    if (!KV_CHECK_NOT_NULL(lvIndex)) return;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "%s  Index for %s:", strPrefix.c_str(), DebugText(lvKey.get()).c_str());
    lvIndex->OutputDebugInfo((strPrefix + "    ").c_str());
  }
}
