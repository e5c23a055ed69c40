#include "virizorave/containers/CKVIndexedSetBridge.h"

#include "virizorave/dispatch/CDispatcher.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/dispatch/CKeltorMessageTargetImpl.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/containers/KeltorMessages_IndexedContainers.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/core/CKeltorIndexedSetInterface.h"
#include "virizorave/core/CKeltorMessageTargetInterface.h"
#include "ztcommon/ZTLogSources.h"

const CKeltorTypeData* CKVIndexedSetBridge::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIndexedSetBridge> s_typeData("IndexedSetBridge", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIndexedSetBridge::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorMessageTargetImpl<CKVIndexedSetBridge>>();
  return lvType;
}

KeltorPtr<CKVIndexedSetBridge> CKVIndexedSetBridge::Create(CKeltorPool* lpObjPool, CKeltorValue* lvInput) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvInput)) return nullptr;
  if (!ZT_CHECK_AS(lvInput->Implements<CKeltorIndexedSetInterface>(),
                   "lvInput->Implements<CKeltorIndexedSetInterface>()"))
    return nullptr;
  KeltorPtr<CKVIndexedSetBridge> lvBridge = KV_NEW_POOL_VALUE(CKVIndexedSetBridge, lpObjPool);
  if (!lvBridge) return nullptr;
  lvBridge->m_mapIndices = IndexMap(0, std::hash<int32_t>(), std::equal_to<int32_t>(), IndexMap::allocator_type(lpObjPool));
  lvBridge->m_lvInput = lvInput;
  return lvBridge;
}

void CKVIndexedSetBridge::DestroyValue() {
  IndexMap mapEmpty(0, std::hash<int32_t>(), std::equal_to<int32_t>(), m_mapIndices.get_allocator());
  m_mapIndices.swap(mapEmpty);
  m_lvOutput = nullptr;
  m_lvInput = nullptr;
}

CZTString CKVIndexedSetBridge::ToDebugString() const {
  const CZTString strInput = SafeToDebugString(m_lvInput.get());
  const CZTString strOutput = SafeToDebugString(m_lvOutput.get());
  return StringPrintf("[%s input=%s output=%s]", GetTypeNameCStr(this), strInput.c_str(), strOutput.c_str());
}

bool CKVIndexedSetBridge::SetOutput(CKeltorValue* lvOutput) {
  if (!KV_CHECK_HANDED_IN(lvOutput)) return false;
  if (!KV_CHECK(lvOutput->Implements<CKeltorIndexedSetInterface>())) return false;
  if (!KV_CHECK_NOT_NULL(m_lvInput)) return false;
  if (!KV_CHECK_AS(m_lvOutput == nullptr, "m_lvOutput == 0")) return false;
  if (CDispatcher* pDispatcher = m_lvInput->GetDispatcher()) {
    if (!StartReceivingMessagesFrom(pDispatcher)) {
      LogCheck("Call %s failed in %s", "StartReceivingMessagesFrom(m_lvInput->GetDispatcher())");
      return false;
    }
  }
  m_lvOutput = lvOutput;
  // The bound is read again every step: adding to the output may run code that changes the input.
  for (int32_t i = 0; i < keltor::GetIndexUpperBound(m_lvInput.get()); ++i) {
    if (!keltor::IsValidIndex(m_lvInput.get(), i)) continue;
    KeltorValuePtr lvIndexedValue = keltor::GetIndexedValue(m_lvInput.get(), i);
    if (!KV_CHECK_NOT_NULL(lvIndexedValue)) continue;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Adding initial mapping for index %d with value %s for output %s", i,
           lvIndexedValue->ToSafeDebugCStr(), m_lvOutput->ToSafeDebugCStr());
    const int32_t nOutputIndex = keltor::AddIndexedValue(m_lvOutput.get(), lvIndexedValue.get());
    if (!KV_CHECK(nOutputIndex >= 0)) continue;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Initial mapping for %d is to %d for output %s", i, nOutputIndex,
           m_lvOutput->ToSafeDebugCStr());
    m_mapIndices[i] = nOutputIndex;
  }
  return true;
}

