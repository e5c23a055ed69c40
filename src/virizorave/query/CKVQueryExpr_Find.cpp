#include "virizorave/query/CKVQueryExpr_Find.h"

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
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CKVPropDef.h"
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

const CKeltorTypeData* CKVQueryExpr_Find::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_Find> s_typeData("QueryExpr_Find", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_Find::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExpr_Find> CKVQueryExpr_Find::Create(const CParseContext& rParseContext, CKVQueryExpr* kvFromExpr,
                                                       CKVString* kvVarName, CKVQueryExpr* kvWhereExpr) {
  CKeltorPool* pPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvFromExpr)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvVarName)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvWhereExpr)) return nullptr;
  KeltorPtr<CKVQueryExpr_Find> kvValue = pPool->CreateValue<CKVQueryExpr_Find>();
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

void CKVQueryExpr_Find::DestroyValue() {
  m_kvWhereExpr = nullptr;
  m_kvVarName = nullptr;
  m_kvFromExpr = nullptr;
  CKVQueryExpr::DestroyValue();
}

bool CKVQueryExpr_Find::GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) {
  if (!KV_CHECK_NOT_NULL(m_kvFromExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvWhereExpr)) return false;
  rListChildren.push_back(m_kvFromExpr);
  rListChildren.push_back(m_kvWhereExpr);
  return true;
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_Find::OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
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
  return CKVQueryExprKOTKeyed::OptimizeToKeyed(this, true, pOptimizer, kvSelf, kvVarNameSpace, m_kvFromExpr.get(),
                                               m_kvVarName.get(), m_kvWhereExpr.get());
}

KeltorValuePtr CKVQueryExpr_Find::AnalyzeInstanceOfWhereExpr(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvVarName)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvWhereExpr)) return nullptr;
  // Seam: x.instanceOf(T) is a call, and call nodes are not part of this tree yet, so every
  // condition has another shape for now.
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Not a call expr: %s", DebugCStr(m_kvWhereExpr.get()));
  return KeltorValuePtr(GetPool()->GetNull());
}

KeltorValuePtr CKVQueryExpr_Find::AnalyzeResult(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvFromExpr)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvVarName)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvWhereExpr)) return nullptr;
  KeltorValuePtr kvWhereType = AnalyzeInstanceOfWhereExpr(kvSelf, kvVarNameSpace);
  if (!KV_CHECK_NOT_NULL(kvWhereType)) return nullptr;
  if (auto* kvType = KeltorCast<CKVType>(kvWhereType.get())) return CKVTypeWrapper::CreateForType(GetPool(), kvType);
  if (KeltorCast<CKVObjectDef>(kvWhereType.get()))
    return CKVTypeWrapper::CreateForObjectDef(GetPool(), kvWhereType.get());
  KeltorValuePtr kvFromResult = m_kvFromExpr->AnalyzeResult(kvSelf, kvVarNameSpace);
  if (!KV_CHECK_NOT_NULL(kvFromResult)) return nullptr;
  auto* kvWrapper = KeltorCast<CKVTypeWrapper>(kvFromResult.get());
  auto* kvPropDef = kvWrapper ? KeltorCast<CKVPropDef>(kvWrapper->GetWrapped()) : nullptr;
  if (!kvPropDef) return KeltorValuePtr(GetPool()->GetUnknownTypeWrapper());
  CKVType* kvValueType = kvPropDef->GetValueType();
  CKVType* kvObjectType = GetPool()->GetType(GetPool()->GetPropName("Object").get());
  bool bStoresObjects = false;
  for (CKVType* kvStored = kvValueType; kvStored && kvObjectType; kvStored = kvStored->GetSuperType())
    if (kvStored == kvObjectType) bStoresObjects = true;
  if (!bStoresObjects && KeltorCast<CKVObjectDef>(kvPropDef->GetRestriction()))
    return CKVTypeWrapper::CreateForObjectDef(GetPool(), kvPropDef->GetRestriction());
  return CKVTypeWrapper::CreateForType(GetPool(), kvValueType);
}

bool CKVQueryExpr_Find::ToRawExprString(CZTString& rStrExpr, int32_t eType) {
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
  rStrExpr = CZTString("find(?{") + m_kvVarName->GetChars() + ": " + strWhereExpr + "}, " + strFrom + ")";
  return true;
}

