#include "virizorave/query/CKVQueryExpr_PropRef.h"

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

namespace {

const char* DebugCStr(const CKeltorValue* kvValue) {
  const char* sz = CKeltorValue::ToSafeDebugCStr(kvValue);
  return sz ? sz : "";
}

}  // namespace

// ---- Node

const CKeltorTypeData* CKVQueryExpr_PropRef::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_PropRef> s_typeData("QueryExpr_PropRef", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_PropRef::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExpr_PropRef> CKVQueryExpr_PropRef::Create(const CParseContext& rParseContext,
                                                             CKVQueryExpr* kvBaseExpr, CKVString* kvPropName) {
  CKeltorPool* pPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvBaseExpr)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvPropName)) return nullptr;
  KeltorPtr<CKVQueryExpr_PropRef> kvPropRef = pPool->CreateValue<CKVQueryExpr_PropRef>();
  if (!kvPropRef) {
    zt_LogCreationFailed("kvPropRef");
    return nullptr;
  }
  kvPropRef->m_kvBaseExpr = kvBaseExpr;
  kvPropRef->m_kvPropName = kvPropName;
  kvPropRef->SetParseContext(rParseContext);
  return kvPropRef;
}

void CKVQueryExpr_PropRef::DestroyValue() {
  m_kvPropName = nullptr;
  m_kvBaseExpr = nullptr;
  CKVQueryExpr::DestroyValue();
}

bool CKVQueryExpr_PropRef::GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) {
  if (!KV_CHECK_NOT_NULL(m_kvBaseExpr)) return false;
  rListChildren.push_back(m_kvBaseExpr);
  return true;
}

bool CKVQueryExpr_PropRef::MayPropDispatchForBaseValue(CKeltorValue* kvBaseValue) {
  if (!KV_CHECK_HANDED_IN(kvBaseValue)) return false;
  if (!kvBaseValue->Implements<CKeltorPropListInterface>()) return false;
  if (!keltor::HasPropValue(kvBaseValue, m_kvPropName.get())) return false;
  return keltor::MayPropDispatch(kvBaseValue, m_kvPropName.get());
}

CDispatcher* CKVQueryExpr_PropRef::GetPropDispatcherForBaseValue(CKeltorValue* kvBaseValue, bool bCreate) {
  if (!KV_CHECK_HANDED_IN(kvBaseValue)) return nullptr;
  // Asked whether or not the value has the property now: an instance listens for a missing
  // property to be added, and must find the same dispatcher again after the property went.
  if (!kvBaseValue->Implements<CKeltorPropListInterface>()) return nullptr;
  // The interface takes "make one" as a non-null argument.
  static int s_nCreate = 1;
  return keltor::GetPropDispatcher(kvBaseValue, m_kvPropName.get(), bCreate ? &s_nCreate : nullptr);
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_PropRef::OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                                                 CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvBaseExpr)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvPropName)) return nullptr;
  CKeltorPool* pPool = GetPool();
  if (!KV_CHECK_NOT_NULL(pPool)) return nullptr;
  KeltorPtr<CKVQueryExpr> kvOptimizedBaseExpr = m_kvBaseExpr->OptimizeExpression(pOptimizer, kvSelf, kvVarNameSpace);
  if (!KV_CHECK_NOT_NULL(kvOptimizedBaseExpr)) return nullptr;
  m_kvBaseExpr = kvOptimizedBaseExpr;
  auto* kvLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(kvOptimizedBaseExpr);
  if (!kvLiteral) return KeltorPtr<CKVQueryExpr>(this);
  CKeltorValue* kvLiteralValue = kvLiteral->GetValue();
  if (!KV_CHECK_NOT_NULL(kvLiteralValue)) return nullptr;
  if (MayPropDispatchForBaseValue(kvLiteralValue)) return KeltorPtr<CKVQueryExpr>(this);
  KeltorValuePtr kvPropValue = kvLiteralValue->GetInstancePropValue(m_kvPropName.get());
  if (!kvPropValue) {
    // Run live, the same base reports the missing property where the author sees it; failing the
    // whole optimisation would lose the rest of the module's.
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Value %s didn't have a property named %s when resolving %s",
           DebugCStr(kvLiteralValue), m_kvPropName->GetChars(), DebugCStr(this));
    return KeltorPtr<CKVQueryExpr>(this);
  }
  KeltorPtr<CKVQueryExpr_Literal> kvOptimizedExpr =
      CKVQueryExpr_Literal::Create(m_objParseContext, kvPropValue.get(), this);
  if (!kvOptimizedExpr) {
    LogCheck("Creation of %s failed in %s", "kvOptimizedExpr");
    return nullptr;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Optimized %s => %s", DebugCStr(this), DebugCStr(kvOptimizedExpr.get()));
  return kvOptimizedExpr;
}

