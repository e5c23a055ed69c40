// The storage of variable properties: parent links of stored objects and their order against the
// reports, restriction and conversion, from-definition marks, clearing, detaching from the owner,
// the reports through the property slot, the script method "remove", and taking back a store that
// fails before anyone heard of it.
#include "virizorave/containers/CKVIndexedSetForProperty.h"

#include <gtest/gtest.h>

#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorMethodInterface.h"
#include "virizorave/tests/objects/ObjectTestSupport.h"

namespace zt::test {
namespace {

// An observer that refuses to hear of a new child, so that attaching one fails.
class TChildRefuser : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TChildRefuser> s_typeData("testChildRefuser", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorMessageTargetImpl<TChildRefuser>>();
    return lvType;
  }
  bool HandleMessageImpl(CDispatcher*, const CKeltorMessage* pMsg) {
    return KeltorMessageCast<CKMsg_ChildObjectAdded>(pMsg) == nullptr;
  }
  CDispatchTargetLinkedList* GetMsgDispatchListImpl() { return &m_objDispatchList; }

 private:
  CDispatchTargetLinkedList m_objDispatchList;
};

class IndexedSetForPropertyTest : public ObjectFixture {
 protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    m_lvDef = Def("Thing", {{"kids", "Object", true, true},
                            {"refs", "Object", true, false},
                            {"nums", "int", true},
                            {"floats", "float", true},
                            {"capped", "testRanged", true, false, "10"}});
    m_lvOwner = Make(m_lvDef);
  }
  PropData* Slot(const char* szName) const { return m_lvOwner->GetProperty(Name(szName).get()); }
  CKVIndexedSetForProperty* Set(const char* szName) const {
    return KeltorCast<CKVIndexedSetForProperty>(Slot(szName)->GetValue());
  }
  KeltorPtr<TThing> Child() { return Make(m_lvDef); }
  // Every message the owner's observers hear; after each indexed-value report, whether the
  // watched object is a child at that moment.
  void Watch(CZTObject* lvWatched) {
    KeltorPtr<TRecorder> lvRecorder = Recorder("owner");
    lvRecorder->m_fnOnMessage = [this, lvWatched](const CKeltorMessage& rMsg) {
      if (auto* p = KeltorMessageCast<CKMsg_IndexedValueSet>(&rMsg))
        m_journal.back() = "owner: set " + std::to_string(p->GetIndex()) + " " + ObjText(p->GetOldValue()) + "->" +
                           ObjText(p->GetNewValue());
      if (KeltorMessageCast<CKMsg_IndexedValueAdded>(&rMsg) || KeltorMessageCast<CKMsg_IndexedValueRemoved>(&rMsg) ||
          KeltorMessageCast<CKMsg_IndexedValueSet>(&rMsg))
        m_journal.push_back(std::string("  watched is ") + (lvWatched->HasParent() ? "a child" : "no child"));
    };
    m_lvOwner->StartSendingMessagesTo(lvRecorder.get());
  }

  CKVObjectDef* m_lvDef = nullptr;
  KeltorPtr<TThing> m_lvOwner;
};

// ---- Parent links and their order against the reports.

TEST_F(IndexedSetForPropertyTest, AnAddedChildIsLinkedBeforeTheAddedReportAndUnlinkedAfterTheRemovedOne) {
  KeltorPtr<TThing> lvKid = Child();
  Watch(lvKid.get());
  ASSERT_EQ(Slot("kids")->AddIndexedValue(Child().get()), 0);
  m_journal.clear();
  ASSERT_EQ(Slot("kids")->AddIndexedValue(lvKid.get()), 1);
  const CZTObjectParent& rLink = lvKid->GetParentInfo();
  EXPECT_EQ(rLink.lvParent, m_lvOwner.get());
  EXPECT_EQ(rLink.lvPropDef.get(), Slot("kids")->GetPropDef());
  EXPECT_EQ(rLink.nIndex, 1);
  EXPECT_EQ(m_journal, (Journal{"owner: child added #1", "owner: added 1 #1", "  watched is a child",
                                "owner: size 1->2", "owner: length 1->2"}));
  m_journal.clear();
  ASSERT_TRUE(Slot("kids")->RemoveIndexedValue(1));
  EXPECT_EQ(m_journal, (Journal{"owner: removed 1 #1", "  watched is a child", "owner: size 2->1",
                                "owner: length 2->1", "owner: child removed #1"}));
  EXPECT_FALSE(lvKid->HasParent());
}

