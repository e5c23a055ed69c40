#include "virizorave/query/CKVQueryExpr_Map.h"

#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/containers/CKVIndexedSetBridge.h"
#include "virizorave/containers/CKVIndexedSetProxy.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/core/CKeltorIndexedSetInterface.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/objects/CKVPropList.h"

namespace {

const char* DebugCStr(const CKeltorValue* kvValue) {
  const char* sz = CKeltorValue::ToSafeDebugCStr(kvValue);
  return sz ? sz : "";
}

void LogNotImplemented(const zt::LogSite& site = zt::LogSite()) {
  ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Not implemented");
}

}  // namespace

// ---- Node

const CKeltorTypeData* CKVQueryExpr_Map::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_Map> s_typeData("QueryExpr_Map", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_Map::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExpr_Map> CKVQueryExpr_Map::Create(const CParseContext& rParseContext, CKVString* kvVarName,
                                                     CKVQueryExpr* kvInput, CKVQueryExpr* kvSubExpr) {
  CKeltorPool* pPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvVarName)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvInput)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvSubExpr)) return nullptr;
  KeltorPtr<CKVQueryExpr_Map> kvMap = pPool->CreateValue<CKVQueryExpr_Map>();
  if (!kvMap) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to allocate a keltor value.");
    return nullptr;
  }
  kvMap->m_kvVarName = kvVarName;
  kvMap->m_kvInput = kvInput;
  kvMap->m_kvSubExpr = kvSubExpr;
  kvMap->SetParseContext(rParseContext);
  return kvMap;
}

void CKVQueryExpr_Map::DestroyValue() {
  m_kvSubExpr = nullptr;
  m_kvInput = nullptr;
  m_kvVarName = nullptr;
  CKVQueryExpr::DestroyValue();
}

bool CKVQueryExpr_Map::GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) {
  if (!KV_CHECK_NOT_NULL(m_kvInput)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvSubExpr)) return false;
  rListChildren.push_back(m_kvInput);
  rListChildren.push_back(m_kvSubExpr);
  return true;
}

bool CKVQueryExpr_Map::CheckFields(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace, const zt::LogSite& site) {
  if (!kvSelf) return LogCheck("Handed in NULL %s to %s", "kvSelf", site), false;
  if (!kvVarNameSpace) return LogCheck("Handed in NULL %s to %s", "kvVarNameSpace", site), false;
  if (!m_kvInput) return LogCheck("%s is NULL in %s", "m_kvInput", site), false;
  if (!m_kvVarName) return LogCheck("%s is NULL in %s", "m_kvVarName", site), false;
  if (!m_kvSubExpr) return LogCheck("%s is NULL in %s", "m_kvSubExpr", site), false;
  return true;
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_Map::OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                                             CKeltorValue* kvVarNameSpace) {
  if (!CheckFields(kvSelf, kvVarNameSpace)) return nullptr;
  KeltorPtr<CKVQueryExpr> kvOptimizedInput = m_kvInput->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace);
  if (!KV_CHECK_NOT_NULL(kvOptimizedInput)) return nullptr;
  CKeltorPool* pPool = GetPool();
  KeltorPtr<CKVPropList> kvSubVarNameSpace = CKVPropList::Create(pPool, kvVarNameSpace);
  if (!kvSubVarNameSpace) {
    LogCheck("Creation of %s failed in %s", "kvSubVarNameSpace");
    return nullptr;
  }
  if (!kvSubVarNameSpace->SetPropValueImpl(m_kvVarName.get(), pPool->GetUnknownTypeWrapper())) {
    LogCheck("Call %s failed in %s", "kvSubVarNameSpace->SetPropValue(m_kvVarName, UnknownType())");
    return nullptr;
  }
  KeltorPtr<CKVQueryExpr> kvOptimizedSubExpr =
      m_kvSubExpr->OptimizeExpression(pOptimizer, kvSelf, kvSubVarNameSpace.get());
  if (!KV_CHECK_NOT_NULL(kvOptimizedSubExpr)) return nullptr;
  m_kvInput = kvOptimizedInput;
  m_kvSubExpr = kvOptimizedSubExpr;
  return KeltorPtr<CKVQueryExpr>(this);
}

