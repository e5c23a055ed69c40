// Descriptions built from blueprints and applied to objects: values given twice, content errors
// that discard a blueprint's description, child objects made or populated in place, and the
// defaults a definition describes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/core/CObjectErrorHandler.h"
#include "virizorave/objects/CBlueprintObject.h"
#include "virizorave/objects/CKVObjectDesc.h"
#include "virizorave/objects/CKVPropDef.h"
#include "virizorave/query/CKVQueryExpr.h"
#include "virizorave/tests/objects/ObjectTestSupport.h"
#include "ztcommon/ZTLogSources.h"

namespace zt::test {
namespace {

class CKVObjectDescTest : public ObjectFixture {
 protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    ModuleID();  // definitions find their module among the loaded ones
  }

  int32_t Errors() const { return m_pOM->GetErrorHandler()->GetErrorCount(); }

  // A module object "u1" of the type; nested objects and values are the test's.
  KeltorPtr<CBlueprintObject> Blueprint(const char* szType, const char* szName = "u1") {
    return CBlueprintObject::Create(Pool(), Pool()->GetString("doc.xml").get(), Pool()->GetString(szType).get(),
                                    CBlueprintObject::NAME_MODULE_OBJECT, Pool()->GetString(szName).get(), nullptr,
                                    CBlueprintObject::CONSTRUCT_NONE, nullptr, 1, 1, CBlueprintObject::OVERRIDE_DEFAULT);
  }
  void Give(CBlueprintObject* lvBlueprint, const char* szProp, const char* szText) {
    ASSERT_TRUE(lvBlueprint->AddProperty(Pool()->GetString("doc.xml").get(), Pool()->GetString(szProp).get(),
                                         Pool()->GetString(szText).get(), 3, 5));
  }
  KeltorPtr<CKVObjectDesc> Desc(CKVObjectDef* lvDef, int32_t eOverride = CBlueprintObject::OVERRIDE_DEFAULT) {
    return CKVObjectDesc::Create(Pool(), lvDef, ModuleID(), CKVObjectDesc::ORIGIN_DESCRIPTION, eOverride);
  }
  std::string SlotText(CZTObject* lvObject, const char* szProp) {
    PropData* pPropData = lvObject->GetProperty(Name(szProp).get());
    if (!pPropData) return "<no slot>";
    if (!pPropData->IsVariable()) return ObjText(pPropData->GetValue());
    std::string strOut;
    for (int32_t nIndex = 0; nIndex < pPropData->GetIndexUpperBound(); ++nIndex)
      strOut += (nIndex ? "," : "") + ObjText(pPropData->GetIndexedValue(nIndex).get());
    return strOut;
  }
};

// ---- Descriptions from blueprints

TEST_F(CKVObjectDescTest, APropertyGivenTwiceHoldsAListInDocumentOrderAndOnceTheBareValue) {
  CKVObjectDef* lvDef = Def("Unit", {{"hp"}, {"armor"}});
  KeltorPtr<CBlueprintObject> lvBlueprint = Blueprint("Unit");
  Give(lvBlueprint.get(), "hp", "1");
  Give(lvBlueprint.get(), "armor", "7");
  Give(lvBlueprint.get(), "hp", "2");
  KeltorPtr<CKVObjectDesc> lvDesc = lvBlueprint->BuildObjectDesc(ModuleID());
  ASSERT_NE(lvDesc, nullptr);
  KeltorValuePtr lvHP = lvDesc->GetKeyedItemImpl(lvDef->GetPropDef(Name("hp").get()));
  CKVIndexedList* lvList = KeltorCast<CKVIndexedList>(lvHP.get());
  ASSERT_NE(lvList, nullptr);
  ASSERT_EQ(lvList->GetSizeImpl(), 2);
  EXPECT_EQ(ObjText(lvList->GetIndexedValueImpl(0).get()), "1");
  EXPECT_EQ(ObjText(lvList->GetIndexedValueImpl(1).get()), "2");
  EXPECT_EQ(ObjText(lvDesc->GetLastPropValue(Name("hp").get()).get()), "2");
  EXPECT_EQ(ObjText(lvDesc->GetKeyedItemImpl(lvDef->GetPropDef(Name("armor").get())).get()), "7");
  EXPECT_EQ(lvDesc->GetSource(), Pool()->GetString("doc.xml"));
}

TEST_F(CKVObjectDescTest, BuildingOneBlueprintTwiceGivesTwoDescriptions) {
  Def("Unit", {{"hp"}});
  KeltorPtr<CBlueprintObject> lvBlueprint = Blueprint("Unit");
  Give(lvBlueprint.get(), "hp", "4");
  KeltorPtr<CKVObjectDesc> lvFirst = lvBlueprint->BuildObjectDesc(ModuleID());
  KeltorPtr<CKVObjectDesc> lvSecond = lvBlueprint->BuildObjectDesc(ModuleID());
  ASSERT_NE(lvFirst, nullptr);
  ASSERT_NE(lvSecond, nullptr);
  EXPECT_NE(lvFirst, lvSecond);
  // Each holds its own value, not a list grown by the second build.
  EXPECT_EQ(ObjText(lvFirst->GetKeyedItemImpl(lvFirst->GetPropDef(Name("hp").get())).get()), "4");
  EXPECT_EQ(ObjText(lvSecond->GetKeyedItemImpl(lvSecond->GetPropDef(Name("hp").get())).get()), "4");
}

// Each blueprint fault is one counted content error, and the blueprint builds no description.
TEST_F(CKVObjectDescTest, AContentErrorDiscardsTheDescription) {
  Def("Unit", {{"hp"}});
  struct Case {
    const char* szName;
    std::function<KeltorPtr<CBlueprintObject>()> fnBlueprint;
    std::string strError;
  };
  const std::vector<Case> vecCases = {
      {"unparsable literal",
       [&] {
         KeltorPtr<CBlueprintObject> lv = Blueprint("Unit");
         Give(lv.get(), "hp", "abc");
         return lv;
       },
       "The value \"abc\" could not be parsed into a value of type "},
      {"query without text",
       [&] {
         KeltorPtr<CBlueprintObject> lv = Blueprint("Unit");
         lv->AddProperty(std::make_shared<CBlueprintProperty>(Pool()->GetString("doc.xml").get(), Name("hp").get(),
                                                              CBlueprintProperty::KIND_QUERY, nullptr, nullptr, 2, 2));
         return lv;
       },
       "No value specified for property named \"hp\" in object of type \"Unit\" named \"u1\"."},
      {"unknown property",
       [&] {
         KeltorPtr<CBlueprintObject> lv = Blueprint("Unit");
         Give(lv.get(), "mana", "1");
         return lv;
       },
       "Property \"mana\" is not defined in object of type \"Unit\" named \"u1\"."},
      {"unknown type", [&] { return Blueprint("Nothing"); },
       "Can't find definition of type \"Nothing\" while instantiating object named \"u1\"."},
  };
  for (const Case& rCase : vecCases) {
    SCOPED_TRACE(rCase.szName);
    KeltorPtr<CBlueprintObject> lvBlueprint = rCase.fnBlueprint();
    const int32_t nErrors = Errors();
    LogCapture capture;
    EXPECT_EQ(lvBlueprint->BuildObjectDesc(ModuleID()), nullptr);
    EXPECT_EQ(Errors(), nErrors + 1);
    bool bFound = false;
    for (const std::string& strText : capture.Texts()) bFound |= strText.find(rCase.strError) != std::string::npos;
    EXPECT_TRUE(bFound) << ::testing::PrintToString(capture.Texts());
    m_pOM->GetErrorHandler()->ResetErrorCount();
  }
}

// An error a nested call reports as success still discards the whole tree.
TEST_F(CKVObjectDescTest, AnUnparsableExistsWhileChildKeepsProcessingButDiscardsTheDescription) {
  Def("Unit", {{"hp"}});
  Def("Box", {{"items", std::nullopt, true, true}});
  KeltorPtr<CBlueprintObject> lvBox = Blueprint("Box");
  KeltorPtr<CBlueprintObject> lvChild = CBlueprintObject::Create(
      Pool(), Pool()->GetString("doc.xml").get(), Pool()->GetString("Unit").get(),
      CBlueprintObject::NAME_PARENT_PROPERTY, Name("items").get(), nullptr, CBlueprintObject::CONSTRUCT_EXISTS_WHILE,
      Pool()->GetString("(").get(), 4, 2, CBlueprintObject::OVERRIDE_DEFAULT);
  ASSERT_TRUE(lvBox->AddSubObject(lvChild.get()));
  LogCapture capture;
  EXPECT_EQ(lvBox->BuildObjectDesc(ModuleID()), nullptr);
  EXPECT_TRUE(capture.Contains(
      "Error in file doc.xml: \"(\" could not be parsed into a query expression for existsWhile of object \"items\" of type \"Unit\" in "
      "object of type \"Box\" named \"u1\".")) << ::testing::PrintToString(capture.Texts());
  m_pOM->GetErrorHandler()->ResetErrorCount();
}

TEST_F(CKVObjectDescTest, BlueprintAddsRefuseNothingButNull) {
  KeltorPtr<CBlueprintObject> lvBlueprint = Blueprint("Unit");
  LogCapture capture;
  EXPECT_FALSE(lvBlueprint->AddProto(nullptr));
  EXPECT_TRUE(lvBlueprint->AddProto(Pool()->GetString("").get()));
  EXPECT_FALSE(lvBlueprint->AddSubObject(nullptr));
  EXPECT_FALSE(lvBlueprint->AddProperty(std::shared_ptr<CBlueprintProperty>()));
  EXPECT_EQ(lvBlueprint->GetNumProtos(), 1);
  EXPECT_EQ(lvBlueprint->GetProperty(0), nullptr);
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Handed in empty prototype", "Handed in NULL sub object.",
                                                       "Handed in NULL property."}));
}

