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

  // Only the links present now are served: one added by a handler lacks the mark.
  CDispatchTargetLink* pTail = nullptr;
  for (CDispatchTargetLink* pLink = rList.GetHeadLink(); pLink; pLink = pLink->GetNextInTargetList()) {
    pLink->SetPendingDelivery(true);
    pTail = pLink;
  }
  bool bHandled = true;
  for (CDispatchTargetLink* pLink = pTail; pLink;) {
    if (pLink->IsDestroyPending() || !pLink->IsPendingDelivery()) {
      pLink = pLink->GetPrevInTargetList();
      continue;
    }
    pLink->SetPendingDelivery(false);
    KeltorPtr<CKeltorValue> lvTarget(pLink->GetTarget());
    if (ZT_CHECK_NOT_NULL(lvTarget)) {
      pLink->IncHandleCount();
      if (!keltor::HandleMessage(lvTarget.get(), this, pMsg)) bHandled = false;
      pLink->DecHandleCount();
    }
    // Read after the handler, which may have unlinked the neighbour, and before this link can be
    // freed.
    CDispatchTargetLink* pPrev = pLink->GetPrevInTargetList();
    if (pLink->IsDestroyPending() && pLink->GetHandleCount() == 0) pLink->Destroy();
    pLink = pPrev;
  }
  return bHandled;
}

bool CDispatcher::StopSendingAllMessages() {
  CDispatchTargetLinkedList& rList = GetTargetList();
  if (!rList.ClearTargetList()) {
    ZT_REPORT(zt_LogCallFailed, "rList.ClearTargetList()");
    return false;
  }
  return true;
}
