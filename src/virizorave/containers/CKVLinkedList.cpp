#include "virizorave/containers/CKVLinkedList.h"

#include "virizorave/containers/KeltorContainerScript.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/containers/KeltorMessages_IndexedContainers.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/core/CKeltorLinkedListInterface.h"
#include "virizorave/core/CKeltorListInterface.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "ztcommon/ZTLogSources.h"

namespace {
constexpr const char* PROP_NAME_SIZE = "size";
constexpr const char* PROP_NAME_FIRST = "first";
constexpr const char* PROP_NAME_LAST = "last";

// The constructor's one-off call logs under the name of the constructor query it stands for.
constexpr zt::LogSiteName kCtorSite{"CKVQueryInst_Ctor_LinkedList::CallAsMethod", "CKVQueryInst_Ctor_LinkedList"};
}  // namespace

const CKeltorTypeData* CKVLinkedList::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVLinkedList> s_typeData("LinkedList", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVLinkedList::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::CreateWithPropsAndCtor(pPool, pTypeData, 3, &Constructor, nullptr);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorIterableImpl<CKVLinkedList>>();
  lvType->AddInterface<CKeltorContainerImpl<CKVLinkedList>>();
  lvType->AddInterface<CKeltorListImpl<CKVLinkedList>>();
  lvType->AddInterface<CKeltorLinkedListImpl<CKVLinkedList>>();
  lvType->AddInterface<CKeltorPropListImpl<CKVLinkedList>>();
  if (!BindBuiltins(lvType.get())) {
    zt_LogCallFailed("BindBuiltins(lvType)");
    return nullptr;
  }
  return lvType;
}

bool CKVLinkedList::BindBuiltins(CKVType* lvType) {
  if (!ZT_CHECK_HANDED_IN(lvType)) return false;
  return lvType->SetPropNameByID(kPropID_size, PROP_NAME_SIZE) &&
         lvType->SetPropNameByID(kPropID_first, PROP_NAME_FIRST) &&
         lvType->SetPropNameByID(kPropID_last, PROP_NAME_LAST);
}

KeltorValuePtr CKVLinkedList::Constructor(CKeltorPool* pPool, CKVType*, const CKeltorArray& rArrArgs) {
  return keltor::ConstructListFromIterable(
      pPool, rArrArgs, [](CKeltorPool* p) -> KeltorValuePtr { return Create(p); }, zt::LogSite(kCtorSite));
}

KeltorPtr<CKVLinkedList> CKVLinkedList::Create(CKeltorPool* lpObjPool) {
  return KV_NEW_POOL_VALUE(CKVLinkedList, lpObjPool);
}

void CKVLinkedList::DestroyValue() {
  // Items that outlive the list must not name it any more: they then belong to no list.
  for (CKVLinkedListItem* pItem = m_lvFirstItem.get(); pItem; pItem = pItem->m_lvNext.get()) {
    pItem->m_lvList = nullptr;
    pItem->m_bLinked = false;
  }
  m_lvLastItem = nullptr;
  m_lvFirstItem = nullptr;
  m_nSize = 0;
}

CZTString CKVLinkedList::ToDebugString() const {
  CZTString strValues;
  for (CKVLinkedListItem* pItem = m_lvFirstItem.get(); pItem; pItem = pItem->m_lvNext.get()) {
    if (pItem != m_lvFirstItem.get()) strValues += ", ";
    const char* szValue = CKeltorValue::ToSafeDebugCStr(pItem->GetValue());
    strValues += szValue ? szValue : "";
  }
  return StringPrintf("[%s @ " KV_PTR_FMT " size=%d values=[%s]]", GetTypeNameCStr(this), KV_PTR_ARG(this), m_nSize,
                      strValues.c_str());
}

KeltorValuePtr CKVLinkedList::GetIteratorImpl() { return CKVIterLinkedList::Create(GetPool(), this); }

bool CKVLinkedList::SetEndItem(KeltorPtr<CKVLinkedListItem>& rlvEnd, CKVLinkedListItem* lvItem, int32_t nPropNameID,
                               const char* szExpr) {
  const bool bObserved = HasMsgTargets();
  KeltorValuePtr lvOldValue, lvNewValue;
  if (bObserved) {
    lvNewValue = lvItem ? lvItem->GetValue() : GetNullValue();
    if (!KV_CHECK_NOT_NULL(lvNewValue)) return false;
    lvOldValue = rlvEnd ? rlvEnd->GetValue() : GetNullValue();
    if (!KV_CHECK_NOT_NULL(lvOldValue)) return false;
  }
  rlvEnd = lvItem;
  if (bObserved && lvOldValue->NotEquals(lvNewValue.get()) &&
      !DispatchPropValueChanged(nPropNameID, lvOldValue, lvNewValue)) {
    LogCheck("Call %s failed in %s", szExpr);
    return false;
  }
  return true;
}

