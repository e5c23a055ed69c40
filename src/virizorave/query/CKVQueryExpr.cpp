#include "virizorave/query/CKVQueryExpr.h"

#include <algorithm>
#include <cstdarg>

#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/core/CKeltorQueryTargetInterface.h"
#include "virizorave/core/CKeltorMessageTargetInterface.h"
#include "virizorave/core/CKVError.h"
#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/objects/CKVPropDef.h"
#include "virizorave/dispatch/CDispatchTargetLinkedList.h"
#include "virizorave/query/CQueryBinaryOperator.h"

namespace {

const char* DebugCStr(const CKeltorValue* lvValue) {
  const char* sz = CKeltorValue::ToSafeDebugCStr(lvValue);
  return sz ? sz : "";
}

CZTString WithoutLineBreaks(CZTString str) {
  str.erase(std::remove_if(str.begin(), str.end(), [](char c) { return c == '\n' || c == '\r'; }), str.end());
  return str;
}

}  // namespace

// ---- Live instances

const CKeltorTypeData* CKVQueryExprInst::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst> s_typeData("QueryExprInst", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorQueryTargetImpl<CKVQueryExprInst>>();
  return lvType;
}

KeltorPtr<CKVQueryExpr> CKVQueryExprInst::GetExpr() const { return nullptr; }

CZTString CKVQueryExprInst::ToDebugString() const {
  KeltorPtr<CKVQueryExpr> lvExpr = GetExpr();
  if (!lvExpr) return StringPrintf("[%s at " KV_PTR_FMT "]", GetTypeData()->GetName(), KV_PTR_ARG(this));
  CZTString strExpr;
  lvExpr->ToExprStringDebug(strExpr);
  return StringPrintf("[%s at " KV_PTR_FMT ": %s] - %s", GetTypeData()->GetName(), KV_PTR_ARG(this),
                      WithoutLineBreaks(strExpr).c_str(), lvExpr->GetLocationText().c_str());
}

void CKVQueryExprInst::LogInvalidChildIndex(int32_t nChildIndex, const zt::LogSite& site) const {
  if (!g_LogSrc_Virizorave.Admits(ZT_LOG_ERROR)) return;
  zt_Log(&g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Invalid child index %d in %s", nChildIndex, DebugCStr(this));
}

CKeltorValue* CKVQueryExprInst::GetChildValue(int32_t nChildIndex) {
  LogInvalidChildIndex(nChildIndex);
  return nullptr;
}

bool CKVQueryExprInst::SetChildValue(int32_t nChildIndex, CKeltorValue* /*lvValue*/) {
  LogInvalidChildIndex(nChildIndex);
  return false;
}

bool CKVQueryExprInst::ClearChildValue(int32_t nChildIndex) {
  LogInvalidChildIndex(nChildIndex);
  return false;
}

bool CKVQueryExprInst::InitExprInst(CKeltorValue* lvQueryTarget, int32_t nTargetIndex, CKeltorValue* lvSelf,
                                    CKeltorValue* lvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(lvQueryTarget)) return false;
  if (!KV_CHECK_AS(lvQueryTarget->Implements<CKeltorQueryTargetInterface>(),
                   "lvQueryTarget->Implements<CKeltorQueryTargetInterface>()"))
    return false;
  if (!KV_CHECK_HANDED_IN(lvSelf)) return false;
  if (!KV_CHECK_AS(m_lvQueryTarget == nullptr, "m_lvQueryTarget == NULL")) return false;
  m_lvQueryTarget = lvQueryTarget;
  m_nTargetIndex = nTargetIndex;
  m_lvSelf = lvSelf;
  m_lvVarNameSpace = lvVarNameSpace;
  return true;
}

CKeltorValue* CKVQueryExprInst::GetOutputValue() {
  if (!KV_CHECK_NOT_NULL(m_lvQueryTarget)) return nullptr;
  return keltor::GetQueryTargetValue(m_lvQueryTarget, m_nTargetIndex);
}

