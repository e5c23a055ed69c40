#include "virizorave/containers/CKVLinkedListItem.h"

#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "ztcommon/ZTLogSources.h"

const CKeltorTypeData* CKVLinkedListItem::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVLinkedListItem> s_typeData("LinkedListItem", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVLinkedListItem::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) zt_LogCreationFailed("lvType");
  return lvType;
}

KeltorPtr<CKVLinkedListItem> CKVLinkedListItem::Create(CKeltorPool* lpObjPool, CKVLinkedList* lvList,
                                                       CKeltorValue* lvValue) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvList)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvValue)) return nullptr;
  KeltorPtr<CKVLinkedListItem> lvItem = lpObjPool->CreateValue<CKVLinkedListItem>();
  if (!lvItem) {
    zt_LogCreationFailed("lvItem");
    return nullptr;
  }
  lvItem->m_lvList = lvList;
  lvItem->m_lvValue = lvValue;
  return lvItem;
}

void CKVLinkedListItem::DestroyValue() {
  m_lvValue = nullptr;
  // Releasing the successor from its own destruction would recurse once per item of a long
  // chain; instead each successor that only this chain holds is unhooked first and then dropped.
  KeltorPtr<CKVLinkedListItem> lvNext;
  lvNext.swap(m_lvNext);
  const CKVLinkedListItem* pDying = this;
  while (lvNext) {
    if (lvNext->m_lvPrev == pDying) lvNext->m_lvPrev = nullptr;
    if (lvNext->DataGetRefCount() != 1) break;  // held elsewhere: it and its successors live on
    KeltorPtr<CKVLinkedListItem> lvAfter;
    lvAfter.swap(lvNext->m_lvNext);
    pDying = lvNext.get();
    lvNext = lvAfter;
  }
}

CZTString CKVLinkedListItem::ToDebugString() const {
  return StringPrintf("[%s list=" KV_PTR_FMT " prev=" KV_PTR_FMT " next=" KV_PTR_FMT " value=%s]", GetTypeNameCStr(this),
                      KV_PTR_ARG(m_lvList), KV_PTR_ARG(m_lvPrev), KV_PTR_ARG(m_lvNext.get()),
                      CKeltorValue::ToSafeDebugCStr(m_lvValue.get()));
}

bool CKVLinkedListItem::SetValue(CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return false;
  m_lvValue = lvValue;
  return true;
}

bool CKVLinkedListItem::CheckNewItem(CKVLinkedListItem* lvItem, const zt::LogSite& site) {
  if (!lvItem) {
    LogCheck("Handed in NULL %s to %s", "lvItem", site);
    return false;
  }
  const struct {
    bool bHolds;
    const char* szText;
  } checks[] = {{lvItem->m_lvPrev == nullptr, "lvItem->m_lvPrev == 0"},
                {lvItem->m_lvNext == nullptr, "lvItem->m_lvNext == 0"},
                {lvItem->m_lvList == m_lvList, "lvItem->m_lvList == m_lvList"}};
  for (const auto& check : checks) {
    if (!check.bHolds) {
      LogCheck("%s is false in %s", check.szText, site);
      return false;
    }
  }
  return true;
}

bool CKVLinkedListItem::InsertAfter(CKVLinkedListItem* lvItem) {
  if (!CheckNewItem(lvItem)) return false;
  lvItem->m_lvPrev = this;
  if (m_lvNext) m_lvNext->m_lvPrev = lvItem;
  lvItem->m_lvNext = m_lvNext;
  m_lvNext = lvItem;
  lvItem->m_bLinked = true;
  return true;
}

bool CKVLinkedListItem::InsertBefore(CKVLinkedListItem* lvItem) {
  if (!CheckNewItem(lvItem)) return false;
  lvItem->m_lvNext = this;
  if (m_lvPrev) m_lvPrev->m_lvNext = lvItem;
  lvItem->m_lvPrev = m_lvPrev;
  m_lvPrev = lvItem;
  lvItem->m_bLinked = true;
  return true;
}

bool CKVLinkedListItem::Excise() {
  // Hold the successor: the predecessor's link to it may be the last reference.
  KeltorPtr<CKVLinkedListItem> lvNext = m_lvNext;
  if (m_lvPrev) m_lvPrev->m_lvNext = lvNext;
  if (lvNext) lvNext->m_lvPrev = m_lvPrev;
  m_bLinked = false;
  return true;
}

bool CKVLinkedListItem::Reset() {
  m_lvNext = nullptr;
  m_lvPrev = nullptr;
  return true;
}
