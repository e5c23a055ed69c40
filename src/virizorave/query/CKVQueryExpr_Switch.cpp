#include "virizorave/query/CKVQueryExpr_Switch.h"

#include <algorithm>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/query/CKVQueryPointerSlots.h"
#include "virizorave/values/CKVBool.h"

namespace {

const char* DebugCStr(const CKeltorValue* kvValue) {
  const char* sz = CKeltorValue::ToSafeDebugCStr(kvValue);
  return sz ? sz : "";
}

// The literal's value when the node is a literal holding that bool.
bool IsLiteralBool(CKVQueryExpr* kvExpr, bool bValue) {
  auto* kvLiteral = KeltorCast<CKVQueryExpr_Literal>(kvExpr);
  if (!kvLiteral) return false;
  auto* kvBool = KeltorCast<CKVBool>(kvLiteral->GetValue());
  return kvBool && kvBool->GetValue() == bValue;
}

}  // namespace

// ---- Node

const CKeltorTypeData* CKVQueryExpr_Switch::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_Switch> s_typeData("QueryExpr_Switch", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_Switch::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExpr_Switch> CKVQueryExpr_Switch::Create(const CParseContext& rParseContext, int32_t nNumCases,
                                                           CKVQueryExpr* kvDefaultExpr) {
  CKeltorPool* pPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK(nNumCases >= 0)) return nullptr;
  KeltorPtr<CKVQueryExpr_Switch> kvSwitch = pPool->CreateValue<CKVQueryExpr_Switch>();
  if (!kvSwitch) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to allocate a keltor value.");
    return nullptr;
  }
  if (nNumCases > 0) {
    kvSwitch->m_nNumCases = nNumCases;
    kvSwitch->m_arrCaseConditions = pPool->AllocPointerArray(nNumCases, nullptr);
    kvSwitch->m_arrCaseResults = pPool->AllocPointerArray(nNumCases, nullptr);
    if (!kvSwitch->m_arrCaseConditions || !kvSwitch->m_arrCaseResults) {
      zt_LogCreationFailed(kvSwitch->m_arrCaseConditions ? "arrCaseResults" : "arrCaseConditions");
      // The destructor gives back whichever array was allocated.
      return nullptr;
    }
  }
  kvSwitch->m_kvDefaultExpr = kvDefaultExpr;
  kvSwitch->SetParseContext(rParseContext);
  return kvSwitch;
}

void CKVQueryExpr_Switch::DestroyValue() {
  if (CKeltorPool* pPool = GetPool()) {
    pPool->FreePointerArray(m_arrCaseConditions);
    pPool->FreePointerArray(m_arrCaseResults);
  }
  m_arrCaseConditions = nullptr;
  m_arrCaseResults = nullptr;
  m_kvDefaultExpr = nullptr;
  CKVQueryExpr::DestroyValue();
}

bool CKVQueryExpr_Switch::SetCase(int32_t nCase, CKVQueryExpr* kvCondition, CKVQueryExpr* kvResult) {
  if (!KV_CHECK_HANDED_IN(kvCondition)) return false;
  if (!KV_CHECK_HANDED_IN(kvResult)) return false;
  if (!KV_CHECK(nCase >= 0)) return false;
  if (!KV_CHECK(nCase < m_nNumCases)) return false;
  if (!KV_CHECK_NOT_NULL(m_arrCaseConditions)) return false;
  if (!KV_CHECK_NOT_NULL(m_arrCaseResults)) return false;
  if (m_nNumLiveInstances >= 1) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Tried to set a case on a switch expression after it started updating values in %s", DebugCStr(this));
    return false;
  }
  if (!m_arrCaseConditions[nCase] && !m_arrCaseResults[nCase]) ++m_nNumCasesSet;
  kvquery::StoreSlot(m_arrCaseConditions, nCase, kvCondition);
  kvquery::StoreSlot(m_arrCaseResults, nCase, kvResult);
  return true;
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_Switch::GetConditionExpr(int32_t nCase) {
  if (!KV_CHECK(nCase >= 0 && nCase < m_nNumCases)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_arrCaseConditions)) return nullptr;
  return KeltorPtr<CKVQueryExpr>(kvquery::SlotAs<CKVQueryExpr>(m_arrCaseConditions, nCase));
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_Switch::GetResultExpr(int32_t nCase) {
  if (!KV_CHECK(nCase >= 0 && nCase < m_nNumCases)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_arrCaseResults)) return nullptr;
  return KeltorPtr<CKVQueryExpr>(kvquery::SlotAs<CKVQueryExpr>(m_arrCaseResults, nCase));
}

