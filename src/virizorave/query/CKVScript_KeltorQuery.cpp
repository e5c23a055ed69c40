#include "virizorave/query/CKVScript_KeltorQuery.h"

#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorScriptInterface.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/query/CKVUnparsedQuery.h"
#include "virizorave/query/CQueryScriptParser.h"
#include "virizorave/values/CKVTuple.h"

const CKeltorTypeData* CKVScript_KeltorQuery::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVScript_KeltorQuery> s_typeData("Script_KeltorQuery", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVScript_KeltorQuery::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorIterableImpl<CKVScript_KeltorQuery>>();
  lvType->AddInterface<CKeltorScriptImpl<CKVScript_KeltorQuery>>();
  return lvType;
}

KeltorPtr<CKVString> CKVScript_KeltorQuery::GetScriptTypeImpl(CKeltorPool* pPool) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  return pPool->GetString("application/x-keltor-query");
}

KeltorValuePtr CKVScript_KeltorQuery::ParseScriptImpl(const CParseContext& rContext, CKeltorValue* lvSourceList) {
  if (!ZT_CHECK_HANDED_IN(lvSourceList)) return nullptr;
  return Create(rContext.m_pPool, rContext, lvSourceList);
}

KeltorPtr<CKVScript_KeltorQuery> CKVScript_KeltorQuery::Create(CKeltorPool* pPool, const CParseContext& rObjContext,
                                                               CKeltorValue* lvSourceList) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvSourceList)) return nullptr;
  if (!ZT_CHECK_AS(rObjContext.m_pPool == pPool, "rObjContext.GetPool() == pPool")) return nullptr;
  CNameSpace* pNameSpace = rObjContext.m_objModuleID.GetNameSpace();
  if (!ZT_CHECK_NOT_NULL(pNameSpace)) return nullptr;
  KeltorPtr<CKVIndexedList> lvQueryList = CQueryScriptParser::ParseScript(lvSourceList, rObjContext);
  if (!ZT_CHECK_NOT_NULL(lvQueryList)) return nullptr;
  KeltorPtr<CKVScript_KeltorQuery> lvScript = KV_NEW_POOL_VALUE(CKVScript_KeltorQuery, pPool);
  if (!lvScript) {
    zt_LogCreationFailed("lvScript");
    return nullptr;
  }
  KeltorPtr<CKVIndexedList> lvPropNameList = CKVIndexedList::Create(pPool);
  if (!lvPropNameList) {
    zt_LogCreationFailed("lvPropNameList");
    return nullptr;
  }
  for (int32_t nItem = 0; nItem < lvQueryList->GetSizeImpl(); ++nItem) {
    KeltorValuePtr lvPair = lvQueryList->GetIndexedValueImpl(nItem);
    auto* lvTuple = KeltorPtrCast<CKVTuple>(lvPair);
    if (!ZT_CHECK_NOT_NULL_AS(lvTuple, "lvPair")) return nullptr;
    KeltorValuePtr lvName = lvTuple->GetIndexedValueImpl(0);
    if (!ZT_CHECK_NOT_NULL(lvName)) return nullptr;
    if (!lvPropNameList->AppendListItemImpl(lvName.get())) {
      zt_LogCallFailed("lvPropNameList->AppendListItem(lvName)");
      return nullptr;
    }
  }
  lvScript->m_objContext = rObjContext;
  const ModuleSavePotential eSave = pNameSpace->GetSavePotential();
  if (eSave == OBJECTS_ONLY || eSave == WHOLE_MODULE) lvScript->m_lvSourceList = lvSourceList;
  lvScript->m_lvPropNameList = lvPropNameList;
  lvScript->m_lvUnparsedQueryList = lvQueryList;
  return lvScript;
}

void CKVScript_KeltorQuery::DestroyValue() {
  m_lvQueryList = nullptr;
  m_lvUnparsedQueryList = nullptr;
  m_lvPropNameList = nullptr;
  m_lvSourceList = nullptr;
  m_objContext = CParseContext();
}

KeltorValuePtr CKVScript_KeltorQuery::IterScriptPropNamesImpl() {
  if (!KV_CHECK_NOT_NULL(m_lvPropNameList)) return nullptr;
  return m_lvPropNameList->GetIteratorImpl();
}

KeltorValuePtr CKVScript_KeltorQuery::GetIteratorImpl() {
  if (!KV_CHECK_NOT_NULL(m_lvQueryList)) return nullptr;
  return m_lvQueryList->GetIteratorImpl();
}

KeltorValuePtr CKVScript_KeltorQuery::IterScriptPropertiesImpl() {
  if (m_lvQueryList) return m_lvQueryList->GetIteratorImpl();
  if (!KV_CHECK_NOT_NULL(m_lvUnparsedQueryList)) return nullptr;
  KeltorPtr<CKVIndexedList> lvQueryList = CKVIndexedList::Create(GetPool());
  if (!lvQueryList) {
    LogCheck("Creation of %s failed in %s", "lvQueryList");
    return nullptr;
  }
  for (int32_t nItem = 0; nItem < m_lvUnparsedQueryList->GetSizeImpl(); ++nItem) {
    KeltorValuePtr lvItem = m_lvUnparsedQueryList->GetIndexedValueImpl(nItem);
    auto* lvPair = KeltorPtrCast<CKVTuple>(lvItem);
    if (!KV_CHECK_NOT_NULL(lvPair)) return nullptr;
    KeltorValuePtr lvName = lvPair->GetIndexedValueImpl(0);
    if (!KV_CHECK_NOT_NULL(lvName)) return nullptr;
    KeltorValuePtr lvItem1 = lvPair->GetIndexedValueImpl(1);
    auto* lvUnparsedQuery = KeltorPtrCast<CKVUnparsedQuery>(lvItem1);
    if (!KV_CHECK_NOT_NULL(lvUnparsedQuery)) return nullptr;
    KeltorValuePtr lvQuery = lvUnparsedQuery->Parse();
    if (!KV_CHECK_NOT_NULL(lvQuery)) return nullptr;
    KeltorPtr<CKVTuple> lvNewPair = CKVTuple::Create(GetPool(), 2);
    if (!lvNewPair) {
      LogCheck("Creation of %s failed in %s", "lvNewPair");
      return nullptr;
    }
    lvNewPair->SetTupleValue(0, lvName.get());
    lvNewPair->SetTupleValue(1, lvQuery.get());
    if (!lvQueryList->AppendListItemImpl(lvNewPair.get())) {
      LogCheck("Call %s failed in %s", "lvQueryList->AppendListItem(lvNewPair)");
      return nullptr;
    }
  }
  m_lvQueryList = lvQueryList;
  m_lvUnparsedQueryList = nullptr;
  return m_lvQueryList->GetIteratorImpl();
}
