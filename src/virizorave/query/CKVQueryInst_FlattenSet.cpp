#include "virizorave/query/CKVQueryInst_FlattenSet.h"

#include <algorithm>

#include "virizorave/callables/CKVQueryFromCode.h"
#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/containers/CKVIndexedSetBridge.h"
#include "virizorave/containers/CKVIndexedSetProxy.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/core/CKeltorIndexedSetInterface.h"
#include "virizorave/core/CKeltorQueryArgsInterface.h"
#include "ztcommon/ZTLog.h"

namespace {

const char* DebugCStr(const CKeltorValue* kvValue) {
  const char* sz = CKeltorValue::ToSafeDebugCStr(kvValue);
  return sz ? sz : "";
}

CKVIndexedSetProxy* AsProxy(CKeltorValue* kvValue) { return KeltorCast<CKVIndexedSetProxy>(kvValue); }

// A set that is bridged when met: an indexed set that is not a proxy.
bool IsNestedSet(CKeltorValue* kvValue) {
  return kvValue && !AsProxy(kvValue) && kvValue->Implements<CKeltorIndexedSetInterface>();
}

}  // namespace

const CKeltorTypeData* CKVQueryInst_FlattenSet::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryInst_FlattenSet> s_typeData("QueryInst_FlattenSet",
                                                                 CKVQueryInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryInst_FlattenSet::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) {
    zt_LogCreationFailed("kvType");
    return nullptr;
  }
  kvType->AddInterface<CKeltorIndexedContainerImpl<CKVQueryInst_FlattenSet>>();
  kvType->AddInterface<CKeltorIndexedSetImpl<CKVQueryInst_FlattenSet>>();
  return kvType;
}

KeltorPtr<CKeltorValue> CKVQueryInst_FlattenSet::CreateQuery(CKeltorPool* pPool, CKVString* kvStrName) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  KeltorPtr<CKeltorValue> (*pfCreate)(CKeltorPool*, CKeltorValue*, int32_t, const CKeltorArray&) = &Create;
  return CKVQueryFromCode::Create(pPool, kvStrName, pfCreate, &CallAsMethod);
}

KeltorPtr<CKeltorValue> CKVQueryInst_FlattenSet::Create(CKeltorPool* pPool, CKeltorValue* kvQueryTarget,
                                                        int32_t nTargetIndex, const CKeltorArray& rArgs) {
  return Create(pPool, kvQueryTarget, nTargetIndex, keltor::QueryArgsSource(rArgs));
}

KeltorPtr<CKVQueryInst_FlattenSet> CKVQueryInst_FlattenSet::Create(CKeltorPool* pPool, CKeltorValue* kvQueryTarget,
                                                                   int32_t nTargetIndex, CKeltorValue* kvArgs) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvArgs)) return nullptr;
  if (!ZT_CHECK(kvArgs->Implements<CKeltorQueryArgsInterface>())) return nullptr;
  const int32_t nNumArgs = keltor::GetNumQueryArgs(kvArgs);
  if (!ZT_CHECK(nNumArgs > 0)) return nullptr;
  KeltorPtr<CKVQueryInst_FlattenSet> kvQueryInst = pPool->CreateValue<CKVQueryInst_FlattenSet>();
  if (!kvQueryInst) {
    zt_LogCreationFailed("kvQueryInst");
    return nullptr;
  }
  if (!kvQueryInst->InitQueryInst(kvQueryTarget, nTargetIndex)) {
    zt_LogCallFailed("kvQueryInst->InitQueryInst(kvQueryTarget, nTargetIndex)");
    return nullptr;
  }
  kvQueryInst->m_kvArgs = kvArgs;
  kvQueryInst->m_arrArgValues = ValueVector(nNumArgs, nullptr, CKeltorPoolAllocator<KeltorValuePtr>(pPool));
  kvQueryInst->m_mapBridges =
      BridgeMap(0, std::hash<int32_t>(), std::equal_to<int32_t>(), BridgeMap::allocator_type(pPool));
  kvQueryInst->m_mapReserved =
      ReservedMap(0, std::hash<int32_t>(), std::equal_to<int32_t>(), ReservedMap::allocator_type(pPool));
  return kvQueryInst;
}