bool CKVQueryExpr_Switch::GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) {
  if (m_nNumCases > 0) {
    if (!KV_CHECK_NOT_NULL(m_arrCaseConditions)) return false;
    if (!KV_CHECK_NOT_NULL(m_arrCaseResults)) return false;
    for (int32_t nCase = 0; nCase < m_nNumCases; ++nCase) {
      if (!KV_CHECK_NOT_NULL_AS(m_arrCaseConditions[nCase], "m_arrCaseConditions[nCase]")) return false;
      if (!KV_CHECK_NOT_NULL_AS(m_arrCaseResults[nCase], "m_arrCaseResults[nCase]")) return false;
    }
    for (int32_t nCase = 0; nCase < m_nNumCases; ++nCase) {
      rListChildren.emplace_back(kvquery::SlotAs<CKVQueryExpr>(m_arrCaseConditions, nCase));
      rListChildren.emplace_back(kvquery::SlotAs<CKVQueryExpr>(m_arrCaseResults, nCase));
    }
  }
  if (m_kvDefaultExpr) rListChildren.push_back(m_kvDefaultExpr);
  return true;
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_Switch::OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                                                CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (m_nNumCases >= 1) {
    if (!KV_CHECK_NOT_NULL(m_arrCaseConditions)) return nullptr;
    if (!KV_CHECK_NOT_NULL(m_arrCaseResults)) return nullptr;
    for (int32_t nCase = 0; nCase < m_nNumCases; ++nCase) {
      CKVQueryExpr* kvCondition = kvquery::SlotAs<CKVQueryExpr>(m_arrCaseConditions, nCase);
      CKVQueryExpr* kvResult = kvquery::SlotAs<CKVQueryExpr>(m_arrCaseResults, nCase);
      if (!KV_CHECK_NOT_NULL_AS(kvCondition, "m_arrCaseConditions[nCase]")) return nullptr;
      if (!KV_CHECK_NOT_NULL_AS(kvResult, "m_arrCaseResults[nCase]")) return nullptr;
      KeltorPtr<CKVQueryExpr> kvOptimizedConditionExpr =
          kvCondition->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace);
      if (!KV_CHECK_NOT_NULL(kvOptimizedConditionExpr)) return nullptr;
      KeltorPtr<CKVQueryExpr> kvOptimizedResultExpr = kvResult->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace);
      if (!KV_CHECK_NOT_NULL(kvOptimizedResultExpr)) return nullptr;
      kvquery::StoreSlot(m_arrCaseConditions, nCase, kvOptimizedConditionExpr.get());
      kvquery::StoreSlot(m_arrCaseResults, nCase, kvOptimizedResultExpr.get());
    }
  }
  if (m_kvDefaultExpr) {
    KeltorPtr<CKVQueryExpr> kvOptimizedDefaultExpr =
        m_kvDefaultExpr->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace);
    if (!KV_CHECK_NOT_NULL(kvOptimizedDefaultExpr)) return nullptr;
    m_kvDefaultExpr = kvOptimizedDefaultExpr;
  }
  if (m_nNumCases == 1 && m_kvDefaultExpr && IsLiteralBool(kvquery::SlotAs<CKVQueryExpr>(m_arrCaseResults, 0), true) &&
      IsLiteralBool(m_kvDefaultExpr.get(), false)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_WARN,
           "What were you thinking?!?  Optimizing away an 'if(x, true, false)' in %s", DebugCStr(this));
    return KeltorPtr<CKVQueryExpr>(kvquery::SlotAs<CKVQueryExpr>(m_arrCaseConditions, 0));
  }
  return KeltorPtr<CKVQueryExpr>(this);
}

KeltorValuePtr CKVQueryExpr_Switch::AnalyzeResult(CKeltorValue*, CKeltorValue*) {
  return KeltorValuePtr(GetPool()->GetUnknownTypeWrapper());
}

