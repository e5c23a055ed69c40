// Property slots: their start from the definition, storing a value (conversion, restriction,
// equality, change messages and their order), children in a slot, query feeds, population,
// clearing, text forms and the storage of variable properties.
#include "virizorave/objects/PropData.h"

#include <gtest/gtest.h>

#include "virizorave/containers/CKVIndexedSetForProperty.h"
#include "virizorave/containers/CKVMap.h"
#include "virizorave/objects/CClassExpectations.h"
#include "virizorave/tests/objects/ObjectTestSupport.h"

namespace zt::test {
namespace {

class PropDataTest : public ExpectationFixture {
 protected:
  void SetUp() override {
    ExpectationFixture::SetUp();
    m_lvDef = Def("Thing", {{"i"},
                            {"f", "float"},
                            {"any", std::nullopt},
                            {"child", "Object", false, true},
                            {"kids", "Object", true, true},
                            {"capped", "testRanged", false, false, "10"},
                            {"ref", "Object"}});
  }
  PropData* Slot(CZTObject* lvObject, const char* szName) { return lvObject->GetProperty(Name(szName).get()); }

  CKVObjectDef* m_lvDef = nullptr;
};

TEST_F(PropDataTest, InitGivesEachKindOfPropertyItsStart) {
  KeltorPtr<TThing> lvThing = Make(m_lvDef);
  struct Case {
    const char* szName;
    uint8_t nFlags;
    std::string strValue;
  };
  const Case arrCases[] = {
      {"i", PropData::FLAG_FROM_DEF, "0"},
      {"any", PropData::FLAG_FROM_DEF, "null"},
      {"child", PropData::FLAG_FROM_DEF | PropData::FLAG_STORES_CHILDREN, "null"},
      {"kids", PropData::FLAG_VARIABLE | PropData::FLAG_STORES_CHILDREN, "[IndexedSetForProperty with 0 values]"},
      {"capped", PropData::FLAG_FROM_DEF | PropData::FLAG_RESTRICTED, "[ranged 0]"},
  };
  for (const Case& c : arrCases) {
    PropData* pSlot = Slot(lvThing.get(), c.szName);
    ASSERT_NE(pSlot, nullptr) << c.szName;
    EXPECT_EQ(pSlot->GetFlags(), c.nFlags) << c.szName;
    EXPECT_EQ(ObjText(pSlot->GetValue()), c.strValue) << c.szName;
  }
  PropData* pKids = Slot(lvThing.get(), "kids");
  EXPECT_EQ(pKids->GetSize(), 0);
  EXPECT_EQ(Slot(lvThing.get(), "i")->GetSize(), 1);
  LogCapture capture;
  EXPECT_FALSE(pKids->SetValue(Int(1).get()));
  EXPECT_TRUE(
      capture.Contains("Tried to set value to [int 1] in property [PropData for Thing#0, property 'kids'] "
                       "that only holds variable storages."));
  EXPECT_FALSE(pKids->MarkFromDef());
}

TEST_F(PropDataTest, DebugStringNamesOwnerAndProperty) {
  KeltorPtr<TThing> lvThing = Make(m_lvDef);
  CZTString str;
  EXPECT_STREQ(Slot(lvThing.get(), "f")->GetDebugString(str).c_str(), "[PropData for Thing#0, property 'f']");
  EXPECT_STREQ(PropData::GetDebugString(nullptr, str).c_str(), "[PropData (null)]");
  PropData loose;
  EXPECT_EQ(std::string(loose.GetDebugString(str).c_str()).rfind("[PropData 0x", 0), 0u);
}

TEST_F(PropDataTest, OwnersObserversHearAChangeBeforeTheSlotsOwn) {
  KeltorPtr<TThing> lvThing = Make(m_lvDef);
  PropData* pSlot = Slot(lvThing.get(), "i");
  pSlot->StartSendingMessagesTo(Recorder("slot").get());
  EXPECT_TRUE(Slot(lvThing.get(), "f")->HasMsgTargets() == false);
  lvThing->StartSendingMessagesTo(Recorder("owner").get());
  // A slot with no targets of its own still has its owner's.
  EXPECT_TRUE(Slot(lvThing.get(), "f")->HasMsgTargets());

  ASSERT_TRUE(pSlot->SetValue(Int(7).get()));
  EXPECT_EQ(m_journal, (Journal{"owner: i 0->7", "slot: i 0->7"}));
  EXPECT_FALSE(pSlot->IsFromDef());
  m_journal.clear();
  // The same value again, and an int 1 into a float slot holding 1.0: converted, equal, silent.
  ASSERT_TRUE(pSlot->SetValue(Int(7).get()));
  PropData* pFloat = Slot(lvThing.get(), "f");
  ASSERT_TRUE(pFloat->SetValue(CKVFloat::Create(Pool(), 1.0f).get()));
  m_journal.clear();
  ASSERT_TRUE(pFloat->SetValue(Int(1).get()));
  EXPECT_EQ(m_journal, Journal{});
  ASSERT_TRUE(pFloat->SetValue(Int(2).get()));
  ASSERT_NE(KeltorCast<CKVFloat>(pFloat->GetValue()), nullptr);
  EXPECT_EQ(KeltorCast<CKVFloat>(pFloat->GetValue())->GetValue(), 2.0f);
  m_journal.clear();
  // Null is stored unconverted into a typed slot, and announced once.
  ASSERT_TRUE(pSlot->SetValue(Pool()->GetNull()));
  ASSERT_TRUE(pSlot->SetValue(Pool()->GetNull()));
  EXPECT_EQ(m_journal, (Journal{"owner: i 7->null", "slot: i 7->null"}));
  EXPECT_TRUE(pSlot->IsValueNull());
}

TEST_F(PropDataTest, AValueThatCannotBeConvertedIsRefusedAndLogged) {
  KeltorPtr<TThing> lvThing = Make(m_lvDef);
  PropData* pSlot = Slot(lvThing.get(), "i");
  KeltorPtr<CKVMap> lvMap = CKVMap::Create(Pool());
  LogCapture capture;
  EXPECT_FALSE(pSlot->SetValue(lvMap.get()));
  EXPECT_EQ(ObjText(pSlot->GetValue()), "0");
  bool bFound = false;
  for (const LogRecord& rRecord : capture.Records()) {
    if (rRecord.strText.find("cannot be converted to an instance of") == std::string::npos) continue;
    bFound = true;
    EXPECT_EQ(rRecord.strSource, "Virizorave");
    EXPECT_EQ(rRecord.nLevel, 1);
    EXPECT_EQ(rRecord.strText, std::string(lvMap->ToSafeDebugCStr()) + " cannot be converted to an instance of " +
                                   Pool()->GetRegisteredType<CKVInt>()->ToSafeDebugCStr() +
                                   " in [PropData for Thing#0, property 'i']");
  }
  EXPECT_TRUE(bFound) << ::testing::PrintToString(capture.Texts());
}

TEST_F(PropDataTest, AValueOutsideTheRestrictionIsRefusedWithAWarning) {
  KeltorPtr<TThing> lvThing = Make(m_lvDef);
  PropData* pSlot = Slot(lvThing.get(), "capped");
  lvThing->StartSendingMessagesTo(Recorder("owner").get());
  ASSERT_TRUE(pSlot->SetValue(TRanged::Create(Pool(), 10).get()));
  m_journal.clear();
  LogCapture capture;
  EXPECT_TRUE(pSlot->RestrictValue(TRanged::Create(Pool(), 11).get())->IsNotImplemented());
  // Refused, not reported as stored.
  EXPECT_FALSE(pSlot->SetValue(TRanged::Create(Pool(), 11).get()));
  EXPECT_EQ(ObjText(pSlot->GetValue()), "[ranged 10]");
  EXPECT_EQ(m_journal, Journal{});
  ASSERT_EQ(capture.Records().size(), 1u);
  EXPECT_EQ(capture.Records()[0].strSource, "Virizorave");
  EXPECT_EQ(capture.Records()[0].nLevel, 4);
  EXPECT_EQ(capture.Records()[0].strText,
            "[ranged 11] doesn't meet the restriction of [PropData for Thing#0, property 'capped']");
}

TEST_F(PropDataTest, ReplacingAChildAttachesTheNewOneBeforeTheMessageAndDetachesTheOldAfter) {
  KeltorPtr<TThing> lvThing = Make(m_lvDef);
  KeltorPtr<TThing> lvOld = Make(m_lvDef);
  KeltorPtr<TThing> lvNew = Make(m_lvDef);
  PropData* pSlot = Slot(lvThing.get(), "child");
  ASSERT_TRUE(pSlot->SetValue(lvOld.get()));
  EXPECT_TRUE(lvOld->IsChildAt(pSlot, -1));
  KeltorPtr<TRecorder> lvRecorder = Recorder("owner");
  lvRecorder->m_fnOnMessage = [&](const CKeltorMessage& rMsg) {
    if (KeltorMessageCast<CKMsg_PropValueChanged>(&rMsg))
      m_journal.push_back(std::string("during: old child ") + (lvOld->HasParent() ? "yes" : "no") + ", new child " +
                          (lvNew->HasParent() ? "yes" : "no"));
  };
  lvThing->StartSendingMessagesTo(lvRecorder.get());
  ASSERT_TRUE(pSlot->SetValue(lvNew.get()));
  EXPECT_EQ(m_journal, (Journal{"owner: child added #2", "owner: child #1->#2", "during: old child yes, new child yes",
                                "owner: child removed #1"}));
  EXPECT_FALSE(lvOld->HasParent());
  EXPECT_TRUE(lvNew->IsChildAt(pSlot, -1));
}

TEST_F(PropDataTest, AnObjectWithAParentOrARootIsStoredAsAReference) {
  KeltorPtr<TThing> lvOwner = Make(m_lvDef);
  KeltorPtr<TThing> lvOther = Make(m_lvDef);
  KeltorPtr<TThing> lvChild = Make(m_lvDef);
  KeltorPtr<TThing> lvRoot = Make(m_lvDef);
  lvRoot->SetIsRoot();
  ASSERT_TRUE(Slot(lvOwner.get(), "child")->SetValue(lvChild.get()));
  ASSERT_TRUE(Slot(lvOther.get(), "child")->SetValue(lvChild.get()));
  ASSERT_TRUE(Slot(lvOther.get(), "ref")->SetValue(lvRoot.get()));
  ASSERT_TRUE(Slot(lvOwner.get(), "kids")->AddIndexedValue(lvRoot.get()) >= 0);
  EXPECT_TRUE(lvChild->IsChildAt(Slot(lvOwner.get(), "child"), -1));
  EXPECT_FALSE(lvRoot->HasParent());
  std::vector<CZTObject*> listChildren;
  ASSERT_TRUE(lvOther->GetChildObjects(listChildren));
  EXPECT_TRUE(listChildren.empty());
  // Clearing the other slot leaves the child with its first parent.
  ASSERT_TRUE(Slot(lvOther.get(), "child")->Clear());
  EXPECT_TRUE(lvChild->IsChildAt(Slot(lvOwner.get(), "child"), -1));
}

TEST_F(PropDataTest, QueryFedSlotsClearOnlyThroughTheirFeed) {
  KeltorPtr<TThing> lvThing = Make(m_lvDef);
  PropData* pSlot = Slot(lvThing.get(), "i");
  ASSERT_TRUE(pSlot->AttachQueryTarget(Target()));
  ASSERT_TRUE(pSlot->StartUpdatingQuery());
  EXPECT_TRUE(pSlot->IsQueryUpdating());
  // A result written by the feed keeps the from-definition mark.
  ASSERT_TRUE(pSlot->SetValue(Int(3).get()));
  EXPECT_TRUE(pSlot->IsFromDef());
  LogCapture capture;
  EXPECT_FALSE(pSlot->Clear());
  EXPECT_TRUE(capture.Contains("Tried to clear property that was being filled in by a query:"));
  m_journal.clear();
  ASSERT_TRUE(pSlot->ClearQuery());
  EXPECT_EQ(m_journal, Journal{"stop query"});
  EXPECT_EQ(pSlot->GetQueryTarget(), nullptr);
  EXPECT_EQ(ObjText(pSlot->GetValue()), "3");
  EXPECT_FALSE(pSlot->IsFromDef());
  ASSERT_TRUE(pSlot->Clear());
  EXPECT_TRUE(pSlot->IsValueNull());

  // ClearProperty without a feed only changes the mark.
  ASSERT_TRUE(pSlot->PopulateValue(0, Int(4).get()));
  EXPECT_TRUE(pSlot->IsFromDef());
  ASSERT_TRUE(pSlot->ClearProperty());
  EXPECT_FALSE(pSlot->IsFromDef());
  EXPECT_EQ(ObjText(pSlot->GetValue()), "4");

  // A feed that will not stop stays the feed.
  KeltorPtr<TQueryTarget> lvStuck = Target();
  ASSERT_TRUE(pSlot->AttachQueryTarget(lvStuck));
  ASSERT_TRUE(pSlot->StartUpdatingQuery());
  lvStuck->m_bStopAnswer = false;
  EXPECT_FALSE(pSlot->ClearProperty());
  EXPECT_EQ(pSlot->GetQueryTarget(), lvStuck.get());
  EXPECT_EQ(lvStuck->GetPropData(), pSlot);
  lvStuck->m_bStopAnswer = true;
  EXPECT_TRUE(pSlot->ClearProperty());
  EXPECT_EQ(lvStuck->GetPropData(), nullptr);
}

TEST_F(PropDataTest, PopulatingMarksOnlyDefinitionValues) {
  KeltorPtr<TThing> lvThing = Make(m_lvDef);
  PropData* pSlot = Slot(lvThing.get(), "i");
  for (int32_t eOrigin : {0, 1, 0}) {
    ASSERT_TRUE(pSlot->PopulateValue(eOrigin, Int(eOrigin + 5).get()));
    EXPECT_EQ(pSlot->IsFromDef(), eOrigin == 0) << eOrigin;
  }
  PropData* pKids = Slot(lvThing.get(), "kids");
  KeltorPtr<TThing> lvA = Make(m_lvDef);
  KeltorPtr<TThing> lvB = Make(m_lvDef);
  ASSERT_TRUE(pKids->PopulateValue(0, lvA.get()));
  ASSERT_TRUE(pKids->PopulateValue(1, lvB.get()));
  EXPECT_TRUE(pKids->IsFromDef(0));
  EXPECT_FALSE(pKids->IsFromDef(1));
  EXPECT_TRUE(lvA->IsChildAt(pKids, 0));
  EXPECT_TRUE(lvB->IsChildAt(pKids, 1));
  ASSERT_TRUE(pKids->ClearProperty());
  EXPECT_FALSE(pKids->IsFromDef(0));
}

TEST_F(PropDataTest, ValuesAsText) {
  KeltorPtr<TThing> lvThing = Make(m_lvDef);
  PropData* pSlot = Slot(lvThing.get(), "i");
  ASSERT_TRUE(pSlot->SetValueAsString("42"));
  CZTString str;
  EXPECT_STREQ(pSlot->GetValueAsString(str).c_str(), "42");
  LogCapture capture;
  EXPECT_FALSE(Slot(lvThing.get(), "any")->SetValueAsString("42"));
  EXPECT_TRUE(capture.Contains("lvType is NULL"));
}

TEST_F(PropDataTest, VariableStorageKeepsChildrenAtTheirIndices) {
  KeltorPtr<TThing> lvThing = Make(m_lvDef);
  PropData* pKids = Slot(lvThing.get(), "kids");
  KeltorPtr<TThing> lvA = Make(m_lvDef);
  KeltorPtr<TThing> lvB = Make(m_lvDef);
  KeltorPtr<TThing> lvStranger = Make(m_lvDef);
  ASSERT_EQ(pKids->AddIndexedValue(lvA.get()), 0);
  ASSERT_EQ(pKids->AddIndexedValue(lvB.get()), 1);
  EXPECT_EQ(pKids->GetSize(), 2);
  EXPECT_TRUE(pKids->Contains(lvB.get()));
  EXPECT_EQ(pKids->GetIndex(lvB.get()), 1);
  EXPECT_TRUE(lvB->IsChildAt(pKids, 1));
  ASSERT_TRUE(pKids->RemoveObject(lvA.get()));
  EXPECT_FALSE(lvA->HasParent());
  EXPECT_FALSE(pKids->IsValidIndex(0));
  LogCapture capture;
  EXPECT_FALSE(pKids->RemoveObject(lvStranger.get()));
  EXPECT_TRUE(capture.Contains(std::string(lvStranger->ToSafeDebugCStr()) +
                               " wasn't in property [PropData for Thing#0, property 'kids']"));
  // A value that is not an object of the property's type is refused.
  EXPECT_EQ(pKids->AddIndexedValue(Int(3).get()), -1);
  // A single slot has no indices.
  EXPECT_EQ(Slot(lvThing.get(), "i")->AddIndexedValue(Int(3).get()), -1);
  // The storage's reports reach the owner's observers through the slot.
  lvThing->StartSendingMessagesTo(Recorder("owner").get());
  m_journal.clear();
  ASSERT_TRUE(pKids->SetIndexedValue(0, lvA.get()));
  ASSERT_FALSE(m_journal.empty());
  EXPECT_EQ(m_journal[0], "owner: child added #1");
  EXPECT_TRUE(lvA->IsChildAt(pKids, 0));
}

TEST_F(PropDataTest, VariableStorageReportsNameTheOwnerAndComeAfterTheChildIsAttached) {
  CClassSpecification spec(1, "CKin", "Kin");
  ASSERT_TRUE(spec.AddExpectedProperty(0, "kids", PT_OBJECT_CHILD, STORAGE_VARIABLE));
  CKVObjectDef* lvKinDef = DefOfClass("Kin", {{"kids", "Object", true, true}}, &spec);
  KeltorPtr<TThing> lvThing = Make(lvKinDef);
  KeltorPtr<TThing> lvA = Make(m_lvDef);
  PropData* pKids = Slot(lvThing.get(), "kids");
  KeltorPtr<TRecorder> lvOwnerRecorder = Recorder("owner");
  std::vector<bool> vecFromKids;
  lvOwnerRecorder->m_fnOnMessage = [&](const CKeltorMessage& rMsg) {
    if (KeltorMessageCast<CKMsg_IndexedValueAdded>(&rMsg) || KeltorMessageCast<CKMsg_IndexedValueRemoved>(&rMsg))
      vecFromKids.push_back(rMsg.IsFromProperty(lvThing.get(), &spec, 0) && rMsg.GetProperty() == pKids);
  };
  lvThing->StartSendingMessagesTo(lvOwnerRecorder.get());
  pKids->StartSendingMessagesTo(Recorder("kids").get());
  ASSERT_EQ(pKids->AddIndexedValue(lvA.get()), 0);
  EXPECT_EQ(m_journal, (Journal{"owner: child added #1", "owner: added 0 #1", "kids: added 0 #1", "owner: size 0->1",
                                "kids: size 0->1", "owner: length 0->1", "kids: length 0->1"}));
  m_journal.clear();
  ASSERT_TRUE(pKids->RemoveIndexedValue(0));
  EXPECT_EQ(m_journal, (Journal{"owner: removed 0 #1", "kids: removed 0 #1", "owner: size 1->0", "kids: size 1->0",
                                "owner: length 1->0", "kids: length 1->0", "owner: child removed #1"}));
  EXPECT_EQ(vecFromKids, (std::vector<bool>{true, true}));
  EXPECT_FALSE(lvA->HasParent());
}

TEST_F(PropDataTest, DetachingTheSlotsOfAReleasedOwnerFreesTheirChildren) {
  KeltorPtr<TThing> lvThing = Make(m_lvDef);
  KeltorPtr<TThing> lvSingle = Make(m_lvDef);
  KeltorPtr<TThing> lvMany = Make(m_lvDef);
  const int32_t nLiveSets = CKVIndexedSetForProperty::GetNumLiveSets();
  ASSERT_TRUE(Slot(lvThing.get(), "child")->SetValue(lvSingle.get()));
  ASSERT_GE(Slot(lvThing.get(), "kids")->AddIndexedValue(lvMany.get()), 0);
  lvThing = nullptr;
  EXPECT_FALSE(lvSingle->HasParent());
  EXPECT_FALSE(lvMany->HasParent());
  EXPECT_EQ(CKVIndexedSetForProperty::GetNumLiveSets(), nLiveSets - 1);
}

TEST_F(PropDataTest, StatisticsCountLiveSlotsAndStorages) {
  ScopedLogLevel level(g_LogSrc_Virizorave, 7);
  KeltorPtr<TThing> lvThing = Make(m_lvDef);
  LogCapture capture;
  PropData::DumpPropStats();
  const std::vector<std::string> vecTexts = capture.Texts();
  ASSERT_EQ(vecTexts.size(), 3u);
  EXPECT_EQ(vecTexts[0], "property stats:");
  const int32_t nSlots = PropData::GetNumLiveSlots();
  const int32_t nSize = static_cast<int32_t>(sizeof(PropData));
  EXPECT_EQ(vecTexts[1], "PropData: " + std::to_string(nSlots) + " x " + std::to_string(nSize) +
                             " bytes = " + std::to_string(nSlots * nSize));
  EXPECT_GE(nSlots, 7);
  EXPECT_EQ(vecTexts[2].rfind("VarExtras: ", 0), 0u);
}

TEST_F(PropDataTest, AQueryExpressionNeedsItsArguments) {
  KeltorPtr<TThing> lvThing = Make(m_lvDef);
  LogCapture capture;
  EXPECT_FALSE(Slot(lvThing.get(), "i")->AddQueryExpr(0, nullptr, Pool()->GetNull()));
  EXPECT_FALSE(Slot(lvThing.get(), "i")->AddQueryExpr(0, Pool()->GetNull(), nullptr));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Handed in NULL lvQueryExpr", "Handed in NULL lvVarNameSpace"}));
}

}  // namespace
}  // namespace zt::test