KeltorValuePtr CKVQueryExpr_Map::AnalyzeResult(CKeltorValue* /*kvSelf*/, CKeltorValue* /*kvVarNameSpace*/) {
  CKeltorPool* pPool = GetPool();
  return CKVTypeWrapper::CreateForType(pPool, pPool->GetRegisteredType<CKVIndexedSet>());
}

bool CKVQueryExpr_Map::ToRawExprString(CZTString& rStrExpr, int32_t eType) {
  if (!KV_CHECK_NOT_NULL(m_kvInput)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvVarName)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvSubExpr)) return false;
  CZTString strInput;
  if (!m_kvInput->ToExprString(strInput, eType)) {
    LogCheck("Call %s failed in %s", "m_kvInput->ToExprString(strInput, eType)");
    return false;
  }
  CZTString strSubExpr;
  if (!m_kvSubExpr->ToExprString(strSubExpr, eType)) {
    LogCheck("Call %s failed in %s", "m_kvSubExpr->ToExprString(strSubExpr, eType)");
    return false;
  }
  rStrExpr = CZTString("map(?{") + m_kvVarName->GetChars() + ": " + strSubExpr + "}, " + strInput + ")";
  return true;
}

KeltorValuePtr CKVQueryExpr_Map::Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!CheckFields(kvSelf, kvVarNameSpace)) return nullptr;
  KeltorValuePtr kvInput = m_kvInput->Evaluate(kvSelf, kvVarNameSpace);
  if (KeltorIsFailure(kvInput)) {
    LogErrorIn("kvInput", kvInput ? SafeToDebugString(kvInput.get()).c_str() : "NULL VALUE");
    return kvInput;
  }
  if (!KV_CHECK(kvInput->Implements<CKeltorIterableInterface>()))
    return KeltorValuePtr(GetNotImplementedValue());
  CKeltorPool* pPool = GetPool();
  KeltorPtr<CKVIndexedSet> kvOutput = CKVIndexedSet::Create(pPool);
  if (!kvOutput) {
    LogCheck("Creation of %s failed in %s", "kvOutput");
    return nullptr;
  }
  CKeltorIterator itInput(kvInput);
  // An empty input has no first value, yet maps to an empty set: only an iterator that could not
  // be made is a failure.
  if (!KV_CHECK_AS(itInput.IsStarted(), "itInput.IsValid()")) return nullptr;
  for (; itInput.IsValid(); itInput.Advance()) {
    KeltorValuePtr kvInputValue(itInput.GetValue());
    if (!KV_CHECK_NOT_NULL(kvInputValue)) return nullptr;
    KeltorPtr<CKVPropList> kvLocalVarNameSpace = CKVPropList::Create(pPool, kvVarNameSpace);
    if (!kvLocalVarNameSpace) {
      LogCheck("Creation of %s failed in %s", "kvLocalVarNameSpace");
      return nullptr;
    }
    if (!kvLocalVarNameSpace->AddPropValueImpl(m_kvVarName.get(), kvInputValue.get())) {
      LogCheck("Call %s failed in %s", "kvLocalVarNameSpace->AddPropValue(m_kvVarName, kvInputValue)");
      return nullptr;
    }
    KeltorValuePtr kvOutputValue = m_kvSubExpr->Evaluate(kvSelf, kvLocalVarNameSpace.get());
    if (KeltorIsFailure(kvOutputValue)) {
      LogErrorIn("kvOutputValue", kvOutputValue ? SafeToDebugString(kvOutputValue.get()).c_str() : "NULL VALUE");
      continue;
    }
    if (kvOutput->AddIndexedValueImpl(kvOutputValue.get()) < 0) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to add value %s to output %s in %s",
             DebugCStr(kvOutputValue.get()), DebugCStr(kvOutput.get()), DebugCStr(this));
      return nullptr;
    }
  }
  return kvOutput;
}

