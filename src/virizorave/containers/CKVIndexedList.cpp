#include "virizorave/containers/CKVIndexedList.h"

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
#include "virizorave/core/CKeltorIndexedListInterface.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorListInterface.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "ztcommon/ZTLogSources.h"

namespace {
constexpr const char* PROP_NAME_LENGTH = "length";
constexpr const char* PROP_NAME_SIZE = "size";

// The constructor's one-off call logs under the name of the constructor query it stands for.
constexpr zt::LogSiteName kCtorSite{"CKVQueryInst_Ctor_IndexedList::CallAsMethod", "CKVQueryInst_Ctor_IndexedList"};
}  // namespace

const CKeltorTypeData* CKVIndexedList::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIndexedList> s_typeData("IndexedList", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIndexedList::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::CreateWithPropsAndCtor(pPool, pTypeData, 2, &Constructor, nullptr);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorIterableImpl<CKVIndexedList>>();
  lvType->AddInterface<CKeltorContainerImpl<CKVIndexedList>>();
  lvType->AddInterface<CKeltorListImpl<CKVIndexedList>>();
  lvType->AddInterface<CKeltorIndexedContainerImpl<CKVIndexedList>>();
  lvType->AddInterface<CKeltorIndexedListImpl<CKVIndexedList>>();
  lvType->AddInterface<CKeltorPropListImpl<CKVIndexedList>>();
  if (!BindBuiltins(lvType.get())) {
    zt_LogCallFailed("BindBuiltins(lvType)");
    return nullptr;
  }
  return lvType;
}

bool CKVIndexedList::BindBuiltins(CKVType* lvType) {
  if (!ZT_CHECK_HANDED_IN(lvType)) return false;
  using KMF = CKMF_KeltorValue<CKVIndexedList>;
  return lvType->SetPropNameByID(kPropID_length, PROP_NAME_LENGTH) &&
         lvType->SetPropNameByID(kPropID_size, PROP_NAME_SIZE) &&
         lvType->AddBuiltinMethod("remove", KMF::Create(&CKVIndexedList::BuiltinMethod_removeValue, "value"));
}

KeltorValuePtr CKVIndexedList::Constructor(CKeltorPool* pPool, CKVType*, const CKeltorArray& rArrArgs) {
  return keltor::ConstructListFromIterable(
      pPool, rArrArgs, [](CKeltorPool* p) -> KeltorValuePtr { return Create(p); }, zt::LogSite(kCtorSite));
}

KeltorPtr<CKVIndexedList> CKVIndexedList::Create(CKeltorPool* lpObjPool) {
  KeltorPtr<CKVIndexedList> lvValue = KV_NEW_POOL_VALUE(CKVIndexedList, lpObjPool);
  if (!lvValue) return nullptr;
  lvValue->m_vecValues = decltype(m_vecValues)(CKeltorPoolAllocator<KeltorValuePtr>(lpObjPool));
  return lvValue;
}

void CKVIndexedList::DestroyValue() {
  // Detached first: releasing an item may run code that looks at this list.
  decltype(m_vecValues) vecValues(m_vecValues.get_allocator());
  vecValues.swap(m_vecValues);
  vecValues.clear();
}

CZTString CKVIndexedList::ToDebugString() const {
  CZTString strValues;
  for (std::size_t i = 0; i < m_vecValues.size(); ++i) {
    if (i) strValues += ", ";
    const char* szValue = CKeltorValue::ToSafeDebugCStr(m_vecValues[i].get());
    strValues += szValue ? szValue : "";
  }
  return StringPrintf("[%s @ " KV_PTR_FMT " size=%d values=[%s]]", GetTypeNameCStr(this), KV_PTR_ARG(this),
                      GetSizeImpl(), strValues.c_str());
}

KeltorValuePtr CKVIndexedList::GetIteratorImpl() { return CKVIterIndexedContainer::Create(GetPool(), this); }

bool CKVIndexedList::ReportLengthAndSize(int32_t nOld, int32_t nNew, const char* szLengthExpr, const char* szSizeExpr) {
  KeltorValuePtr lvOld = WrapInt(nOld);
  KeltorValuePtr lvNew = WrapInt(nNew);
  if (!DispatchPropValueChanged(kPropID_length, lvOld, lvNew)) {
    LogCheck("Call %s failed in %s", szLengthExpr);
    return false;
  }
  if (!DispatchPropValueChanged(kPropID_size, lvOld, lvNew)) {
    LogCheck("Call %s failed in %s", szSizeExpr);
    return false;
  }
  return true;
}

