#include "virizorave/query/CKVQueryExpr_PropPath.h"

#include "virizorave/callables/CKVBoundMethod.h"
#include "virizorave/callables/CKVBoundQuery.h"
#include "virizorave/containers/KeltorMessages_IndexedContainers.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/dispatch/CKeltorMessageTargetImpl.h"
#include "virizorave/dispatch/KeltorMessages_ObjectsAndTables.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CKVPropDef.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/query/CKVQueryExpr_PropRef.h"
#include "virizorave/query/CKVQueryPointerSlots.h"

namespace {

const char* DebugCStr(const CKeltorValue* kvValue) {
  const char* sz = CKeltorValue::ToSafeDebugCStr(kvValue);
  return sz ? sz : "";
}

// The pool interns its strings, so two names of one pool are equal exactly when they are the same
// value; the strings' Equals would pay two interface look-ups per step for the same answer.
bool SameName(const CKVString* kvA, const CKVString* kvB) { return kvA == kvB; }

}  // namespace

// ---- Node

const CKeltorTypeData* CKVQueryExpr_PropPath::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_PropPath> s_typeData("QueryExpr_PropPath",
                                                              CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_PropPath::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExpr_PropPath> CKVQueryExpr_PropPath::Create(const CParseContext& rParseContext,
                                                               CKVQueryExpr* kvBaseExpr,
                                                               const std::vector<KeltorPtr<CKVString>>& rVecPropNames) {
  CKeltorPool* pPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvBaseExpr)) return nullptr;
  if (!ZT_CHECK(rVecPropNames.size() > 1)) return nullptr;
  for (const KeltorPtr<CKVString>& kvName : rVecPropNames) {
    // A null name would crash every later walk of the chain.
    if (!ZT_CHECK_NOT_NULL_AS(kvName, "rVecPropNames[nPropName]")) return nullptr;
  }
  KeltorPtr<CKVQueryExpr_PropPath> kvPropPath = pPool->CreateValue<CKVQueryExpr_PropPath>();
  if (!kvPropPath) {
    zt_LogCreationFailed("kvPropPath");
    return nullptr;
  }
  kvPropPath->SetParseContext(rParseContext);
  kvPropPath->m_kvBaseExpr = kvBaseExpr;
  const int32_t nCount = static_cast<int32_t>(rVecPropNames.size());
  kvPropPath->m_arrPropNames = pPool->AllocPointerArray(nCount, nullptr);
  if (!kvPropPath->m_arrPropNames) {
    zt_LogCreationFailed("kvPropPath->m_arrPropNames");
    return nullptr;
  }
  kvPropPath->m_nPropNameCount = nCount;
  for (int32_t i = 0; i < nCount; ++i) kvquery::StoreSlot(kvPropPath->m_arrPropNames, i, rVecPropNames[i].get());
  return kvPropPath;
}

void CKVQueryExpr_PropPath::DestroyValue() {
  if (m_arrPropNames) {
    if (CKeltorPool* pPool = GetPool()) pPool->FreePointerArray(m_arrPropNames);
    m_arrPropNames = nullptr;
  }
  m_nPropNameCount = 0;
  m_kvBaseExpr = nullptr;
  CKVQueryExpr::DestroyValue();
}

KeltorPtr<CKVString> CKVQueryExpr_PropPath::GetPropName(int32_t nIndex) {
  if (!KV_CHECK_NOT_NULL(m_arrPropNames)) return nullptr;
  if (!KV_CHECK(nIndex >= 0)) return nullptr;
  if (!KV_CHECK(nIndex < m_nPropNameCount)) return nullptr;
  return KeltorPtr<CKVString>(PropNameAt(nIndex));
}

bool CKVQueryExpr_PropPath::GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) {
  if (!KV_CHECK_NOT_NULL(m_kvBaseExpr)) return false;
  rListChildren.push_back(m_kvBaseExpr);
  return true;
}

