// The object tree beyond the start-up order: refused parent links, who is whose child, the
// parent's slot of a child, descendants, objects of a type, copies of a class, and replication.
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/objects/CClassExpectations.h"
#include "virizorave/tests/objects/ObjectTestSupport.h"

namespace zt::test {
namespace {

using CZTObjectTreeTest = ObjectFixture;

TEST_F(CZTObjectTreeTest, AParentLinkIsSetOnceAndClearedOnceAndRefusalsSendNothing) {
  CKVObjectDef* lvDef = Def("Node", {{"one", "Object", false, true}, {"two", "Object", false, true}});
  KeltorPtr<TThing> lvRoot = Make(lvDef);
  KeltorPtr<TThing> lvChild = Make(lvDef);
  ASSERT_TRUE(lvRoot->GetPropData(0)->SetValue(lvChild.get()));
  lvRoot->StartSendingMessagesTo(Recorder("root").get());
  lvChild->StartSendingMessagesTo(Recorder("child").get());

  LogCapture capture;
  CZTObjectParent objOther{lvRoot.get(), KeltorPtr<CKVPropDef>(lvDef->GetPropDef(1)), -1};
  EXPECT_FALSE(lvChild->SetParent(objOther));
  EXPECT_EQ(lvChild->GetParentInfo().lvPropDef.get(), lvDef->GetPropDef(0));
  EXPECT_FALSE(lvRoot->ClearParent());
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Already had parent in 1 Node",
                                                       "Didn't have parent to clear in 0 Node"}));
  EXPECT_EQ(capture.Records()[0].strSource, "Virizorave");
  EXPECT_EQ(m_journal, Journal{});
}

TEST_F(CZTObjectTreeTest, AChildKnowsTheParentsSlotThatHoldsIt) {
  CKVObjectDef* lvDef = Def("Node", {{"q"}, {"one", "Object", false, true}, {"many", "Object", true, true}});
  KeltorPtr<TThing> lvRoot = Make(lvDef);
  KeltorPtr<TThing> lvSingle = Make(lvDef);
  KeltorPtr<TThing> lvListed = Make(lvDef);
  ASSERT_TRUE(lvRoot->GetPropData(1)->SetValue(lvSingle.get()));
  ASSERT_EQ(lvRoot->GetPropData(2)->ReserveIndex(), 0);
  ASSERT_EQ(lvRoot->GetPropData(2)->AddIndexedValue(lvListed.get()), 1);

  EXPECT_EQ(lvSingle->GetParentInfo().GetProperty(), lvRoot->GetPropData(1));
  EXPECT_EQ(lvListed->GetParentInfo().GetProperty(), lvRoot->GetPropData(2));
  EXPECT_EQ(lvListed->GetParentInfo().nIndex, 1);
  EXPECT_TRUE(lvRoot->IsChild(lvListed.get()));
  EXPECT_FALSE(lvListed->IsChild(lvRoot.get()));

  LogCapture capture;
  EXPECT_EQ(lvRoot->GetParentInfo().GetProperty(), nullptr);
  // A link with a parent but no property names no slot, and says nothing of it.
  CZTObjectParent objNoProp{lvRoot.get(), nullptr, -1};
  EXPECT_EQ(objNoProp.GetProperty(), nullptr);
  EXPECT_FALSE(lvRoot->IsChild(nullptr));
  ASSERT_EQ(capture.Records().size(), 2u);
  EXPECT_EQ(capture.Records()[0].strText, "m_lpObjParent is NULL");
  EXPECT_EQ(capture.Records()[0].strFunction, "CZTObjectParent::GetProperty");
  EXPECT_EQ(capture.Records()[0].strFile, "CZTObject");
  EXPECT_EQ(capture.Records()[1].strText, "Handed in NULL lvObject to " +
                                              std::string(lvRoot->ToSafeDebugCStr()));
}

