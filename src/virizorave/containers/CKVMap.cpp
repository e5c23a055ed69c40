#include "virizorave/containers/CKVMap.h"

#include <new>

#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/values/CKVTuple.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/containers/KeltorMessages_IndexedContainers.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/core/CKeltorMapInterface.h"
#include "ztcommon/ZTLogSources.h"

namespace {

// Read from the type cell, without a virtual call. The pool's type of a class is the one the
// class's CreateType built, so what the generic path would ask of such a key is the class's own.
const CKeltorTypeData* ExactTypeData(const CKeltorValue* lvValue) {
  const CKVType* lvType = lvValue->GetType();
  return lvType ? lvType->GetObjTypeData() : nullptr;
}

}  // namespace

// Ints and strings, the usual keys, skip the interface look-ups; the answers are the generic ones:
// an int hashes to its value, and a string (whose type is not hashable) to its address.
std::size_t CKVMapKeyHash::operator()(CKeltorValue* lvKey) const {
  if (!lvKey) return 0;
  const CKeltorTypeData* pTypeData = ExactTypeData(lvKey);
  if (pTypeData == CKVInt::GetStaticTypeData())
    return static_cast<std::size_t>(static_cast<uint32_t>(static_cast<CKVInt*>(lvKey)->GetValue()));
  if (pTypeData == CKVString::GetStaticTypeData())
    return static_cast<std::size_t>(static_cast<uint32_t>(static_cast<int32_t>(reinterpret_cast<uintptr_t>(lvKey))));
  return static_cast<std::size_t>(static_cast<uint32_t>(lvKey->GetHashCode()));
}

bool CKVMapKeyEqual::operator()(CKeltorValue* lvKey, CKeltorValue* lvStored) const {
  if (lvKey == lvStored) return true;
  if (!lvKey || !lvStored) return false;
  const CKeltorTypeData* pKeyTypeData = ExactTypeData(lvKey);
  if (pKeyTypeData == ExactTypeData(lvStored)) {
    if (pKeyTypeData == CKVInt::GetStaticTypeData())
      return static_cast<CKVInt*>(lvKey)->GetValue() == static_cast<CKVInt*>(lvStored)->GetValue();
    // A pool keeps one string per text, so two string values are equal only when they are one.
    if (pKeyTypeData == CKVString::GetStaticTypeData()) return false;
  }
  // Both ways: only values of one type match, whatever their Equals would say across types.
  return lvStored->IsInstanceOfTypeData(lvKey->GetTypeData()) && lvKey->IsInstanceOfTypeData(lvStored->GetTypeData()) &&
         lvKey->Equals(lvStored);
}

bool CKVMapKeyEqual::operator()(const CKVMapIntTupleKey& key, CKeltorValue* lvStored) const {
  if (!lvStored || ExactTypeData(lvStored) != CKVTuple::GetStaticTypeData()) return false;
  auto* lvTuple = static_cast<CKVTuple*>(lvStored);
  if (lvTuple->GetNumValues() != 1) return false;
  KeltorValuePtr lvElement = lvTuple->GetIndexedValueImpl(0);
  return lvElement && ExactTypeData(lvElement.get()) == CKVInt::GetStaticTypeData() &&
         static_cast<CKVInt*>(lvElement.get())->GetValue() == key.nValue;
}

// ---- Map

const CKeltorTypeData* CKVMap::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVMap> s_typeData("Map", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVMap::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorIterableImpl<CKVMap>>();
  lvType->AddInterface<CKeltorContainerImpl<CKVMap>>();
  lvType->AddInterface<CKeltorMapImpl<CKVMap>>();
  return lvType;
}

KeltorPtr<CKVMap> CKVMap::Create(CKeltorPool* lpObjPool) {
  KeltorPtr<CKVMap> lvValue = KV_NEW_POOL_VALUE(CKVMap, lpObjPool);
  if (!lvValue) return nullptr;
  if (!lvValue->InitMap()) {
    zt_LogCallFailed("lvValue->InitMap()");
    return nullptr;
  }
  return lvValue;
}