void CKVQueryInst_FlattenSet::DestroyValue() {
  // An attached bridge or proxy holds this instance, so it is destroyed only after stopping has
  // detached them all; what is left here is records.
  ReservedMap().swap(m_mapReserved);
  BridgeMap().swap(m_mapBridges);
  ValueVector().swap(m_arrArgValues);
  m_kvOutputProxy = nullptr;
  m_kvArgs = nullptr;
  CKVQueryInst::DestroyValue();
}

int32_t CKVQueryInst_FlattenSet::GetNumBridges() const {
  return static_cast<int32_t>(
      std::count_if(m_mapBridges.begin(), m_mapBridges.end(), [](const auto& rEntry) { return rEntry.second; }));
}

// ---- Updating

bool CKVQueryInst_FlattenSet::StartUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvArgs)) return false;
  m_kvOutputProxy = CKVIndexedSetProxy::Create(GetPool());
  if (!m_kvOutputProxy) {
    LogCheck("Creation of %s failed in %s", "m_kvOutputProxy");
    return false;
  }
  if (!SetOutputValue(m_kvOutputProxy.get())) {
    LogCheck("Call %s failed in %s", "SetOutputValue(m_kvOutputProxy)");
    return false;
  }
  if (!m_kvArgs->StartUpdatingAllQueryArgs(this)) {
    LogCheck("Call %s failed in %s", "m_kvArgs->StartUpdatingAllQueryArgs(this)");
    return false;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Started to update target %s %d in %s", DebugCStr(GetQueryTarget()),
         GetTargetIndex(), DebugCStr(this));
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "reserved=%d, bridges=%d", GetNumReserved(),
         static_cast<int32_t>(m_mapBridges.size()));
  return true;
}

bool CKVQueryInst_FlattenSet::StopUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvArgs)) return false;
  if (!m_kvArgs->StopUpdatingAllQueryArgs(this)) {
    LogCheck("Call %s failed in %s", "m_kvArgs->StopUpdatingAllQueryArgs(this)");
    return false;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Stopped update of target %s %d in %s", DebugCStr(GetQueryTarget()),
         GetTargetIndex(), DebugCStr(this));
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "reserved=%d, bridges=%d", GetNumReserved(),
         static_cast<int32_t>(m_mapBridges.size()));
  if (!ClearOutputValue()) {
    LogCheck("Call %s failed in %s", "ClearOutputValue()");
    return false;
  }
  m_kvOutputProxy = nullptr;
  return true;
}

bool CKVQueryInst_FlattenSet::CheckArgIndex(int32_t nArgIndex, const zt::LogSite& site) {
  if (!m_kvArgs) {
    LogCheck("%s is NULL in %s", "m_kvArgs", site);
    return false;
  }
  if (m_arrArgValues.empty()) {
    LogCheck("%s is NULL in %s", "m_arrArgValues", site);
    return false;
  }
  if (nArgIndex < 0) {
    LogCheck("%s is false in %s", "nArgIndex >= 0", site);
    return false;
  }
  if (nArgIndex >= keltor::GetNumQueryArgs(m_kvArgs.get()) ||
      nArgIndex >= static_cast<int32_t>(m_arrArgValues.size())) {
    LogCheck("%s is false in %s", "nArgIndex < m_kvArgs->GetNumQueryArgs()", site);
    return false;
  }
  return true;
}

CKeltorValue* CKVQueryInst_FlattenSet::GetArgValue(int32_t nArgIndex) {
  if (!CheckArgIndex(nArgIndex)) return nullptr;
  return m_arrArgValues[nArgIndex].get();
}

bool CKVQueryInst_FlattenSet::SetArgValue(int32_t nArgIndex, CKeltorValue* kvNewValue) {
  if (!KV_CHECK_HANDED_IN(kvNewValue)) return false;
  if (!CheckArgIndex(nArgIndex)) return false;
  KeltorValuePtr kvOldValue = m_arrArgValues[nArgIndex];
  m_arrArgValues[nArgIndex] = kvNewValue;
  if (kvOldValue && kvOldValue->Equals(kvNewValue)) return true;
  if (kvOldValue && !RemoveSetOrProxy(kvOldValue.get(), ArgKey(nArgIndex))) {
    LogCheck("Call %s failed in %s", "RemoveSetOrProxy(kvOldValue.get())");
  }
  if (CKVIndexedSetProxy* kvNewContainerProxy = AsProxy(kvNewValue)) {
    if (!kvNewContainerProxy->SetProxiedContainer(this)) {
      LogCheck("Call %s failed in %s", "kvNewContainerProxy->SetProxiedContainer(this)");
      return false;
    }
    return true;
  }
  if (IsNestedSet(kvNewValue)) return BridgeSet(kvNewValue, ArgKey(nArgIndex));
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Got invalid new input value %s in %s", DebugCStr(kvNewValue),
         DebugCStr(this));
  return false;
}

