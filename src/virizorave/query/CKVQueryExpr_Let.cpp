#include "virizorave/query/CKVQueryExpr_Let.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/query/CKVQueryPointerSlots.h"

namespace {

const char* DebugCStr(const CKeltorValue* kvValue) {
  const char* sz = CKeltorValue::ToSafeDebugCStr(kvValue);
  return sz ? sz : "";
}

// Whether the list itself binds the name; an outer variable of the same name does not count.
bool BindsName(CKVPropList* kvList, CKVString* kvName) {
  return kvList->GetProps().find(KeltorPtr<CKVString>(kvName)) != kvList->GetProps().end();
}

}  // namespace

// ---- Node

const CKeltorTypeData* CKVQueryExpr_Let::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_Let> s_typeData("QueryExpr_Let", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_Let::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExpr_Let> CKVQueryExpr_Let::Create(const CParseContext& rParseContext, CKVQueryExpr* kvInnerExpr,
                                                     int32_t nNumArgs) {
  CKeltorPool* pPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvInnerExpr)) return nullptr;
  if (!ZT_CHECK(nNumArgs >= 0)) return nullptr;
  KeltorPtr<CKVQueryExpr_Let> kvLet = pPool->CreateValue<CKVQueryExpr_Let>();
  if (!kvLet) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to allocate a keltor value.");
    return nullptr;
  }
  kvLet->m_kvInnerExpr = kvInnerExpr;
  kvLet->SetParseContext(rParseContext);
  if (nNumArgs > 0) {
    kvLet->m_nNumArgs = nNumArgs;
    kvLet->m_arrArgNames = pPool->AllocPointerArray(nNumArgs, nullptr);
    if (!kvLet->m_arrArgNames) {
      zt_LogCreationFailed("arrArgNames");
      return nullptr;
    }
    kvLet->m_arrArgExprs = pPool->AllocPointerArray(nNumArgs, nullptr);
    if (!kvLet->m_arrArgExprs) {
      zt_LogCreationFailed("arrArgExprs");
      return nullptr;
    }
  }
  return kvLet;
}

void CKVQueryExpr_Let::DestroyValue() {
  if (CKeltorPool* pPool = GetPool()) {
    pPool->FreePointerArray(m_arrArgNames);
    pPool->FreePointerArray(m_arrArgExprs);
  }
  m_arrArgNames = nullptr;
  m_arrArgExprs = nullptr;
  m_kvInnerExpr = nullptr;
  CKVQueryExpr::DestroyValue();
}

bool CKVQueryExpr_Let::SetArg(int32_t nArgIndex, CKVString* kvArgName, CKVQueryExpr* kvArgExpr) {
  if (!KV_CHECK_HANDED_IN(kvArgName)) return false;
  if (!KV_CHECK_HANDED_IN(kvArgExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_arrArgNames)) return false;
  if (!KV_CHECK_NOT_NULL(m_arrArgExprs)) return false;
  if (!KV_CHECK(nArgIndex >= 0)) return false;
  if (!KV_CHECK(nArgIndex < m_nNumArgs)) return false;
  if (m_nNumLiveInstances >= 1) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Tried to set a argument on a call expression after it started updating values in %s", DebugCStr(this));
    return false;
  }
  if (!m_arrArgExprs[nArgIndex]) ++m_nNumArgsSet;
  kvquery::StoreSlot(m_arrArgNames, nArgIndex, kvArgName);
  kvquery::StoreSlot(m_arrArgExprs, nArgIndex, kvArgExpr);
  return true;
}

CKVString* CKVQueryExpr_Let::GetArgName(int32_t nArgIndex) {
  if (!KV_CHECK(nArgIndex >= 0)) return nullptr;
  if (!KV_CHECK(nArgIndex < m_nNumArgs)) return nullptr;
  return kvquery::SlotAs<CKVString>(m_arrArgNames, nArgIndex);
}

CKVQueryExpr* CKVQueryExpr_Let::GetArgExpr(int32_t nArgIndex) {
  if (!KV_CHECK(nArgIndex >= 0)) return nullptr;
  if (!KV_CHECK(nArgIndex < m_nNumArgs)) return nullptr;
  return kvquery::SlotAs<CKVQueryExpr>(m_arrArgExprs, nArgIndex);
}

