#include "virizorave/dispatch/CDispatchTargetLink.h"

#include <new>

#include "virizorave/dispatch/CDispatcher.h"
#include "virizorave/query/CKVKOTIndex.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorMessageTargetInterface.h"
#include "ztcommon/ZTLogSources.h"

CDispatchTargetLinkedList* CDispatchTargetLink::GetDispatchListOf(CKeltorValue* lvTarget) {
  auto* pInterface = lvTarget ? lvTarget->GetInterface<CKeltorMessageTargetInterface>() : nullptr;
  return pInterface ? pInterface->GetMsgDispatchList(lvTarget) : nullptr;
}

CDispatchTargetLink* CDispatchTargetLink::Create(CDispatcher* pDispatcher, CKeltorValue* lvTarget) {
  if (!ZT_CHECK_HANDED_IN(pDispatcher)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvTarget)) return nullptr;
  if (!ZT_CHECK_AS(lvTarget->Implements<CKeltorMessageTargetInterface>(),
                   "lvTarget->Implements<CKeltorMessageTargetInterface>()"))
    return nullptr;
  CKeltorValue* lvOwner = pDispatcher->GetOwner();
  if (g_LogSrc_Virizorave.Admits(15)) {
    const CZTString strOwner = CKeltorValue::SafeToDebugString(lvOwner);
    const CZTString strTarget = CKeltorValue::SafeToDebugString(lvTarget);
    ZT_LOG(g_LogSrc_Virizorave, 15, "++ Messages: %s => %s", strOwner.c_str(), strTarget.c_str());
  }
  CKeltorPool* pPool = lvOwner ? lvOwner->GetPool() : nullptr;
  if (!ZT_CHECK_NOT_NULL(pPool)) return nullptr;
  if (!ZT_CHECK(pPool == lvTarget->GetPool())) return nullptr;
  CDispatchTargetLinkedList* pDispatchList = GetDispatchListOf(lvTarget);
  if (!ZT_CHECK_NOT_NULL_AS(pDispatchList, "rDispatchList")) return nullptr;

  void* pvBlock = pPool->AllocMemory(sizeof(CDispatchTargetLink));
  if (!pvBlock) {
    zt_LogCreationFailed("pLink");
    return nullptr;
  }
  auto* pLink = new (pvBlock) CDispatchTargetLink();
  pLink->m_pDispatcher = pDispatcher;
  pLink->m_nLinkedAtSend = pDispatcher->GetSendCount();
  pLink->m_lvTarget = lvTarget;

  // Indexes go at the tail, so that they are served first and are current when others react.
  CDispatchTargetLinkedList& rTargetList = pDispatcher->GetTargetList();
  if (KeltorCast<CKVKOTIndex>(lvTarget) && rTargetList.GetHeadLink()) {
    CDispatchTargetLink* pTail = rTargetList.GetHeadLink();
    while (pTail->m_pNextInTargetList) pTail = pTail->m_pNextInTargetList;
    pTail->m_pNextInTargetList = pLink;
    pLink->m_pPrevInTargetList = pTail;
  } else {
    pLink->m_pNextInTargetList = rTargetList.GetHeadLink();
    if (pLink->m_pNextInTargetList) pLink->m_pNextInTargetList->m_pPrevInTargetList = pLink;
    rTargetList.SetHeadLink(pLink);
  }

  pLink->m_pNextInDispatchList = pDispatchList->GetHeadLink();
  if (pLink->m_pNextInDispatchList) pLink->m_pNextInDispatchList->m_pPrevInDispatchList = pLink;
  pDispatchList->SetHeadLink(pLink);
  return pLink;
}

