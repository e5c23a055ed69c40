// CKeltorMessageTargetInterface ("MessageTarget"): a value that hears the dispatchers it is
// linked to; its template, CKeltorMessageTargetImpl<T>, comes with the dispatch links
// (dispatch/CKeltorMessageTargetImpl.h).
#pragma once

#include "virizorave/core/KeltorInterfaceSupport.h"

class CDispatchTargetLinkedList;
class CDispatcher;
class CKeltorMessage;

class CKeltorMessageTargetInterface : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  // The list of links through which the value hears its dispatchers.
  virtual CDispatchTargetLinkedList* GetMsgDispatchList(CKeltorValue* lvValue) = 0;
  virtual bool HandleMessage(CKeltorValue* lvValue, CDispatcher* pDispatcher, const CKeltorMessage* pMsg) = 0;
};

// Entry points: the operation of lvValue's type (or a super type) called with lvValue. Without
// the kind they log "MessageTarget interface is not implemented by <lvValue>" and give the
// failure answer noted after each; a null lvValue logs "Called on value (null) of invalid type."
// instead.
namespace keltor {
bool HandleMessage(CKeltorValue* lvValue, CDispatcher* pDispatcher, const CKeltorMessage* pMsg);  // false
}  // namespace keltor