bool CKVQueryExpr_Let::GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) {
  if (!KV_CHECK_NOT_NULL(m_kvInnerExpr)) return false;
  rListChildren.push_back(m_kvInnerExpr);
  if (m_nNumArgs < 1) return true;
  if (!KV_CHECK_NOT_NULL(m_arrArgExprs)) return false;
  for (int32_t nArg = 0; nArg < m_nNumArgs; ++nArg) {
    CKVQueryExpr* kvArg = kvquery::SlotAs<CKVQueryExpr>(m_arrArgExprs, nArg);
    if (!KV_CHECK_NOT_NULL(kvArg)) return false;
    rListChildren.emplace_back(kvArg);
  }
  return true;
}

template <typename TBind>
KeltorPtr<CKVPropList> CKVQueryExpr_Let::BindArgs(CKeltorValue* kvVarNameSpace, TBind bindValue) {
  if (!KV_CHECK_NOT_NULL(m_arrArgNames)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_arrArgExprs)) return nullptr;
  KeltorPtr<CKVPropList> kvInnerVarNameSpace = CKVPropList::Create(GetPool(), kvVarNameSpace);
  if (!kvInnerVarNameSpace) {
    LogCheck("Creation of %s failed in %s", "kvInnerVarNameSpace");
    return nullptr;
  }
  for (int32_t nArg = 0; nArg < m_nNumArgs; ++nArg) {
    CKVQueryExpr* kvArg = kvquery::SlotAs<CKVQueryExpr>(m_arrArgExprs, nArg);
    if (!KV_CHECK_NOT_NULL(kvArg)) return nullptr;
    KeltorValuePtr kvBound;
    if (!bindValue(nArg, kvArg, kvBound)) return nullptr;
    if (!kvInnerVarNameSpace->SetPropValueImpl(kvquery::SlotAs<CKVString>(m_arrArgNames, nArg), kvBound.get())) {
      LogCheck("Call %s failed in %s", "kvInnerVarNameSpace->SetPropValue(m_arrArgNames[nArg], kvAnalyzedResult)");
      return nullptr;
    }
  }
  return kvInnerVarNameSpace;
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_Let::OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                                             CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvInnerExpr)) return nullptr;
  KeltorValuePtr kvInnerVarNameSpace(kvVarNameSpace);
  if (m_nNumArgs > 0) {
    kvInnerVarNameSpace = BindArgs(kvVarNameSpace, [&](int32_t nArg, CKVQueryExpr* kvArg, KeltorValuePtr& rkvBound) {
      KeltorPtr<CKVQueryExpr> kvOptimizedArg = kvArg->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace);
      if (!KV_CHECK_NOT_NULL(kvOptimizedArg)) return false;
      kvquery::StoreSlot(m_arrArgExprs, nArg, kvOptimizedArg.get());
      KeltorValuePtr kvAnalyzedResult = kvOptimizedArg->AnalyzeResult(kvSelf, kvVarNameSpace);
      if (!KV_CHECK_NOT_NULL(kvAnalyzedResult)) return false;
      rkvBound = kvAnalyzedResult;
      return true;
    });
    if (!kvInnerVarNameSpace) return nullptr;
  }
  KeltorPtr<CKVQueryExpr> kvOptimizedInnerExpr =
      m_kvInnerExpr->OptimizeExpression(pOptimizer, kvSelf, kvInnerVarNameSpace.get());
  if (!KV_CHECK_NOT_NULL(kvOptimizedInnerExpr)) return nullptr;
  if (m_nNumArgs > 0 && !KeltorPtrCast<CKVQueryExpr_Literal>(kvOptimizedInnerExpr)) {
    m_kvInnerExpr = kvOptimizedInnerExpr;
    return KeltorPtr<CKVQueryExpr>(this);
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Optimized %s => %s", DebugCStr(this),
         DebugCStr(kvOptimizedInnerExpr.get()));
  return kvOptimizedInnerExpr;
}

KeltorValuePtr CKVQueryExpr_Let::AnalyzeResult(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvInnerExpr)) return nullptr;
  KeltorValuePtr kvInnerVarNameSpace(kvVarNameSpace);
  if (m_nNumArgs > 0) {
    kvInnerVarNameSpace = BindArgs(kvVarNameSpace, [&](int32_t, CKVQueryExpr* kvArg, KeltorValuePtr& rkvBound) {
      rkvBound = kvArg->AnalyzeResult(kvSelf, kvVarNameSpace);
      return KV_CHECK_NOT_NULL_AS(rkvBound, "kvAnalyzedResult");
    });
    if (!kvInnerVarNameSpace) return nullptr;
  }
  return m_kvInnerExpr->AnalyzeResult(kvSelf, kvInnerVarNameSpace.get());
}

