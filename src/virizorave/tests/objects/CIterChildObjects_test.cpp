// The walk over an object's children: its order, what it skips, where it ends, and that it keeps
// the object it walks alive.
#include "virizorave/objects/CIterChildObjects.h"

#include <gtest/gtest.h>

#include <tuple>

#include "virizorave/tests/objects/ObjectTestSupport.h"

namespace zt::test {
namespace {

class IterChildObjectsTest : public ObjectFixture {
 protected:
  static std::vector<CZTObject*> Walk(CZTObject* lvObject) {
    std::vector<CZTObject*> vecChildren;
    for (CIterChildObjects it(lvObject); it != CIterChildObjects::End(); ++it) vecChildren.push_back(*it);
    return vecChildren;
  }
};

TEST_F(IterChildObjectsTest, ChildrenComeInPropertyThenIndexOrderSkippingOthers) {
  // A single child, a reference to an object owned elsewhere, then a variable property with
  // children at 0 and 2 and a hole at 1; properties without objects before, between and after.
  CKVObjectDef* lvDef = Def("Node", {{"n"},
                                     {"one", "Object", false, true},
                                     {"ref", "Object"},
                                     {"name", "String"},
                                     {"many", "Object", true, true},
                                     {"tail"}});
  KeltorPtr<TThing> lvRoot = Make(lvDef);
  KeltorPtr<TThing> lvOther = Make(lvDef);
  KeltorPtr<TThing> lvSingle = Make(lvDef);
  KeltorPtr<TThing> lvElsewhere = Make(lvDef);
  KeltorPtr<TThing> lvAt0 = Make(lvDef);
  KeltorPtr<TThing> lvAt1 = Make(lvDef);
  KeltorPtr<TThing> lvAt2 = Make(lvDef);
  ASSERT_TRUE(lvRoot->GetPropData(1)->SetValue(lvSingle.get()));
  ASSERT_TRUE(lvOther->GetPropData(1)->SetValue(lvElsewhere.get()));
  ASSERT_TRUE(lvRoot->GetPropData(2)->SetValue(lvElsewhere.get()));
  PropData* pMany = lvRoot->GetPropData(4);
  ASSERT_EQ(pMany->AddIndexedValue(lvAt0.get()), 0);
  ASSERT_EQ(pMany->AddIndexedValue(lvAt1.get()), 1);
  ASSERT_EQ(pMany->AddIndexedValue(lvAt2.get()), 2);
  ASSERT_TRUE(pMany->RemoveIndexedValue(1));
  ASSERT_EQ(pMany->GetIndexUpperBound(), 3);

  CIterChildObjects it(lvRoot.get());
  std::vector<std::tuple<CZTObject*, int32_t, int32_t>> vecSteps;
  for (; it != CIterChildObjects::End(); ++it)
    vecSteps.emplace_back(*it, it.GetPropData()->GetPropertyID(), it.GetIndex());
  EXPECT_EQ(vecSteps, (std::vector<std::tuple<CZTObject*, int32_t, int32_t>>{
                          {lvSingle.get(), 1, -1}, {lvAt0.get(), 4, 0}, {lvAt2.get(), 4, 2}}));
  EXPECT_TRUE(it == CIterChildObjects::End());
  EXPECT_TRUE(it == CIterChildObjects()) << "a default iterator is the end too";
  EXPECT_EQ(Walk(lvOther.get()), std::vector<CZTObject*>{lvElsewhere.get()}) << "the owner does find it";
}

TEST_F(IterChildObjectsTest, TheLastChildInTheLastPropertyStepsToTheEnd) {
  CKVObjectDef* lvDef = Def("Node", {{"many", "Object", true, true}});
  KeltorPtr<TThing> lvRoot = Make(lvDef);
  KeltorPtr<TThing> lvChild = Make(lvDef);
  ASSERT_EQ(lvRoot->GetPropData(0)->AddIndexedValue(lvChild.get()), 0);
  CIterChildObjects it(lvRoot.get());
  ASSERT_TRUE(it != CIterChildObjects::End());
  EXPECT_EQ(*it, lvChild.get());
  ++it;
  EXPECT_TRUE(it == CIterChildObjects::End());
  EXPECT_EQ(it.GetPropData(), nullptr);
}

TEST_F(IterChildObjectsTest, ObjectsWithoutChildrenStartAtTheEnd) {
  KeltorPtr<TThing> lvEmpty = Make(Def("Empty", {}));
  KeltorPtr<TThing> lvPlain =
      Make(Def("Plain", {{"i"}, {"s", "String"}, {"any", std::nullopt}, {"kids", "Object", true, true}}));
  ASSERT_TRUE(lvPlain->GetPropData(0)->SetValue(Int(5).get()));
  ASSERT_TRUE(lvPlain->GetPropData(1)->SetValueAsString("text"));
  EXPECT_TRUE(CIterChildObjects(lvEmpty.get()) == CIterChildObjects::End());
  EXPECT_TRUE(CIterChildObjects(lvPlain.get()) == CIterChildObjects::End());

  LogCapture capture;
  EXPECT_TRUE(CIterChildObjects(nullptr) == CIterChildObjects::End());
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Handed in NULL pObject"});
}

TEST_F(IterChildObjectsTest, TheWalkKeepsItsObjectAliveUntilItLeavesIt) {
  CKVObjectDef* lvDef = Def("Node", {{"one", "Object", false, true}, {"many", "Object", true, true}});
  KeltorPtr<TThing> lvRoot = Make(lvDef);
  const int32_t nRootID = lvRoot->GetObjectID();
  {
    KeltorPtr<TThing> lvChild = Make(lvDef);
    KeltorPtr<TThing> lvSecond = Make(lvDef);
    ASSERT_TRUE(lvRoot->GetPropData(0)->SetValue(lvChild.get()));
    ASSERT_GE(lvRoot->GetPropData(1)->AddIndexedValue(lvSecond.get()), 0);
  }
  CIterChildObjects it(lvRoot.get());
  lvRoot = nullptr;
  ASSERT_NE(m_pOM->GetObjectA(nRootID), nullptr) << "held through the slot the walk stands on";
  CIterChildObjects copy = it;
  ++it;
  ASSERT_TRUE(it != CIterChildObjects::End());
  EXPECT_EQ(copy.GetIndex(), -1) << "a copy keeps its own position";
  EXPECT_EQ(it.GetIndex(), 0);
  ++it;
  ASSERT_TRUE(it == CIterChildObjects::End());
  ASSERT_NE(m_pOM->GetObjectA(nRootID), nullptr) << "the copy still holds it";
  copy = CIterChildObjects::End();
  LogCapture capture;
  EXPECT_EQ(m_pOM->GetObjectA(nRootID), nullptr);
}

}  // namespace
}  // namespace zt::test
