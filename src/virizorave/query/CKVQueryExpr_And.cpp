#include "virizorave/query/CKVQueryExpr_And.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/values/CKVBool.h"

namespace {

const char* DebugCStr(const CKeltorValue* kvValue) {
  const char* sz = CKeltorValue::ToSafeDebugCStr(kvValue);
  return sz ? sz : "";
}

}  // namespace

// ---- Node

const CKeltorTypeData* CKVQueryExpr_And::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_And> s_typeData("QueryExpr_And", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_And::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExpr_And> CKVQueryExpr_And::Create(const CParseContext& rParseContext, CKVQueryExpr* kvLeftExpr,
                                                     CKVQueryExpr* kvRightExpr) {
  CKeltorPool* pPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvLeftExpr)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvRightExpr)) return nullptr;
  KeltorPtr<CKVQueryExpr_And> kvAnd = pPool->CreateValue<CKVQueryExpr_And>();
  if (!kvAnd) {
    zt_LogCreationFailed("kvAnd");
    return nullptr;
  }
  kvAnd->m_kvLeftExpr = kvLeftExpr;
  kvAnd->m_kvRightExpr = kvRightExpr;
  kvAnd->SetParseContext(rParseContext);
  return kvAnd;
}

void CKVQueryExpr_And::DestroyValue() {
  m_kvLeftExpr = nullptr;
  m_kvRightExpr = nullptr;
  CKVQueryExpr::DestroyValue();
}

bool CKVQueryExpr_And::GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) {
  if (!KV_CHECK_NOT_NULL(m_kvLeftExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvRightExpr)) return false;
  rListChildren.push_back(m_kvLeftExpr);
  rListChildren.push_back(m_kvRightExpr);
  return true;
}

bool CKVQueryExpr_And::AnalyzesAsBool(CKVQueryExpr* kvExpr, CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  KeltorValuePtr kvResult = kvExpr->AnalyzeResult(kvSelf, kvVarNameSpace);
  if (KeltorPtrCast<CKVBool>(kvResult)) return true;
  auto* kvWrapper = KeltorPtrCast<CKVTypeWrapper>(kvResult);
  CKVType* kvBoolType = GetPool()->GetRegisteredType<CKVBool>();
  return kvWrapper && kvBoolType && kvWrapper->GetWrapped() == kvBoolType;
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_And::FoldTo(KeltorPtr<CKVQueryExpr> kvResult) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Optimized %s => %s", DebugCStr(this), DebugCStr(kvResult.get()));
  return kvResult;
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_And::FoldToFalse() {
  // Keeps this node as what it was folded from, so the query still prints as written.
  KeltorPtr<CKVQueryExpr_Literal> kvLiteral = CKVQueryExpr_Literal::Create(m_objParseContext, GetPool()->GetFalse(), this);
  if (!kvLiteral) {
    LogCheck("Creation of %s failed in %s", "kvLiteral");
    return nullptr;
  }
  return FoldTo(kvLiteral);
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_And::OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                                             CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvLeftExpr)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvRightExpr)) return nullptr;
  KeltorPtr<CKVQueryExpr> kvLeft = m_kvLeftExpr->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace);
  if (!kvLeft) {
    LogCheck("Call %s failed in %s", "m_kvLeftExpr->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace)");
    return nullptr;
  }
  // A literal left side that is false decides alone; the right side is not even optimised.
  KeltorPtr<CKVBool> kvLeftBool;
  auto* kvLeftLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(kvLeft);
  if (kvLeftLiteral) {
    if (!KV_CHECK_NOT_NULL_AS(kvLeftLiteral->GetValue(), "kvLeftLiteral->GetValue()")) return nullptr;
    kvLeftBool = kvLeftLiteral->GetValue()->ToBoolValue();
    if (!kvLeftBool) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
             "Optimized literal value %s for left side could not be converted to a bool in %s",
             DebugCStr(kvLeftLiteral->GetValue()), DebugCStr(this));
    } else if (!kvLeftBool->GetValue()) {
      return FoldToFalse();
    }
  }
  KeltorPtr<CKVQueryExpr> kvRight = m_kvRightExpr->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace);
  if (!kvRight) {
    LogCheck("Call %s failed in %s", "m_kvRightExpr->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace)");
    return nullptr;
  }
  // A literal true gives way to the other side only when that side's value is a bool already:
  // "true AND 5" is true, and 5 in its place would change the result.
  if (kvLeftBool && kvLeftBool->GetValue() && AnalyzesAsBool(kvRight.get(), kvSelf, kvVarNameSpace))
    return FoldTo(kvRight);
  if (!kvLeftLiteral) {
    if (auto* kvRightLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(kvRight)) {
      if (!KV_CHECK_NOT_NULL_AS(kvRightLiteral->GetValue(), "kvRightLiteral->GetValue()")) return nullptr;
      KeltorPtr<CKVBool> kvRightBool = kvRightLiteral->GetValue()->ToBoolValue();
      if (!kvRightBool) {
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
               "Optimized literal value %s for right side could not be converted to a bool in %s",
               DebugCStr(kvRightLiteral->GetValue()), DebugCStr(this));
      } else if (!kvRightBool->GetValue()) {
        return FoldToFalse();
      } else if (AnalyzesAsBool(kvLeft.get(), kvSelf, kvVarNameSpace)) {
        return FoldTo(kvLeft);
      }
    }
  }
  // Not folded (a side that is no bool, or a literal that does not convert): the node stays, and
  // computes the same live as before the optimisation.
  m_kvLeftExpr = kvLeft;
  m_kvRightExpr = kvRight;
  return KeltorPtr<CKVQueryExpr>(this);
}