KeltorValuePtr CKVQueryExpr_Let::Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvInnerExpr)) return nullptr;
  if (!KV_CHECK(m_nNumArgs == m_nNumArgsSet)) return nullptr;
  KeltorValuePtr kvInnerVarNameSpace(kvVarNameSpace);
  if (m_nNumArgs > 0) {
    KeltorValuePtr kvFailure;
    kvInnerVarNameSpace = BindArgs(kvVarNameSpace, [&](int32_t, CKVQueryExpr* kvArgExpr, KeltorValuePtr& rkvBound) {
      KeltorValuePtr kvArg = kvArgExpr->Evaluate(kvSelf, kvVarNameSpace);
      if (KeltorIsFailure(kvArg)) {
        LogErrorIn("kvArg", SafeToDebugString(kvArg.get()).c_str());
        kvFailure = kvArg;
        return false;
      }
      rkvBound = kvArg;
      return true;
    });
    if (kvFailure) return kvFailure;
    if (!kvInnerVarNameSpace) return nullptr;
  }
  KeltorValuePtr kvInnerValue = m_kvInnerExpr->Evaluate(kvSelf, kvInnerVarNameSpace.get());
  if (KeltorIsFailure(kvInnerValue)) LogErrorIn("kvInnerValue", SafeToDebugString(kvInnerValue.get()).c_str());
  return kvInnerValue;
}

bool CKVQueryExpr_Let::ToRawExprString(CZTString& rStrExpr, int32_t eType) {
  if (!KV_CHECK_NOT_NULL(m_kvInnerExpr)) return false;
  CZTString strExpr = "let";
  for (int32_t nArg = 0; nArg < m_nNumArgs; ++nArg) {
    CKVString* kvArgName = m_arrArgNames ? kvquery::SlotAs<CKVString>(m_arrArgNames, nArg) : nullptr;
    if (!KV_CHECK_NOT_NULL(kvArgName)) return false;
    const char* szArgName = kvArgName->GetChars();
    if (!KV_CHECK_NOT_NULL(szArgName)) return false;
    CKVQueryExpr* kvArgExpr = m_arrArgExprs ? kvquery::SlotAs<CKVQueryExpr>(m_arrArgExprs, nArg) : nullptr;
    if (!KV_CHECK_NOT_NULL(kvArgExpr)) return false;
    CZTString strArgExpr;
    if (!kvArgExpr->ToExprString(strArgExpr, eType)) {
      LogCheck("Call %s failed in %s", "kvArgExpr->ToExprString(strArgExpr, eType)");
      return false;
    }
    strExpr += nArg == 0 ? " " : ",\n\t";
    strExpr += szArgName;
    strExpr += " = ";
    strExpr += strArgExpr;
  }
  CZTString strInnerExpr;
  if (!m_kvInnerExpr->ToExprString(strInnerExpr, eType)) {
    LogCheck("Call %s failed in %s", "m_kvInnerExpr->ToExprString(strInnerExpr, eType)");
    return false;
  }
  strExpr += m_nNumArgs <= 1 ? " " : "\n";
  strExpr += "{\n\t";
  strExpr += strInnerExpr;
  strExpr += "\n}";
  rStrExpr = strExpr;
  return true;
}

bool CKVQueryExpr_Let::GetTreeLabel(CZTString& rStrLabel) {
  rStrLabel = "let";
  return true;
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_Let::CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                             CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (m_nNumArgsSet != m_nNumArgs) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to create an instance when only %d of %d arguments had been set in %s",
           m_nNumArgsSet, m_nNumArgs, DebugCStr(this));
    return nullptr;
  }
  return CKVQueryExprInst_Let::Create(GetPool(), this, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
}

// ---- Live instance

const CKeltorTypeData* CKVQueryExprInst_Let::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_Let> s_typeData("QueryExprInst_Let",
                                                             CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_Let::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExprInst_Let> CKVQueryExprInst_Let::Create(CKeltorPool* pPool, CKVQueryExpr_Let* kvExpr,
                                                             CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                             CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvExpr)) return nullptr;
  KeltorPtr<CKVQueryExprInst_Let> kvValue =
      NewBoundExprInst<CKVQueryExprInst_Let>(pPool, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
  if (!kvValue) return nullptr;
  kvValue->m_kvExpr = kvExpr;
  if (kvExpr->GetNumArgs() > 0) {
    kvValue->m_arrArgChildren = pPool->AllocPointerArray(kvExpr->GetNumArgs(), nullptr);
    if (!kvValue->m_arrArgChildren) {
      zt_LogCreationFailed("kvValue->m_arrArgChildren");
      return nullptr;
    }
  }
  return kvValue;
}