KeltorValuePtr CKVQueryExpr_Find::Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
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
    return KeltorValuePtr(GetPool()->GetNotImplemented());
  CKeltorIterator itInput(kvInput);
  // An empty input has no valid first value and still finds nothing.
  if (!KV_CHECK_AS(itInput.IsStarted(), "itInput.IsValid()")) return nullptr;
  KeltorValuePtr kvResult(GetPool()->GetNull());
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
    // The last match wins, so the loop never stops early.
    KeltorPtr<CKVBool> kvBool = kvCondition->ToBoolValue();
    if (kvBool && kvBool->GetValue()) kvResult = kvInputValue;
  }
  return kvResult;
}

bool CKVQueryExpr_Find::GetTreeLabel(CZTString& rStrLabel) {
  rStrLabel = "find";
  return true;
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_Find::CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                              CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  return CKVQueryExprInst_Find::Create(GetPool(), this, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
}

// ---- Element record

const CKeltorTypeData* CKVFindInputData::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVFindInputData> s_typeData("FindInputData", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVFindInputData::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVFindInputData> CKVFindInputData::Create(CKeltorPool* pPool, CKeltorValue* kvInputValue) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvInputValue)) return nullptr;
  KeltorPtr<CKVFindInputData> kvInputData = pPool->CreateValue<CKVFindInputData>();
  if (!kvInputData) {
    zt_LogCreationFailed("kvInputData");
    return nullptr;
  }
  kvInputData->m_kvValue = kvInputValue;
  return kvInputData;
}

void CKVFindInputData::DestroyValue() {
  m_kvWhereResult = nullptr;
  m_kvWhereChild = nullptr;
  m_kvValue = nullptr;
}

// ---- Live instance

const CKeltorTypeData* CKVQueryExprInst_Find::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_Find> s_typeData("QueryExprInst_Find",
                                                               CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_Find::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) {
    zt_LogCreationFailed("kvType");
    return nullptr;
  }
  kvType->AddInterface<CKeltorIndexedContainerImpl<CKVQueryExprInst_Find>>();
  kvType->AddInterface<CKeltorIndexedSetImpl<CKVQueryExprInst_Find>>();
  return kvType;
}

KeltorPtr<CKVQueryExprInst_Find> CKVQueryExprInst_Find::Create(CKeltorPool* pPool, CKVQueryExpr_Find* kvExpr,
                                                               CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                               CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvExpr)) return nullptr;
  KeltorPtr<CKVQueryExprInst_Find> kvValue =
      NewBoundExprInst<CKVQueryExprInst_Find>(pPool, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
  if (!kvValue) return nullptr;
  kvValue->m_kvExpr = kvExpr;
  return kvValue;
}

void CKVQueryExprInst_Find::DestroyValue() {
  m_kvBridge = nullptr;
  m_kvInputDataIndexedSet = nullptr;
  m_kvInputValue = nullptr;
  m_kvFromChild = nullptr;
  CKVQueryExprInst::DestroyValue();
}

KeltorPtr<CKVQueryExpr> CKVQueryExprInst_Find::GetExpr() const { return KeltorPtr<CKVQueryExpr>(m_kvExpr); }

