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

const char* DebugCStr(const CKeltorValue* lvValue) {
  const char* sz = CKeltorValue::ToSafeDebugCStr(lvValue);
  return sz ? sz : "";
}

}  // namespace

// ---- Node

const CKeltorTypeData* CKVQueryExpr_PropRef::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_PropRef> s_typeData("QueryExpr_PropRef", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_PropRef::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) zt_LogCreationFailed("lvType");
  return lvType;
}

KeltorPtr<CKVQueryExpr_PropRef> CKVQueryExpr_PropRef::Create(const CParseContext& rParseContext,
                                                             CKVQueryExpr* lvBaseExpr, CKVString* lvPropName) {
  CKeltorPool* pPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvBaseExpr)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvPropName)) return nullptr;
  KeltorPtr<CKVQueryExpr_PropRef> lvPropRef = pPool->CreateValue<CKVQueryExpr_PropRef>();
  if (!lvPropRef) {
    zt_LogCreationFailed("lvPropRef");
    return nullptr;
  }
  lvPropRef->m_lvBaseExpr = lvBaseExpr;
  lvPropRef->m_lvPropName = lvPropName;
  lvPropRef->SetParseContext(rParseContext);
  return lvPropRef;
}

void CKVQueryExpr_PropRef::DestroyValue() {
  m_lvPropName = nullptr;
  m_lvBaseExpr = nullptr;
  CKVQueryExpr::DestroyValue();
}

bool CKVQueryExpr_PropRef::GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) {
  if (!KV_CHECK_NOT_NULL(m_lvBaseExpr)) return false;
  rListChildren.push_back(m_lvBaseExpr);
  return true;
}

bool CKVQueryExpr_PropRef::MayPropDispatchForBaseValue(CKeltorValue* lvBaseValue) {
  if (!KV_CHECK_HANDED_IN(lvBaseValue)) return false;
  if (!lvBaseValue->Implements<CKeltorPropListInterface>()) return false;
  if (!keltor::HasPropValue(lvBaseValue, m_lvPropName.get())) return false;
  return keltor::MayPropDispatch(lvBaseValue, m_lvPropName.get());
}

CDispatcher* CKVQueryExpr_PropRef::GetPropDispatcherForBaseValue(CKeltorValue* lvBaseValue, bool bCreate) {
  if (!KV_CHECK_HANDED_IN(lvBaseValue)) return nullptr;
  // Asked whether or not the value has the property now: an instance listens for a missing
  // property to be added, and must find the same dispatcher again after the property went.
  if (!lvBaseValue->Implements<CKeltorPropListInterface>()) return nullptr;
  // The interface takes "make one" as a non-null argument.
  static int s_nCreate = 1;
  return keltor::GetPropDispatcher(lvBaseValue, m_lvPropName.get(), bCreate ? &s_nCreate : nullptr);
}

KeltorPtr<CKVQueryExpr> CKVQueryExpr_PropRef::OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* lvSelf,
                                                                 CKeltorValue* lvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(lvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(lvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_lvBaseExpr)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_lvPropName)) return nullptr;
  CKeltorPool* pPool = GetPool();
  if (!KV_CHECK_NOT_NULL(pPool)) return nullptr;
  KeltorPtr<CKVQueryExpr> lvOptimizedBaseExpr = m_lvBaseExpr->OptimizeExpression(pOptimizer, lvSelf, lvVarNameSpace);
  if (!KV_CHECK_NOT_NULL(lvOptimizedBaseExpr)) return nullptr;
  m_lvBaseExpr = lvOptimizedBaseExpr;
  auto* lvLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(lvOptimizedBaseExpr);
  if (!lvLiteral) return KeltorPtr<CKVQueryExpr>(this);
  CKeltorValue* lvLiteralValue = lvLiteral->GetValue();
  if (!KV_CHECK_NOT_NULL(lvLiteralValue)) return nullptr;
  if (MayPropDispatchForBaseValue(lvLiteralValue)) return KeltorPtr<CKVQueryExpr>(this);
  KeltorValuePtr lvPropValue = lvLiteralValue->GetInstancePropValue(m_lvPropName.get());
  if (!lvPropValue) {
    // Run live, the same base reports the missing property where the author sees it; failing the
    // whole optimisation would lose the rest of the module's.
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Value %s didn't have a property named %s when resolving %s",
           DebugCStr(lvLiteralValue), m_lvPropName->GetChars(), DebugCStr(this));
    return KeltorPtr<CKVQueryExpr>(this);
  }
  KeltorPtr<CKVQueryExpr_Literal> lvOptimizedExpr =
      CKVQueryExpr_Literal::Create(m_objParseContext, lvPropValue.get(), this);
  if (!lvOptimizedExpr) {
    LogCheck("Creation of %s failed in %s", "lvOptimizedExpr");
    return nullptr;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Optimized %s => %s", DebugCStr(this), DebugCStr(lvOptimizedExpr.get()));
  return lvOptimizedExpr;
}

