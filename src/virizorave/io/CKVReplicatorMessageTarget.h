// CKVReplicatorMessageTarget: the one value of a pool through which replication hears the change
// messages of the objects it watches. However many replicators watch an object, the object has one
// dispatch link to this target, which counts the watchers and hands every message to all
// replicators of the pool; each replicator decides whether the message concerns it.
//
//   CKVReplicatorMessageTarget* lvTarget = pPool->GetReplicatorMessageTarget();
//   lvTarget->IncDispatchLinkCount(lvObject);   // first watcher: links to the object
//   lvTarget->DecDispatchLinkCount(lvObject);   // last watcher gone: unlinks
//
// Used on the pool's thread only.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/dispatch/CDispatchTargetLinkedList.h"

class CDispatchTargetLink;
class CDispatcher;
class CKeltorMessage;
class CZTObject;

class CKVReplicatorMessageTarget : public CTmplTypedValue<CKVReplicatorMessageTarget, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVReplicatorMessageTarget> Create(CKeltorPool* pPool);

  bool IncDispatchLinkCount(CZTObject* lvObject);
  bool DecDispatchLinkCount(CZTObject* lvObject);
  // The watchers counted for the object; 0 when it is not watched.
  int32_t GetDispatchLinkCount(const CZTObject* lvObject) const;

  bool HandleMessageImpl(CDispatcher* pDispatcher, const CKeltorMessage* pMsg);
  CDispatchTargetLinkedList* GetMsgDispatchListImpl() { return &m_objDispatchList; }

 private:
  struct CLinkCount {
    CDispatchTargetLink* m_pLink = nullptr;
    int32_t m_nCount = 0;
  };
  // Keyed by the watched object, without a reference to it.
  std::unordered_map<const CZTObject*, CLinkCount> m_mapLinks;
  CDispatchTargetLinkedList m_objDispatchList;
};
