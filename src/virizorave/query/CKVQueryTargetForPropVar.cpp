#include "virizorave/query/CKVQueryTargetForPropVar.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorIndexedSetInterface.h"
#include "virizorave/objects/PropData.h"

namespace {

const char* OnOff(bool bOn) { return bOn ? "on" : "off"; }

CZTString SlotText(const PropData* pPropData) {
  CZTString str;
  PropData::GetDebugString(pPropData, str);
  return str;
}

}  // namespace

// ---- One query's contribution

CKeltorValue* CKVQueryTargetForPropVar::Query::GetTargetValue(PropData* pPropData) const {
  if (!ZT_CHECK_HANDED_IN(pPropData)) return nullptr;
  // The storage keeps the value alive: the caller borrows it.
  if (m_nIndex >= 0) return pPropData->GetIndexedValue(m_nIndex).get();
  if (m_lvProxy) return m_lvProxy.get();
  if (m_lvBridge) return m_lvBridge->GetInput();
  return nullptr;
}

bool CKVQueryTargetForPropVar::Query::SetTargetValue(PropData* pPropData, CKeltorValue* lvValue) {
  if (!ZT_CHECK_HANDED_IN(pPropData)) return false;
  if (!ZT_CHECK_HANDED_IN(lvValue)) return false;
  if (lvValue->IsInstanceOfTypeData(CKVIndexedSetProxy::GetStaticTypeData())) {
    KeltorPtr<CKVIndexedSetProxy> lvProxy(KeltorCast<CKVIndexedSetProxy>(lvValue));
    if (!ZT_CHECK_NOT_NULL(lvProxy)) return false;
    if (!ZT_CHECK(pPropData->IsVariable())) return false;
    // Clearing the old contribution would detach this very proxy from the storage again.
    if (lvProxy == m_lvProxy) return true;
    if (!lvProxy->SetProxiedContainer(pPropData->GetValue())) {
      zt_LogCallFailed("lvProxy->SetProxiedContainer(pPropData->GetValue())");
      return false;
    }
    if (!ClearTargetValue(pPropData)) {
      zt_LogCallFailed("ClearTargetValue(pPropData)");
      return false;
    }
    m_lvProxy = lvProxy;
    return true;
  }
  if (lvValue->Implements<CKeltorIndexedSetInterface>()) {
    KeltorPtr<CKVIndexedSetBridge> lvBridge = CKVIndexedSetBridge::Create(pPropData->GetPool(), lvValue);
    if (!lvBridge) {
      zt_LogCreationFailed("lvBridge");
      return false;
    }
    if (!ZT_CHECK(pPropData->IsVariable())) return false;
    if (!lvBridge->SetOutput(pPropData->GetValue())) {
      zt_LogCallFailed("lvBridge->SetOutput(pPropData->GetValue())");
      return false;
    }
    if (!ClearTargetValue(pPropData)) {
      zt_LogCallFailed("ClearTargetValue(pPropData)");
      return false;
    }
    m_lvBridge = lvBridge;
    return true;
  }
  if ((m_lvProxy || m_lvBridge) && !ClearTargetValue(pPropData)) {
    zt_LogCallFailed("ClearTargetValue(pPropData)");
    return false;
  }
  if (m_nIndex == -1) {
    m_nIndex = pPropData->AddIndexedValue(lvValue);
    if (m_nIndex < 0) {
      m_nIndex = -1;
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to add indexed value %s to property %s",
             CKeltorValue::SafeToDebugString(lvValue).c_str(), SlotText(pPropData).c_str());
      return false;
    }
    return true;
  }
  if (!pPropData->SetIndexedValue(m_nIndex, lvValue)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to set indexed value %d to %s in property %s", m_nIndex,
           CKeltorValue::SafeToDebugString(lvValue).c_str(), SlotText(pPropData).c_str());
    return false;
  }
  return true;
}

