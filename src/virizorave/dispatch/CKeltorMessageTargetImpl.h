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
#include "virizorave/core/KeltorValueInterfaces.h"

template <typename T>
class CKeltorMessageTargetImpl : public CKeltorMessageTargetInterface {
 public:
  KELTOR_MESSAGETARGET_OPS(KELTOR_IMPL_OP0, KELTOR_IMPL_OPN)
  CDispatchTargetLinkedList* GetMsgDispatchList(CKeltorValue* lvValue) override {
    if (!lvValue) [[unlikely]] {
      keltor::LogCalledOnInvalidValue(lvValue);
      return nullptr;
    }
    return static_cast<T*>(lvValue)->GetMsgDispatchListImpl();
  }
};