// ---- Populating objects

TEST_F(CKVObjectDescTest, ASinglePropertyKeepsTheSecondValueAndAVariableOneGetsBothInOrder) {
  Def("Unit", {{"hp"}, {"tags", "int", true}});
  KeltorPtr<CBlueprintObject> lvBlueprint = Blueprint("Unit");
  Give(lvBlueprint.get(), "hp", "1");
  Give(lvBlueprint.get(), "tags", "1");
  Give(lvBlueprint.get(), "hp", "2");
  Give(lvBlueprint.get(), "tags", "2");
  KeltorPtr<CKVObjectDesc> lvDesc = lvBlueprint->BuildObjectDesc(ModuleID());
  ASSERT_NE(lvDesc, nullptr);
  KeltorPtr<CZTObject> lvObject = m_pOM->CreateObject(lvDesc.get(), nullptr, nullptr, nullptr);
  ASSERT_NE(lvObject, nullptr);
  EXPECT_EQ(SlotText(lvObject.get(), "hp"), "2");
  EXPECT_EQ(SlotText(lvObject.get(), "tags"), "1,2");
}

TEST_F(CKVObjectDescTest, ANamedObjectWithoutReferenceMapFailsBeforeAnyValueIsApplied) {
  CKVObjectDef* lvDef = Def("Unit", {{"hp"}});
  KeltorPtr<CBlueprintObject> lvBlueprint = CBlueprintObject::Create(
      Pool(), Pool()->GetString("doc.xml").get(), Pool()->GetString("Unit").get(),
      CBlueprintObject::NAME_MODULE_OBJECT, Name("u1").get(), Pool()->GetString("Unit/3").get(),
      CBlueprintObject::CONSTRUCT_NONE, nullptr, 1, 1, CBlueprintObject::OVERRIDE_DEFAULT);
  Give(lvBlueprint.get(), "hp", "9");
  KeltorPtr<CKVObjectDesc> lvDesc = lvBlueprint->BuildObjectDesc(ModuleID());
  ASSERT_NE(lvDesc, nullptr);
  KeltorPtr<TThing> lvObject = Make(lvDef);
  LogCapture capture;
  EXPECT_FALSE(lvDesc->PopulateObject(lvObject.get(), nullptr, nullptr));
  EXPECT_TRUE(capture.Contains("Handed in NULL lvRefMap to " + std::string(lvDesc->ToSafeDebugCStr())));
  EXPECT_EQ(SlotText(lvObject.get(), "hp"), "0");
}