bool CKVQueryExpr_PropPath::MayPropDispatchForBaseValue(CKeltorValue* kvBaseValue, int32_t nPropName) {
  if (!KV_CHECK_HANDED_IN(kvBaseValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_arrPropNames)) return false;
  if (!KV_CHECK(nPropName >= 0)) return false;
  if (!KV_CHECK(nPropName < m_nPropNameCount)) return false;
  CKVString* kvPropName = PropNameAt(nPropName);
  if (!kvBaseValue->Implements<CKeltorPropListInterface>()) return false;
  if (!keltor::HasPropValue(kvBaseValue, kvPropName)) return false;
  return keltor::MayPropDispatch(kvBaseValue, kvPropName);
}

CDispatcher* CKVQueryExpr_PropPath::GetPropDispatcherForBaseValue(CKeltorValue* kvBaseValue, int32_t nPropName,
                                                                  bool bCreate) {
  if (!KV_CHECK_HANDED_IN(kvBaseValue)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_arrPropNames)) return nullptr;
  if (!KV_CHECK(nPropName >= 0)) return nullptr;
  if (!KV_CHECK(nPropName < m_nPropNameCount)) return nullptr;
  // Asked whether or not the value has the property now, as for a property reference: a step
  // listens for a missing property to be added.
  if (!kvBaseValue->Implements<CKeltorPropListInterface>()) return nullptr;
  static int s_nCreate = 1;
  return keltor::GetPropDispatcher(kvBaseValue, PropNameAt(nPropName), bCreate ? &s_nCreate : nullptr);
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_PropPath::OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                                                  CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvBaseExpr)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_arrPropNames)) return nullptr;
  CKeltorPool* pPool = GetPool();
  if (!KV_CHECK_NOT_NULL(pPool)) return nullptr;
  KeltorPtr<CKVQueryExpr> kvOptimizedBaseExpr = m_kvBaseExpr->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace);
  if (!KV_CHECK_NOT_NULL(kvOptimizedBaseExpr)) return nullptr;
  m_kvBaseExpr = kvOptimizedBaseExpr;
  auto* kvLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(kvOptimizedBaseExpr);
  if (!kvLiteral) return KeltorPtr<CKVQueryExpr>(this);
  CKeltorValue* kvLiteralValue = kvLiteral->GetValue();
  if (!KV_CHECK_NOT_NULL(kvLiteralValue)) return nullptr;
  return FoldConstantFront(kvLiteralValue);
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_PropPath::FoldConstantFront(CKeltorValue* kvLiteralValue) {
  CKeltorPool* pPool = GetPool();
  const int32_t nCount = m_nPropNameCount;
  KeltorValuePtr kvValue(kvLiteralValue);
  int32_t nStep = 0;
  for (; nStep < nCount; ++nStep) {
    if (MayPropDispatchForBaseValue(kvValue.get(), nStep)) break;
    KeltorValuePtr kvPropValue = kvValue->GetInstancePropValue(PropNameAt(nStep));
    if (!kvPropValue) {
      // Run live, the same value reports the missing property where the author sees it; failing
      // the whole optimisation would lose the rest of the module's.
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Value %s didn't have a property named %s when resolving %s",
             DebugCStr(kvValue.get()), PropNameAt(nStep)->GetChars(), DebugCStr(this));
      return KeltorPtr<CKVQueryExpr>(this);
    }
    kvValue = kvPropValue;
  }
  if (nStep == nCount) {
    KeltorPtr<CKVQueryExpr_Literal> kvOptimizedExpr = CKVQueryExpr_Literal::Create(m_objParseContext, kvValue.get(), this);
    if (!kvOptimizedExpr) {
      LogCheck("Creation of %s failed in %s", "kvOptimizedExpr");
      return nullptr;
    }
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Optimized %s => %s", DebugCStr(this), DebugCStr(kvOptimizedExpr.get()));
    return kvOptimizedExpr;
  }
  if (nStep == 0) return KeltorPtr<CKVQueryExpr>(this);

  // The folded front prints as the part of the path it stands for.
  KeltorPtr<CKVQueryExpr> kvLiteralPath;
  if (nStep == 1) {
    kvLiteralPath = CKVQueryExpr_PropRef::Create(m_objParseContext, m_kvBaseExpr.get(), PropNameAt(0));
  } else {
    std::vector<KeltorPtr<CKVString>> vecFrontNames;
    for (int32_t i = 0; i < nStep; ++i) vecFrontNames.emplace_back(PropNameAt(i));
    kvLiteralPath = CKVQueryExpr_PropPath::Create(m_objParseContext, m_kvBaseExpr.get(), vecFrontNames);
  }
  if (!kvLiteralPath) {
    LogCheck("Creation of %s failed in %s", "kvLiteralPath");
    return nullptr;
  }
  KeltorPtr<CKVQueryExpr_Literal> kvOptimizedBaseExpr =
      CKVQueryExpr_Literal::Create(m_objParseContext, kvValue.get(), kvLiteralPath.get());
  if (!kvOptimizedBaseExpr) {
    LogCheck("Creation of %s failed in %s", "kvOptimizedBaseExpr");
    return nullptr;
  }
  if (nCount == nStep + 1) {
    KeltorPtr<CKVQueryExpr_PropRef> kvOptimizedExpr =
        CKVQueryExpr_PropRef::Create(m_objParseContext, kvOptimizedBaseExpr.get(), PropNameAt(nStep));
    if (!kvOptimizedExpr) {
      LogCheck("Creation of %s failed in %s", "kvOptimizedExpr");
      return nullptr;
    }
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Optimized %s => %s", DebugCStr(this), DebugCStr(kvOptimizedExpr.get()));
    return kvOptimizedExpr;
  }
  const int32_t nNewCount = nCount - nStep;
  CKeltorValue** arrNewPropNames = pPool->AllocPointerArray(nNewCount, nullptr);
  if (!arrNewPropNames) {
    LogCheck("Creation of %s failed in %s", "arrNewPropNames");
    return nullptr;
  }
  for (int32_t i = 0; i < nNewCount; ++i) kvquery::StoreSlot(arrNewPropNames, i, PropNameAt(nStep + i));
  pPool->FreePointerArray(m_arrPropNames);
  m_arrPropNames = arrNewPropNames;
  m_nPropNameCount = nNewCount;
  m_kvBaseExpr = kvOptimizedBaseExpr;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Optimized down to %d prop names in %s", nNewCount, DebugCStr(this));
  return KeltorPtr<CKVQueryExpr>(this);
}