bool CKVQueryExprInst_Find::StartUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  KeltorPtr<CKVQueryExpr> kvFromExpr = m_kvExpr->GetFromExpr();
  if (!KV_CHECK_NOT_NULL(kvFromExpr)) return false;
  if (!kvFromExpr->StartUpdatingQueryTarget(&m_kvFromChild, this, -1, GetSelf(), GetVarNameSpace())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to start updating from expression %s of expression %s in %s.",
           DebugCStr(kvFromExpr.get()), DebugCStr(m_kvExpr), DebugCStr(this));
    // An input adopted before the start failed must not keep conditions running.
    if (m_kvInputValue) CleanupOutput();
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Find::StopUpdatingQueryTarget() {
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

CKVFindInputData* CKVQueryExprInst_Find::GetInputData(int32_t nChildIndex) {
  if (!KV_CHECK_NOT_NULL(m_kvInputDataIndexedSet)) return nullptr;
  if (!m_kvInputDataIndexedSet->IsValidIndexImpl(nChildIndex)) return nullptr;
  return KeltorCast<CKVFindInputData>(m_kvInputDataIndexedSet->GetIndexedValueImpl(nChildIndex).get());
}

CKeltorValue* CKVQueryExprInst_Find::GetChildValue(int32_t nChildIndex) {
  if (nChildIndex == -1) return m_kvInputValue.get();
  CKVFindInputData* kvInputData = GetInputData(nChildIndex);
  if (!KV_CHECK_NOT_NULL(kvInputData)) return nullptr;
  return kvInputData->GetValue();
}

bool CKVQueryExprInst_Find::SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (nChildIndex == -1) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "From child changed to %s in %s", DebugCStr(kvValue), DebugCStr(this));
    if (m_kvInputValue && m_kvInputValue->Equals(kvValue)) return true;
    if (!CleanupOutput()) {
      LogCheck("Call %s failed in %s", "CleanupOutput()");
      return false;
    }
    if (!InitOutput(kvValue)) {
      LogCheck("Call %s failed in %s", "InitOutput(kvValue)");
      return false;
    }
    return true;
  }
  KeltorPtr<CKVFindInputData> kvInputData(GetInputData(nChildIndex));
  if (!KV_CHECK_NOT_NULL(kvInputData)) return false;
  kvInputData->SetWhereResult(kvValue);
  bool bResult = false;
  if (KeltorPtr<CKVBool> kvBool = kvValue->ToBoolValue()) {
    bResult = kvBool->GetValue();
  } else {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Couldn't convert %s to a bool value", DebugCStr(kvValue));
  }
  const bool bWasFiltered = kvInputData->IsFiltered();
  kvInputData->SetFiltered(bResult);
  if (bResult && !bWasFiltered && !NotifyValueFiltered(nChildIndex, kvInputData.get())) {
    LogCheck("Call %s failed in %s", "NotifyValueFiltered(nChildIndex, kvInputData)");
    return false;
  }
  if (!bResult && bWasFiltered && !NotifyValueUnfiltered(nChildIndex)) {
    LogCheck("Call %s failed in %s", "NotifyValueUnfiltered(nChildIndex)");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Find::ClearChildValue(int32_t nChildIndex) {
  if (nChildIndex == -1) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "From child cleared in %s", DebugCStr(this));
    if (!CleanupOutput()) {
      LogCheck("Call %s failed in %s", "CleanupOutput()");
      return false;
    }
    return true;
  }
  KeltorPtr<CKVFindInputData> kvInputData(GetInputData(nChildIndex));
  if (!KV_CHECK_NOT_NULL(kvInputData)) return false;
  kvInputData->SetWhereResult(nullptr);
  if (kvInputData->IsFiltered()) {
    kvInputData->SetFiltered(false);
    if (!NotifyValueUnfiltered(nChildIndex)) {
      LogCheck("Call %s failed in %s", "NotifyValueUnfiltered(nChildIndex)");
      return false;
    }
  }
  return true;
}

bool CKVQueryExprInst_Find::NotifyValueFiltered(int32_t nChildIndex, CKVFindInputData* kvInputData) {
  if (!KV_CHECK(nChildIndex >= 0)) return false;
  if (!KV_CHECK_HANDED_IN(kvInputData)) return false;
  // A lower index never takes the output from a higher one.
  if (m_nFoundIndex >= nChildIndex) return true;
  CKeltorValue* kvInputValue = kvInputData->GetValue();
  if (!KV_CHECK_NOT_NULL(kvInputValue)) return false;
  if (!SetOutputValue(kvInputValue)) {
    LogCheck("Call %s failed in %s", "SetOutputValue(kvInputValue)");
    return false;
  }
  m_nFoundIndex = nChildIndex;
  return true;
}

