#include "virizorave/values/CKVTuple.h"

#include <vector>

#include "virizorave/containers/CKVIterIndexedContainer.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/values/KeltorNumberOperands.h"
#include "virizorave/core/CKeltorComparableInterface.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorConversionInterface.h"
#include "virizorave/core/CKeltorHashableInterface.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "ztcommon/ZTLogSources.h"

namespace {

// The most slots a tuple may have: the slot array (plus its end marker) must be sizeable.
constexpr int32_t kMaxNumValues = (1 << 28) - 1;

}  // namespace

const CKeltorTypeData* CKVTuple::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVTuple> s_typeData("Tuple", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVTuple::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::CreateWithPropsAndCtor(pPool, pTypeData, 2, nullptr, nullptr);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorComparableImpl<CKVTuple>>();
  lvType->AddInterface<CKeltorHashableImpl<CKVTuple>>();
  lvType->AddInterface<CKeltorConversionImpl<CKVTuple>>();
  lvType->AddInterface<CKeltorIterableImpl<CKVTuple>>();
  lvType->AddInterface<CKeltorContainerImpl<CKVTuple>>();
  lvType->AddInterface<CKeltorIndexedContainerImpl<CKVTuple>>();
  lvType->AddInterface<CKeltorPropListImpl<CKVTuple>>();
  if (!BindBuiltins(lvType.get())) {
    zt_LogCallFailed("BindBuiltins(lvType)");
    return nullptr;
  }
  return lvType;
}

KeltorPtr<CKVTuple> CKVTuple::Create(CKeltorPool* lpObjPool, int32_t nNumValues) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (!ZT_CHECK(nNumValues >= 0)) return nullptr;
  if (!ZT_CHECK(nNumValues <= kMaxNumValues)) return nullptr;
  if (nNumValues == 0) {
    if (CKVTuple* lvEmpty = KeltorCast<CKVTuple>(lpObjPool->GetEmptyTuple())) return KeltorPtr<CKVTuple>(lvEmpty);
  }
  KeltorPtr<CKVTuple> lvValue = KV_NEW_POOL_VALUE(CKVTuple, lpObjPool);
  if (!lvValue) return nullptr;
  if (nNumValues > 0) {
    lvValue->m_arrValues = lpObjPool->AllocPointerArray(nNumValues, lpObjPool->GetNull());
    if (!lvValue->m_arrValues) {
      zt_LogCreationFailed("lvValue->m_arrValues");
      return nullptr;
    }
  }
  lvValue->m_nNumValues = nNumValues;
  return lvValue;
}

void CKVTuple::DestroyValue() {
  if (m_arrValues) {
    if (CKeltorPool* pPool = GetPool()) pPool->FreePointerArray(m_arrValues);
    m_arrValues = nullptr;
  }
  m_nNumValues = 0;
}

bool CKVTuple::SetTupleValue(int32_t nIndex, CKeltorValue* lvValue) {
  if (nIndex < 0 || nIndex >= m_nNumValues) {
    ZT_LOG(g_LogSrc_KeltorVerification, ZT_LOG_ERROR, "Handed in invalid index %d to %s", nIndex, ToSafeDebugCStr());
    return false;
  }
  if (!KV_CHECK_HANDED_IN(lvValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_arrValues)) return false;
  lvValue->AddRef();
  CKeltorValue* lvOld = m_arrValues[nIndex];
  m_arrValues[nIndex] = lvValue;
  CKeltorValue::SafeRelease(lvOld);
  return true;
}

CZTString CKVTuple::ToDebugString() const {
  CZTString strValues;
  for (int32_t i = 0; i < m_nNumValues; ++i) {
    if (i > 0) strValues += ", ";
    const char* sz = CKeltorValue::ToSafeDebugCStr(m_arrValues ? m_arrValues[i] : nullptr);
    strValues += sz ? sz : "";
  }
  return StringPrintf("[%s @ " KV_PTR_FMT " size=%d values=(%s)]", GetTypeData()->GetName(), KV_PTR_ARG(this),
                      m_nNumValues, strValues.c_str());
}