// Parent "Box" with one child "Unit" in "slot", made by a first populate.
class CKVObjectDescChildTest : public CKVObjectDescTest {
 protected:
  void SetUp() override {
    CKVObjectDescTest::SetUp();
    m_lvUnit = Def("Unit", {{"hp"}, {"armor"}});
    m_lvBox = Def("Box", {{"slot", std::nullopt, false, true}});
    KeltorPtr<CKVObjectDesc> lvFirst = Desc(m_lvBox);
    KeltorPtr<CKVObjectDesc> lvChild = Desc(m_lvUnit);
    ASSERT_TRUE(lvChild->AddPropertyValue(Name("hp").get(), Int(3).get()));
    ASSERT_TRUE(lvFirst->AddPropertyValue(Name("slot").get(), lvChild.get()));
    m_lvBoxObject = m_pOM->CreateObject(lvFirst.get(), nullptr, nullptr, nullptr);
    ASSERT_NE(m_lvBoxObject, nullptr);
    m_lvChild = KeltorCast<CZTObject>(m_lvBoxObject->GetProperty(Name("slot").get())->GetValue());
    ASSERT_NE(m_lvChild, nullptr);
    EXPECT_EQ(m_lvChild->GetParent(), m_lvBoxObject.get());
  }
  void TearDown() override {
    m_lvChild = nullptr;
    m_lvBoxObject = nullptr;
    CKVObjectDescTest::TearDown();
  }
  // A second description of the box whose child gives armor 8 with the override behaviour.
  KeltorPtr<CKVObjectDesc> Second(int32_t eOverride, CKeltorValue* lvArmor) {
    KeltorPtr<CKVObjectDesc> lvSecond = Desc(m_lvBox);
    KeltorPtr<CKVObjectDesc> lvChild = Desc(m_lvUnit, eOverride);
    EXPECT_TRUE(lvChild->AddPropertyValue(Name("armor").get(), lvArmor));
    EXPECT_TRUE(lvSecond->AddPropertyValue(Name("slot").get(), lvChild.get()));
    return lvSecond;
  }

