#include "virizorave/objects/CKVPropList.h"

#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/dispatch/CKeltorMessageTargetImpl.h"
#include "ztcommon/ZTLogSources.h"

// ---- The list

const CKeltorTypeData* CKVPropList::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVPropList> s_typeData("PropList", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVPropList::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorIterableImpl<CKVPropList>>();
  lvType->AddInterface<CKeltorContainerImpl<CKVPropList>>();
  lvType->AddInterface<CKeltorPropListImpl<CKVPropList>>();
  lvType->AddInterface<CKeltorMessageTargetImpl<CKVPropList>>();
  return lvType;
}

KeltorPtr<CKVPropList> CKVPropList::Create(CKeltorPool* lpObjPool, CKeltorValue* lvPrototype) {
  KeltorPtr<CKVPropList> lvValue = KV_NEW_POOL_VALUE(CKVPropList, lpObjPool);
  if (!lvValue) return nullptr;
  lvValue->m_mapProps = CKVPropListAlgorithms::MakeStorage(lpObjPool);
  lvValue->m_lvPrototype = lvPrototype;
  return lvValue;
}

CZTString CKVPropList::ToDebugString() const {
  return StringPrintf("[%s with %d values]", GetTypeNameCStr(this), GetSizeImpl());
}

KeltorPtr<CKeltorValue> CKVPropList::GetInstancePropValue(CKVString* lvPropName) {
  return CKVPropListAlgorithms::GetInstancePropValue(*this, lvPropName, zt::LogSite());
}

bool CKVPropList::HasMsgTargets() {
  CKVPropListAlgorithms::EnsureSubscribed(*this, zt::LogSite());
  return !GetTargetList().IsEmpty();
}

CDispatchTargetLinkedList& CKVPropList::GetMsgTargetList() {
  CKVPropListAlgorithms::EnsureSubscribed(*this, zt::LogSite());
  return GetTargetList();
}

int32_t CKVPropList::GetCountImpl(CKeltorValue* lvValue) {
  if (!KV_CHECK_NOT_NULL(lvValue)) return 0;
  return ContainsImpl(lvValue) ? 1 : 0;
}

bool CKVPropList::ContainsImpl(CKeltorValue* lvValue) {
  return CKVPropListAlgorithms::Contains(*this, lvValue, zt::LogSite());
}

bool CKVPropList::ContainsValueOfTypeImpl(CKVType* lvType) {
  return CKVPropListAlgorithms::ContainsValueOfType(*this, lvType, zt::LogSite());
}

bool CKVPropList::ClearImpl() {
  CKVPropListAlgorithms::ClearStorage(*this);
  return true;
}

CDispatcher* CKVPropList::GetPropDispatcherImpl(CKVString*, void*) {
  // A watcher is about to link to this list: it must hear the inherited names too.
  GetMsgTargetList();
  return this;
}

bool CKVPropList::HasPropValueImpl(CKVString* lvPropName) {
  return CKVPropListAlgorithms::Has(*this, lvPropName, zt::LogSite());
}

KeltorValuePtr CKVPropList::GetPropValueImpl(CKVString* lvPropName) {
  return CKVPropListAlgorithms::Get(*this, lvPropName, zt::LogSite());
}

bool CKVPropList::SetPropValueImpl(CKVString* lvPropName, CKeltorValue* lvValue) {
  return CKVPropListAlgorithms::Set(*this, lvPropName, lvValue, zt::LogSite());
}

bool CKVPropList::AddPropValueImpl(CKVString* lvPropName, CKeltorValue* lvValue) {
  return CKVPropListAlgorithms::Add(*this, lvPropName, lvValue, zt::LogSite());
}

bool CKVPropList::RemovePropValueImpl(CKVString* lvPropName) {
  return CKVPropListAlgorithms::Remove(*this, lvPropName, zt::LogSite());
}