bool CKVQueryExpr_Switch::ToRawExprString(CZTString& rStrExpr, int32_t eType) {
  auto ChildText = [&](CKVQueryExpr* kvChild, const char* szName, const char* szCall, CZTString& rStr) {
    if (!KV_CHECK_NOT_NULL_AS(kvChild, szName)) return false;
    if (!kvChild->ToExprString(rStr, eType)) {
      LogCheck("Call %s failed in %s", szCall);
      return false;
    }
    return true;
  };
  CZTString strDefault;
  if (m_kvDefaultExpr &&
      !ChildText(m_kvDefaultExpr.get(), "m_kvDefaultExpr", "m_kvDefaultExpr->ToExprString(strDefault, eType)",
                 strDefault))
    return false;
  CZTString strExpr;
  if (m_nNumCases == 1 && m_kvDefaultExpr) {
    CZTString strCondition, strResult;
    if (!ChildText(m_arrCaseConditions[0] ? kvquery::SlotAs<CKVQueryExpr>(m_arrCaseConditions, 0) : nullptr,
                   "kvCondition", "kvCondition->ToExprString(strCondition, eType)", strCondition))
      return false;
    if (!ChildText(kvquery::SlotAs<CKVQueryExpr>(m_arrCaseResults, 0), "kvResult",
                   "kvResult->ToExprString(strResult, eType)", strResult))
      return false;
    rStrExpr = "if(" + strCondition + ", " + strResult + ", " + strDefault + ")";
    return true;
  }
  strExpr = "switch {\n";
  for (int32_t nCase = 0; nCase < m_nNumCases; ++nCase) {
    CZTString strCondition, strResult;
    if (!ChildText(m_arrCaseConditions ? kvquery::SlotAs<CKVQueryExpr>(m_arrCaseConditions, nCase) : nullptr,
                   "kvCondition", "kvCondition->ToExprString(strCondition, eType)", strCondition))
      return false;
    if (!ChildText(m_arrCaseResults ? kvquery::SlotAs<CKVQueryExpr>(m_arrCaseResults, nCase) : nullptr, "kvResult",
                   "kvResult->ToExprString(strResult, eType)", strResult))
      return false;
    strExpr += "case " + strCondition + ": " + strResult + "\n";
  }
  if (m_kvDefaultExpr) strExpr += "default: " + strDefault + "\n";
  strExpr += "}\n";
  rStrExpr = strExpr;
  return true;
}

KeltorValuePtr CKVQueryExpr_Switch::Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK(m_nNumCases == m_nNumCasesSet)) return nullptr;
  if (m_nNumCases >= 1) {
    if (!KV_CHECK_NOT_NULL(m_arrCaseConditions)) return nullptr;
    if (!KV_CHECK_NOT_NULL(m_arrCaseResults)) return nullptr;
    for (int32_t nCase = 0; nCase < m_nNumCases; ++nCase) {
      CKVQueryExpr* kvCondition = kvquery::SlotAs<CKVQueryExpr>(m_arrCaseConditions, nCase);
      if (!KV_CHECK_NOT_NULL(kvCondition)) return nullptr;
      KeltorValuePtr kvConditionResult = kvCondition->Evaluate(kvSelf, kvVarNameSpace);
      if (KeltorIsFailure(kvConditionResult)) {
        LogErrorIn("kvConditionResult", SafeToDebugString(kvConditionResult.get()).c_str());
        continue;
      }
      KeltorPtr<CKVBool> kvBool = kvConditionResult->ToBoolValue();
      if (!kvBool || !kvBool->GetValue()) continue;
      CKVQueryExpr* kvResult = kvquery::SlotAs<CKVQueryExpr>(m_arrCaseResults, nCase);
      if (!KV_CHECK_NOT_NULL(kvResult)) return nullptr;
      KeltorValuePtr kvResultValue = kvResult->Evaluate(kvSelf, kvVarNameSpace);
      if (KeltorIsFailure(kvResultValue))
        LogErrorIn("kvResultValue", SafeToDebugString(kvResultValue.get()).c_str());
      return kvResultValue;
    }
  }
  if (m_kvDefaultExpr) return m_kvDefaultExpr->Evaluate(kvSelf, kvVarNameSpace);
  return KeltorValuePtr(GetPool()->GetNotImplemented());
}