KeltorValuePtr CKVQueryExpr_PropRef::AnalyzeResult(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(lvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(lvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_lvBaseExpr)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_lvPropName)) return nullptr;
  KeltorValuePtr lvResult = m_lvBaseExpr->AnalyzeResult(lvSelf, lvVarNameSpace);
  if (!KV_CHECK_NOT_NULL(lvResult)) return nullptr;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Got %s as base result in %s", DebugCStr(lvResult.get()),
         DebugCStr(this));
  CKeltorPool* pPool = GetPool();
  auto Unknown = [pPool] { return KeltorValuePtr(pPool->GetUnknownTypeWrapper()); };

  CKVObjectDef* lvBaseObjectDef = nullptr;
  if (lvResult->IsInstanceOfTypeData(CZTObject::GetStaticTypeData())) {
    auto* lvObject = KeltorPtrCast<CZTObject>(lvResult);
    if (!KV_CHECK_NOT_NULL(lvObject)) return nullptr;
    lvBaseObjectDef = lvObject->GetObjDef();
    if (!KV_CHECK_NOT_NULL(lvBaseObjectDef)) return nullptr;
  } else if (auto* lvWrapper = KeltorPtrCast<CKVTypeWrapper>(lvResult)) {
    lvBaseObjectDef = KeltorCast<CKVObjectDef>(lvWrapper->GetWrapped());
  }
  if (!lvBaseObjectDef) return Unknown();

  CKVPropDef* lvPropDef = lvBaseObjectDef->GetPropDef(m_lvPropName.get());
  if (!lvPropDef) return Unknown();
  if (lvPropDef->IsVariable()) return CKVTypeWrapper::CreateForPropDef(pPool, lvPropDef);
  CKVType* lvType = lvPropDef->GetValueType();
  if (!lvType) return Unknown();
  CKVType* lvObjectType = pPool->GetType(pPool->GetPropName("Object").get());
  CKVObjectDef* lvRestriction = KeltorCast<CKVObjectDef>(lvPropDef->GetRestriction());
  if (lvType == lvObjectType && lvRestriction) return CKVTypeWrapper::CreateForObjectDef(pPool, lvRestriction);
  return CKVTypeWrapper::CreateForType(pPool, lvType);
}

KeltorValuePtr CKVQueryExpr_PropRef::Evaluate(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(lvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(lvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_lvBaseExpr)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_lvPropName)) return nullptr;
  KeltorValuePtr lvBaseValue = m_lvBaseExpr->Evaluate(lvSelf, lvVarNameSpace);
  if (KeltorIsFailure(lvBaseValue)) {
    LogErrorIn("lvBaseValue", lvBaseValue ? SafeToDebugString(lvBaseValue.get()).c_str() : "NULL VALUE");
    return lvBaseValue;
  }
  KeltorValuePtr lvPropValue = lvBaseValue->GetInstancePropValue(m_lvPropName.get());
  if (!lvPropValue)
    return CreateErrorF("'%s' is not a property of %s in %s", m_lvPropName->GetChars(), DebugCStr(lvBaseValue.get()),
                        DebugCStr(this));
  // A bound query or method refers to its base without holding it: the base goes with this call.
  if (lvBaseValue->DataGetRefCount() == 1 &&
      (KeltorCast<CKVBoundQuery>(lvPropValue.get()) || KeltorCast<CKVBoundMethod>(lvPropValue.get()))) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_WARN,
           "Base value %s only has one reference and %s is a bound query or method, this could cause problems.",
           DebugCStr(lvBaseValue.get()), DebugCStr(lvPropValue.get()));
  }
  return lvPropValue;
}