bool CKVMap::InitMap() {
  MapStorage mapEmpty(0, CKVMapKeyHash(), CKVMapKeyEqual(), MapStorage::allocator_type(GetPool()));
  // Entries made under the old allocator are released with it.
  m_mapItems = std::move(mapEmpty);
  ++m_nModCount;
  return true;
}

void CKVMap::DestroyValue() {
  // Detached first: releasing a key or item may run code that looks at this map.
  MapStorage mapItems(0, CKVMapKeyHash(), CKVMapKeyEqual(), m_mapItems.get_allocator());
  mapItems.swap(m_mapItems);
  ++m_nModCount;
  mapItems.clear();
}

CZTString CKVMap::ToDebugString() const {
  return StringPrintf("[%s with %d values]", GetTypeNameCStr(this), GetSizeImpl());
}

int32_t CKVMap::GetCountImpl(CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return 0;
  return m_mapItems.find(lvValue) != m_mapItems.end() ? 1 : 0;
}

bool CKVMap::ContainsImpl(CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return false;
  return m_mapItems.find(lvValue) != m_mapItems.end();
}

bool CKVMap::ContainsValueOfTypeImpl(CKVType* lvType) {
  if (!KV_CHECK_HANDED_IN(lvType)) return false;
  for (const auto& rEntry : m_mapItems)
    if (rEntry.first->IsValueOfType(lvType)) return true;
  return false;
}

bool CKVMap::ClearImpl() {
  MapStorage mapItems(0, CKVMapKeyHash(), CKVMapKeyEqual(), m_mapItems.get_allocator());
  mapItems.swap(m_mapItems);
  ++m_nModCount;
  mapItems.clear();
  return true;
}

bool CKVMap::HasKeyedItemImpl(CKeltorValue* lvKey) {
  if (!KV_CHECK_HANDED_IN(lvKey)) return false;
  return m_mapItems.find(lvKey) != m_mapItems.end();
}

KeltorValuePtr CKVMap::GetKeyedItemImpl(CKeltorValue* lvKey) {
  if (!KV_CHECK_HANDED_IN(lvKey)) return nullptr;
  auto it = m_mapItems.find(lvKey);
  return it != m_mapItems.end() ? it->second : nullptr;
}

bool CKVMap::SetKeyedItemImpl(CKeltorValue* lvKey, CKeltorValue* lvValue) {
  if (!KV_CHECK_NOT_NULL(lvKey)) return false;
  if (!KV_CHECK_NOT_NULL(lvValue)) return false;
  KeltorValuePtr lvOldValue;
  try {
    // One hash of the key for both the lookup and the insertion. An existing entry keeps its
    // stored key, even when lvKey is another value equal to it.
    auto [it, bInserted] = m_mapItems.try_emplace(KeltorValuePtr(lvKey));
    if (bInserted)
      ++m_nModCount;
    else
      lvOldValue = std::move(it->second);
    it->second = lvValue;
  } catch (const std::bad_alloc&) {
    LogCheck("Creation of %s failed in %s", "m_mapItems[lvKey]");
    return false;
  }
  if (!HasMsgTargets()) return true;
  bool bSent;
  if (!lvOldValue) {
    CKMsg_KeyedValueAdded msg(this, lvKey, lvValue);
    bSent = DispatchMessageA(&msg);
  } else {
    CKMsg_KeyedValueSet msg(this, lvKey, lvOldValue.get(), lvValue);
    bSent = DispatchMessageA(&msg);
  }
  if (!bSent) {
    LogCheck("Call %s failed in %s", "DispatchMessageA(msg)");
    return false;
  }
  return true;
}

