#include "virizorave/query/CKVQueryExpr_Sort.h"

#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/containers/CKVIndexedSetBridge.h"
#include "virizorave/containers/CKVIndexedSetProxy.h"
#include "virizorave/containers/CKVLinkedList.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/core/CKeltorIndexedSetInterface.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/values/CKVBool.h"
#include "ztcommon/ZTLogSources.h"

namespace {

const char* DebugCStr(const CKeltorValue* kvValue) {
  const char* sz = CKeltorValue::ToSafeDebugCStr(kvValue);
  return sz ? sz : "";
}

int32_t TypeRegistryId(const CKeltorValue* kvValue) {
  const CKeltorTypeData* pTypeData = kvValue->GetTypeData();
  return pTypeData ? pTypeData->GetIndex() : -1;
}

}  // namespace

// ---- Key order

bool ReversibleLessThan::IsLessThan(CKeltorValue* kvA, CKeltorValue* kvB) {
  if (!kvB) return false;
  if (!kvA) return true;
  CKeltorValue* kvResult = kvA->LessThan(kvB);
  if (!kvResult || kvResult == kvA->GetNotImplementedValue()) return TypeRegistryId(kvA) < TypeRegistryId(kvB);
  if (KeltorIsFailure(kvResult)) {
    if (GetVerificationLogSource().Admits(ZT_LOG_ERROR))
      zt_Log(&g_LogSrc_KeltorVerification, ZT_LOG_ERROR, zt::LogSite(), "ERROR (%s): %s", "kvResult",
             DebugCStr(kvResult));
    return false;
  }
  auto* kvBool = KeltorCast<CKVBool>(kvResult);
  if (!ZT_CHECK_NOT_NULL(kvBool)) return false;
  return kvBool->GetValue();
}

// ---- Node

const CKeltorTypeData* CKVQueryExpr_Sort::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_Sort> s_typeData("QueryExpr_Sort", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_Sort::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExpr_Sort> CKVQueryExpr_Sort::Create(const CParseContext& rParseContext, CKVQueryExpr* kvInput,
                                                       bool bAscending, CKVString* kvSortByVarName,
                                                       CKVQueryExpr* kvSortByExpr) {
  CKeltorPool* pPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvInput)) return nullptr;
  KeltorPtr<CKVQueryExpr_Sort> kvValue = pPool->CreateValue<CKVQueryExpr_Sort>();
  if (!kvValue) {
    zt_LogCreationFailed("kvValue");
    return nullptr;
  }
  kvValue->m_kvInput = kvInput;
  kvValue->m_bAscending = bAscending;
  kvValue->m_kvSortByVarName = kvSortByVarName;
  kvValue->m_kvSortByExpr = kvSortByExpr;
  kvValue->SetParseContext(rParseContext);
  return kvValue;
}

void CKVQueryExpr_Sort::DestroyValue() {
  m_kvSortByExpr = nullptr;
  m_kvSortByVarName = nullptr;
  m_kvInput = nullptr;
  CKVQueryExpr::DestroyValue();
}

bool CKVQueryExpr_Sort::GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) {
  if (!KV_CHECK_NOT_NULL(m_kvInput)) return false;
  rListChildren.push_back(m_kvInput);
  if (m_kvSortByExpr) rListChildren.push_back(m_kvSortByExpr);
  return true;
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_Sort::OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                                              CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvInput)) return nullptr;
  KeltorPtr<CKVQueryExpr> kvOptimizedInput = m_kvInput->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace);
  if (!KV_CHECK_NOT_NULL(kvOptimizedInput)) return nullptr;
  m_kvInput = kvOptimizedInput;
  if (m_kvSortByExpr) {
    KeltorPtr<CKVQueryExpr> kvOptimizedSortBy = m_kvSortByExpr->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace);
    if (!KV_CHECK_NOT_NULL(kvOptimizedSortBy)) return nullptr;
    m_kvSortByExpr = kvOptimizedSortBy;
  }
  return KeltorPtr<CKVQueryExpr>(this);
}

KeltorValuePtr CKVQueryExpr_Sort::AnalyzeResult(CKeltorValue*, CKeltorValue*) {
  return CKVTypeWrapper::CreateForType(GetPool(), GetPool()->GetRegisteredType<CKVLinkedList>());
}

