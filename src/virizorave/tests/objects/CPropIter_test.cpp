// Property iterators: walking a list property with holes while adding and removing, and visiting
// every value of an object with children told apart from references.
#include "virizorave/objects/CPropIter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "virizorave/objects/CClassExpectations.h"
#include "virizorave/tests/objects/ObjectTestSupport.h"

namespace zt::test {
namespace {

using Lines = std::vector<std::string>;

class PropIterTest : public ExpectationFixture {
 protected:
  void SetUp() override {
    ExpectationFixture::SetUp();
    ASSERT_TRUE(m_spec.AddExpectedProperty(0, "scores", PT_INT, STORAGE_VARIABLE));
    m_lvDef = DefOfClass("Board", {{"scores", "int", true}}, &m_spec);
    m_lvBoard = Make(m_lvDef);
  }

  // Elements at 0, 2 and 5; upper bound 6.
  PropData* WithHoles() {
    PropData* pScores = m_lvBoard->GetProperty("scores");
    for (int32_t n = 0; n < 6; ++n) EXPECT_EQ(pScores->AddIndexedValue(Int(n * 10).get()), n);
    for (int32_t n : {1, 3, 4}) EXPECT_TRUE(pScores->RemoveIndexedValue(n));
    return pScores;
  }

  static std::vector<int32_t> Walk(CPropIter& it) {
    std::vector<int32_t> vecIndices;
    for (; it.IsValidIndex(); it.Advance()) vecIndices.push_back(it.GetCurrentIndex());
    return vecIndices;
  }