TEST_F(IndexedSetForPropertyTest, SettingAnIndexLinksTheNewChildBeforeTheReportAndUnlinksTheOldAfter) {
  KeltorPtr<TThing> lvOld = Child();
  KeltorPtr<TThing> lvNew = Child();
  ASSERT_EQ(Slot("kids")->AddIndexedValue(lvOld.get()), 0);
  Watch(lvOld.get());
  ASSERT_TRUE(Slot("kids")->SetIndexedValue(0, lvNew.get()));
  EXPECT_EQ(m_journal, (Journal{"owner: child added #2", "owner: set 0 #1->#2", "  watched is a child",
                                "owner: child removed #1"}));
  EXPECT_FALSE(lvOld->HasParent());
  EXPECT_TRUE(lvNew->IsChildAt(Slot("kids"), 0));
  // The same object again changes nothing and reports nothing.
  m_journal.clear();
  ASSERT_TRUE(Slot("kids")->SetIndexedValue(0, lvNew.get()));
  EXPECT_EQ(m_journal, Journal{});
}

TEST_F(IndexedSetForPropertyTest, ObjectsWithAParentAndTopLevelObjectsAreStoredAsReferences) {
  KeltorPtr<TThing> lvOther = Make(m_lvDef);
  KeltorPtr<TThing> lvTheirs = Child();
  KeltorPtr<TThing> lvRoot = Child();
  lvRoot->SetIsRoot();
  ASSERT_EQ(lvOther->GetProperty(Name("kids").get())->AddIndexedValue(lvTheirs.get()), 0);
  ASSERT_EQ(Slot("kids")->AddIndexedValue(lvTheirs.get()), 0);
  ASSERT_EQ(Slot("kids")->AddIndexedValue(lvRoot.get()), 1);
  EXPECT_FALSE(lvRoot->HasParent());
  ASSERT_TRUE(Slot("kids")->RemoveIndexedValue(0));
  EXPECT_TRUE(lvTheirs->IsChildAt(lvOther->GetProperty(Name("kids").get()), 0));
  // A property that does not store children only refers to its objects.
  KeltorPtr<TThing> lvRef = Child();
  ASSERT_EQ(Slot("refs")->AddIndexedValue(lvRef.get()), 0);
  EXPECT_FALSE(lvRef->HasParent());
}

// ---- Restriction and conversion.

TEST_F(IndexedSetForPropertyTest, AValueOutsideTheRestrictionIsRefusedByEveryWayIn) {
  PropData* pSlot = Slot("capped");
  ASSERT_EQ(pSlot->AddIndexedValue(TRanged::Create(Pool(), 10).get()), 0);
  const int32_t nReserved = pSlot->ReserveIndex();
  ASSERT_EQ(nReserved, 1);
  m_lvOwner->StartSendingMessagesTo(Recorder("owner").get());
  m_journal.clear();
  KeltorPtr<TRanged> lvTooBig = TRanged::Create(Pool(), 11);
  LogCapture capture;
  EXPECT_EQ(pSlot->AddIndexedValue(lvTooBig.get()), -1);
  EXPECT_FALSE(pSlot->SetIndexedValue(0, lvTooBig.get()));
  EXPECT_FALSE(pSlot->FillReservedIndex(nReserved, lvTooBig.get()));
  EXPECT_EQ(m_journal, Journal{});
  EXPECT_EQ(pSlot->GetSize(), 1);
  EXPECT_EQ(ObjText(pSlot->GetIndexedValue(0).get()), "[ranged 10]");
  // The refused fill leaves its index reserved: a fitting value fills it later.
  EXPECT_FALSE(pSlot->IsValidIndex(nReserved));
  EXPECT_TRUE(pSlot->FillReservedIndex(nReserved, TRanged::Create(Pool(), 3).get()));
  EXPECT_EQ(ObjText(pSlot->GetIndexedValue(nReserved).get()), "[ranged 3]");
  const std::string strRefusal = std::string("ERROR IN [IndexedSetForProperty with 1 values] (lvRestrictedValue): ") +
                                 Pool()->GetNotImplemented()->ToSafeDebugCStr();
  EXPECT_TRUE(capture.Contains(strRefusal)) << ::testing::PrintToString(capture.Texts());
}