bool CKVQueryExpr_Sort::ToRawExprString(CZTString& rStrExpr, int32_t eType) {
  if (!KV_CHECK_NOT_NULL(m_kvInput)) return false;
  CZTString strInput;
  if (!m_kvInput->ToExprString(strInput, eType)) {
    LogCheck("Call %s failed in %s", "m_kvInput->ToExprString(strInput, eType)");
    return false;
  }
  CZTString strOut = m_bAscending ? "sortAscending(" : "sortDescending(";
  if (m_kvSortByExpr) {
    if (!KV_CHECK_NOT_NULL(m_kvSortByVarName)) return false;
    CZTString strSortByExpr;
    if (!m_kvSortByExpr->ToExprString(strSortByExpr, eType)) {
      LogCheck("Call %s failed in %s", "m_kvSortByExpr->ToExprString(strSortByExpr, eType)");
      return false;
    }
    strOut = strOut + "?{" + m_kvSortByVarName->GetChars() + ": " + strSortByExpr + " }, " + strInput;
  } else {
    strOut = strOut + strInput;
  }
  rStrExpr = strOut + ")";
  return true;
}

KeltorValuePtr CKVQueryExpr_Sort::Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvInput)) return nullptr;
  KeltorValuePtr kvInput = m_kvInput->Evaluate(kvSelf, kvVarNameSpace);
  if (KeltorIsFailure(kvInput)) {
    LogErrorIn("kvInput", kvInput ? SafeToDebugString(kvInput.get()).c_str() : "NULL VALUE");
    return kvInput;
  }
  if (!KV_CHECK_AS(kvInput->Implements<CKeltorIterableInterface>(), "kvInput->Implements<CKeltorIterableInterface>()"))
    return KeltorValuePtr(GetNotImplementedValue());
  std::multimap<KeltorValuePtr, KeltorValuePtr, ReversibleLessThan> mapSorted{ReversibleLessThan(m_bAscending)};
  const bool bHasKey = m_kvSortByExpr && m_kvSortByVarName;
  KeltorValuePtr kvSortByNameSpace(kvVarNameSpace);
  if (bHasKey) {
    KeltorPtr<CKVPropList> kvKeyNameSpace = CKVPropList::Create(GetPool(), kvVarNameSpace);
    if (!kvKeyNameSpace) {
      LogCheck("Creation of %s failed in %s", "kvSortByNameSpace");
      return nullptr;
    }
    if (!kvKeyNameSpace->AddPropValueImpl(m_kvSortByVarName.get(), GetPool()->GetNull())) {
      LogCheck("Call %s failed in %s", "kvSortByNameSpace->AddPropValue(m_kvSortByVarName, Null())");
      return nullptr;
    }
    kvSortByNameSpace = kvKeyNameSpace;
  }
  CKeltorIterator itInput(kvInput);
  if (!KV_CHECK_AS(itInput.IsStarted(), "itInput.IsValid()")) return nullptr;
  for (; itInput.IsValid(); itInput.Advance()) {
    KeltorValuePtr kvInputValue(itInput.GetValue());
    if (!KV_CHECK_NOT_NULL(kvInputValue)) return nullptr;
    KeltorValuePtr kvSortValue = kvInputValue;
    if (bHasKey) {
      auto* kvKeyNameSpace = KeltorCast<CKVPropList>(kvSortByNameSpace.get());
      if (!kvKeyNameSpace->SetPropValueImpl(m_kvSortByVarName.get(), kvInputValue.get())) {
        LogCheck("Call %s failed in %s", "kvSortByNameSpace->SetPropValue(m_kvSortByVarName, kvInputValue)");
        return nullptr;
      }
      kvSortValue = m_kvSortByExpr->Evaluate(kvSelf, kvSortByNameSpace.get());
      if (KeltorIsFailure(kvSortValue)) {
        LogErrorIn("kvSortValue", kvSortValue ? SafeToDebugString(kvSortValue.get()).c_str() : "NULL VALUE");
        return kvSortValue;
      }
    }
    mapSorted.emplace(kvSortValue, kvInputValue);
  }
  KeltorPtr<CKVLinkedList> kvOutput = CKVLinkedList::Create(GetPool());
  if (!kvOutput) {
    LogCheck("Creation of %s failed in %s", "kvOutput");
    return nullptr;
  }
  for (const auto& [kvKey, kvInputValue] : mapSorted) {
    if (!KV_CHECK_NOT_NULL(kvInputValue)) return nullptr;
    if (!kvOutput->AppendListItemImpl(kvInputValue.get())) {
      LogCheck("Call %s failed in %s", "kvOutput->AppendListItem(kvInputValue)");
      return nullptr;
    }
  }
  return kvOutput;
}