CKeltorValue* CKVTuple::EqualsImpl(CKeltorValue* lvOther) {
  CKVTuple* lvTuple = KeltorCast<CKVTuple>(lvOther);
  if (!lvTuple) return GetNotImplementedValue();
  if (lvTuple->m_nNumValues != m_nNumValues) return False();
  for (int32_t i = 0; i < m_nNumValues; ++i) {
    CKeltorValue* a = m_arrValues[i];
    CKeltorValue* b = lvTuple->m_arrValues[i];
    if (!a || !b || !a->Equals(b)) return False();
  }
  return True();
}

int32_t CKVTuple::GetHashCodeImpl() {
  int32_t nHash = 0;
  for (int32_t i = 0; i < m_nNumValues; ++i)
    if (m_arrValues[i]) nHash ^= m_arrValues[i]->GetHashCode();
  return nHash;
}

KeltorPtr<CKeltorValue> CKVTuple::ConvertToImpl(CKVType* /*lvType*/, CKeltorValue* /*lvRestriction*/) {
  return keltor::CountedNotImplemented(this);
}

KeltorPtr<CKeltorValue> CKVTuple::ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* /*lvRestriction*/) {
  if (!ZT_CHECK_HANDED_IN(lvValue)) return nullptr;
  if (!lvValue->Implements<CKeltorIterableInterface>()) return keltor::CountedNotImplemented(lvValue);
  KeltorPtr<CKeltorValue> itInput = keltor::GetIterator(lvValue);
  if (!ZT_CHECK_AS(itInput && !KeltorIsFailure(itInput), "itInput.IsValid()")) return nullptr;
  std::vector<KeltorPtr<CKeltorValue>> vecValues;
  while (true) {
    KeltorPtr<CKeltorValue> lvInput = keltor::GetNext(itInput.get());
    if (!ZT_CHECK_NOT_NULL(lvInput)) return nullptr;
    if (lvInput->IsEndOfIter()) break;
    vecValues.push_back(lvInput);
  }
  KeltorPtr<CKVTuple> lvTuple = Create(lvValue->GetPool(), static_cast<int32_t>(vecValues.size()));
  if (!lvTuple) {
    zt_LogCreationFailed("lvTuple");
    return nullptr;
  }
  for (std::size_t nValue = 0; nValue < vecValues.size(); ++nValue) {
    if (!lvTuple->SetTupleValue(static_cast<int32_t>(nValue), vecValues[nValue].get())) {
      zt_LogCallFailed("lvTuple->SetTupleValue(nValue, vecValues[nValue])");
      return nullptr;
    }
  }
  return lvTuple;
}

KeltorPtr<CKeltorValue> CKVTuple::GetIteratorImpl() { return CKVIterIndexedContainer::Create(GetPool(), this); }

int32_t CKVTuple::GetSizeImpl() { return m_nNumValues; }

int32_t CKVTuple::GetCountImpl(CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return 0;
  if (m_nNumValues == 0) return 0;
  if (!KV_CHECK_NOT_NULL(m_arrValues)) return 0;
  int32_t nCount = 0;
  for (int32_t i = 0; i < m_nNumValues; ++i)
    if (m_arrValues[i] && m_arrValues[i]->Equals(lvValue)) ++nCount;
  return nCount;
}

bool CKVTuple::ContainsImpl(CKeltorValue* lvValue) { return GetIndexImpl(lvValue, 0, -1) >= 0; }

bool CKVTuple::ContainsValueOfTypeImpl(CKVType* lvType) {
  if (!KV_CHECK_HANDED_IN(lvType)) return false;
  for (int32_t i = 0; i < m_nNumValues; ++i) {
    CKeltorValue* lvValue = m_arrValues[i];
    if (!KV_CHECK_NOT_NULL(lvValue)) continue;
    if (lvValue->IsValueOfType(lvType)) return true;
  }
  return false;
}

bool CKVTuple::ClearImpl() {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s is immutable, cannot clear.", ToSafeDebugCStr());
  return false;
}