KeltorValuePtr CKVQueryExpr_And::AnalyzeResult(CKeltorValue*, CKeltorValue*) {
  return CKVTypeWrapper::CreateForType(GetPool(), GetPool()->GetRegisteredType<CKVBool>());
}

bool CKVQueryExpr_And::ToRawExprString(CZTString& rStrExpr, int32_t eType) {
  if (!KV_CHECK_NOT_NULL(m_kvLeftExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvRightExpr)) return false;
  CZTString strLeft, strRight;
  if (!m_kvLeftExpr->ToExprString(strLeft, eType)) {
    LogCheck("Call %s failed in %s", "m_kvLeftExpr->ToExprString(strLeft, eType)");
    return false;
  }
  if (!m_kvRightExpr->ToExprString(strRight, eType)) {
    LogCheck("Call %s failed in %s", "m_kvRightExpr->ToExprString(strRight, eType)");
    return false;
  }
  rStrExpr = strLeft + " AND " + strRight;
  return true;
}

KeltorValuePtr CKVQueryExpr_And::Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvLeftExpr)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvRightExpr)) return nullptr;
  KeltorValuePtr kvLeft = m_kvLeftExpr->Evaluate(kvSelf, kvVarNameSpace);
  if (KeltorIsFailure(kvLeft)) {
    LogErrorIn("kvLeft", SafeToDebugString(kvLeft.get()).c_str());
    return kvLeft;
  }
  KeltorPtr<CKVBool> kvLeftBool = kvLeft->ToBoolValue();
  if (!kvLeftBool) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to convert left value %s to a bool in %s",
           DebugCStr(kvLeft.get()), DebugCStr(this));
    return KeltorValuePtr(GetPool()->GetFalse());
  }
  if (!kvLeftBool->GetValue()) return KeltorValuePtr(GetPool()->GetFalse());
  KeltorValuePtr kvRight = m_kvRightExpr->Evaluate(kvSelf, kvVarNameSpace);
  if (KeltorIsFailure(kvRight)) {
    LogErrorIn("kvRight", SafeToDebugString(kvRight.get()).c_str());
    return kvRight;
  }
  KeltorPtr<CKVBool> kvRightBool = kvRight->ToBoolValue();
  if (!kvRightBool) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to convert right value %s to a bool in %s",
           DebugCStr(kvRight.get()), DebugCStr(this));
    return KeltorValuePtr(GetPool()->GetFalse());
  }
  return KeltorValuePtr(GetPool()->GetBool(kvRightBool->GetValue()));
}