bool CKVIndexedList::AppendListItemImpl(CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return false;
  m_vecValues.emplace_back(lvValue);
  ++m_nModCount;
  if (!HasMsgTargets()) return true;
  const int32_t nSize = keltor::GetSize(this);
  CKMsg_IndexedListItemInserted msg(this, nSize - 1, lvValue);
  if (!DispatchMessageA(&msg)) {
    LogCheck("Call %s failed in %s", "DispatchMessageA(msg)");
    return false;
  }
  return ReportLengthAndSize(nSize - 1, nSize, "DispatchPropValueChanged(PROP_NAME_LENGTH, WrapInt(nSize - 1), WrapInt(nSize))",
                             "DispatchPropValueChanged(PROP_NAME_SIZE, WrapInt(nSize - 1), WrapInt(nSize))");
}

bool CKVIndexedList::InsertIndexedListItemImpl(int32_t nAtIndex, CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return false;
  if (!KV_CHECK(nAtIndex >= 0 && nAtIndex < GetSizeImpl())) return false;
  m_vecValues.emplace(m_vecValues.begin() + nAtIndex, lvValue);
  ++m_nModCount;
  if (!HasMsgTargets()) return true;
  CKMsg_IndexedListItemInserted msg(this, nAtIndex, lvValue);
  if (!DispatchMessageA(&msg)) {
    LogCheck("Call %s failed in %s", "DispatchMessageA(msg)");
    return false;
  }
  const int32_t nSize = keltor::GetSize(this);
  return ReportLengthAndSize(nSize - 1, nSize, "DispatchPropValueChanged(PROP_NAME_LENGTH, WrapInt(nSize - 1), WrapInt(nSize))",
                             "DispatchPropValueChanged(PROP_NAME_SIZE, WrapInt(nSize - 1), WrapInt(nSize))");
}

bool CKVIndexedList::EraseIndexedListItemImpl(int32_t nAtIndex, bool bDispatchSizeChange) {
  if (!KV_CHECK(nAtIndex >= 0)) return false;
  if (!KV_CHECK(nAtIndex < GetSizeImpl())) return false;
  KeltorValuePtr lvValue = std::move(m_vecValues[static_cast<std::size_t>(nAtIndex)]);
  m_vecValues.erase(m_vecValues.begin() + nAtIndex);
  ++m_nModCount;
  if (!HasMsgTargets()) return true;
  CKMsg_IndexedListItemErased msg(this, nAtIndex, lvValue.get());
  if (!DispatchMessageA(&msg)) {
    LogCheck("Call %s failed in %s", "DispatchMessageA(msg)");
    return false;
  }
  if (!bDispatchSizeChange) return true;
  const int32_t nSize = keltor::GetSize(this);
  return ReportLengthAndSize(nSize + 1, nSize, "DispatchPropValueChanged(PROP_NAME_LENGTH, WrapInt(nSize + 1), WrapInt(nSize))",
                             "DispatchPropValueChanged(PROP_NAME_SIZE, WrapInt(nSize + 1), WrapInt(nSize))");
}

bool CKVIndexedList::RemoveListItemImpl(CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return false;
  const int32_t nIndex = GetIndexImpl(lvValue, 0, -1);
  if (nIndex < 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to find value %s in %s", lvValue->ToSafeDebugCStr(),
           ToSafeDebugCStr());
    return false;
  }
  if (!EraseIndexedListItemImpl(nIndex, true)) {
    LogCheck("Call %s failed in %s", "EraseIndexedListItemImpl(nIndex)");
    return false;
  }
  return true;
}

bool CKVIndexedList::SetIndexedValueImpl(int32_t nIndex, CKeltorValue* lvValue) {
  if (!KV_CHECK(IsValidIndexImpl(nIndex))) return false;
  if (!KV_CHECK_HANDED_IN(lvValue)) return false;
  KeltorValuePtr lvOld = m_vecValues[static_cast<std::size_t>(nIndex)];
  m_vecValues[static_cast<std::size_t>(nIndex)] = lvValue;
  if (!HasMsgTargets()) return true;
  CKMsg_IndexedValueSet msg(this, nIndex, lvOld.get(), lvValue);
  if (!DispatchMessageA(&msg)) {
    LogCheck("Call %s failed in %s", "DispatchMessageA(msg)");
    return false;
  }
  return true;
}