bool CKVQueryExpr_Switch::GetTreeLabel(CZTString& rStrLabel) {
  rStrLabel = "switch";
  return true;
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_Switch::CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                                CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (m_nNumCasesSet != m_nNumCases) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to create an instance when only %d of %d cases had been set in %s",
           m_nNumCasesSet, m_nNumCases, DebugCStr(this));
    return nullptr;
  }
  return CKVQueryExprInst_Switch::Create(GetPool(), this, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
}

// ---- Live instance

const CKeltorTypeData* CKVQueryExprInst_Switch::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_Switch> s_typeData("QueryExprInst_Switch",
                                                                CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_Switch::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExprInst_Switch> CKVQueryExprInst_Switch::Create(CKeltorPool* pPool, CKVQueryExpr_Switch* kvExpr,
                                                                   CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                                   CKeltorValue* kvSelf,
                                                                   CKeltorValue* kvVarNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvExpr)) return nullptr;
  KeltorPtr<CKVQueryExprInst_Switch> kvValue =
      NewBoundExprInst<CKVQueryExprInst_Switch>(pPool, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
  if (!kvValue) return nullptr;
  kvValue->m_kvExpr = kvExpr;
  const int32_t nNumCases = kvExpr->GetNumCases();
  if (nNumCases > 0) {
    kvValue->m_arrConditionChildren = pPool->AllocPointerArray(nNumCases, nullptr);
    if (!kvValue->m_arrConditionChildren) {
      zt_LogCreationFailed("kvValue->m_arrConditionChildren");
      return nullptr;
    }
    kvValue->m_arrConditionValues = pPool->AllocPointerArray(nNumCases, nullptr);
    if (!kvValue->m_arrConditionValues) {
      zt_LogCreationFailed("kvValue->m_arrConditionValues");
      return nullptr;
    }
  }
  return kvValue;
}

void CKVQueryExprInst_Switch::DestroyValue() {
  if (CKeltorPool* pPool = GetPool()) {
    pPool->FreePointerArray(m_arrConditionChildren);
    pPool->FreePointerArray(m_arrConditionValues);
  }
  m_arrConditionChildren = nullptr;
  m_arrConditionValues = nullptr;
  m_kvResultChild = nullptr;
  CKVQueryExprInst::DestroyValue();
}

KeltorPtr<CKVQueryExpr> CKVQueryExprInst_Switch::GetExpr() const { return KeltorPtr<CKVQueryExpr>(m_kvExpr); }

bool CKVQueryExprInst_Switch::GetConditionBool(CKeltorValue* kvValue, int32_t nCase) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!KV_CHECK(nCase >= 0)) return false;
  if (!KV_CHECK(nCase < m_kvExpr->GetNumCases())) return false;
  KeltorPtr<CKVBool> kvBool = kvValue->ToBoolValue();
  if (kvBool) return kvBool->GetValue();
  KeltorPtr<CKVQueryExpr> kvCondition = m_kvExpr->GetConditionExpr(nCase);
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s evaluated to %s, which cannot be converted to a bool value.",
         SafeToDebugString(kvCondition.get()).c_str(), SafeToDebugString(kvValue).c_str());
  return false;
}

