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

const char* DebugCStr(const CKeltorValue* lvValue) {
  const char* sz = CKeltorValue::ToSafeDebugCStr(lvValue);
  return sz ? sz : "";
}

}  // namespace

// ---- Node

const CKeltorTypeData* CKVQueryExpr_Variable::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr_Variable> s_typeData("QueryExpr_Variable", CKVQueryExpr::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr_Variable::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) zt_LogCreationFailed("lvType");
  return lvType;
}

KeltorPtr<CKVQueryExpr_Variable> CKVQueryExpr_Variable::Create(const CParseContext& rParseContext,
                                                               CKVString* lvVarName) {
  CKeltorPool* pPool = rParseContext.m_pPool;
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvVarName)) return nullptr;
  KeltorPtr<CKVQueryExpr_Variable> lvVariable = pPool->CreateValue<CKVQueryExpr_Variable>();
  if (!lvVariable) {
    zt_LogCreationFailed("lvVariable");
    return nullptr;
  }
  lvVariable->m_lvVarName = lvVarName;
  lvVariable->SetParseContext(rParseContext);
  return lvVariable;
}

void CKVQueryExpr_Variable::DestroyValue() {
  m_lvVarName = nullptr;
  CKVQueryExpr::DestroyValue();
}

bool CKVQueryExpr_Variable::MayPropDispatchForVariable(CKeltorValue* lvVarNameSpace) {
  if (!KV_CHECK_NOT_NULL(m_lvVarName)) return false;
  if (!KV_CHECK_HANDED_IN(lvVarNameSpace)) return false;
  auto* pPropList = lvVarNameSpace->GetInterface<CKeltorPropListInterface>();
  if (!pPropList) return false;
  if (!pPropList->HasPropValue(lvVarNameSpace, m_lvVarName.get())) return false;
  return pPropList->MayPropDispatch(lvVarNameSpace, m_lvVarName.get());
}

CDispatcher* CKVQueryExpr_Variable::GetPropDispatcherForVariable(CKeltorValue* lvVarNameSpace) {
  if (!MayPropDispatchForVariable(lvVarNameSpace)) return nullptr;
  bool bCreate = true;
  return keltor::GetPropDispatcher(lvVarNameSpace, m_lvVarName.get(), &bCreate);
}

KeltorValuePtr CKVQueryExpr_Variable::ReadValue(CKeltorValue* lvVarNameSpace) {
  if (!lvVarNameSpace || !m_lvVarName) return nullptr;
  return lvVarNameSpace->GetInstancePropValue(m_lvVarName.get());
}

void CKVQueryExpr_Variable::ReportMissing(CKeltorValue* lvVarNameSpace, const CKeltorValue* lvReporter,
                                          const zt::LogSite& site) {
  if (!g_LogSrc_Virizorave.Admits(ZT_LOG_ERROR)) return;
  zt_Log(&g_LogSrc_Virizorave, ZT_LOG_ERROR, site,
         "Variable name space %s didn't have value named '%s' in %s.  Valid values:", DebugCStr(lvVarNameSpace),
         m_lvVarName ? m_lvVarName->GetChars() : "", DebugCStr(lvReporter));
  if (!g_LogSrc_Virizorave.Admits(ZT_LOG_DEBUG)) return;
  KeltorValuePtr lvItems;
  if (lvVarNameSpace->Implements<CKeltorPropListInterface>()) lvItems = keltor::IterPropItems(lvVarNameSpace);
  if (!lvItems) {
    LogCheck("%s is false in %s", "itPropItem.IsValid()", site);
    return;
  }
  for (CKeltorIterator itPropItem(lvItems); itPropItem.IsValid(); itPropItem.Advance()) {
    CKeltorValue* lvItem = itPropItem.GetValue();
    if (!lvItem) {
      LogCheck("%s is NULL in %s", "lvItem", site);
      return;
    }
    KeltorValuePtr lvName = keltor::GetIndexedValue(lvItem, 0);
    KeltorValuePtr lvValue = keltor::GetIndexedValue(lvItem, 1);
    zt_Log(&g_LogSrc_Virizorave, ZT_LOG_DEBUG, site, "    %s => %s", DebugCStr(lvName.get()), DebugCStr(lvValue.get()));
  }
}

bool CKVQueryExpr_Variable::GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>&) { return true; }