bool CKVLinkedList::SetFirstItem(CKVLinkedListItem* lvItem) {
  return SetEndItem(m_lvFirstItem, lvItem, kPropID_first,
                    "DispatchPropValueChanged(PROP_NAME_FIRST, lvOldValue, lvNewValue)");
}

bool CKVLinkedList::SetLastItem(CKVLinkedListItem* lvItem) {
  return SetEndItem(m_lvLastItem, lvItem, kPropID_last,
                    "DispatchPropValueChanged(PROP_NAME_LAST, lvOldValue, lvNewValue)");
}

bool CKVLinkedList::ReportInserted(CKVLinkedListItem* lvItem) {
  if (!HasMsgTargets()) return true;
  CKMsg_LinkedListItemInserted msg(this, lvItem, lvItem->GetValue());
  if (!DispatchMessageA(&msg)) {
    LogCheck("Call %s failed in %s", "DispatchMessageA(msg)");
    return false;
  }
  if (!DispatchPropValueChanged(kPropID_size, WrapInt(m_nSize - 1), WrapInt(m_nSize))) {
    LogCheck("Call %s failed in %s",
             "DispatchPropValueChanged(PROP_NAME_SIZE, WrapInt(m_nSize - 1), WrapInt(m_nSize))");
    return false;
  }
  return true;
}

bool CKVLinkedList::AppendListItemImpl(CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return false;
  KeltorPtr<CKVLinkedListItem> lvNewItem = CKVLinkedListItem::Create(GetPool(), this, lvValue);
  if (!lvNewItem) {
    LogCheck("Creation of %s failed in %s", "lvNewItem");
    return false;
  }
  if (m_lvLastItem) {
    if (!m_lvLastItem->InsertAfter(lvNewItem.get())) {
      LogCheck("Call %s failed in %s", "m_lvLastItem->InsertAfter(lvNewItem.get())");
      return false;
    }
  } else {
    lvNewItem->m_bLinked = true;
    if (!SetFirstItem(lvNewItem.get())) {
      // A refused report ends the reports, not the change: the item is linked, so the list's last
      // item and size must say so, or the next append would link over it.
      m_lvLastItem = lvNewItem;
      ++m_nSize;
      LogCheck("Call %s failed in %s", "SetFirstItem(lvNewItem)");
      return false;
    }
  }
  const bool bLastReported = SetLastItem(lvNewItem.get());
  ++m_nSize;
  if (!bLastReported) {
    LogCheck("Call %s failed in %s", "SetLastItem(lvNewItem)");
    return false;
  }
  return ReportInserted(lvNewItem.get());
}

CKVLinkedListItem* CKVLinkedList::CheckOwnItem(CKeltorValue* lvItem, const zt::LogSite& site) {
  if (!lvItem) {
    LogCheck("Handed in NULL %s to %s", "lvItem", site);
    return nullptr;
  }
  CKVLinkedListItem* pItem = KeltorCast<CKVLinkedListItem>(lvItem);
  if (!pItem || pItem->GetList() != this) {
    LogCheck("%s is false in %s", "lvItem->GetList() == this", site);
    return nullptr;
  }
  // An erased item still names its list; erasing it again or linking next to it would corrupt
  // the chain and the size.
  if (!pItem->IsLinked()) {
    LogCheck("%s is false in %s", "lvItem->IsLinked()", site);
    return nullptr;
  }
  return pItem;
}

KeltorPtr<CKVLinkedListItem> CKVLinkedList::InsertNextTo(CKeltorValue* lvItem, CKeltorValue* lvValue, bool bAfter,
                                                         const zt::LogSite& site) {
  CKVLinkedListItem* pItem = CheckOwnItem(lvItem, site);
  if (!pItem) return nullptr;
  if (!lvValue) {
    LogCheck("Handed in NULL %s to %s", "lvValue", site);
    return nullptr;
  }
  KeltorPtr<CKVLinkedListItem> lvNewItem = CKVLinkedListItem::Create(GetPool(), this, lvValue);
  if (!lvNewItem) {
    LogCheck("Creation of %s failed in %s", "lvNewItem", site);
    return nullptr;
  }
  if (!(bAfter ? pItem->InsertAfter(lvNewItem.get()) : pItem->InsertBefore(lvNewItem.get()))) {
    LogCheck("Call %s failed in %s",
             bAfter ? "lvItem->InsertAfter(lvNewItem.get())" : "lvItem->InsertBefore(lvNewItem.get())",
             site);
    return nullptr;
  }
  // A new item next to an end item becomes that end. The item is linked either way, so the size
  // counts it even when the end's report is refused.
  CKVLinkedListItem* pEnd = bAfter ? m_lvLastItem.get() : m_lvFirstItem.get();
  const bool bEndReported = pItem != pEnd || (bAfter ? SetLastItem(lvNewItem.get()) : SetFirstItem(lvNewItem.get()));
  ++m_nSize;
  if (!bEndReported) {
    LogCheck("Call %s failed in %s", bAfter ? "SetLastItem(lvNewItem)" : "SetFirstItem(lvNewItem)", site);
    return nullptr;
  }
  if (!ReportInserted(lvNewItem.get())) return nullptr;
  return lvNewItem;
}