bool CKVQueryExpr_PropRef::ToRawExprString(CZTString& rStrExpr, int32_t eType) {
  if (!KV_CHECK_NOT_NULL(m_lvBaseExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_lvPropName)) return false;
  CZTString strBaseExpr;
  if (!m_lvBaseExpr->ToExprString(strBaseExpr, eType)) {
    LogCheck("Call %s failed in %s", "m_lvBaseExpr->ToExprString(strBaseExpr, eType)");
    return false;
  }
  const char* szPropName = m_lvPropName->GetChars();
  if (!KV_CHECK_NOT_NULL(szPropName)) return false;
  rStrExpr = strBaseExpr + "." + szPropName;
  return true;
}

bool CKVQueryExpr_PropRef::GetTreeLabel(CZTString& rStrLabel) {
  rStrLabel = "prop ref";
  return true;
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_PropRef::CreateInstance(CKeltorValue* lvQueryTarget, int32_t nTargetIndex,
                                                                 CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) {
  return CKVQueryExprInst_PropRef::Create(GetPool(), this, lvQueryTarget, nTargetIndex, lvSelf, lvVarNameSpace);
}

void CKVQueryExpr_PropRef::GetShape(CQueryExprShape& rShape) {
  rShape = CQueryExprShape();
  rShape.eKind = CQueryExprShape::PROP_REF;
  rShape.lvName = m_lvPropName.get();
  rShape.lvLeft = m_lvBaseExpr.get();
}

// ---- Live instance

const CKeltorTypeData* CKVQueryExprInst_PropRef::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_PropRef> s_typeData("QueryExprInst_PropRef",
                                                                 CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_PropRef::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorMessageTargetImpl<CKVQueryExprInst_PropRef>>();
  return lvType;
}

KeltorPtr<CKVQueryExprInst_PropRef> CKVQueryExprInst_PropRef::Create(CKeltorPool* pPool, CKVQueryExpr_PropRef* lvExpr,
                                                                     CKeltorValue* lvQueryTarget, int32_t nTargetIndex,
                                                                     CKeltorValue* lvSelf,
                                                                     CKeltorValue* lvVarNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvExpr)) return nullptr;
  KeltorPtr<CKVQueryExprInst_PropRef> lvValue = pPool->CreateValue<CKVQueryExprInst_PropRef>();
  if (!lvValue) {
    zt_LogCreationFailed("lvValue");
    return nullptr;
  }
  if (!lvValue->InitExprInst(lvQueryTarget, nTargetIndex, lvSelf, lvVarNameSpace)) {
    zt_LogCallFailed("lvValue->InitExprInst(lvQueryTarget, nTargetIndex, lvSelf, lvVarNameSpace)");
    return nullptr;
  }
  lvValue->m_lvExpr = lvExpr;
  return lvValue;
}

void CKVQueryExprInst_PropRef::DestroyValue() {
  m_lvBaseValue = nullptr;
  m_lvBaseExprInst = nullptr;
  CKVQueryExprInst::DestroyValue();
}

KeltorPtr<CKVQueryExpr> CKVQueryExprInst_PropRef::GetExpr() const { return KeltorPtr<CKVQueryExpr>(m_lvExpr); }