bool CKVQueryExpr_Sort::GetTreeLabel(CZTString& rStrLabel) {
  rStrLabel = "sort";
  return true;
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_Sort::CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                              CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  return CKVQueryExprInst_Sort::Create(GetPool(), this, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
}

// ---- Record per element

const CKeltorTypeData* CKVSortInputData::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVSortInputData> s_typeData("SortInputData", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVSortInputData::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVSortInputData> CKVSortInputData::Create(CKeltorPool* pPool, CKeltorValue* kvInputValue) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvInputValue)) return nullptr;
  KeltorPtr<CKVSortInputData> kvInputData = pPool->CreateValue<CKVSortInputData>();
  if (!kvInputData) {
    zt_LogCreationFailed("kvInputData");
    return nullptr;
  }
  kvInputData->m_kvInputValue = kvInputValue;
  return kvInputData;
}

void CKVSortInputData::DestroyValue() {
  m_kvSortValue = nullptr;
  m_kvSortByExprInst = nullptr;
  m_kvInputValue = nullptr;
}

// ---- Live instance

const CKeltorTypeData* CKVQueryExprInst_Sort::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_Sort> s_typeData("QueryExprInst_Sort",
                                                               CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_Sort::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) {
    zt_LogCreationFailed("kvType");
    return nullptr;
  }
  kvType->AddInterface<CKeltorIndexedContainerImpl<CKVQueryExprInst_Sort>>();
  kvType->AddInterface<CKeltorIndexedSetImpl<CKVQueryExprInst_Sort>>();
  return kvType;
}

KeltorPtr<CKVQueryExprInst_Sort> CKVQueryExprInst_Sort::Create(CKeltorPool* pPool, CKVQueryExpr_Sort* kvExpr,
                                                               CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                               CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvExpr)) return nullptr;
  KeltorPtr<CKVQueryExprInst_Sort> kvValue =
      NewBoundExprInst<CKVQueryExprInst_Sort>(pPool, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
  if (!kvValue) return nullptr;
  kvValue->m_mapValueToListItem = SortedMap(ReversibleLessThan(kvExpr->IsAscending()), SortedMap::allocator_type(pPool));
  kvValue->m_kvExpr = kvExpr;
  return kvValue;
}

void CKVQueryExprInst_Sort::DestroyValue() {
  m_kvOutputList = nullptr;
  m_mapValueToListItem.clear();
  m_kvBridge = nullptr;
  m_kvInputDataIndexedSet = nullptr;
  m_kvInputValue = nullptr;
  m_kvInputExprInst = nullptr;
  CKVQueryExprInst::DestroyValue();
}

KeltorPtr<CKVQueryExpr> CKVQueryExprInst_Sort::GetExpr() const { return KeltorPtr<CKVQueryExpr>(m_kvExpr); }

bool CKVQueryExprInst_Sort::StartUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  KeltorPtr<CKVQueryExpr> kvInputExpr = m_kvExpr->GetInputExpr();
  if (!KV_CHECK_NOT_NULL(kvInputExpr)) return false;
  if (!kvInputExpr->StartUpdatingQueryTarget(&m_kvInputExprInst, this, -1, GetSelf(), GetVarNameSpace())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to start updating input expression %s of expression %s in %s.",
           DebugCStr(kvInputExpr.get()), DebugCStr(m_kvExpr), DebugCStr(this));
    // An input adopted before the start failed must not keep keys running.
    if (m_kvInputValue) CleanupOutput();
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Sort::StopUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  KeltorPtr<CKVQueryExpr> kvInputExpr = m_kvExpr->GetInputExpr();
  if (!KV_CHECK_NOT_NULL(kvInputExpr)) return false;
  if (!kvInputExpr->StopUpdatingQueryTarget(&m_kvInputExprInst, this, -1)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to stop updating input expression %s of expression %s in %s.",
           DebugCStr(kvInputExpr.get()), DebugCStr(m_kvExpr), DebugCStr(this));
    return false;
  }
  // An input that stops without withdrawing must not leave keys running either.
  if (m_kvInputValue) CleanupOutput();
  return true;
}