  CKVObjectDef* m_lvUnit = nullptr;
  CKVObjectDef* m_lvBox = nullptr;
  KeltorPtr<CZTObject> m_lvBoxObject;
  KeltorPtr<CZTObject> m_lvChild;
};

TEST_F(CKVObjectDescChildTest, ExtendPopulatesTheExistingChildAndCreatesNone) {
  const int32_t nObjects = m_pOM->GetNumObjects(1);
  ASSERT_TRUE(Second(CBlueprintObject::OVERRIDE_EXTEND, Int(8).get())->PopulateObject(m_lvBoxObject.get(), nullptr, nullptr));
  EXPECT_EQ(m_lvBoxObject->GetProperty(Name("slot").get())->GetValue(), m_lvChild.get());
  EXPECT_EQ(SlotText(m_lvChild.get(), "hp"), "3");
  EXPECT_EQ(SlotText(m_lvChild.get(), "armor"), "8");
  EXPECT_EQ(m_pOM->GetNumObjects(1), nObjects);
}

TEST_F(CKVObjectDescChildTest, ReplaceStoresANewChild) {
  ASSERT_TRUE(Second(CBlueprintObject::OVERRIDE_REPLACE, Int(8).get())->PopulateObject(m_lvBoxObject.get(), nullptr, nullptr));
  CZTObject* lvNew = KeltorCast<CZTObject>(m_lvBoxObject->GetProperty(Name("slot").get())->GetValue());
  ASSERT_NE(lvNew, nullptr);
  EXPECT_NE(lvNew, m_lvChild.get());
  EXPECT_EQ(SlotText(lvNew, "hp"), "0");
  EXPECT_EQ(SlotText(lvNew, "armor"), "8");
}

// The child's own populate fails (it builds a description into a property that stores no
// children): the parent's populate fails with it.
TEST_F(CKVObjectDescChildTest, AFailingInPlacePopulateFailsTheParent) {
  for (int32_t eOverride : {CBlueprintObject::OVERRIDE_DEFAULT, CBlueprintObject::OVERRIDE_EXTEND}) {
    SCOPED_TRACE(eOverride);
    KeltorPtr<CKVObjectDesc> lvNested = Desc(m_lvUnit);
    LogCapture capture;
    EXPECT_FALSE(Second(eOverride, lvNested.get())->PopulateObject(m_lvBoxObject.get(), nullptr, nullptr));
    bool bFound = false;
    for (const std::string& strText : capture.Texts())
      bFound |= strText.rfind("Cannot build objects directly into properties that do not store children.", 0) == 0;
    EXPECT_TRUE(bFound);
    EXPECT_EQ(m_lvBoxObject->GetProperty(Name("slot").get())->GetValue(), m_lvChild.get());
    m_pOM->GetErrorHandler()->ResetErrorCount();
  }
}

TEST_F(CKVObjectDescChildTest, AnUnknownOverrideBehaviourFails) {
  LogCapture capture;
  EXPECT_FALSE(Second(7, Int(8).get())->PopulateObject(m_lvBoxObject.get(), nullptr, nullptr));
  bool bFound = false;
  for (const std::string& strText : capture.Texts()) bFound |= strText.rfind("Unknown override behavior 7 for desc", 0) == 0;
  EXPECT_TRUE(bFound);
  m_pOM->GetErrorHandler()->ResetErrorCount();
}

