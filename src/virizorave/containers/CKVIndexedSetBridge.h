// CKVIndexedSetBridge ("IndexedSetBridge"): keeps a copy of one indexed set (the input) in another
// (the output). The two number their values independently; the bridge remembers which output
// index holds the value of each input index and repeats every added, set and removed message of
// the input on the output at the mapped index.
//
//   KeltorPtr<CKVIndexedSetBridge> lvBridge = CKVIndexedSetBridge::Create(pPool, lvInput);
//   lvBridge->SetOutput(lvOutput);   // copies the input's values, then follows it
//   ...
//   lvBridge->ClearOutput();         // takes out exactly what it put in and stops listening
//
// The bridge sends nothing itself: the output reports the changes the bridge makes to it.
// Reserved input indices reach the output only once they are filled.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "virizorave/dispatch/CDispatchTargetLinkedList.h"
#include "virizorave/context/CKeltorPoolAllocator.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CDispatcher;
class CKeltorMessage;

class CKVIndexedSetBridge : public CTmplTypedValue<CKVIndexedSetBridge, CKeltorValue> {
 public:
  using IndexMap = std::unordered_map<int32_t, int32_t, std::hash<int32_t>, std::equal_to<int32_t>,
                                      CKeltorPoolAllocator<std::pair<const int32_t, int32_t>>>;

  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // REQUIRES: lvInput has the IndexedSet interface.
  static KeltorPtr<CKVIndexedSetBridge> Create(CKeltorPool* lpObjPool, CKeltorValue* lvInput);

  void DestroyValue() override;
  CZTString ToDebugString() const override;

  bool SetOutput(CKeltorValue* lvOutput);
  bool ClearOutput();

  // MessageTarget.
  bool HandleMessageImpl(CDispatcher* pDispatcher, const CKeltorMessage* pMsg);
  CDispatchTargetLinkedList* GetMsgDispatchListImpl() { return &m_objDispatchList; }

  const IndexMap& GetIndexMap() const { return m_mapIndices; }
  CKeltorValue* GetInput() const { return m_lvInput.get(); }
  CKeltorValue* GetOutput() const { return m_lvOutput.get(); }

 private:
  KeltorValuePtr m_lvInput;
  KeltorValuePtr m_lvOutput;
  CDispatchTargetLinkedList m_objDispatchList;
  IndexMap m_mapIndices;
};
