#include "virizorave/query/CKVQueryExpr_Filter.h"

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
#include "virizorave/query/CKVQueryExprKOTKeyed.h"
#include "virizorave/values/CKVBool.h"

namespace {

const char* DebugCStr(const CKeltorValue* kvValue) {
  const char* sz = CKeltorValue::ToSafeDebugCStr(kvValue);
  return sz ? sz : "";
}

}  // namespace

// ---- Node

const CKeltorTypeData* CKVQueryExpr_Filter::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_Filter> s_typeData("QueryExpr_Filter", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_Filter::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExpr_Filter> CKVQueryExpr_Filter::Create(const CParseContext& rParseContext, CKVQueryExpr* kvFromExpr,
                                                           CKVString* kvVarName, CKVQueryExpr* kvWhereExpr) {
  CKeltorPool* pPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvFromExpr)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvVarName)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvWhereExpr)) return nullptr;
  KeltorPtr<CKVQueryExpr_Filter> kvValue = pPool->CreateValue<CKVQueryExpr_Filter>();
  if (!kvValue) {
    zt_LogCreationFailed("kvValue");
    return nullptr;
  }
  kvValue->m_kvFromExpr = kvFromExpr;
  kvValue->m_kvVarName = kvVarName;
  kvValue->m_kvWhereExpr = kvWhereExpr;
  kvValue->SetParseContext(rParseContext);
  return kvValue;
}

void CKVQueryExpr_Filter::DestroyValue() {
  m_kvWhereExpr = nullptr;
  m_kvVarName = nullptr;
  m_kvFromExpr = nullptr;
  CKVQueryExpr::DestroyValue();
}

bool CKVQueryExpr_Filter::GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) {
  if (!KV_CHECK_NOT_NULL(m_kvFromExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvWhereExpr)) return false;
  rListChildren.push_back(m_kvFromExpr);
  rListChildren.push_back(m_kvWhereExpr);
  return true;
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_Filter::OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                                                CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvFromExpr)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvVarName)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvWhereExpr)) return nullptr;
  KeltorPtr<CKVQueryExpr> kvOptimizedFromExpr = m_kvFromExpr->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace);
  if (!KV_CHECK_NOT_NULL(kvOptimizedFromExpr)) return nullptr;
  // The condition is analysed with its variable known to exist but not what it holds.
  KeltorPtr<CKVPropList> kvWhereVarNameSpace = CKVPropList::Create(GetPool(), kvVarNameSpace);
  if (!kvWhereVarNameSpace) {
    LogCheck("Creation of %s failed in %s", "kvWhereVarNameSpace");
    return nullptr;
  }
  if (!kvWhereVarNameSpace->SetPropValueImpl(m_kvVarName.get(), GetPool()->GetUnknownTypeWrapper())) {
    LogCheck("Call %s failed in %s", "kvWhereVarNameSpace->SetPropValue(m_kvVarName, UnknownType())");
    return nullptr;
  }
  KeltorPtr<CKVQueryExpr> kvOptimizedWhereExpr =
      m_kvWhereExpr->OptimizeExpression(pOptimizer, kvSelf, kvWhereVarNameSpace.get());
  if (!KV_CHECK_NOT_NULL(kvOptimizedWhereExpr)) return nullptr;
  m_kvFromExpr = kvOptimizedFromExpr;
  m_kvWhereExpr = kvOptimizedWhereExpr;
  return CKVQueryExprKOTKeyed::OptimizeToKeyed(this, false, pOptimizer, kvSelf, kvVarNameSpace, m_kvFromExpr.get(),
                                               m_kvVarName.get(), m_kvWhereExpr.get());
}

KeltorValuePtr CKVQueryExpr_Filter::AnalyzeResult(CKeltorValue*, CKeltorValue*) {
  return CKVTypeWrapper::CreateForType(GetPool(), GetPool()->GetRegisteredType<CKVIndexedSet>());
}