bool CKVQueryExpr_Map::GetTreeLabel(CZTString& rStrLabel) {
  rStrLabel = "map";
  return true;
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_Map::CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                             CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  return CKVQueryExprInst_Map::Create(GetPool(), this, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
}

// ---- Child record

const CKeltorTypeData* CKVMapChildData::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVMapChildData> s_typeData("MapChildData", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVMapChildData::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVMapChildData> CKVMapChildData::Create(CKeltorPool* pPool) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  KeltorPtr<CKVMapChildData> kvInputData = pPool->CreateValue<CKVMapChildData>();
  if (!kvInputData) zt_LogCreationFailed("kvInputData");
  return kvInputData;
}

void CKVMapChildData::DestroyValue() {
  m_kvChildValue = nullptr;
  m_kvSubExprInst = nullptr;
}

// ---- Live instance

const CKeltorTypeData* CKVQueryExprInst_Map::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_Map> s_typeData("QueryExprInst_Map",
                                                              CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_Map::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) {
    zt_LogCreationFailed("kvType");
    return nullptr;
  }
  kvType->AddInterface<CKeltorIndexedContainerImpl<CKVQueryExprInst_Map>>();
  kvType->AddInterface<CKeltorIndexedSetImpl<CKVQueryExprInst_Map>>();
  return kvType;
}

KeltorPtr<CKVQueryExprInst_Map> CKVQueryExprInst_Map::Create(CKeltorPool* pPool, CKVQueryExpr_Map* kvExpr,
                                                             CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                             CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvExpr)) return nullptr;
  KeltorPtr<CKVQueryExprInst_Map> kvValue =
      NewBoundExprInst<CKVQueryExprInst_Map>(pPool, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
  if (!kvValue) return nullptr;
  kvValue->m_kvExpr = kvExpr;
  return kvValue;
}

void CKVQueryExprInst_Map::DestroyValue() {
  m_kvBridge = nullptr;
  m_kvOutputProxy = nullptr;
  m_kvChildDataIndexedSet = nullptr;
  m_kvInputValue = nullptr;
  m_kvInputExprInst = nullptr;
  CKVQueryExprInst::DestroyValue();
}

KeltorPtr<CKVQueryExpr> CKVQueryExprInst_Map::GetExpr() const { return KeltorPtr<CKVQueryExpr>(m_kvExpr); }

// L1
bool CKVQueryExprInst_Map::StartUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  CKVQueryExpr* kvInputExpr = m_kvExpr->GetInputExpr();
  if (!KV_CHECK_NOT_NULL(kvInputExpr)) return false;
  if (!kvInputExpr->StartUpdatingQueryTarget(&m_kvInputExprInst, this, -1, GetSelf(), GetVarNameSpace())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to start updating input expression %s of expression %s in %s.",
           DebugCStr(kvInputExpr), DebugCStr(m_kvExpr), DebugCStr(this));
    // The starter drops an instance whose start failed: what a delivered input built must stop.
    CleanupOutputProxy();
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Map::StopUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  CKVQueryExpr* kvInputExpr = m_kvExpr->GetInputExpr();
  if (!KV_CHECK_NOT_NULL(kvInputExpr)) return false;
  const bool bStopped = kvInputExpr->StopUpdatingQueryTarget(&m_kvInputExprInst, this, -1);
  if (!bStopped) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to stop updating input expression %s of expression %s in %s.",
           DebugCStr(kvInputExpr), DebugCStr(m_kvExpr), DebugCStr(this));
  }
  // An input that did not withdraw its value must not leave element instances running into this
  // released instance.
  if (m_kvInputValue) CleanupOutputProxy();
  return bStopped;
}

// L7
CKeltorValue* CKVQueryExprInst_Map::GetChildValue(int32_t nChildIndex) {
  if (nChildIndex == -1) return m_kvInputValue.get();
  CKVMapChildData* kvChildData = GetChildData(nChildIndex);
  if (!KV_CHECK_NOT_NULL(kvChildData)) return nullptr;
  return kvChildData->m_kvChildValue.get();
}

// L8
CKVMapChildData* CKVQueryExprInst_Map::GetChildData(int32_t nChildIndex) {
  if (!KV_CHECK_NOT_NULL(m_kvChildDataIndexedSet)) return nullptr;
  if (!m_kvChildDataIndexedSet->IsValidIndexImpl(nChildIndex)) return nullptr;
  KeltorValuePtr kvChildData = m_kvChildDataIndexedSet->GetIndexedValueImpl(nChildIndex);
  return KeltorPtrCast<CKVMapChildData>(kvChildData);
}

