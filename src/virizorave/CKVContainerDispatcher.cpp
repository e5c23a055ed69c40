#include "virizorave/CKVContainerDispatcher.h"

#include <algorithm>

#include "virizorave/CKVString.h"
#include "virizorave/CKeltorPool.h"
#include "virizorave/CKeltorValue.h"
#include "ztcommon/ZTLogSources.h"

const char* CKVContainerPropChange::GetStaticMessageTypeName() {
  static const char s_szName[] = "PropValueChanged";
  return s_szName;
}

CKVContainerDispatcher::~CKVContainerDispatcher() { delete m_pTargets; }

bool CKVContainerDispatcher::DispatchMessageA(const CKVContainerMessage& rMsg) {
  if (!HasMsgTargets()) return true;
  // Listeners that subscribe during this delivery hear the next message, not this one.
  const std::size_t nCount = m_pTargets->size();
  bool bResult = true;
  ++m_nDispatchDepth;
  for (std::size_t i = 0; i < nCount; ++i) {
    CKVContainerListener* pListener = (*m_pTargets)[i];
    if (!pListener) continue;
    if (!pListener->HandleContainerMessage(this, rMsg)) bResult = false;
  }
  if (--m_nDispatchDepth == 0) Compact();
  return bResult;
}

bool CKVContainerDispatcher::DispatchPropValueChanged(CKeltorValue* lvOwner, const char* szPropName,
                                                      CKeltorValue* lvOldValue, CKeltorValue* lvNewValue) {
  if (!ZT_CHECK_HANDED_IN(lvOwner)) return false;
  CKeltorPool* pPool = lvOwner->GetPool();
  if (!ZT_CHECK_NOT_NULL(pPool)) return false;
  KeltorPtr<CKVString> lvPropName = pPool->GetString(szPropName);
  CKVContainerPropChange msg(lvOwner, lvPropName.get(), lvOldValue, lvNewValue);
  return DispatchMessageA(msg);
}

bool CKVContainerDispatcher::StartSendingTo(CKVContainerListener* pListener) {
  if (!ZT_CHECK_HANDED_IN(pListener)) return false;
  if (!m_pTargets) m_pTargets = new std::vector<CKVContainerListener*>();
  m_pTargets->push_back(pListener);
  ++m_nLiveTargets;
  return true;
}

bool CKVContainerDispatcher::StopSendingTo(CKVContainerListener* pListener) {
  if (!m_pTargets) return false;
  auto it = std::find(m_pTargets->begin(), m_pTargets->end(), pListener);
  if (it == m_pTargets->end() || !pListener) return false;
  // Cleared rather than erased so that a running delivery keeps its positions.
  *it = nullptr;
  --m_nLiveTargets;
  if (m_nDispatchDepth == 0) Compact();
  return true;
}

bool CKVContainerDispatcher::StopSendingAllMessages() {
  if (!m_pTargets) return true;
  std::fill(m_pTargets->begin(), m_pTargets->end(), nullptr);
  m_nLiveTargets = 0;
  if (m_nDispatchDepth == 0) Compact();
  return true;
}

void CKVContainerDispatcher::Compact() {
  if (!m_pTargets) return;
  std::erase(*m_pTargets, nullptr);
}