KeltorPtr<CKVQueryExpr> CKVQueryExpr_Variable::OptimizeExpression(CQueryOptimizer*, CKeltorValue* lvSelf,
                                                                  CKeltorValue* lvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(lvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(lvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_lvVarName)) return nullptr;
  KeltorValuePtr lvValue = ReadValue(lvVarNameSpace);
  if (!lvValue) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "%s is not a property value of %s", m_lvVarName->GetChars(),
           DebugCStr(lvVarNameSpace));
    return KeltorPtr<CKVQueryExpr>(this);
  }
  if (lvValue->IsNull()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "%s is a null value in %s", m_lvVarName->GetChars(),
           DebugCStr(lvVarNameSpace));
    return KeltorPtr<CKVQueryExpr>(this);
  }
  if (KeltorPtrCast<CKVTypeWrapper>(lvValue)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "%s is a type wrapper in %s", m_lvVarName->GetChars(),
           DebugCStr(lvVarNameSpace));
    return KeltorPtr<CKVQueryExpr>(this);
  }
  KeltorPtr<CKVQueryExpr_Literal> lvLiteral = CKVQueryExpr_Literal::Create(m_objParseContext, lvValue.get(), this);
  if (!lvLiteral) {
    LogCheck("Creation of %s failed in %s", "lvLiteral");
    return nullptr;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Optimized %s => %s", DebugCStr(this), DebugCStr(lvLiteral.get()));
  return lvLiteral;
}

KeltorValuePtr CKVQueryExpr_Variable::AnalyzeResult(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(lvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(lvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_lvVarName)) return nullptr;
  KeltorValuePtr lvValue = ReadValue(lvVarNameSpace);
  if (!lvValue) return KeltorValuePtr(GetPool()->GetUnknownTypeWrapper());
  return lvValue;
}

KeltorValuePtr CKVQueryExpr_Variable::Evaluate(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(lvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(lvVarNameSpace)) return nullptr;
  if (!KV_CHECK_NOT_NULL(m_lvVarName)) return nullptr;
  return ReadValue(lvVarNameSpace);
}

bool CKVQueryExpr_Variable::StartUpdatingQueryTarget(KeltorPtr<CKVQueryExprInst>* plvExprInst,
                                                     CKeltorValue* lvQueryTarget, int32_t nTargetIndex,
                                                     CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(plvExprInst)) return false;
  if (!KV_CHECK_HANDED_IN(lvQueryTarget)) return false;
  if (!KV_CHECK_HANDED_IN(lvVarNameSpace)) return false;
  if (!KV_CHECK_NOT_NULL(m_lvVarName)) return false;
  if (MayPropDispatchForVariable(lvVarNameSpace)) {
    if (!CKVQueryExpr::StartUpdatingQueryTarget(plvExprInst, lvQueryTarget, nTargetIndex, lvSelf, lvVarNameSpace)) {
      LogCheck("Call %s failed in %s",
               "CKVQueryExpr::StartUpdatingQueryTarget(plvExprInst, lvQueryTarget, nTargetIndex, lvSelf, lvVarNameSpace)");
      return false;
    }
    return true;
  }
  KeltorValuePtr lvValue = ReadValue(lvVarNameSpace);
  if (!lvValue) {
    // The start counts as done: the author sees the message, and the query runs without a value.
    ReportMissing(lvVarNameSpace, this);
    return true;
  }
  if (!keltor::SetQueryTargetValue(lvQueryTarget, nTargetIndex, lvValue.get())) {
    LogCheck("Call %s failed in %s", "lvQueryTarget->SetQueryTargetValue(nTargetIndex, lvValue)");
    return false;
  }
  *plvExprInst = nullptr;
  return true;
}

bool CKVQueryExpr_Variable::StopUpdatingQueryTarget(KeltorPtr<CKVQueryExprInst>* plvExprInst,
                                                    CKeltorValue* lvQueryTarget, int32_t nTargetIndex) {
  if (!KV_CHECK_HANDED_IN(plvExprInst)) return false;
  if (!KV_CHECK_NOT_NULL(m_lvVarName)) return false;
  if (*plvExprInst) {
    if (!CKVQueryExpr::StopUpdatingQueryTarget(plvExprInst, lvQueryTarget, nTargetIndex)) {
      LogCheck("Call %s failed in %s", "CKVQueryExpr::StopUpdatingQueryTarget(plvExprInst, lvQueryTarget, nTargetIndex)");
      return false;
    }
    return true;
  }
  if (!keltor::ClearQueryTargetValue(lvQueryTarget, nTargetIndex)) {
    LogCheck("Call %s failed in %s", "lvQueryTarget->ClearQueryTargetValue(nTargetIndex)");
    return false;
  }
  return true;
}