KeltorPtr<CKVLinkedListItem> CKVLinkedList::InsertBeforeLinkedListItemImpl(CKeltorValue* lvItem, CKeltorValue* lvValue) {
  return InsertNextTo(lvItem, lvValue, false);
}

KeltorPtr<CKVLinkedListItem> CKVLinkedList::InsertAfterLinkedListItemImpl(CKeltorValue* lvItem, CKeltorValue* lvValue) {
  return InsertNextTo(lvItem, lvValue, true);
}

bool CKVLinkedList::EraseLinkedListItemImpl(CKeltorValue* lvItem, bool bDispatchSizeChange) {
  KeltorPtr<CKVLinkedListItem> lvOwn = CheckOwnItem(lvItem);
  if (!lvOwn) return false;
  KeltorValuePtr lvValue = lvOwn->GetValue();
  // A refused end report ends the reports, not the erasure: the ends already name the neighbours,
  // so the item must leave the chain and the size with them.
  const char* szRefused = nullptr;
  if (lvOwn == m_lvFirstItem && !SetFirstItem(lvOwn->m_lvNext.get()))
    szRefused = "SetFirstItem(lvItem->GetNextItem())";
  if (lvOwn == m_lvLastItem) {
    if (szRefused)
      m_lvLastItem = lvOwn->m_lvPrev;
    else if (!SetLastItem(lvOwn->m_lvPrev))
      szRefused = "SetLastItem(lvItem->GetPrevItem())";
  }
  lvOwn->Excise();
  --m_nSize;
  if (szRefused) {
    lvOwn->Reset();
    LogCheck("Call %s failed in %s", szRefused);
    return false;
  }
  if (HasMsgTargets()) {
    CKMsg_LinkedListItemErased msg(this, lvOwn.get(), lvValue.get());
    if (!DispatchMessageA(&msg)) {
      lvOwn->Reset();
      LogCheck("Call %s failed in %s", "DispatchMessageA(msg)");
      return false;
    }
    if (bDispatchSizeChange && !DispatchPropValueChanged(kPropID_size, WrapInt(m_nSize + 1), WrapInt(m_nSize))) {
      lvOwn->Reset();
      LogCheck("Call %s failed in %s",
               "DispatchPropValueChanged(PROP_NAME_SIZE, WrapInt(m_nSize + 1), WrapInt(m_nSize))");
      return false;
    }
  }
  lvOwn->Reset();
  return true;
}

bool CKVLinkedList::SetLinkedListItemValueImpl(CKeltorValue* lvItem, CKeltorValue* lvValue) {
  CKVLinkedListItem* pItem = CheckOwnItem(lvItem);
  if (!pItem) return false;
  if (!KV_CHECK_HANDED_IN(lvValue)) return false;
  KeltorValuePtr lvOldValue = pItem->GetValue();
  if (!pItem->SetValue(lvValue)) {
    LogCheck("Call %s failed in %s", "lvItem->SetValue(lvValue)");
    return false;
  }
  if (!HasMsgTargets()) return true;
  CKMsg_LinkedListItemValueSet msg(this, pItem, lvOldValue.get(), lvValue);
  if (!DispatchMessageA(&msg)) {
    LogCheck("Call %s failed in %s", "DispatchMessageA(msg)");
    return false;
  }
  return true;
}

bool CKVLinkedList::RemoveListItemImpl(CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return false;
  KeltorPtr<CKVLinkedListItem> lvCurItem = GetLinkedListItemImpl(lvValue);
  if (!lvCurItem) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to find value %s in %s", lvValue->ToSafeDebugCStr(),
           ToSafeDebugCStr());
    return false;
  }
  return EraseLinkedListItemImpl(lvCurItem.get());
}

bool CKVLinkedList::ClearImpl() {
  const int32_t nOldSize = m_nSize;
  while (m_lvLastItem) {
    if (!EraseLinkedListItemImpl(m_lvLastItem.get(), false)) {
      LogCheck("Call %s failed in %s", "EraseLinkedListItemImpl(m_lvLastItem.get(), false)");
      return false;
    }
  }
  if (!HasMsgTargets()) return true;
  if (!DispatchPropValueChanged(kPropID_size, WrapInt(nOldSize), WrapInt(0))) {
    LogCheck("Call %s failed in %s", "DispatchPropValueChanged(PROP_NAME_SIZE, WrapInt(nOldSize), WrapInt(0))");
    return false;
  }
  return true;
}