bool CKVQueryExpr_Filter::ToRawExprString(CZTString& rStrExpr, int32_t eType) {
  if (!KV_CHECK_NOT_NULL(m_kvFromExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvVarName)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvWhereExpr)) return false;
  CZTString strFrom, strWhereExpr;
  if (!m_kvFromExpr->ToExprString(strFrom, eType)) {
    LogCheck("Call %s failed in %s", "m_kvFromExpr->ToExprString(strFrom, eType)");
    return false;
  }
  if (!m_kvWhereExpr->ToExprString(strWhereExpr, eType)) {
    LogCheck("Call %s failed in %s", "m_kvWhereExpr->ToExprString(strWhereExpr, eType)");
    return false;
  }
  rStrExpr = CZTString("filter(?{") + m_kvVarName->GetChars() + ": " + strWhereExpr + "}, " + strFrom + ")";
  return true;
}

KeltorValuePtr CKVQueryExpr_Filter::Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvFromExpr)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvVarName)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvWhereExpr)) return nullptr;
  KeltorValuePtr kvInput = m_kvFromExpr->Evaluate(kvSelf, kvVarNameSpace);
  if (KeltorIsFailure(kvInput)) {
    LogErrorIn("kvInput", SafeToDebugString(kvInput.get()).c_str());
    return kvInput;
  }
  if (!KV_CHECK_AS(kvInput->Implements<CKeltorIterableInterface>(), "kvInput->Implements<CKeltorIterableInterface>()"))
    return CKVError::CreateF(GetPool(), "%s is not iterable as input to %s", DebugCStr(kvInput.get()), DebugCStr(this));
  KeltorPtr<CKVIndexedSet> kvOutput = CKVIndexedSet::Create(GetPool());
  if (!kvOutput) {
    LogCheck("Creation of %s failed in %s", "kvOutput");
    return nullptr;
  }
  CKeltorIterator itInput(kvInput);
  // An empty input has no valid first value and still filters to an empty set.
  if (!KV_CHECK_AS(itInput.IsStarted(), "itInput.IsValid()")) return nullptr;
  for (; itInput.IsValid(); itInput.Advance()) {
    KeltorValuePtr kvInputValue(itInput.GetValue());
    if (!KV_CHECK_NOT_NULL(kvInputValue)) return nullptr;
    KeltorPtr<CKVPropList> kvLocalVarNameSpace = CKVPropList::Create(GetPool(), kvVarNameSpace);
    if (!kvLocalVarNameSpace) {
      LogCheck("Creation of %s failed in %s", "kvLocalVarNameSpace");
      return nullptr;
    }
    if (!kvLocalVarNameSpace->AddPropValueImpl(m_kvVarName.get(), kvInputValue.get())) {
      LogCheck("Call %s failed in %s", "kvLocalVarNameSpace->AddPropValue(m_kvVarName, kvInputValue)");
      return nullptr;
    }
    KeltorValuePtr kvCondition = m_kvWhereExpr->Evaluate(kvSelf, kvLocalVarNameSpace.get());
    if (KeltorIsFailure(kvCondition)) {
      LogErrorIn("kvCondition", SafeToDebugString(kvCondition.get()).c_str());
      continue;
    }
    KeltorPtr<CKVBool> kvBool = kvCondition->ToBoolValue();
    if (!kvBool || !kvBool->GetValue()) continue;
    if (kvOutput->AddIndexedValueImpl(kvInputValue.get()) < 0) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to add value %s to output %s in %s",
             DebugCStr(kvInputValue.get()), DebugCStr(kvOutput.get()), DebugCStr(this));
      return nullptr;
    }
  }
  return kvOutput;
}