KeltorValuePtr CKVQueryExpr_PropPath::AnalyzeResult(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvBaseExpr)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_arrPropNames)) return nullptr;
  KeltorValuePtr kvResult = m_kvBaseExpr->AnalyzeResult(kvSelf, kvVarNameSpace);
  if (!kvResult) return nullptr;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Got %s as base result in %s", DebugCStr(kvResult.get()),
         DebugCStr(this));
  CKeltorPool* pPool = GetPool();
  auto Unknown = [pPool] { return KeltorValuePtr(pPool->GetUnknownTypeWrapper()); };

  CKVObjectDef* kvObjectDef = nullptr;
  if (kvResult->IsInstanceOfTypeData(CZTObject::GetStaticTypeData())) {
    auto* kvObject = KeltorPtrCast<CZTObject>(kvResult);
    if (!KV_CHECK_NOT_NULL(kvObject)) return nullptr;
    kvObjectDef = kvObject->GetObjDef();
    if (!KV_CHECK_NOT_NULL_AS(kvObjectDef, "kvBaseObjectDef")) return nullptr;
  } else if (auto* kvWrapper = KeltorPtrCast<CKVTypeWrapper>(kvResult)) {
    kvObjectDef = KeltorCast<CKVObjectDef>(kvWrapper->GetWrapped());
  }
  if (!kvObjectDef) return Unknown();

  CKVType* kvObjectType = pPool->GetType(pPool->GetPropName("Object").get());
  for (int32_t i = 0; i < m_nPropNameCount; ++i) {
    CKVPropDef* kvPropDef = kvObjectDef->GetPropDef(PropNameAt(i));
    if (!kvPropDef) return Unknown();
    CKVType* kvType = kvPropDef->GetValueType();
    CKVObjectDef* kvRestriction = KeltorCast<CKVObjectDef>(kvPropDef->GetRestriction());
    if (!kvPropDef->IsVariable() && kvType && kvType == kvObjectType && kvRestriction) {
      kvObjectDef = kvRestriction;
      continue;
    }
    if (i != m_nPropNameCount - 1) return Unknown();
    if (kvPropDef->IsVariable()) return CKVTypeWrapper::CreateForPropDef(pPool, kvPropDef);
    if (!kvType) return Unknown();
    return CKVTypeWrapper::CreateForType(pPool, kvType);
  }
  return CKVTypeWrapper::CreateForObjectDef(pPool, kvObjectDef);
}

