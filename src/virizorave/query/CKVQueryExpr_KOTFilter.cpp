#include "virizorave/query/CKVQueryExpr_KOTFilter.h"

#include <vector>

#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/containers/CKVIndexedSetProxy.h"
#include "virizorave/containers/CKVMap.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/dispatch/CKeltorMessageTargetImpl.h"
#include "virizorave/dispatch/KeltorMessages_ObjectsAndTables.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/query/CKVKOTEntry.h"
#include "virizorave/values/CKVInt.h"

namespace {

const char* DebugCStr(const CKeltorValue* kvValue) {
  const char* sz = CKeltorValue::ToSafeDebugCStr(kvValue);
  return sz ? sz : "";
}

}  // namespace

// ---- Node

const CKeltorTypeData* CKVQueryExpr_KOTFilter::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_KOTFilter> s_typeData("QueryExpr_KOTFilter",
                                                                CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_KOTFilter::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExpr_KOTFilter> CKVQueryExpr_KOTFilter::Create(const CParseContext& rParseContext,
                                                                 CKVQueryExpr* kvFromExpr, CKVString* kvVarName,
                                                                 CKVObjectDef* kvKeyedObjectDef,
                                                                 int32_t nNumWhereExprs) {
  CKeltorPool* pPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvFromExpr)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvVarName)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvKeyedObjectDef)) return nullptr;
  if (nNumWhereExprs <= 0) {
    zt_LogIsFalse("nNumWhereExprs > 0");
    return nullptr;
  }
  KeltorPtr<CKVQueryExpr_KOTFilter> kvValue = pPool->CreateValue<CKVQueryExpr_KOTFilter>();
  if (!kvValue) {
    zt_LogCreationFailed("kvValue");
    return nullptr;
  }
  kvValue->Init(rParseContext, kvFromExpr, kvVarName, kvKeyedObjectDef, nNumWhereExprs);
  return kvValue;
}

bool CKVQueryExpr_KOTFilter::GetTreeLabel(CZTString& rStrLabel) {
  rStrLabel = "filter<KOT>";
  return true;
}

KeltorValuePtr CKVQueryExpr_KOTFilter::EvaluateEntry(CKVKOTEntry* kvEntry) {
  KeltorPtr<CKVIndexedSet> kvOutput = CKVIndexedSet::Create(GetPool());
  if (!kvOutput) {
    LogCheck("Creation of %s failed in %s", "kvOutput");
    return nullptr;
  }
  for (CKVKOTEntryData* kvData = kvEntry->GetFirstData(); kvData; kvData = kvData->PeekNextData()) {
    if (!KV_CHECK(kvOutput->AddIndexedValueImpl(kvData->GetObject()) >= 0)) return nullptr;
  }
  return kvOutput;
}

const KOTSiteNames& CKVQueryExpr_KOTFilter::GetSiteNames() const {
  // In EKOTSite's order.
  static constexpr KOTSiteNames s_arrNames = {
      {"CKVQueryExpr_KOTFilter::GetWherePropDef", "CKVQueryExpr_KOTFilter"},
      {"CKVQueryExpr_KOTFilter::GetWhereExpr", "CKVQueryExpr_KOTFilter"},
      {"CKVQueryExpr_KOTFilter::SetWhereExpr", "CKVQueryExpr_KOTFilter"},
      {"CKVQueryExpr_KOTFilter::GetChildExprs", "CKVQueryExpr_KOTFilter"},
      {"CKVQueryExpr_KOTFilter::OptimizeExpression", "CKVQueryExpr_KOTFilter"},
      {"CKVQueryExpr_KOTFilter::ToRawExprString", "CKVQueryExpr_KOTFilter"},
      {"CKVQueryExpr_KOTFilter::Evaluate", "CKVQueryExpr_KOTFilter"},
      {"CKVQueryExprInst_KOTFilter::StartUpdatingQueryTarget", "CKVQueryExpr_KOTFilter"},
      {"CKVQueryExprInst_KOTFilter::StopUpdatingQueryTarget", "CKVQueryExpr_KOTFilter"},
      {"CKVQueryExprInst_KOTFilter::GetChildValue", "CKVQueryExpr_KOTFilter"},
      {"CKVQueryExprInst_KOTFilter::SetChildValue", "CKVQueryExpr_KOTFilter"},
      {"CKVQueryExprInst_KOTFilter::ClearChildValue", "CKVQueryExpr_KOTFilter"},
      {"CKVQueryExprInst_KOTFilter::InitProperty", "CKVQueryExpr_KOTFilter"},
      {"CKVQueryExprInst_KOTFilter::CleanupProperty", "CKVQueryExpr_KOTFilter"},
      {"CKVQueryExprInst_KOTFilter::AddEntryValue", "CKVQueryExpr_KOTFilter"},
      {"CKVQueryExprInst_KOTFilter::RemoveEntryValue", "CKVQueryExpr_KOTFilter"},
      {"CKVQueryExprInst_KOTFilter::InitKOTIndex", "CKVQueryExpr_KOTFilter"},
      {"CKVQueryExprInst_KOTFilter::CleanupKOTIndex", "CKVQueryExpr_KOTFilter"},
      {"CKVQueryExprInst_KOTFilter::HandleMessageImpl", "CKVQueryExpr_KOTFilter"},
      {"CKVQueryExprInst_KOTFilter::WalkQueryTreeChildren", "CKVQueryExpr_KOTFilter"},
  };
  return s_arrNames;
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_KOTFilter::CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                                   CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!CheckComplete()) return nullptr;
  return CKVQueryExprInst_KOTFilter::Create(GetPool(), this, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
}