KeltorValuePtr CKVQueryExpr_PropRef::AnalyzeResult(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvBaseExpr)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvPropName)) return nullptr;
  KeltorValuePtr kvResult = m_kvBaseExpr->AnalyzeResult(kvSelf, kvVarNameSpace);
  if (!KV_CHECK_NOT_NULL(kvResult)) return nullptr;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Got %s as base result in %s", DebugCStr(kvResult.get()),
         DebugCStr(this));
  CKeltorPool* pPool = GetPool();
  auto Unknown = [pPool] { return KeltorValuePtr(pPool->GetUnknownTypeWrapper()); };

  CKVObjectDef* kvBaseObjectDef = nullptr;
  if (kvResult->IsInstanceOfTypeData(CZTObject::GetStaticTypeData())) {
    auto* kvObject = KeltorPtrCast<CZTObject>(kvResult);
    if (!KV_CHECK_NOT_NULL(kvObject)) return nullptr;
    kvBaseObjectDef = kvObject->GetObjDef();
    if (!KV_CHECK_NOT_NULL(kvBaseObjectDef)) return nullptr;
  } else if (auto* kvWrapper = KeltorPtrCast<CKVTypeWrapper>(kvResult)) {
    kvBaseObjectDef = KeltorCast<CKVObjectDef>(kvWrapper->GetWrapped());
  }
  if (!kvBaseObjectDef) return Unknown();

  CKVPropDef* kvPropDef = kvBaseObjectDef->GetPropDef(m_kvPropName.get());
  if (!kvPropDef) return Unknown();
  if (kvPropDef->IsVariable()) return CKVTypeWrapper::CreateForPropDef(pPool, kvPropDef);
  CKVType* kvType = kvPropDef->GetValueType();
  if (!kvType) return Unknown();
  CKVType* kvObjectType = pPool->GetType(pPool->GetPropName("Object").get());
  CKVObjectDef* kvRestriction = KeltorCast<CKVObjectDef>(kvPropDef->GetRestriction());
  if (kvType == kvObjectType && kvRestriction) return CKVTypeWrapper::CreateForObjectDef(pPool, kvRestriction);
  return CKVTypeWrapper::CreateForType(pPool, kvType);
}

KeltorValuePtr CKVQueryExpr_PropRef::Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvBaseExpr)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvPropName)) return nullptr;
  KeltorValuePtr kvBaseValue = m_kvBaseExpr->Evaluate(kvSelf, kvVarNameSpace);
  if (KeltorIsFailure(kvBaseValue)) {
    LogErrorIn("kvBaseValue", kvBaseValue ? SafeToDebugString(kvBaseValue.get()).c_str() : "NULL VALUE");
    return kvBaseValue;
  }
  KeltorValuePtr kvPropValue = kvBaseValue->GetInstancePropValue(m_kvPropName.get());
  if (!kvPropValue)
    return CreateErrorF("'%s' is not a property of %s in %s", m_kvPropName->GetChars(), DebugCStr(kvBaseValue.get()),
                        DebugCStr(this));
  // A bound query or method refers to its base without holding it: the base goes with this call.
  if (kvBaseValue->DataGetRefCount() == 1 &&
      (KeltorCast<CKVBoundQuery>(kvPropValue.get()) || KeltorCast<CKVBoundMethod>(kvPropValue.get()))) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_WARN,
           "Base value %s only has one reference and %s is a bound query or method, this could cause problems.",
           DebugCStr(kvBaseValue.get()), DebugCStr(kvPropValue.get()));
  }
  return kvPropValue;
}

bool CKVQueryExpr_PropRef::ToRawExprString(CZTString& rStrExpr, int32_t eType) {
  if (!KV_CHECK_NOT_NULL(m_kvBaseExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvPropName)) return false;
  CZTString strBaseExpr;
  if (!m_kvBaseExpr->ToExprString(strBaseExpr, eType)) {
    LogCheck("Call %s failed in %s", "m_kvBaseExpr->ToExprString(strBaseExpr, eType)");
    return false;
  }
  const char* szPropName = m_kvPropName->GetChars();
  if (!KV_CHECK_NOT_NULL(szPropName)) return false;
  rStrExpr = strBaseExpr + "." + szPropName;
  return true;
}