KeltorPtr<CKVLinkedListItem> CKVLinkedList::GetLinkedListItemImpl(CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return nullptr;
  for (KeltorPtr<CKVLinkedListItem> lvCur = m_lvFirstItem; lvCur; lvCur = lvCur->m_lvNext) {
    CKeltorValue* lvCurValue = lvCur->GetValue();
    if (!KV_CHECK_NOT_NULL(lvCurValue)) continue;
    if (lvValue->Equals(lvCurValue)) return lvCur;
  }
  return nullptr;
}

int32_t CKVLinkedList::GetCountImpl(CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return 0;
  int32_t nCount = 0;
  for (KeltorPtr<CKVLinkedListItem> lvCur = m_lvFirstItem; lvCur; lvCur = lvCur->m_lvNext) {
    CKeltorValue* lvCurValue = lvCur->GetValue();
    if (!KV_CHECK_NOT_NULL(lvCurValue)) continue;
    if (lvValue->Equals(lvCurValue)) ++nCount;
  }
  return nCount;
}

bool CKVLinkedList::ContainsValueOfTypeImpl(CKVType* lvType) {
  if (!KV_CHECK_HANDED_IN(lvType)) return false;
  for (CKVLinkedListItem* pCur = m_lvFirstItem.get(); pCur; pCur = pCur->m_lvNext.get())
    if (pCur->GetValue() && pCur->GetValue()->IsValueOfType(lvType)) return true;
  return false;
}

bool CKVLinkedList::HasPropValueImpl(CKVString* lvPropName) {
  if (!KV_CHECK_HANDED_IN(lvPropName)) return false;
  CKeltorPool* pPool = GetPool();
  return lvPropName == pPool->GetString(PROP_NAME_SIZE).get() || lvPropName == pPool->GetString(PROP_NAME_FIRST).get() ||
         lvPropName == pPool->GetString(PROP_NAME_LAST).get();
}

KeltorValuePtr CKVLinkedList::GetPropValueImpl(CKVString* lvPropName) {
  if (!KV_CHECK_HANDED_IN(lvPropName)) return nullptr;
  CKeltorPool* pPool = GetPool();
  if (lvPropName == pPool->GetString(PROP_NAME_SIZE).get()) return CKVInt::Create(pPool, m_nSize);
  if (lvPropName == pPool->GetString(PROP_NAME_FIRST).get())
    return m_lvFirstItem ? m_lvFirstItem->GetValue() : GetNullValue();
  if (lvPropName == pPool->GetString(PROP_NAME_LAST).get())
    return m_lvLastItem ? m_lvLastItem->GetValue() : GetNullValue();
  return nullptr;
}

bool CKVLinkedList::SetPropValueImpl(CKVString*, CKeltorValue*) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Not implemented in %s", ToSafeDebugCStr());
  return false;
}
bool CKVLinkedList::AddPropValueImpl(CKVString*, CKeltorValue*) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Not implemented in %s", ToSafeDebugCStr());
  return false;
}
bool CKVLinkedList::RemovePropValueImpl(CKVString*) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Not implemented in %s", ToSafeDebugCStr());
  return false;
}

// ---- Iterator

const CKeltorTypeData* CKVIterLinkedList::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterLinkedList> s_typeData("IterLinkedList", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterLinkedList::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorIterableImpl<CKVIterLinkedList>>();
  lvType->AddInterface<CKeltorIteratorImpl<CKVIterLinkedList>>();
  return lvType;
}

KeltorPtr<CKVIterLinkedList> CKVIterLinkedList::Create(CKeltorPool* lpObjPool, CKVLinkedList* lvLinkedList) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvLinkedList)) return nullptr;
  KeltorPtr<CKVIterLinkedList> lvIter = KV_NEW_POOL_VALUE(CKVIterLinkedList, lpObjPool);
  if (!lvIter) return nullptr;
  lvIter->m_lvNextItem = lvLinkedList->GetFirstLinkedListItemImpl();
  return lvIter;
}

CZTString CKVIterLinkedList::ToDebugString() const {
  return StringPrintf("[%s for %s]", GetTypeNameCStr(this), CKeltorValue::ToSafeDebugCStr(m_lvNextItem.get()));
}

KeltorValuePtr CKVIterLinkedList::GetNextImpl() {
  if (!m_lvNextItem) return GetEndOfIterValue();
  KeltorValuePtr lvValue = m_lvNextItem->GetValue();
  if (!KV_CHECK_NOT_NULL(lvValue)) return nullptr;
  m_lvNextItem = m_lvNextItem->GetNextItem();
  return lvValue;
}
