#include "virizorave/containers/CKVIndexedSet.h"

#include <cstring>

#include "virizorave/containers/KeltorContainerScript.h"
#include "virizorave/core/CKMF_KeltorValue.h"
#include "virizorave/core/CKVError.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/containers/CKVIterIndexedContainer.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/containers/KeltorMessages_IndexedContainers.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/core/CKeltorIndexedSetInterface.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "ztcommon/ZTLogSources.h"

namespace {
constexpr const char* PROP_NAME_LENGTH = "length";
constexpr const char* PROP_NAME_SIZE = "size";
}  // namespace

const CKeltorTypeData* CKVIndexedSet::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIndexedSet> s_typeData("IndexedSet", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIndexedSet::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::CreateWithPropsAndCtor(pPool, pTypeData, 2, nullptr, nullptr);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorIterableImpl<CKVIndexedSet>>();
  lvType->AddInterface<CKeltorContainerImpl<CKVIndexedSet>>();
  lvType->AddInterface<CKeltorIndexedContainerImpl<CKVIndexedSet>>();
  lvType->AddInterface<CKeltorIndexedSetImpl<CKVIndexedSet>>();
  lvType->AddInterface<CKeltorPropListImpl<CKVIndexedSet>>();
  if (!BindBuiltins(lvType.get())) {
    zt_LogCallFailed("BindBuiltins(lvType)");
    return nullptr;
  }
  return lvType;
}

bool CKVIndexedSet::BindBuiltins(CKVType* lvType) {
  if (!ZT_CHECK_HANDED_IN(lvType)) return false;
  using KMF = CKMF_KeltorValue<CKVIndexedSet>;
  return lvType->AddBuiltinQuery("contains", &keltor::CreateQuery_IndexedSetContains) &&
         lvType->AddBuiltinQuery("containsValueOfType", &keltor::CreateQuery_IndexedSetContainsValueOfType) &&
         lvType->AddBuiltinQuery("indexOf", &keltor::CreateQuery_IndexedSetIndexOf) &&
         lvType->AddBuiltinQuery("getArbitraryValue", &keltor::CreateQuery_IndexedSetGetArbitraryValue) &&
         lvType->AddBuiltinMethod("remove", KMF::Create(&CKVIndexedSet::BuiltinMethod_removeValue, "value")) &&
         lvType->SetPropNameByID(kPropID_length, PROP_NAME_LENGTH) &&
         lvType->SetPropNameByID(kPropID_size, PROP_NAME_SIZE);
}

KeltorPtr<CKVIndexedSet> CKVIndexedSet::Create(CKeltorPool* lpObjPool) {
  KeltorPtr<CKVIndexedSet> lvValue = KV_NEW_POOL_VALUE(CKVIndexedSet, lpObjPool);
  if (!lvValue) return nullptr;
  if (!lvValue->CreateElements(lpObjPool)) {
    zt_LogCallFailed("lvValue->CreateElements(lpObjPool)");
    return nullptr;
  }
  return lvValue;
}

bool CKVIndexedSet::CreateElements(CKeltorPool* lpObjPool) {
  auto* arrElements =
      static_cast<CKeltorValue**>(lpObjPool->AllocMemory(sizeof(CKeltorValue*) * INITIAL_CAPACITY));
  auto* lpnQueue = static_cast<int32_t*>(lpObjPool->AllocMemory(sizeof(int32_t) * INITIAL_CAPACITY));
  if (!arrElements || !lpnQueue) {
    if (arrElements) lpObjPool->DeallocMemory(arrElements);
    if (lpnQueue) lpObjPool->DeallocMemory(lpnQueue);
    LogCheck("%s is NULL in %s", "m_lpnInvalidValues");
    return false;
  }
  std::memset(arrElements, 0, sizeof(CKeltorValue*) * INITIAL_CAPACITY);
  m_arrElements = arrElements;
  m_nCapacity = INITIAL_CAPACITY;
  m_ringInvalid.Attach(lpnQueue, INITIAL_CAPACITY);
  return true;
}

CKVIndexedSet::~CKVIndexedSet() { ReleaseStorage(); }

void CKVIndexedSet::DestroyValue() {
  // The own dispatcher part, also when GetDispatcher names another one.
  CDispatcher::StopSendingAllMessages();
  ReleaseStorage();
}