bool CKVMap::RemoveKeyedItemImpl(CKeltorValue* lvKey) {
  if (!KV_CHECK_NOT_NULL(lvKey)) return false;
  auto it = m_mapItems.find(lvKey);
  if (it == m_mapItems.end()) {
    if (g_LogSrc_Virizorave.Admits(ZT_LOG_ERROR)) {
      const CZTString strKey = SafeToDebugString(lvKey);
      const CZTString strMap = SafeToDebugString(this);
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Property %s wasn't in %s", strKey.c_str(), strMap.c_str());
    }
    return false;
  }
  // Both held: the entry's references go with the entry, and the key passed in may be the stored one.
  KeltorValuePtr lvHeldKey = lvKey;
  KeltorValuePtr lvRemoved = it->second;
  m_mapItems.erase(it);
  ++m_nModCount;
  if (!HasMsgTargets()) return true;
  CKMsg_KeyedValueRemoved msg(this, lvKey, lvRemoved.get());
  if (!DispatchMessageA(&msg)) {
    LogCheck("Call %s failed in %s", "DispatchMessageA(msg)");
    return false;
  }
  return true;
}

KeltorValuePtr CKVMap::IterKeysImpl() { return CKVIterMapKeys::Create(GetPool(), this); }
KeltorValuePtr CKVMap::IterKeyedValuesImpl() { return CKVIterMapValues::Create(GetPool(), this); }
KeltorValuePtr CKVMap::IterKeyedItemsImpl() { return CKVIterMapItems::Create(GetPool(), this); }

// ---- Iterators

namespace {
template <typename T>
KeltorPtr<T> CreateMapIterator(CKeltorPool* lpObjPool, CKVMap* lvMap) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvMap)) return nullptr;
  KeltorPtr<T> lvIter = KV_NEW_POOL_VALUE(T, lpObjPool);
  if (!lvIter) return nullptr;
  if (!lvIter->Init(lvMap)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to initialize iterator %s.", lvIter->ToSafeDebugCStr());
    return nullptr;
  }
  return lvIter;
}

KeltorPtr<CKVType> CreatePlainType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) zt_LogCreationFailed("lvType");
  return lvType;
}
}  // namespace

const CKeltorTypeData* CKVIterMap::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterMap> s_typeData("IterMap", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterMap::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CreatePlainType(pPool, pTypeData);
  if (!lvType) return nullptr;
  lvType->AddInterface<CKeltorIterableImpl<CKVIterMap>>();
  lvType->AddInterface<CKeltorIteratorImpl<CKVIterMap>>();
  return lvType;
}

bool CKVIterMap::Init(CKVMap* lvMap) {
  if (!KV_CHECK_HANDED_IN(lvMap)) return false;
  m_nInitialSize = static_cast<uint32_t>(lvMap->GetItems().size());
  m_nInitialModCount = lvMap->GetModificationCount();
  if (lvMap->GetItems().empty()) {
    m_lvMap = nullptr;
    return true;
  }
  m_lvMap = lvMap;
  m_itPosition = lvMap->GetItems().begin();
  return true;
}

CZTString CKVIterMap::ToDebugString() const {
  return StringPrintf("[%s for %s]", GetTypeNameCStr(this), ToSafeDebugCStr(m_lvMap.get()));
}

KeltorValuePtr CKVIterMap::GetNextImpl() {
  if (!m_lvMap) return KeltorValuePtr(GetEndOfIterValue());
  // The count of changes also catches a removal followed by an insertion, after which the
  // position may name a freed entry.
  if (m_lvMap->GetItems().size() != m_nInitialSize || m_lvMap->GetModificationCount() != m_nInitialModCount) {
    if (g_LogSrc_Virizorave.Admits(ZT_LOG_ERROR)) {
      const CZTString strMap = SafeToDebugString(m_lvMap.get());
      const CZTString strIter = SafeToDebugString(this);
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Map %s changed size during iteration of %s", strMap.c_str(),
             strIter.c_str());
    }
    return nullptr;
  }
  if (m_itPosition == m_lvMap->GetItems().end()) {
    KeltorValuePtr lvEnd(GetEndOfIterValue());
    m_lvMap = nullptr;
    return lvEnd;
  }
  auto itTaken = m_itPosition++;
  return GetValueFromPosition(itTaken);
}