bool CKVQueryExpr_Filter::GetTreeLabel(CZTString& rStrLabel) {
  rStrLabel = "filter";
  return true;
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_Filter::CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                                CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  return CKVQueryExprInst_Filter::Create(GetPool(), this, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
}

// ---- Element record

const CKeltorTypeData* CKVFilterInputData::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVFilterInputData> s_typeData("FilterInputData", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVFilterInputData::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVFilterInputData> CKVFilterInputData::Create(CKeltorPool* pPool, CKeltorValue* kvInputValue) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvInputValue)) return nullptr;
  KeltorPtr<CKVFilterInputData> kvInputData = pPool->CreateValue<CKVFilterInputData>();
  if (!kvInputData) {
    zt_LogCreationFailed("kvInputData");
    return nullptr;
  }
  kvInputData->m_kvValue = kvInputValue;
  return kvInputData;
}

void CKVFilterInputData::DestroyValue() {
  m_kvWhereResult = nullptr;
  m_kvWhereChild = nullptr;
  m_kvValue = nullptr;
}

// ---- Live instance

const CKeltorTypeData* CKVQueryExprInst_Filter::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_Filter> s_typeData("QueryExprInst_Filter",
                                                                 CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_Filter::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) {
    zt_LogCreationFailed("kvType");
    return nullptr;
  }
  kvType->AddInterface<CKeltorIndexedContainerImpl<CKVQueryExprInst_Filter>>();
  kvType->AddInterface<CKeltorIndexedSetImpl<CKVQueryExprInst_Filter>>();
  return kvType;
}

KeltorPtr<CKVQueryExprInst_Filter> CKVQueryExprInst_Filter::Create(CKeltorPool* pPool, CKVQueryExpr_Filter* kvExpr,
                                                                   CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                                   CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvExpr)) return nullptr;
  KeltorPtr<CKVQueryExprInst_Filter> kvValue =
      NewBoundExprInst<CKVQueryExprInst_Filter>(pPool, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
  if (!kvValue) return nullptr;
  kvValue->m_kvExpr = kvExpr;
  return kvValue;
}

void CKVQueryExprInst_Filter::DestroyValue() {
  m_kvBridge = nullptr;
  m_kvOutputProxy = nullptr;
  m_kvInputDataIndexedSet = nullptr;
  m_kvInputValue = nullptr;
  m_kvFromChild = nullptr;
  CKVQueryExprInst::DestroyValue();
}

KeltorPtr<CKVQueryExpr> CKVQueryExprInst_Filter::GetExpr() const { return KeltorPtr<CKVQueryExpr>(m_kvExpr); }

bool CKVQueryExprInst_Filter::StartUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  KeltorPtr<CKVQueryExpr> kvFromExpr = m_kvExpr->GetFromExpr();
  if (!KV_CHECK_NOT_NULL(kvFromExpr)) return false;
  if (!kvFromExpr->StartUpdatingQueryTarget(&m_kvFromChild, this, -1, GetSelf(), GetVarNameSpace())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to start updating from expression %s of expression %s in %s.",
           DebugCStr(kvFromExpr.get()), DebugCStr(m_kvExpr), DebugCStr(this));
    // An input adopted before the start failed must not keep conditions running.
    if (m_kvInputValue) CleanupOutputProxy();
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Filter::StopUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  KeltorPtr<CKVQueryExpr> kvFromExpr = m_kvExpr->GetFromExpr();
  if (!KV_CHECK_NOT_NULL(kvFromExpr)) return false;
  if (!kvFromExpr->StopUpdatingQueryTarget(&m_kvFromChild, this, -1)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to stop updating from expression %s of expression %s in %s.",
           DebugCStr(kvFromExpr.get()), DebugCStr(m_kvExpr), DebugCStr(this));
    return false;
  }
  return true;
}

CKVFilterInputData* CKVQueryExprInst_Filter::GetInputData(int32_t nChildIndex) {
  if (!KV_CHECK_NOT_NULL(m_kvInputDataIndexedSet)) return nullptr;
  if (!m_kvInputDataIndexedSet->IsValidIndexImpl(nChildIndex)) return nullptr;
  return KeltorCast<CKVFilterInputData>(m_kvInputDataIndexedSet->GetIndexedValueImpl(nChildIndex).get());
}