bool CKVIndexedSet::IsObserved() const {
  CDispatcher* pDispatcher = GetDispatcher();
  return pDispatcher && pDispatcher->HasMsgTargets();
}

bool CKVIndexedSet::DispatchToTargets(const CKeltorMessage& rMsg) {
  CDispatcher* pDispatcher = GetDispatcher();
  return pDispatcher && pDispatcher->DispatchMessageA(&rMsg);
}

void CKVIndexedSet::ReleaseStorage() {
  if (!m_arrElements && m_ringInvalid.GetCapacity() == 0) return;
  CKeltorPool* pPool = GetPool();
  // Detach first: releasing a value may run code that looks at this set.
  CKeltorValue** arrElements = m_arrElements;
  const int32_t nUpperBound = m_nUpperBoundElement;
  int32_t* lpnQueue = m_ringInvalid.Detach();
  m_arrElements = nullptr;
  m_nUpperBoundElement = 0;
  m_nCapacity = 0;
  m_nNumReserved = 0;
  if (arrElements)
    for (int32_t i = 0; i < nUpperBound; ++i) CKeltorValue::SafeRelease(arrElements[i]);
  if (!pPool) {
    LogCheck("%s is NULL in %s", "pPool");
    return;
  }
  if (arrElements) pPool->DeallocMemory(arrElements);
  if (lpnQueue) pPool->DeallocMemory(lpnQueue);
}

CZTString CKVIndexedSet::ToDebugString() const {
  return StringPrintf("[%s with %d values]", GetTypeNameCStr(this), GetSizeImpl());
}

// ---- Index bookkeeping

int32_t CKVIndexedSet::GetNextInvalidIndex() {
  const int32_t nCapacity = m_nCapacity;
  if (!KV_CHECK(nCapacity > 0)) return -1;
  if (!m_ringInvalid.IsEmpty()) return m_ringInvalid.Pop();
  if (m_nUpperBoundElement == m_nCapacity) {
    // A set that cannot grow hands out no index beyond its slots.
    if (!EnsureCapacity(m_nCapacity < MAX_CAPACITY / 2 ? m_nCapacity * 2 : MAX_CAPACITY) ||
        m_nUpperBoundElement >= m_nCapacity)
      return -1;
  }
  return m_nUpperBoundElement++;
}

int32_t CKVIndexedSet::ObtainIndex(CKeltorValue* lvValue) {
  const int32_t nIndex = GetNextInvalidIndex();
  if (!KV_CHECK(nIndex >= 0 && nIndex < m_nUpperBoundElement)) return -1;
  CKeltorValue::SafeAddRef(lvValue);
  m_arrElements[nIndex] = lvValue;
  ++m_nModCount;
  return nIndex;
}

bool CKVIndexedSet::ReleaseIndex(int32_t nIndex) {
  if (!KV_CHECK(nIndex >= 0 && nIndex < GetIndexUpperBoundImpl())) return false;
  CKeltorValue* lvOld = m_arrElements[nIndex];
  m_arrElements[nIndex] = nullptr;
  ++m_nModCount;
  if (nIndex == m_nUpperBoundElement - 1) {
    --m_nUpperBoundElement;
  } else {
    m_ringInvalid.Push(nIndex);
  }
  if (m_nUpperBoundElement - m_ringInvalid.GetCount() == 0) {
    m_nUpperBoundElement = 0;
    m_ringInvalid.Reset();
  }
  CKeltorValue::SafeRelease(lvOld);
  return true;
}