bool CKVQueryTargetForPropVar::Query::ClearTargetValue(PropData* pPropData) {
  if (!ZT_CHECK_HANDED_IN(pPropData)) return false;
  if (m_nIndex >= 0) {
    if (!pPropData->RemoveIndexedValue(m_nIndex)) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to remove indexed value %d from property %s", m_nIndex,
             SlotText(pPropData).c_str());
    }
    m_nIndex = -1;
  }
  if (m_lvProxy) {
    if (!m_lvProxy->ClearProxiedContainer()) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to clear proxied container for proxy %s for property %s",
             CKeltorValue::SafeToDebugString(m_lvProxy.get()).c_str(), SlotText(pPropData).c_str());
    }
    m_lvProxy = nullptr;
  }
  if (m_lvBridge) {
    if (!m_lvBridge->ClearOutput()) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to clear output for bridge %s for property %s",
             CKeltorValue::SafeToDebugString(m_lvBridge.get()).c_str(), SlotText(pPropData).c_str());
    }
    m_lvBridge = nullptr;
  }
  return true;
}

// ---- The target

const CKeltorTypeData* CKVQueryTargetForPropVar::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryTargetForPropVar> s_typeData("QueryTargetForPropVar",
                                                                  CKVQueryTargetForPropBase::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryTargetForPropVar::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) zt_LogCreationFailed("lvType");
  return lvType;
}

KeltorPtr<CKVQueryTargetForPropVar> CKVQueryTargetForPropVar::Create(CKeltorPool* pPool, PropData* pPropData) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(pPropData)) return nullptr;
  KeltorPtr<CKVQueryTargetForPropVar> lvValue = pPool->CreateValue<CKVQueryTargetForPropVar>();
  if (!lvValue) {
    zt_LogCreationFailed("lvValue");
    return nullptr;
  }
  if (!lvValue->InitQueryTargetForProp(pPropData)) {
    zt_LogCallFailed("lvValue->InitQueryTargetForProp(pPropData)");
    return nullptr;
  }
  return lvValue;
}

void CKVQueryTargetForPropVar::DestroyValue() {
  if (IsUpdating()) StopUpdatingProperty();
  m_vecQueries.clear();
}

CZTString CKVQueryTargetForPropVar::ToDebugString() const {
  return StringPrintf("[%s property=%s num_queries=%d]", GetTypeData()->GetName(), SlotText(GetPropData()).c_str(),
                      GetNumQueries());
}

bool CKVQueryTargetForPropVar::AddQuery(int32_t eOrigin, CKVQueryExpr* lvQueryExpr, CKeltorValue* lvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(lvQueryExpr)) return false;
  if (!KV_CHECK_HANDED_IN(lvVarNameSpace)) return false;
  // A running start walks the list by index; a query added now would never be started.
  if (!KV_CHECK(!IsUpdating())) return false;
  Query query;
  query.m_eOrigin = eOrigin;
  query.m_lvQueryExpr = lvQueryExpr;
  query.m_lvVarNameSpace = lvVarNameSpace;
  m_vecQueries.push_back(std::move(query));
  return true;
}

bool CKVQueryTargetForPropVar::StartUpdatingProperty() {
  PropData* pPropData = GetPropData();
  if (!KV_CHECK_NOT_NULL(pPropData)) return false;
  if (!KV_CHECK(m_nIndexOfLastUpdatingQuery < 0)) return false;
  CKeltorValue* lvSelf = pPropData->GetOwner();
  if (!KV_CHECK_NOT_NULL(lvSelf)) return false;
  for (int32_t i = 0; i < GetNumQueries(); ++i) {
    Query& rQuery = m_vecQueries[static_cast<std::size_t>(i)];
    CKVQueryExpr* lvQueryExpr = rQuery.m_lvQueryExpr.get();
    CKeltorValue* lvVarNameSpace = rQuery.m_lvVarNameSpace.get();
    if (!KV_CHECK_NOT_NULL(lvQueryExpr)) return false;
    if (!KV_CHECK_NOT_NULL(lvVarNameSpace)) return false;
    if (!lvQueryExpr->StartUpdatingQueryTarget(&rQuery.m_lvExprInst, this, i, lvSelf, lvVarNameSpace)) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to start updating target for query expression %s in %s",
             SafeToDebugString(lvQueryExpr).c_str(), SafeToDebugString(this).c_str());
      return false;
    }
    m_nIndexOfLastUpdatingQuery = i;
  }
  return true;
}

bool CKVQueryTargetForPropVar::StopUpdatingProperty() {
  const int32_t nLast = m_nIndexOfLastUpdatingQuery;
  m_nIndexOfLastUpdatingQuery = -1;
  for (int32_t i = nLast; i >= 0; --i) {
    Query& rQuery = m_vecQueries[static_cast<std::size_t>(i)];
    CKVQueryExpr* lvQueryExpr = rQuery.m_lvQueryExpr.get();
    if (!KV_CHECK_NOT_NULL(lvQueryExpr)) continue;
    if (!lvQueryExpr->StopUpdatingQueryTarget(&rQuery.m_lvExprInst, this, i)) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to stop updating target for query expression %s in %s",
             SafeToDebugString(lvQueryExpr).c_str(), SafeToDebugString(this).c_str());
    }
  }
  return true;
}