// ---- Defaults a definition describes

TEST_F(CKVObjectDescTest, GetDefaultObjectMakesOneBlueprintAndKeepsIt) {
  auto spBlueprint = CBlueprintObjectDef::Create(Pool()->GetString("test.xml").get(), Pool()->GetString("Unit").get(),
                                                 nullptr, nullptr, false, nullptr);
  EXPECT_EQ(spBlueprint->GetHeldDefaultObject(), nullptr);
  CBlueprintObject* lvFirst = spBlueprint->GetDefaultObject(Pool());
  ASSERT_NE(lvFirst, nullptr);
  EXPECT_EQ(spBlueprint->GetDefaultObject(Pool()), lvFirst);
  EXPECT_EQ(lvFirst->GetNameKind(), CBlueprintObject::NAME_NONE);
  EXPECT_EQ(lvFirst->GetLine(), 1);
  EXPECT_EQ(std::string(lvFirst->GetTypeName()->GetChars()), "Unit");
}

TEST_F(CKVObjectDescTest, DefaultsOfTheDefinitionChainReachNewObjectsAndDefaultValues) {
  auto MakeDef = [&](const char* szType, const char* szSuper, std::vector<PropSpec> vecProps,
                     std::vector<std::pair<const char*, const char*>> vecDefaults) {
    KeltorPtr<CKVString> lvSource = Pool()->GetString("test.xml");
    auto spBlueprint = CBlueprintObjectDef::Create(lvSource.get(), Pool()->GetString(szType).get(),
                                                   szSuper ? Pool()->GetString(szSuper).get() : nullptr, nullptr,
                                                   false, nullptr);
    for (const PropSpec& rProp : vecProps)
      spBlueprint->AddPropertyDef(CBlueprintPropertyDef::Create(lvSource.get(), Pool()->GetString(rProp.szName).get(),
                                                                Pool()->GetString("int").get(), nullptr, false, false,
                                                                nullptr, nullptr));
    for (const auto& [szProp, szText] : vecDefaults)
      spBlueprint->GetDefaultObject(Pool())->AddProperty(lvSource.get(), Pool()->GetString(szProp).get(),
                                                         Pool()->GetString(szText).get(), 1, 1);
    KeltorPtr<CKVObjectDef> lvDef = m_pOM->AddObjectDef();
    lvDef->SetHost(m_pOM, 1);
    lvDef->SetBlueprint(spBlueprint);
    EXPECT_TRUE(lvDef->ProcessBasics() && lvDef->ProcessProperties() && lvDef->ProcessPropertyDefinitions() &&
                lvDef->ProcessDefaults());
    m_vecDefs.push_back(lvDef);
    return lvDef.get();
  };
  CKVObjectDef* lvBase = MakeDef("Base", nullptr, {{"hp"}, {"armor"}}, {{"hp", "5"}, {"armor", "1"}});
  CKVObjectDef* lvDerived = MakeDef("Derived", "Base", {{"speed"}}, {{"armor", "2"}});
  ASSERT_NE(lvDerived->GetDefaultDesc(), nullptr);
  KeltorPtr<CZTObject> lvObject = m_pOM->CreateObject(ModuleID(), lvDerived);
  ASSERT_NE(lvObject, nullptr);
  EXPECT_EQ(SlotText(lvObject.get(), "hp"), "5");
  EXPECT_EQ(SlotText(lvObject.get(), "armor"), "2");
  EXPECT_TRUE(lvObject->GetProperty(Name("armor").get())->IsFromDef());
  const int32_t nArmor = lvBase->GetPropDef(Name("armor").get())->GetPropID();
  const int32_t nHP = lvBase->GetPropDef(Name("hp").get())->GetPropID();
  EXPECT_EQ(ObjText(lvDerived->GetDefaultValue(nArmor).get()), "2");
  EXPECT_EQ(ObjText(lvDerived->GetDefaultValue(nHP).get()), "5");
  EXPECT_EQ(ObjText(lvBase->GetDefaultValue(nArmor).get()), "1");
  EXPECT_EQ(lvDerived->GetDefaultValue(lvDerived->GetPropDef(Name("speed").get())->GetPropID()), nullptr);
}

// ---- Query texts

