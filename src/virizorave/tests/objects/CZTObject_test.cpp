// The object base: set-up from a definition, object IDs, the life cycle of a tree (queries, Init
// and Cleanup in their orders), zombies and release of a live object.
#include "virizorave/objects/CZTObject.h"

#include <gtest/gtest.h>

#include "virizorave/tests/objects/ObjectTestSupport.h"

namespace zt::test {
namespace {

using CZTObjectTest = ObjectFixture;

TEST_F(CZTObjectTest, SetupMakesOneInitialisedSlotPerPropertyAndAnEmptyDefinitionNone) {
  CKVObjectDef* lvDef = Def("Thing", {{"a"}, {"b", "float"}, {"c", std::nullopt}});
  KeltorPtr<TThing> lvThing = Make(lvDef);
  ASSERT_EQ(lvThing->GetNumProperties(), 3);
  EXPECT_EQ(lvThing->GetObjDef(), lvDef);
  EXPECT_STREQ(lvThing->GetTypeNameCStr(), "Thing");
  for (int32_t nID = 0; nID < 3; ++nID) {
    PropData* pSlot = lvThing->GetPropData(nID);
    ASSERT_NE(pSlot, nullptr);
    EXPECT_EQ(pSlot->GetOwnerObject(), lvThing.get());
    EXPECT_EQ(pSlot->GetPropertyID(), nID);
    EXPECT_TRUE(pSlot->IsFromDef());
  }
  EXPECT_EQ(lvThing->GetPropData(3), nullptr);
  EXPECT_EQ(lvThing->GetProperty(Name("b").get()), lvThing->GetPropData(1));

  KeltorPtr<TThing> lvEmpty = Make(Def("Empty", {}));
  EXPECT_EQ(lvEmpty->GetNumProperties(), 0);
  EXPECT_EQ(lvEmpty->GetPropData(0), nullptr);
  // With nothing to start, the recursions only walk the (absent) children.
  EXPECT_TRUE(lvEmpty->TopLevelInit());
  EXPECT_TRUE(lvEmpty->TopLevelCleanup());
  EXPECT_EQ(m_journal, (Journal{"init #1", "cleanup #1"}));
}

TEST_F(CZTObjectTest, SetupWithoutDefinitionChangesNothing) {
  KeltorPtr<TThing> lvThing = Pool()->CreateValue<TThing>();
  LogCapture capture;
  EXPECT_FALSE(lvThing->SetupInternals(4, nullptr, CModuleID(), nullptr, true));
  EXPECT_EQ(lvThing->GetObjectID(), -1);
  EXPECT_FALSE(lvThing->IsReplicant());
  ASSERT_EQ(capture.Records().size(), 1u);
  EXPECT_EQ(capture.Records()[0].strSource, "Keltor Verification");
  EXPECT_EQ(capture.Records()[0].strText,
            "Handed in NULL lvObjDef to [(null) id=-1 pool=" + std::to_string(Pool()->GetPoolIndex()) + "]");
}

TEST_F(CZTObjectTest, ASetupFailingHalfwayGivesBackTheSlotsAlreadyMade) {
  CKVObjectDef* lvDef = Def("Thing", {{"a"}, {"b", "testRanged"}, {"c"}});
  const int32_t nSlotsBefore = PropData::GetNumLiveSlots();
  KeltorPtr<TThing> lvThing = Pool()->CreateValue<TThing>();
  const int32_t nID = m_pOM->AddObject(lvThing.get());
  TRanged::s_bRefuseDefault = true;
  LogCapture capture;
  const bool bSetUp = lvThing->SetupInternals(nID, lvDef, CModuleID(), nullptr, false);
  TRanged::s_bRefuseDefault = false;
  EXPECT_FALSE(bSetUp);
  EXPECT_TRUE(capture.Contains("lvDefaultValue is NULL"));
  EXPECT_TRUE(capture.Contains("Call m_arrPropData[nPropertyID].Init(this, lvPropDef) failed in [Thing id=" +
                               std::to_string(nID) + " pool=" + std::to_string(Pool()->GetPoolIndex()) + "]"));
  EXPECT_EQ(PropData::GetNumLiveSlots(), nSlotsBefore);
  EXPECT_EQ(lvThing->GetPropData(0), nullptr);
  // The object manager drops it; its release finds nothing left to free.
  lvThing = nullptr;
  EXPECT_FALSE(m_pOM->IsValidObjectID(nID));
}

TEST_F(CZTObjectTest, ObjectIDsAreReusedOldestFirstAndRestartAtZero) {
  CKVObjectDef* lvDef = Def("Thing", {{"a"}});
  std::vector<KeltorPtr<TThing>> vecThings;
  for (int32_t i = 0; i < 10; ++i) vecThings.push_back(Make(lvDef));
  EXPECT_EQ(vecThings[0]->GetObjectID(), 0);
  EXPECT_EQ(vecThings[9]->GetObjectID(), 9);
  // The table holds no reference: the last one going frees the ID.
  vecThings[5] = nullptr;
  vecThings[3] = nullptr;
  EXPECT_FALSE(m_pOM->IsValidObjectID(5));
  const int32_t arrExpected[] = {5, 3, 10};
  for (int32_t nExpected : arrExpected) {
    vecThings.push_back(Make(lvDef));
    EXPECT_EQ(vecThings.back()->GetObjectID(), nExpected);
    EXPECT_EQ(m_pOM->GetObjectA(nExpected), vecThings.back().get());
  }
  vecThings.clear();
  EXPECT_EQ(Make(lvDef)->GetObjectID(), 0);
}

TEST_F(CZTObjectTest, TreeStartsBottomUpCleansUpTopDownAndRestarts) {
  CKVObjectDef* lvDef = Def("Node", {{"one", "Object", false, true}, {"many", "Object", true, true}, {"q"}});
  KeltorPtr<TThing> lvRoot = Make(lvDef);    // #0
  KeltorPtr<TThing> lvSingle = Make(lvDef);  // #1
  KeltorPtr<TThing> lvFirst = Make(lvDef);   // #2
  KeltorPtr<TThing> lvSecond = Make(lvDef);  // #3
  ASSERT_TRUE(lvRoot->GetPropData(0)->SetValue(lvSingle.get()));
  ASSERT_GE(lvRoot->GetPropData(1)->AddIndexedValue(lvFirst.get()), 0);
  ASSERT_GE(lvRoot->GetPropData(1)->AddIndexedValue(lvSecond.get()), 0);
  ASSERT_TRUE(lvRoot->GetPropData(2)->AttachQueryTarget(Target()));
  ASSERT_TRUE(lvSecond->GetPropData(2)->AttachQueryTarget(Target()));
  std::vector<CZTObject*> listChildren;
  ASSERT_TRUE(lvRoot->GetChildObjects(listChildren));
  EXPECT_EQ(listChildren, (std::vector<CZTObject*>{lvSingle.get(), lvFirst.get(), lvSecond.get()}));

  ASSERT_TRUE(lvRoot->TopLevelInit());
  // Every query of the tree runs before the first Init; children before their parent.
  EXPECT_EQ(m_journal, (Journal{"start query", "start query", "init #1", "init #2", "init #3", "init #0"}));
  for (TThing* lvThing : {lvRoot.get(), lvSingle.get(), lvFirst.get(), lvSecond.get()})
    EXPECT_EQ(lvThing->GetFlags(), CZTObject::FLAG_UPDATING | CZTObject::FLAG_INITIALIZED);

  m_journal.clear();
  ASSERT_TRUE(lvRoot->TopLevelCleanup());
  // The parent cleans up while its children are still initialised; queries stop last.
  EXPECT_EQ(m_journal, (Journal{"cleanup #0", "cleanup #1", "cleanup #2", "cleanup #3", "stop query", "stop query"}));
  for (TThing* lvThing : {lvRoot.get(), lvSingle.get(), lvFirst.get(), lvSecond.get()})
    EXPECT_EQ(lvThing->GetFlags(), 0u);

  m_journal.clear();
  ASSERT_TRUE(lvRoot->TopLevelInit());
  EXPECT_EQ(m_journal, (Journal{"start query", "start query", "init #1", "init #2", "init #3", "init #0"}));
  ASSERT_TRUE(lvRoot->TopLevelCleanup());
}

TEST_F(CZTObjectTest, StartingAnUpdatingObjectFailsAndChangesNothing) {
  KeltorPtr<TThing> lvThing = Make(Def("Thing", {{"a"}}));
  ASSERT_TRUE(lvThing->RecursiveStartUpdatingQueries());
  LogCapture capture;
  EXPECT_FALSE(lvThing->TopLevelInit());
  EXPECT_EQ(lvThing->GetFlags(), CZTObject::FLAG_UPDATING);
  EXPECT_EQ(m_journal, Journal{});
  EXPECT_TRUE(
      capture.Contains("!IsUpdating() is false in [Thing id=0 pool=" + std::to_string(Pool()->GetPoolIndex()) + "]"));
  EXPECT_TRUE(capture.Contains("Call RecursiveStartUpdatingQueries() failed in [Thing id=0 pool=" +
                               std::to_string(Pool()->GetPoolIndex()) + "]"));
}

TEST_F(CZTObjectTest, InitSkipsChildrenAlreadyInitialised) {
  CKVObjectDef* lvDef = Def("Node", {{"many", "Object", true, true}});
  KeltorPtr<TThing> lvRoot = Make(lvDef);
  KeltorPtr<TThing> lvChild = Make(lvDef);
  ASSERT_GE(lvRoot->GetPropData(0)->AddIndexedValue(lvChild.get()), 0);
  ASSERT_TRUE(lvRoot->RecursiveStartUpdatingQueries());
  ASSERT_TRUE(lvChild->RecursiveInit());
  ASSERT_TRUE(lvRoot->RecursiveInit());
  EXPECT_EQ(m_journal, (Journal{"init #1", "init #0"}));
  ASSERT_TRUE(lvRoot->TopLevelCleanup());
}

TEST_F(CZTObjectTest, AFailingChildQueryStopsTheStartAtThatChild) {
  CKVObjectDef* lvDef = Def("Node", {{"many", "Object", true, true}, {"q"}});
  KeltorPtr<TThing> lvRoot = Make(lvDef);
  KeltorPtr<TThing> lvGood = Make(lvDef);
  KeltorPtr<TThing> lvBad = Make(lvDef);
  KeltorPtr<TThing> lvLater = Make(lvDef);
  for (TThing* lvChild : {lvGood.get(), lvBad.get(), lvLater.get()})
    ASSERT_GE(lvRoot->GetPropData(0)->AddIndexedValue(lvChild), 0);
  KeltorPtr<TQueryTarget> lvTarget = Target();
  lvTarget->m_bStartAnswer = false;
  ASSERT_TRUE(lvBad->GetPropData(1)->AttachQueryTarget(lvTarget));
  LogCapture capture;
  EXPECT_FALSE(lvRoot->TopLevelInit());
  EXPECT_TRUE(lvGood->IsUpdating());
  // The failing child had already marked itself; nothing after it was reached.
  EXPECT_TRUE(lvBad->IsUpdating());
  EXPECT_FALSE(lvLater->IsUpdating());
  EXPECT_FALSE(lvRoot->IsUpdating());
  EXPECT_EQ(m_journal, Journal{"start query"});
  EXPECT_TRUE(
      capture.Contains("Failed to start updating query for [PropData for Node#2, property 'q'] property 1 in 2 Node"));
  EXPECT_TRUE(capture.Contains("Failed to start updating child object 2 Node in 0 Node"));
  // Nothing is rolled back: the reached objects are stopped one by one.
  lvTarget->m_bStartAnswer = true;
  EXPECT_TRUE(lvGood->RecursiveStopUpdatingQueries());
  EXPECT_TRUE(lvBad->RecursiveStopUpdatingQueries());
}

TEST_F(CZTObjectTest, AZombieIsAnnouncedOnceAndOnlyToObservers) {
  KeltorPtr<TThing> lvThing = Make(Def("Thing", {{"a"}}));
  KeltorPtr<TThing> lvQuiet = Make(lvThing->GetObjDef());
  lvThing->StartSendingMessagesTo(Recorder("obj").get());
  ASSERT_TRUE(lvThing->MarkAsZombie());
  LogCapture capture;
  EXPECT_FALSE(lvThing->MarkAsZombie());
  lvThing->SetIsZombie();
  EXPECT_TRUE(lvThing->IsZombie());
  EXPECT_EQ(m_journal, Journal{"obj: isZombie null->true"});
  EXPECT_TRUE(
      capture.Contains("!IsZombie() is false in [Thing id=0 pool=" + std::to_string(Pool()->GetPoolIndex()) + "]"));
  lvQuiet->SetIsZombie();
  EXPECT_EQ(lvQuiet->GetFlags(), CZTObject::FLAG_ZOMBIE);
}

TEST_F(CZTObjectTest, ReleasingALiveObjectWarnsAndStillFreesEverything) {
  CKVObjectDef* lvDef = Def("Node", {{"one", "Object", false, true}});
  KeltorPtr<TThing> lvRoot = Make(lvDef);
  KeltorPtr<TThing> lvChild = Make(lvDef);
  ASSERT_TRUE(lvRoot->GetPropData(0)->SetValue(lvChild.get()));
  ASSERT_TRUE(lvRoot->TopLevelInit());
  const int32_t nSlotsBefore = PropData::GetNumLiveSlots();
  LogCapture capture;
  lvRoot = nullptr;
  EXPECT_TRUE(capture.Contains("Destroying internals of object 0 Node that is still initialized"));
  EXPECT_TRUE(capture.Contains("Destroying internals of object 0 Node that is still updating"));
  EXPECT_EQ(PropData::GetNumLiveSlots(), nSlotsBefore - 1);
  EXPECT_FALSE(m_pOM->IsValidObjectID(0));
  // The released parent let its child go: the child is parentless and stopped.
  EXPECT_FALSE(lvChild->HasParent());
  EXPECT_EQ(lvChild->GetFlags(), 0u);
}

TEST_F(CZTObjectTest, ALiveParentStartsItsNewChildBeforeObserversHearOfIt) {
  CKVObjectDef* lvDef = Def("Node", {{"one", "Object", false, true}});
  KeltorPtr<TThing> lvRoot = Make(lvDef);
  KeltorPtr<TThing> lvChild = Make(lvDef);
  ASSERT_TRUE(lvRoot->TopLevelInit());
  lvRoot->StartSendingMessagesTo(Recorder("root").get());
  lvChild->StartSendingMessagesTo(Recorder("child").get());
  m_journal.clear();
  ASSERT_TRUE(lvRoot->GetPropData(0)->SetValue(lvChild.get()));
  EXPECT_EQ(m_journal, (Journal{"init #1", "root: child added #1", "child: parent null->#0", "root: one null->#1"}));
  m_journal.clear();
  ASSERT_TRUE(lvRoot->GetPropData(0)->Clear());
  // The leaving child is announced while still live, then cleaned up.
  EXPECT_EQ(m_journal,
            (Journal{"root: one #1->null", "root: child removed #1", "cleanup #1", "child: parent #0->null"}));
  ASSERT_TRUE(lvRoot->TopLevelCleanup());
}

}  // namespace
}  // namespace zt::test