bool CKVIndexedSet::EnsureCapacity(int32_t nNeeded) {
  if (m_nUpperBoundElement > m_nCapacity)
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_WARN,
           "We have more elements than we have allocated space. Either this is a bug or we've just memory trampled!");
  if (nNeeded <= m_nCapacity) return true;
  if (!KV_CHECK(nNeeded <= MAX_CAPACITY)) return false;
  int32_t nNewCapacity = m_nCapacity > 0 ? m_nCapacity : INITIAL_CAPACITY;
  while (nNewCapacity < nNeeded) nNewCapacity *= 2;
  CKeltorPool* pPool = GetPool();
  if (!KV_CHECK_NOT_NULL(pPool)) return false;
  auto* arrElements = static_cast<CKeltorValue**>(pPool->AllocMemory(sizeof(CKeltorValue*) * nNewCapacity));
  auto* lpnQueue = static_cast<int32_t*>(pPool->AllocMemory(sizeof(int32_t) * nNewCapacity));
  if (!arrElements || !lpnQueue) {
    if (arrElements) pPool->DeallocMemory(arrElements);
    if (lpnQueue) pPool->DeallocMemory(lpnQueue);
    LogCheck("%s is NULL in %s", "m_lpnInvalidValues");
    return false;
  }
  // The references move with the slots.
  std::memcpy(arrElements, m_arrElements, sizeof(CKeltorValue*) * m_nCapacity);
  std::memset(arrElements + m_nCapacity, 0, sizeof(CKeltorValue*) * (nNewCapacity - m_nCapacity));
  pPool->DeallocMemory(m_arrElements);
  pPool->DeallocMemory(m_ringInvalid.MoveTo(lpnQueue, nNewCapacity));
  m_arrElements = arrElements;
  m_nCapacity = nNewCapacity;
  return true;
}

// ---- Reports

bool CKVIndexedSet::ReportSize(int32_t nOldSize, int32_t nNewSize, const char* szExpr) {
  if (!DispatchPropValueChanged(kPropID_size, WrapInt(nOldSize), WrapInt(nNewSize))) {
    LogCheck("Call %s failed in %s", szExpr);
    return false;
  }
  return true;
}

bool CKVIndexedSet::ReportLength(int32_t nOldUpperBound, const char* szExpr) {
  if (nOldUpperBound == m_nUpperBoundElement) return true;
  if (!DispatchPropValueChanged(kPropID_length, WrapInt(nOldUpperBound), WrapInt(m_nUpperBoundElement))) {
    LogCheck("Call %s failed in %s", szExpr);
    return false;
  }
  return true;
}

#define KV_LENGTH_EXPR "DispatchPropValueChanged(PROP_NAME_LENGTH, WrapInt(nOldIndexUpperBound), WrapInt(nNewIndexUpperBound))"

// ---- Changes

int32_t CKVIndexedSet::AddIndexedValueImpl(CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return -1;
  const int32_t nOldUpperBound = m_nUpperBoundElement;
  const int32_t nIndex = ObtainIndex(lvValue);
  if (!KV_CHECK(nIndex >= 0)) return -1;
  if (!IsObserved()) return nIndex;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "%s added at %d to %s", lvValue->ToSafeDebugCStr(), nIndex,
         ToSafeDebugCStr());
  CKMsg_IndexedValueAdded msg(this, nIndex, lvValue);
  if (!DispatchToTargets(msg)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to send message for value %s being added at index %d to %s",
           lvValue->ToSafeDebugCStr(), nIndex, ToSafeDebugCStr());
    return -1;
  }
  const int32_t nSize = keltor::GetSize(this);
  if (!ReportSize(nSize - 1, nSize, "DispatchPropValueChanged(PROP_NAME_SIZE, WrapInt(nSize - 1), WrapInt(nSize))"))
    return -1;
  if (!ReportLength(nOldUpperBound, KV_LENGTH_EXPR)) return -1;
  return nIndex;
}

bool CKVIndexedSet::RemoveIndexedValueImpl(int32_t nIndex, bool bDispatchSizeChange) {
  if (!IsValidIndexImpl(nIndex)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in invalid index %d to %s", nIndex, ToSafeDebugCStr());
    return false;
  }
  const int32_t nOldUpperBound = m_nUpperBoundElement;
  KeltorValuePtr lvValue = m_arrElements[nIndex];
  if (!ReleaseIndex(nIndex)) {
    LogCheck("Call %s failed in %s", "ReleaseIndex(nIndex)");
    return false;
  }
  if (!IsObserved()) return true;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "%s at %d removed from %s", lvValue->ToSafeDebugCStr(), nIndex,
         ToSafeDebugCStr());
  CKMsg_IndexedValueRemoved msg(this, nIndex, lvValue.get());
  if (!DispatchToTargets(msg)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to send message for property index %d with value %s being removed in %s", nIndex,
           lvValue->ToSafeDebugCStr(), ToSafeDebugCStr());
    return false;
  }
  if (bDispatchSizeChange) {
    const int32_t nSize = keltor::GetSize(this);
    if (!ReportSize(nSize + 1, nSize, "DispatchPropValueChanged(PROP_NAME_SIZE, WrapInt(nSize + 1), WrapInt(nSize))"))
      return false;
    if (!ReportLength(nOldUpperBound, KV_LENGTH_EXPR)) return false;
  }
  return true;
}

