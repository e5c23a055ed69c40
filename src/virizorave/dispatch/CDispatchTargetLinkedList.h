// CDispatchTargetLinkedList: the head of one list of dispatch links, either a dispatcher's target
// list (whom it tells) or a value's dispatch list (whom it listens to). Clearing a list destroys
// every link in it, from the tail to the head.
#pragma once

class CDispatchTargetLink;

class CDispatchTargetLinkedList {
 public:
  CDispatchTargetLinkedList() = default;
  CDispatchTargetLinkedList(const CDispatchTargetLinkedList&) = delete;
  CDispatchTargetLinkedList& operator=(const CDispatchTargetLinkedList&) = delete;

  CDispatchTargetLink* GetHeadLink() const { return m_pHeadLink; }
  void SetHeadLink(CDispatchTargetLink* pLink) { m_pHeadLink = pLink; }
  bool IsEmpty() const { return m_pHeadLink == nullptr; }

  bool ClearDispatchList();
  bool ClearTargetList();

 private:
  CDispatchTargetLink* m_pHeadLink = nullptr;
};