TEST_F(IndexedSetForPropertyTest, ValuesAreStoredAndReportedConvertedAndNullUnconverted) {
  Slot("floats")->StartSendingMessagesTo(Recorder("floats").get());
  ASSERT_EQ(Slot("floats")->AddIndexedValue(Int(2).get()), 0);
  KeltorPtr<CKeltorValue> lvStored = Slot("floats")->GetIndexedValue(0);
  ASSERT_NE(KeltorCast<CKVFloat>(lvStored.get()), nullptr);
  EXPECT_EQ(KeltorCast<CKVFloat>(lvStored.get())->GetValue(), 2.0f);
  ASSERT_FALSE(m_journal.empty());
  EXPECT_EQ(m_journal[0], "floats: added 0 " + ObjText(lvStored.get()));
  ASSERT_EQ(Slot("floats")->AddIndexedValue(Pool()->GetNull()), 1);
  EXPECT_EQ(Slot("floats")->GetIndexedValue(1).get(), Pool()->GetNull());
  // No conversion at all: refused with the reason.
  KeltorPtr<TThing> lvThing = Child();
  LogCapture capture;
  EXPECT_EQ(Slot("nums")->AddIndexedValue(lvThing.get()), -1);
  EXPECT_TRUE(capture.Contains(std::string(lvThing->ToSafeDebugCStr()) + " cannot be converted to an instance of " +
                               Pool()->GetRegisteredType<CKVInt>()->ToSafeDebugCStr() +
                               " in [IndexedSetForProperty with 0 values]"))
      << ::testing::PrintToString(capture.Texts());
}

// ---- From-definition marks.

TEST_F(IndexedSetForPropertyTest, PopulatingFromTheDefinitionMarksTheNewIndicesUntilTheyChange) {
  KeltorPtr<CKVIndexedSet> lvDefaults = CKVIndexedSet::Create(Pool());
  lvDefaults->AddIndexedValueImpl(Int(4).get());
  lvDefaults->AddIndexedValueImpl(Int(5).get());
  PropData* pSlot = Slot("nums");
  ASSERT_EQ(pSlot->AddIndexedValue(Int(1).get()), 0);
  ASSERT_TRUE(pSlot->PopulateValue(0, lvDefaults.get()));
  ASSERT_TRUE(pSlot->PopulateValue(1, lvDefaults.get()));
  ASSERT_TRUE(pSlot->PopulateValue(0, Int(6).get()));
  EXPECT_EQ(pSlot->GetSize(), 6);
  const bool arrExpected[] = {false, true, true, false, false, true};
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(pSlot->IsFromDef(i), arrExpected[i]) << i;
  EXPECT_EQ(ObjText(pSlot->GetIndexedValue(2).get()), "5");
  // Setting, removing or unfilling an index forgets its mark; a new value there is not marked.
  ASSERT_TRUE(pSlot->SetIndexedValue(1, Int(9).get()));
  ASSERT_TRUE(pSlot->UnfillReservedIndex(2));
  ASSERT_TRUE(pSlot->FillReservedIndex(2, Int(8).get()));
  ASSERT_TRUE(pSlot->RemoveIndexedValue(5));
  ASSERT_EQ(pSlot->AddIndexedValue(Int(7).get()), 5);
  for (int32_t i = 0; i < 6; ++i) EXPECT_FALSE(pSlot->IsFromDef(i)) << i;
  // An empty input adds nothing and succeeds.
  EXPECT_TRUE(pSlot->PopulateValue(0, CKVIndexedSet::Create(Pool()).get()));
  EXPECT_EQ(pSlot->GetSize(), 6);
}

TEST_F(IndexedSetForPropertyTest, MarksAreReadOnlyAtValidIndicesAndForgottenTogether) {
  CKVIndexedSetForProperty* lvSet = Set("nums");
  ASSERT_TRUE(Slot("nums")->PopulateValue(0, Int(1).get()));
  ASSERT_TRUE(Slot("nums")->PopulateValue(0, Int(2).get()));
  LogCapture capture;
  EXPECT_FALSE(lvSet->IsFromDef(7));
  EXPECT_FALSE(lvSet->MarkFromDef(-1));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{
                                 "IsValidIndexImpl(nIndex) is false in [IndexedSetForProperty with 2 values]",
                                 "IsValidIndexImpl(nIndex) is false in [IndexedSetForProperty with 2 values]"}));
  // A property whose query is taken away keeps its values but none of them counts as a default.
  ASSERT_TRUE(Slot("nums")->ClearProperty());
  EXPECT_FALSE(lvSet->IsFromDef(0));
  EXPECT_FALSE(lvSet->IsFromDef(1));
  EXPECT_EQ(lvSet->GetSizeImpl(), 2);
  // Marks past one word of bits.
  for (int32_t i = 0; i < 40; ++i) ASSERT_TRUE(Slot("nums")->PopulateValue(i % 2, Int(i).get()));
  EXPECT_TRUE(lvSet->IsFromDef(2));
  EXPECT_FALSE(lvSet->IsFromDef(3));
  EXPECT_TRUE(lvSet->IsFromDef(40));
  EXPECT_FALSE(lvSet->IsFromDef(41));
}