class CKVObjectDescQueryTest : public CKVObjectDescTest {
 protected:
  void GiveQuery(CBlueprintObject* lvBlueprint, const char* szProp, const char* szText) {
    KeltorPtr<CKVIndexedList> lvSource = CKVIndexedList::Create(Pool());
    ASSERT_TRUE(lvSource->AppendListItemImpl(Pool()->GetString(szText).get()));
    ASSERT_TRUE(lvBlueprint->AddProperty(std::make_shared<CBlueprintProperty>(
        Pool()->GetString("doc.xml").get(), Name(szProp).get(), CBlueprintProperty::KIND_QUERY, nullptr,
        lvSource.get(), 3, 5)));
  }
};

TEST_F(CKVObjectDescQueryTest, AQueryPropertyFollowsItsInputsLive) {
  Def("Unit", {{"hp"}, {"armor"}, {"sum"}});
  KeltorPtr<CBlueprintObject> lvBlueprint = Blueprint("Unit");
  Give(lvBlueprint.get(), "hp", "2");
  Give(lvBlueprint.get(), "armor", "3");
  GiveQuery(lvBlueprint.get(), "sum", "self.hp + self.armor");
  KeltorPtr<CKVObjectDesc> lvDesc = lvBlueprint->BuildObjectDesc(ModuleID());
  ASSERT_NE(lvDesc, nullptr);
  KeltorPtr<CZTObject> lvObject = m_pOM->CreateObject(lvDesc.get(), nullptr, nullptr, nullptr);
  ASSERT_NE(lvObject, nullptr);
  ASSERT_TRUE(lvObject->RecursiveStartUpdatingQueries());
  EXPECT_EQ(SlotText(lvObject.get(), "sum"), "5");
  ASSERT_TRUE(lvObject->GetProperty(Name("hp").get())->SetValue(Int(10).get()));
  EXPECT_EQ(SlotText(lvObject.get(), "sum"), "13");
  EXPECT_TRUE(lvObject->RecursiveStopUpdatingQueries());
}

TEST_F(CKVObjectDescQueryTest, AConstantQueryIsStoredAsItsValueAfterOptimisation) {
  CKVObjectDef* lvDef = Def("Unit", {{"hp"}, {"armor"}, {"tags", "int", true}});
  KeltorPtr<CBlueprintObject> lvBlueprint = Blueprint("Unit");
  GiveQuery(lvBlueprint.get(), "hp", "2 + 3");
  GiveQuery(lvBlueprint.get(), "armor", "self.hp");
  GiveQuery(lvBlueprint.get(), "tags", "1 + 1");
  GiveQuery(lvBlueprint.get(), "tags", "self.hp");
  KeltorPtr<CKVObjectDesc> lvDesc = lvBlueprint->BuildObjectDesc(ModuleID());
  ASSERT_NE(lvDesc, nullptr);
  KeltorValuePtr lvArmor = lvDesc->GetKeyedItemImpl(lvDef->GetPropDef(Name("armor").get()));
  KeltorValuePtr lvTags = lvDesc->GetKeyedItemImpl(lvDef->GetPropDef(Name("tags").get()));
  ScopedLogLevel level(g_LogSrc_Virizorave, 15);
  LogCapture capture;
  ASSERT_TRUE(lvDesc->OptimizeQueries(nullptr, Pool()->GetBuiltinsNameSpace()));
  EXPECT_EQ(ObjText(lvDesc->GetKeyedItemImpl(lvDef->GetPropDef(Name("hp").get())).get()), "5");
  bool bLogged = false;
  for (const std::string& strText : capture.Texts())
    bLogged |= strText.rfind("Optimized property value to [int 5] from query expr ", 0) == 0;
  EXPECT_TRUE(bLogged) << ::testing::PrintToString(capture.Texts());
  // An expression that stays is not written back; a list keeps its place and changes per element.
  EXPECT_EQ(lvDesc->GetKeyedItemImpl(lvDef->GetPropDef(Name("armor").get())), lvArmor);
  EXPECT_EQ(lvDesc->GetKeyedItemImpl(lvDef->GetPropDef(Name("tags").get())), lvTags);
  auto* lvList = KeltorCast<CKVIndexedList>(lvTags.get());
  ASSERT_NE(lvList, nullptr);
  EXPECT_EQ(ObjText(lvList->GetIndexedValueImpl(0).get()), "2");
  EXPECT_NE(KeltorCast<CKVQueryExpr>(lvList->GetIndexedValueImpl(1).get()), nullptr);
}

}  // namespace
}  // namespace zt::test