bool CKVQueryExpr_Variable::ToRawExprString(CZTString& rStrExpr, int32_t) {
  if (!KV_CHECK_NOT_NULL(m_lvVarName)) return false;
  rStrExpr = m_lvVarName->GetChars();
  return true;
}

bool CKVQueryExpr_Variable::GetTreeLabel(CZTString& rStrLabel) {
  rStrLabel = "variable";
  return true;
}

void CKVQueryExpr_Variable::WalkQueryTree(CQueryTreeWalker& rWalker, CKVQueryExprInst* lvExprInst,
                                          CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace,
                                          const char* szEdgeLabel, uint32_t nFlags) {
  if (!KV_CHECK_HANDED_IN(lvVarNameSpace)) return;
  nFlags |= CQueryTreeWalker::FLAG_MARKED_INSTANCE;
  if (MayPropDispatchForVariable(lvVarNameSpace)) {
    CKVQueryExpr::WalkQueryTree(rWalker, lvExprInst, lvSelf, lvVarNameSpace, szEdgeLabel, nFlags);
    return;
  }
  KeltorValuePtr lvValue = ReadValue(lvVarNameSpace);
  AddTreeNode(rWalker, lvValue.get(), szEdgeLabel, nFlags);
}

KeltorPtr<CKVQueryExprInst> CKVQueryExpr_Variable::CreateInstance(CKeltorValue* lvQueryTarget, int32_t nTargetIndex,
                                                                  CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) {
  return CKVQueryExprInst_Variable::Create(GetPool(), this, lvQueryTarget, nTargetIndex, lvSelf, lvVarNameSpace);
}

void CKVQueryExpr_Variable::GetShape(CQueryExprShape& rShape) {
  rShape = CQueryExprShape();
  rShape.eKind = CQueryExprShape::VARIABLE;
  rShape.lvName = m_lvVarName.get();
}

// ---- Live instance

const CKeltorTypeData* CKVQueryExprInst_Variable::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst_Variable> s_typeData("QueryExprInst_Variable",
                                                                  CKVQueryExprInst::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst_Variable::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorMessageTargetImpl<CKVQueryExprInst_Variable>>();
  return lvType;
}

KeltorPtr<CKVQueryExprInst_Variable> CKVQueryExprInst_Variable::Create(CKeltorPool* pPool, CKVQueryExpr_Variable* lvExpr,
                                                                       CKeltorValue* lvQueryTarget, int32_t nTargetIndex,
                                                                       CKeltorValue* lvSelf,
                                                                       CKeltorValue* lvVarNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvExpr)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvQueryTarget)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvSelf)) return nullptr;
  KeltorPtr<CKVQueryExprInst_Variable> lvValue = pPool->CreateValue<CKVQueryExprInst_Variable>();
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

void CKVQueryExprInst_Variable::DestroyValue() {
  // Links hold no references: none may outlive the instance.
  if (!m_objDispatchList.IsEmpty()) StopReceivingAllMessages();
  CKVQueryExprInst::DestroyValue();
}

KeltorPtr<CKVQueryExpr> CKVQueryExprInst_Variable::GetExpr() const { return KeltorPtr<CKVQueryExpr>(m_lvExpr); }

bool CKVQueryExprInst_Variable::StartUpdatingQueryTarget() {
  if (!KV_CHECK_NOT_NULL(m_lvExpr)) return false;
  CKVString* lvVarName = m_lvExpr->GetVarName();
  if (!KV_CHECK_NOT_NULL(lvVarName)) return false;
  CKeltorValue* lvVarNameSpace = GetVarNameSpace();
  if (!KV_CHECK_NOT_NULL(lvVarNameSpace)) return false;
  KeltorValuePtr lvValue = m_lvExpr->ReadValue(lvVarNameSpace);
  if (!lvValue) {
    m_lvExpr->ReportMissing(lvVarNameSpace, this);
    return true;
  }
  if (!SetOutputValue(lvValue.get())) {
    LogCheck("Call %s failed in %s", "SetOutputValue(lvValue.get())");
    return false;
  }
  CDispatcher* pPropDispatcher = m_lvExpr->GetPropDispatcherForVariable(lvVarNameSpace);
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
  if (!KV_CHECK_NOT_NULL(m_lvExpr)) return false;
  CKVString* lvVarName = m_lvExpr->GetVarName();
  if (!KV_CHECK_NOT_NULL(lvVarName)) return false;
  const auto* pPropValueChanged = KeltorMessageCast<CKMsg_PropValueChanged>(pMsg);
  if (!pPropValueChanged || !pPropValueChanged->GetPropName() || !pPropValueChanged->GetPropName()->Equals(lvVarName))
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
