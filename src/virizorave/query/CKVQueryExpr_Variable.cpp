#include "virizorave/query/CKVQueryExpr_Variable.h"

#include "virizorave/containers/KeltorMessages_IndexedContainers.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/core/CKeltorQueryTargetInterface.h"
#include "virizorave/dispatch/CKeltorMessageTargetImpl.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"

namespace {

const char* DebugCStr(const CKeltorValue* kvValue) {
  const char* sz = CKeltorValue::ToSafeDebugCStr(kvValue);
  return sz ? sz : "";
}

}  // namespace

// ---- Node

const CKeltorTypeData* CKVQueryExpr_Variable::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_Variable> s_typeData("QueryExpr_Variable", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_Variable::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) zt_LogCreationFailed("kvType");
  return kvType;
}

KeltorPtr<CKVQueryExpr_Variable> CKVQueryExpr_Variable::Create(const CParseContext& rParseContext,
                                                               CKVString* kvVarName) {
  CKeltorPool* pPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvVarName)) return nullptr;
  KeltorPtr<CKVQueryExpr_Variable> kvVariable = pPool->CreateValue<CKVQueryExpr_Variable>();
  if (!kvVariable) {
    zt_LogCreationFailed("kvVariable");
    return nullptr;
  }
  kvVariable->m_kvVarName = kvVarName;
  kvVariable->SetParseContext(rParseContext);
  return kvVariable;
}

void CKVQueryExpr_Variable::DestroyValue() {
  m_kvVarName = nullptr;
  CKVQueryExpr::DestroyValue();
}

bool CKVQueryExpr_Variable::MayPropDispatchForVariable(CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_NOT_NULL(m_kvVarName)) return false;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return false;
  auto* pPropList = kvVarNameSpace->GetInterface<CKeltorPropListInterface>();
  if (!pPropList) return false;
  if (!pPropList->HasPropValue(kvVarNameSpace, m_kvVarName.get())) return false;
  return pPropList->MayPropDispatch(kvVarNameSpace, m_kvVarName.get());
}

CDispatcher* CKVQueryExpr_Variable::GetPropDispatcherForVariable(CKeltorValue* kvVarNameSpace) {
  if (!MayPropDispatchForVariable(kvVarNameSpace)) return nullptr;
  bool bCreate = true;
  return keltor::GetPropDispatcher(kvVarNameSpace, m_kvVarName.get(), &bCreate);
}

KeltorValuePtr CKVQueryExpr_Variable::ReadValue(CKeltorValue* kvVarNameSpace) {
  if (!kvVarNameSpace || !m_kvVarName) return nullptr;
  return kvVarNameSpace->GetInstancePropValue(m_kvVarName.get());
}

void CKVQueryExpr_Variable::ReportMissing(CKeltorValue* kvVarNameSpace, const CKeltorValue* kvReporter,
                                          const zt::LogSite& site) {
  if (!g_LogSrc_Virizorave.Admits(ZT_LOG_ERROR)) return;
  zt_Log(&g_LogSrc_Virizorave, ZT_LOG_ERROR, site,
         "Variable name space %s didn't have value named '%s' in %s.  Valid values:", DebugCStr(kvVarNameSpace),
         m_kvVarName ? m_kvVarName->GetChars() : "", DebugCStr(kvReporter));
  if (!g_LogSrc_Virizorave.Admits(ZT_LOG_DEBUG)) return;
  KeltorValuePtr kvItems;
  if (kvVarNameSpace->Implements<CKeltorPropListInterface>()) kvItems = keltor::IterPropItems(kvVarNameSpace);
  if (!kvItems) {
    LogCheck("%s is false in %s", "itPropItem.IsValid()", site);
    return;
  }
  for (CKeltorIterator itPropItem(kvItems); itPropItem.IsValid(); itPropItem.Advance()) {
    CKeltorValue* kvItem = itPropItem.GetValue();
    if (!kvItem) {
      LogCheck("%s is NULL in %s", "kvItem", site);
      return;
    }
    KeltorValuePtr kvName = keltor::GetIndexedValue(kvItem, 0);
    KeltorValuePtr kvValue = keltor::GetIndexedValue(kvItem, 1);
    zt_Log(&g_LogSrc_Virizorave, ZT_LOG_DEBUG, site, "    %s => %s", DebugCStr(kvName.get()), DebugCStr(kvValue.get()));
  }
}

bool CKVQueryExpr_Variable::GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>&) { return true; }

