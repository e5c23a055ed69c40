// CKeltorMessageTargetImpl<T>: the message target interface for a value class T that listens to
// dispatchers. T offers HandleMessageImpl(pDispatcher, pMsg) and GetMsgDispatchListImpl(), the
// list of its links, kept inside the value:
//
//   class CKVWatcher : public CKeltorValue {
//     bool HandleMessageImpl(CDispatcher* pDispatcher, const CKeltorMessage* pMsg);
//     CDispatchTargetLinkedList* GetMsgDispatchListImpl() { return &m_objDispatchList; }
//     CDispatchTargetLinkedList m_objDispatchList;
//   };
//   lvType->AddInterface<CKeltorMessageTargetImpl<CKVWatcher>>();
#pragma once

#include "virizorave/dispatch/CDispatchTargetLinkedList.h"
#include "virizorave/core/CKeltorMessageTargetInterface.h"

template <typename T>
class CKeltorMessageTargetImpl : public CKeltorMessageTargetInterface {
 public:
  CDispatchTargetLinkedList* GetMsgDispatchList(CKeltorValue* lvValue) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->GetMsgDispatchListImpl();
  }
  bool HandleMessage(CKeltorValue* lvValue, CDispatcher* pDispatcher, const CKeltorMessage* pMsg) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->HandleMessageImpl(pDispatcher, pMsg);
  }
};