// L2
bool CKVQueryExprInst_Map::SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (nChildIndex == -1) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Input child set to %s in %s", DebugCStr(kvValue), DebugCStr(this));
    if (m_kvInputValue && m_kvInputValue->Equals(kvValue)) return true;
    CleanupOutputProxy();
    if (!InitOutputProxy(kvValue)) {
      LogCheck("Call %s failed in %s", "InitOutputProxy(kvValue)");
      return false;
    }
    return true;
  }
  CKVMapChildData* kvChildData = GetChildData(nChildIndex);
  if (!KV_CHECK_NOT_NULL(m_kvOutputProxy)) return false;
  if (!KV_CHECK_NOT_NULL(kvChildData)) return false;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Output child %d set to %s in %s", nChildIndex, DebugCStr(kvValue),
         DebugCStr(this));
  const bool bHadValue = kvChildData->m_kvChildValue != nullptr;
  kvChildData->m_kvChildValue = kvValue;
  if (!bHadValue) {
    if (!m_kvOutputProxy->FillReservedIndexImpl(nChildIndex, kvValue)) {
      LogCheck("Call %s failed in %s", "m_kvOutputProxy->FillReservedIndex(nChildIndex, kvValue)");
      return false;
    }
    return true;
  }
  if (!m_kvOutputProxy->SetIndexedValueImpl(nChildIndex, kvValue)) {
    LogCheck("Call %s failed in %s", "m_kvOutputProxy->SetIndexedValue(nChildIndex, kvValue)");
    return false;
  }
  return true;
}

// L2a
bool CKVQueryExprInst_Map::InitOutputProxy(CKeltorValue* kvValue) {
  if (!kvValue) {
    LogCheck("Handed in NULL %s to %s", "kvInput");
    return false;
  }
  if (!KV_CHECK_AS(m_kvInputValue == nullptr, "m_kvInputValue == 0")) return false;
  if (!KV_CHECK_AS(m_kvOutputProxy == nullptr, "m_kvOutputProxy == 0")) return false;
  if (!KV_CHECK_AS(m_kvBridge == nullptr, "m_kvBridge == 0")) return false;
  CKeltorPool* pPool = GetPool();
  m_kvInputValue = kvValue;
  m_kvChildDataIndexedSet = CKVIndexedSet::Create(pPool);
  if (!m_kvChildDataIndexedSet) {
    LogCheck("Creation of %s failed in %s", "m_kvChildDataIndexedSet");
    return false;
  }
  if (auto* kvInputProxy = KeltorCast<CKVIndexedSetProxy>(kvValue)) {
    if (!kvInputProxy->SetProxiedContainer(this)) {
      LogCheck("Call %s failed in %s", "kvInputProxy->SetProxiedContainer(this)");
      return false;
    }
  } else if (kvValue->Implements<CKeltorIndexedSetInterface>()) {
    m_kvBridge = CKVIndexedSetBridge::Create(pPool, kvValue);
    if (!m_kvBridge) {
      LogCheck("Creation of %s failed in %s", "m_kvBridge");
      return false;
    }
  } else {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Invalid input %s in %s.  Must implement indexed set interface.",
           DebugCStr(kvValue), DebugCStr(this));
    return false;
  }
  m_kvOutputProxy = CKVIndexedSetProxy::Create(pPool);
  if (!m_kvOutputProxy) {
    LogCheck("Creation of %s failed in %s", "m_kvOutputProxy");
    return false;
  }
  if (!SetOutputValue(m_kvOutputProxy.get())) {
    LogCheck("Call %s failed in %s", "SetOutputValue(m_kvOutputProxy)");
    return false;
  }
  if (m_kvBridge && !m_kvBridge->SetOutput(this)) {
    LogCheck("Call %s failed in %s", "m_kvBridge->SetOutput(this)");
    return false;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Initialized output proxy for %s", DebugCStr(this));
  return true;
}