bool CKVQueryExprInst_Switch::StartUpdatingCondition(int32_t nCase) {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!KV_CHECK(nCase >= 0)) return false;
  if (!KV_CHECK(nCase < m_kvExpr->GetNumCases())) return false;
  if (!KV_CHECK_NOT_NULL(m_arrConditionChildren)) return false;
  if (!KV_CHECK(nCase == m_nMaxConditionCase + 1)) return false;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "0x%08X - Starting to update condition %d in %s",
         static_cast<uint32_t>(KV_PTR_ARG(this)), nCase, DebugCStr(this));
  KeltorPtr<CKVQueryExpr> kvConditionExpr = m_kvExpr->GetConditionExpr(nCase);
  if (!KV_CHECK_NOT_NULL(kvConditionExpr)) return false;
  // Before the start: a value the condition reports while it starts is accepted.
  m_nMaxConditionCase = nCase;
  KeltorPtr<CKVQueryExprInst> kvChild;
  const bool bStarted = kvConditionExpr->StartUpdatingQueryTarget(&kvChild, this, nCase, GetSelf(), GetVarNameSpace());
  kvquery::StoreSlot(m_arrConditionChildren, nCase, kvChild.get());
  if (!bStarted) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to start updating condition expression %d: %s in %s.", nCase,
           DebugCStr(kvConditionExpr.get()), DebugCStr(this));
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Switch::StopUpdatingCondition(int32_t nCase) {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!KV_CHECK(nCase >= 0)) return false;
  if (!KV_CHECK(nCase < m_kvExpr->GetNumCases())) return false;
  if (!KV_CHECK_NOT_NULL(m_arrConditionChildren)) return false;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "0x%08X - Stopping update on condition %d in %s",
         static_cast<uint32_t>(KV_PTR_ARG(this)), nCase, DebugCStr(this));
  KeltorPtr<CKVQueryExpr> kvConditionExpr = m_kvExpr->GetConditionExpr(nCase);
  if (!KV_CHECK_NOT_NULL(kvConditionExpr)) return false;
  KeltorPtr<CKVQueryExprInst> kvChild = kvquery::TakeSlot<CKVQueryExprInst>(m_arrConditionChildren, nCase);
  if (!kvConditionExpr->StopUpdatingQueryTarget(&kvChild, this, nCase)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to stop updating condition expression %d: %s in %s.", nCase,
           DebugCStr(kvConditionExpr.get()), DebugCStr(this));
    return false;
  }
  if (m_nMaxConditionCase >= nCase) m_nMaxConditionCase = nCase - 1;
  return true;
}

bool CKVQueryExprInst_Switch::StartUpdatingResult(int32_t nCase) {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!KV_CHECK(nCase >= 0)) return false;
  if (!KV_CHECK(nCase < m_kvExpr->GetNumCases())) return false;
  if (!KV_CHECK(m_nCurResultCase < 0)) return false;
  KeltorPtr<CKVQueryExpr> kvResultExpr = m_kvExpr->GetResultExpr(nCase);
  if (!KV_CHECK_NOT_NULL(kvResultExpr)) return false;
  const int32_t nResultBefore = m_nCurResultCase;
  if (!kvResultExpr->StartUpdatingQueryTarget(&m_kvResultChild, this, CHILD_INDEX_RESULT, GetSelf(),
                                              GetVarNameSpace())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to start updating result expression %d: %s in %s.", nCase,
           DebugCStr(kvResultExpr.get()), DebugCStr(this));
    return false;
  }
  if (m_nCurResultCase != nResultBefore) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_WARN, "query recursion. Cases: %d and %d:\n%s\n in\n%s.", m_nCurResultCase,
           nCase, DebugCStr(kvResultExpr.get()), DebugCStr(this));
  }
  m_nCurResultCase = nCase;
  return true;
}

bool CKVQueryExprInst_Switch::StopUpdatingResult(int32_t nCase) {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!KV_CHECK(nCase >= 0)) return false;
  if (!KV_CHECK(nCase < m_kvExpr->GetNumCases())) return false;
  if (!KV_CHECK(m_nCurResultCase == nCase)) return false;
  KeltorPtr<CKVQueryExpr> kvResultExpr = m_kvExpr->GetResultExpr(nCase);
  if (!KV_CHECK_NOT_NULL(kvResultExpr)) return false;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "0x%08X - Stopping update on result %d in %s",
         static_cast<uint32_t>(KV_PTR_ARG(this)), nCase, DebugCStr(this));
  if (!kvResultExpr->StopUpdatingQueryTarget(&m_kvResultChild, this, CHILD_INDEX_RESULT)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to stop updating result expression %d: %s in %s.", nCase,
           DebugCStr(kvResultExpr.get()), DebugCStr(this));
    return false;
  }
  m_nCurResultCase = -1;
  return true;
}