CKVSortInputData* CKVQueryExprInst_Sort::GetInputData(int32_t nInputIndex) {
  if (!KV_CHECK_NOT_NULL(m_kvInputDataIndexedSet)) return nullptr;
  if (!m_kvInputDataIndexedSet->IsValidIndexImpl(nInputIndex)) return nullptr;
  return KeltorCast<CKVSortInputData>(m_kvInputDataIndexedSet->GetIndexedValueImpl(nInputIndex).get());
}

CKeltorValue* CKVQueryExprInst_Sort::GetChildValue(int32_t nChildIndex) {
  if (nChildIndex == -1) return m_kvInputValue.get();
  CKVSortInputData* kvInputData = GetInputData(nChildIndex);
  if (!KV_CHECK_NOT_NULL(kvInputData)) return nullptr;
  return kvInputData->GetInputValue();
}

bool CKVQueryExprInst_Sort::SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (nChildIndex == -1) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Input child changed to %s in %s", DebugCStr(kvValue), DebugCStr(this));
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
  // Held: the list's reports may reach code that drops this element.
  KeltorPtr<CKVSortInputData> kvInputData(GetInputData(nChildIndex));
  if (!KV_CHECK_NOT_NULL(kvInputData)) return false;
  KeltorValuePtr kvOldValue = kvInputData->SortValue();
  kvInputData->SortValue() = kvValue;
  if (kvOldValue) {
    if (kvOldValue->Equals(kvValue)) return true;
    if (!EraseFromSortedList(kvInputData->GetInputValue(), kvOldValue.get())) {
      LogCheck("Call %s failed in %s", "EraseFromSortedList(kvInputData->GetInputValue(), kvOldValue.get())");
      return false;
    }
  }
  if (!InsertIntoSortedList(kvInputData->GetInputValue(), kvValue)) {
    LogCheck("Call %s failed in %s", "InsertIntoSortedList(kvInputData->GetInputValue(), kvValue)");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Sort::ClearChildValue(int32_t nChildIndex) {
  if (nChildIndex == -1) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Input child cleared in %s", DebugCStr(this));
    if (!CleanupOutput()) {
      LogCheck("Call %s failed in %s", "CleanupOutput()");
      return false;
    }
    return true;
  }
  KeltorPtr<CKVSortInputData> kvInputData(GetInputData(nChildIndex));
  if (!KV_CHECK_NOT_NULL(kvInputData)) return false;
  KeltorValuePtr kvOldValue = std::move(kvInputData->SortValue());
  kvInputData->SortValue() = nullptr;
  if (kvOldValue && !EraseFromSortedList(kvInputData->GetInputValue(), kvOldValue.get())) {
    LogCheck("Call %s failed in %s", "EraseFromSortedList(kvInputData->GetInputValue(), kvOldValue.get())");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Sort::InitOutput(CKeltorValue* kvInput) {
  if (!KV_CHECK_HANDED_IN(kvInput)) return false;
  if (!KV_CHECK_AS(m_kvInputValue == nullptr, "m_kvInputValue == 0")) return false;
  if (!KV_CHECK_AS(m_kvInputDataIndexedSet == nullptr, "m_kvInputDataIndexedSet == 0")) return false;
  if (!KV_CHECK_AS(m_kvOutputList == nullptr, "m_kvOutputList == 0")) return false;
  if (!KV_CHECK_AS(m_kvBridge == nullptr, "m_kvBridge == 0")) return false;
  m_kvInputValue = kvInput;
  if (auto* kvInputProxy = KeltorCast<CKVIndexedSetProxy>(kvInput)) {
    if (!kvInputProxy->SetProxiedContainer(this)) {
      LogCheck("Call %s failed in %s", "kvInputProxy->SetProxiedContainer(this)");
      return false;
    }
  } else if (kvInput->Implements<CKeltorIndexedSetInterface>()) {
    m_kvBridge = CKVIndexedSetBridge::Create(GetPool(), kvInput);
    if (!m_kvBridge) {
      LogCheck("Creation of %s failed in %s", "m_kvBridge");
      return false;
    }
  } else {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Invalid input %s in %s.  Must implement indexed set interface.",
           DebugCStr(kvInput), DebugCStr(this));
    return false;
  }
  m_kvInputDataIndexedSet = CKVIndexedSet::Create(GetPool());
  if (!m_kvInputDataIndexedSet) {
    LogCheck("Creation of %s failed in %s", "m_kvInputDataIndexedSet");
    return false;
  }
  m_kvOutputList = CKVLinkedList::Create(GetPool());
  if (!m_kvOutputList) {
    LogCheck("Creation of %s failed in %s", "m_kvOutputList");
    return false;
  }
  if (!SetOutputValue(m_kvOutputList.get())) {
    LogCheck("Call %s failed in %s", "SetOutputValue(m_kvOutputList)");
    return false;
  }
  if (m_kvBridge) {
    KeltorPtr<CKVIndexedSetBridge> kvBridge = m_kvBridge;
    if (!kvBridge->SetOutput(this)) {
      LogCheck("Call %s failed in %s", "m_kvBridge->SetOutput(this)");
      return false;
    }
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Initialized output for %s", DebugCStr(this));
  return true;
}

bool CKVQueryExprInst_Sort::CleanupOutput() {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "About to clean up output for %s", DebugCStr(this));
  // Held to the end: the removals below reach code that may adopt or drop inputs.
  KeltorPtr<CKVIndexedSetBridge> kvBridge = m_kvBridge;
  KeltorValuePtr kvInput = m_kvInputValue;
  if (kvBridge && kvBridge->GetOutput() && !kvBridge->ClearOutput())
    LogCheck("Call %s failed in %s", "m_kvBridge->ClearOutput()");
  // Keys of elements nobody removed (a proxied input hands none back) stop before their records
  // go: released while running they would go on listening and writing into this instance.
  if (KeltorPtr<CKVIndexedSet> kvInputData = m_kvInputDataIndexedSet) {
    for (int32_t i = kvInputData->GetIndexUpperBoundImpl() - 1; i >= 0; --i) {
      if (!kvInputData->IsValidIndexImpl(i)) continue;
      if (!UnfillReservedIndexImpl(i)) LogCheck("Call %s failed in %s", "UnfillReservedIndexImpl(nIndex)");
    }
  }
  if (m_kvOutputList && !ClearOutputValue()) LogCheck("Call %s failed in %s", "ClearOutputValue()");
  auto* kvInputProxy = KeltorCast<CKVIndexedSetProxy>(kvInput.get());
  if (kvInputProxy && kvInputProxy->GetProxiedContainer() == this && !kvInputProxy->ClearProxiedContainer())
    LogCheck("Call %s failed in %s", "kvInputProxy->ClearProxiedContainer()");
  // Entries a failed erase left behind name items of the list being dropped.
  m_mapValueToListItem.clear();
  m_kvOutputList = nullptr;
  m_kvInputDataIndexedSet = nullptr;
  m_kvBridge = nullptr;
  m_kvInputValue = nullptr;
  return true;
}

bool CKVQueryExprInst_Sort::InsertIntoSortedList(CKeltorValue* kvValue, CKeltorValue* kvSortValue) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (!KV_CHECK_HANDED_IN(kvSortValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvOutputList)) return false;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Inserting %s sorted using %s in %s", DebugCStr(kvValue),
         DebugCStr(kvSortValue), DebugCStr(this));
  // A multimap places a new key after every equal one: ties keep their arrival order.
  auto itNew = m_mapValueToListItem.emplace(KeltorValuePtr(kvSortValue), nullptr);
  KeltorPtr<CKVLinkedListItem> kvItem;
  if (itNew == m_mapValueToListItem.begin()) {
    auto itNext = std::next(itNew);
    if (itNext != m_mapValueToListItem.end()) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Inserting %s before %s in %s", DebugCStr(kvValue),
             DebugCStr(itNext->second.get()), DebugCStr(this));
      kvItem = m_kvOutputList->InsertBeforeLinkedListItemImpl(itNext->second.get(), kvValue);
    } else {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Adding %s to the end of the list in %s", DebugCStr(kvValue),
             DebugCStr(this));
      if (!KV_CHECK_AS(m_kvOutputList->GetSizeImpl() == 0, "m_kvOutputList->IsEmpty()")) return false;
      if (!m_kvOutputList->AppendListItemImpl(kvValue)) {
        LogCheck("Call %s failed in %s", "m_kvOutputList->AppendListItem(kvValue)");
        return false;
      }
      kvItem = m_kvOutputList->GetLastLinkedListItemImpl();
    }
  } else {
    auto itPrev = std::prev(itNew);
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Inserting %s after %s in %s", DebugCStr(kvValue),
           DebugCStr(itPrev->second.get()), DebugCStr(this));
    kvItem = m_kvOutputList->InsertAfterLinkedListItemImpl(itPrev->second.get(), kvValue);
  }
  if (!KV_CHECK_NOT_NULL(kvItem)) return false;
  itNew->second = kvItem;
  return true;
}