void CKVQueryExprInst_Let::DestroyValue() {
  if (CKeltorPool* pPool = GetPool()) pPool->FreePointerArray(m_arrArgChildren);
  m_arrArgChildren = nullptr;
  m_kvInnerChild = nullptr;
  m_kvInnerVarNameSpace = nullptr;
  CKVQueryExprInst::DestroyValue();
}

KeltorPtr<CKVQueryExpr> CKVQueryExprInst_Let::GetExpr() const { return KeltorPtr<CKVQueryExpr>(m_kvExpr); }

bool CKVQueryExprInst_Let::StartUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  const int32_t nNumArgs = m_kvExpr->GetNumArgs();
  if (nNumArgs == 0) {
    CKVQueryExpr* kvInnerExpr = m_kvExpr->GetInnerExpr();
    if (!KV_CHECK_NOT_NULL(kvInnerExpr)) return false;
    if (!kvInnerExpr->StartUpdatingQueryTarget(&m_kvInnerChild, this, CHILD_INDEX_INNER, GetSelf(),
                                               GetVarNameSpace())) {
      LogCheck("Call %s failed in %s",
               "kvInnerExpr->StartUpdatingQueryTarget(&m_kvInnerChild, this, CHILD_INDEX_INNER, GetSelf(), "
               "GetVarNameSpace())");
      return false;
    }
    return true;
  }
  if (!KV_CHECK_NOT_NULL(m_arrArgChildren)) return false;
  m_kvInnerVarNameSpace = CKVPropList::Create(GetPool(), GetVarNameSpace());
  if (!m_kvInnerVarNameSpace) {
    LogCheck("Creation of %s failed in %s", "m_kvInnerVarNameSpace");
    return false;
  }
  for (int32_t nArg = 0; nArg < nNumArgs; ++nArg) {
    CKVQueryExpr* kvArgExpr = m_kvExpr->GetArgExpr(nArg);
    if (!KV_CHECK_NOT_NULL(kvArgExpr)) return false;
    KeltorPtr<CKVQueryExprInst> kvArgChild;
    const bool bStarted = kvArgExpr->StartUpdatingQueryTarget(&kvArgChild, this, nArg, GetSelf(), GetVarNameSpace());
    kvquery::StoreSlot(m_arrArgChildren, nArg, kvArgChild.get());
    if (!bStarted) {
      LogCheck("Call %s failed in %s",
               "kvArgExpr->StartUpdatingQueryTarget(&m_arrArgChildren[nArg], this, nArg, GetSelf(), GetVarNameSpace())");
      return false;
    }
  }
  return true;
}

bool CKVQueryExprInst_Let::StopInner() {
  CKVQueryExpr* kvInnerExpr = m_kvExpr->GetInnerExpr();
  if (!KV_CHECK_NOT_NULL(kvInnerExpr)) return false;
  if (!kvInnerExpr->StopUpdatingQueryTarget(&m_kvInnerChild, this, CHILD_INDEX_INNER)) {
    LogCheck("Call %s failed in %s", "kvInnerExpr->StopUpdatingQueryTarget(&m_kvInnerChild, this, CHILD_INDEX_INNER)");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Let::StopUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  const int32_t nNumArgs = m_kvExpr->GetNumArgs();
  if (nNumArgs == 0) return StopInner();
  if (!KV_CHECK_NOT_NULL(m_arrArgChildren)) return false;
  for (int32_t nArg = 0; nArg < nNumArgs; ++nArg) {
    CKVQueryExpr* kvArgExpr = m_kvExpr->GetArgExpr(nArg);
    if (!KV_CHECK_NOT_NULL(kvArgExpr)) continue;
    KeltorPtr<CKVQueryExprInst> kvArgChild = kvquery::TakeSlot<CKVQueryExprInst>(m_arrArgChildren, nArg);
    if (!kvArgExpr->StopUpdatingQueryTarget(&kvArgChild, this, nArg))
      LogCheck("Call %s failed in %s", "kvArgExpr->StopUpdatingQueryTarget(&m_arrArgChildren[nArg], this, nArg)");
  }
  // An argument that did not withdraw leaves the inner expression running: it must not write into
  // a released instance.
  if (m_kvInnerChild) StopInner();
  m_kvInnerVarNameSpace = nullptr;
  return true;
}

CKeltorValue* CKVQueryExprInst_Let::GetChildValue(int32_t nChildIndex) {
  if (nChildIndex == CHILD_INDEX_INNER) return GetOutputValue();
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvInnerVarNameSpace)) return nullptr;
  CKVString* kvPropName = m_kvExpr->GetArgName(nChildIndex);
  if (!KV_CHECK_NOT_NULL(kvPropName)) return nullptr;
  auto it = m_kvInnerVarNameSpace->GetProps().find(KeltorPtr<CKVString>(kvPropName));
  return it == m_kvInnerVarNameSpace->GetProps().end() ? nullptr : it->second.get();
}