KeltorValuePtr CKVQueryExpr_PropPath::Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvBaseExpr)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_arrPropNames)) return nullptr;
  KeltorValuePtr kvBaseValue = m_kvBaseExpr->Evaluate(kvSelf, kvVarNameSpace);
  if (KeltorIsFailure(kvBaseValue)) {
    LogErrorIn("kvResult", kvBaseValue ? SafeToDebugString(kvBaseValue.get()).c_str() : "NULL VALUE");
    return kvBaseValue;
  }
  KeltorValuePtr kvValue = kvBaseValue;
  for (int32_t i = 0; i < m_nPropNameCount; ++i) {
    CKVString* kvPropName = PropNameAt(i);
    if (!KV_CHECK_NOT_NULL(kvPropName)) return nullptr;
    KeltorValuePtr kvPropValue = kvValue->GetInstancePropValue(kvPropName);
    if (!kvPropValue)
      return CreateErrorF("'%s' is not a property of %s in %s", kvPropName->GetChars(), DebugCStr(kvValue.get()),
                          DebugCStr(this));
    if (i == m_nPropNameCount - 1 && kvValue->DataGetRefCount() == 1 &&
        (KeltorCast<CKVBoundQuery>(kvPropValue.get()) || KeltorCast<CKVBoundMethod>(kvPropValue.get()))) {
      // A bound query or method refers to its base without holding it: the base goes with this call.
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_WARN,
             "Base value %s only has one reference and %s is a bound query or method, this could cause problems.",
             DebugCStr(kvValue.get()), DebugCStr(kvPropValue.get()));
    }
    kvValue = kvPropValue;
  }
  return kvValue;
}

bool CKVQueryExpr_PropPath::ToRawExprString(CZTString& rStrExpr, int32_t eType) {
  if (!KV_CHECK_NOT_NULL(m_kvBaseExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_arrPropNames)) return false;
  CZTString strBaseExpr;
  if (!m_kvBaseExpr->ToExprString(strBaseExpr, eType)) {
    LogCheck("Call %s failed in %s", "m_kvBaseExpr->ToExprString(strBaseExpr, eType)");
    return false;
  }
  for (int32_t nPropName = 0; nPropName < m_nPropNameCount; ++nPropName) {
    CKVString* kvPropName = PropNameAt(nPropName);
    if (!KV_CHECK_NOT_NULL_AS(kvPropName, "m_arrPropNames[nPropName]")) return false;
    const char* szPropName = kvPropName->GetChars();
    if (!KV_CHECK_NOT_NULL(szPropName)) return false;
    strBaseExpr += ".";
    strBaseExpr += szPropName;
  }
  rStrExpr = strBaseExpr;
  return true;
}

bool CKVQueryExpr_PropPath::GetTreeLabel(CZTString& rStrLabel) {
  rStrLabel = "prop path";
  return true;
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_PropPath::CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                                  CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  return CKVQueryExprInst_PropPath::Create(GetPool(), this, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
}

// ---- Live instance

const CKeltorTypeData* CKVQueryExprInst_PropPath::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_PropPath> s_typeData("QueryExprInst_PropPath",
                                                                  CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_PropPath::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) {
    zt_LogCreationFailed("kvType");
    return nullptr;
  }
  kvType->AddInterface<CKeltorMessageTargetImpl<CKVQueryExprInst_PropPath>>();
  return kvType;
}

