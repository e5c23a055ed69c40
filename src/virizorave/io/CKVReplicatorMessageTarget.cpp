#include "virizorave/io/CKVReplicatorMessageTarget.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/dispatch/CKeltorMessageTargetImpl.h"
#include "virizorave/io/CReplicator.h"
#include "virizorave/objects/CZTObject.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

const CKeltorTypeData* CKVReplicatorMessageTarget::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVReplicatorMessageTarget> s_typeData("ReplicatorMessageTarget", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVReplicatorMessageTarget::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorMessageTargetImpl<CKVReplicatorMessageTarget>>();
  return lvType;
}

KeltorPtr<CKVReplicatorMessageTarget> CKVReplicatorMessageTarget::Create(CKeltorPool* pPool) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  KeltorPtr<CKVReplicatorMessageTarget> lvValue = pPool->CreateValue<CKVReplicatorMessageTarget>();
  if (!lvValue) zt_LogCreationFailed("lvValue");
  return lvValue;
}

bool CKVReplicatorMessageTarget::IncDispatchLinkCount(CZTObject* lvObject) {
  if (!lvObject) {
    LogCheck("Handed in NULL %s to %s", "lvObject");
    return false;
  }
  auto it = m_mapLinks.find(lvObject);
  if (it != m_mapLinks.end()) {
    ++it->second.m_nCount;
    return true;
  }
  CDispatchTargetLink* pLink = StartReceivingMessagesFrom(lvObject->GetDispatcher());
  if (!KV_CHECK_NOT_NULL(pLink)) return false;
  m_mapLinks.emplace(lvObject, CLinkCount{pLink, 1});
  return true;
}

bool CKVReplicatorMessageTarget::DecDispatchLinkCount(CZTObject* lvObject) {
  if (!lvObject) {
    LogCheck("Handed in NULL %s to %s", "lvObject");
    return false;
  }
  auto it = m_mapLinks.find(lvObject);
  if (it == m_mapLinks.end()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Had no entry for object %s in %s.", lvObject->ToSafeDebugCStr(),
           ToSafeDebugCStr());
    return false;
  }
  CLinkCount& rLinkCount = it->second;
  if (--rLinkCount.m_nCount <= 0) {
    if (!StopReceivingMessagesFrom(rLinkCount.m_pLink))
      LogCheck("Call %s failed in %s", "StopReceivingMessagesFrom(rLinkCount.m_pLink)");
    m_mapLinks.erase(it);
  }
  return true;
}

int32_t CKVReplicatorMessageTarget::GetDispatchLinkCount(const CZTObject* lvObject) const {
  auto it = m_mapLinks.find(lvObject);
  return it == m_mapLinks.end() ? 0 : it->second.m_nCount;
}

bool CKVReplicatorMessageTarget::HandleMessageImpl(CDispatcher* pDispatcher, const CKeltorMessage* pMsg) {
  if (!KV_CHECK_HANDED_IN(pDispatcher)) return false;
  CKeltorPool* pPool = GetPool();
  if (!KV_CHECK_NOT_NULL(pPool)) return false;
  // A copy: a replicator's handling may make or end a connection and so change the set.
  const std::vector<CReplicatorModules*> vecReplicators = pPool->GetReplicators();
  for (CReplicatorModules* pReplicatorModules : vecReplicators) {
    CReplicator* pReplicator = pReplicatorModules ? pReplicatorModules->GetReplicator() : nullptr;
    if (!KV_CHECK_NOT_NULL(pReplicator)) continue;
    if (!pReplicator->Objects().HandleMessage(pDispatcher, pMsg))
      LogCheck("Call %s failed in %s", "pReplicator->Objects().HandleMessage(pDispatcher, rMessage)");
  }
  return true;
}
