// CKVContainerDispatcher: the sending side shared by the value containers (map, indexed set and
// list, linked list). A container first makes its change and then, only while somebody listens,
// builds the message on its own stack and hands it here; delivery is synchronous, in the order the
// listeners subscribed, before the changing call returns.
//
//   if (HasMsgTargets()) {
//     CKMsg_IndexedValueAdded msg(this, nIndex, lvValue);
//     if (!DispatchMessageA(msg)) ...            // the change stays made
//   }
//
// Listeners are not counted: a listener unsubscribes before it goes away. One that unsubscribes
// (itself or another) while a message is being delivered is skipped from then on.
#pragma once

#include <cstdint>
#include <vector>

#include "virizorave/KeltorPtr.h"

class CKeltorValue;
class CKVString;
class CKVContainerDispatcher;

// Base of the container change messages: built by the sender for one dispatch, holding plain
// pointers.
class CKVContainerMessage {
 public:
  explicit CKVContainerMessage(CKeltorValue* lvSender) : m_lvSender(lvSender) {}
  virtual ~CKVContainerMessage() = default;
  CKVContainerMessage(const CKVContainerMessage&) = delete;
  CKVContainerMessage& operator=(const CKVContainerMessage&) = delete;

  // The registered name of the message kind; receivers compare kinds by this pointer.
  virtual const char* GetMessageTypeName() const = 0;
  virtual bool IsPropChange() const { return false; }
  CKeltorValue* GetSender() const { return m_lvSender; }

 private:
  CKeltorValue* m_lvSender;
};

// Kind test: the message as M when it is one, else null.
template <typename M>
const M* KeltorMessageCast(const CKVContainerMessage* pMsg) {
  return (pMsg && pMsg->GetMessageTypeName() == M::GetStaticMessageTypeName()) ? static_cast<const M*>(pMsg) : nullptr;
}

class CKVContainerListener {
 public:
  virtual ~CKVContainerListener() = default;
  // False reports a failed delivery to the sender.
  virtual bool HandleContainerMessage(CKVContainerDispatcher* pDispatcher, const CKVContainerMessage& rMsg) = 0;
};

class CKVContainerDispatcher {
 public:
  CKVContainerDispatcher() = default;
  ~CKVContainerDispatcher();
  CKVContainerDispatcher(const CKVContainerDispatcher&) = delete;
  CKVContainerDispatcher& operator=(const CKVContainerDispatcher&) = delete;

  bool HasMsgTargets() const { return m_pTargets != nullptr && m_nLiveTargets > 0; }
  // Delivers to every listener subscribed when the call began; true also without listeners.
  bool DispatchMessageA(const CKVContainerMessage& rMsg);
  // A change of a builtin property ("length", "size", "first", "last") of lvOwner.
  bool DispatchPropValueChanged(CKeltorValue* lvOwner, const char* szPropName, CKeltorValue* lvOldValue,
                                CKeltorValue* lvNewValue);

  bool StartSendingTo(CKVContainerListener* pListener);
  bool StopSendingTo(CKVContainerListener* pListener);
  bool StopSendingAllMessages();

 private:
  void Compact();

  // Null until the first subscription, so a container nobody observes carries one pointer.
  std::vector<CKVContainerListener*>* m_pTargets = nullptr;
  int32_t m_nLiveTargets = 0;
  int32_t m_nDispatchDepth = 0;
};

// A property change of a container: the owner, the property's interned name, old and new value.
class CKVContainerPropChange : public CKVContainerMessage {
 public:
  static const char* GetStaticMessageTypeName();
  CKVContainerPropChange(CKeltorValue* lvOwner, CKVString* lvPropName, CKeltorValue* lvOldValue,
                         CKeltorValue* lvNewValue)
      : CKVContainerMessage(lvOwner), m_lvPropName(lvPropName), m_lvOldValue(lvOldValue), m_lvNewValue(lvNewValue) {}
  const char* GetMessageTypeName() const override { return GetStaticMessageTypeName(); }
  bool IsPropChange() const override { return true; }
  CKVString* GetPropName() const { return m_lvPropName; }
  CKeltorValue* GetOldValue() const { return m_lvOldValue; }
  CKeltorValue* GetNewValue() const { return m_lvNewValue; }

 private:
  CKVString* m_lvPropName;
  CKeltorValue* m_lvOldValue;
  CKeltorValue* m_lvNewValue;
};
