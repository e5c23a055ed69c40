#include "virizorave/query/CKVQueryExpr_Subscript.h"

#include "virizorave/containers/KeltorMessages_IndexedContainers.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/core/CKeltorMapInterface.h"
#include "virizorave/dispatch/CKeltorMessageTargetImpl.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/values/CKVInt.h"

namespace {

const char* DebugCStr(const CKeltorValue* kvValue) {
  const char* sz = CKeltorValue::ToSafeDebugCStr(kvValue);
  return sz ? sz : "";
}

}  // namespace

// ---- Node

const CKeltorTypeData* CKVQueryExpr_Subscript::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_Subscript> s_typeData("QueryExpr_Subscript",
                                                                CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_Subscript::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExpr_Subscript> CKVQueryExpr_Subscript::Create(const CParseContext& rParseContext,
                                                                 CKVQueryExpr* kvBaseExpr, CKVQueryExpr* kvKeyExpr) {
  CKeltorPool* pPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvBaseExpr)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvKeyExpr)) return nullptr;
  KeltorPtr<CKVQueryExpr_Subscript> kvSubscript = pPool->CreateValue<CKVQueryExpr_Subscript>();
  if (!kvSubscript) {
    zt_LogCreationFailed("kvSubscript");
    return nullptr;
  }
  kvSubscript->m_kvBaseExpr = kvBaseExpr;
  kvSubscript->m_kvKeyExpr = kvKeyExpr;
  kvSubscript->SetParseContext(rParseContext);
  return kvSubscript;
}

void CKVQueryExpr_Subscript::DestroyValue() {
  m_kvBaseExpr = nullptr;
  m_kvKeyExpr = nullptr;
  CKVQueryExpr::DestroyValue();
}

bool CKVQueryExpr_Subscript::GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) {
  if (!KV_CHECK_NOT_NULL(m_kvBaseExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvKeyExpr)) return false;
  rListChildren.push_back(m_kvBaseExpr);
  rListChildren.push_back(m_kvKeyExpr);
  return true;
}

KeltorValuePtr CKVQueryExpr_Subscript::FoldItem(CKeltorValue* kvBaseValue, CKeltorValue* kvKeyValue) {
  KeltorValuePtr kvValue = keltor::GetKeyedItem(kvBaseValue, kvKeyValue);
  if (KeltorIsFailure(kvValue)) {
    LogErrorIn("kvValue", kvValue ? SafeToDebugString(kvValue.get()).c_str() : "NULL VALUE");
    return nullptr;
  }
  return kvValue;
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_Subscript::OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                                                   CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvBaseExpr)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvKeyExpr)) return nullptr;
  KeltorPtr<CKVQueryExpr> kvOptimizedBaseExpr = m_kvBaseExpr->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace);
  if (!KV_CHECK_NOT_NULL(kvOptimizedBaseExpr)) return nullptr;
  KeltorPtr<CKVQueryExpr> kvOptimizedKeyExpr = m_kvKeyExpr->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace);
  if (!KV_CHECK_NOT_NULL(kvOptimizedKeyExpr)) return nullptr;

  auto* kvBaseLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(kvOptimizedBaseExpr);
  auto* kvKeyLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(kvOptimizedKeyExpr);
  // Only a map is folded: an indexed container or any other constant base is left to the live
  // instance, which follows its changes and reports a failed lookup where the author sees it.
  if (kvBaseLiteral && kvKeyLiteral && kvBaseLiteral->GetValue() &&
      kvBaseLiteral->GetValue()->Implements<CKeltorMapInterface>()) {
    CKeltorValue* kvBaseValue = kvBaseLiteral->GetValue();
    CKeltorValue* kvKeyValue = kvKeyLiteral->GetValue();
    if (!KV_CHECK_NOT_NULL(kvKeyValue)) return nullptr;
    KeltorValuePtr kvValue = FoldItem(kvBaseValue, kvKeyValue);
    if (!kvValue) return nullptr;
    KeltorPtr<CKVQueryExpr_Literal> kvOptimizedExpr =
        CKVQueryExpr_Literal::Create(m_objParseContext, kvValue.get(), this);
    if (!kvOptimizedExpr) {
      LogCheck("Creation of %s failed in %s", "kvOptimizedExpr");
      return nullptr;
    }
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Optimized %s => %s", DebugCStr(this), DebugCStr(kvOptimizedExpr.get()));
    return kvOptimizedExpr;
  }
  if (kvBaseLiteral && !KV_CHECK_NOT_NULL_AS(kvBaseLiteral->GetValue(), "kvBaseValue")) return nullptr;
  m_kvBaseExpr = kvOptimizedBaseExpr;
  m_kvKeyExpr = kvOptimizedKeyExpr;
  return KeltorPtr<CKVQueryExpr>(this);
}

