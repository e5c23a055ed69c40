#include "virizorave/dispatch/CDispatcher.h"

#include "virizorave/dispatch/CDispatchTargetLink.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/core/CKeltorMessageTargetInterface.h"
#include "ztcommon/ZTLogSources.h"

namespace {

// The dispatcher's check shapes name the operation, not a value: the dispatcher may have no owner.
void LogCheckIn(const char* szShape, const char* szExpr, const char* szFunction,
                const zt::LogSite& site = zt::LogSite()) {
  if (!GetVerificationLogSource().Admits(ZT_LOG_ERROR)) return;
  zt_Log(&g_LogSrc_KeltorVerification, ZT_LOG_ERROR, site, szShape, szExpr, szFunction);
}

}  // namespace

void CDispatcher::AddRefOwner() {
  if (CKeltorValue* lvOwner = GetOwner()) lvOwner->AddRef();
}

void CDispatcher::ReleaseOwner() {
  if (CKeltorValue* lvOwner = GetOwner()) lvOwner->Release();
}

bool CDispatcher::DispatchMessageA(const CKeltorMessage* pMsg) {
  CDispatchTargetLinkedList& rList = GetTargetList();
  if (rList.IsEmpty()) return true;
  // A handler may drop the last reference to the sender; it stays until the walk is done.
  AddRefOwner();

  // Only the links present now are served: one added by a handler carries this send's number or a
  // later one. Numbering, not a mark on each link, lets a handler send again on this dispatcher
  // without taking the interrupted message away from the targets it has not reached yet.
  const uint64_t nSend = ++m_nSendCount;
  CDispatchTargetLink* pTail = rList.GetHeadLink();
  while (pTail->GetNextInTargetList()) pTail = pTail->GetNextInTargetList();
  bool bHandled = true;
  for (CDispatchTargetLink* pLink = pTail; pLink;) {
    if (pLink->IsDestroyPending() || !pLink->HearsSend(nSend)) {
      pLink = pLink->GetPrevInTargetList();
      continue;
    }
    KeltorPtr<CKeltorValue> lvTarget(pLink->GetTarget());
    if (!lvTarget) {
      LogCheckIn("%s is NULL in %s", "lvTarget", "CDispatcher::DispatchMessageA");
    } else if (pLink->IncHandleCount()) {
      if (!keltor::HandleMessage(lvTarget.get(), this, pMsg)) bHandled = false;
      pLink->DecHandleCount();
    } else {
      // Nested 255 deep through this link: this target misses the message rather than the count
      // wrapping and the link being freed under the deliveries still running through it.
      bHandled = false;
    }
    // Read after the handler, which may have unlinked the neighbour, and before this link can be
    // freed. The count held this link in the list meanwhile, so the walk never comes back to a
    // link it has passed.
    CDispatchTargetLink* pPrev = pLink->GetPrevInTargetList();
    if (pLink->IsDestroyPending() && pLink->GetHandleCount() == 0) pLink->Destroy();
    pLink = pPrev;
  }
  ReleaseOwner();
  return bHandled;
}

CDispatchTargetLink* CDispatcher::StartSendingMessagesTo(CKeltorValue* lvTarget) {
  if (!lvTarget) {
    LogCheckIn("Handed in NULL %s to %s", "lvTarget", "CDispatcher::StartSendingMessagesTo");
    return nullptr;
  }
  CDispatchTargetLink* pLink = CDispatchTargetLink::Create(this, lvTarget);
  if (!pLink) LogCheckIn("Creation of %s failed in %s", "pLink", "CDispatcher::StartSendingMessagesTo");
  return pLink;
}

bool CDispatcher::StopSendingMessagesTo(CKeltorValue* lvTarget) {
  if (!lvTarget) {
    LogCheckIn("Handed in NULL %s to %s", "lvTarget", "CDispatcher::StopSendingMessagesTo");
    return false;
  }
  for (CDispatchTargetLink* pLink = GetTargetList().GetHeadLink(); pLink;) {
    CDispatchTargetLink* pNext = pLink->GetNextInTargetList();
    if (pLink->GetTarget() == lvTarget && !StopSendingMessagesTo(pLink)) {
      LogCheckIn("Call %s failed in %s", "StopSendingMessagesTo(pLink)", "CDispatcher::StopSendingMessagesTo");
      return false;
    }
    pLink = pNext;
  }
  return true;
}

bool CDispatcher::StopSendingMessagesTo(CDispatchTargetLink* pLink) {
  if (!pLink) {
    LogCheckIn("Handed in NULL %s to %s", "pLink", "CDispatcher::StopSendingMessagesTo");
    return false;
  }
  if (pLink->GetDispatcher() != this) {
    LogCheckIn("%s is false in %s", "pLink->GetDispatcher() == this", "CDispatcher::StopSendingMessagesTo");
    return false;
  }
  if (!pLink->Destroy()) {
    LogCheckIn("Call %s failed in %s", "pLink->Destroy()", "CDispatcher::StopSendingMessagesTo");
    return false;
  }
  return true;
}

bool CDispatcher::StopSendingAllMessages() {
  CDispatchTargetLinkedList& rList = GetTargetList();
  if (!rList.ClearTargetList()) {
    zt_LogCallFailed("rList.ClearTargetList()");
    return false;
  }
  return true;
}