KeltorPtr<CKVQueryExpr> CKVQueryExpr_Variable::OptimizeExpression(CQueryOptimizer*, CKeltorValue* kvSelf,
                                                                  CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvVarName)) return nullptr;
  KeltorValuePtr kvValue = ReadValue(kvVarNameSpace);
  if (!kvValue) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "%s is not a property value of %s", m_kvVarName->GetChars(),
           DebugCStr(kvVarNameSpace));
    return KeltorPtr<CKVQueryExpr>(this);
  }
  if (kvValue->IsNull()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "%s is a null value in %s", m_kvVarName->GetChars(),
           DebugCStr(kvVarNameSpace));
    return KeltorPtr<CKVQueryExpr>(this);
  }
  if (KeltorPtrCast<CKVTypeWrapper>(kvValue)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "%s is a type wrapper in %s", m_kvVarName->GetChars(),
           DebugCStr(kvVarNameSpace));
    return KeltorPtr<CKVQueryExpr>(this);
  }
  KeltorPtr<CKVQueryExpr_Literal> kvLiteral = CKVQueryExpr_Literal::Create(m_objParseContext, kvValue.get(), this);
  if (!kvLiteral) {
    LogCheck("Creation of %s failed in %s", "kvLiteral");
    return nullptr;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Optimized %s => %s", DebugCStr(this), DebugCStr(kvLiteral.get()));
  return kvLiteral;
}

KeltorValuePtr CKVQueryExpr_Variable::AnalyzeResult(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvVarName)) return nullptr;
  KeltorValuePtr kvValue = ReadValue(kvVarNameSpace);
  if (!kvValue) return KeltorValuePtr(GetPool()->GetUnknownTypeWrapper());
  return kvValue;
}

KeltorValuePtr CKVQueryExpr_Variable::Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(kvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_kvVarName)) return nullptr;
  return ReadValue(kvVarNameSpace);
}

bool CKVQueryExpr_Variable::StartUpdatingQueryTarget(KeltorPtr<CKVQueryExprInst>* plvExprInst,
                                                     CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                     CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(plvExprInst)) return false;
  if (!KV_CHECK_HANDED_IN(kvQueryTarget)) return false;
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvVarName)) return false;
  if (MayPropDispatchForVariable(kvVarNameSpace)) {
    if (!CKVQueryExpr::StartUpdatingQueryTarget(plvExprInst, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace)) {
      LogCheck("Call %s failed in %s",
               "CKVQueryExpr::StartUpdatingQueryTarget(plvExprInst, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace)");
      return false;
    }
    return true;
  }
  KeltorValuePtr kvValue = ReadValue(kvVarNameSpace);
  if (!kvValue) {
    // The start counts as done: the author sees the message, and the query runs without a value.
    ReportMissing(kvVarNameSpace, this);
    return true;
  }
  if (!keltor::SetQueryTargetValue(kvQueryTarget, nTargetIndex, kvValue.get())) {
    LogCheck("Call %s failed in %s", "kvQueryTarget->SetQueryTargetValue(nTargetIndex, kvValue)");
    return false;
  }
  *plvExprInst = nullptr;
  return true;
}

bool CKVQueryExpr_Variable::StopUpdatingQueryTarget(KeltorPtr<CKVQueryExprInst>* plvExprInst,
                                                    CKeltorValue* kvQueryTarget, int32_t nTargetIndex) {
  if (!KV_CHECK_HANDED_IN(plvExprInst)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvVarName)) return false;
  if (*plvExprInst) {
    if (!CKVQueryExpr::StopUpdatingQueryTarget(plvExprInst, kvQueryTarget, nTargetIndex)) {
      LogCheck("Call %s failed in %s", "CKVQueryExpr::StopUpdatingQueryTarget(plvExprInst, kvQueryTarget, nTargetIndex)");
      return false;
    }
    return true;
  }
  if (!keltor::ClearQueryTargetValue(kvQueryTarget, nTargetIndex)) {
    LogCheck("Call %s failed in %s", "kvQueryTarget->ClearQueryTargetValue(nTargetIndex)");
    return false;
  }
  return true;
}

bool CKVQueryExpr_Variable::ToRawExprString(CZTString& rStrExpr, int32_t) {
  if (!KV_CHECK_NOT_NULL(m_kvVarName)) return false;
  rStrExpr = m_kvVarName->GetChars();
  return true;
}

bool CKVQueryExpr_Variable::GetTreeLabel(CZTString& rStrLabel) {
  rStrLabel = "variable";
  return true;
}