CKeltorValue* CKVQueryExprInst_Filter::GetChildValue(int32_t nChildIndex) {
  if (nChildIndex == -1) return m_kvInputValue.get();
  CKVFilterInputData* kvInputData = GetInputData(nChildIndex);
  if (!KV_CHECK_NOT_NULL(kvInputData)) return nullptr;
  return kvInputData->GetValue();
}

bool CKVQueryExprInst_Filter::SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (nChildIndex == -1) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Input child set to %s in %s", DebugCStr(kvValue), DebugCStr(this));
    if (m_kvInputValue && m_kvInputValue->Equals(kvValue)) return true;
    if (!CleanupOutputProxy()) {
      LogCheck("Call %s failed in %s", "CleanupOutputProxy()");
      return false;
    }
    if (!InitOutputProxy(kvValue)) {
      LogCheck("Call %s failed in %s", "InitOutputProxy(kvValue)");
      return false;
    }
    return true;
  }
  // Held: the output's reports may reach code that drops this element.
  KeltorPtr<CKVFilterInputData> kvInputData(GetInputData(nChildIndex));
  if (!KV_CHECK_NOT_NULL(kvInputData)) return false;
  KeltorPtr<CKVIndexedSetProxy> kvOutputProxy = m_kvOutputProxy;
  if (!KV_CHECK_NOT_NULL_AS(kvOutputProxy, "m_kvOutputProxy")) return false;
  kvInputData->SetWhereResult(kvValue);
  bool bResult = false;
  if (KeltorPtr<CKVBool> kvBool = kvValue->ToBoolValue()) {
    bResult = kvBool->GetValue();
  } else {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Couldn't convert %s to a bool value", DebugCStr(kvValue));
  }
  const int32_t nOldOutputIndex = kvInputData->GetOutputIndex();
  if (bResult && nOldOutputIndex < 0) {
    KeltorValuePtr kvInputValue(kvInputData->GetValue());
    if (!KV_CHECK_NOT_NULL(kvInputValue)) return false;
    const int32_t nOutputIndex = kvOutputProxy->AddIndexedValueImpl(kvInputValue.get());
    if (!KV_CHECK(nOutputIndex >= 0)) return false;
    kvInputData->SetOutputIndex(nOutputIndex);
  } else if (!bResult && nOldOutputIndex >= 0) {
    kvInputData->SetOutputIndex(-1);
    if (!kvOutputProxy->RemoveIndexedValueImpl(nOldOutputIndex)) {
      LogCheck("Call %s failed in %s", "m_kvOutputProxy->RemoveIndexedValue(nOutputIndex)");
      return false;
    }
  }
  return true;
}

bool CKVQueryExprInst_Filter::ClearChildValue(int32_t nChildIndex) {
  if (nChildIndex == -1) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "From child cleared in %s", DebugCStr(this));
    if (!CleanupOutputProxy()) {
      LogCheck("Call %s failed in %s", "CleanupOutputProxy()");
      return false;
    }
    return true;
  }
  KeltorPtr<CKVFilterInputData> kvInputData(GetInputData(nChildIndex));
  if (!KV_CHECK_NOT_NULL(kvInputData)) return false;
  KeltorPtr<CKVIndexedSetProxy> kvOutputProxy = m_kvOutputProxy;
  if (!KV_CHECK_NOT_NULL_AS(kvOutputProxy, "m_kvOutputProxy")) return false;
  kvInputData->SetWhereResult(nullptr);
  const int32_t nOutputIndex = kvInputData->GetOutputIndex();
  if (nOutputIndex >= 0) {
    kvInputData->SetOutputIndex(-1);
    if (!kvOutputProxy->RemoveIndexedValueImpl(nOutputIndex)) {
      LogCheck("Call %s failed in %s", "m_kvOutputProxy->RemoveIndexedValue(nOutputIndex)");
      return false;
    }
  }
  return true;
}