bool CKVQueryExprInst_Switch::StartUpdatingDefault() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  const int32_t nNumCases = m_kvExpr->GetNumCases();
  if (!KV_CHECK(m_nCurResultCase < 0)) return false;
  if (!KV_CHECK(m_nMaxConditionCase == m_kvExpr->GetNumCases() - 1)) return false;
  KeltorPtr<CKVQueryExpr> kvDefaultExpr = m_kvExpr->GetDefaultExpr();
  if (!kvDefaultExpr) {
    m_nMaxConditionCase = nNumCases;
    return true;
  }
  const int32_t nResultBefore = m_nCurResultCase;
  if (!kvDefaultExpr->StartUpdatingQueryTarget(&m_kvResultChild, this, CHILD_INDEX_RESULT, GetSelf(),
                                               GetVarNameSpace())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to start updating default expression %s in %s.",
           DebugCStr(kvDefaultExpr.get()), DebugCStr(this));
    return false;
  }
  if (m_nCurResultCase != nResultBefore) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_WARN, "query recursion. Case %d and default expression\n%s\n in\n%s.",
           m_nCurResultCase, DebugCStr(kvDefaultExpr.get()), DebugCStr(this));
  }
  m_nCurResultCase = nNumCases;
  m_nMaxConditionCase = nNumCases;
  return true;
}

bool CKVQueryExprInst_Switch::StopUpdatingDefault() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  const int32_t nNumCases = m_kvExpr->GetNumCases();
  KeltorPtr<CKVQueryExpr> kvDefaultExpr = m_kvExpr->GetDefaultExpr();
  if (!kvDefaultExpr) {
    if (m_nMaxConditionCase >= nNumCases) m_nMaxConditionCase = nNumCases - 1;
    return true;
  }
  if (!KV_CHECK(m_nCurResultCase == m_kvExpr->GetNumCases())) return false;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "0x%08X - Stopping update on default in %s",
         static_cast<uint32_t>(KV_PTR_ARG(this)), DebugCStr(this));
  if (!kvDefaultExpr->StopUpdatingQueryTarget(&m_kvResultChild, this, CHILD_INDEX_RESULT)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to stop updating default expression %s in %s.",
           DebugCStr(kvDefaultExpr.get()), DebugCStr(this));
    return false;
  }
  m_nCurResultCase = -1;
  if (m_nMaxConditionCase >= nNumCases) m_nMaxConditionCase = nNumCases - 1;
  return true;
}

bool CKVQueryExprInst_Switch::StartTailAfter(int32_t nCase, const zt::LogSite& site) {
  if (nCase < m_kvExpr->GetNumCases() - 1) {
    if (!StartUpdatingCondition(nCase + 1)) {
      LogCheck("Call %s failed in %s", "StartUpdatingCondition(nChildIndex + 1)", site);
      return false;
    }
    return true;
  }
  if (!StartUpdatingDefault()) {
    LogCheck("Call %s failed in %s", "StartUpdatingDefault()", site);
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Switch::StopTailAfter(int32_t nCase, const zt::LogSite& site) {
  if (nCase < m_kvExpr->GetNumCases() - 1) {
    // A condition that never started has nothing after it running.
    if (m_nMaxConditionCase <= nCase) return true;
    if (!StopUpdatingCondition(nCase + 1)) {
      LogCheck("Call %s failed in %s", "StopUpdatingCondition(nChildIndex + 1)", site);
      return false;
    }
    return true;
  }
  if (m_nMaxConditionCase < m_kvExpr->GetNumCases()) return true;
  if (!StopUpdatingDefault()) {
    LogCheck("Call %s failed in %s", "StopUpdatingDefault()", site);
    return false;
  }
  return true;
}

CKeltorValue* CKVQueryExprInst_Switch::GetChildValue(int32_t nChildIndex) {
  if (nChildIndex == CHILD_INDEX_RESULT) return GetOutputValue();
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_arrConditionValues)) return nullptr;
  if (!KV_CHECK(nChildIndex >= 0)) return nullptr;
  if (!KV_CHECK(nChildIndex < m_kvExpr->GetNumCases())) return nullptr;
  return m_arrConditionValues[nChildIndex];
}