void CKVQueryExpr_Variable::WalkQueryTree(CQueryTreeWalker& rWalker, CKVQueryExprInst* kvExprInst,
                                          CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace,
                                          const char* szEdgeLabel, uint32_t nFlags) {
  if (!KV_CHECK_HANDED_IN(kvVarNameSpace)) return;
  nFlags |= CQueryTreeWalker::FLAG_MARKED_INSTANCE;
  if (MayPropDispatchForVariable(kvVarNameSpace)) {
    CKVQueryExpr::WalkQueryTree(rWalker, kvExprInst, kvSelf, kvVarNameSpace, szEdgeLabel, nFlags);
    return;
  }
  KeltorValuePtr kvValue = ReadValue(kvVarNameSpace);
  AddTreeNode(rWalker, kvValue.get(), szEdgeLabel, nFlags);
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_Variable::CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                                  CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  return CKVQueryExprInst_Variable::Create(GetPool(), this, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
}

void CKVQueryExpr_Variable::GetShape(CQueryExprShape& rShape) {
  rShape = CQueryExprShape();
  rShape.eKind = CQueryExprShape::VARIABLE;
  rShape.lvName = m_kvVarName.get();
}

// ---- Live instance

const CKeltorTypeData* CKVQueryExprInst_Variable::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_Variable> s_typeData("QueryExprInst_Variable",
                                                                  CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_Variable::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> kvType = CKVType::Create(pPool, pTypeData);
  if (!kvType) {
    zt_LogCreationFailed("kvType");
    return nullptr;
  }
  kvType->AddInterface<CKeltorMessageTargetImpl<CKVQueryExprInst_Variable>>();
  return kvType;
}

KeltorPtr<CKVQueryExprInst_Variable> CKVQueryExprInst_Variable::Create(CKeltorPool* pPool, CKVQueryExpr_Variable* kvExpr,
                                                                       CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                                       CKeltorValue* kvSelf,
                                                                       CKeltorValue* kvVarNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvExpr)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvQueryTarget)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(kvSelf)) return nullptr;
  KeltorPtr<CKVQueryExprInst_Variable> kvValue =
      NewBoundExprInst<CKVQueryExprInst_Variable>(pPool, kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace);
  if (!kvValue) return nullptr;
  kvValue->m_kvExpr = kvExpr;
  return kvValue;
}

void CKVQueryExprInst_Variable::DestroyValue() {
  // Links hold no references: none may outlive the instance.
  if (!m_objDispatchList.IsEmpty()) StopReceivingAllMessages();
  CKVQueryExprInst::DestroyValue();
}

KeltorPtr<CKVQueryExpr> CKVQueryExprInst_Variable::GetExpr() const { return KeltorPtr<CKVQueryExpr>(m_kvExpr); }

bool CKVQueryExprInst_Variable::StartUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  CKVString* kvVarName = m_kvExpr->GetVarName();
  if (!KV_CHECK_NOT_NULL(kvVarName)) return false;
  CKeltorValue* kvVarNameSpace = GetVarNameSpace();
  if (!KV_CHECK_NOT_NULL(kvVarNameSpace)) return false;
  KeltorValuePtr kvValue = m_kvExpr->ReadValue(kvVarNameSpace);
  if (!kvValue) {
    m_kvExpr->ReportMissing(kvVarNameSpace, this);
    return true;
  }
  if (!SetOutputValue(kvValue.get())) {
    LogCheck("Call %s failed in %s", "SetOutputValue(kvValue.get())");
    return false;
  }
  CDispatcher* pPropDispatcher = m_kvExpr->GetPropDispatcherForVariable(kvVarNameSpace);
  // Already listening (a second start without a stop) must not add a second link.
  if (pPropDispatcher && m_objDispatchList.IsEmpty() && !StartReceivingMessagesFrom(pPropDispatcher)) {
    LogCheck("Call %s failed in %s", "StartReceivingMessagesFrom(pPropDispatcher)");
    return false;
  }
  return true;
}

bool CKVQueryExprInst_Variable::StopUpdatingQueryTarget() {
  if (!StopReceivingAllMessages()) LogCheck("Call %s failed in %s", "StopReceivingAllMessages()");
  return ClearOutputValue();
}

bool CKVQueryExprInst_Variable::HandleMessageImpl(CDispatcher* pDispatcher, const CKeltorMessage* pMsg) {
  if (!KV_CHECK_HANDED_IN(pDispatcher)) return false;
  if (!KV_CHECK_NOT_NULL(m_kvExpr)) return false;
  CKVString* kvVarName = m_kvExpr->GetVarName();
  if (!KV_CHECK_NOT_NULL(kvVarName)) return false;
  const auto* pPropValueChanged = KeltorMessageCast<CKMsg_PropValueChanged>(pMsg);
  if (!pPropValueChanged || !pPropValueChanged->GetPropName() || !pPropValueChanged->GetPropName()->Equals(kvVarName))
    return true;
  if (!KV_CHECK_AS(pPropValueChanged->GetSender() == GetVarNameSpace(),
                   "pPropValueChanged->GetOwner() == GetVarNameSpace()"))
    return false;
  if (!SetOutputValue(pPropValueChanged->GetNewValue())) {
    LogCheck("Call %s failed in %s", "SetOutputValue(pPropValueChanged->GetNewValue())");
    return false;
  }
  return true;
}