bool CKVQueryInst_FlattenSet::ClearArgValue(int32_t nArgIndex) {
  if (!CheckArgIndex(nArgIndex)) return false;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Clearing %d with %s in it", nArgIndex,
         DebugCStr(m_arrArgValues[nArgIndex].get()));
  KeltorValuePtr kvOldValue;
  kvOldValue.swap(m_arrArgValues[nArgIndex]);
  if (kvOldValue && !RemoveSetOrProxy(kvOldValue.get(), ArgKey(nArgIndex))) {
    LogCheck("Call %s failed in %s", "RemoveSetOrProxy(kvOldValue.get())");
  }
  return true;
}

// ---- Indexed container and indexed set

int32_t CKVQueryInst_FlattenSet::GetIndexUpperBoundImpl() {
  if (!KV_CHECK_NOT_NULL(m_kvOutputProxy)) return -1;
  return m_kvOutputProxy->GetIndexUpperBoundImpl();
}

bool CKVQueryInst_FlattenSet::IsValidIndexImpl(int32_t nIndex) {
  if (!KV_CHECK_NOT_NULL(m_kvOutputProxy)) return false;
  return m_kvOutputProxy->IsValidIndexImpl(nIndex);
}

KeltorValuePtr CKVQueryInst_FlattenSet::GetIndexedValueImpl(int32_t nIndex) {
  if (!KV_CHECK_NOT_NULL(m_kvOutputProxy)) return nullptr;
  return m_kvOutputProxy->GetIndexedValueImpl(nIndex);
}

int32_t CKVQueryInst_FlattenSet::GetIndexImpl(CKeltorValue* kvValue, int32_t nStart, int32_t nEnd) {
  if (!KV_CHECK_NOT_NULL(m_kvOutputProxy)) return -1;
  return m_kvOutputProxy->GetIndexImpl(kvValue, nStart, nEnd);
}

int32_t CKVQueryInst_FlattenSet::ReserveIndexImpl() {
  if (!KV_CHECK_NOT_NULL(m_kvOutputProxy)) return -1;
  return m_kvOutputProxy->ReserveIndexImpl();
}

bool CKVQueryInst_FlattenSet::ReturnReservedIndexImpl(int32_t nIndex) {
  if (!KV_CHECK_NOT_NULL(m_kvOutputProxy)) return false;
  return m_kvOutputProxy->ReturnReservedIndexImpl(nIndex);
}

int32_t CKVQueryInst_FlattenSet::AddIndexedValueImpl(CKeltorValue* kvValue) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return -1;
  if (!KV_CHECK_NOT_NULL(m_kvOutputProxy)) return -1;
  const int32_t nEmptyIndex = m_kvOutputProxy->ReserveIndexImpl();
  if (!KV_CHECK(nEmptyIndex >= 0)) return -1;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Adding value %s at index %d", DebugCStr(kvValue), nEmptyIndex);
  if (CKVIndexedSetProxy* kvContainerProxy = AsProxy(kvValue)) {
    if (!AddProxyValue(kvContainerProxy, nEmptyIndex)) {
      LogCheck("Call %s failed in %s", "AddProxyValue(kvContainerProxy.get(), nEmptyIndex)");
      return -1;
    }
  } else if (kvValue->Implements<CKeltorIndexedSetInterface>()) {
    if (!AddIndexedSetValue(kvValue, nEmptyIndex)) {
      LogCheck("Call %s failed in %s", "AddIndexedSetValue(kvValue, nEmptyIndex)");
      return -1;
    }
  } else if (!AddLeafValue(kvValue, nEmptyIndex)) {
    LogCheck("Call %s failed in %s", "AddLeafValue(kvValue, nEmptyIndex)");
    return -1;
  }
  return nEmptyIndex;
}

