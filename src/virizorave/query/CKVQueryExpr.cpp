#include "virizorave/query/CKVQueryExpr.h"

#include <algorithm>

#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/core/CKeltorQueryTargetInterface.h"

// ---- Live instances

const CKeltorTypeData* CKVQueryExprInst::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryExprInst> s_typeData("QueryExprInst", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryExprInst::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) zt_LogCreationFailed("lvType");
  return lvType;
}

CKeltorValue* CKVQueryExprInst::GetOutputValue() {
  if (!KV_CHECK_NOT_NULL(m_lvQueryTarget)) return nullptr;
  return keltor::GetQueryTargetValue(m_lvQueryTarget.get(), m_nTargetIndex);
}

void CKVQueryExprInst::DestroyValue() {
  m_lvOutputValue = nullptr;
  m_lvQueryTarget = nullptr;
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
  return StringPrintf("%s(%d:%d)", lvResource->GetChars(), m_objParseContext.m_nLine, m_objParseContext.m_nColumn);
}

CZTString CKVQueryExpr::ToDebugString() const {
  CZTString strExpr;
  const_cast<CKVQueryExpr*>(this)->ToExprString(strExpr, 2);
  strExpr.erase(std::remove_if(strExpr.begin(), strExpr.end(), [](char c) { return c == '\n' || c == '\r'; }),
                strExpr.end());
  return StringPrintf("[%s at " KV_PTR_FMT ": %s] %s", GetTypeData()->GetName(), KV_PTR_ARG(this), strExpr.c_str(),
                      GetLocationText().c_str());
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
           lvExprInst->ToSafeDebugCStr(), ToSafeDebugCStr());
    return false;
  }
  *plvExprInst = lvExprInst;
  ++m_nNumLiveInstances;
  return true;
}

bool CKVQueryExpr::StopUpdatingQueryTarget(KeltorPtr<CKVQueryExprInst>* plvExprInst, CKeltorValue* lvQueryTarget) {
  if (!KV_CHECK_HANDED_IN(plvExprInst)) return false;
  if (!KV_CHECK_HANDED_IN(lvQueryTarget)) return false;
  KeltorPtr<CKVQueryExprInst> lvExprInst;
  lvExprInst.swap(*plvExprInst);
  if (!KV_CHECK_NOT_NULL(lvExprInst)) return false;
  if (!lvExprInst->StopUpdatingQueryTarget()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to stop updating query target for expression instance %s in %s",
           lvExprInst->ToSafeDebugCStr(), ToSafeDebugCStr());
    return false;
  }
  --m_nNumLiveInstances;
  return true;
}

void CKVQueryExpr::WalkQueryTree(CQueryTreeWalker& rWalker, CKVQueryExprInst* lvExprInst, int32_t nTag,
                                 uint32_t nFlags) {
  if (!KV_CHECK_HANDED_IN(lvExprInst)) return;
  if (lvExprInst->IsMarkedInstance()) nFlags |= CQueryTreeWalker::FLAG_MARKED_INSTANCE;
  CKeltorValue* lvOutput = lvExprInst->GetKeptOutputValue();
  if (!lvOutput) lvOutput = lvExprInst->GetOutputValue();
  CZTString strExpr;
  ToExprString(strExpr, 2);
  if (KeltorIsFailure(lvOutput)) nFlags |= CQueryTreeWalker::FLAG_FAILED_OUTPUT;
  const CZTString strOutput = lvOutput ? SafeToDebugString(lvOutput) : CZTString("(null)");
  CZTString strLabel;
  GetTreeLabel(strLabel);
  rWalker.AddNode(nTag, strLabel.c_str(), strOutput.c_str(), nFlags);
  const CZTString strLocation = GetLocationText();
  if (!strLocation.empty()) rWalker.AddLine(strLocation.c_str());
  rWalker.AddLine(strExpr.c_str());
  rWalker.EndNode();
  rWalker.OpenChildren();
  lvExprInst->WalkChildren(rWalker, nTag);
  rWalker.CloseChildren();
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
  if (shape.eKind != CQueryExprShape::BINARY_OP || !shape.szOperator || std::string(shape.szOperator) != "==")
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