bool CKVQueryExprInst_Sort::EraseFromSortedList(CKeltorValue* kvValue, CKeltorValue* kvSortValue) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (!KV_CHECK_HANDED_IN(kvSortValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvOutputList)) return false;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Erasing %s sorted using %s in %s", DebugCStr(kvValue),
         DebugCStr(kvSortValue), DebugCStr(this));
  const KeltorValuePtr kvKey(kvSortValue);
  auto itCur = m_mapValueToListItem.lower_bound(kvKey);
  if (!KV_CHECK_AS(itCur != m_mapValueToListItem.end(), "itCur != m_mapValueToListItem.end()")) return false;
  const auto itEnd = m_mapValueToListItem.upper_bound(kvKey);
  for (; itCur != itEnd; ++itCur) {
    KeltorPtr<CKVLinkedListItem> kvCurItem = itCur->second;
    if (!KV_CHECK_NOT_NULL(kvCurItem)) return false;
    CKeltorValue* kvItemValue = kvCurItem->GetValue();
    if (kvItemValue != kvValue && !(kvItemValue && kvValue->Equals(kvItemValue))) continue;
    m_mapValueToListItem.erase(itCur);
    if (!m_kvOutputList->EraseLinkedListItemImpl(kvCurItem.get())) {
      LogCheck("Call %s failed in %s", "m_kvOutputList->EraseLinkedListItem(kvItem.get())");
      return false;
    }
    return true;
  }
  LogCheck("%s is NULL in %s", "kvItem");
  return false;
}