// L2b
bool CKVQueryExprInst_Map::ClearChildValue(int32_t nChildIndex) {
  if (nChildIndex == -1) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Input child cleared in %s", DebugCStr(this));
    CleanupOutputProxy();
    return true;
  }
  CKVMapChildData* kvChildData = GetChildData(nChildIndex);
  if (!KV_CHECK_NOT_NULL(m_kvOutputProxy)) return false;
  if (!KV_CHECK_NOT_NULL(kvChildData)) return false;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Output child %d cleared in %s", nChildIndex, DebugCStr(this));
  KeltorValuePtr kvOldValue;
  kvOldValue.swap(kvChildData->m_kvChildValue);
  if (kvOldValue && !m_kvOutputProxy->UnfillReservedIndexImpl(nChildIndex)) {
    LogCheck("Call %s failed in %s", "m_kvOutputProxy->UnfillReservedIndex(nChildIndex)");
    return false;
  }
  return true;
}

void CKVQueryExprInst_Map::RemoveLeftoverChildren() {
  if (!m_kvChildDataIndexedSet || !m_kvOutputProxy) return;
  for (int32_t i = 0; i < m_kvChildDataIndexedSet->GetIndexUpperBoundImpl(); ++i) {
    if (!m_kvChildDataIndexedSet->IsValidIndexImpl(i)) continue;
    if (!RemoveIndexedValueImpl(i)) LogCheck("Call %s failed in %s", "RemoveIndexedValue(nIndex)");
  }
}

// L2c
bool CKVQueryExprInst_Map::CleanupOutputProxy() {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "About to clean up output proxy for %s", DebugCStr(this));
  // Held for the steps below: the bridge's and the children's calls reach this instance again.
  KeltorPtr<CKVQueryExprInst_Map> kvThis(this);
  if (m_kvBridge) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Clearing bridge output in %s", DebugCStr(this));
    if (!m_kvBridge->ClearOutput()) LogCheck("Call %s failed in %s", "m_kvBridge->ClearOutput()");
  }
  // Elements a producer left in its proxy (or that a failed step left behind) are stopped here:
  // dropped with the record set, they would go on writing into this instance.
  RemoveLeftoverChildren();
  if (m_kvOutputProxy) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Clearing output value in %s", DebugCStr(this));
    if (!ClearOutputValue()) LogCheck("Call %s failed in %s", "ClearOutputValue()");
  }
  if (auto* kvInputProxy = KeltorCast<CKVIndexedSetProxy>(m_kvInputValue.get())) {
    if (kvInputProxy->GetProxiedContainer() == this && !kvInputProxy->ClearProxiedContainer())
      LogCheck("Call %s failed in %s", "kvInputProxy->ClearProxiedContainer()");
  }
  m_kvOutputProxy = nullptr;
  m_kvChildDataIndexedSet = nullptr;
  m_kvBridge = nullptr;
  m_kvInputValue = nullptr;
  return true;
}

// L3
int32_t CKVQueryExprInst_Map::AddIndexedValueImpl(CKeltorValue* kvValue) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return -1;
  const int32_t nChildIndex = ReserveChildIndex();
  if (!KV_CHECK(nChildIndex >= 0)) return -1;
  if (!StartUpdatingSubExpr(nChildIndex, kvValue)) {
    LogCheck("Call %s failed in %s", "StartUpdatingSubExpr(nChildIndex, kvValue)");
    // The caller sees only -1 and will never give the index back: release what was made for it.
    if (GetChildData(nChildIndex) && !StopUpdatingSubExpr(nChildIndex)) return -1;
    ReturnReservedChildIndex(nChildIndex);
    return -1;
  }
  return nChildIndex;
}

int32_t CKVQueryExprInst_Map::ReserveChildIndex() {
  if (!KV_CHECK_NOT_NULL(m_kvOutputProxy)) return -1;
  return m_kvOutputProxy->ReserveIndexImpl();
}

bool CKVQueryExprInst_Map::ReturnReservedChildIndex(int32_t nIndex) {
  if (!KV_CHECK_NOT_NULL(m_kvOutputProxy)) return false;
  return m_kvOutputProxy->ReturnReservedIndexImpl(nIndex);
}