  CClassSpecification m_spec{1, "CBoard", "Board"};
  CKVObjectDef* m_lvDef = nullptr;
  KeltorPtr<TThing> m_lvBoard;
};

TEST_F(PropIterTest, AWalkSkipsHolesAndEndsAtTheUpperBound) {
  WithHoles();
  CPropIter it(m_lvBoard.get(), &m_spec, 0);
  ASSERT_TRUE(it.IsValid());
  EXPECT_EQ(it.GetSize(), 3);
  std::vector<std::string> vecValues;
  for (; it.IsValidIndex(); it.Advance()) vecValues.push_back(ObjText(it.GetValue()));
  EXPECT_EQ(vecValues, (Lines{"0", "20", "50"}));
  EXPECT_EQ(it.GetCurrentIndex(), 6);
  EXPECT_FALSE(it.Advance());
  EXPECT_EQ(it.GetCurrentIndex(), 6);

  EXPECT_TRUE(it.Rewind());
  EXPECT_EQ(Walk(it), (std::vector<int32_t>{0, 2, 5}));
}

TEST_F(PropIterTest, RemovingContinuesAfterTheRemovedPlace) {
  CPropIter it(WithHoles());
  ASSERT_TRUE(it.Advance());
  ASSERT_EQ(it.GetCurrentIndex(), 2);
  EXPECT_TRUE(it.RemoveValue());
  EXPECT_EQ(it.GetCurrentIndex(), 2);
  EXPECT_TRUE(it.Advance());
  EXPECT_EQ(it.GetCurrentIndex(), 5);
  EXPECT_EQ(it.GetSize(), 2);
}

TEST_F(PropIterTest, AWalkReachesWhatItAddsButNotWhatOthersAddBehindIt) {
  PropData* pScores = m_lvBoard->GetProperty("scores");
  for (int32_t n : {10, 20, 30}) ASSERT_GE(pScores->AddIndexedValue(Int(n).get()), 0);
  CPropIter it(pScores);
  int32_t nNewIndex = -1;
  EXPECT_TRUE(it.AddValue(Int(40).get(), nNewIndex));
  EXPECT_EQ(nNewIndex, 3);
  EXPECT_EQ(it.GetCurrentIndex(), 0);
  ASSERT_EQ(pScores->AddIndexedValue(Int(50).get()), 4);
  std::vector<int32_t> vecRest;
  while (it.Advance()) vecRest.push_back(it.GetCurrentIndex());
  EXPECT_EQ(vecRest, (std::vector<int32_t>{1, 2, 3}));

  EXPECT_TRUE(it.FindValue(Int(20).get()));
  EXPECT_EQ(it.GetCurrentIndex(), 1);
  EXPECT_EQ(it.GetIndex(Int(50).get()), 4);
  EXPECT_FALSE(it.FindValue(Int(99).get()));
  EXPECT_EQ(it.GetCurrentIndex(), it.GetUpperBound());
  EXPECT_FALSE(it.Advance());

  EXPECT_TRUE(it.Clear());
  EXPECT_TRUE(it.IsEmpty());
  EXPECT_FALSE(it.IsValidIndex());
}

TEST_F(PropIterTest, WithoutThePropertyEveryOperationAnswersNeutrally) {
  CClassSpecification other(1, "COther", "Other");
  LogCapture capture;
  CPropIter it(m_lvBoard.get(), &other, 0);
  EXPECT_TRUE(capture.Contains("Couldn't find property for class expectation COther 0 in " +
                               std::to_string(m_lvBoard->GetObjectID()) + " Board"));
  capture.Clear();
  int32_t nIndex = 0;
  EXPECT_FALSE(it.IsValid());
  EXPECT_FALSE(it.IsValidIndex());
  EXPECT_EQ(it.GetSize(), 0);
  EXPECT_TRUE(it.IsEmpty());
  EXPECT_FALSE(it.Advance());
  EXPECT_FALSE(it.RemoveValue());
  EXPECT_FALSE(it.AddValue(Int(1).get(), nIndex));
  EXPECT_EQ(it.GetValue(), nullptr);
  EXPECT_EQ(it.GetPool(), nullptr);
  EXPECT_EQ(capture.Texts(), Lines(9, "m_ipPropData is NULL"));

  capture.Clear();
  CPropIter itNone(nullptr, &m_spec, 0);
  EXPECT_EQ(capture.Texts(), Lines{"pObject is NULL"});
}

TEST_F(PropIterTest, ObjectValuesAreVisitedInPropertyOrderWithChildrenToldFromReferences) {
  CKVObjectDef* lvDef = Def("Holder", {{"single", "Object", false, true},
                                       {"empty", "Object", true},
                                       {"pair", "Object", true, true},
                                       {"refs", "Object", true}});
  KeltorPtr<TThing> lvHolder = Make(lvDef);
  KeltorPtr<TThing> lvA = Make(m_lvDef), lvB = Make(m_lvDef), lvC = Make(m_lvDef);
  ASSERT_TRUE(lvHolder->GetProperty("single")->SetValue(lvA.get()));
  ASSERT_GE(lvHolder->GetProperty("pair")->AddIndexedValue(lvB.get()), 0);
  ASSERT_GE(lvHolder->GetProperty("pair")->AddIndexedValue(lvC.get()), 0);
  // lvA is held as a child in "single"; here it is only referred to.
  ASSERT_GE(lvHolder->GetProperty("refs")->AddIndexedValue(lvA.get()), 0);

  Lines vecPlaces;
  for (CIterObjectPropValues it(lvHolder.get()); !it.IsEnd(); ++it) {
    vecPlaces.push_back(std::to_string(it.GetPropData()->GetPropertyID()) + "," + std::to_string(it.GetIndex()) +
                        " " + ObjText(it.GetValue()) + (it.IsChildObject() ? " child" : "") +
                        (it.IsObjectRef() ? " ref" : ""));
  }
  const std::string a = "#" + std::to_string(lvA->GetObjectID());
  EXPECT_EQ(vecPlaces, (Lines{"0,-1 " + a + " child", "2,0 #" + std::to_string(lvB->GetObjectID()) + " child",
                              "2,1 #" + std::to_string(lvC->GetObjectID()) + " child", "3,0 " + a + " ref"}));
  ASSERT_TRUE(lvHolder->GetProperty("pair")->Clear());
  ASSERT_TRUE(lvHolder->GetProperty("single")->Clear());
}

TEST_F(PropIterTest, ASingleSlotsNullValueIsAPlaceAndAnObjectWithoutPropertiesEndsAtOnce) {
  KeltorPtr<TThing> lvHolder = Make(Def("Loose", {{"one", "Object"}, {"none", "Object", true}}));
  CIterObjectPropValues it(lvHolder.get());
  ASSERT_FALSE(it.IsEnd());
  EXPECT_EQ(it.GetIndex(), -1);
  EXPECT_EQ(ObjText(it.GetValue()), "null");
  EXPECT_FALSE(it.IsObjectRef());
  ++it;
  EXPECT_TRUE(it.IsEnd());

  EXPECT_TRUE(CIterObjectPropValues(Make(Def("Bare", {})).get()).IsEnd());
}

}  // namespace
}  // namespace zt::test
