#include "virizorave/values/CKVScriptSource.h"

#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/objects/CBlueprintObject.h"
#include "virizorave/values/CKVString.h"

const CKeltorTypeData* CKVScriptSource::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVScriptSource> s_typeData("ScriptSource", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVScriptSource::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorIterableImpl<CKVScriptSource>>();
  lvType->AddInterface<CKeltorContainerImpl<CKVScriptSource>>();
  return lvType;
}

KeltorPtr<CKVScriptSource> CKVScriptSource::Create(CKeltorPool* lpObjPool) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  KeltorPtr<CKVIndexedList> lvSourceList = CKVIndexedList::Create(lpObjPool);
  if (!lvSourceList) {
    zt_LogCreationFailed("lvSourceList");
    return nullptr;
  }
  KeltorPtr<CKVScriptSource> lvSource = KV_NEW_POOL_VALUE(CKVScriptSource, lpObjPool);
  if (!lvSource) return nullptr;
  lvSource->m_lvSourceList = std::move(lvSourceList);
  return lvSource;
}

void CKVScriptSource::DestroyValue() {
  m_lvLastString.reset();
  m_lvSourceList.reset();
}

bool CKVScriptSource::AddString(CKVString* lvString) {
  if (!KV_CHECK_HANDED_IN(lvString)) return false;
  if (!m_lvLastString) {
    m_lvLastString = lvString;
    return true;
  }
  KeltorPtr<CKeltorValue> lvNewString = m_lvLastString->Plus(lvString);
  if (!KV_CHECK_NOT_NULL(lvNewString)) return false;
  if (!KV_CHECK(!lvNewString->IsNotImplemented())) return false;
  if (!KV_CHECK_AS(KeltorCast<CKVString>(lvNewString.get()) != nullptr, "lvNewString->InstanceOf<CKVString>()"))
    return false;
  m_lvLastString = KeltorPtrCast<CKVString>(lvNewString);
  return true;
}

bool CKVScriptSource::AppendPendingRun() {
  if (!m_lvLastString) return true;
  if (!m_lvSourceList->AppendListItemImpl(m_lvLastString.get())) {
    LogCheck("Call %s failed in %s", "m_lvSourceList->AppendListItem(m_lvLastString)");
    return false;
  }
  m_lvLastString.reset();
  return true;
}

bool CKVScriptSource::AddBlueprint(CBlueprintObject* lvObjectBlueprint) {
  if (!KV_CHECK_HANDED_IN(lvObjectBlueprint)) return false;
  if (!KV_CHECK_NOT_NULL(m_lvSourceList)) return false;
  if (!AppendPendingRun()) return false;
  if (!m_lvSourceList->AppendListItemImpl(lvObjectBlueprint)) {
    LogCheck("Call %s failed in %s", "m_lvSourceList->AppendListItem(lvObjectBlueprint)");
    return false;
  }
  return true;
}

bool CKVScriptSource::Finalize() {
  if (!KV_CHECK_NOT_NULL(m_lvSourceList)) return false;
  return AppendPendingRun();
}

KeltorPtr<CKeltorValue> CKVScriptSource::GetIteratorImpl() {
  if (!KV_CHECK_NOT_NULL(m_lvSourceList)) return nullptr;
  return m_lvSourceList->GetIteratorImpl();
}

int32_t CKVScriptSource::GetSizeImpl() {
  if (!KV_CHECK_NOT_NULL(m_lvSourceList)) return 0;
  return m_lvSourceList->GetSizeImpl();
}

int32_t CKVScriptSource::GetCountImpl(CKeltorValue* lvValue) {
  if (!KV_CHECK_NOT_NULL(m_lvSourceList)) return 0;
  return m_lvSourceList->GetCountImpl(lvValue);
}

bool CKVScriptSource::ContainsImpl(CKeltorValue* lvValue) {
  if (!KV_CHECK_NOT_NULL(m_lvSourceList)) return false;
  return m_lvSourceList->ContainsImpl(lvValue);
}

bool CKVScriptSource::ContainsValueOfTypeImpl(CKVType* lvType) {
  if (!KV_CHECK_NOT_NULL(m_lvSourceList)) return false;
  return m_lvSourceList->ContainsValueOfTypeImpl(lvType);
}

bool CKVScriptSource::ClearImpl() {
  if (!KV_CHECK_NOT_NULL(m_lvSourceList)) return false;
  return m_lvSourceList->ClearImpl();
}