bool CKVIndexedSet::SetIndexedValueImpl(int32_t nIndex, CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return false;
  // Beyond the checks of the indexed-container contract: an index that would write outside the
  // slots or make the set grow without bound is refused.
  if (!KV_CHECK(nIndex >= 0 && nIndex < MAX_CAPACITY)) return false;
  KeltorValuePtr lvOld;
  const bool bWasValid = keltor::IsValidIndex(this, nIndex);
  if (bWasValid) {
    lvOld = m_arrElements[nIndex];
    if (lvValue->IsInstanceOfTypeData(lvOld->GetTypeData()) && lvOld->IsInstanceOfTypeData(lvValue->GetTypeData()) &&
        lvValue->Equals(lvOld.get()))
      return true;
  }
  const int32_t nOldUpperBound = m_nUpperBoundElement;
  if (!bWasValid) {
    if (!EnsureCapacity(nIndex + 1)) return false;
    if (!m_ringInvalid.Remove(nIndex) && nIndex < m_nUpperBoundElement) {
      // Neither valid nor free: a reservation, which this value now fills.
      --m_nNumReserved;
    }
    if (nIndex >= m_nUpperBoundElement) {
      for (int32_t i = m_nUpperBoundElement; i < nIndex; ++i) m_ringInvalid.Push(i);
      m_nUpperBoundElement = nIndex + 1;
    }
    ++m_nModCount;
  }
  lvValue->AddRef();
  CKeltorValue::SafeRelease(m_arrElements[nIndex]);
  m_arrElements[nIndex] = lvValue;
  if (!IsObserved()) return true;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "%d changed from %s to %s in %s", nIndex,
         CKeltorValue::ToSafeDebugCStr(lvOld.get()), lvValue->ToSafeDebugCStr(), ToSafeDebugCStr());
  bool bSent;
  if (lvOld) {
    CKMsg_IndexedValueSet msg(this, nIndex, lvOld.get(), lvValue);
    bSent = DispatchToTargets(msg);
  } else {
    CKMsg_IndexedValueAdded msg(this, nIndex, lvValue);
    bSent = DispatchToTargets(msg);
  }
  if (!bSent) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to send message for property index %d changing from %s to %s in %s",
           nIndex, CKeltorValue::ToSafeDebugCStr(lvOld.get()), lvValue->ToSafeDebugCStr(), ToSafeDebugCStr());
    return false;
  }
  if (lvOld) return true;
  const int32_t nSize = keltor::GetSize(this);
  if (!ReportSize(nSize - 1, nSize, "DispatchPropValueChanged(PROP_NAME_SIZE, WrapInt(nSize - 1), WrapInt(nSize))"))
    return false;
  return ReportLength(nOldUpperBound, KV_LENGTH_EXPR);
}

int32_t CKVIndexedSet::ReserveIndexImpl() {
  const int32_t nOldUpperBound = m_nUpperBoundElement;
  const int32_t nReservedIndex = ObtainIndex(nullptr);
  if (!KV_CHECK(nReservedIndex >= 0)) return -1;
  ++m_nNumReserved;
  if (IsObserved() && !ReportLength(nOldUpperBound, KV_LENGTH_EXPR)) return -1;
  return nReservedIndex;
}

bool CKVIndexedSet::ReturnReservedIndexImpl(int32_t nIndex) {
  if (!KV_CHECK(!IsValidIndexImpl(nIndex))) return false;
  // A free index handed back would be queued twice and later given to two values.
  if (!KV_CHECK_AS(nIndex < 0 || nIndex >= m_nUpperBoundElement || !m_ringInvalid.Contains(nIndex), "IsReservedIndex(nIndex)"))
    return false;
  const int32_t nOldUpperBound = m_nUpperBoundElement;
  if (!ReleaseIndex(nIndex)) {
    LogCheck("Call %s failed in %s", "ReleaseIndex(nIndex)");
    return false;
  }
  // ReleaseIndex resets the whole set when this was its last reservation.
  if (m_nUpperBoundElement == 0)
    m_nNumReserved = 0;
  else
    --m_nNumReserved;
  if (IsObserved() && !ReportLength(nOldUpperBound, KV_LENGTH_EXPR)) return false;
  return true;
}