bool CKVQueryExprInst::SetOutputValue(CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return false;
  if (!KV_CHECK_NOT_NULL(m_lvQueryTarget)) return false;
  if (!keltor::SetQueryTargetValue(m_lvQueryTarget, m_nTargetIndex, lvValue)) {
    LogCheck("Call %s failed in %s", "m_lvQueryTarget->SetQueryTargetValue(m_nTargetIndex, lvValue)");
    return false;
  }
  m_lvLastOutputError = nullptr;
  return true;
}

bool CKVQueryExprInst::ClearOutputValue() {
  if (!KV_CHECK_NOT_NULL(m_lvQueryTarget)) return false;
  if (!keltor::ClearQueryTargetValue(m_lvQueryTarget, m_nTargetIndex)) {
    LogCheck("Call %s failed in %s", "m_lvQueryTarget->ClearQueryTargetValue(m_nTargetIndex)");
    ReportQuerySource();
    return false;
  }
  return true;
}

void CKVQueryExprInst::ReportOutputError(const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  KeltorPtr<CKVError> lvError = CKVError::Create(GetPool(), szFormat, args);
  va_end(args);
  const char* szMessage = lvError && lvError->GetMessage() ? lvError->GetMessage()->GetChars() : "";
  KeltorPtr<CKVQueryExpr> lvExpr = GetExpr();
  if (!lvExpr) {
    LogCheck("%s is NULL in %s", "lvExpr");
  } else if (g_LogSrc_Virizorave.Admits(ZT_LOG_ERROR)) {
    CZTString strExpr;
    lvExpr->ToExprStringDebug(strExpr);
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s", szMessage);
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "   at %s:", lvExpr->GetLocationText().c_str());
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "     %s", WithoutLineBreaks(strExpr).c_str());
  }
  m_lvLastOutputError = lvError;
}

void CKVQueryExprInst::ReportQuerySource() {
  if (!g_LogSrc_Virizorave.Admits(ZT_LOG_INFO)) return;
  KeltorPtr<CKVQueryExpr> lvExpr = GetExpr();
  CZTString strLocation, strExpr;
  if (lvExpr) {
    strLocation = lvExpr->GetLocationText();
    lvExpr->ToExprStringDebug(strExpr);
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Query location: %s", strLocation.c_str());
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Query expression: %s", WithoutLineBreaks(strExpr).c_str());
}

void CKVQueryExprInst::DestroyValue() {
#ifndef NDEBUG
  // Its children and dispatcher links would go on writing into a parent that is gone.
  KV_CHECK_AS(!m_bRunning, "!m_bRunning");
#endif
  m_lvLastOutputError = nullptr;
  m_lvVarNameSpace = nullptr;
  m_lvQueryTarget = nullptr;
  m_lvSelf = nullptr;
}

// ---- Expression nodes

const CKeltorTypeData* CKVQueryExpr::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExpr> s_typeData("QueryExpr", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExpr::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) zt_LogCreationFailed("lvType");
  return lvType;
}

CZTString CKVQueryExpr::GetLocationText() const {
  const CKVString* lvResource = m_objParseContext.m_lvResourceName.get();
  if (!lvResource) return CZTString();
  if (m_objParseContext.m_nLine < 0) return CZTString(lvResource->GetChars());
  if (m_objParseContext.m_nColumn < 0) return StringPrintf("%s(%d)", lvResource->GetChars(), m_objParseContext.m_nLine);
  return StringPrintf("%s(%d:%d)", lvResource->GetChars(), m_objParseContext.m_nLine, m_objParseContext.m_nColumn);
}

CZTString CKVQueryExpr::ToDebugString() const {
  CZTString strExpr;
  const_cast<CKVQueryExpr*>(this)->ToExprStringDebug(strExpr);
  return StringPrintf("[%s at " KV_PTR_FMT ": %s] %s", GetTypeData()->GetName(), KV_PTR_ARG(this),
                      WithoutLineBreaks(strExpr).c_str(), GetLocationText().c_str());
}

