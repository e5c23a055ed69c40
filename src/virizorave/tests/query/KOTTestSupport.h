// Keyed object tables over a real property: an "Army" whose variable property "units" stores
// "Unit" objects keyed by "name" (string), "rank" (int) and "side" (string), and listeners that
// write the table messages they hear into the journal.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "virizorave/containers/CKVIndexedSetForProperty.h"
#include "virizorave/containers/CKVMap.h"
#include "virizorave/containers/KeltorMessages_IndexedContainers.h"
#include "virizorave/dispatch/KeltorMessages_ObjectsAndTables.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CKVPropDef.h"
#include "virizorave/query/CKVKOTEntry.h"
#include "virizorave/query/CKVKOTEntryRef.h"
#include "virizorave/query/CKVKOTIndex.h"
#include "virizorave/query/CKVKeyedObjectTable.h"
#include "virizorave/tests/objects/ObjectTestSupport.h"

namespace zt::test {

// One line for a table message; entries by their size at the moment of the message.
inline std::string KOTMessageText(const CKeltorMessage& rMsg) {
  auto KeyText = [](CKeltorValue* lvKey) -> std::string {
    if (auto* lvString = KeltorCast<CKVString>(lvKey)) return lvString->GetChars();
    return ObjText(lvKey);
  };
  if (auto* p = KeltorMessageCast<CKMsg_KOTEntryAdded>(&rMsg))
    return "entry added, size " + std::to_string(KeltorCast<CKVKOTEntry>(p->GetEntry())->GetSizeImpl());
  if (auto* p = KeltorMessageCast<CKMsg_KOTEntryRemoved>(&rMsg))
    return "entry removed, size " + std::to_string(KeltorCast<CKVKOTEntry>(p->GetEntry())->GetSizeImpl());
  if (auto* p = KeltorMessageCast<CKMsg_ObjectAddedToKOTEntry>(&rMsg))
    return "object added " + std::to_string(p->GetIndex()) + " " + ObjText(p->GetObject());
  if (auto* p = KeltorMessageCast<CKMsg_ObjectRemovedFromKOTEntry>(&rMsg))
    return "object removed " + std::to_string(p->GetIndex()) + " " + ObjText(p->GetObject());
  if (auto* p = KeltorMessageCast<CKMsg_KeyedValueAdded>(&rMsg)) return "key added " + KeyText(p->GetKey());
  if (auto* p = KeltorMessageCast<CKMsg_KeyedValueRemoved>(&rMsg)) return "key removed " + KeyText(p->GetKey());
  return rMsg.GetMessageType().GetName();
}

class KOTFixture : public ObjectFixture {
 protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    m_lvUnitDef = Def("Unit", {{"name", "String"}, {"rank", "int"}, {"side", "String"}});
    m_lvArmyDef = Def("Army", {{"units", "Object", true, true, "Unit"}, {"nums", "int", true}});
    m_lvArmy = Make(m_lvArmyDef);
  }
  void TearDown() override {
    m_lvArmy = nullptr;
    ObjectFixture::TearDown();
  }

  PropData* Units() const { return m_lvArmy->GetProperty(Name("units").get()); }
  CKVIndexedSetForProperty* UnitSet() const { return KeltorCast<CKVIndexedSetForProperty>(Units()->GetValue()); }
  CKVKeyedObjectTable* Table() const { return Units()->GetOrCreateKeyedObjectTable(); }
  CKVPropDef* Key(const char* szName) const { return m_lvUnitDef->GetPropDef(Name(szName).get()); }
  KeltorPtr<CKVString> Str(const char* sz) const { return Pool()->GetString(sz); }

  // A unit with those key values, not stored anywhere.
  KeltorPtr<TThing> NewUnit(const char* szName, int32_t nRank = 0, const char* szSide = "red") {
    KeltorPtr<TThing> lvUnit = Make(m_lvUnitDef);
    SetKey(lvUnit.get(), "name", Str(szName).get());
    SetKey(lvUnit.get(), "rank", Int(nRank).get());
    SetKey(lvUnit.get(), "side", Str(szSide).get());
    return lvUnit;
  }
  // A unit stored in "units"; its index there in *pnIndex.
  KeltorPtr<TThing> AddUnit(const char* szName, int32_t nRank = 0, const char* szSide = "red",
                            int32_t* pnIndex = nullptr) {
    KeltorPtr<TThing> lvUnit = NewUnit(szName, nRank, szSide);
    const int32_t nIndex = Units()->AddIndexedValue(lvUnit.get());
    EXPECT_GE(nIndex, 0);
    if (pnIndex) *pnIndex = nIndex;
    return lvUnit;
  }
  void SetKey(CZTObject* lvUnit, const char* szKey, CKeltorValue* lvValue) {
    EXPECT_TRUE(lvUnit->GetProperty(Name(szKey).get())->SetValue(lvValue));
  }
  // A listener writing "<name>: <message>" for table messages; it also follows every entry
  // announced to it, so the journal shows index and entry messages in the order they were sent.
  KeltorPtr<TRecorder> Listener(const char* szName, bool bFollowEntries = true) {
    KeltorPtr<TRecorder> lvListener = Recorder(szName);
    lvListener->m_pJournal = nullptr;
    TRecorder* lvSelf = lvListener.get();
    lvListener->m_fnOnMessage = [this, lvSelf, bFollowEntries](const CKeltorMessage& rMsg) {
      m_journal.push_back(lvSelf->m_strName + ": " + KOTMessageText(rMsg));
      if (auto* p = KeltorMessageCast<CKMsg_KOTEntryAdded>(&rMsg); p && bFollowEntries)
        KeltorCast<CKVKOTEntry>(p->GetEntry())->StartSendingMessagesTo(lvSelf);
    };
    return lvListener;
  }
  // An entry reference over the units' keys.
  KeltorPtr<CKVKOTEntryRef> Ref(std::initializer_list<std::pair<const char*, KeltorValuePtr>> keys) {
    KeltorPtr<CKVKOTEntryRef> lvRef = CKVKOTEntryRef::Create(Pool(), m_lvUnitDef);
    for (const auto& [szKey, lvValue] : keys) EXPECT_TRUE(lvRef->SetKeyValue(Key(szKey), lvValue.get()));
    return lvRef;
  }
  // The objects of an entry, first record first.
  static std::vector<CKeltorValue*> Objects(const CKVKOTEntry* lvEntry) {
    std::vector<CKeltorValue*> vec;
    for (CKVKOTEntryData* lvData = lvEntry ? lvEntry->GetFirstData() : nullptr; lvData; lvData = lvData->PeekNextData())
      vec.push_back(lvData->GetObject());
    return vec;
  }

  CKVObjectDef* m_lvUnitDef = nullptr;
  CKVObjectDef* m_lvArmyDef = nullptr;
  KeltorPtr<TThing> m_lvArmy;
};

}  // namespace zt::test