bool CKVQueryInst_FlattenSet::FillReservedIndexImpl(int32_t nIndex, CKeltorValue* kvValue) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Filling index %d with %s", nIndex, DebugCStr(kvValue));
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvOutputProxy)) return false;
  if (CKVIndexedSetProxy* kvContainerProxy = AsProxy(kvValue)) {
    if (!AddProxyValue(kvContainerProxy, nIndex)) {
      LogCheck("Call %s failed in %s", "AddProxyValue(kvContainerProxy.get(), nIndex)");
      return false;
    }
  } else if (kvValue->Implements<CKeltorIndexedSetInterface>()) {
    if (!AddIndexedSetValue(kvValue, nIndex)) {
      LogCheck("Call %s failed in %s", "AddIndexedSetValue(kvValue, nIndex)");
      return false;
    }
  } else if (!AddLeafValue(kvValue, nIndex)) {
    LogCheck("Call %s failed in %s", "AddLeafValue(kvValue, nIndex)");
    return false;
  }
  return true;
}

bool CKVQueryInst_FlattenSet::RemoveIndexedValueImpl(int32_t nIndex) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Removing index %d", nIndex);
  if (!KV_CHECK_NOT_NULL(m_kvOutputProxy)) return false;
  auto it = m_mapReserved.find(nIndex);
  if (it != m_mapReserved.end()) {
    KeltorValuePtr kvValue = it->second;
    if (!KV_CHECK_NOT_NULL(kvValue)) return false;
    m_mapReserved.erase(it);
    if (!m_kvOutputProxy->ReturnReservedIndexImpl(nIndex)) {
      LogCheck("Call %s failed in %s", "m_kvOutputProxy->ReturnReservedIndex(nIndex)");
      return false;
    }
    if (!RemoveSetOrProxy(kvValue.get(), nIndex)) {
      LogCheck("Call %s failed in %s", "RemoveSetOrProxy(kvValue)");
      return false;
    }
    return true;
  }
  if (!m_kvOutputProxy->RemoveIndexedValueImpl(nIndex)) {
    LogCheck("Call %s failed in %s", "m_kvOutputProxy->RemoveIndexedValue(nIndex)");
    return false;
  }
  return true;
}

bool CKVQueryInst_FlattenSet::UnfillReservedIndexImpl(int32_t nIndex) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Unfilling index %d", nIndex);
  if (!KV_CHECK_NOT_NULL(m_kvOutputProxy)) return false;
  auto it = m_mapReserved.find(nIndex);
  if (it != m_mapReserved.end()) {
    KeltorValuePtr kvValue = it->second;
    if (!KV_CHECK_NOT_NULL(kvValue)) return false;
    m_mapReserved.erase(it);
    if (!RemoveSetOrProxy(kvValue.get(), nIndex)) {
      LogCheck("Call %s failed in %s", "RemoveSetOrProxy(kvValue)");
      return false;
    }
    return true;
  }
  if (!m_kvOutputProxy->UnfillReservedIndexImpl(nIndex)) {
    LogCheck("Call %s failed in %s", "m_kvOutputProxy->UnfillReservedIndex(nIndex)");
    return false;
  }
  return true;
}

bool CKVQueryInst_FlattenSet::SetIndexedValueImpl(int32_t nIndex, CKeltorValue* kvValue) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Setting index %d value to %s", nIndex, DebugCStr(kvValue));
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvOutputProxy)) return false;
  auto it = m_mapReserved.find(nIndex);
  const bool bLeaf = it == m_mapReserved.end();
  if (!bLeaf) {
    KeltorValuePtr kvOldValue = it->second;
    if (!KV_CHECK_NOT_NULL(kvOldValue)) return false;
    m_mapReserved.erase(it);
    if (!RemoveSetOrProxy(kvOldValue.get(), nIndex)) {
      LogCheck("Call %s failed in %s", "RemoveSetOrProxy(kvOldValue)");
      return false;
    }
  }
  CKVIndexedSetProxy* kvContainerProxy = AsProxy(kvValue);
  const bool bSet = !kvContainerProxy && kvValue->Implements<CKeltorIndexedSetInterface>();
  if (kvContainerProxy || bSet) {
    if (bLeaf && !UnfillReservedIndexImpl(nIndex)) {
      LogCheck("Call %s failed in %s", "UnfillReservedIndexImpl(nIndex)");
      return false;
    }
    if (kvContainerProxy && !AddProxyValue(kvContainerProxy, nIndex)) {
      LogCheck("Call %s failed in %s", "AddProxyValue(kvContainerProxy.get(), nIndex)");
      return false;
    }
    if (bSet && !AddIndexedSetValue(kvValue, nIndex)) {
      LogCheck("Call %s failed in %s", "AddIndexedSetValue(kvValue, nIndex)");
      return false;
    }
    return true;
  }
  if (bLeaf) {
    if (!m_kvOutputProxy->SetIndexedValueImpl(nIndex, kvValue)) {
      LogCheck("Call %s failed in %s", "m_kvOutputProxy->SetIndexedValue(nIndex, kvValue)");
      return false;
    }
    return true;
  }
  if (!FillReservedIndexImpl(nIndex, kvValue)) {
    LogCheck("Call %s failed in %s", "FillReservedIndexImpl(nIndex, kvValue)");
    return false;
  }
  return true;
}

