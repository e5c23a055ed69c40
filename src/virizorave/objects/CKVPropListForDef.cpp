#include "virizorave/objects/CKVPropListForDef.h"

#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/dispatch/CKeltorMessageTargetImpl.h"
#include "ztcommon/ZTLogSources.h"

// ---- The list

const CKeltorTypeData* CKVPropListForDef::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVPropListForDef> s_typeData("PropListForDef", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVPropListForDef::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorIterableImpl<CKVPropListForDef>>();
  lvType->AddInterface<CKeltorContainerImpl<CKVPropListForDef>>();
  lvType->AddInterface<CKeltorPropListImpl<CKVPropListForDef>>();
  lvType->AddInterface<CKeltorMessageTargetImpl<CKVPropListForDef>>();
  return lvType;
}

KeltorPtr<CKVPropListForDef> CKVPropListForDef::Create(CKeltorPool* lpObjPool, CKeltorValue* lvPrototype) {
  KeltorPtr<CKVPropListForDef> lvValue = KV_NEW_POOL_VALUE(CKVPropListForDef, lpObjPool);
  if (!lvValue) return nullptr;
  lvValue->m_mapProps = CKVPropListAlgorithms::MakeStorage(lpObjPool);
  lvValue->m_lvPrototype = lvPrototype;
  return lvValue;
}

CZTString CKVPropListForDef::ToDebugString() const {
  return StringPrintf("[%s with %d values]", GetTypeNameCStr(this), GetSizeImpl());
}

KeltorPtr<CKeltorValue> CKVPropListForDef::GetInstancePropValue(CKVString* lvPropName) {
  return CKVPropListAlgorithms::GetInstancePropValue(*this, lvPropName, zt::LogSite());
}

bool CKVPropListForDef::HasMsgTargets() {
  CKVPropListAlgorithms::EnsureSubscribed(*this, zt::LogSite());
  return !GetTargetList().IsEmpty();
}

CDispatchTargetLinkedList& CKVPropListForDef::GetMsgTargetList() {
  CKVPropListAlgorithms::EnsureSubscribed(*this, zt::LogSite());
  return GetTargetList();
}

int32_t CKVPropListForDef::GetCountImpl(CKeltorValue* lvValue) {
  if (!KV_CHECK_NOT_NULL(lvValue)) return 0;
  return ContainsImpl(lvValue) ? 1 : 0;
}

bool CKVPropListForDef::ContainsImpl(CKeltorValue* lvValue) {
  return CKVPropListAlgorithms::Contains(*this, lvValue, zt::LogSite());
}

bool CKVPropListForDef::ContainsValueOfTypeImpl(CKVType* lvType) {
  return CKVPropListAlgorithms::ContainsValueOfType(*this, lvType, zt::LogSite());
}

bool CKVPropListForDef::ClearImpl() {
  CKVPropListAlgorithms::ClearStorage(*this);
  return true;
}

bool CKVPropListForDef::MayPropDispatchImpl(CKVString* lvPropName) {
  if (!KV_CHECK_HANDED_IN(lvPropName)) return false;
  if (m_mapProps.find(lvPropName) != m_mapProps.end()) return false;
  return m_lvPrototype && keltor::MayPropDispatch(m_lvPrototype.get(), lvPropName);
}

CDispatcher* CKVPropListForDef::GetPropDispatcherImpl(CKVString* lvPropName, void* pvArg) {
  if (!KV_CHECK_HANDED_IN(lvPropName)) return nullptr;
  if (m_mapProps.find(lvPropName) != m_mapProps.end()) return nullptr;
  if (!m_lvPrototype || !keltor::GetPropDispatcher(m_lvPrototype.get(), lvPropName, pvArg)) return nullptr;
  // The watcher links to this list, which must hear the prototype to pass the change on.
  GetMsgTargetList();
  return this;
}

bool CKVPropListForDef::HasPropValueImpl(CKVString* lvPropName) {
  return CKVPropListAlgorithms::Has(*this, lvPropName, zt::LogSite());
}

KeltorValuePtr CKVPropListForDef::GetPropValueImpl(CKVString* lvPropName) {
  return CKVPropListAlgorithms::Get(*this, lvPropName, zt::LogSite());
}

bool CKVPropListForDef::SetPropValueImpl(CKVString* lvPropName, CKeltorValue* lvValue) {
  return CKVPropListAlgorithms::Set(*this, lvPropName, lvValue, zt::LogSite());
}

bool CKVPropListForDef::AddPropValueImpl(CKVString* lvPropName, CKeltorValue* lvValue) {
  return CKVPropListAlgorithms::Add(*this, lvPropName, lvValue, zt::LogSite());
}

bool CKVPropListForDef::RemovePropValueImpl(CKVString* lvPropName) {
  return CKVPropListAlgorithms::Remove(*this, lvPropName, zt::LogSite());
}