KeltorValuePtr CKVQueryExpr_Subscript::AnalyzeResult(CKeltorValue* /*kvSelf*/, CKeltorValue* /*kvVarNameSpace*/) {
  return KeltorValuePtr(GetPool()->GetUnknownTypeWrapper());
}

bool CKVQueryExpr_Subscript::ToRawExprString(CZTString& rStrExpr, int32_t eType) {
  if (!KV_CHECK_NOT_NULL(m_kvBaseExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvKeyExpr)) return false;
  CZTString strBaseExpr;
  if (!m_kvBaseExpr->ToExprString(strBaseExpr, eType)) {
    LogCheck("Call %s failed in %s", "m_kvBaseExpr->ToExprString(strBaseExpr, eType)");
    return false;
  }
  CZTString strKeyExpr;
  if (!m_kvKeyExpr->ToExprString(strKeyExpr, eType)) {
    LogCheck("Call %s failed in %s", "m_kvKeyExpr->ToExprString(strKeyExpr, eType)");
    return false;
  }
  rStrExpr = strBaseExpr + "[" + strKeyExpr + "]";
  return true;
}

KeltorValuePtr CKVQueryExpr_Subscript::Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvBaseExpr)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvKeyExpr)) return nullptr;
  KeltorValuePtr kvBaseValue = m_kvBaseExpr->Evaluate(kvSelf, kvVarNameSpace);
  if (KeltorIsFailure(kvBaseValue)) {
    LogErrorIn("kvBaseValue", kvBaseValue ? SafeToDebugString(kvBaseValue.get()).c_str() : "NULL VALUE");
    return kvBaseValue;
  }
  KeltorValuePtr kvKeyValue = m_kvKeyExpr->Evaluate(kvSelf, kvVarNameSpace);
  if (KeltorIsFailure(kvKeyValue)) {
    LogErrorIn("kvKeyValue", kvKeyValue ? SafeToDebugString(kvKeyValue.get()).c_str() : "NULL VALUE");
    return kvKeyValue;
  }
  if (kvBaseValue->Implements<CKeltorMapInterface>()) {
    KeltorValuePtr kvValue = keltor::GetKeyedItem(kvBaseValue.get(), kvKeyValue.get());
    if (!kvValue)
      return CreateErrorF("Unknown key %s map %s in %s", DebugCStr(kvKeyValue.get()), DebugCStr(kvBaseValue.get()),
                          DebugCStr(this));
    return kvValue;
  }
  if (kvBaseValue->Implements<CKeltorIndexedContainerInterface>()) {
    KeltorPtr<CKVInt> kvIndex = kvKeyValue->ToIntValue();
    if (!kvIndex)
      return CreateErrorF("Can't convert key %s to int for indexed container %s in %s", DebugCStr(kvKeyValue.get()),
                          DebugCStr(kvBaseValue.get()), DebugCStr(this));
    const int32_t nIndex = kvIndex->GetValue();
    // Asked first: an index outside the container is an answer here, not a check failure.
    KeltorValuePtr kvValue = keltor::IsValidIndex(kvBaseValue.get(), nIndex)
                                 ? keltor::GetIndexedValue(kvBaseValue.get(), nIndex)
                                 : KeltorValuePtr();
    if (!kvValue)
      return CreateErrorF("Invalid index %d for indexed container %s in %s", nIndex, DebugCStr(kvBaseValue.get()),
                          DebugCStr(this));
    return kvValue;
  }
  return CreateErrorF("%s is neither a map or an indexed container in %s", DebugCStr(kvBaseValue.get()),
                      DebugCStr(this));
}

