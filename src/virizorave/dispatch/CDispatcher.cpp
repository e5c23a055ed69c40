#include "virizorave/dispatch/CDispatcher.h"

#include "virizorave/dispatch/CDispatchTargetLink.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/core/CKeltorMessageTargetInterface.h"
#include "ztcommon/ZTLogSources.h"

bool CDispatcher::DispatchMessage(const CKeltorMessage* pMsg) {
  CDispatchTargetLinkedList& rList = GetTargetList();
  if (rList.IsEmpty()) return true;
  // A handler may drop the last reference to the sender; it stays until the walk is done.
  KeltorPtr<CKeltorValue> lvOwner(GetOwnerValue());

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
    if (ZT_CHECK_NOT_NULL(lvTarget)) {
      pLink->IncHandleCount();
      if (!keltor::HandleMessage(lvTarget.get(), this, pMsg)) bHandled = false;
      pLink->DecHandleCount();
    }
    // Read after the handler, which may have unlinked the neighbour, and before this link can be
    // freed. The count held this link in the list meanwhile, so the walk never comes back to a
    // link it has passed.
    CDispatchTargetLink* pPrev = pLink->GetPrevInTargetList();
    if (pLink->IsDestroyPending() && pLink->GetHandleCount() == 0) pLink->Destroy();
    pLink = pPrev;
  }
  return bHandled;
}

bool CDispatcher::StopSendingAllMessages() {
  CDispatchTargetLinkedList& rList = GetTargetList();
  if (!rList.ClearTargetList()) {
    zt_LogCallFailed("rList.ClearTargetList()");
    return false;
  }
  return true;
}