// ---- Placing received values

bool CKVQueryInst_FlattenSet::AddProxyValue(CKVIndexedSetProxy* kvContainerProxy, int32_t nIndex) {
  if (!KV_CHECK_HANDED_IN(kvContainerProxy)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvOutputProxy)) return false;
  if (!kvContainerProxy->SetProxiedContainer(this)) {
    LogCheck("Call %s failed in %s", "kvContainerProxy->SetProxiedContainer(this)");
    return false;
  }
  m_mapReserved[nIndex] = kvContainerProxy;
  return true;
}

bool CKVQueryInst_FlattenSet::AddIndexedSetValue(CKeltorValue* kvValue, int32_t nIndex) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvOutputProxy)) return false;
  if (!kvValue->Implements<CKeltorIndexedSetInterface>()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Value is not an IndexedSet.");
    return false;
  }
  // The placeholder is recorded first: the set's elements arrive from inside the bridging.
  m_mapReserved[nIndex] = kvValue;
  if (!BridgeSet(kvValue, nIndex)) {
    m_mapReserved.erase(nIndex);
    return false;
  }
  return true;
}

bool CKVQueryInst_FlattenSet::BridgeSet(CKeltorValue* kvValue, int32_t nKey) {
  if (ContainsCycle(kvValue)) {
    // Flattening it would never end; the occurrence stays recorded so that its removal balances.
    ReportOutputError("Indexed set %s contains itself and cannot be flattened in %s", DebugCStr(kvValue),
                      DebugCStr(this));
    m_mapBridges[nKey] = nullptr;
    return true;
  }
  KeltorPtr<CKVIndexedSetBridge> kvBridge = CKVIndexedSetBridge::Create(GetPool(), kvValue);
  if (!kvBridge) {
    LogCheck("Creation of %s failed in %s", "kvBridge");
    return false;
  }
  // Recorded before its elements arrive, so that a removal during the copy finds it.
  m_mapBridges[nKey] = kvBridge;
  if (!kvBridge->SetOutput(this)) {
    LogCheck("Call %s failed in %s", "kvBridge->SetOutput(this)");
    m_mapBridges.erase(nKey);
    return false;
  }
  return true;
}

bool CKVQueryInst_FlattenSet::AddLeafValue(CKeltorValue* kvValue, int32_t nReservedIndex) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvOutputProxy)) return false;
  if (!m_kvOutputProxy->FillReservedIndexImpl(nReservedIndex, kvValue)) {
    LogCheck("%s is false in %s", "m_kvOutputProxy->FillReservedIndex(nReservedIndex, kvValue)");
    return false;
  }
  return true;
}

bool CKVQueryInst_FlattenSet::RemoveSetOrProxy(CKeltorValue* kvValue, int32_t nKey) {
  if (CKVIndexedSetProxy* kvContainerProxy = AsProxy(kvValue)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Clearing proxied container on %s", DebugCStr(kvContainerProxy));
    if (!kvContainerProxy->ClearProxiedContainer()) {
      LogCheck("Call %s failed in %s", "kvContainerProxy->ClearProxiedContainer()");
      return false;
    }
    return true;
  }
  auto it = m_mapBridges.find(nKey);
  if (it == m_mapBridges.end()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Value is not a valid BridgeMap or an IndexedSetProxy.");
    return false;
  }
  KeltorPtr<CKVIndexedSetBridge> kvBridge = it->second;
  if (kvBridge) {
    // Removes every output index the bridge mapped, and through placeholders everything below.
    if (!kvBridge->ClearOutput()) {
      LogCheck("Call %s failed in %s", "kvBridge->ClearOutput()");
      return false;
    }
  }
  // Dropped only now: the bridge's removals arrive while it clears.
  m_mapBridges.erase(nKey);
  return true;
}

