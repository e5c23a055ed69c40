#include "virizorave/query/CKVQueryTargetForPropSingle.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/objects/PropData.h"

namespace {

const char* OnOff(bool bOn) { return bOn ? "on" : "off"; }

}  // namespace

const CKeltorTypeData* CKVQueryTargetForPropSingle::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryTargetForPropSingle> s_typeData("QueryTargetForPropSingle",
                                                                     CKVQueryTargetForPropBase::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryTargetForPropSingle::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) zt_LogCreationFailed("lvType");
  return lvType;
}

KeltorPtr<CKVQueryTargetForPropSingle> CKVQueryTargetForPropSingle::Create(CKeltorPool* pPool, PropData* pPropData,
                                                                           CKVQueryExpr* lvQueryExpr,
                                                                           CKeltorValue* lvVarNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(pPropData)) return nullptr;
  if (!ZT_CHECK(!pPropData->IsVariable())) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvQueryExpr)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvVarNameSpace)) return nullptr;
  KeltorPtr<CKVQueryTargetForPropSingle> lvValue = pPool->CreateValue<CKVQueryTargetForPropSingle>();
  if (!lvValue) {
    zt_LogCreationFailed("lvValue");
    return nullptr;
  }
  if (!lvValue->InitQueryTargetForProp(pPropData)) {
    zt_LogCallFailed("lvValue->InitQueryTargetForProp(pPropData)");
    return nullptr;
  }
  lvValue->m_lvQueryExpr = lvQueryExpr;
  lvValue->m_lvVarNameSpace = lvVarNameSpace;
  return lvValue;
}

void CKVQueryTargetForPropSingle::DestroyValue() {
  if (m_bUpdating) StopUpdatingProperty();
  m_lvExprInst = nullptr;
  m_lvVarNameSpace = nullptr;
  m_lvQueryExpr = nullptr;
}

CZTString CKVQueryTargetForPropSingle::ToDebugString() const {
  CZTString strSlot;
  PropData::GetDebugString(GetPropData(), strSlot);
  return StringPrintf("[%s property=%s query_expr=%s]", GetTypeData()->GetName(), strSlot.c_str(),
                      SafeToDebugString(m_lvQueryExpr.get()).c_str());
}

bool CKVQueryTargetForPropSingle::StartUpdatingProperty() {
  PropData* pPropData = GetPropData();
  if (!KV_CHECK_NOT_NULL(pPropData)) return false;
  if (!KV_CHECK_NOT_NULL(m_lvQueryExpr)) return false;
  if (!KV_CHECK_NOT_NULL(m_lvVarNameSpace)) return false;
  if (!m_lvQueryExpr->StartUpdatingQueryTarget(&m_lvExprInst, this, 0, pPropData->GetOwner(),
                                               m_lvVarNameSpace.get())) {
    LogCheck("Call %s failed in %s",
             "m_lvQueryExpr->StartUpdatingQueryTarget(&m_lvExprInst, this, 0, pPropData->GetOwner(), "
             "m_lvVarNameSpace.get())");
    return false;
  }
  m_bUpdating = true;
  return true;
}

bool CKVQueryTargetForPropSingle::StopUpdatingProperty() {
  if (!KV_CHECK_NOT_NULL(m_lvQueryExpr)) return false;
  if (!m_bUpdating) return true;
  if (!m_lvQueryExpr->StopUpdatingQueryTarget(&m_lvExprInst, this, 0))
    LogCheck("Call %s failed in %s", "m_lvQueryExpr->StopUpdatingQueryTarget(&m_lvExprInst, this, 0)");
  m_bUpdating = false;
  return true;
}

CKeltorValue* CKVQueryTargetForPropSingle::GetQueryTargetValueImpl(int32_t nTargetIndex) {
  if (!KV_CHECK(nTargetIndex == 0)) return nullptr;
  PropData* pPropData = GetPropData();
  if (!pPropData) return nullptr;
  return pPropData->GetValue();
}

bool CKVQueryTargetForPropSingle::SetQueryTargetValueImpl(int32_t nTargetIndex, CKeltorValue* lvValue) {
  if (!KV_CHECK(nTargetIndex == 0)) return false;
  if (!KV_CHECK_HANDED_IN(lvValue)) return false;
  PropData* pPropData = GetPropData();
  if (!pPropData) return true;
  if (!pPropData->SetValue(lvValue)) {
    LogCheck("Call %s failed in %s", "pPropData->SetValue(lvValue)");
    return false;
  }
  return true;
}

bool CKVQueryTargetForPropSingle::ClearQueryTargetValueImpl(int32_t nTargetIndex) {
  if (!KV_CHECK(nTargetIndex == 0)) return false;
  PropData* pPropData = GetPropData();
  if (!pPropData) return true;
  KeltorValuePtr lvDefaultValue(GetPool()->GetNull());
  if (CKVType* lvType = pPropData->GetValueType()) {
    lvDefaultValue = lvType->GetDefaultValue(pPropData->IsRestricted() ? pPropData->GetPropDefData() : nullptr);
    if (!KV_CHECK_NOT_NULL(lvDefaultValue)) return false;
  }
  if (!pPropData->SetValue(lvDefaultValue.get())) {
    LogCheck("Call %s failed in %s", "pPropData->SetValue(lvDefaultValue.get())");
    return false;
  }
  return true;
}

void CKVQueryTargetForPropSingle::OutputDebugInfo() {
  if (!g_LogSrc_VirizoraveInfo.Admits(ZT_LOG_INFO)) return;
  CZTString strExpr;
  if (m_lvQueryExpr) m_lvQueryExpr->ToExprString(strExpr, EXPR_STRING_DEBUG);
  ZT_LOG(g_LogSrc_VirizoraveInfo, ZT_LOG_INFO, "      Query(%s): %s", OnOff(m_bUpdating), strExpr.c_str());
}

void CKVQueryTargetForPropSingle::WalkQueryTree(CQueryTreeWalker& rWalker) {
  PropData* pPropData = GetPropData();
  if (!KV_CHECK_NOT_NULL(pPropData)) return;
  if (!KV_CHECK_NOT_NULL(m_lvQueryExpr)) return;
  if (!KV_CHECK_NOT_NULL(m_lvVarNameSpace)) return;
  const CZTString strLabel = StringPrintf("Query(%s)", OnOff(m_bUpdating));
  m_lvQueryExpr->WalkQueryTree(rWalker, m_lvExprInst.get(), pPropData->GetOwner(), m_lvVarNameSpace.get(),
                               strLabel.c_str(), CQueryTreeWalker::FLAG_LAST_CHILD);
}