KeltorValuePtr CKVPropList::IterPropNamesImpl() { return CKVIterPropListPropNames::Create(GetPool(), this); }
KeltorValuePtr CKVPropList::IterPropItemsImpl() { return CKVIterPropListPropItems::Create(GetPool(), this); }

bool CKVPropList::HandleMessageImpl(CDispatcher* pDispatcher, const CKeltorMessage* pMsg) {
  return CKVPropListAlgorithms::HandleMessage(*this, pDispatcher, pMsg, zt::LogSite());
}

// ---- The walks

const CKeltorTypeData* CKVIterPropList::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterPropList> s_typeData("IterPropList", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterPropList::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVPropListAlgorithms::CreatePlainType(pPool, pTypeData);
  if (!lvType) return nullptr;
  lvType->AddInterface<CKeltorIterableImpl<CKVIterPropList>>();
  lvType->AddInterface<CKeltorIteratorImpl<CKVIterPropList>>();
  return lvType;
}

bool CKVIterPropList::Init(CKVPropList* lvPropList) {
  if (!KV_CHECK_HANDED_IN(lvPropList)) return false;
  m_objWalk.Start(lvPropList);
  return true;
}

CZTString CKVIterPropList::ToDebugString() const {
  return StringPrintf("[%s for %s]", GetTypeNameCStr(this), ToSafeDebugCStr(m_objWalk.m_lvList.get()));
}

KeltorValuePtr CKVIterPropList::GetNextImpl() {
  if (!m_objWalk.m_lvList) return KeltorValuePtr(GetEndOfIterValue());
  if (m_objWalk.Changed()) {
    if (g_LogSrc_Virizorave.Admits(ZT_LOG_ERROR)) {
      const CZTString strList = SafeToDebugString(m_objWalk.m_lvList.get());
      const CZTString strIter = SafeToDebugString(this);
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "PropList %s changed size during iteration of %s", strList.c_str(),
             strIter.c_str());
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

const CKeltorTypeData* CKVIterPropListPropNames::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterPropListPropNames> s_typeData("IterPropListPropNames",
                                                                  CKVIterPropList::GetStaticTypeData());
  return &s_typeData;
}
KeltorPtr<CKVType> CKVIterPropListPropNames::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  return CKVPropListAlgorithms::CreatePlainType(pPool, pTypeData);
}
KeltorPtr<CKVIterPropListPropNames> CKVIterPropListPropNames::Create(CKeltorPool* lpObjPool, CKVPropList* lvPropList) {
  return CKVPropListAlgorithms::CreateIterator<CKVIterPropListPropNames>(lpObjPool, lvPropList, "lvPropList");
}
KeltorValuePtr CKVIterPropListPropNames::GetValueFromPosition(CKVPropListStorage::const_iterator itPosition) {
  return itPosition->first;
}

const CKeltorTypeData* CKVIterPropListPropItems::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterPropListPropItems> s_typeData("IterPropListPropItems",
                                                                  CKVIterPropList::GetStaticTypeData());
  return &s_typeData;
}
KeltorPtr<CKVType> CKVIterPropListPropItems::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  return CKVPropListAlgorithms::CreatePlainType(pPool, pTypeData);
}
KeltorPtr<CKVIterPropListPropItems> CKVIterPropListPropItems::Create(CKeltorPool* lpObjPool, CKVPropList* lvPropList) {
  return CKVPropListAlgorithms::CreateIterator<CKVIterPropListPropItems>(lpObjPool, lvPropList, "lvPropList");
}
KeltorValuePtr CKVIterPropListPropItems::GetValueFromPosition(CKVPropListStorage::const_iterator itPosition) {
  KeltorPtr<CKVTuple> lvCurTuple = CKVPropListAlgorithms::ItemTuple(*this, m_lvTuple, zt::LogSite());
  if (!lvCurTuple) return nullptr;
  lvCurTuple->SetTupleValue(0, itPosition->first.get());
  lvCurTuple->SetTupleValue(1, itPosition->second.get());
  return lvCurTuple;
}
