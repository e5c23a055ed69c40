// What a processed definition answers: its property definitions by ID and as sets, its ancestry,
// its defaults, the population of new objects, and the write side of its own values.
#include <gtest/gtest.h>

#include <string>

#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/tests/objects/ObjectTestSupport.h"

namespace zt::test {
namespace {

class CKVObjectDefLookupTest : public ObjectFixture {
 protected:
  // Base {a, b} <- Mid {c, alias "see" for c} <- Leaf {d}.
  void SetUp() override {
    ObjectFixture::SetUp();
    m_lvBase = Def("Base", {{"a"}, {"b", "float"}});
    m_lvMid = DefFrom({.szType = "Mid", .vecProps = {{"c"}}, .szSuper = "Base", .vecAliases = {{"see", "c"}}});
    m_lvLeaf = DefFrom({.szType = "Leaf", .vecProps = {{"d"}}, .szSuper = "Mid"});
  }
  std::string Debug(const CKeltorValue* lv) const { return CKeltorValue::ToSafeDebugCStr(lv); }

  CKVObjectDef* m_lvBase = nullptr;
  CKVObjectDef* m_lvMid = nullptr;
  CKVObjectDef* m_lvLeaf = nullptr;
};

TEST_F(CKVObjectDefLookupTest, PropertyDefinitionsByIDComeFromTheLevelThatDeclaresThem) {
  LogCapture capture;
  for (int32_t nID = 0; nID < 4; ++nID) {
    CKVPropDef* lvPropDef = m_lvLeaf->GetPropDef(nID);
    ASSERT_NE(lvPropDef, nullptr) << nID;
    EXPECT_EQ(lvPropDef->GetPropID(), nID);
    EXPECT_EQ(lvPropDef->GetObjectDef(), nID < 2 ? m_lvBase : nID < 3 ? m_lvMid : m_lvLeaf);
  }
  EXPECT_EQ(m_lvLeaf->GetPropDef(-1), nullptr);
  EXPECT_EQ(m_lvLeaf->GetPropDef(4), nullptr);
  EXPECT_EQ(m_lvMid->GetPropDef(3), nullptr);
  EXPECT_EQ(m_lvLeaf->GetPropDef(Name("see").get()), m_lvLeaf->GetPropDef(2));
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{});
}

TEST_F(CKVObjectDefLookupTest, SetsOfPropertyDefinitionsHoldEachPropertyOnceAndNoAlias) {
  KeltorPtr<CKVIndexedSet> lvSet = m_lvLeaf->GetPropSet();
  ASSERT_NE(lvSet, nullptr);
  ASSERT_EQ(lvSet->GetSizeImpl(), 4);
  for (int32_t nID = 0; nID < 4; ++nID) EXPECT_EQ(lvSet->GetIndexedValueImpl(nID).get(), m_lvLeaf->GetPropDef(nID));

  KeltorPtr<CKVPropList> lvProps = m_lvLeaf->GetPropDefs();
  ASSERT_NE(lvProps, nullptr);
  EXPECT_EQ(lvProps->GetSizeImpl(), 4);
  for (const char* szName : {"a", "b", "c", "d"})
    EXPECT_EQ(lvProps->GetPropValueImpl(Name(szName).get()).get(), m_lvLeaf->GetPropDef(Name(szName).get()));
  EXPECT_FALSE(lvProps->HasPropValueImpl(Name("see").get()));

  KeltorPtr<CKVIndexedSet> lvEmpty = Def("Empty", {})->GetPropSet();
  ASSERT_NE(lvEmpty, nullptr);
  EXPECT_EQ(lvEmpty->GetSizeImpl(), 0);
}

TEST_F(CKVObjectDefLookupTest, AncestryIsAskedByTypeIDNameOrDefinition) {
  EXPECT_TRUE(m_lvLeaf->IsDerivedFrom(m_lvLeaf->GetTypeID()));
  EXPECT_TRUE(m_lvLeaf->IsDerivedFrom(m_lvBase->GetTypeID()));
  EXPECT_FALSE(m_lvBase->IsDerivedFrom(m_lvLeaf->GetTypeID()));
  EXPECT_TRUE(m_lvLeaf->IsDerivedFrom(Pool()->GetString("Mid").get()));
  EXPECT_FALSE(m_lvMid->IsDerivedFrom(Pool()->GetString("Leaf").get()));
  EXPECT_TRUE(m_lvMid->IsDerivedFrom(m_lvBase));
  EXPECT_FALSE(m_lvMid->IsDerivedFrom(Def("Other", {})));

  CKVObjectDef* lvEarly = DefFrom({.szType = "Early", .vecProps = {{"e"}}, .szSuper = "Base", .nStage = 1});
  LogCapture capture;
  EXPECT_FALSE(m_lvLeaf->IsDerivedFrom(Pool()->GetString("Nowhere").get()));
  EXPECT_FALSE(m_lvLeaf->IsDerivedFrom(static_cast<CKVString*>(nullptr)));
  EXPECT_FALSE(m_lvLeaf->IsDerivedFrom(static_cast<const CKVObjectDef*>(nullptr)));
  EXPECT_FALSE(lvEarly->IsDerivedFrom(m_lvBase->GetTypeID()));
  EXPECT_EQ(capture.Texts(),
            (std::vector<std::string>{"Got invalid type ID for Nowhere in " + std::string(m_lvLeaf->ToDebugString().c_str()),
                                      "Handed in NULL lvStrType to " + Debug(m_lvLeaf),
                                      "Handed in NULL lvObjDef to " + Debug(m_lvLeaf),
                                      "Tried to look up derived from before allows processing stage."}));
}

TEST_F(CKVObjectDefLookupTest, DefaultValuesAreAskedForOnlyOnceDefaultsAreProcessed) {
  CKVObjectDef* lvEarly = DefFrom({.szType = "Early", .vecProps = {{"e"}}, .nStage = 3});
  LogCapture capture;
  EXPECT_EQ(lvEarly->GetDefaultValue(0), nullptr);
  EXPECT_EQ(capture.Texts(),
            (std::vector<std::string>{"Tried to look up default value before allowed processing stage."}));
  // No definition keeps a default description yet: nothing gives a default, silently.
  EXPECT_EQ(m_lvLeaf->GetDefaultValue(1), nullptr);
  EXPECT_EQ(capture.Texts().size(), 1u);
}

TEST_F(CKVObjectDefLookupTest, PopulatingWalksTheWholeChainAndNeedsAnObject) {
  KeltorPtr<TThing> lvThing = Make(m_lvLeaf);
  EXPECT_TRUE(m_lvLeaf->PopulateObject(lvThing.get()));
  EXPECT_TRUE(Def("Empty", {})->PopulateObject(lvThing.get()));

  // A level whose slots the object lacks fails, and the level above names the failure.
  KeltorPtr<TThing> lvShort = Make(m_lvBase);
  LogCapture capture;
  EXPECT_FALSE(m_lvLeaf->PopulateObject(lvShort.get()));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{
                                 "pPropData is NULL in " + Debug(m_lvMid),
                                 "Failed to populate object " + Debug(lvShort.get()) + " from super type " +
                                     Debug(m_lvMid) + " in " + Debug(m_lvLeaf)}));
}