bool CKVQueryExpr::ToExprString(CZTString& rStrExpr, int32_t eType) {
  CZTString strRaw;
  if (!ToRawExprString(strRaw, eType)) {
    LogCheck("Call %s failed in %s", "ToRawExprString(rStrExpr, eType)");
    return false;
  }
  rStrExpr = m_bParenthesized ? "(" + strRaw + ")" : strRaw;
  return true;
}

bool CKVQueryExpr::CountSubExprs(CountMap& rCountMap) {
  CZTString strExpr;
  if (!ToExprStringXMLSafe(strExpr)) {
    LogCheck("Call %s failed in %s", "ToExprStringXMLSafe(strExpr)");
    return false;
  }
  ++rCountMap[std::string(strExpr.c_str())];
  std::vector<KeltorPtr<CKVQueryExpr>> listChildren;
  if (!GetChildExprs(listChildren)) {
    LogCheck("Call %s failed in %s", "GetChildExprs(listChildren)");
    return false;
  }
  for (const KeltorPtr<CKVQueryExpr>& lvChild : listChildren) {
    if (lvChild && !lvChild->CountSubExprs(rCountMap)) {
      LogCheck("Call %s failed in %s", "lvChild->CountSubExprs(rCountMap)");
      return false;
    }
  }
  return true;
}

bool CKVQueryExpr::GetReferencedVariables(VarNameSet& rSetVarNames) {
  std::vector<KeltorPtr<CKVQueryExpr>> listChildren;
  if (!GetChildExprs(listChildren)) {
    LogCheck("Call %s failed in %s", "GetChildExprs(listChildren)");
    return false;
  }
  for (const KeltorPtr<CKVQueryExpr>& lvQueryExpr : listChildren) {
    if (!KV_CHECK_NOT_NULL(lvQueryExpr)) return false;
    if (!lvQueryExpr->GetReferencedVariables(rSetVarNames)) {
      LogCheck("Call %s failed in %s", "lvQueryExpr->GetReferencedVariables(rSetVarNames)");
      return false;
    }
  }
  CQueryExprShape shape;
  GetShape(shape);
  if (shape.eKind == CQueryExprShape::VARIABLE && shape.lvName) rSetVarNames.insert(shape.lvName);
  return true;
}

bool CKVQueryExpr::StartUpdatingQueryTarget(KeltorPtr<CKVQueryExprInst>* plvExprInst, CKeltorValue* lvQueryTarget,
                                            int32_t nTargetIndex, CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(plvExprInst)) return false;
  if (!KV_CHECK_HANDED_IN(lvQueryTarget)) return false;
  if (!KV_CHECK_HANDED_IN(lvSelf)) return false;
  KeltorPtr<CKVQueryExprInst> lvExprInst = CreateInstance(lvQueryTarget, nTargetIndex, lvSelf, lvVarNameSpace);
  if (!lvExprInst) {
    LogCheck("Creation of %s failed in %s", "lvExprInst");
    return false;
  }
  if (!lvExprInst->StartUpdatingQueryTarget()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to start updating query target for expression instance %s in %s",
           DebugCStr(lvExprInst.get()), DebugCStr(this));
    return false;
  }
  lvExprInst->m_bRunning = true;
  *plvExprInst = lvExprInst;
  ++m_nNumLiveInstances;
  return true;
}

