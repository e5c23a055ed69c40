#include "virizorave/query/CKVQueryTargetFan.h"

#include <functional>
#include <vector>

#include "virizorave/containers/CKVIndexedSetProxy.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorQueryTargetInterface.h"
#include "virizorave/core/KeltorNewValue.h"
#include "ztcommon/ZTLogSources.h"

std::size_t CKVQueryTargetFan::COutputHash::operator()(const COutput& rOutput) const {
  const std::size_t nTarget = std::hash<const void*>()(rOutput.m_lvTarget.get());
  return nTarget ^ (static_cast<std::size_t>(static_cast<uint32_t>(rOutput.m_nTargetIndex)) + 0x9e3779b9u +
                    (nTarget << 6) + (nTarget >> 2));
}

const CKeltorTypeData* CKVQueryTargetFan::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryTargetFan> s_typeData("QueryTargetFan", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryTargetFan::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorQueryTargetImpl<CKVQueryTargetFan>>();
  return lvType;
}

KeltorPtr<CKVQueryTargetFan> CKVQueryTargetFan::Create(CKeltorPool* lpObjPool) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  KeltorPtr<CKVQueryTargetFan> lvFan = KV_NEW_POOL_VALUE(CKVQueryTargetFan, lpObjPool);
  if (!lvFan) return nullptr;
  lvFan->m_setOutputs = OutputSet(0, COutputHash(), std::equal_to<COutput>(), CKeltorPoolAllocator<COutput>(lpObjPool));
  return lvFan;
}

CZTString CKVQueryTargetFan::ToDebugString() const {
  return StringPrintf("[%s value=%s exprinst=%s]", GetTypeData()->GetName(), SafeToDebugString(m_lvValue.get()).c_str(),
                      SafeToDebugString(m_lvExprInst.get()).c_str());
}

void CKVQueryTargetFan::DestroyValue() {
  m_setOutputs.clear();
  m_lvIndexedSet = nullptr;
  m_lvValue = nullptr;
  m_lvExprInst = nullptr;
}

KeltorPtr<CKVQueryExprInst>& CKVQueryTargetFan::GetExprInst() { return m_lvExprInst; }

bool CKVQueryTargetFan::AddOutputTarget(CKeltorValue* lvTarget, int32_t nTargetIndex) {
  if (!KV_CHECK_NOT_NULL(lvTarget)) return false;
  if (!KV_CHECK_AS(lvTarget->Implements<CKeltorQueryTargetInterface>(),
                   "lvTarget->Implements<CKeltorQueryTargetInterface>()"))
    return false;
  COutput objTarget{KeltorValuePtr(lvTarget), nTargetIndex};
  if (!KV_CHECK_AS(m_setOutputs.find(objTarget) == m_setOutputs.end(),
                   "m_setOutputs.find(objTarget) == m_setOutputs.end()"))
    return false;
  if (m_lvIndexedSet) {
    if (!keltor::SetQueryTargetValue(lvTarget, nTargetIndex, m_lvIndexedSet.get())) {
      LogCheck("Call %s failed in %s", "lvTarget->SetQueryTargetValue(nTargetIndex, m_lvIndexedSet)");
      return false;
    }
  } else if (m_lvValue) {
    if (!keltor::SetQueryTargetValue(lvTarget, nTargetIndex, m_lvValue.get())) {
      LogCheck("Call %s failed in %s", "lvTarget->SetQueryTargetValue(nTargetIndex, m_lvValue)");
      return false;
    }
  } else if (!keltor::ClearQueryTargetValue(lvTarget, nTargetIndex)) {
    LogCheck("Call %s failed in %s", "lvTarget->ClearQueryTargetValue(nTargetIndex)");
    return false;
  }
  m_setOutputs.insert(std::move(objTarget));
  return true;
}

bool CKVQueryTargetFan::RemoveOutput(CKeltorValue* lvTarget, int32_t nTargetIndex, bool bClear) {
  if (!KV_CHECK_NOT_NULL(lvTarget)) return false;
  if (!KV_CHECK_AS(lvTarget->Implements<CKeltorQueryTargetInterface>(),
                   "lvTarget->Implements<CKeltorQueryTargetInterface>()"))
    return false;
  const COutput objTarget{KeltorValuePtr(lvTarget), nTargetIndex};
  auto it = m_setOutputs.find(objTarget);
  if (!KV_CHECK_AS(it != m_setOutputs.end(), "m_setOutputs.find(objTarget) != m_setOutputs.end()")) return false;
  if (bClear && (m_lvIndexedSet || m_lvValue) && !keltor::ClearQueryTargetValue(lvTarget, nTargetIndex)) {
    LogCheck("Call %s failed in %s", "lvTarget->ClearQueryTargetValue(nTargetIndex)");
    return false;
  }
  // Looked up again: the clear may have reached code that changed the outputs.
  m_setOutputs.erase(objTarget);
  return true;
}

CKeltorValue* CKVQueryTargetFan::GetQueryTargetValueImpl(int32_t nTargetIndex) {
  if (!KV_CHECK(nTargetIndex == 0)) return nullptr;
  return m_lvValue.get();
}