bool CKVQueryExprInst_Filter::InitOutputProxy(CKeltorValue* kvInput) {
  if (!KV_CHECK_HANDED_IN(kvInput)) return false;
  if (!KV_CHECK_AS(m_kvInputValue == nullptr, "m_kvInputValue == 0")) return false;
  if (!KV_CHECK_AS(m_kvInputDataIndexedSet == nullptr, "m_kvInputDataIndexedSet == 0")) return false;
  if (!KV_CHECK_AS(m_kvOutputProxy == nullptr, "m_kvOutputProxy == 0")) return false;
  if (!KV_CHECK_AS(m_kvBridge == nullptr, "m_kvBridge == 0")) return false;
  m_kvInputValue = kvInput;
  auto* kvInputProxy = KeltorCast<CKVIndexedSetProxy>(kvInput);
  if (kvInputProxy) {
    if (!kvInputProxy->SetProxiedContainer(this)) {
      LogCheck("Call %s failed in %s", "kvInputProxy->SetProxiedContainer(this)");
      return false;
    }
  } else {
    if (!kvInput->Implements<CKeltorIndexedSetInterface>()) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Invalid input %s in %s.  Must implement indexed set interface.",
             DebugCStr(kvInput), DebugCStr(this));
      return false;
    }
    m_kvBridge = CKVIndexedSetBridge::Create(GetPool(), kvInput);
    if (!m_kvBridge) {
      LogCheck("Creation of %s failed in %s", "m_kvBridge");
      return false;
    }
  }
  m_kvInputDataIndexedSet = CKVIndexedSet::Create(GetPool());
  if (!m_kvInputDataIndexedSet) {
    LogCheck("Creation of %s failed in %s", "m_kvInputDataIndexedSet");
    return false;
  }
  m_kvOutputProxy = CKVIndexedSetProxy::Create(GetPool());
  if (!m_kvOutputProxy) {
    LogCheck("Creation of %s failed in %s", "m_kvOutputProxy");
    return false;
  }
  if (!SetOutputValue(m_kvOutputProxy.get())) {
    LogCheck("Call %s failed in %s", "SetOutputValue(m_kvOutputProxy)");
    return false;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Initialized output proxy for %s", DebugCStr(this));
  if (m_kvBridge) {
    KeltorPtr<CKVIndexedSetBridge> kvBridge = m_kvBridge;
    if (!kvBridge->SetOutput(this)) {
      LogCheck("Call %s failed in %s", "m_kvBridge->SetOutput(this)");
      return false;
    }
  }
  return true;
}

bool CKVQueryExprInst_Filter::CleanupOutputProxy() {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "About to clean up output proxy for %s", DebugCStr(this));
  // Held to the end: the removals below reach code that may adopt or drop inputs.
  KeltorPtr<CKVIndexedSetBridge> kvBridge = m_kvBridge;
  KeltorPtr<CKeltorValue> kvInput = m_kvInputValue;
  if (kvBridge && kvBridge->GetOutput() && !kvBridge->ClearOutput())
    LogCheck("Call %s failed in %s", "m_kvBridge->ClearOutput()");
  // Conditions of elements nobody removed (a proxied input hands none back) must stop before their
  // records go: released while running they would go on listening to their name spaces.
  if (KeltorPtr<CKVIndexedSet> kvInputData = m_kvInputDataIndexedSet) {
    for (int32_t i = kvInputData->GetIndexUpperBoundImpl() - 1; i >= 0; --i) {
      if (!kvInputData->IsValidIndexImpl(i)) continue;
      if (!StopUpdatingWhereExpr(i)) LogCheck("Call %s failed in %s", "StopUpdatingWhereExpr(nIndex)");
    }
  }
  if (m_kvOutputProxy && !ClearOutputValue()) LogCheck("Call %s failed in %s", "ClearOutputValue()");
  auto* kvInputProxy = KeltorCast<CKVIndexedSetProxy>(kvInput.get());
  if (kvInputProxy && kvInputProxy->GetProxiedContainer() == this && !kvInputProxy->ClearProxiedContainer())
    LogCheck("Call %s failed in %s", "kvInputProxy->ClearProxiedContainer()");
  m_kvBridge = nullptr;
  m_kvOutputProxy = nullptr;
  m_kvInputDataIndexedSet = nullptr;
  m_kvInputValue = nullptr;
  return true;
}