bool CKVQueryExpr_Subscript::GetTreeLabel(CZTString& rStrLabel) {
  rStrLabel = "subscript";
  return true;
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_Subscript::CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                                   CKeltorValue* kvSelf,
                                                                   CKeltorValue* kvVarNameSpace) {
  return CKVQueryExprInst_Subscript::Create(GetPool(), this, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
}

// ---- Live instance

const CKeltorTypeData* CKVQueryExprInst_Subscript::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_Subscript> s_typeData("QueryExprInst_Subscript",
                                                                    CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_Subscript::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) {
    zt_LogCreationFailed("kvType");
    return nullptr;
  }
  kvType->AddInterface<CKeltorMessageTargetImpl<CKVQueryExprInst_Subscript>>();
  return kvType;
}

KeltorPtr<CKVQueryExprInst_Subscript> CKVQueryExprInst_Subscript::Create(CKeltorPool* pPool,
                                                                         CKVQueryExpr_Subscript* kvExpr,
                                                                         CKeltorValue* kvQueryTarget,
                                                                         int32_t nTargetIndex, CKeltorValue* kvSelf,
                                                                         CKeltorValue* kvVarNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvExpr)) return nullptr;
  KeltorPtr<CKVQueryExprInst_Subscript> kvValue =
      NewBoundExprInst<CKVQueryExprInst_Subscript>(pPool, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
  if (!kvValue) return nullptr;
  kvValue->m_kvExpr = kvExpr;
  return kvValue;
}

void CKVQueryExprInst_Subscript::DestroyValue() {
  // Links hold no reference: one left behind would deliver into this released instance.
  if (!m_objDispatchList.IsEmpty()) StopReceivingAllMessages();
  m_kvKeyValue = nullptr;
  m_kvBaseValue = nullptr;
  m_kvKeyChild = nullptr;
  m_kvBaseChild = nullptr;
  CKVQueryExprInst::DestroyValue();
}

KeltorPtr<CKVQueryExpr> CKVQueryExprInst_Subscript::GetExpr() const { return KeltorPtr<CKVQueryExpr>(m_kvExpr); }

bool CKVQueryExprInst_Subscript::StartUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  CKVQueryExpr* kvBaseExpr = m_kvExpr->GetBaseExpr();
  if (!KV_CHECK_NOT_NULL(kvBaseExpr)) return false;
  CKVQueryExpr* kvKeyExpr = m_kvExpr->GetKeyExpr();
  if (!KV_CHECK_NOT_NULL(kvKeyExpr)) return false;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Starting to update target in %s", DebugCStr(this));
  if (!kvBaseExpr->StartUpdatingQueryTarget(&m_kvBaseChild, this, 0, GetSelf(), GetVarNameSpace())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to start updating output value of base expression %s of expression %s in %s.",
           DebugCStr(kvBaseExpr), DebugCStr(m_kvExpr), DebugCStr(this));
    return false;
  }
  if (!kvKeyExpr->StartUpdatingQueryTarget(&m_kvKeyChild, this, 1, GetSelf(), GetVarNameSpace())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to start updating output value of key expression %s of expression %s in %s.",
           DebugCStr(kvKeyExpr), DebugCStr(m_kvExpr), DebugCStr(this));
    // The starter drops an instance whose start failed: the base must not go on writing into it.
    StopChildren();
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Subscript::StopChildren() {
  bool bStopped = true;
  if (m_kvKeyChild && !m_kvExpr->GetKeyExpr()->StopUpdatingQueryTarget(&m_kvKeyChild, this, 1)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to stop updating output value of key expression %s of expression %s in %s.",
           DebugCStr(m_kvExpr->GetKeyExpr()), DebugCStr(m_kvExpr), DebugCStr(this));
    bStopped = false;
  }
  // Stopped even after the key failed to stop: once released, a running base would write into
  // this instance.
  if (m_kvBaseChild && !m_kvExpr->GetBaseExpr()->StopUpdatingQueryTarget(&m_kvBaseChild, this, 0)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to stop updating output value of base expression %s of expression %s in %s.",
           DebugCStr(m_kvExpr->GetBaseExpr()), DebugCStr(m_kvExpr), DebugCStr(this));
    bStopped = false;
  }
  // A child that did not withdraw its value must not leave a link to the base value behind.
  if (m_kvKeyValue) ClearKeyValue();
  if (m_kvBaseValue) ClearBaseValue();
  return bStopped;
}