// ---- Elements of the input

bool CKVQueryExprInst_Sort::FillReservedIndexImpl(int32_t nInputIndex, CKeltorValue* kvValue) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  KeltorPtr<CKVIndexedSet> kvInputDataSet = m_kvInputDataIndexedSet;
  if (!KV_CHECK_NOT_NULL_AS(kvInputDataSet, "m_kvInputDataIndexedSet")) return false;
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  KeltorPtr<CKVQueryExpr> kvSortByExpr = m_kvExpr->GetSortByExpr();
  if (!kvSortByExpr) {
    if (!kvInputDataSet->FillReservedIndexImpl(nInputIndex, kvValue)) {
      LogCheck("Call %s failed in %s", "m_kvInputDataIndexedSet->FillReservedIndex(nInputIndex, kvValue)");
      return false;
    }
    if (!InsertIntoSortedList(kvValue, kvValue)) {
      LogCheck("Call %s failed in %s", "InsertIntoSortedList(kvValue, kvValue)");
      return false;
    }
    return true;
  }
  KeltorPtr<CKVSortInputData> kvInputData = CKVSortInputData::Create(GetPool(), kvValue);
  if (!kvInputData) {
    LogCheck("Creation of %s failed in %s", "kvInputData");
    return false;
  }
  // In place before the key starts: its first value arrives inside the start and looks it up.
  if (!kvInputDataSet->FillReservedIndexImpl(nInputIndex, kvInputData.get())) {
    LogCheck("Call %s failed in %s", "m_kvInputDataIndexedSet->FillReservedIndex(nInputIndex, kvInputData.get())");
    return false;
  }
  KeltorPtr<CKVString> kvVarName = m_kvExpr->GetSortByVarName();
  if (!KV_CHECK_NOT_NULL(kvVarName)) return false;
  KeltorPtr<CKVPropList> kvVarNameSpace = CKVPropList::Create(GetPool(), GetVarNameSpace());
  if (!kvVarNameSpace) {
    LogCheck("Creation of %s failed in %s", "kvVarNameSpace");
    return false;
  }
  if (!kvVarNameSpace->AddPropValueImpl(kvVarName.get(), kvValue)) {
    LogCheck("Call %s failed in %s", "kvVarNameSpace->AddPropValue(kvVarName, kvValue)");
    return false;
  }
  if (!kvSortByExpr->StartUpdatingQueryTarget(kvInputData->GetSortByExprInstSlot(), this, nInputIndex, GetSelf(),
                                              kvVarNameSpace.get())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to start updating sort by expression %s of expression %s with index %d in %s.",
           DebugCStr(kvSortByExpr.get()), DebugCStr(m_kvExpr), nInputIndex, DebugCStr(this));
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Sort::UnfillReservedIndexImpl(int32_t nInputIndex) {
  KeltorPtr<CKVIndexedSet> kvInputDataSet = m_kvInputDataIndexedSet;
  if (!KV_CHECK_NOT_NULL_AS(kvInputDataSet, "m_kvInputDataIndexedSet")) return false;
  if (!KV_CHECK_AS(kvInputDataSet->IsValidIndexImpl(nInputIndex), "m_kvInputDataIndexedSet->IsValidIndex(nInputIndex)"))
    return false;
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  KeltorValuePtr kvLastValue = kvInputDataSet->GetIndexedValueImpl(nInputIndex);
  if (!KV_CHECK_NOT_NULL(kvLastValue)) return false;
  if (KeltorPtr<CKVQueryExpr> kvSortByExpr = m_kvExpr->GetSortByExpr()) {
    auto* kvInputData = KeltorCast<CKVSortInputData>(kvLastValue.get());
    if (!KV_CHECK_NOT_NULL(kvInputData)) return false;
    // Its withdrawal, which erases the element from the output, arrives while it stops.
    if (!kvSortByExpr->StopUpdatingQueryTarget(kvInputData->GetSortByExprInstSlot(), this, nInputIndex)) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
             "Failed to stop updating sort by expression %s of expression %s with index %d in %s.",
             DebugCStr(kvSortByExpr.get()), DebugCStr(m_kvExpr), nInputIndex, DebugCStr(this));
      return false;
    }
  } else if (!EraseFromSortedList(kvLastValue.get(), kvLastValue.get())) {
    LogCheck("Call %s failed in %s", "EraseFromSortedList(kvLastValue.get(), kvLastValue.get())");
    return false;
  }
  if (!kvInputDataSet->UnfillReservedIndexImpl(nInputIndex)) {
    LogCheck("Call %s failed in %s", "m_kvInputDataIndexedSet->UnfillReservedIndex(nInputIndex)");
    return false;
  }
  return true;
}