bool CKVQueryExpr_And::GetTreeLabel(CZTString& rStrLabel) {
  rStrLabel = "and";
  return true;
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_And::CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                             CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  return CKVQueryExprInst_And::Create(GetPool(), this, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
}

void CKVQueryExpr_And::GetShape(CQueryExprShape& rShape) {
  rShape = CQueryExprShape();
  rShape.eKind = CQueryExprShape::AND;
  rShape.lvLeft = m_kvLeftExpr.get();
  rShape.lvRight = m_kvRightExpr.get();
}

// ---- Live instance

const CKeltorTypeData* CKVQueryExprInst_And::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_And> s_typeData("QueryExprInst_And", CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_And::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExprInst_And> CKVQueryExprInst_And::Create(CKeltorPool* pPool, CKVQueryExpr_And* kvExpr,
                                                             CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                             CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvExpr)) return nullptr;
  KeltorPtr<CKVQueryExprInst_And> kvValue =
      NewBoundExprInst<CKVQueryExprInst_And>(pPool, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
  if (!kvValue) return nullptr;
  kvValue->m_kvExpr = kvExpr;
  return kvValue;
}

void CKVQueryExprInst_And::DestroyValue() {
  m_kvLeftInst = nullptr;
  m_kvRightInst = nullptr;
  m_kvLeftValue = nullptr;
  m_kvRightValue = nullptr;
  CKVQueryExprInst::DestroyValue();
}

KeltorPtr<CKVQueryExpr> CKVQueryExprInst_And::GetExpr() const { return KeltorPtr<CKVQueryExpr>(m_kvExpr); }

bool CKVQueryExprInst_And::StartUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  CKVQueryExpr* kvLeftExpr = m_kvExpr->GetLeftExpr();
  if (!KV_CHECK_NOT_NULL_AS(kvLeftExpr, "m_kvExpr->GetLeftExpr()")) return false;
  if (!kvLeftExpr->StartUpdatingQueryTarget(&m_kvLeftInst, this, 0, GetSelf(), GetVarNameSpace())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to start updating output value of left expression %s of expression %s in %s.",
           DebugCStr(kvLeftExpr), DebugCStr(m_kvExpr), DebugCStr(this));
    // A value the left side delivered before failing may have started the right side.
    if (m_kvLeftValue) ClearLeftResult();
    return false;
  }
  return true;
}

bool CKVQueryExprInst_And::StopUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  CKVQueryExpr* kvLeftExpr = m_kvExpr->GetLeftExpr();
  if (!KV_CHECK_NOT_NULL_AS(kvLeftExpr, "m_kvExpr->GetLeftExpr()")) return false;
  bool bStopped = kvLeftExpr->StopUpdatingQueryTarget(&m_kvLeftInst, this, 0);
  if (!bStopped) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to stop updating output value of left expression %s of expression %s in %s.",
           DebugCStr(kvLeftExpr), DebugCStr(m_kvExpr), DebugCStr(this));
  }
  // The stopped left side withdraws its value, which stops the right side; one that did not must
  // not leave the right side writing into this released instance.
  if (m_kvLeftValue && !ClearLeftResult()) bStopped = false;
  return bStopped;
}

CKeltorValue* CKVQueryExprInst_And::GetChildValue(int32_t nChildIndex) {
  if (nChildIndex == 0) return m_kvLeftValue.get();
  if (nChildIndex == 1) return m_kvRightValue.get();
  LogInvalidChildIndex(nChildIndex);
  return nullptr;
}

bool CKVQueryExprInst_And::SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  bool bResult = false;
  KeltorPtr<CKVBool> kvBool = kvValue->ToBoolValue();
  if (kvBool) {
    bResult = kvBool->GetValue();
  } else {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Can't convert %s to a bool in %s", DebugCStr(kvValue), DebugCStr(this));
  }
  CKeltorValue* kvResult = GetPool()->GetBool(bResult);
  if (nChildIndex == 0) {
    const bool bDone = m_kvLeftValue ? ChangeLeftResult(kvValue, bResult) : InitLeftResult(kvValue, bResult);
    if (!bDone) {
      LogCheck("Call %s failed in %s", m_kvLeftValue ? "ChangeLeftResult(kvValue, kvResult)" : "InitLeftResult(kvValue, kvResult)");
      return false;
    }
    return true;
  }
  if (nChildIndex == 1) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Setting output to %s because right value set in %s", DebugCStr(kvResult),
           DebugCStr(this));
    if (!SetOutputValue(kvResult)) {
      LogCheck("Call %s failed in %s", "SetOutputValue(kvResult)");
      return false;
    }
    m_kvRightValue = kvValue;
    return true;
  }
  LogInvalidChildIndex(nChildIndex);
  return false;
}

bool CKVQueryExprInst_And::StartRight() {
  CKVQueryExpr* kvRightExpr = m_kvExpr->GetRightExpr();
  if (!kvRightExpr->StartUpdatingQueryTarget(&m_kvRightInst, this, 1, GetSelf(), GetVarNameSpace())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to start updating output value of right expression %s of expression %s in %s.",
           DebugCStr(kvRightExpr), DebugCStr(m_kvExpr), DebugCStr(this));
    return false;
  }
  return true;
}