bool CKVQueryTargetFan::SetQueryTargetValueImpl(int32_t nTargetIndex, CKeltorValue* lvNewValue) {
  if (!KV_CHECK(nTargetIndex == 0)) return false;
  if (!KV_CHECK_HANDED_IN(lvNewValue)) return false;
  KeltorValuePtr lvOldValue = m_lvValue;
  m_lvValue = lvNewValue;
  if (lvOldValue && lvOldValue->Equals(lvNewValue)) return true;
  auto* lvOldProxy = KeltorCast<CKVIndexedSetProxy>(lvOldValue.get());
  auto* lvNewProxy = KeltorCast<CKVIndexedSetProxy>(lvNewValue);
  if (lvNewProxy && lvOldProxy) {
    KeltorPtr<CKVIndexedSet> lvSet = m_lvIndexedSet;
    if (!KV_CHECK_NOT_NULL_AS(lvSet, "m_lvIndexedSet")) return false;
    if (!lvOldProxy->ClearProxiedContainer()) {
      LogCheck("Call %s failed in %s", "lvOldProxy->ClearProxiedContainer()");
      return false;
    }
    // One removal report per value: the outputs keep following the same set.
    if (!keltor::Clear(lvSet.get())) {
      LogCheck("Call %s failed in %s", "m_lvIndexedSet->Clear()");
      return false;
    }
    if (!lvNewProxy->SetProxiedContainer(lvSet.get())) {
      LogCheck("Call %s failed in %s", "lvNewProxy->SetProxiedContainer(m_lvIndexedSet.get())");
      return false;
    }
    return true;
  }
  if (lvNewProxy) {
    if (!KV_CHECK_AS(m_lvIndexedSet == nullptr, "m_lvIndexedSet == 0")) return false;
    m_lvIndexedSet = CKVIndexedSet::Create(GetPool());
    if (!m_lvIndexedSet) {
      LogCheck("Creation of %s failed in %s", "m_lvIndexedSet");
      return false;
    }
    if (!lvNewProxy->SetProxiedContainer(m_lvIndexedSet.get())) {
      LogCheck("Call %s failed in %s", "lvNewProxy->SetProxiedContainer(m_lvIndexedSet.get())");
      return false;
    }
    KeltorPtr<CKVIndexedSet> lvSet = m_lvIndexedSet;
    if (!SetOutputValue(lvSet.get())) {
      LogCheck("Call %s failed in %s", "SetOutputValue(m_lvIndexedSet.get())");
      return false;
    }
    return true;
  }
  if (lvOldProxy) {
    if (!KV_CHECK_NOT_NULL(m_lvIndexedSet)) return false;
    if (!lvOldProxy->ClearProxiedContainer()) {
      LogCheck("Call %s failed in %s", "lvOldProxy->ClearProxiedContainer()");
      return false;
    }
    m_lvIndexedSet = nullptr;
  }
  if (!SetOutputValue(lvNewValue)) {
    LogCheck("Call %s failed in %s", "SetOutputValue(lvNewValue)");
    return false;
  }
  return true;
}

bool CKVQueryTargetFan::ClearQueryTargetValueImpl(int32_t nTargetIndex) {
  if (!KV_CHECK(nTargetIndex == 0)) return false;
  KeltorValuePtr lvOldValue = std::move(m_lvValue);
  m_lvValue = nullptr;
  if (!lvOldValue) return true;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Clearing value %s in %s", SafeToDebugString(lvOldValue.get()).c_str(),
         ToSafeDebugCStr());
  if (auto* lvOldProxy = KeltorCast<CKVIndexedSetProxy>(lvOldValue.get())) {
    if (!KV_CHECK_NOT_NULL(m_lvIndexedSet)) return false;
    if (!lvOldProxy->ClearProxiedContainer()) {
      LogCheck("Call %s failed in %s", "lvOldProxy->ClearProxiedContainer()");
      return false;
    }
    m_lvIndexedSet = nullptr;
  }
  if (!ClearOutputValue()) {
    LogCheck("Call %s failed in %s", "ClearOutputValue()");
    return false;
  }
  return true;
}

bool CKVQueryTargetFan::SetOutputValue(CKeltorValue* lvOutputValue) {
  if (!KV_CHECK_HANDED_IN(lvOutputValue)) return false;
  // Held: an output's reaction may release the value or this fan.
  KeltorValuePtr lvHeld(lvOutputValue);
  KeltorPtr<CKVQueryTargetFan> lvSelfHeld(this);
  const std::vector<COutput> vecOutputs(m_setOutputs.begin(), m_setOutputs.end());
  for (const COutput& rOutput : vecOutputs) {
    if (m_setOutputs.find(rOutput) == m_setOutputs.end()) continue;
    CKeltorValue* lvOutputTarget = rOutput.m_lvTarget.get();
    if (!KV_CHECK_NOT_NULL(lvOutputTarget)) return false;
    if (!keltor::SetQueryTargetValue(lvOutputTarget, rOutput.m_nTargetIndex, lvOutputValue))
      LogCheck("Call %s failed in %s", "lvOutputTarget->SetQueryTargetValue(nTargetIndex, lvOutputValue)");
  }
  return true;
}

bool CKVQueryTargetFan::ClearOutputValue() {
  KeltorPtr<CKVQueryTargetFan> lvSelfHeld(this);
  const std::vector<COutput> vecOutputs(m_setOutputs.begin(), m_setOutputs.end());
  for (const COutput& rOutput : vecOutputs) {
    if (m_setOutputs.find(rOutput) == m_setOutputs.end()) continue;
    CKeltorValue* lvOutputTarget = rOutput.m_lvTarget.get();
    if (!KV_CHECK_NOT_NULL(lvOutputTarget)) return false;
    if (!keltor::ClearQueryTargetValue(lvOutputTarget, rOutput.m_nTargetIndex))
      LogCheck("Call %s failed in %s", "lvOutputTarget->ClearQueryTargetValue(nTargetIndex)");
  }
  return true;
}