bool CKVQueryExpr_PropRef::GetTreeLabel(CZTString& rStrLabel) {
  rStrLabel = "prop ref";
  return true;
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_PropRef::CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                                 CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  return CKVQueryExprInst_PropRef::Create(GetPool(), this, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
}

void CKVQueryExpr_PropRef::GetShape(CQueryExprShape& rShape) {
  rShape = CQueryExprShape();
  rShape.eKind = CQueryExprShape::PROP_REF;
  rShape.lvName = m_kvPropName.get();
  rShape.lvLeft = m_kvBaseExpr.get();
}

// ---- Live instance

const CKeltorTypeData* CKVQueryExprInst_PropRef::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_PropRef> s_typeData("QueryExprInst_PropRef",
                                                                 CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_PropRef::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) {
    zt_LogCreationFailed("kvType");
    return nullptr;
  }
  kvType->AddInterface<CKeltorMessageTargetImpl<CKVQueryExprInst_PropRef>>();
  return kvType;
}

KeltorPtr<CKVQueryExprInst_PropRef> CKVQueryExprInst_PropRef::Create(CKeltorPool* pPool, CKVQueryExpr_PropRef* kvExpr,
                                                                     CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                                     CKeltorValue* kvSelf,
                                                                     CKeltorValue* kvVarNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvExpr)) return nullptr;
  KeltorPtr<CKVQueryExprInst_PropRef> kvValue =
      NewBoundExprInst<CKVQueryExprInst_PropRef>(pPool, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
  if (!kvValue) return nullptr;
  kvValue->m_kvExpr = kvExpr;
  return kvValue;
}

void CKVQueryExprInst_PropRef::DestroyValue() {
  m_kvBaseValue = nullptr;
  m_kvBaseExprInst = nullptr;
  CKVQueryExprInst::DestroyValue();
}

KeltorPtr<CKVQueryExpr> CKVQueryExprInst_PropRef::GetExpr() const { return KeltorPtr<CKVQueryExpr>(m_kvExpr); }

bool CKVQueryExprInst_PropRef::StartUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  CKVQueryExpr* kvBaseExpr = m_kvExpr->GetBaseExpr();
  if (!KV_CHECK_NOT_NULL(kvBaseExpr)) return false;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Starting to update target in %s", DebugCStr(this));
  if (!kvBaseExpr->StartUpdatingQueryTarget(&m_kvBaseExprInst, this, 0, GetSelf(), GetVarNameSpace())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to start updating output value of base expression %s of expression %s in %s.",
           DebugCStr(kvBaseExpr), DebugCStr(m_kvExpr), DebugCStr(this));
    return false;
  }
  return true;
}

bool CKVQueryExprInst_PropRef::StopUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  CKVQueryExpr* kvBaseExpr = m_kvExpr->GetBaseExpr();
  if (!KV_CHECK_NOT_NULL(kvBaseExpr)) return false;
  if (!kvBaseExpr->StopUpdatingQueryTarget(&m_kvBaseExprInst, this, 0)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to stop updating output value of base expression %s of expression %s in %s.",
           DebugCStr(kvBaseExpr), DebugCStr(m_kvExpr), DebugCStr(this));
    return false;
  }
  return true;
}

CKeltorValue* CKVQueryExprInst_PropRef::GetChildValue(int32_t nChildIndex) {
  if (!KV_CHECK(nChildIndex == 0)) return nullptr;
  return m_kvBaseValue.get();
}

