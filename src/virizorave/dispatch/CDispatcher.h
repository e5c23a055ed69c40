// CDispatcher: the sending side of change messages. It keeps a target list of dispatch links and
// delivers each message synchronously to the targets linked when the send began: first to the
// keyed-object-table indices (the most recently linked first), then to the others, oldest link
// first. A target may unlink itself or others while it handles a message: a link in use is only
// marked and is freed when the delivery through it ends. A handler may make the same dispatcher
// send again: the nested message reaches every target first, and the interrupted one then goes on
// to the targets it had not yet reached, so every target hears each send once.
//
//   class CKVThing : public CKeltorValue, public CDispatcher {
//     CKeltorValue* GetOwner() const override { return const_cast<CKVThing*>(this); }
//   };
//   lvThing->StartSendingMessagesTo(lvListener.get());
//   if (lvThing->HasMsgTargets()) { CKMsg_... msg(...); lvThing->DispatchMessageA(&msg); }
#pragma once

#include <cstdint>

#include "virizorave/dispatch/CDispatchTargetLinkedList.h"

class CDispatchTargetLink;
class CKeltorMessage;
class CKeltorValue;

class CDispatcher {
 public:
  CDispatcher() = default;
  virtual ~CDispatcher() = default;
  CDispatcher(const CDispatcher&) = delete;
  CDispatcher& operator=(const CDispatcher&) = delete;

  // Every dispatcher keeps its list here, so asking for it costs no call.
  CDispatchTargetLinkedList& GetTargetList() { return m_objTargetList; }
  // The value whose changes this dispatcher reports; its pool owns the links. May be null.
  virtual CKeltorValue* GetOwner() const = 0;
  virtual void AddRefOwner();
  virtual void ReleaseOwner();
  // Senders ask first and build no message when nobody listens.
  virtual bool HasMsgTargets() { return !GetTargetList().IsEmpty(); }
  // False when a target's handler failed; the others still hear the message.
  virtual bool DispatchMessageA(const CKeltorMessage* pMsg);

  CDispatchTargetLink* StartSendingMessagesTo(CKeltorValue* lvTarget);
  // Ends every link to lvTarget; true also when there was none.
  bool StopSendingMessagesTo(CKeltorValue* lvTarget);
  bool StopSendingMessagesTo(CDispatchTargetLink* pLink);
  bool StopSendingAllMessages();

  // How many sends have begun; a link made now hears only later ones.
  uint64_t GetSendCount() const { return m_nSendCount; }

 private:
  CDispatchTargetLinkedList m_objTargetList;
  // Numbers the sends. A pending mark per link cannot tell a nested send from the one it
  // interrupts; a link made during send n records n and hears only the sends after it.
  uint64_t m_nSendCount = 0;
};