KeltorPtr<CKVQueryExprInst_PropPath> CKVQueryExprInst_PropPath::Create(CKeltorPool* pPool,
                                                                       CKVQueryExpr_PropPath* kvExpr,
                                                                       CKeltorValue* kvQueryTarget,
                                                                       int32_t nTargetIndex, CKeltorValue* kvSelf,
                                                                       CKeltorValue* kvVarNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvExpr)) return nullptr;
  KeltorPtr<CKVQueryExprInst_PropPath> kvValue =
      NewBoundExprInst<CKVQueryExprInst_PropPath>(pPool, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
  if (!kvValue) return nullptr;
  kvValue->m_kvExpr = kvExpr;
  const int32_t nBaseValueCount = kvExpr->GetPropNameCount();
  if (!ZT_CHECK(nBaseValueCount > 0)) return nullptr;
  kvValue->m_arrBaseValues = pPool->AllocPointerArray(nBaseValueCount, nullptr);
  if (!kvValue->m_arrBaseValues) {
    zt_LogCreationFailed("kvValue->m_arrBaseValues");
    return nullptr;
  }
  kvValue->m_nBaseValueCount = nBaseValueCount;
  return kvValue;
}

void CKVQueryExprInst_PropPath::DestroyValue() {
  if (m_arrBaseValues) {
    if (CKeltorPool* pPool = GetPool()) pPool->FreePointerArray(m_arrBaseValues);
    m_arrBaseValues = nullptr;
  }
  m_nBaseValueCount = 0;
  m_kvBaseExprInst = nullptr;
  m_kvExpr = nullptr;
  CKVQueryExprInst::DestroyValue();
}

KeltorPtr<CKVQueryExpr> CKVQueryExprInst_PropPath::GetExpr() const { return m_kvExpr; }

bool CKVQueryExprInst_PropPath::StartUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  CKVQueryExpr* kvBaseExpr = m_kvExpr->GetBaseExpr();
  if (!KV_CHECK_NOT_NULL(kvBaseExpr)) return false;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Starting to update target in %s", DebugCStr(this));
  if (!kvBaseExpr->StartUpdatingQueryTarget(&m_kvBaseExprInst, this, 0, GetSelf(), GetVarNameSpace())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to start updating output value of base expression %s of expression %s in %s.",
           DebugCStr(kvBaseExpr), DebugCStr(m_kvExpr.get()), DebugCStr(this));
    return false;
  }
  return true;
}

bool CKVQueryExprInst_PropPath::StopUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  CKVQueryExpr* kvBaseExpr = m_kvExpr->GetBaseExpr();
  if (!KV_CHECK_NOT_NULL(kvBaseExpr)) return false;
  bool bStopped = true;
  if (!kvBaseExpr->StopUpdatingQueryTarget(&m_kvBaseExprInst, this, 0)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to stop updating output value of base expression %s of expression %s in %s.",
           DebugCStr(kvBaseExpr), DebugCStr(m_kvExpr.get()), DebugCStr(this));
    bStopped = false;
  }
  // A base that did not withdraw must not leave links that deliver into a released instance.
  if (m_arrBaseValues && m_arrBaseValues[0]) ClearChildValue(0, true);
  return bStopped;
}

CKeltorValue* CKVQueryExprInst_PropPath::GetChildValue(int32_t nChildIndex) {
  if (!KV_CHECK(nChildIndex == 0)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_arrBaseValues)) return nullptr;
  return m_arrBaseValues[0];
}