int32_t CKVQueryExprInst_Filter::AddIndexedValueImpl(CKeltorValue* kvValue) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return -1;
  if (!KV_CHECK_NOT_NULL(m_kvInputDataIndexedSet)) return -1;
  const int32_t nChildIndex = m_kvInputDataIndexedSet->ReserveIndexImpl();
  if (!KV_CHECK(nChildIndex >= 0)) return -1;
  if (!StartUpdatingWhereExpr(nChildIndex, kvValue)) {
    LogCheck("Call %s failed in %s", "StartUpdatingWhereExpr(nChildIndex, kvValue)");
    return -1;
  }
  return nChildIndex;
}

bool CKVQueryExprInst_Filter::StartUpdatingWhereExpr(int32_t nChildIndex, CKeltorValue* kvValue) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  KeltorPtr<CKVIndexedSet> kvInputDataSet = m_kvInputDataIndexedSet;
  if (!KV_CHECK_NOT_NULL_AS(kvInputDataSet, "m_kvInputDataIndexedSet")) return false;
  KeltorPtr<CKVString> kvVarName = m_kvExpr->GetVarName();
  if (!KV_CHECK_NOT_NULL(kvVarName)) return false;
  KeltorPtr<CKVQueryExpr> kvWhereExpr = m_kvExpr->GetWhereExpr();
  if (!KV_CHECK_NOT_NULL(kvWhereExpr)) return false;
  KeltorPtr<CKVFilterInputData> kvInputData = CKVFilterInputData::Create(GetPool(), kvValue);
  if (!kvInputData) {
    LogCheck("Creation of %s failed in %s", "kvInputData");
    return false;
  }
  if (!kvInputDataSet->FillReservedIndexImpl(nChildIndex, kvInputData.get())) {
    LogCheck("Call %s failed in %s", "m_kvInputDataIndexedSet->FillReservedIndex(nChildIndex, kvInputData.get())");
    return false;
  }
  KeltorPtr<CKVPropList> kvVarNameSpace = CKVPropList::Create(GetPool(), GetVarNameSpace());
  if (!kvVarNameSpace) {
    LogCheck("Creation of %s failed in %s", "kvVarNameSpace");
    return false;
  }
  if (!kvVarNameSpace->AddPropValueImpl(kvVarName.get(), kvValue)) {
    LogCheck("Call %s failed in %s", "kvVarNameSpace->AddPropValue(kvVarName, kvValue)");
    return false;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Going to start updating where expr for value %s at index %d in %s.",
         DebugCStr(kvValue), nChildIndex, DebugCStr(this));
  if (!kvWhereExpr->StartUpdatingQueryTarget(kvInputData->GetWhereChildSlot(), this, nChildIndex, GetSelf(),
                                             kvVarNameSpace.get())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to start updating where expression %s of expression %s with index %d in %s.",
           DebugCStr(kvWhereExpr.get()), DebugCStr(m_kvExpr), nChildIndex, DebugCStr(this));
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Filter::StopUpdatingWhereExpr(int32_t nChildIndex) {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  KeltorPtr<CKVIndexedSet> kvInputDataSet = m_kvInputDataIndexedSet;
  if (!KV_CHECK_NOT_NULL_AS(kvInputDataSet, "m_kvInputDataIndexedSet")) return false;
  if (!KV_CHECK_AS(kvInputDataSet->IsValidIndexImpl(nChildIndex), "m_kvInputDataIndexedSet->IsValidIndex(nChildIndex)"))
    return false;
  KeltorPtr<CKVQueryExpr> kvWhereExpr = m_kvExpr->GetWhereExpr();
  if (!KV_CHECK_NOT_NULL(kvWhereExpr)) return false;
  // Held while its condition stops: the withdrawal still needs the record in place.
  KeltorPtr<CKVFilterInputData> kvInputData(GetInputData(nChildIndex));
  if (!KV_CHECK_NOT_NULL(kvInputData)) return false;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Going to stop updating where expr at index %d in %s.", nChildIndex,
         DebugCStr(this));
  if (!kvWhereExpr->StopUpdatingQueryTarget(kvInputData->GetWhereChildSlot(), this, nChildIndex)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to stop updating where expression %s of expression %s with index %d in %s.",
           DebugCStr(kvWhereExpr.get()), DebugCStr(m_kvExpr), nChildIndex, DebugCStr(this));
    return false;
  }
  if (!kvInputDataSet->UnfillReservedIndexImpl(nChildIndex)) {
    LogCheck("Call %s failed in %s", "m_kvInputDataIndexedSet->UnfillReservedIndex(nChildIndex)");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Filter::RemoveIndexedValueImpl(int32_t nIndex) {
  KeltorPtr<CKVIndexedSet> kvInputDataSet = m_kvInputDataIndexedSet;
  if (!KV_CHECK_NOT_NULL_AS(kvInputDataSet, "m_kvInputDataIndexedSet")) return false;
  if (!StopUpdatingWhereExpr(nIndex)) {
    LogCheck("Call %s failed in %s", "StopUpdatingWhereExpr(nIndex)");
    return false;
  }
  if (!kvInputDataSet->ReturnReservedIndexImpl(nIndex)) {
    LogCheck("Call %s failed in %s", "m_kvInputDataIndexedSet->ReturnReservedIndex(nIndex)");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Filter::SetIndexedValueImpl(int32_t nIndex, CKeltorValue* kvValue) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  KeltorPtr<CKVIndexedSetProxy> kvOutputProxy = m_kvOutputProxy;
  if (!KV_CHECK_NOT_NULL_AS(kvOutputProxy, "m_kvOutputProxy")) return false;
  KeltorPtr<CKVFilterInputData> kvInputData(GetInputData(nIndex));
  if (!KV_CHECK_NOT_NULL(kvInputData)) return false;
  const bool bWasInOutput = kvInputData->GetOutputIndex() >= 0;
  kvInputData->SetValue(kvValue);
  if (CKVQueryExprInst* kvWhereChild = kvInputData->GetWhereChild()) {
    KeltorPtr<CKVString> kvVarName = m_kvExpr->GetVarName();
    if (!KV_CHECK_NOT_NULL(kvVarName)) return false;
    KeltorPtr<CKVQueryExpr> kvWhereExpr = m_kvExpr->GetWhereExpr();
    if (!KV_CHECK_NOT_NULL(kvWhereExpr)) return false;
    KeltorValuePtr kvVarNameSpace(kvWhereChild->GetVarNameSpace());
    if (!KV_CHECK_NOT_NULL(kvVarNameSpace)) return false;
    // The condition may answer, and the element enter or leave the output, before this returns.
    if (!keltor::SetPropValue(kvVarNameSpace.get(), kvVarName.get(), kvValue)) {
      LogCheck("Call %s failed in %s", "kvVarNameSpace->SetPropValue(kvVarName, kvValue)");
      return false;
    }
  } else {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_WARN,
           "Input value %d changed to %s, but there was no expression inst for it in %s", nIndex, DebugCStr(kvValue),
           DebugCStr(this));
  }
  const int32_t nOutputIndex = kvInputData->GetOutputIndex();
  if (bWasInOutput && nOutputIndex >= 0 && !kvOutputProxy->SetIndexedValueImpl(nOutputIndex, kvValue)) {
    LogCheck("Call %s failed in %s", "m_kvOutputProxy->SetIndexedValue(nOutputIndex, kvValue)");
    return false;
  }
  return true;
}

int32_t CKVQueryExprInst_Filter::GetIndexUpperBoundImpl() {
  if (!KV_CHECK_NOT_NULL(m_kvInputDataIndexedSet)) return -1;
  return m_kvInputDataIndexedSet->GetIndexUpperBoundImpl();
}

bool CKVQueryExprInst_Filter::IsValidIndexImpl(int32_t nIndex) {
  return m_kvInputDataIndexedSet && m_kvInputDataIndexedSet->IsValidIndexImpl(nIndex);
}

KeltorValuePtr CKVQueryExprInst_Filter::GetIndexedValueImpl(int32_t) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Not implemented");
  return nullptr;
}