bool CKVQueryExprInst_Let::SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (nChildIndex == CHILD_INDEX_INNER) {
    if (!SetOutputValue(kvValue)) {
      LogCheck("Call %s failed in %s", "SetOutputValue(kvValue)");
      return false;
    }
    return true;
  }
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvInnerVarNameSpace)) return false;
  const int32_t nBoundBefore = m_kvInnerVarNameSpace->GetSizeImpl();
  CKVString* kvArgName = m_kvExpr->GetArgName(nChildIndex);
  if (!KV_CHECK_NOT_NULL(kvArgName)) return false;
  if (!m_kvInnerVarNameSpace->SetPropValueImpl(kvArgName, kvValue)) {
    LogCheck("Call %s failed in %s", "m_kvInnerVarNameSpace->SetPropValue(kvArgName, kvValue)");
    return false;
  }
  const int32_t nBound = m_kvInnerVarNameSpace->GetSizeImpl();
  // A name bound before: the running inner expression follows the binding's change message.
  if (nBound == nBoundBefore) return true;
  if (nBound != m_kvExpr->GetNumArgs()) return true;
  CKVQueryExpr* kvInnerExpr = m_kvExpr->GetInnerExpr();
  if (!KV_CHECK_NOT_NULL(kvInnerExpr)) return false;
  if (!kvInnerExpr->StartUpdatingQueryTarget(&m_kvInnerChild, this, CHILD_INDEX_INNER, GetSelf(),
                                             m_kvInnerVarNameSpace.get())) {
    LogCheck("Call %s failed in %s",
             "kvInnerExpr->StartUpdatingQueryTarget(&m_kvInnerChild, this, CHILD_INDEX_INNER, GetSelf(), "
             "m_kvInnerVarNameSpace.get())");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Let::ClearChildValue(int32_t nChildIndex) {
  if (nChildIndex == CHILD_INDEX_INNER) {
    if (!ClearOutputValue()) {
      LogCheck("Call %s failed in %s", "ClearOutputValue()");
      return false;
    }
    return true;
  }
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvInnerVarNameSpace)) return false;
  CKVString* kvArgName = m_kvExpr->GetArgName(nChildIndex);
  if (!KV_CHECK_NOT_NULL(kvArgName)) return false;
  // An argument that never delivered has nothing to withdraw (a stop always withdraws).
  if (!BindsName(m_kvInnerVarNameSpace.get(), kvArgName)) return true;
  if (m_kvInnerVarNameSpace->GetSizeImpl() == m_kvExpr->GetNumArgs()) StopInner();
  if (!m_kvInnerVarNameSpace->RemovePropValueImpl(kvArgName)) {
    LogCheck("Call %s failed in %s", "m_kvInnerVarNameSpace->RemovePropValue(kvArgName)");
    return false;
  }
  return true;
}

void CKVQueryExprInst_Let::WalkQueryTreeChildren(CQueryTreeWalker& rWalker) {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return;
  CKVQueryExpr* kvInnerExpr = m_kvExpr->GetInnerExpr();
  if (!KV_CHECK_NOT_NULL(kvInnerExpr)) return;
  const int32_t nNumArgs = m_kvExpr->GetNumArgs();
  CKeltorValue* kvInnerNames = m_kvInnerVarNameSpace ? m_kvInnerVarNameSpace.get() : GetVarNameSpace();
  kvInnerExpr->WalkQueryTree(rWalker, m_kvInnerChild.get(), GetSelf(), kvInnerNames, "inner",
                             nNumArgs == 0 ? CQueryTreeWalker::FLAG_LAST_CHILD : 0);
  if (nNumArgs == 0) return;
  if (!KV_CHECK_NOT_NULL(m_arrArgChildren)) return;
  for (int32_t nArg = 0; nArg < nNumArgs; ++nArg) {
    CKVQueryExpr* kvArgExpr = m_kvExpr->GetArgExpr(nArg);
    if (!KV_CHECK_NOT_NULL(kvArgExpr)) continue;
    const CZTString strLabel = StringPrintf("arg %d", nArg);
    kvArgExpr->WalkQueryTree(rWalker, kvquery::SlotAs<CKVQueryExprInst>(m_arrArgChildren, nArg), GetSelf(),
                             GetVarNameSpace(), strLabel.c_str(),
                             nArg == nNumArgs - 1 ? CQueryTreeWalker::FLAG_LAST_CHILD : 0);
  }
}