bool CKVQueryExprInst_And::StopRight() {
  CKVQueryExpr* kvRightExpr = m_kvExpr->GetRightExpr();
  if (!kvRightExpr->StopUpdatingQueryTarget(&m_kvRightInst, this, 1)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to stop updating output value of right expression %s of expression %s in %s.",
           DebugCStr(kvRightExpr), DebugCStr(m_kvExpr), DebugCStr(this));
    return false;
  }
  return true;
}

bool CKVQueryExprInst_And::InitLeftResult(CKeltorValue* kvValue, bool bResult) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!KV_CHECK_AS(m_kvLeftValue == nullptr, "m_kvLeftValue == NULL")) return false;
  if (!KV_CHECK_NOT_NULL_AS(m_kvExpr->GetRightExpr(), "m_kvExpr->GetRightExpr()")) return false;
  m_kvLeftValue = kvValue;
  m_bLeftResult = bResult;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Initializing left result to %d in %s", bResult ? 1 : 0, DebugCStr(this));
  if (!bResult) return SetOutputValue(GetPool()->GetFalse());
  // The output stays unset until the right side delivers.
  return StartRight();
}

bool CKVQueryExprInst_And::ChangeLeftResult(CKeltorValue* kvValue, bool bResult) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvLeftValue)) return false;
  if (!KV_CHECK_NOT_NULL_AS(m_kvExpr->GetRightExpr(), "m_kvExpr->GetRightExpr()")) return false;
  const bool bOldResult = m_bLeftResult;
  m_kvLeftValue = kvValue;
  m_bLeftResult = bResult;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Changing left result from %d to %d in %s", bOldResult ? 1 : 0,
         bResult ? 1 : 0, DebugCStr(this));
  if (bOldResult == bResult) return true;
  if (bResult) {
    // A false output must not stand for the right side's answer while it is being computed.
    if (!ClearOutputValue()) return false;
    return StartRight();
  }
  // The right side's clear reaches the target before the false.
  if (!StopRight()) return false;
  return SetOutputValue(GetPool()->GetFalse());
}

bool CKVQueryExprInst_And::ClearLeftResult() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvLeftValue)) return false;
  if (!KV_CHECK_NOT_NULL_AS(m_kvExpr->GetRightExpr(), "m_kvExpr->GetRightExpr()")) return false;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Clearing left result from %d in %s", m_bLeftResult ? 1 : 0,
         DebugCStr(this));
  m_kvLeftValue = nullptr;
  if (!m_bLeftResult) return ClearOutputValue();
  m_bLeftResult = false;
  // The stopping right side clears the output through ClearChildValue(1).
  return StopRight();
}

bool CKVQueryExprInst_And::ClearChildValue(int32_t nChildIndex) {
  if (nChildIndex == 0) return m_kvLeftValue ? ClearLeftResult() : true;
  if (nChildIndex == 1) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Clearing output because right value cleared in %s", DebugCStr(this));
    const bool bCleared = ClearOutputValue();
    if (!bCleared) LogCheck("Call %s failed in %s", "ClearOutputValue()");
    m_kvRightValue = nullptr;
    return bCleared;
  }
  LogInvalidChildIndex(nChildIndex);
  return false;
}

void CKVQueryExprInst_And::WalkQueryTreeChildren(CQueryTreeWalker& rWalker) {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return;
  CKVQueryExpr* kvLeftExpr = m_kvExpr->GetLeftExpr();
  CKVQueryExpr* kvRightExpr = m_kvExpr->GetRightExpr();
  if (!KV_CHECK_NOT_NULL_AS(kvLeftExpr, "m_kvExpr->GetLeftExpr()")) return;
  if (!KV_CHECK_NOT_NULL_AS(kvRightExpr, "m_kvExpr->GetRightExpr()")) return;
  if (!m_kvLeftValue || !m_bLeftResult) {
    kvLeftExpr->WalkQueryTree(rWalker, m_kvLeftInst.get(), GetSelf(), GetVarNameSpace(), "left",
                              CQueryTreeWalker::FLAG_LAST_CHILD);
    return;
  }
  kvLeftExpr->WalkQueryTree(rWalker, m_kvLeftInst.get(), GetSelf(), GetVarNameSpace(), "left", 0);
  kvRightExpr->WalkQueryTree(rWalker, m_kvRightInst.get(), GetSelf(), GetVarNameSpace(), "right",
                             CQueryTreeWalker::FLAG_LAST_CHILD);
}