bool CKVQueryExprInst_Find::NotifyValueUnfiltered(int32_t nChildIndex) {
  if (!KV_CHECK(nChildIndex >= 0)) return false;
  if (nChildIndex != m_nFoundIndex) return true;
  for (int32_t i = nChildIndex; i >= 0; --i) {
    CKVFindInputData* kvInputData = m_kvInputDataIndexedSet ? GetInputData(i) : nullptr;
    if (!kvInputData || !kvInputData->IsFiltered()) continue;
    CKeltorValue* kvInputValue = kvInputData->GetValue();
    if (!KV_CHECK_NOT_NULL(kvInputValue)) return false;
    // Set first: publishing may deliver again into this instance.
    m_nFoundIndex = i;
    if (!SetOutputValue(kvInputValue)) {
      LogCheck("Call %s failed in %s", "SetOutputValue(kvInputValue)");
      return false;
    }
    return true;
  }
  m_nFoundIndex = -1;
  if (!SetOutputValue(GetPool()->GetNull())) {
    LogCheck("Call %s failed in %s", "SetOutputValue(Null())");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Find::InitOutput(CKeltorValue* kvInput) {
  if (!KV_CHECK_HANDED_IN(kvInput)) return false;
  if (!KV_CHECK_AS(m_kvInputValue == nullptr, "m_kvInputValue == 0")) return false;
  if (!KV_CHECK_AS(m_kvInputDataIndexedSet == nullptr, "m_kvInputDataIndexedSet == 0")) return false;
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
  if (m_kvBridge) {
    KeltorPtr<CKVIndexedSetBridge> kvBridge = m_kvBridge;
    if (!kvBridge->SetOutput(this)) {
      LogCheck("Call %s failed in %s", "m_kvBridge->SetOutput(this)");
      return false;
    }
  }
  if (m_nFoundIndex < 0 && !SetOutputValue(GetPool()->GetNull())) {
    LogCheck("Call %s failed in %s", "SetOutputValue(Null())");
    return false;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Initialized output for %s", DebugCStr(this));
  return true;
}

bool CKVQueryExprInst_Find::CleanupOutput() {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "About to clean up output proxy for %s", DebugCStr(this));
  KeltorPtr<CKVIndexedSetBridge> kvBridge = m_kvBridge;
  KeltorPtr<CKeltorValue> kvInput = m_kvInputValue;
  if (kvBridge && kvBridge->GetOutput() && !kvBridge->ClearOutput())
    LogCheck("Call %s failed in %s", "m_kvBridge->ClearOutput()");
  // Conditions of elements nobody removed (a proxied input hands none back) must stop before their
  // records go. Highest first, so that each withdrawal hands the output down at most once.
  if (KeltorPtr<CKVIndexedSet> kvInputData = m_kvInputDataIndexedSet) {
    for (int32_t i = kvInputData->GetIndexUpperBoundImpl() - 1; i >= 0; --i) {
      if (!kvInputData->IsValidIndexImpl(i)) continue;
      if (!StopUpdatingWhereExpr(i)) LogCheck("Call %s failed in %s", "StopUpdatingWhereExpr(nIndex)");
    }
  }
  if (!ClearOutputValue()) LogCheck("Call %s failed in %s", "ClearOutputValue()");
  auto* kvInputProxy = KeltorCast<CKVIndexedSetProxy>(kvInput.get());
  if (kvInputProxy && kvInputProxy->GetProxiedContainer() == this && !kvInputProxy->ClearProxiedContainer())
    LogCheck("Call %s failed in %s", "kvInputProxy->ClearProxiedContainer()");
  m_kvBridge = nullptr;
  m_kvInputDataIndexedSet = nullptr;
  m_kvInputValue = nullptr;
  // A stop that failed above must not leave the next input compared with a gone element.
  m_nFoundIndex = -1;
  return true;
}

int32_t CKVQueryExprInst_Find::AddIndexedValueImpl(CKeltorValue* kvValue) {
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

bool CKVQueryExprInst_Find::StartUpdatingWhereExpr(int32_t nChildIndex, CKeltorValue* kvValue) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  KeltorPtr<CKVIndexedSet> kvInputDataSet = m_kvInputDataIndexedSet;
  if (!KV_CHECK_NOT_NULL_AS(kvInputDataSet, "m_kvInputDataIndexedSet")) return false;
  KeltorPtr<CKVString> kvVarName = m_kvExpr->GetVarName();
  if (!KV_CHECK_NOT_NULL(kvVarName)) return false;
  KeltorPtr<CKVQueryExpr> kvWhereExpr = m_kvExpr->GetWhereExpr();
  if (!KV_CHECK_NOT_NULL(kvWhereExpr)) return false;
  KeltorPtr<CKVFindInputData> kvInputData = CKVFindInputData::Create(GetPool(), kvValue);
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

bool CKVQueryExprInst_Find::StopUpdatingWhereExpr(int32_t nChildIndex) {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  KeltorPtr<CKVIndexedSet> kvInputDataSet = m_kvInputDataIndexedSet;
  if (!KV_CHECK_NOT_NULL_AS(kvInputDataSet, "m_kvInputDataIndexedSet")) return false;
  if (!KV_CHECK_AS(kvInputDataSet->IsValidIndexImpl(nChildIndex), "m_kvInputDataIndexedSet->IsValidIndex(nChildIndex)"))
    return false;
  KeltorPtr<CKVQueryExpr> kvWhereExpr = m_kvExpr->GetWhereExpr();
  if (!KV_CHECK_NOT_NULL(kvWhereExpr)) return false;
  // Held while its condition stops: the withdrawal still needs the record in place.
  KeltorPtr<CKVFindInputData> kvInputData(GetInputData(nChildIndex));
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

bool CKVQueryExprInst_Find::RemoveIndexedValueImpl(int32_t nIndex) {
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

bool CKVQueryExprInst_Find::SetIndexedValueImpl(int32_t nIndex, CKeltorValue* kvValue) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  KeltorPtr<CKVFindInputData> kvInputData(GetInputData(nIndex));
  if (!KV_CHECK_NOT_NULL(kvInputData)) return false;
  const bool bWasFound = nIndex == m_nFoundIndex;
  kvInputData->SetValue(kvValue);
  if (CKVQueryExprInst* kvWhereChild = kvInputData->GetWhereChild()) {
    KeltorPtr<CKVString> kvVarName = m_kvExpr->GetVarName();
    if (!KV_CHECK_NOT_NULL(kvVarName)) return false;
    KeltorPtr<CKVQueryExpr> kvWhereExpr = m_kvExpr->GetWhereExpr();
    if (!KV_CHECK_NOT_NULL(kvWhereExpr)) return false;
    KeltorValuePtr kvVarNameSpace(kvWhereChild->GetVarNameSpace());
    if (!KV_CHECK_NOT_NULL(kvVarNameSpace)) return false;
    // The condition may answer, and the output move, before this returns.
    if (!keltor::SetPropValue(kvVarNameSpace.get(), kvVarName.get(), kvValue)) {
      LogCheck("Call %s failed in %s", "kvVarNameSpace->SetPropValue(kvVarName, kvValue)");
      return false;
    }
  } else {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_WARN,
           "Input value %d changed to %s, but there was no expression inst for it in %s", nIndex, DebugCStr(kvValue),
           DebugCStr(this));
  }
  if (bWasFound && nIndex == m_nFoundIndex && !SetOutputValue(kvValue)) {
    LogCheck("Call %s failed in %s", "SetOutputValue(kvValue)");
    return false;
  }
  return true;
}

int32_t CKVQueryExprInst_Find::GetIndexUpperBoundImpl() {
  if (!KV_CHECK_NOT_NULL(m_kvInputDataIndexedSet)) return -1;
  return m_kvInputDataIndexedSet->GetIndexUpperBoundImpl();
}

bool CKVQueryExprInst_Find::IsValidIndexImpl(int32_t nIndex) {
  return m_kvInputDataIndexedSet && m_kvInputDataIndexedSet->IsValidIndexImpl(nIndex);
}

KeltorValuePtr CKVQueryExprInst_Find::GetIndexedValueImpl(int32_t) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Not implemented");
  return nullptr;
}

int32_t CKVQueryExprInst_Find::GetIndexImpl(CKeltorValue*, int32_t, int32_t) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Not implemented");
  return -1;
}

int32_t CKVQueryExprInst_Find::ReserveIndexImpl() {
  if (!m_kvInputDataIndexedSet) return -1;
  return m_kvInputDataIndexedSet->ReserveIndexImpl();
}

bool CKVQueryExprInst_Find::ReturnReservedIndexImpl(int32_t nIndex) {
  if (!m_kvInputDataIndexedSet) return false;
  return m_kvInputDataIndexedSet->ReturnReservedIndexImpl(nIndex);
}

void CKVQueryExprInst_Find::WalkQueryTreeChildren(CQueryTreeWalker& rWalker) {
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
    KeltorPtr<CKVFindInputData> kvInputData(GetInputData(i));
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