// ---- Live instance

const CKeltorTypeData* CKVQueryExprInst_KOTFilter::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_KOTFilter> s_typeData("QueryExprInst_KOTFilter",
                                                                    CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_KOTFilter::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) {
    zt_LogCreationFailed("kvType");
    return nullptr;
  }
  kvType->AddInterface<CKeltorMessageTargetImpl<CKVQueryExprInst_KOTFilter>>();
  return kvType;
}

KeltorPtr<CKVQueryExprInst_KOTFilter> CKVQueryExprInst_KOTFilter::Create(CKeltorPool* pPool,
                                                                         CKVQueryExpr_KOTFilter* kvExpr,
                                                                         CKeltorValue* kvQueryTarget,
                                                                         int32_t nTargetIndex, CKeltorValue* kvSelf,
                                                                         CKeltorValue* kvVarNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvExpr)) return nullptr;
  KeltorPtr<CKVQueryExprInst_KOTFilter> kvValue =
      NewBoundExprInst<CKVQueryExprInst_KOTFilter>(pPool, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
  if (!kvValue) return nullptr;
  kvValue->m_kvExpr = kvExpr;
  return kvValue;
}

void CKVQueryExprInst_KOTFilter::DestroyValue() {
  m_kvOutputMap = nullptr;
  m_kvOutputProxy = nullptr;
  CKVQueryExprInstKOTKeyed::DestroyValue();
}

bool CKVQueryExprInst_KOTFilter::OnIndexReady() {
  m_kvOutputProxy = CKVIndexedSetProxy::Create(GetPool());
  if (!m_kvOutputProxy) {
    LogCheck("Creation of %s failed in %s", "m_kvOutputProxy");
    return false;
  }
  if (!SetOutputValue(m_kvOutputProxy.get())) {
    LogCheck("Call %s failed in %s", "SetOutputValue(m_kvOutputProxy)");
    return false;
  }
  return true;
}

void CKVQueryExprInst_KOTFilter::OnIndexReleased() { m_kvOutputProxy = nullptr; }