bool CKVQueryExprInst_PropPath::SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) {
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_arrBaseValues)) return false;
  if (!KV_CHECK(nChildIndex >= 0)) return false;
  if (!KV_CHECK(nChildIndex <= m_kvExpr->GetPropNameCount())) return false;
  CKeltorPool* pPool = GetPool();
  if (!KV_CHECK_NOT_NULL(pPool)) return false;
  // The walk goes on iteratively rather than through nested calls: one frame for the whole chain.
  CKeltorValue* kvStepValue = kvValue;
  KeltorValuePtr kvHold;
  bool bTailCleared = false;
  for (int32_t nStep = nChildIndex;; ++nStep) {
    if (nStep == m_nBaseValueCount) {
      if (!SetOutputValue(kvStepValue)) {
        LogCheck("Call %s failed in %s", "SetOutputValue(kvValue)");
        return false;
      }
      if (pPool->IsCollectingUnresolvedQueries() && !pPool->RemoveUnresolvedQuery(this)) {
        LogCheck("Call %s failed in %s", "pPool->RemoveUnresolvedQuery(this)");
        return false;
      }
      return true;
    }
    CKeltorValue* kvOld = m_arrBaseValues[nStep];
    if (kvOld && kvOld->IsInstanceOfTypeData(kvStepValue->GetTypeData()) &&
        kvStepValue->IsInstanceOfTypeData(kvOld->GetTypeData()) && kvOld->Equals(kvStepValue))
      return true;
    const bool bNull = kvStepValue->IsNull();
    // Once cleared, the tail stays empty while the walk fills it in order.
    if ((!bTailCleared || bNull) && !ClearChildValue(nStep, bNull)) {
      LogCheck("Call %s failed in %s", "ClearChildValue(nChildIndex, kvValue->IsNull())");
      return false;
    }
    bTailCleared = true;
    kvquery::StoreSlot(m_arrBaseValues, nStep, kvStepValue);
    if (bNull) return true;
    CKVString* kvPropName = m_kvExpr->PropNameAt(nStep);
    if (!KV_CHECK_NOT_NULL(kvPropName)) return false;
    CDispatcher* pPropDispatcher = m_kvExpr->GetPropDispatcherForBaseValue(kvStepValue, nStep, true);
    KeltorValuePtr kvPropValue = kvStepValue->GetInstancePropValue(kvPropName);
    if (g_LogSrc_Virizorave.Admits(ZT_LOG_DEBUG)) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Property '%s' on %s is currently %s", kvPropName->GetChars(),
             DebugCStr(kvStepValue), DebugCStr(kvPropValue.get()));
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Cur value %s, prop dispatch %s in %s", DebugCStr(kvPropValue.get()),
             DebugCStr(pPropDispatcher ? pPropDispatcher->GetOwner() : nullptr), DebugCStr(this));
    }
    if (pPropDispatcher && !StartReceivingMessagesFrom(pPropDispatcher)) {
      LogCheck("Call %s failed in %s", "StartReceivingMessagesFrom(pPropDispatcher)");
      return false;
    }
    if (!kvPropValue) {
      KeltorPtr<CKVString> kvStrError = CKVString::Format(
          pPool, "'%s' is not a valid property of %s in %s", kvPropName->GetChars(), DebugCStr(kvStepValue),
          DebugCStr(this));
      if (pPool->IsCollectingUnresolvedQueries()) {
        if (!pPool->AddUnresolvedQuery(this, kvStrError.get())) {
          LogCheck("Call %s failed in %s", "pPool->AddUnresolvedQuery(this, kvStrError)");
          return false;
        }
      } else if (kvStrError) {
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s", kvStrError->GetChars());
      }
      if (!ClearChildValue(nStep + 1, true)) {
        LogCheck("Call %s failed in %s", "ClearChildValue(nChildIndex + 1)");
        return false;
      }
      return true;
    }
    kvHold = kvPropValue;
    kvStepValue = kvHold.get();
  }
}

bool CKVQueryExprInst_PropPath::ClearChildValue(int32_t nChildIndex, bool bResetValue) {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_arrBaseValues)) return false;
  if (!KV_CHECK(nChildIndex >= 0)) return false;
  if (!KV_CHECK(nChildIndex <= m_kvExpr->GetPropNameCount())) return false;
  // Iterative for the same reason as the walk; each failed step is logged and the clear goes on.
  for (int32_t nStep = nChildIndex; nStep < m_nBaseValueCount; ++nStep) {
    CKeltorValue* kvOld = m_arrBaseValues[nStep];
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Clearing base value %d %s in %s", nStep, DebugCStr(kvOld),
           DebugCStr(this));
    if (!kvOld) continue;
    if (CDispatcher* pPropDispatcher = m_kvExpr->GetPropDispatcherForBaseValue(kvOld, nStep, false)) {
      if (!StopReceivingMessagesFrom(pPropDispatcher))
        LogCheck("Call %s failed in %s", "StopReceivingMessagesFrom(pPropDispatcher)");
    }
    kvquery::StoreSlot(m_arrBaseValues, nStep, nullptr);
  }
  if (!bResetValue) return true;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Clearing output value in %s", DebugCStr(this));
  if (!ClearOutputValue()) {
    LogCheck("Call %s failed in %s", "ClearOutputValue()");
    // Only the end of the chain reports a failed clear; the steps before it always succeed.
    return nChildIndex != m_nBaseValueCount;
  }
  return true;
}