bool CKVQueryExpr::StopUpdatingQueryTarget(KeltorPtr<CKVQueryExprInst>* plvExprInst, CKeltorValue* lvQueryTarget,
                                           int32_t /*nTargetIndex*/) {
  if (!KV_CHECK_HANDED_IN(plvExprInst)) return false;
  if (!KV_CHECK_HANDED_IN(lvQueryTarget)) return false;
  KeltorPtr<CKVQueryExprInst> lvExprInst;
  lvExprInst.swap(*plvExprInst);
  if (!KV_CHECK_NOT_NULL(lvExprInst)) return false;
  // A failed stop still ends the instance: its owner has let it go.
  lvExprInst->m_bRunning = false;
  const bool bStopped = lvExprInst->StopUpdatingQueryTarget();
#ifndef NDEBUG
  // Links hold no references: one left behind would deliver into a released instance.
  if (auto* pTarget = lvExprInst->GetInterface<CKeltorMessageTargetInterface>()) {
    CDispatchTargetLinkedList* pList = pTarget->GetMsgDispatchList(lvExprInst.get());
    if (pList && !pList->IsEmpty()) lvExprInst->LogCheck("%s is false in %s", "GetMsgDispatchList()->IsEmpty()");
  }
#endif
  if (!bStopped) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to stop updating query target for expression instance %s in %s",
           DebugCStr(lvExprInst.get()), DebugCStr(this));
    return false;
  }
  --m_nNumLiveInstances;
  return true;
}

void CKVQueryExpr::AddTreeNode(CQueryTreeWalker& rWalker, CKeltorValue* lvShown, const char* szEdgeLabel,
                               uint32_t nFlags) {
  if (KeltorIsFailure(lvShown)) nFlags |= CQueryTreeWalker::FLAG_FAILED_OUTPUT;
  const CZTString strShown = lvShown ? SafeToDebugString(lvShown) : CZTString("(null)");
  CZTString strLabel;
  GetTreeLabel(strLabel);
  rWalker.AddNode(szEdgeLabel ? szEdgeLabel : "", strLabel.c_str(), strShown.c_str(), nFlags);
  const CZTString strLocation = GetLocationText();
  if (!strLocation.empty()) rWalker.AddNodeData(strLocation.c_str());
  CZTString strExpr;
  ToExprStringDebug(strExpr);
  rWalker.AddNodeData(WithoutLineBreaks(strExpr).c_str());
  rWalker.FinishNodeData();
}

void CKVQueryExpr::WalkQueryTree(CQueryTreeWalker& rWalker, CKVQueryExprInst* lvExprInst, CKeltorValue* /*lvSelf*/,
                                 CKeltorValue* /*lvVarNameSpace*/, const char* szEdgeLabel, uint32_t nFlags) {
  if (!KV_CHECK_HANDED_IN(lvExprInst)) return;
  if (lvExprInst->IsMarkedInstance()) nFlags |= CQueryTreeWalker::FLAG_MARKED_INSTANCE;
  CKeltorValue* lvShown = lvExprInst->GetLastOutputError();
  if (!lvShown) lvShown = lvExprInst->GetOutputValue();
  AddTreeNode(rWalker, lvShown, szEdgeLabel, nFlags);
  rWalker.BeginChildren();
  lvExprInst->WalkQueryTreeChildren(rWalker);
  rWalker.EndChildren();
}

KeltorValuePtr CKVQueryExpr::AnalyzeKeyedObjectDefResult(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(lvSelf)) return nullptr;
  if (!KV_CHECK_HANDED_IN(lvVarNameSpace)) return nullptr;
  KeltorValuePtr lvResult = AnalyzeResult(lvSelf, lvVarNameSpace);
  if (!KV_CHECK_NOT_NULL(lvResult)) return nullptr;
  auto* lvWrapper = KeltorPtrCast<CKVTypeWrapper>(lvResult);
  if (!lvWrapper) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "From expression result type is explicit.");
    return nullptr;
  }
  auto* lvPropDef = KeltorCast<CKVPropDef>(lvWrapper->GetWrapped());
  if (!lvPropDef) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "From expression result type is not a prop def.");
    return nullptr;
  }
  if (!lvPropDef->IsVariable()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "From expression result type is not variable storage.");
    return nullptr;
  }
  CKVType* lvObjectType = GetPool()->GetType(GetPool()->GetPropName("Object").get());
  CKVType* lvStored = lvPropDef->GetValueType();
  while (lvStored && lvStored != lvObjectType) lvStored = lvStored->GetSuperType();
  if (!lvObjectType || !lvStored) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "From expression result type does not store objects.");
    return nullptr;
  }
  if (!lvPropDef->GetRestriction()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "From expression result type does not have a restriction.");
    return nullptr;
  }
  return KeltorValuePtr(lvPropDef->GetRestriction());
}