bool CKVQueryExprInst_PropRef::StartUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_lvExpr)) return false;
  CKVQueryExpr* lvBaseExpr = m_lvExpr->GetBaseExpr();
  if (!KV_CHECK_NOT_NULL(lvBaseExpr)) return false;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Starting to update target in %s", DebugCStr(this));
  if (!lvBaseExpr->StartUpdatingQueryTarget(&m_lvBaseExprInst, this, 0, GetSelf(), GetVarNameSpace())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to start updating output value of base expression %s of expression %s in %s.",
           DebugCStr(lvBaseExpr), DebugCStr(m_lvExpr), DebugCStr(this));
    return false;
  }
  return true;
}

bool CKVQueryExprInst_PropRef::StopUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_lvExpr)) return false;
  CKVQueryExpr* lvBaseExpr = m_lvExpr->GetBaseExpr();
  if (!KV_CHECK_NOT_NULL(lvBaseExpr)) return false;
  if (!lvBaseExpr->StopUpdatingQueryTarget(&m_lvBaseExprInst, this, 0)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to stop updating output value of base expression %s of expression %s in %s.",
           DebugCStr(lvBaseExpr), DebugCStr(m_lvExpr), DebugCStr(this));
    return false;
  }
  return true;
}

CKeltorValue* CKVQueryExprInst_PropRef::GetChildValue(int32_t nChildIndex) {
  if (!KV_CHECK(nChildIndex == 0)) return nullptr;
  return m_lvBaseValue.get();
}