int32_t CKVQueryExprInst_Sort::AddIndexedValueImpl(CKeltorValue* kvValue) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return -1;
  const int32_t nChildIndex = ReserveIndexImpl();
  if (!KV_CHECK(nChildIndex >= 0)) return -1;
  if (!FillReservedIndexImpl(nChildIndex, kvValue)) {
    LogCheck("Call %s failed in %s", "FillReservedIndexImpl(nChildIndex, kvValue)");
    return -1;
  }
  return nChildIndex;
}

bool CKVQueryExprInst_Sort::RemoveIndexedValueImpl(int32_t nIndex) {
  if (!UnfillReservedIndexImpl(nIndex)) {
    LogCheck("Call %s failed in %s", "UnfillReservedIndexImpl(nIndex)");
    return false;
  }
  if (!ReturnReservedIndexImpl(nIndex)) {
    LogCheck("Call %s failed in %s", "ReturnReservedIndexImpl(nIndex)");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Sort::SetIndexedValueImpl(int32_t nIndex, CKeltorValue* kvValue) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (!UnfillReservedIndexImpl(nIndex)) {
    LogCheck("Call %s failed in %s", "UnfillReservedIndexImpl(nIndex)");
    return false;
  }
  if (!FillReservedIndexImpl(nIndex, kvValue)) {
    LogCheck("Call %s failed in %s", "FillReservedIndexImpl(nIndex, kvValue)");
    return false;
  }
  return true;
}

int32_t CKVQueryExprInst_Sort::GetIndexUpperBoundImpl() {
  if (!KV_CHECK_NOT_NULL(m_kvInputDataIndexedSet)) return 0;
  return m_kvInputDataIndexedSet->GetIndexUpperBoundImpl();
}

bool CKVQueryExprInst_Sort::IsValidIndexImpl(int32_t nIndex) {
  if (!KV_CHECK_NOT_NULL(m_kvInputDataIndexedSet)) return false;
  return m_kvInputDataIndexedSet->IsValidIndexImpl(nIndex);
}

KeltorValuePtr CKVQueryExprInst_Sort::GetIndexedValueImpl(int32_t nIndex) {
  if (!KV_CHECK_NOT_NULL(m_kvInputDataIndexedSet)) return nullptr;
  return m_kvInputDataIndexedSet->GetIndexedValueImpl(nIndex);
}

int32_t CKVQueryExprInst_Sort::GetIndexImpl(CKeltorValue*, int32_t, int32_t) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Not implemented");
  return -1;
}