int32_t CKVQueryExprInst_Filter::GetIndexImpl(CKeltorValue*, int32_t, int32_t) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Not implemented");
  return -1;
}

int32_t CKVQueryExprInst_Filter::ReserveIndexImpl() {
  if (!m_kvInputDataIndexedSet) return -1;
  return m_kvInputDataIndexedSet->ReserveIndexImpl();
}

bool CKVQueryExprInst_Filter::ReturnReservedIndexImpl(int32_t nIndex) {
  if (!m_kvInputDataIndexedSet) return false;
  return m_kvInputDataIndexedSet->ReturnReservedIndexImpl(nIndex);
}

void CKVQueryExprInst_Filter::WalkQueryTreeChildren(CQueryTreeWalker& rWalker) {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return;
  KeltorPtr<CKVString> kvVarName = m_kvExpr->GetVarName();
  KeltorPtr<CKVQueryExpr> kvFromExpr = m_kvExpr->GetFromExpr();
  KeltorPtr<CKVQueryExpr> kvWhereExpr = m_kvExpr->GetWhereExpr();
  if (!KV_CHECK_NOT_NULL(kvVarName)) return;
  if (!KV_CHECK_NOT_NULL(kvFromExpr)) return;
  if (!KV_CHECK_NOT_NULL(kvWhereExpr)) return;
  int32_t nHighest = -1;
  if (m_kvInputDataIndexedSet) {
    for (int32_t i = m_kvInputDataIndexedSet->GetIndexUpperBoundImpl() - 1; i >= 0 && nHighest < 0; --i)
      if (m_kvInputDataIndexedSet->IsValidIndexImpl(i)) nHighest = i;
  }
  kvFromExpr->WalkQueryTree(rWalker, m_kvFromChild.get(), GetSelf(), GetVarNameSpace(), "input",
                            nHighest < 0 ? CQueryTreeWalker::FLAG_LAST_CHILD : 0);
  for (int32_t i = 0; i <= nHighest; ++i) {
    if (!m_kvInputDataIndexedSet->IsValidIndexImpl(i)) continue;
    KeltorPtr<CKVFilterInputData> kvInputData(GetInputData(i));
    if (!KV_CHECK_NOT_NULL(kvInputData)) return;
    KeltorValuePtr kvInputValue(kvInputData->GetValue());
    if (!KV_CHECK_NOT_NULL(kvInputValue)) return;
    KeltorPtr<CKVPropList> kvInnerVarNameSpace = CKVPropList::Create(GetPool(), GetVarNameSpace());
    if (!kvInnerVarNameSpace) {
      LogCheck("Creation of %s failed in %s", "kvInnerVarNameSpace");
      return;
    }
    if (!kvInnerVarNameSpace->AddPropValueImpl(kvVarName.get(), kvInputValue.get())) {
      LogCheck("Call %s failed in %s", "kvInnerVarNameSpace->AddPropValue(kvVarName, kvInputValue)");
      return;
    }
    const CZTString strLabel = StringPrintf("child %d", i);
    kvWhereExpr->WalkQueryTree(rWalker, kvInputData->GetWhereChild(), GetSelf(), kvInnerVarNameSpace.get(),
                               strLabel.c_str(), i == nHighest ? CQueryTreeWalker::FLAG_LAST_CHILD : 0);
  }
}