int32_t CKVTuple::GetIndexUpperBoundImpl() { return m_nNumValues; }

bool CKVTuple::IsValidIndexImpl(int32_t nIndex) { return nIndex >= 0 && nIndex < m_nNumValues; }

KeltorPtr<CKeltorValue> CKVTuple::GetIndexedValueImpl(int32_t nIndex) {
  if (nIndex < 0 || nIndex >= m_nNumValues) {
    ZT_LOG(g_LogSrc_KeltorVerification, ZT_LOG_ERROR, "Handed in invalid index %d to %s", nIndex, ToSafeDebugCStr());
    return nullptr;
  }
  if (!KV_CHECK_NOT_NULL(m_arrValues)) return nullptr;
  return KeltorPtr<CKeltorValue>(m_arrValues[nIndex]);
}

bool CKVTuple::SetIndexedValueImpl(int32_t /*nIndex*/, CKeltorValue* /*lvValue*/) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s is immutable, cannot set a value.", ToSafeDebugCStr());
  return false;
}

int32_t CKVTuple::GetIndexImpl(CKeltorValue* lvValue, int32_t nStart, int32_t nEnd) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return -1;
  const int32_t nFirst = nStart < 0 ? 0 : nStart;
  const int32_t nStop = (nEnd < 0 || nEnd > m_nNumValues) ? m_nNumValues : nEnd;
  for (int32_t i = nFirst; i < nStop; ++i)
    if (m_arrValues[i] && m_arrValues[i]->Equals(lvValue)) return i;
  return -1;
}

bool CKVTuple::MayPropDispatchImpl(CKVString* /*lvPropName*/) { return false; }
CDispatcher* CKVTuple::GetPropDispatcherImpl(CKVString* /*lvPropName*/, void* /*pvArg*/) { return nullptr; }

bool CKVTuple::IsSizeProperty(CKVString* lvPropName) {
  // The type's names by ID are interned, so recognising one costs no text comparison.
  CKVType* lvType = GetType();
  if (!KV_CHECK_NOT_NULL(lvType)) return false;
  return lvType->IsPropNameWithID(lvPropName, kPropID_length) || lvType->IsPropNameWithID(lvPropName, kPropID_size);
}

bool CKVTuple::HasPropValueImpl(CKVString* lvPropName) {
  if (!KV_CHECK_HANDED_IN(lvPropName)) return false;
  return IsSizeProperty(lvPropName);
}

KeltorPtr<CKeltorValue> CKVTuple::GetPropValueImpl(CKVString* lvPropName) {
  if (!KV_CHECK_HANDED_IN(lvPropName)) return nullptr;
  if (!IsSizeProperty(lvPropName)) return nullptr;
  return keltor::MakeInt(GetPool(), m_nNumValues);
}

bool CKVTuple::SetPropValueImpl(CKVString* /*lvPropName*/, CKeltorValue* /*lvValue*/) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Not implemented in %s", ToSafeDebugCStr());
  return false;
}
bool CKVTuple::AddPropValueImpl(CKVString* /*lvPropName*/, CKeltorValue* /*lvValue*/) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Not implemented in %s", ToSafeDebugCStr());
  return false;
}
bool CKVTuple::RemovePropValueImpl(CKVString* /*lvPropName*/) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Not implemented in %s", ToSafeDebugCStr());
  return false;
}
KeltorPtr<CKeltorValue> CKVTuple::IterPropNamesImpl() { return keltor::CountedNotImplemented(this); }
KeltorPtr<CKeltorValue> CKVTuple::IterPropValuesImpl() { return keltor::CountedNotImplemented(this); }
KeltorPtr<CKeltorValue> CKVTuple::IterPropItemsImpl() { return keltor::CountedNotImplemented(this); }

bool CKVTuple::BindBuiltins(CKVType* lvType) {
  if (!ZT_CHECK_HANDED_IN(lvType)) return false;
  return lvType->SetPropNameByID(kPropID_length, "length") && lvType->SetPropNameByID(kPropID_size, "size");
}