bool CKVIndexedSet::FillReservedIndexImpl(int32_t nIndex, CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return false;
  if (!KV_CHECK(!IsValidIndexImpl(nIndex))) return false;
  if (!KV_CHECK(nIndex >= 0)) return false;
  if (!KV_CHECK(nIndex < m_nUpperBoundElement)) return false;
  // Filling a free index would leave it in the queue, to be handed to a second value later.
  if (!KV_CHECK_AS(!m_ringInvalid.Contains(nIndex), "IsReservedIndex(nIndex)")) return false;
  lvValue->AddRef();
  m_arrElements[nIndex] = lvValue;
  --m_nNumReserved;
  ++m_nModCount;
  if (!IsObserved()) return true;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "%d filled with %s in %s", nIndex, lvValue->ToSafeDebugCStr(),
         ToSafeDebugCStr());
  CKMsg_IndexedValueAdded msg(this, nIndex, lvValue);
  if (!DispatchToTargets(msg)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to send message for property having value %s added at index %d in %s",
           lvValue->ToSafeDebugCStr(), nIndex, ToSafeDebugCStr());
    return false;
  }
  const int32_t nSize = keltor::GetSize(this);
  return ReportSize(nSize - 1, nSize, "DispatchPropValueChanged(PROP_NAME_SIZE, WrapInt(nSize - 1), WrapInt(nSize))");
}

bool CKVIndexedSet::UnfillReservedIndexImpl(int32_t nIndex) {
  if (!KV_CHECK(IsValidIndexImpl(nIndex))) return false;
  KeltorValuePtr lvValue = m_arrElements[nIndex];
  m_arrElements[nIndex]->Release();
  m_arrElements[nIndex] = nullptr;
  ++m_nNumReserved;
  ++m_nModCount;
  if (!IsObserved()) return true;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "%s at %d removed from %s", lvValue->ToSafeDebugCStr(), nIndex,
         ToSafeDebugCStr());
  CKMsg_IndexedValueRemoved msg(this, nIndex, lvValue.get());
  if (!DispatchToTargets(msg)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to send message for property index %d with value %s being removed in %s", nIndex,
           lvValue->ToSafeDebugCStr(), ToSafeDebugCStr());
    return false;
  }
  const int32_t nSize = keltor::GetSize(this);
  return ReportSize(nSize + 1, nSize, "DispatchPropValueChanged(PROP_NAME_SIZE, WrapInt(nSize + 1), WrapInt(nSize))");
}

bool CKVIndexedSet::ClearImpl() {
  const int32_t nOldSize = GetSizeImpl();
  const int32_t nOldUpperBound = m_nUpperBoundElement;
  for (int32_t nIndex = 0; nIndex < m_nUpperBoundElement; ++nIndex) {
    if (!m_arrElements[nIndex]) continue;
    if (!RemoveIndexedValueImpl(nIndex, true)) {
      LogCheck("Call %s failed in %s", "RemoveIndexedValueImpl(nIndex)");
      return false;
    }
  }
  if (!IsObserved()) return true;
  const int32_t nNewSize = GetSizeImpl();
  if (nNewSize != nOldSize &&
      !ReportSize(nOldSize, nNewSize, "DispatchPropValueChanged(PROP_NAME_SIZE, WrapInt(nOldSize), WrapInt(nNewSize))"))
    return false;
  return ReportLength(nOldUpperBound, KV_LENGTH_EXPR);
}

// ---- Searches

KeltorValuePtr CKVIndexedSet::GetIteratorImpl() { return CKVIterIndexedContainer::Create(GetPool(), this); }

KeltorValuePtr CKVIndexedSet::GetIndexedValueImpl(int32_t nIndex) {
  if (!IsValidIndexImpl(nIndex)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in invalid index %d to %s", nIndex, ToSafeDebugCStr());
    return nullptr;
  }
  return m_arrElements[nIndex];
}