bool CKVQueryExprInst_PropRef::SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) {
  if (!KV_CHECK(nChildIndex == 0)) return false;
  if (!KV_CHECK_HANDED_IN(kvValue)) return false;
  if (m_kvBaseValue && m_kvBaseValue->Equals(kvValue)) return true;
  if (!ClearBaseValue(kvValue->IsNull())) {
    LogCheck("Call %s failed in %s", "ClearBaseValue(kvValue->IsNull())");
    return false;
  }
  if (kvValue->IsNull()) return true;
  if (!SetBaseValue(kvValue)) {
    LogCheck("Call %s failed in %s", "SetBaseValue(kvValue)");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_PropRef::ClearChildValue(int32_t nChildIndex) {
  if (!KV_CHECK(nChildIndex == 0)) return false;
  if (!ClearBaseValueAndResetValue()) {
    LogCheck("Call %s failed in %s", "ClearBaseValueAndResetValue()");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_PropRef::SetBaseValue(CKeltorValue* kvBaseValue) {
  if (!KV_CHECK_HANDED_IN(kvBaseValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  if (!KV_CHECK_AS(m_kvBaseValue == nullptr, "m_kvBaseValue == 0")) return false;
  CKVString* kvPropName = m_kvExpr->GetPropName();
  if (!KV_CHECK_NOT_NULL(kvPropName)) return false;
  CKeltorPool* pPool = GetPool();
  if (!KV_CHECK_NOT_NULL(pPool)) return false;

  m_kvBaseValue = kvBaseValue;
  CDispatcher* pPropDispatcher = m_kvExpr->GetPropDispatcherForBaseValue(kvBaseValue, true);
  KeltorValuePtr kvPropValue = kvBaseValue->GetInstancePropValue(kvPropName);
  if (g_LogSrc_Virizorave.Admits(ZT_LOG_DEBUG)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Property '%s' on %s is currently %s", kvPropName->GetChars(),
           DebugCStr(kvBaseValue), DebugCStr(kvPropValue.get()));
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Cur value %s, prop dispatch %s in %s", DebugCStr(kvPropValue.get()),
           DebugCStr(pPropDispatcher ? pPropDispatcher->GetOwner() : nullptr), DebugCStr(this));
  }
  // Kept when the property is missing: a property added later arrives as a message.
  if (pPropDispatcher && !StartReceivingMessagesFrom(pPropDispatcher)) {
    LogCheck("Call %s failed in %s", "StartReceivingMessagesFrom(pPropDispatcher)");
    return false;
  }
  if (kvPropValue) {
    if (!SetOutputValue(kvPropValue.get())) {
      LogCheck("Call %s failed in %s", "SetOutputValue(kvPropValue)");
      return false;
    }
    if (pPool->IsCollectingUnresolvedQueries() && !pPool->RemoveUnresolvedQuery(this)) {
      LogCheck("Call %s failed in %s", "pPool->RemoveUnresolvedQuery(this)");
      return false;
    }
    return true;
  }
  KeltorPtr<CKVString> kvStrError = CKVString::Format(pPool, "'%s' is not a valid property of %s in %s",
                                                      kvPropName->GetChars(), DebugCStr(kvBaseValue), DebugCStr(this));
  if (pPool->IsCollectingUnresolvedQueries()) {
    if (!pPool->AddUnresolvedQuery(this, kvStrError.get())) {
      LogCheck("Call %s failed in %s", "pPool->AddUnresolvedQuery(this, kvStrError)");
      return false;
    }
  } else if (kvStrError) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s", kvStrError->GetChars());
  }
  if (!ClearOutputValue()) {
    LogCheck("Call %s failed in %s", "ClearOutputValue()");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_PropRef::ClearBaseValue(bool bResetValue) {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  CKVString* kvPropName = m_kvExpr->GetPropName();
  if (!KV_CHECK_NOT_NULL(kvPropName)) return false;
  if (!m_kvBaseValue) return true;
  if (CDispatcher* pPropDispatcher = m_kvExpr->GetPropDispatcherForBaseValue(m_kvBaseValue.get(), false)) {
    if (!StopReceivingMessagesFrom(pPropDispatcher)) {
      LogCheck("Call %s failed in %s", "StopReceivingMessagesFrom(pPropDispatcher)");
      return false;
    }
  }
  if (bResetValue && !ClearOutputValue()) {
    LogCheck("Call %s failed in %s", "ClearOutputValue()");
    return false;
  }
  m_kvBaseValue = nullptr;
  return true;
}

bool CKVQueryExprInst_PropRef::HandleMessageImpl(CDispatcher* pDispatcher, const CKeltorMessage* pMsg) {
  if (!KV_CHECK_HANDED_IN(pDispatcher)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  CKVString* kvPropName = m_kvExpr->GetPropName();
  if (!KV_CHECK_NOT_NULL(kvPropName)) return false;
  if (!pMsg) return true;
  if (const auto* pChanged = KeltorMessageCast<CKMsg_PropValueChanged>(pMsg)) {
    if (kvPropName->Equals(pChanged->GetPropName())) return SetOutputValue(pChanged->GetNewValue());
  } else if (const auto* pAdded = KeltorMessageCast<CKMsg_PropertyAdded>(pMsg)) {
    if (kvPropName->Equals(pAdded->GetPropName())) {
      if (!SetOutputValue(pAdded->GetNewValue())) return false;
      // The property resolved after all, as a new base value with it would have.
      CKeltorPool* pPool = GetPool();
      if (pPool && pPool->IsCollectingUnresolvedQueries()) return pPool->RemoveUnresolvedQuery(this);
      return true;
    }
  } else if (const auto* pRemoved = KeltorMessageCast<CKMsg_PropertyRemoved>(pMsg)) {
    if (kvPropName->Equals(pRemoved->GetPropName())) return ClearOutputValue();
  }
  return true;
}

void CKVQueryExprInst_PropRef::WalkQueryTreeChildren(CQueryTreeWalker& rWalker) {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return;
  CKVQueryExpr* kvBaseExpr = m_kvExpr->GetBaseExpr();
  if (!KV_CHECK_NOT_NULL(kvBaseExpr)) return;
  kvBaseExpr->WalkQueryTree(rWalker, m_kvBaseExprInst.get(), GetSelf(), GetVarNameSpace(), "base",
                            CQueryTreeWalker::FLAG_LAST_CHILD);
}
