// CDispatchTargetLink: one subscription of a target value to a dispatcher. The link sits in two
// doubly linked lists at once: the dispatcher's target list and the target's dispatch list, so
// either side can end all its subscriptions. Links hold no references; both sides end their links
// before they go. A link that a running delivery is using is marked destroy-pending instead of
// freed, and the delivery frees it when it leaves.
//
//   CDispatchTargetLink* pLink = CDispatchTargetLink::Create(pDispatcher, lvTarget);
//   ...
//   pLink->Destroy();          // now, or when the delivery through it ends
//
// Links come from the value memory of the dispatcher owner's pool and are used on its thread only.
#pragma once

#include <cstdint>

class CDispatcher;
class CDispatchTargetLinkedList;
class CKeltorPool;
class CKeltorValue;

class CDispatchTargetLink {
 public:
  static constexpr uint32_t MAX_HANDLE_COUNT = 255;
  static constexpr uint32_t HANDLE_COUNT_MASK = 0xFFu;
  static constexpr uint32_t FLAG_DESTROY_PENDING = 1u << 9;

  static CDispatchTargetLink* Create(CDispatcher* pDispatcher, CKeltorValue* lvTarget);
  // False only when the link was unlinked but its memory could not be given back.
  bool Destroy();
  // Destroys every link of the list that starts at pHeadLink, from the tail to the head.
  static bool ClearDispatchList(CDispatchTargetLink* pHeadLink);
  static bool ClearTargetList(CDispatchTargetLink* pHeadLink);

  CKeltorPool* GetPool() const;
  // Each refuses (logged) at its limit; a refused increase means no delivery through the link.
  bool IncHandleCount();
  bool DecHandleCount();
  uint32_t GetHandleCount() const { return m_nFlags & HANDLE_COUNT_MASK; }

  // Whether the link existed when the dispatcher's send number nSend began: only then does that
  // send reach it.
  bool HearsSend(uint64_t nSend) const { return m_nLinkedAtSend < nSend; }
  bool IsDestroyPending() const { return (m_nFlags & FLAG_DESTROY_PENDING) != 0; }
  void SetDestroyPending() { m_nFlags |= FLAG_DESTROY_PENDING; }

  CDispatcher* GetDispatcher() const { return m_pDispatcher; }
  CKeltorValue* GetTarget() const { return m_lvTarget; }
  CDispatchTargetLink* GetPrevInDispatchList() const { return m_pPrevInDispatchList; }
  CDispatchTargetLink* GetNextInDispatchList() const { return m_pNextInDispatchList; }
  CDispatchTargetLink* GetPrevInTargetList() const { return m_pPrevInTargetList; }
  CDispatchTargetLink* GetNextInTargetList() const { return m_pNextInTargetList; }

 private:
  CDispatchTargetLink() = default;
  // The target's own list of links, through its message target interface; null without one.
  static CDispatchTargetLinkedList* GetDispatchListOf(CKeltorValue* lvTarget);

  uint32_t m_nFlags = 0;
  CDispatcher* m_pDispatcher = nullptr;
  CKeltorValue* m_lvTarget = nullptr;
  CDispatchTargetLink* m_pPrevInDispatchList = nullptr;
  CDispatchTargetLink* m_pNextInDispatchList = nullptr;
  CDispatchTargetLink* m_pPrevInTargetList = nullptr;
  CDispatchTargetLink* m_pNextInTargetList = nullptr;
  // The dispatcher's send count when the link was made. A per-link flag cannot tell a nested send
  // from the one it interrupts, so each send is told apart by its number instead.
  uint64_t m_nLinkedAtSend = 0;
};