const CKeltorTypeData* CKVIterMapKeys::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterMapKeys> s_typeData("IterMapKeys", CKVIterMap::GetStaticTypeData());
  return &s_typeData;
}
KeltorPtr<CKVType> CKVIterMapKeys::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  return CreatePlainType(pPool, pTypeData);
}
KeltorPtr<CKVIterMapKeys> CKVIterMapKeys::Create(CKeltorPool* lpObjPool, CKVMap* lvMap) {
  return CreateMapIterator<CKVIterMapKeys>(lpObjPool, lvMap);
}
KeltorValuePtr CKVIterMapKeys::GetValueFromPosition(CKVMap::MapStorage::const_iterator itPosition) {
  return itPosition->first;
}

const CKeltorTypeData* CKVIterMapValues::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterMapValues> s_typeData("IterMapValues", CKVIterMap::GetStaticTypeData());
  return &s_typeData;
}
KeltorPtr<CKVType> CKVIterMapValues::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  return CreatePlainType(pPool, pTypeData);
}
KeltorPtr<CKVIterMapValues> CKVIterMapValues::Create(CKeltorPool* lpObjPool, CKVMap* lvMap) {
  return CreateMapIterator<CKVIterMapValues>(lpObjPool, lvMap);
}
KeltorValuePtr CKVIterMapValues::GetValueFromPosition(CKVMap::MapStorage::const_iterator itPosition) {
  return itPosition->second;
}

const CKeltorTypeData* CKVIterMapItems::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterMapItems> s_typeData("IterMapItems", CKVIterMap::GetStaticTypeData());
  return &s_typeData;
}
KeltorPtr<CKVType> CKVIterMapItems::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  return CreatePlainType(pPool, pTypeData);
}
KeltorPtr<CKVIterMapItems> CKVIterMapItems::Create(CKeltorPool* lpObjPool, CKVMap* lvMap) {
  return CreateMapIterator<CKVIterMapItems>(lpObjPool, lvMap);
}

void CKVIterMapItems::DestroyValue() {
  m_lvCachedTuple = nullptr;
  CKVIterMap::DestroyValue();
}

KeltorValuePtr CKVIterMapItems::GetValueFromPosition(CKVMap::MapStorage::const_iterator itPosition) {
  KeltorPtr<CKVTuple> lvCurTuple;
  if (!m_lvCachedTuple) {
    m_lvCachedTuple = CKVTuple::Create(GetPool(), 2);
    if (!m_lvCachedTuple) {
      LogCheck("Creation of %s failed in %s", "m_lvCachedTuple");
      return nullptr;
    }
    lvCurTuple = m_lvCachedTuple;
  } else if (m_lvCachedTuple->DataGetRefCount() == 1) {
    // Nobody but this iterator holds the last step's tuple: it is overwritten.
    lvCurTuple = m_lvCachedTuple;
  } else {
    lvCurTuple = CKVTuple::Create(GetPool(), 2);
    if (!lvCurTuple) {
      LogCheck("Creation of %s failed in %s", "lvCurTuple");
      return nullptr;
    }
  }
  if (!lvCurTuple->SetTupleValue(0, itPosition->first.get())) {
    LogCheck("Call %s failed in %s", "lvCurTuple->SetTupleValue(0, itPosition->first)");
    return nullptr;
  }
  if (!lvCurTuple->SetTupleValue(1, itPosition->second.get())) {
    LogCheck("Call %s failed in %s", "lvCurTuple->SetTupleValue(1, itPosition->second)");
    return nullptr;
  }
  return lvCurTuple;
}