// L4
bool CKVQueryExprInst_Map::StartUpdatingSubExpr(int32_t nChildIndex, CKeltorValue* kvValue) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvOutputProxy)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvChildDataIndexedSet)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  CKVString* kvVarName = m_kvExpr->GetVarName();
  if (!KV_CHECK_NOT_NULL(kvVarName)) return false;
  CKVQueryExpr* kvSubExpr = m_kvExpr->GetSubExpr();
  if (!KV_CHECK_NOT_NULL(kvSubExpr)) return false;
  KeltorPtr<CKVPropList> kvVarNameSpace = CKVPropList::Create(GetPool(), GetVarNameSpace());
  if (!kvVarNameSpace) {
    LogCheck("Creation of %s failed in %s", "kvVarNameSpace");
    return false;
  }
  if (!kvVarNameSpace->AddPropValueImpl(kvVarName, kvValue)) {
    LogCheck("Call %s failed in %s", "kvVarNameSpace->AddPropValue(kvVarName, kvValue)");
    return false;
  }
  KeltorPtr<CKVMapChildData> kvChildData = CKVMapChildData::Create(GetPool());
  if (!kvChildData) {
    LogCheck("Creation of %s failed in %s", "kvChildData");
    return false;
  }
  // Stored before the child starts: its first value, usually delivered while it starts, must
  // find the record.
  if (!m_kvChildDataIndexedSet->SetIndexedValueImpl(nChildIndex, kvChildData.get())) {
    LogCheck("Call %s failed in %s", "m_kvChildDataIndexedSet->SetIndexedValue(nChildIndex, kvChildData)");
    return false;
  }
  if (!kvSubExpr->StartUpdatingQueryTarget(&kvChildData->m_kvSubExprInst, this, nChildIndex, GetSelf(),
                                           kvVarNameSpace.get())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to start updating sub expression %s of expression %s with index %d in %s.",
           DebugCStr(kvSubExpr), DebugCStr(m_kvExpr), nChildIndex, DebugCStr(this));
    return false;
  }
  return true;
}

// L5
bool CKVQueryExprInst_Map::RemoveIndexedValueImpl(int32_t nIndex) {
  if (!StopUpdatingSubExpr(nIndex)) {
    LogCheck("Call %s failed in %s", "StopUpdatingSubExpr(nIndex)");
    return false;
  }
  if (!ReturnReservedChildIndex(nIndex)) {
    LogCheck("Call %s failed in %s", "ReturnReservedChildIndex(nIndex)");
    return false;
  }
  return true;
}

// L5a
bool CKVQueryExprInst_Map::StopUpdatingSubExpr(int32_t nChildIndex) {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvOutputProxy)) return false;
  if (!KV_CHECK_AS(m_kvChildDataIndexedSet != nullptr, "m_kvChildDataIndexedSet")) return false;
  if (!KV_CHECK_AS(m_kvChildDataIndexedSet->IsValidIndexImpl(nChildIndex),
                   "m_kvChildDataIndexedSet->IsValidIndex(nChildIndex)"))
    return false;
  CKVQueryExpr* kvSubExpr = m_kvExpr->GetSubExpr();
  if (!KV_CHECK_NOT_NULL(kvSubExpr)) return false;
  // Held across the stop: the record set may be dropped by calls the stop makes.
  KeltorPtr<CKVIndexedSet> kvChildDataIndexedSet = m_kvChildDataIndexedSet;
  KeltorPtr<CKVMapChildData> kvChildData(GetChildData(nChildIndex));
  if (!KV_CHECK_NOT_NULL(kvChildData)) return false;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Stopping updating of child %d in %s", nChildIndex, DebugCStr(this));
  // A child whose start failed has no instance; its record still goes.
  if (kvChildData->m_kvSubExprInst &&
      !kvSubExpr->StopUpdatingQueryTarget(&kvChildData->m_kvSubExprInst, this, nChildIndex)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to stop updating sub expression %s of expression %s with index %d in %s.",
           DebugCStr(kvSubExpr), DebugCStr(m_kvExpr), nChildIndex, DebugCStr(this));
    return false;
  }
  // A child that did not withdraw its value leaves its output index filled.
  if (kvChildData->m_kvChildValue && !ClearChildValue(nChildIndex)) return false;
  if (!kvChildDataIndexedSet->RemoveIndexedValueImpl(nChildIndex)) {
    LogCheck("Call %s failed in %s", "m_kvChildDataIndexedSet->RemoveIndexedValue(nChildIndex)");
    return false;
  }
  return true;
}