bool CKVQueryTargetForPropVar::CheckTargetIndex(int32_t nTargetIndex) {
  return KV_CHECK(nTargetIndex >= 0) &&
         KV_CHECK_AS(nTargetIndex < GetNumQueries(), "nTargetIndex < (int) m_vecQueries.size()");
}

CKeltorValue* CKVQueryTargetForPropVar::GetQueryTargetValueImpl(int32_t nTargetIndex) {
  PropData* pPropData = GetPropData();
  if (!pPropData || !CheckTargetIndex(nTargetIndex)) return nullptr;
  return m_vecQueries[static_cast<std::size_t>(nTargetIndex)].GetTargetValue(pPropData);
}

bool CKVQueryTargetForPropVar::SetQueryTargetValueImpl(int32_t nTargetIndex, CKeltorValue* lvValue) {
  PropData* pPropData = GetPropData();
  if (!pPropData) return true;
  if (!CheckTargetIndex(nTargetIndex)) return false;
  if (!m_vecQueries[static_cast<std::size_t>(nTargetIndex)].SetTargetValue(pPropData, lvValue)) {
    LogCheck("Call %s failed in %s", "m_vecQueries[nTargetIndex].SetTargetValue(pPropData, lvValue)");
    return false;
  }
  return true;
}

bool CKVQueryTargetForPropVar::ClearQueryTargetValueImpl(int32_t nTargetIndex) {
  PropData* pPropData = GetPropData();
  if (!pPropData) return true;
  if (!CheckTargetIndex(nTargetIndex)) return false;
  if (!m_vecQueries[static_cast<std::size_t>(nTargetIndex)].ClearTargetValue(pPropData)) {
    LogCheck("Call %s failed in %s", "m_vecQueries[nTargetIndex].ClearTargetValue(pPropData)");
    return false;
  }
  return true;
}

void CKVQueryTargetForPropVar::OutputDebugInfo() {
  if (!g_LogSrc_VirizoraveInfo.Admits(ZT_LOG_INFO)) return;
  ZT_LOG(g_LogSrc_VirizoraveInfo, ZT_LOG_INFO, "      Queries(%d/%d):", m_nIndexOfLastUpdatingQuery + 1,
         GetNumQueries());
  for (int32_t i = 0; i < GetNumQueries(); ++i) {
    CKVQueryExpr* lvQueryExpr = m_vecQueries[static_cast<std::size_t>(i)].m_lvQueryExpr.get();
    if (!lvQueryExpr) continue;
    CZTString strExpr;
    lvQueryExpr->ToExprString(strExpr, EXPR_STRING_DEBUG);
    ZT_LOG(g_LogSrc_VirizoraveInfo, ZT_LOG_INFO, "        %d(%s): %s", i, OnOff(i <= m_nIndexOfLastUpdatingQuery),
           strExpr.c_str());
  }
}

void CKVQueryTargetForPropVar::WalkQueryTree(CQueryTreeWalker& rWalker) {
  PropData* pPropData = GetPropData();
  if (!KV_CHECK_NOT_NULL(pPropData)) return;
  CKeltorValue* lvSelf = pPropData->GetOwner();
  if (!KV_CHECK_NOT_NULL(lvSelf)) return;
  for (int32_t i = 0; i < GetNumQueries(); ++i) {
    Query& rQuery = m_vecQueries[static_cast<std::size_t>(i)];
    if (!rQuery.m_lvQueryExpr) continue;
    const CZTString strLabel = StringPrintf("%d(%s)", i, OnOff(i <= m_nIndexOfLastUpdatingQuery));
    const uint32_t nFlags = i == GetNumQueries() - 1 ? CQueryTreeWalker::FLAG_LAST_CHILD : 0;
    rQuery.m_lvQueryExpr->WalkQueryTree(rWalker, rQuery.m_lvExprInst.get(), lvSelf, rQuery.m_lvVarNameSpace.get(),
                                        strLabel.c_str(), nFlags);
  }
}