bool CKVQueryExprInst_Switch::SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (nChildIndex == CHILD_INDEX_RESULT) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "0x%08X - Result child changed to %s in %s",
           static_cast<uint32_t>(KV_PTR_ARG(this)), DebugCStr(kvValue), DebugCStr(this));
    if (!SetOutputValue(kvValue)) {
      LogCheck("Call %s failed in %s", "SetOutputValue(kvValue)");
      return false;
    }
    return true;
  }
  const int32_t nNumCases = m_kvExpr->GetNumCases();
  if (!KV_CHECK_NOT_NULL(m_arrConditionValues)) return false;
  if (!KV_CHECK(nChildIndex >= 0)) return false;
  if (!KV_CHECK(nChildIndex < nNumCases)) return false;
  // The old value is released when this call returns, after the steps it may take.
  KeltorValuePtr kvOld = kvquery::TakeSlot<CKeltorValue>(m_arrConditionValues, nChildIndex);
  kvquery::StoreSlot(m_arrConditionValues, nChildIndex, kvValue);
  const bool bTrue = GetConditionBool(kvValue, nChildIndex);
  if (!kvOld) {
    if (!KV_CHECK(m_nMaxConditionCase == nChildIndex)) return false;
    if (!KV_CHECK(m_nCurResultCase < 0)) return false;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "0x%08X - Initializing child %d in %s",
           static_cast<uint32_t>(KV_PTR_ARG(this)), nChildIndex, DebugCStr(this));
    if (bTrue) {
      if (!StartUpdatingResult(nChildIndex)) {
        LogCheck("Call %s failed in %s", "StartUpdatingResult(nChildIndex)");
        return false;
      }
      return true;
    }
    return StartTailAfter(nChildIndex);
  }
  if (nChildIndex == m_nCurResultCase) {
    if (bTrue) return true;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "0x%08X - Changing child %d in %s",
           static_cast<uint32_t>(KV_PTR_ARG(this)), nChildIndex, DebugCStr(this));
    if (!StopUpdatingResult(nChildIndex)) {
      LogCheck("Call %s failed in %s", "StopUpdatingResult(nChildIndex)");
      return false;
    }
    return StartTailAfter(nChildIndex);
  }
  if (!bTrue) return true;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "0x%08X - Changing child %d in %s", static_cast<uint32_t>(KV_PTR_ARG(this)),
         nChildIndex, DebugCStr(this));
  if (!StopTailAfter(nChildIndex)) return false;
  if (!StartUpdatingResult(nChildIndex)) {
    LogCheck("Call %s failed in %s", "StartUpdatingResult(nChildIndex)");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Switch::ClearChildValue(int32_t nChildIndex) {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (nChildIndex == CHILD_INDEX_RESULT) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "0x%08X - Result child cleared from in %s",
           static_cast<uint32_t>(KV_PTR_ARG(this)), DebugCStr(this));
    if (!ClearOutputValue()) {
      LogCheck("Call %s failed in %s", "ClearOutputValue()");
      return false;
    }
    return true;
  }
  if (!KV_CHECK_NOT_NULL(m_arrConditionValues)) return false;
  if (!KV_CHECK(nChildIndex >= 0)) return false;
  if (!KV_CHECK(nChildIndex < m_kvExpr->GetNumCases())) return false;
  KeltorValuePtr kvOld = kvquery::TakeSlot<CKeltorValue>(m_arrConditionValues, nChildIndex);
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "0x%08X - Clearing child %d %s in %s",
         static_cast<uint32_t>(KV_PTR_ARG(this)), nChildIndex, DebugCStr(kvOld.get()), DebugCStr(this));
  if (!kvOld) return true;
  if (nChildIndex == m_nCurResultCase) {
    if (!StopUpdatingResult(nChildIndex)) {
      LogCheck("Call %s failed in %s", "StopUpdatingResult(nChildIndex)");
      return false;
    }
    return true;
  }
  return StopTailAfter(nChildIndex);
}

