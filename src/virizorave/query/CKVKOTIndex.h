// CKVKOTIndex: an index of a keyed object table, the script type "KOTIndex". Dispatch links know
// it by its type: an index is appended at the tail of a dispatcher's target list so that it hears
// every change before the other targets and is current when they react. This is the part of the
// index that links rely on; its maps of objects by key values come with the keyed object tables.
// Scripts see an index as a Map, so the class is one.
#pragma once

#include "virizorave/dispatch/CDispatchTargetLinkedList.h"
#include "virizorave/containers/CKVMap.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CDispatcher;
class CKeltorMessage;

class CKVKOTIndex : public CTmplTypedValue<CKVKOTIndex, CKVMap> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);

  bool HandleMessageImpl(CDispatcher* /*pDispatcher*/, const CKeltorMessage* /*pMsg*/) { return true; }
  CDispatchTargetLinkedList* GetMsgDispatchListImpl() { return &m_objDispatchList; }

 protected:
  CDispatchTargetLinkedList m_objDispatchList;
};