int32_t CKVQueryExprInst_PropPath::GetBaseValueIndex(CKeltorValue* kvBaseValue) {
  if (!KV_CHECK_HANDED_IN(kvBaseValue)) return -1;
  if (!KV_CHECK_NOT_NULL(m_arrBaseValues)) return -1;
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return -1;
  for (int32_t i = 0; i < m_nBaseValueCount && m_arrBaseValues[i]; ++i) {
    if (m_arrBaseValues[i]->Equals(kvBaseValue)) return i;
  }
  return -1;
}

bool CKVQueryExprInst_PropPath::HandleMessageImpl(CDispatcher* pDispatcher, const CKeltorMessage* pMsg) {
  if (!KV_CHECK_HANDED_IN(pDispatcher)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_arrBaseValues)) return false;
  if (!pMsg) return true;
  // The first step that reads this property of this owner. Taking the owner's first step alone
  // would drop the change of a value met again later under another name (o.self.val with
  // o.self == o), and leave the output stale.
  // The names are compared first: every change of the last step passes all the others.
  auto StepOf = [this](CKeltorValue* kvOwner, CKVString* kvMsgPropName) -> int32_t {
    if (!kvOwner || !kvMsgPropName) return -1;
    for (int32_t i = 0; i < m_nBaseValueCount && m_arrBaseValues[i]; ++i) {
      if (!SameName(m_kvExpr->PropNameAt(i), kvMsgPropName)) continue;
      if (m_arrBaseValues[i] == kvOwner || m_arrBaseValues[i]->Equals(kvOwner)) return i;
    }
    return -1;
  };
  if (const auto* pChanged = KeltorMessageCast<CKMsg_PropValueChanged>(pMsg)) {
    const int32_t i = StepOf(pChanged->GetSender(), pChanged->GetPropName());
    if (i < 0) return true;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Value of %s at index %d changed from %s to %s for %s in %s",
           pChanged->GetPropName()->GetChars(), i, DebugCStr(pChanged->GetOldValue()),
           DebugCStr(pChanged->GetNewValue()), DebugCStr(pChanged->GetSender()), DebugCStr(this));
    if (!pChanged->GetNewValue()) return ClearChildValue(i + 1, true);
    return SetChildValue(i + 1, pChanged->GetNewValue());
  }
  if (const auto* pAdded = KeltorMessageCast<CKMsg_PropertyAdded>(pMsg)) {
    const int32_t i = StepOf(pAdded->GetPropList(), pAdded->GetPropName());
    if (i < 0) return true;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Value %s added as %s to %s in %s", DebugCStr(pAdded->GetNewValue()),
           pAdded->GetPropName()->GetChars(), DebugCStr(pAdded->GetPropList()), DebugCStr(this));
    if (!pAdded->GetNewValue()) return true;
    return SetChildValue(i + 1, pAdded->GetNewValue());
  }
  if (const auto* pRemoved = KeltorMessageCast<CKMsg_PropertyRemoved>(pMsg)) {
    const int32_t i = StepOf(pRemoved->GetPropList(), pRemoved->GetPropName());
    if (i < 0) return true;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Value %s removed as %s from %s in %s",
           DebugCStr(pRemoved->GetOldValue()), pRemoved->GetPropName()->GetChars(), DebugCStr(pRemoved->GetPropList()),
           DebugCStr(this));
    return ClearChildValue(i + 1, true);
  }
  return true;
}

void CKVQueryExprInst_PropPath::WalkQueryTreeChildren(CQueryTreeWalker& rWalker) {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return;
  CKVQueryExpr* kvBaseExpr = m_kvExpr->GetBaseExpr();
  if (!KV_CHECK_NOT_NULL(kvBaseExpr)) return;
  kvBaseExpr->WalkQueryTree(rWalker, m_kvBaseExprInst.get(), GetSelf(), GetVarNameSpace(), "base",
                            CQueryTreeWalker::FLAG_LAST_CHILD);
}