bool CKVQueryExprInst_Switch::StartUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!KV_CHECK(m_nMaxConditionCase < 0)) return false;
  if (!KV_CHECK(m_nCurResultCase < 0)) return false;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "0x%08X - Starting updating in %s", static_cast<uint32_t>(KV_PTR_ARG(this)),
         DebugCStr(this));
  if (m_kvExpr->GetNumCases() < 1) {
    if (!StartUpdatingDefault()) {
      LogCheck("Call %s failed in %s", "StartUpdatingDefault()");
      return false;
    }
    return true;
  }
  if (!StartUpdatingCondition(0)) {
    LogCheck("Call %s failed in %s", "StartUpdatingCondition(0)");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Switch::StopUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "0x%08X - Stopping updating in %s", static_cast<uint32_t>(KV_PTR_ARG(this)),
         DebugCStr(this));
  const int32_t nNumCases = m_kvExpr->GetNumCases();
  bool bStopped = true;
  if (nNumCases < 1) {
    if (!StopUpdatingDefault()) {
      LogCheck("Call %s failed in %s", "StopUpdatingDefault()");
      bStopped = false;
    }
  } else if (m_arrConditionChildren && m_nMaxConditionCase >= 0 && !StopUpdatingCondition(0)) {
    LogCheck("Call %s failed in %s", "StopUpdatingCondition(0)");
    bStopped = false;
  }
  // A child that did not withdraw leaves the rest of the chain running: stop it from the end, so
  // nothing writes into this instance once its owner lets it go.
  if (m_kvResultChild) {
    if (m_nCurResultCase >= 0 && m_nCurResultCase < nNumCases) {
      StopUpdatingResult(m_nCurResultCase);
    } else if (m_nCurResultCase == nNumCases) {
      StopUpdatingDefault();
    }
  }
  for (int32_t nCase = m_nMaxConditionCase; nCase >= 0 && nCase < nNumCases; --nCase) {
    if (m_arrConditionChildren && m_arrConditionChildren[nCase]) StopUpdatingCondition(nCase);
  }
  if (m_arrConditionValues)
    for (int32_t nCase = 0; nCase < nNumCases; ++nCase) kvquery::StoreSlot(m_arrConditionValues, nCase, nullptr);
  m_nMaxConditionCase = -1;
  if (!bStopped) return false;
  if (m_nCurResultCase >= 0) {
    LogCheck("%s is false in %s", "m_nCurResultCase < 0");
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "After stopping updating, still had current result case %d in %s",
           m_nCurResultCase, DebugCStr(this));
    return false;
  }
  return true;
}

void CKVQueryExprInst_Switch::WalkQueryTreeChildren(CQueryTreeWalker& rWalker) {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return;
  const int32_t nNumCases = m_kvExpr->GetNumCases();
  if (!KV_CHECK(m_kvExpr->GetNumCases() == 0 || m_arrConditionChildren != 0)) return;
  KeltorPtr<CKVQueryExpr> kvDefaultExpr = m_kvExpr->GetDefaultExpr();
  const bool bDefaultShown = m_nCurResultCase == nNumCases && kvDefaultExpr;
  const bool bResultShown = m_nCurResultCase >= 0 && m_nCurResultCase < nNumCases;
  const int32_t nLastCondition = std::min(m_nMaxConditionCase, nNumCases - 1);
  for (int32_t nCase = 0; nCase <= nLastCondition; ++nCase) {
    KeltorPtr<CKVQueryExpr> kvConditionExpr = m_kvExpr->GetConditionExpr(nCase);
    if (!KV_CHECK_NOT_NULL(kvConditionExpr)) continue;
    const uint32_t nFlags =
        !bDefaultShown && !bResultShown && nCase == nNumCases - 1 ? CQueryTreeWalker::FLAG_LAST_CHILD : 0;
    const CZTString strLabel = StringPrintf("cond %d", nCase);
    kvConditionExpr->WalkQueryTree(rWalker, kvquery::SlotAs<CKVQueryExprInst>(m_arrConditionChildren, nCase),
                                   GetSelf(), GetVarNameSpace(), strLabel.c_str(), nFlags);
  }
  if (bDefaultShown) {
    kvDefaultExpr->WalkQueryTree(rWalker, m_kvResultChild.get(), GetSelf(), GetVarNameSpace(), "default",
                                 CQueryTreeWalker::FLAG_LAST_CHILD);
  } else if (bResultShown) {
    KeltorPtr<CKVQueryExpr> kvResultExpr = m_kvExpr->GetResultExpr(m_nCurResultCase);
    if (!KV_CHECK_NOT_NULL(kvResultExpr)) return;
    const CZTString strLabel = StringPrintf("result %d", m_nCurResultCase);
    kvResultExpr->WalkQueryTree(rWalker, m_kvResultChild.get(), GetSelf(), GetVarNameSpace(), strLabel.c_str(),
                                CQueryTreeWalker::FLAG_LAST_CHILD);
  }
}