bool CKVIndexedList::ClearImpl() {
  const int32_t nOldSize = GetSizeImpl();
  while (!m_vecValues.empty()) {
    if (!EraseIndexedListItemImpl(GetSizeImpl() - 1, false)) {
      LogCheck("Call %s failed in %s", "EraseIndexedListItemImpl(GetSizeImpl() - 1, false)");
      return false;
    }
  }
  if (!HasMsgTargets()) return true;
  return ReportLengthAndSize(nOldSize, 0, "DispatchPropValueChanged(PROP_NAME_LENGTH, WrapInt(nOldSize), WrapInt(0))",
                             "DispatchPropValueChanged(PROP_NAME_SIZE, WrapInt(nOldSize), WrapInt(0))");
}

KeltorValuePtr CKVIndexedList::GetFirstListItemImpl() { return m_vecValues.empty() ? nullptr : m_vecValues.front(); }
KeltorValuePtr CKVIndexedList::GetLastListItemImpl() { return m_vecValues.empty() ? nullptr : m_vecValues.back(); }

KeltorValuePtr CKVIndexedList::GetIndexedValueImpl(int32_t nIndex) {
  if (!IsValidIndexImpl(nIndex)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in invalid index %d to %s", nIndex, ToSafeDebugCStr());
    return nullptr;
  }
  return m_vecValues[static_cast<std::size_t>(nIndex)];
}

int32_t CKVIndexedList::GetIndexImpl(CKeltorValue* lvValue, int32_t nStart, int32_t nEnd) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return -1;
  if (nStart < 0) nStart = 0;
  if (nEnd < 0 || nEnd > GetSizeImpl()) nEnd = GetSizeImpl();
  // Equals may run code that changes the list: the bound is read again each step.
  for (int32_t i = nStart; i < nEnd && i < GetSizeImpl(); ++i) {
    KeltorValuePtr lvCur = m_vecValues[static_cast<std::size_t>(i)];
    if (lvCur && lvValue->Equals(lvCur.get())) return i;
  }
  return -1;
}

int32_t CKVIndexedList::GetCountImpl(CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return 0;
  int32_t nCount = 0;
  for (int32_t i = 0; i < GetSizeImpl(); ++i) {
    KeltorValuePtr lvCur = m_vecValues[static_cast<std::size_t>(i)];
    if (lvCur && lvValue->Equals(lvCur.get())) ++nCount;
  }
  return nCount;
}

bool CKVIndexedList::ContainsValueOfTypeImpl(CKVType* lvType) {
  if (!KV_CHECK_HANDED_IN(lvType)) return false;
  for (int32_t i = 0; i < GetSizeImpl(); ++i) {
    KeltorValuePtr lvValue = m_vecValues[static_cast<std::size_t>(i)];
    if (!KV_CHECK_NOT_NULL(lvValue)) continue;
    if (lvValue->IsValueOfType(lvType)) return true;
  }
  return false;
}

bool CKVIndexedList::HasPropValueImpl(CKVString* lvPropName) {
  if (!KV_CHECK_HANDED_IN(lvPropName)) return false;
  CKeltorPool* pPool = GetPool();
  return lvPropName == pPool->GetString(PROP_NAME_LENGTH).get() || lvPropName == pPool->GetString(PROP_NAME_SIZE).get();
}

KeltorValuePtr CKVIndexedList::GetPropValueImpl(CKVString* lvPropName) {
  if (!HasPropValueImpl(lvPropName)) return nullptr;
  return CKVInt::Create(GetPool(), GetSizeImpl());
}

bool CKVIndexedList::SetPropValueImpl(CKVString*, CKeltorValue*) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Not implemented in %s", ToSafeDebugCStr());
  return false;
}
bool CKVIndexedList::AddPropValueImpl(CKVString*, CKeltorValue*) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Not implemented in %s", ToSafeDebugCStr());
  return false;
}
bool CKVIndexedList::RemovePropValueImpl(CKVString*) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Not implemented in %s", ToSafeDebugCStr());
  return false;
}

KeltorValuePtr CKVIndexedList::BuiltinMethod_removeValue(const CKeltorArray& rArgs) {
  KeltorValuePtr lvValue;
  KeltorValuePtr lvFailure;
  if (!keltor::TakeValueArg(this, rArgs, lvValue, lvFailure)) return lvFailure;
  return BuiltinMethod_removeValue(lvValue.get());
}

KeltorValuePtr CKVIndexedList::BuiltinMethod_removeValue(CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return nullptr;
  if (!RemoveListItemImpl(lvValue)) {
    LogCheck("Call %s failed in %s", "RemoveListItemImpl(lvValue.get())");
    return GetPool()->CreateError("Failed to remove %s in indexedList %s", lvValue->ToSafeDebugCStr(),
                                  ToSafeDebugCStr());
  }
  return GetNullValue();
}