bool CKVQueryExprInst_KOTFilter::SetKOTEntry(CKVKOTEntry* kvEntry) {
  if (!KV_CHECK_HANDED_IN(kvEntry)) return false;
  if (!KV_CHECK_AS(GetKOTEntry() == nullptr, "m_kvKOTEntry == 0")) return false;
  if (!KV_CHECK_NOT_NULL(m_kvOutputProxy)) return false;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Got entry %s in %s", DebugCStr(kvEntry), DebugCStr(this));
  SetEntry(kvEntry);
  m_kvOutputMap = CKVMap::Create(GetPool());
  if (!m_kvOutputMap) {
    LogCheck("Creation of %s failed in %s", "m_kvOutputMap");
    return false;
  }
  for (CKVKOTEntryData* kvData = kvEntry->GetFirstData(); kvData; kvData = kvData->PeekNextData()) {
    CKeltorValue* kvObject = kvData->GetObject();
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Adding object %s from %s in %s", DebugCStr(kvObject), DebugCStr(kvEntry),
           DebugCStr(this));
    const int32_t nIndex = m_kvOutputProxy->AddIndexedValueImpl(kvObject);
    if (!KV_CHECK(nIndex >= 0)) return false;
    KeltorPtr<CKVInt> kvIndex = CKVInt::Create(GetPool(), nIndex);
    if (!kvIndex || !m_kvOutputMap->SetKeyedItemImpl(kvObject, kvIndex.get())) {
      LogCheck("Call %s failed in %s", "m_kvOutputMap->SetKeyedItem(kvObject, kvIndex)");
      return false;
    }
  }
  if (!StartReceivingMessagesFrom(kvEntry->GetDispatcher())) {
    LogCheck("Call %s failed in %s", "StartReceivingMessagesFrom(m_kvKOTEntry.get())");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_KOTFilter::ClearKOTEntry(bool) {
  CKVKOTEntry* kvEntry = GetKOTEntry();
  if (!KV_CHECK_NOT_NULL_AS(kvEntry, "m_kvKOTEntry")) return false;
  if (!KV_CHECK_NOT_NULL(m_kvOutputMap)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvOutputProxy)) return false;
  if (!StopReceivingMessagesFrom(kvEntry->GetDispatcher()))
    LogCheck("Call %s failed in %s", "StopReceivingMessagesFrom(m_kvKOTEntry.get())");
  std::vector<int32_t> vecIndices;
  for (const auto& [kvObject, kvIndex] : m_kvOutputMap->GetItems()) {
    auto* kvInt = KeltorCast<CKVInt>(kvIndex.get());
    if (kvInt) vecIndices.push_back(kvInt->GetValue());
  }
  for (int32_t nIndex : vecIndices) {
    if (!m_kvOutputProxy->RemoveIndexedValueImpl(nIndex)) {
      LogCheck("Call %s failed in %s", "m_kvOutputProxy->RemoveIndexedValue(nIndex)");
      return false;
    }
  }
  m_kvOutputMap = nullptr;
  TakeEntry();
  return true;
}

bool CKVQueryExprInst_KOTFilter::HandleEntryObjectMessage(const CKeltorMessage* pMsg) {
  if (!KV_CHECK_NOT_NULL_AS(GetKOTEntry(), "m_kvKOTEntry")) return false;
  if (!KV_CHECK_NOT_NULL(m_kvOutputProxy)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvOutputMap)) return false;
  if (auto* pAdded = KeltorMessageCast<CKMsg_ObjectAddedToKOTEntry>(pMsg)) {
    CKeltorValue* kvObject = pAdded->GetObject();
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Adding object %s from %s in %s", DebugCStr(kvObject),
           DebugCStr(GetKOTEntry()), DebugCStr(this));
    const int32_t nIndex = m_kvOutputProxy->AddIndexedValueImpl(kvObject);
    if (!KV_CHECK(nIndex >= 0)) return false;
    KeltorPtr<CKVInt> kvIndex = CKVInt::Create(GetPool(), nIndex);
    if (!kvIndex || !m_kvOutputMap->SetKeyedItemImpl(kvObject, kvIndex.get())) {
      LogCheck("Call %s failed in %s", "m_kvOutputMap->SetKeyedItem(kvObject, kvIndex)");
      return false;
    }
    return true;
  }
  auto* pRemoved = KeltorMessageCast<CKMsg_ObjectRemovedFromKOTEntry>(pMsg);
  if (!pRemoved) return true;
  CKeltorValue* kvObject = pRemoved->GetObject();
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Removing object %s from %s in %s", DebugCStr(kvObject),
         DebugCStr(GetKOTEntry()), DebugCStr(this));
  KeltorValuePtr kvIndex = m_kvOutputMap->GetKeyedItemImpl(kvObject);
  auto* kvInt = KeltorCast<CKVInt>(kvIndex.get());
  if (!KV_CHECK_NOT_NULL(kvInt)) return false;
  const int32_t nIndex = kvInt->GetValue();
  if (!m_kvOutputMap->RemoveKeyedItemImpl(kvObject)) {
    LogCheck("Call %s failed in %s", "m_kvOutputMap->RemoveKeyedItem(kvObject)");
    return false;
  }
  if (!m_kvOutputProxy->RemoveIndexedValueImpl(nIndex)) {
    LogCheck("Call %s failed in %s", "m_kvOutputProxy->RemoveIndexedValue(nIndex)");
    return false;
  }
  return true;
}