bool CKVQueryExprInst_Subscript::StopUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  CKVQueryExpr* kvBaseExpr = m_kvExpr->GetBaseExpr();
  if (!KV_CHECK_NOT_NULL(kvBaseExpr)) return false;
  CKVQueryExpr* kvKeyExpr = m_kvExpr->GetKeyExpr();
  if (!KV_CHECK_NOT_NULL(kvKeyExpr)) return false;
  return StopChildren();
}

CKeltorValue* CKVQueryExprInst_Subscript::GetChildValue(int32_t nChildIndex) {
  if (nChildIndex == 0) return m_kvBaseValue.get();
  if (nChildIndex == 1) return m_kvKeyValue.get();
  LogInvalidChildIndex(nChildIndex);
  return nullptr;
}

bool CKVQueryExprInst_Subscript::SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (nChildIndex == 0) {
    if (m_kvBaseValue && m_kvBaseValue->Equals(kvValue)) return true;
    if (!ClearBaseValue()) {
      LogCheck("Call %s failed in %s", "ClearBaseValue()");
      return false;
    }
    if (!SetBaseValue(kvValue)) {
      LogCheck("Call %s failed in %s", "SetBaseValue(kvValue)");
      return false;
    }
    return true;
  }
  if (nChildIndex == 1) {
    if (m_kvKeyValue && m_kvKeyValue->Equals(kvValue)) return true;
    if (!ClearKeyValue()) {
      LogCheck("Call %s failed in %s", "ClearKeyValue()");
      return false;
    }
    if (!SetKeyValue(kvValue)) {
      LogCheck("Call %s failed in %s", "SetKeyValue(kvValue)");
      return false;
    }
    return true;
  }
  LogInvalidChildIndex(nChildIndex);
  return false;
}

bool CKVQueryExprInst_Subscript::ClearChildValue(int32_t nChildIndex) {
  if (nChildIndex == 0) {
    if (!ClearBaseValue()) {
      LogCheck("Call %s failed in %s", "ClearBaseValue()");
      return false;
    }
    return true;
  }
  if (nChildIndex == 1) {
    if (!ClearKeyValue()) {
      LogCheck("Call %s failed in %s", "ClearKeyValue()");
      return false;
    }
    return true;
  }
  LogInvalidChildIndex(nChildIndex);
  return false;
}