// ---- Clearing, detaching and the reports through the slot.

TEST_F(IndexedSetForPropertyTest, ClearingIsRefusedWhileAQueryFillsThePropertyAndElseLetsEveryChildGo) {
  KeltorPtr<TThing> lvA = Child();
  KeltorPtr<TThing> lvB = Child();
  PropData* pSlot = Slot("kids");
  ASSERT_EQ(pSlot->AddIndexedValue(lvA.get()), 0);
  ASSERT_EQ(pSlot->AddIndexedValue(lvB.get()), 1);
  ASSERT_TRUE(pSlot->AttachQueryTarget(Target()));
  {
    LogCapture capture;
    EXPECT_FALSE(pSlot->Clear());
    EXPECT_TRUE(capture.Contains("Tried to clear property that was being filled in by a query:"));
  }
  EXPECT_EQ(pSlot->GetSize(), 2);
  EXPECT_TRUE(lvA->HasParent());
  ASSERT_TRUE(pSlot->ClearProperty());
  m_lvOwner->StartSendingMessagesTo(Recorder("owner").get());
  m_journal.clear();
  ASSERT_TRUE(pSlot->Clear());
  EXPECT_EQ(m_journal, (Journal{"owner: removed 0 #1", "owner: size 2->1", "owner: child removed #1",
                                "owner: removed 1 #2", "owner: size 1->0", "owner: length 2->0",
                                "owner: child removed #2", "owner: size 2->0", "owner: length 2->0"}));
  EXPECT_FALSE(lvA->HasParent());
  EXPECT_FALSE(lvB->HasParent());
}

TEST_F(IndexedSetForPropertyTest, ReportsNameTheOwnerAndThePropertyAndListenersOfTheSetAreTheSlots) {
  CKVIndexedSetForProperty* lvSet = Set("nums");
  EXPECT_EQ(lvSet->GetDispatcher(), Slot("nums"));
  KeltorPtr<TRecorder> lvRecorder = Recorder("set");
  std::vector<std::string> vecSeen;
  lvRecorder->m_fnOnMessage = [&](const CKeltorMessage& rMsg) {
    if (auto* p = KeltorMessageCast<CKMsg_IndexedValueAdded>(&rMsg))
      vecSeen.push_back(std::string(p->GetSender() == m_lvOwner.get() ? "owner" : "other") + " " +
                        p->GetPropertyName()->GetChars());
  };
  lvSet->GetDispatcher()->StartSendingMessagesTo(lvRecorder.get());
  ASSERT_EQ(Slot("nums")->AddIndexedValue(Int(3).get()), 0);
  EXPECT_EQ(vecSeen, (std::vector<std::string>{"owner nums"}));
  // The set's dispatcher part answers for the slot and never keeps targets of its own.
  CDispatcher* pSetPart = lvSet;
  EXPECT_TRUE(pSetPart->GetTargetList().IsEmpty());
  EXPECT_TRUE(pSetPart->HasMsgTargets());
  EXPECT_EQ(pSetPart->GetOwner(), m_lvOwner.get());
}

TEST_F(IndexedSetForPropertyTest, DetachingFromTheOwnerLetsTheChildrenGoKeepsTheValuesAndEndsTheSlotsPart) {
  KeltorPtr<TThing> lvA = Child();
  ASSERT_EQ(Slot("kids")->AddIndexedValue(lvA.get()), 0);
  KeltorPtr<CKVIndexedSetForProperty> lvSet(Set("kids"));
  m_lvOwner->StartSendingMessagesTo(Recorder("owner").get());
  m_journal.clear();
  ASSERT_TRUE(lvSet->DetachFromOwner());
  EXPECT_FALSE(lvA->HasParent());
  EXPECT_EQ(lvSet->GetSizeImpl(), 1);
  EXPECT_EQ(lvSet->GetPropData(), nullptr);
  EXPECT_EQ(m_journal, Journal{"owner: child removed #1"});
  LogCapture capture;
  EXPECT_FALSE(lvSet->SetIndexedValueImpl(0, Int(1).get()));
  EXPECT_FALSE(static_cast<CDispatcher*>(lvSet.get())->HasMsgTargets());
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{
                                 "m_pPropData is NULL in [IndexedSetForProperty with 1 values]",
                                 "m_pPropData is NULL in [IndexedSetForProperty with 1 values]"}));
}

// ---- Taking back what nobody heard of.