CKVString* CKVQueryExpr::GetPropRefForExprVarNamePropRef(CKVString* lvVarName, CKVQueryExpr* lvExpr) {
  if (!KV_CHECK_HANDED_IN(lvVarName)) return nullptr;
  if (!KV_CHECK_HANDED_IN(lvExpr)) return nullptr;
  CQueryExprShape shape;
  lvExpr->GetShape(shape);
  if (shape.eKind != CQueryExprShape::PROP_REF || !shape.lvLeft) return nullptr;
  CQueryExprShape base;
  shape.lvLeft->GetShape(base);
  if (base.eKind != CQueryExprShape::VARIABLE || !base.lvName || !base.lvName->Equals(lvVarName)) return nullptr;
  return shape.lvName;
}

bool CKVQueryExpr::ParseExprIntoNameExprPairs(CKVString* lvVarName, CKVQueryExpr* lvExpr,
                                              CKeltorValue* lvOutputPropList) {
  if (!KV_CHECK_HANDED_IN(lvVarName)) return false;
  if (!KV_CHECK_HANDED_IN(lvExpr)) return false;
  if (!KV_CHECK_HANDED_IN(lvOutputPropList)) return false;
  CQueryExprShape shape;
  lvExpr->GetShape(shape);
  if (shape.eKind == CQueryExprShape::AND) {
    return ParseExprIntoNameExprPairs(lvVarName, shape.lvLeft, lvOutputPropList) &&
           ParseExprIntoNameExprPairs(lvVarName, shape.lvRight, lvOutputPropList);
  }
  if (shape.eKind != CQueryExprShape::BINARY_OP || !shape.szOperator ||
      CQueryBinaryOperator::Equality().GetSymbol() != shape.szOperator)
    return false;
  CKVQueryExpr* lvLeft = shape.lvLeft;
  CKVQueryExpr* lvRight = shape.lvRight;
  if (!KV_CHECK_NOT_NULL(lvLeft)) return false;
  if (!KV_CHECK_NOT_NULL(lvRight)) return false;
  // One side reads the variable's property, the other side must not mention the variable.
  auto addPair = [&](CKVString* lvPropName, CKVQueryExpr* lvOther, const char* szRefsText, const char* szAddText) {
    VarNameSet setVarNames;
    if (!lvOther->GetReferencedVariables(setVarNames)) {
      LogCheck("Call %s failed in %s", szRefsText);
      return false;
    }
    for (CKVString* lvName : setVarNames)
      if (lvName->Equals(lvVarName)) return false;
    if (!keltor::AddPropValue(lvOutputPropList, lvPropName, lvOther)) {
      LogCheck("Call %s failed in %s", szAddText);
      return false;
    }
    return true;
  };
  if (CKVString* lvPropName = GetPropRefForExprVarNamePropRef(lvVarName, lvLeft))
    return addPair(lvPropName, lvRight, "lvRight->GetReferencedVariables(setRightVarNames)",
                   "lvOutputPropList->AddPropValue(lvPropName, lvRight)");
  if (CKVString* lvPropName = GetPropRefForExprVarNamePropRef(lvVarName, lvRight))
    return addPair(lvPropName, lvLeft, "lvLeft->GetReferencedVariables(setLeftVarNames)",
                   "lvOutputPropList->AddPropValue(lvPropName, lvLeft)");
  return false;
}
