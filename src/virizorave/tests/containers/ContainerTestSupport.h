// Test support for the value containers: a pool with the containers registered beside the small
// value classes of ValueTestSupport.h, and a recording observer that writes each report it hears
// as one short line, so that a test states a whole report sequence as a table:
//
//   Recorder rec(lvSet.get());
//   lvSet->AddIndexedValueImpl(TInt::Make(m_pPool, 7).get());
//   EXPECT_EQ(rec.Lines(), Lines({"added 0 7", "size 0->1", "length 0->1"}));
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "virizorave/tests/ValueTestSupport.h"
#include "virizorave/dispatch/CDispatchTargetLink.h"
#include "virizorave/dispatch/CDispatcher.h"
#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/containers/CKVIndexedSetBridge.h"
#include "virizorave/containers/CKVIndexedSetProxy.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/containers/CKVLinkedList.h"
#include "virizorave/containers/CKVMap.h"
#include "virizorave/values/CKVTuple.h"
#include "virizorave/dispatch/CKeltorMessageTargetImpl.h"
#include "virizorave/containers/KeltorMessages_IndexedContainers.h"

namespace zt::test {

using Lines = std::vector<std::string>;

inline std::string Text(const CKeltorValue* lvValue) {
  if (!lvValue) return "<none>";
  if (const CKVInt* lvInt = KeltorCast<CKVInt>(lvValue)) return std::to_string(lvInt->GetValue());
  if (lvValue->IsNull()) return "null";
  return CKeltorValue::SafeToDebugString(lvValue).c_str();
}

// Whether some captured message holds the text (the values' debug texts around it vary).
inline bool LogHas(const LogCapture& rCapture, const std::string& strPart) {
  for (const std::string& str : rCapture.Texts())
    if (str.find(strPart) != std::string::npos) return true;
  return false;
}

// A listening value: the message target that a container's dispatcher serves. Each message it
// hears becomes one line; a hook may look at the sender while the message is delivered.
class TRecorderValue : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TRecorderValue> s_typeData("testRecorder", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorMessageTargetImpl<TRecorderValue>>();
    return lvType;
  }
  void DestroyValue() override { m_fnOnMessage = nullptr; }

  bool HandleMessageImpl(CDispatcher*, const CKeltorMessage* pMsg) {
    m_vecLines.push_back(Describe(*pMsg));
    if (m_fnOnMessage) m_fnOnMessage(*pMsg);
    return m_bAnswer;
  }
  CDispatchTargetLinkedList* GetMsgDispatchListImpl() { return &m_objDispatchList; }

  static std::string Describe(const CKeltorMessage& rMsg) {
    if (auto* p = KeltorMessageCast<CKMsg_PropValueChanged>(&rMsg))
      return std::string(p->GetPropName()->GetChars()) + " " + Text(p->GetOldValue()) + "->" + Text(p->GetNewValue());
    if (auto* p = KeltorMessageCast<CKMsg_IndexedValueAdded>(&rMsg))
      return "added " + std::to_string(p->GetIndex()) + " " + Text(p->GetNewValue());
    if (auto* p = KeltorMessageCast<CKMsg_IndexedValueRemoved>(&rMsg))
      return "removed " + std::to_string(p->GetIndex()) + " " + Text(p->GetOldValue());
    if (auto* p = KeltorMessageCast<CKMsg_IndexedValueSet>(&rMsg))
      return "set " + std::to_string(p->GetIndex()) + " " + Text(p->GetOldValue()) + "->" + Text(p->GetNewValue());
    if (auto* p = KeltorMessageCast<CKMsg_IndexedListItemInserted>(&rMsg))
      return "inserted " + std::to_string(p->GetIndex()) + " " + Text(p->GetNewValue());
    if (auto* p = KeltorMessageCast<CKMsg_IndexedListItemErased>(&rMsg))
      return "erased " + std::to_string(p->GetIndex()) + " " + Text(p->GetOldValue());
    if (auto* p = KeltorMessageCast<CKMsg_KeyedValueAdded>(&rMsg))
      return "keyAdded " + Text(p->GetKey()) + " " + Text(p->GetNewValue());
    if (auto* p = KeltorMessageCast<CKMsg_KeyedValueRemoved>(&rMsg))
      return "keyRemoved " + Text(p->GetKey()) + " " + Text(p->GetOldValue());
    if (auto* p = KeltorMessageCast<CKMsg_KeyedValueSet>(&rMsg))
      return "keySet " + Text(p->GetKey()) + " " + Text(p->GetOldValue()) + "->" + Text(p->GetNewValue());
    if (auto* p = KeltorMessageCast<CKMsg_LinkedListItemInserted>(&rMsg))
      return "inserted " + Text(p->GetNewValue());
    if (auto* p = KeltorMessageCast<CKMsg_LinkedListItemErased>(&rMsg))
      return "erased " + Text(p->GetOldValue());
    if (auto* p = KeltorMessageCast<CKMsg_LinkedListItemValueSet>(&rMsg))
      return "valueSet " + Text(p->GetOldValue()) + "->" + Text(p->GetNewValue());
    return "? " + rMsg.GetMessageType().GetName();
  }

  Lines m_vecLines;
  bool m_bAnswer = true;
  std::function<void(const CKeltorMessage&)> m_fnOnMessage;
  CDispatchTargetLinkedList m_objDispatchList;
};

// Hears one dispatcher through a real dispatch link for as long as it lives.
class Recorder {
 public:
  explicit Recorder(CDispatcher* pDispatcher) {
    CKeltorPool* pPool = pDispatcher->GetOwner()->GetPool();
    m_lvValue = pPool->CreateValue<TRecorderValue>();
    EXPECT_NE(CDispatchTargetLink::Create(pDispatcher, m_lvValue.get()), nullptr);
  }
  ~Recorder() { Detach(); }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;
  void Detach() {
    if (m_lvValue) m_lvValue->m_objDispatchList.ClearDispatchList();
    m_lvValue = nullptr;
  }

  const Lines& LinesHeard() const { return m_lvValue->m_vecLines; }
  Lines Take() {
    Lines vec;
    vec.swap(m_lvValue->m_vecLines);
    return vec;
  }
  // What the next deliveries answer: false makes the sender see a failed dispatch.
  void SetAnswer(bool bAnswer) { m_lvValue->m_bAnswer = bAnswer; }
  void OnMessage(std::function<void(const CKeltorMessage&)> fn) { m_lvValue->m_fnOnMessage = std::move(fn); }
  TRecorderValue* Value() const { return m_lvValue.get(); }

 private:
  KeltorPtr<TRecorderValue> m_lvValue;
};

// The pool of PoolTest with the container types registered too.
class ContainerTest : public PoolTest {
 protected:
  void SetUp() override { StartPool<TInt, TFloat, TStr, TPlain, TRecorderValue>(); }

  KeltorPtr<CKeltorValue> I(int32_t n) { return TInt::Make(m_pPool, n); }
};

}  // namespace zt::test