// #0 owns #1 and #2; #2 owns #3; #3 refers to #1 (owned by #0) without owning it.
class CZTObjectDescendantsTest : public ObjectFixture {
 protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    m_lvNode = Def("Node", {{"kids", "Object", true, true}, {"ref", "Object", false, true}});
    m_lvLeaf = DefFrom({.szType = "Leaf", .vecProps = {{"n"}}, .szSuper = "Node"});
    for (CKVObjectDef* lvDef : {m_lvNode, m_lvLeaf, m_lvNode, m_lvLeaf}) m_vecObjects.push_back(Make(lvDef));
    ASSERT_GE(m_vecObjects[0]->GetPropData(0)->AddIndexedValue(m_vecObjects[1].get()), 0);
    ASSERT_GE(m_vecObjects[0]->GetPropData(0)->AddIndexedValue(m_vecObjects[2].get()), 0);
    ASSERT_GE(m_vecObjects[2]->GetPropData(0)->AddIndexedValue(m_vecObjects[3].get()), 0);
    ASSERT_TRUE(m_vecObjects[3]->GetPropData(1)->SetValue(m_vecObjects[1].get()));
  }
  void TearDown() override {
    m_vecObjects.clear();
    ObjectFixture::TearDown();
  }
  std::vector<int32_t> IDs(CKVIndexedSet* lvSet) {
    std::vector<int32_t> vecIDs;
    for (int32_t i = 0; lvSet && i < lvSet->GetIndexUpperBoundImpl(); ++i)
      vecIDs.push_back(KeltorCast<CZTObject>(lvSet->GetIndexedValueImpl(i).get())->GetObjectID());
    return vecIDs;
  }

  CKVObjectDef* m_lvNode = nullptr;
  CKVObjectDef* m_lvLeaf = nullptr;
  std::vector<KeltorPtr<TThing>> m_vecObjects;
};

TEST_F(CZTObjectDescendantsTest, DescendantsAreTheObjectAndWhatItOwnsEachOnce) {
  std::unordered_set<CZTObject*> setDescendants;
  EXPECT_TRUE(m_vecObjects[2]->GetAllDescendants(setDescendants));
  EXPECT_EQ(setDescendants, (std::unordered_set<CZTObject*>{m_vecObjects[2].get(), m_vecObjects[3].get()}));
  // Walking the whole tree afterwards adds the rest; an object already there stops its branch.
  EXPECT_TRUE(m_vecObjects[0]->GetAllDescendants(setDescendants));
  EXPECT_EQ(setDescendants.size(), 4u);
  std::unordered_set<CZTObject*> setKnown{m_vecObjects[0].get()};
  EXPECT_TRUE(m_vecObjects[0]->GetAllDescendants(setKnown));
  EXPECT_EQ(setKnown.size(), 1u);
}

TEST_F(CZTObjectDescendantsTest, ObjectsOfATypeComeInPreOrderAndIncludeDerivedTypes) {
  CKVType* lvObjectType = m_pool.Type("Object");
  ASSERT_NE(lvObjectType, nullptr);
  KeltorPtr<CKVIndexedSet> lvAll = m_vecObjects[0]->GetObjectsOfType(lvObjectType);
  EXPECT_EQ(IDs(lvAll.get()), (std::vector<int32_t>{0, 1, 2, 3}));

  // The two-argument form adds to the set it is given and answers it.
  KeltorPtr<CKVIndexedSet> lvSet = CKVIndexedSet::Create(Pool());
  ASSERT_GE(lvSet->AddIndexedValueImpl(Int(5).get()), 0);
  KeltorPtr<CKVIndexedSet> lvSame = m_vecObjects[2]->GetObjectsOfType(lvObjectType, lvSet.get());
  EXPECT_EQ(lvSame.get(), lvSet.get());
  EXPECT_EQ(lvSet->GetSizeImpl(), 3);

  // A type no object is of gives an empty set.
  KeltorPtr<CKVIndexedSet> lvNone = m_vecObjects[0]->GetObjectsOfType(m_pool.Type("int"));
  ASSERT_NE(lvNone, nullptr);
  EXPECT_EQ(lvNone->GetSizeImpl(), 0);

  LogCapture capture;
  EXPECT_EQ(m_vecObjects[0]->GetObjectsOfType(nullptr), nullptr);
  EXPECT_EQ(m_vecObjects[0]->GetObjectsOfType(lvObjectType, nullptr), nullptr);
  const std::string strObject = m_vecObjects[0]->ToSafeDebugCStr();
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Handed in NULL lvType to " + strObject,
                                                       "Handed in NULL lvSet to " + strObject}));
}