bool CKVQueryInst_FlattenSet::ContainsCycle(CKeltorValue* kvRoot) {
  if (!IsNestedSet(kvRoot)) return false;
  struct CFrame {
    CKeltorValue* kvSet;
    int32_t nNext;
  };
  // true while a set is on the current path, false once it has been explored.
  std::unordered_map<CKeltorValue*, bool> mapOnPath{{kvRoot, true}};
  std::vector<CFrame> vecStack{{kvRoot, 0}};
  while (!vecStack.empty()) {
    CFrame& rFrame = vecStack.back();
    CKeltorValue* kvSet = rFrame.kvSet;
    if (!kvSet->Implements<CKeltorIndexedContainerInterface>() || rFrame.nNext >= keltor::GetIndexUpperBound(kvSet)) {
      mapOnPath[kvSet] = false;
      vecStack.pop_back();
      continue;
    }
    const int32_t nIndex = rFrame.nNext++;
    if (!keltor::IsValidIndex(kvSet, nIndex)) continue;
    // Held by its set for as long as the search runs: nothing here changes a set.
    CKeltorValue* kvChild = keltor::GetIndexedValue(kvSet, nIndex).get();
    if (!IsNestedSet(kvChild)) continue;
    auto it = mapOnPath.find(kvChild);
    if (it != mapOnPath.end()) {
      if (it->second) return true;
      continue;
    }
    mapOnPath.emplace(kvChild, true);
    vecStack.push_back({kvChild, 0});
  }
  return false;
}

// ---- Evaluated once

bool CKVQueryInst_FlattenSet::ExtractValues(CKeltorValue* kvValue, CKeltorValue* kvOutput,
                                            std::vector<CKeltorValue*>& rvecPath, CKeltorValue*& rkvCycle) {
  if (!kvValue->Implements<CKeltorIndexedSetInterface>()) {
    if (!ZT_CHECK_AS(keltor::AddIndexedValue(kvOutput, kvValue) >= 0, "kvOutput->AddIndexedValue(kvValue) >= 0")) {
      return false;
    }
    return true;
  }
  if (std::find(rvecPath.begin(), rvecPath.end(), kvValue) != rvecPath.end()) {
    rkvCycle = kvValue;
    return false;
  }
  rvecPath.push_back(kvValue);
  bool bExtracted = true;
  CKeltorIterator itValue(kvValue);
  if (!ZT_CHECK_AS(itValue.IsStarted(), "itValue.IsValid()")) bExtracted = false;
  for (; bExtracted && itValue.IsValid(); itValue.Advance()) {
    KeltorValuePtr kvInputValue(itValue.GetValue());
    if (!ZT_CHECK_NOT_NULL(kvInputValue)) {
      bExtracted = false;
    } else if (!ExtractValues(kvInputValue.get(), kvOutput, rvecPath, rkvCycle)) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to recursively extract value.");
      bExtracted = false;
    }
  }
  rvecPath.pop_back();
  return bExtracted;
}

KeltorPtr<CKeltorValue> CKVQueryInst_FlattenSet::CallAsMethod(CKeltorPool* pPool, CKeltorValue*,
                                                              const CKeltorArray& rArrArgs) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK(rArrArgs.GetSize() > 0)) return pPool->CreateError("Called FlattenSet with 0 arguments.");
  KeltorPtr<CKVIndexedSet> kvOutput = CKVIndexedSet::Create(pPool);
  if (!kvOutput) {
    zt_LogCreationFailed("kvOutput");
    return nullptr;
  }
  for (int32_t nArg = 0; nArg < rArrArgs.GetSize(); ++nArg) {
    CKeltorValue* kvValue = rArrArgs[nArg].get();
    if (!ZT_CHECK_NOT_NULL(kvValue)) return nullptr;
    std::vector<CKeltorValue*> vecPath;
    CKeltorValue* kvCycle = nullptr;
    if (!ExtractValues(kvValue, kvOutput.get(), vecPath, kvCycle)) {
      // A set inside itself has no end of leaves: no partial answer stands for it.
      if (kvCycle) {
        return pPool->CreateError("Indexed set %s contains itself and cannot be flattened.", DebugCStr(kvCycle));
      }
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to extract values.");
    }
  }
  return kvOutput;
}