bool CDispatchTargetLink::Destroy() {
  if (GetHandleCount() != 0) {
    SetDestroyPending();
    return true;
  }
  if (g_LogSrc_Virizorave.Admits(15)) {
    const CZTString strOwner = CKeltorValue::SafeToDebugString(m_pDispatcher ? m_pDispatcher->GetOwner() : nullptr);
    const CZTString strTarget = CKeltorValue::SafeToDebugString(m_lvTarget);
    ZT_LOG(g_LogSrc_Virizorave, 15, "-- Messages: %s => %s", strOwner.c_str(), strTarget.c_str());
  }
  // The pool is found through the dispatcher, so it is asked before the link lets go of it.
  CKeltorPool* pPool = GetPool();

  if (m_pNextInTargetList) m_pNextInTargetList->m_pPrevInTargetList = m_pPrevInTargetList;
  if (m_pPrevInTargetList) {
    m_pPrevInTargetList->m_pNextInTargetList = m_pNextInTargetList;
  } else if (ZT_CHECK_NOT_NULL(m_pDispatcher)) {
    CDispatchTargetLinkedList& rTargetList = m_pDispatcher->GetTargetList();
    if (ZT_CHECK(rTargetList.GetHeadLink() == this)) rTargetList.SetHeadLink(m_pNextInTargetList);
  }

  if (m_pNextInDispatchList) m_pNextInDispatchList->m_pPrevInDispatchList = m_pPrevInDispatchList;
  if (m_pPrevInDispatchList) {
    m_pPrevInDispatchList->m_pNextInDispatchList = m_pNextInDispatchList;
  } else if (ZT_CHECK_NOT_NULL(m_lvTarget)) {
    CDispatchTargetLinkedList* pDispatchList = GetDispatchListOf(m_lvTarget);
    if (ZT_CHECK_NOT_NULL_AS(pDispatchList, "rDispatchList") &&
        ZT_CHECK_AS(pDispatchList->GetHeadLink() == this, "rDispatchList.GetHeadLink() == this"))
      pDispatchList->SetHeadLink(m_pNextInDispatchList);
  }
  m_pPrevInTargetList = m_pNextInTargetList = m_pPrevInDispatchList = m_pNextInDispatchList = nullptr;

  if (!ZT_CHECK_NOT_NULL(pPool)) {
    // Unlinked but not freed: nothing may follow it into values that go away.
    m_pDispatcher = nullptr;
    m_lvTarget = nullptr;
    return false;
  }
  this->~CDispatchTargetLink();
  return pPool->DeallocMemory(this);
}

CKeltorPool* CDispatchTargetLink::GetPool() const {
  if (!ZT_CHECK_NOT_NULL(m_pDispatcher)) return nullptr;
  CKeltorValue* lvOwner = m_pDispatcher->GetOwner();
  return lvOwner ? lvOwner->GetPool() : nullptr;
}

bool CDispatchTargetLink::IncHandleCount() {
  if (!ZT_CHECK_AS(GetHandleCount() < MAX_HANDLE_COUNT, "m_uiHandleCount < MAX_HANDLE_COUNT")) return false;
  ++m_nFlags;
  return true;
}

bool CDispatchTargetLink::DecHandleCount() {
  if (!ZT_CHECK_AS(GetHandleCount() > 0, "m_uiHandleCount > 0")) return false;
  --m_nFlags;
  return true;
}

namespace {

template <typename FPrev, typename FNext>
bool ClearList(CDispatchTargetLink* pHeadLink, FPrev fnPrev, FNext fnNext) {
  CDispatchTargetLink* pLink = pHeadLink;
  while (fnNext(pLink)) pLink = fnNext(pLink);
  bool bAllDestroyed = true;
  while (pLink) {
    CDispatchTargetLink* pOldLink = pLink;
    pLink = fnPrev(pLink);
    if (!pOldLink->Destroy()) {
      zt_LogCallFailed("pOldLink->Destroy()");
      bAllDestroyed = false;
    }
  }
  return bAllDestroyed;
}

}  // namespace

bool CDispatchTargetLink::ClearDispatchList(CDispatchTargetLink* pHeadLink) {
  if (!ZT_CHECK_NOT_NULL(pHeadLink)) return false;
  return ClearList(
      pHeadLink, [](CDispatchTargetLink* p) { return p->m_pPrevInDispatchList; },
      [](CDispatchTargetLink* p) { return p->m_pNextInDispatchList; });
}

bool CDispatchTargetLink::ClearTargetList(CDispatchTargetLink* pHeadLink) {
  if (!ZT_CHECK_NOT_NULL(pHeadLink)) return false;
  return ClearList(
      pHeadLink, [](CDispatchTargetLink* p) { return p->m_pPrevInTargetList; },
      [](CDispatchTargetLink* p) { return p->m_pNextInTargetList; });
}

bool CDispatchTargetLinkedList::ClearDispatchList() {
  if (!m_pHeadLink) return true;
  if (!CDispatchTargetLink::ClearDispatchList(m_pHeadLink)) {
    zt_LogCallFailed("CDispatchTargetLink::ClearDispatchList(m_pHeadLink)");
    return false;
  }
  return true;
}

bool CDispatchTargetLinkedList::ClearTargetList() {
  if (!m_pHeadLink) return true;
  if (!CDispatchTargetLink::ClearTargetList(m_pHeadLink)) {
    zt_LogCallFailed("CDispatchTargetLink::ClearTargetList(m_pHeadLink)");
    return false;
  }
  return true;
}
