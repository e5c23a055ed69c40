// CDispatcher: the sending side of change messages. It keeps a target list of dispatch links and
// delivers each message synchronously to every target subscribed when the dispatch began, oldest
// subscriber first (keyed-object-table indexes before all others). A target may unsubscribe itself
// or others while it handles a message: a link in use is only marked and is freed when the
// delivery through it ends. A handler may make the same dispatcher send again: the nested message
// reaches every target first, and the interrupted one then goes on to the targets it had not yet
// reached.
//
//   class CKVThing : public CKeltorValue, public CDispatcher {
//     CKeltorValue* GetOwnerValue() const override { return const_cast<CKVThing*>(this); }
//   };
//   CDispatchTargetLink::Create(lvThing.get(), lvListener.get());
//   lvThing->DispatchMessage(&msg);
#pragma once

#include <cstdint>

#include "virizorave/dispatch/CDispatchTargetLinkedList.h"

class CKeltorMessage;
class CKeltorValue;

class CDispatcher {
 public:
  CDispatcher() = default;
  virtual ~CDispatcher() = default;
  CDispatcher(const CDispatcher&) = delete;
  CDispatcher& operator=(const CDispatcher&) = delete;

  virtual CDispatchTargetLinkedList& GetTargetList() { return m_objTargetList; }
  // The value whose changes this dispatcher reports; its pool owns the links.
  virtual CKeltorValue* GetOwnerValue() const = 0;
  virtual bool DispatchMessage(const CKeltorMessage* pMsg);

  bool HasMsgTargets() { return !GetTargetList().IsEmpty(); }
  bool StopSendingAllMessages();
  // How many sends have begun; a link made now hears only later ones.
  uint64_t GetSendCount() const { return m_nSendCount; }

 private:
  CDispatchTargetLinkedList m_objTargetList;
  uint64_t m_nSendCount = 0;
};