// A factory whose class the "Spec" type implements.
class TSpecFactory final : public CObjectFactory {
 public:
  TSpecFactory() : CObjectFactory("CSpecThing") {}
  KeltorPtr<CKeltorValue> CreateObject(CKeltorPool* pPool, CKVObjectDef*) override {
    return zt::classreg::CreateNativeObject<TThing>(pPool, zt::LogSite());
  }
  CClassSpecification* GetClassSpecification(CKVString*) override { return &m_spec; }
  CClassSpecification m_spec{0, "CSpecThing", "Spec"};
};

TEST_F(CZTObjectTreeTest, ACopyOfAClassIsGivenOnlyWhenTheCopyImplementsIt) {
  auto* pFactory = new TSpecFactory();
  AddTestClass(pFactory);
  CKVObjectDef* lvSpecDef =
      DefFrom({.szType = "Spec", .vecProps = {{"a"}}, .szClass = "CSpecThing", .bClassTables = true});
  CKVObjectDef* lvPlainDef = Def("Plain", {{"a"}});
  KeltorPtr<CZTObject> lvSpecObject = m_pOM->CreateObject(ModuleID(), lvSpecDef);
  KeltorPtr<CZTObject> lvPlainObject = m_pOM->CreateObject(ModuleID(), lvPlainDef);
  ASSERT_NE(lvSpecObject, nullptr);
  ASSERT_NE(lvPlainObject, nullptr);

  KeltorPtr<CZTObject> lvCopy = lvSpecObject->CreateCopyOfClass(&pFactory->m_spec);
  ASSERT_NE(lvCopy, nullptr);
  EXPECT_EQ(lvCopy->GetObjDef(), lvSpecDef);

  const int32_t nNextID = 3;
  LogCapture capture;
  EXPECT_EQ(lvPlainObject->CreateCopyOfClass(&pFactory->m_spec), nullptr);
  EXPECT_EQ(lvPlainObject->CreateCopyOfClass(nullptr), nullptr);
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{
                                 "Copy " + std::to_string(nNextID) + " Plain of 1 Plain is not of class CSpecThing",
                                 "Handed in NULL pClassSpec to " + std::string(lvPlainObject->ToSafeDebugCStr())}));
  // The refused copy was released again.
  EXPECT_FALSE(m_pOM->IsValidObjectID(nNextID));
}

TEST_F(CZTObjectTreeTest, AnObjectReplicatesAlwaysUnlessARuleUpItsChainSaysOtherwise) {
  KeltorPtr<TThing> lvPlain = Make(Def("Plain", {{"a"}}));
  KeltorPtr<TThing> lvNever = Make(DefFrom({.szType = "Never", .vecProps = {{"a"}}, .szRule = "false"}));
  KeltorPtr<TThing> lvDerived = Make(DefFrom({.szType = "Derived", .vecProps = {{"b"}}, .szSuper = "Never"}));
  KeltorPtr<TThing> lvAgain =
      Make(DefFrom({.szType = "Again", .vecProps = {{"c"}}, .szSuper = "Never", .szRule = "true"}));
  EXPECT_TRUE(lvPlain->IsAlwaysReplicated());
  EXPECT_FALSE(lvNever->IsAlwaysReplicated());
  EXPECT_FALSE(lvDerived->IsAlwaysReplicated());
  EXPECT_TRUE(lvAgain->IsAlwaysReplicated());

  KeltorPtr<TThing> lvBare = Pool()->CreateValue<TThing>();
  LogCapture capture;
  EXPECT_FALSE(lvBare->IsAlwaysReplicated());
  EXPECT_TRUE(capture.Contains("m_lvObjDef is NULL in " + std::string(lvBare->ToSafeDebugCStr())));
}

}  // namespace
}  // namespace zt::test