bool CKVQueryExprInst_Subscript::SetBaseValue(CKeltorValue* kvBaseValue) {
  if (!KV_CHECK_HANDED_IN(kvBaseValue)) return false;
  if (!KV_CHECK_AS(m_kvBaseValue == nullptr, "m_kvBaseValue == 0")) return false;
  if (!kvBaseValue->Implements<CKeltorMapInterface>() && !kvBaseValue->Implements<CKeltorIndexedContainerInterface>()) {
    ReportOutputError("Subscripting is not supported by %s", DebugCStr(kvBaseValue));
    return true;
  }
  m_kvBaseValue = kvBaseValue;
  if (!m_kvKeyValue) return true;
  if (!UpdateOutputValue()) {
    LogCheck("Call %s failed in %s", "UpdateOutputValue()");
    return false;
  }
  if (!StartReceivingMessagesFromBaseValue()) {
    LogCheck("Call %s failed in %s", "StartReceivingMessagesFromBaseValue()");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Subscript::SetKeyValue(CKeltorValue* kvKeyValue) {
  if (!KV_CHECK_HANDED_IN(kvKeyValue)) return false;
  if (!KV_CHECK_AS(m_kvKeyValue == nullptr, "m_kvKeyValue == 0")) return false;
  m_kvKeyValue = kvKeyValue;
  if (!m_kvBaseValue) return true;
  if (!UpdateOutputValue()) {
    LogCheck("Call %s failed in %s", "UpdateOutputValue()");
    return false;
  }
  if (!StartReceivingMessagesFromBaseValue()) {
    LogCheck("Call %s failed in %s", "StartReceivingMessagesFromBaseValue()");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Subscript::ClearBaseValue() {
  if (!m_kvBaseValue) return true;
  if (m_kvKeyValue && !StopReceivingMessagesFromBaseValue())
    LogCheck("Call %s failed in %s", "StopReceivingMessagesFromBaseValue()");
  m_kvBaseValue = nullptr;
  if (m_kvKeyValue && !UpdateOutputValue()) LogCheck("Call %s failed in %s", "UpdateOutputValue()");
  return true;
}

bool CKVQueryExprInst_Subscript::ClearKeyValue() {
  if (!m_kvKeyValue) return true;
  if (m_kvBaseValue && !StopReceivingMessagesFromBaseValue())
    LogCheck("Call %s failed in %s", "StopReceivingMessagesFromBaseValue()");
  m_kvKeyValue = nullptr;
  if (m_kvBaseValue && !UpdateOutputValue()) LogCheck("Call %s failed in %s", "UpdateOutputValue()");
  return true;
}

bool CKVQueryExprInst_Subscript::UpdateOutputValue() {
  if (!m_kvBaseValue || !m_kvKeyValue) {
    if (!ClearOutputValue()) {
      LogCheck("Call %s failed in %s", "ClearOutputValue()");
      return false;
    }
    return true;
  }
  CKeltorValue* kvBase = m_kvBaseValue.get();
  CKeltorValue* kvKey = m_kvKeyValue.get();
  if (kvBase->Implements<CKeltorMapInterface>()) {
    KeltorValuePtr kvValue = keltor::GetKeyedItem(kvBase, kvKey);
    if (kvValue) {
      if (!SetOutputValue(kvValue.get())) {
        LogCheck("Call %s failed in %s", "SetOutputValue(kvValue.get())");
        return false;
      }
      return true;
    }
    ReportOutputError("No item for key %s in map %s", DebugCStr(kvKey), DebugCStr(kvBase));
  } else if (kvBase->Implements<CKeltorIndexedContainerInterface>()) {
    KeltorPtr<CKVInt> kvIndex = kvKey->ToIntValue();
    if (!kvIndex) {
      ReportOutputError("%s is an indexed container, but key %s is not convertible to an integer", DebugCStr(kvBase),
                        DebugCStr(kvKey));
    } else {
      const int32_t nIndex = kvIndex->GetValue();
      KeltorValuePtr kvValue =
          keltor::IsValidIndex(kvBase, nIndex) ? keltor::GetIndexedValue(kvBase, nIndex) : KeltorValuePtr();
      if (kvValue) {
        if (!SetOutputValue(kvValue.get())) {
          LogCheck("Call %s failed in %s", "SetOutputValue(kvValue.get())");
          return false;
        }
        return true;
      }
      ReportOutputError("No item for index %d in indexed container %s", nIndex, DebugCStr(kvBase));
    }
  } else {
    ReportOutputError("Subscripting is not supported by %s", DebugCStr(kvBase));
  }
  if (!ClearOutputValue()) {
    LogCheck("Call %s failed in %s", "ClearOutputValue()");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Subscript::StartReceivingMessagesFromBaseValue() {
  if (!KV_CHECK_NOT_NULL(m_kvBaseValue)) return false;
  CDispatcher* pDispatcher = m_kvBaseValue->GetDispatcher();
  if (!pDispatcher) return true;
  if (!StartReceivingMessagesFrom(pDispatcher)) {
    LogCheck("Call %s failed in %s", "StartReceivingMessagesFrom(m_kvBaseValue->GetDispatcher())");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Subscript::StopReceivingMessagesFromBaseValue() {
  if (!KV_CHECK_NOT_NULL(m_kvBaseValue)) return false;
  CDispatcher* pDispatcher = m_kvBaseValue->GetDispatcher();
  if (!pDispatcher) return true;
  if (!StopReceivingMessagesFrom(pDispatcher)) {
    LogCheck("Call %s failed in %s", "StopReceivingMessagesFrom(m_kvBaseValue->GetDispatcher())");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Subscript::HandleMessageImpl(CDispatcher* pDispatcher, const CKeltorMessage* pMsg) {
  if (!KV_CHECK_HANDED_IN(pDispatcher)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvBaseValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvKeyValue)) return false;
  if (!pMsg) return true;
  CKeltorValue* kvBase = m_kvBaseValue.get();
  if (kvBase->Implements<CKeltorMapInterface>()) {
    if (const auto* pSet = KeltorMessageCast<CKMsg_KeyedValueSet>(pMsg)) {
      if (m_kvKeyValue->Equals(pSet->GetKey())) return SetOutputValue(pSet->GetNewValue());
    } else if (const auto* pAdded = KeltorMessageCast<CKMsg_KeyedValueAdded>(pMsg)) {
      if (m_kvKeyValue->Equals(pAdded->GetKey())) return SetOutputValue(pAdded->GetNewValue());
    } else if (const auto* pRemoved = KeltorMessageCast<CKMsg_KeyedValueRemoved>(pMsg)) {
      if (m_kvKeyValue->Equals(pRemoved->GetKey())) return ClearOutputValue();
    }
    return true;
  }
  if (kvBase->Implements<CKeltorIndexedContainerInterface>()) {
    KeltorPtr<CKVInt> kvIndex = m_kvKeyValue->ToIntValue();
    if (!kvIndex) {
      ReportOutputError("%s is an indexed container, but key %s is not convertible to an integer", DebugCStr(kvBase),
                        DebugCStr(m_kvKeyValue.get()));
      return true;
    }
    const int32_t nIndex = kvIndex->GetValue();
    if (const auto* pSet = KeltorMessageCast<CKMsg_IndexedValueSet>(pMsg)) {
      if (pSet->GetIndex() == nIndex) return SetOutputValue(pSet->GetNewValue());
    } else if (const auto* pAdded = KeltorMessageCast<CKMsg_IndexedValueAdded>(pMsg)) {
      if (pAdded->GetIndex() == nIndex) return SetOutputValue(pAdded->GetNewValue());
    } else if (const auto* pRemoved = KeltorMessageCast<CKMsg_IndexedValueRemoved>(pMsg)) {
      if (pRemoved->GetIndex() == nIndex) return ClearOutputValue();
    }
  }
  return true;
}

void CKVQueryExprInst_Subscript::WalkQueryTreeChildren(CQueryTreeWalker& rWalker) {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return;
  CKVQueryExpr* kvBaseExpr = m_kvExpr->GetBaseExpr();
  if (!KV_CHECK_NOT_NULL(kvBaseExpr)) return;
  CKVQueryExpr* kvKeyExpr = m_kvExpr->GetKeyExpr();
  if (!KV_CHECK_NOT_NULL(kvKeyExpr)) return;
  kvBaseExpr->WalkQueryTree(rWalker, m_kvBaseChild.get(), GetSelf(), GetVarNameSpace(), "base", 0);
  kvKeyExpr->WalkQueryTree(rWalker, m_kvKeyChild.get(), GetSelf(), GetVarNameSpace(), "key",
                           CQueryTreeWalker::FLAG_LAST_CHILD);
}