KeltorValuePtr CKVPropListForDef::IterPropNamesImpl() {
  return CKVIterPropListForDefPropNames::Create(GetPool(), this);
}
KeltorValuePtr CKVPropListForDef::IterPropItemsImpl() {
  return CKVIterPropListForDefPropItems::Create(GetPool(), this);
}

bool CKVPropListForDef::HandleMessageImpl(CDispatcher* pDispatcher, const CKeltorMessage* pMsg) {
  return CKVPropListAlgorithms::HandleMessage(*this, pDispatcher, pMsg, zt::LogSite());
}

// ---- The walks

const CKeltorTypeData* CKVIterPropListForDef::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterPropListForDef> s_typeData("IterPropListForDef", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterPropListForDef::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVPropListAlgorithms::CreatePlainType(pPool, pTypeData);
  if (!lvType) return nullptr;
  lvType->AddInterface<CKeltorIterableImpl<CKVIterPropListForDef>>();
  lvType->AddInterface<CKeltorIteratorImpl<CKVIterPropListForDef>>();
  return lvType;
}

bool CKVIterPropListForDef::Init(CKVPropListForDef* lvPropListForDef) {
  if (!KV_CHECK_HANDED_IN(lvPropListForDef)) return false;
  m_objWalk.Start(lvPropListForDef);
  return true;
}

CZTString CKVIterPropListForDef::ToDebugString() const {
  return StringPrintf("[%s for %s]", GetTypeNameCStr(this), ToSafeDebugCStr(m_objWalk.m_lvList.get()));
}

KeltorValuePtr CKVIterPropListForDef::GetNextImpl() {
  if (!m_objWalk.m_lvList) return KeltorValuePtr(GetEndOfIterValue());
  if (m_objWalk.Changed()) {
    if (g_LogSrc_Virizorave.Admits(ZT_LOG_ERROR)) {
      const CZTString strList = SafeToDebugString(m_objWalk.m_lvList.get());
      const CZTString strIter = SafeToDebugString(this);
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "PropListForDef %s changed size during iteration of %s",
             strList.c_str(), strIter.c_str());
    }
    return nullptr;
  }
  if (m_objWalk.m_itPosition == m_objWalk.m_lvList->GetProps().end()) {
    m_objWalk.m_lvList = nullptr;
    return KeltorValuePtr(GetEndOfIterValue());
  }
  auto itTaken = m_objWalk.m_itPosition++;
  return GetValueFromPosition(itTaken);
}

const CKeltorTypeData* CKVIterPropListForDefPropNames::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterPropListForDefPropNames> s_typeData("IterPropListForDefPropNames",
                                                                        CKVIterPropListForDef::GetStaticTypeData());
  return &s_typeData;
}
KeltorPtr<CKVType> CKVIterPropListForDefPropNames::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  return CKVPropListAlgorithms::CreatePlainType(pPool, pTypeData);
}
KeltorPtr<CKVIterPropListForDefPropNames> CKVIterPropListForDefPropNames::Create(CKeltorPool* lpObjPool,
                                                                                 CKVPropListForDef* lvPropListForDef) {
  return CKVPropListAlgorithms::CreateIterator<CKVIterPropListForDefPropNames>(lpObjPool, lvPropListForDef,
                                                                               "lvPropListForDef");
}
KeltorValuePtr CKVIterPropListForDefPropNames::GetValueFromPosition(CKVPropListStorage::const_iterator itPosition) {
  return itPosition->first;
}

const CKeltorTypeData* CKVIterPropListForDefPropItems::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterPropListForDefPropItems> s_typeData("IterPropListForDefPropItems",
                                                                        CKVIterPropListForDef::GetStaticTypeData());
  return &s_typeData;
}
KeltorPtr<CKVType> CKVIterPropListForDefPropItems::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  return CKVPropListAlgorithms::CreatePlainType(pPool, pTypeData);
}
KeltorPtr<CKVIterPropListForDefPropItems> CKVIterPropListForDefPropItems::Create(CKeltorPool* lpObjPool,
                                                                                 CKVPropListForDef* lvPropListForDef) {
  return CKVPropListAlgorithms::CreateIterator<CKVIterPropListForDefPropItems>(lpObjPool, lvPropListForDef,
                                                                               "lvPropListForDef");
}
KeltorValuePtr CKVIterPropListForDefPropItems::GetValueFromPosition(CKVPropListStorage::const_iterator itPosition) {
  KeltorPtr<CKVTuple> lvCurTuple = CKVPropListAlgorithms::ItemTuple(*this, m_lvTuple, zt::LogSite());
  if (!lvCurTuple) return nullptr;
  lvCurTuple->SetTupleValue(0, itPosition->first.get());
  lvCurTuple->SetTupleValue(1, itPosition->second.get());
  return lvCurTuple;
}