// L6
bool CKVQueryExprInst_Map::SetIndexedValueImpl(int32_t nIndex, CKeltorValue* kvValue) {
  CKVMapChildData* kvChildData = GetChildData(nIndex);
  if (!KV_CHECK_NOT_NULL(kvChildData)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  CKVString* kvVarName = m_kvExpr->GetVarName();
  if (!KV_CHECK_NOT_NULL(kvVarName)) return false;
  if (!kvChildData->m_kvSubExprInst) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Input value %d changed to %s, but there was no expression inst for it in %s",
           nIndex, DebugCStr(kvValue), DebugCStr(this));
    return true;
  }
  CKeltorValue* kvVarNameSpace = kvChildData->m_kvSubExprInst->GetVarNameSpace();
  if (!KV_CHECK_NOT_NULL(kvVarNameSpace)) return false;
  if (!keltor::SetPropValue(kvVarNameSpace, kvVarName, kvValue)) {
    LogCheck("Call %s failed in %s", "kvVarNameSpace->SetPropValue(kvVarName, kvValue)");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Map::IsValidIndexImpl(int32_t nIndex) {
  if (!KV_CHECK_NOT_NULL(m_kvOutputProxy)) return false;
  return m_kvOutputProxy->IsValidIndexImpl(nIndex);
}

int32_t CKVQueryExprInst_Map::GetIndexUpperBoundImpl() {
  LogNotImplemented();
  return -1;
}

KeltorValuePtr CKVQueryExprInst_Map::GetIndexedValueImpl(int32_t /*nIndex*/) {
  LogNotImplemented();
  return nullptr;
}

int32_t CKVQueryExprInst_Map::GetIndexImpl(CKeltorValue* /*kvValue*/, int32_t /*nStart*/, int32_t /*nEnd*/) {
  LogNotImplemented();
  return -1;
}

// L9
void CKVQueryExprInst_Map::WalkQueryTreeChildren(CQueryTreeWalker& rWalker) {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return;
  CKVQueryExpr* kvInputExpr = m_kvExpr->GetInputExpr();
  if (!KV_CHECK_NOT_NULL(kvInputExpr)) return;
  CKVString* kvVarName = m_kvExpr->GetVarName();
  if (!KV_CHECK_NOT_NULL(kvVarName)) return;
  CKVQueryExpr* kvSubExpr = m_kvExpr->GetSubExpr();
  if (!KV_CHECK_NOT_NULL(kvSubExpr)) return;
  int32_t nLast = -1;
  if (m_kvChildDataIndexedSet) {
    for (int32_t i = m_kvChildDataIndexedSet->GetIndexUpperBoundImpl() - 1; i >= 0 && nLast < 0; --i)
      if (m_kvChildDataIndexedSet->IsValidIndexImpl(i)) nLast = i;
  }
  kvInputExpr->WalkQueryTree(rWalker, m_kvInputExprInst.get(), GetSelf(), GetVarNameSpace(), "input",
                             nLast == -1 ? CQueryTreeWalker::FLAG_LAST_CHILD : 0);
  for (int32_t i = 0; i <= nLast; ++i) {
    if (!m_kvChildDataIndexedSet || !m_kvChildDataIndexedSet->IsValidIndexImpl(i)) continue;
    CKVMapChildData* kvChildData = GetChildData(i);
    if (!KV_CHECK_NOT_NULL(kvChildData)) continue;
    KeltorPtr<CKVPropList> kvInnerVarNameSpace = CKVPropList::Create(GetPool(), GetVarNameSpace());
    if (!kvInnerVarNameSpace) {
      LogCheck("Creation of %s failed in %s", "kvInnerVarNameSpace");
      continue;
    }
    if (!kvInnerVarNameSpace->AddPropValueImpl(kvVarName, GetNullValue())) {
      LogCheck("Call %s failed in %s", "kvInnerVarNameSpace->AddPropValue(kvVarName, Null())");
      continue;
    }
    const CZTString strLabel = StringPrintf("child %d", i);
    kvSubExpr->WalkQueryTree(rWalker, kvChildData->m_kvSubExprInst.get(), GetSelf(), kvInnerVarNameSpace.get(),
                             strLabel.c_str(), i == nLast ? CQueryTreeWalker::FLAG_LAST_CHILD : 0);
  }
}