TEST_F(CKVObjectDefLookupTest, TheDefinitionsOwnValuesAreWrittenThroughItsList) {
  KeltorPtr<CKVString> lvName = Name("speed");
  EXPECT_TRUE(m_lvBase->AddPropValueImpl(lvName.get(), Int(3).get()));
  EXPECT_FALSE(m_lvBase->AddPropValueImpl(lvName.get(), Int(4).get()));
  EXPECT_TRUE(m_lvBase->SetPropValueImpl(lvName.get(), Int(5).get()));
  EXPECT_EQ(ObjText(m_lvBase->GetPropList()->GetPropValueImpl(lvName.get()).get()), "5");
  EXPECT_NE(m_lvBase->IterPropNamesImpl(), nullptr);
  EXPECT_TRUE(m_lvBase->RemovePropValueImpl(lvName.get()));
  EXPECT_FALSE(m_lvBase->GetPropList()->HasPropValueImpl(lvName.get()));
  EXPECT_FALSE(m_lvBase->MayPropDispatchImpl(lvName.get()));
  EXPECT_EQ(m_lvBase->GetPropDispatcherImpl(lvName.get(), nullptr), nullptr);

  LogCapture capture;
  EXPECT_FALSE(m_lvBase->SetPropValueImpl(nullptr, Int(1).get()));
  EXPECT_FALSE(m_lvBase->AddPropValueImpl(lvName.get(), nullptr));
  EXPECT_FALSE(m_lvBase->RemovePropValueImpl(nullptr));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Handed in NULL lvPropName to " + Debug(m_lvBase),
                                                       "Handed in NULL lvValue to " + Debug(m_lvBase),
                                                       "Handed in NULL lvPropName to " + Debug(m_lvBase)}));
}

}  // namespace
}  // namespace zt::test