TEST_F(IndexedSetForPropertyTest, AnAddThatFailsAfterStoringTakesTheValueBackOut) {
  // A child that cannot be attached: the owner's observer refuses to hear of it.
  ASSERT_TRUE(Pool()->RegisterType(TChildRefuser::GetStaticTypeData(), nullptr));
  KeltorPtr<TChildRefuser> lvRefuser = Pool()->CreateValue<TChildRefuser>();
  m_lvOwner->StartSendingMessagesTo(lvRefuser.get());
  m_lvOwner->StartSendingMessagesTo(Recorder("owner").get());
  KeltorPtr<TThing> lvKid = Child();
  LogCapture capture;
  EXPECT_EQ(Slot("kids")->AddIndexedValue(lvKid.get()), -1);
  EXPECT_EQ(Slot("kids")->GetSize(), 0);
  EXPECT_EQ(Slot("kids")->GetIndexUpperBound(), 0);
  EXPECT_FALSE(lvKid->HasParent());
  for (const std::string& str : m_journal) EXPECT_EQ(str.find("owner: added"), std::string::npos) << str;
  EXPECT_TRUE(capture.Contains("Call AttachChild(lvNewObject, nIndex) failed in [IndexedSetForProperty with 1 values]"))
      << ::testing::PrintToString(capture.Texts());
  // The same refusal on a set or a fill stores nothing and leaves no link behind.
  const int32_t nReserved = Slot("kids")->ReserveIndex();
  EXPECT_FALSE(Slot("kids")->FillReservedIndex(nReserved, lvKid.get()));
  EXPECT_FALSE(Slot("kids")->SetIndexedValue(3, lvKid.get()));
  EXPECT_FALSE(lvKid->HasParent());
  EXPECT_EQ(Slot("kids")->GetSize(), 0);
  m_lvOwner->StopSendingMessagesTo(lvRefuser.get());
  Pool()->UnregisterType(TChildRefuser::GetStaticTypeData(), nullptr);

  // Without its slot the set stores nothing, not even the null value it need not restrict.
  KeltorPtr<CKVIndexedSetForProperty> lvSet(Set("nums"));
  ASSERT_TRUE(lvSet->DetachFromOwner());
  EXPECT_EQ(lvSet->AddIndexedValueImpl(Pool()->GetNull()), -1);
  EXPECT_EQ(lvSet->GetSizeImpl(), 0);
  EXPECT_EQ(lvSet->GetIndexUpperBoundImpl(), 0);
}

TEST_F(IndexedSetForPropertyTest, AChildForAnIndexTheSetRefusesIsNotLeftLinked) {
  KeltorPtr<TThing> lvKid = Child();
  PropData* pSlot = Slot("kids");
  ASSERT_EQ(pSlot->AddIndexedValue(Child().get()), 0);
  ASSERT_EQ(pSlot->AddIndexedValue(Child().get()), 1);
  ASSERT_TRUE(pSlot->RemoveIndexedValue(0));  // index 0 is free, not reserved
  LogCapture capture;
  EXPECT_FALSE(pSlot->FillReservedIndex(0, lvKid.get()));
  EXPECT_FALSE(pSlot->SetIndexedValue(-1, lvKid.get()));
  EXPECT_FALSE(lvKid->HasParent());
  EXPECT_FALSE(pSlot->IsValidIndex(0));
}

// ---- The script method "remove".

TEST_F(IndexedSetForPropertyTest, ScriptRemoveTakesOnlyTheLowestEqualValue) {
  PropData* pSlot = Slot("nums");
  for (int32_t n : {1, 2, 1}) ASSERT_GE(pSlot->AddIndexedValue(Int(n).get()), 0);
  auto Remove = [&](std::vector<KeltorPtr<CKeltorValue>> vecArgs) {
    CKeltorArray arrArgs(Pool(), static_cast<int32_t>(vecArgs.size()));
    for (std::size_t i = 0; i < vecArgs.size(); ++i) arrArgs[static_cast<int32_t>(i)] = vecArgs[i];
    KeltorPtr<CKeltorValue> lvMethod = Set("nums")->GetInstancePropValue(Pool()->GetPropName("remove").get());
    return ObjText(keltor::Call(lvMethod.get(), nullptr, nullptr, arrArgs).get());
  };
  EXPECT_EQ(Remove({Int(1)}), "true");
  EXPECT_FALSE(pSlot->IsValidIndex(0));
  EXPECT_TRUE(pSlot->IsValidIndex(2));
  EXPECT_EQ(Remove({Int(7)}), "false");
  EXPECT_EQ(pSlot->GetSize(), 2);
  LogCapture quiet;
  EXPECT_NE(Remove({}).find("Got 0 args when expecting exactly 1"), std::string::npos);
  EXPECT_EQ(pSlot->GetSize(), 2);
}

}  // namespace
}  // namespace zt::test