int32_t CKVIndexedSet::GetIndexImpl(CKeltorValue* lvValue, int32_t nStart, int32_t nEnd) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return -1;
  if (nStart < 0) nStart = 0;
  if (nEnd < 0 || nEnd > m_nUpperBoundElement) nEnd = m_nUpperBoundElement;
  for (int32_t i = nStart; i < nEnd; ++i) {
    // Equals may run script code that changes the set: re-read the slot and the bound each step.
    if (i >= m_nUpperBoundElement) break;
    CKeltorValue* lvCur = m_arrElements[i];
    if (lvCur && lvValue->Equals(lvCur)) return i;
  }
  return -1;
}

int32_t CKVIndexedSet::GetCountImpl(CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return 0;
  int32_t nCount = 0;
  for (int32_t i = 0; i < m_nUpperBoundElement; ++i) {
    CKeltorValue* lvCur = m_arrElements[i];
    if (lvCur && lvValue->Equals(lvCur)) ++nCount;
  }
  return nCount;
}

bool CKVIndexedSet::ContainsValueOfTypeImpl(CKVType* lvType) {
  if (!KV_CHECK_HANDED_IN(lvType)) return false;
  for (int32_t i = 0; i < m_nUpperBoundElement; ++i) {
    CKeltorValue* lvCur = m_arrElements[i];
    if (lvCur && lvCur->IsValueOfType(lvType)) return true;
  }
  return false;
}

// ---- Properties

CDispatcher* CKVIndexedSet::GetPropDispatcherImpl(CKVString*, void*) { return GetDispatcher(); }

bool CKVIndexedSet::HasPropValueImpl(CKVString* lvPropName) {
  if (!KV_CHECK_HANDED_IN(lvPropName)) return false;
  CKeltorPool* pPool = GetPool();
  return lvPropName == pPool->GetString(PROP_NAME_LENGTH).get() || lvPropName == pPool->GetString(PROP_NAME_SIZE).get();
}

KeltorValuePtr CKVIndexedSet::GetPropValueImpl(CKVString* lvPropName) {
  if (!KV_CHECK_HANDED_IN(lvPropName)) return nullptr;
  CKeltorPool* pPool = GetPool();
  if (lvPropName == pPool->GetString(PROP_NAME_LENGTH).get()) return WrapInt(pPool, m_nUpperBoundElement);
  if (lvPropName == pPool->GetString(PROP_NAME_SIZE).get()) return WrapInt(pPool, GetSizeImpl());
  return nullptr;
}

bool CKVIndexedSet::SetPropValueImpl(CKVString*, CKeltorValue*) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Not implemented in %s", ToSafeDebugCStr());
  return false;
}
bool CKVIndexedSet::AddPropValueImpl(CKVString*, CKeltorValue*) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Not implemented in %s", ToSafeDebugCStr());
  return false;
}
bool CKVIndexedSet::RemovePropValueImpl(CKVString*) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Not implemented in %s", ToSafeDebugCStr());
  return false;
}
KeltorValuePtr CKVIndexedSet::IterPropNamesImpl() { return GetNotImplementedValue(); }
KeltorValuePtr CKVIndexedSet::IterPropValuesImpl() { return GetNotImplementedValue(); }
KeltorValuePtr CKVIndexedSet::IterPropItemsImpl() { return GetNotImplementedValue(); }

KeltorValuePtr CKVIndexedSet::BuiltinMethod_removeValue(const CKeltorArray& rArgs) {
  KeltorValuePtr lvValue;
  KeltorValuePtr lvFailure;
  if (!keltor::TakeValueArg(this, rArgs, lvValue, lvFailure)) return lvFailure;
  return BuiltinMethod_removeValue(lvValue.get());
}

KeltorValuePtr CKVIndexedSet::BuiltinMethod_removeValue(CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return nullptr;
  const int32_t nIndex = GetIndexImpl(lvValue, 0, -1);
  if (nIndex < 0) return False();
  if (!RemoveIndexedValueImpl(nIndex, true)) {
    LogCheck("Call %s failed in %s", "RemoveIndexedValueImpl(nIndex)");
    return GetPool()->CreateError("Failed to remove %s in indexedSet %s", lvValue->ToSafeDebugCStr(),
                                  ToSafeDebugCStr());
  }
  return True();
}