int32_t CKVQueryExprInst_Sort::ReserveIndexImpl() {
  if (!KV_CHECK_NOT_NULL(m_kvInputDataIndexedSet)) return -1;
  return m_kvInputDataIndexedSet->ReserveIndexImpl();
}

bool CKVQueryExprInst_Sort::ReturnReservedIndexImpl(int32_t nIndex) {
  if (!KV_CHECK_NOT_NULL(m_kvInputDataIndexedSet)) return false;
  return m_kvInputDataIndexedSet->ReturnReservedIndexImpl(nIndex);
}

void CKVQueryExprInst_Sort::WalkQueryTreeChildren(CQueryTreeWalker& rWalker) {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return;
  KeltorPtr<CKVQueryExpr> kvInputExpr = m_kvExpr->GetInputExpr();
  if (!KV_CHECK_NOT_NULL(kvInputExpr)) return;
  KeltorPtr<CKVQueryExpr> kvSortByExpr = m_kvExpr->GetSortByExpr();
  int32_t nLast = -1;
  if (kvSortByExpr && m_kvInputDataIndexedSet) {
    for (int32_t i = 0; i < m_kvInputDataIndexedSet->GetIndexUpperBoundImpl(); ++i)
      if (m_kvInputDataIndexedSet->IsValidIndexImpl(i)) nLast = i;
  }
  kvInputExpr->WalkQueryTree(rWalker, m_kvInputExprInst.get(), GetSelf(), GetVarNameSpace(), "input",
                             nLast < 0 ? CQueryTreeWalker::FLAG_LAST_CHILD : 0);
  if (!kvSortByExpr || !m_kvInputDataIndexedSet) return;
  KeltorPtr<CKVString> kvVarName = m_kvExpr->GetSortByVarName();
  if (!KV_CHECK_NOT_NULL(kvVarName)) return;
  for (int32_t i = 0; i <= nLast; ++i) {
    if (!m_kvInputDataIndexedSet->IsValidIndexImpl(i)) continue;
    KeltorPtr<CKVSortInputData> kvInputData(GetInputData(i));
    if (!KV_CHECK_NOT_NULL(kvInputData)) continue;
    KeltorValuePtr kvInputValue(kvInputData->GetInputValue());
    if (!KV_CHECK_NOT_NULL(kvInputValue)) continue;
    KeltorPtr<CKVPropList> kvInnerVarNameSpace = CKVPropList::Create(GetPool(), GetVarNameSpace());
    if (!kvInnerVarNameSpace) {
      LogCheck("Creation of %s failed in %s", "kvInnerVarNameSpace");
      continue;
    }
    if (!kvInnerVarNameSpace->AddPropValueImpl(kvVarName.get(), kvInputValue.get())) {
      LogCheck("Call %s failed in %s", "kvInnerVarNameSpace->AddPropValue(kvVarName, kvInputValue)");
      continue;
    }
    const CZTString strLabel = StringPrintf("child %d", i);
    kvSortByExpr->WalkQueryTree(rWalker, kvInputData->GetSortByExprInst(), GetSelf(), kvInnerVarNameSpace.get(),
                                strLabel.c_str(), i == nLast ? CQueryTreeWalker::FLAG_LAST_CHILD : 0);
  }
}