bool CKVIndexedSetBridge::ClearOutput() {
  if (!KV_CHECK_NOT_NULL(m_lvInput)) return false;
  if (!KV_CHECK_NOT_NULL(m_lvOutput)) return false;
  // Taken out of the bridge first: the output's reports may reach code that uses this bridge.
  IndexMap mapIndices(0, std::hash<int32_t>(), std::equal_to<int32_t>(), m_mapIndices.get_allocator());
  mapIndices.swap(m_mapIndices);
  KeltorValuePtr lvOutput = m_lvOutput;
  for (const auto& [nInputIndex, nOutputIndex] : mapIndices) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Removing mapping from %d to %d for output %s", nInputIndex, nOutputIndex,
           lvOutput->ToSafeDebugCStr());
    if (!keltor::RemoveIndexedValue(lvOutput.get(), nOutputIndex)) {
      LogCheck("Call %s failed in %s", "m_lvOutput->RemoveIndexedValue(nOutputIndex)");
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Index was %d", nOutputIndex);
    }
  }
  m_lvOutput = nullptr;
  if (!StopReceivingAllMessages()) LogCheck("Call %s failed in %s", "StopReceivingAllMessages()");
  return true;
}

bool CKVIndexedSetBridge::HandleMessageImpl(CDispatcher* pDispatcher, const CKeltorMessage* pMsg) {
  if (!KV_CHECK_HANDED_IN(pDispatcher)) return false;
  if (const auto* pSet = KeltorMessageCast<CKMsg_IndexedValueSet>(pMsg)) {
    if (!KV_CHECK_NOT_NULL(m_lvOutput)) return false;
    const int32_t nInputIndex = pSet->GetIndex();
    auto itOutputIndex = m_mapIndices.find(nInputIndex);
    if (!KV_CHECK(itOutputIndex != m_mapIndices.end())) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "When setting index %d to %s, couldn't find output index", nInputIndex,
             ToSafeDebugCStr(pSet->GetNewValue()));
      return false;
    }
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG,
           "Input index %d mapped to output index %d, changing from %s to %s for output %s",
           nInputIndex, itOutputIndex->second, ToSafeDebugCStr(pSet->GetOldValue()), ToSafeDebugCStr(pSet->GetNewValue()),
           m_lvOutput->ToSafeDebugCStr());
    // Held: the output's own reports may lead to this bridge letting the output go.
    KeltorValuePtr lvOutput = m_lvOutput;
    return keltor::SetIndexedValue(lvOutput.get(), itOutputIndex->second, pSet->GetNewValue());
  }
  if (const auto* pAdded = KeltorMessageCast<CKMsg_IndexedValueAdded>(pMsg)) {
    if (!KV_CHECK_NOT_NULL(m_lvOutput)) return false;
    const int32_t nInputIndex = pAdded->GetIndex();
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Adding input index %d with new value %s for output %s", nInputIndex,
           ToSafeDebugCStr(pAdded->GetNewValue()), m_lvOutput->ToSafeDebugCStr());
    KeltorValuePtr lvOutput = m_lvOutput;
    const int32_t nOutputIndex = keltor::AddIndexedValue(lvOutput.get(), pAdded->GetNewValue());
    if (!KV_CHECK(nOutputIndex >= 0)) return false;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG, "Input index %d now maps to %d for output %s", nInputIndex, nOutputIndex,
           lvOutput->ToSafeDebugCStr());
    m_mapIndices[nInputIndex] = nOutputIndex;
    return true;
  }
  if (const auto* pRemoved = KeltorMessageCast<CKMsg_IndexedValueRemoved>(pMsg)) {
    if (!KV_CHECK_NOT_NULL(m_lvOutput)) return false;
    const int32_t nInputIndex = pRemoved->GetIndex();
    auto itOutputIndex = m_mapIndices.find(nInputIndex);
    if (!KV_CHECK(itOutputIndex != m_mapIndices.end())) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "When removing index %d, couldn't find output index", nInputIndex);
      return false;
    }
    const int32_t nOutputIndex = itOutputIndex->second;
    m_mapIndices.erase(itOutputIndex);
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_DEBUG,
           "Removing input index %d which did map to output index %d, with old value %s for output %s", nInputIndex,
           nOutputIndex, ToSafeDebugCStr(pRemoved->GetOldValue()), m_lvOutput->ToSafeDebugCStr());
    KeltorValuePtr lvOutput = m_lvOutput;
    return keltor::RemoveIndexedValue(lvOutput.get(), nOutputIndex);
  }
  return true;
}