bool CKVQueryExprInst_PropRef::SetChildValue(int32_t nChildIndex, CKeltorValue* lvValue) {
  if (!KV_CHECK(nChildIndex == 0)) return false;
  if (!KV_CHECK_HANDED_IN(lvValue)) return false;
  if (m_lvBaseValue && m_lvBaseValue->Equals(lvValue)) return true;
  if (!ClearBaseValue(lvValue->IsNull())) {
    LogCheck("Call %s failed in %s", "ClearBaseValue(lvValue->IsNull())");
    return false;
  }
  if (lvValue->IsNull()) return true;
  if (!SetBaseValue(lvValue)) {
    LogCheck("Call %s failed in %s", "SetBaseValue(lvValue)");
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

bool CKVQueryExprInst_PropRef::SetBaseValue(CKeltorValue* lvBaseValue) {
  if (!KV_CHECK_HANDED_IN(lvBaseValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_lvExpr)) return false;
  if (!KV_CHECK_AS(m_lvBaseValue == nullptr, "m_lvBaseValue == 0")) return false;
  CKVString* lvPropName = m_lvExpr->GetPropName();
  if (!KV_CHECK_NOT_NULL(lvPropName)) return false;
  CKeltorPool* pPool = GetPool();
  if (!KV_CHECK_NOT_NULL(pPool)) return false;

  m_lvBaseValue = lvBaseValue;
  CDispatcher* pPropDispatcher = m_lvExpr->GetPropDispatcherForBaseValue(lvBaseValue, true);
  KeltorValuePtr lvPropValue = lvBaseValue->GetInstancePropValue(lvPropName);
  if (g_LogSrc_Virizorave.Admits(ZT_LOG_DEBUG)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Property '%s' on %s is currently %s", lvPropName->GetChars(),
           DebugCStr(lvBaseValue), DebugCStr(lvPropValue.get()));
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Cur value %s, prop dispatch %s in %s", DebugCStr(lvPropValue.get()),
           DebugCStr(pPropDispatcher ? pPropDispatcher->GetOwner() : nullptr), DebugCStr(this));
  }
  // Kept when the property is missing: a property added later arrives as a message.
  if (pPropDispatcher && !StartReceivingMessagesFrom(pPropDispatcher)) {
    LogCheck("Call %s failed in %s", "StartReceivingMessagesFrom(pPropDispatcher)");
    return false;
  }
  if (lvPropValue) {
    if (!SetOutputValue(lvPropValue.get())) {
      LogCheck("Call %s failed in %s", "SetOutputValue(lvPropValue)");
      return false;
    }
    if (pPool->IsCollectingUnresolvedQueries() && !pPool->RemoveUnresolvedQuery(this)) {
      LogCheck("Call %s failed in %s", "pPool->RemoveUnresolvedQuery(this)");
      return false;
    }
    return true;
  }
  KeltorPtr<CKVString> lvStrError = CKVString::Format(pPool, "'%s' is not a valid property of %s in %s",
                                                      lvPropName->GetChars(), DebugCStr(lvBaseValue), DebugCStr(this));
  if (pPool->IsCollectingUnresolvedQueries()) {
    if (!pPool->AddUnresolvedQuery(this, lvStrError.get())) {
      LogCheck("Call %s failed in %s", "pPool->AddUnresolvedQuery(this, lvStrError)");
      return false;
    }
  } else if (lvStrError) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s", lvStrError->GetChars());
  }
  if (!ClearOutputValue()) {
    LogCheck("Call %s failed in %s", "ClearOutputValue()");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_PropRef::ClearBaseValue(bool bResetValue) {
  if (!KV_CHECK_NOT_NULL(m_lvExpr)) return false;
  CKVString* lvPropName = m_lvExpr->GetPropName();
  if (!KV_CHECK_NOT_NULL(lvPropName)) return false;
  if (!m_lvBaseValue) return true;
  if (CDispatcher* pPropDispatcher = m_lvExpr->GetPropDispatcherForBaseValue(m_lvBaseValue.get(), false)) {
    if (!StopReceivingMessagesFrom(pPropDispatcher)) {
      LogCheck("Call %s failed in %s", "StopReceivingMessagesFrom(pPropDispatcher)");
      return false;
    }
  }
  if (bResetValue && !ClearOutputValue()) {
    LogCheck("Call %s failed in %s", "ClearOutputValue()");
    return false;
  }
  m_lvBaseValue = nullptr;
  return true;
}

bool CKVQueryExprInst_PropRef::HandleMessageImpl(CDispatcher* pDispatcher, const CKeltorMessage* pMsg) {
  if (!KV_CHECK_HANDED_IN(pDispatcher)) return false;
  if (!KV_CHECK_NOT_NULL(m_lvExpr)) return false;
  CKVString* lvPropName = m_lvExpr->GetPropName();
  if (!KV_CHECK_NOT_NULL(lvPropName)) return false;
  if (!pMsg) return true;
  if (const auto* pChanged = KeltorMessageCast<CKMsg_PropValueChanged>(pMsg)) {
    if (lvPropName->Equals(pChanged->GetPropName())) return SetOutputValue(pChanged->GetNewValue());
  } else if (const auto* pAdded = KeltorMessageCast<CKMsg_PropertyAdded>(pMsg)) {
    if (lvPropName->Equals(pAdded->GetPropName())) {
      if (!SetOutputValue(pAdded->GetNewValue())) return false;
      // The property resolved after all, as a new base value with it would have.
      CKeltorPool* pPool = GetPool();
      if (pPool && pPool->IsCollectingUnresolvedQueries()) return pPool->RemoveUnresolvedQuery(this);
      return true;
    }
  } else if (const auto* pRemoved = KeltorMessageCast<CKMsg_PropertyRemoved>(pMsg)) {
    if (lvPropName->Equals(pRemoved->GetPropName())) return ClearOutputValue();
  }
  return true;
}

void CKVQueryExprInst_PropRef::WalkQueryTreeChildren(CQueryTreeWalker& rWalker) {
  if (!KV_CHECK_NOT_NULL(m_lvExpr)) return;
  CKVQueryExpr* lvBaseExpr = m_lvExpr->GetBaseExpr();
  if (!KV_CHECK_NOT_NULL(lvBaseExpr)) return;
  lvBaseExpr->WalkQueryTree(rWalker, m_lvBaseExprInst.get(), GetSelf(), GetVarNameSpace(), "base",
                            CQueryTreeWalker::FLAG_LAST_CHILD);
}
