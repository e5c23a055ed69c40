// Properties by class expectation: slots found through the definition's class tables, by ID and
// by name, and the accessors that check storage kind and declared type before they read or write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "virizorave/objects/CClassExpectations.h"
#include "virizorave/tests/objects/ObjectTestSupport.h"
#include "virizorave/values/CKVFile.h"

namespace zt::test {
namespace {

using Lines = std::vector<std::string>;

enum { EP_HP, EP_NAME, EP_ITEMS, EP_TARGET, EP_KIND, EP_PATH, NUM_UNIT_EXPECTED };

std::string SlotText(const PropData* pSlot) {
  CZTString str;
  return PropData::GetDebugString(pSlot, str).c_str();
}

// Unit implements CUnit; its properties stand in another order than the class's expected indices,
// so a lookup that mixed up index and ID would answer the wrong slot.
class ExpectationTest : public ExpectationFixture {
 protected:
  void SetUp() override {
    ExpectationFixture::SetUp();
    ASSERT_TRUE(m_unitSpec.AddExpectedProperty(EP_HP, "hp", PT_INT));
    ASSERT_TRUE(m_unitSpec.AddExpectedProperty(EP_NAME, "name", PT_STRING));
    ASSERT_TRUE(m_unitSpec.AddExpectedProperty(EP_ITEMS, "items", PT_OBJECT_REF, STORAGE_VARIABLE));
    ASSERT_TRUE(m_unitSpec.AddExpectedProperty(EP_TARGET, "target", PT_OBJECT_REF));
    ASSERT_TRUE(m_unitSpec.AddExpectedProperty(EP_KIND, "kind", PT_OBJECT_DEF));
    ASSERT_TRUE(m_unitSpec.AddExpectedProperty(EP_PATH, "path", PT_FILE));
    m_lvUnitDef = DefOfClass("Unit",
                             {{"kind", "ObjectType"},
                              {"target", "Object"},
                              {"name", "String"},
                              {"items", "Object", true},
                              {"hp"},
                              {"path", "File"}},
                             &m_unitSpec);
    ASSERT_NE(m_lvUnitDef, nullptr);
    m_lvUnit = Make(m_lvUnitDef);
  }

  std::string Owner() const { return m_lvUnit->ToDebugString().c_str(); }
  std::string IdAndType() const { return std::to_string(m_lvUnit->GetObjectID()) + " Unit"; }

  CClassSpecification m_unitSpec{NUM_UNIT_EXPECTED, "CUnit", "Unit"};
  CKVObjectDef* m_lvUnitDef = nullptr;
  KeltorPtr<TThing> m_lvUnit;
};

TEST_F(ExpectationTest, ExpectedIndicesResolveThroughTheClassTable) {
  LogCapture capture;
  const std::vector<std::pair<int32_t, const char*>> vecCases = {
      {EP_HP, "hp"}, {EP_NAME, "name"}, {EP_ITEMS, "items"}, {EP_TARGET, "target"}, {EP_KIND, "kind"}};
  for (const auto& [nIndex, szName] : vecCases) {
    PropData* pSlot = m_lvUnit->GetProperty(&m_unitSpec, nIndex);
    ASSERT_NE(pSlot, nullptr) << szName;
    EXPECT_STREQ(pSlot->GetName()->GetChars(), szName);
    EXPECT_EQ(pSlot, m_lvUnit->GetProperty(szName));
    EXPECT_EQ(m_lvUnit->GetInstPropName(&m_unitSpec, nIndex), pSlot->GetName());
  }
  EXPECT_EQ(capture.Texts(), Lines{});
}

TEST_F(ExpectationTest, ADerivedTypeReachesItsBaseClassPropertiesWithTheBaseClassSpec) {
  CClassSpecification heroSpec(1, "CHero", "Hero");
  ASSERT_TRUE(heroSpec.AddExpectedProperty(0, "level", PT_INT));
  heroSpec.SetSuperType(&m_unitSpec);
  CKVObjectDef* lvHeroDef = DefOfClass("Hero", {{"level"}}, &heroSpec, "Unit");
  KeltorPtr<TThing> lvHero = Make(lvHeroDef);
  EXPECT_EQ(lvHero->GetProperty(&m_unitSpec, EP_HP), lvHero->GetProperty("hp"));
  EXPECT_EQ(lvHero->GetProperty(&heroSpec, 0), lvHero->GetProperty("level"));
  EXPECT_EQ(lvHero->GetProperty("level")->GetPropertyID(), m_lvUnitDef->GetNumProps());
}

TEST_F(ExpectationTest, AClassTheDefinitionDoesNotServeIsReportedAtEveryAccess) {
  CClassSpecification other(1, "COther", "Other");
  LogCapture capture;
  EXPECT_EQ(m_lvUnit->GetProperty(&other, 0), nullptr);
  EXPECT_EQ(m_lvUnit->GetInstPropName(&other, 0), nullptr);
  EXPECT_EQ(m_lvUnit->GetProperty(nullptr, 3), nullptr);
  const std::string strDef = m_lvUnitDef->ToDebugString().c_str();
  const Lines lines = capture.Texts();
  ASSERT_EQ(lines.size(), 6u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[0], "Object def " + strDef + " didn't implement class COther");
  EXPECT_EQ(lines[1], "Couldn't find property for class expectation COther 0 in " + IdAndType());
  EXPECT_EQ(lines[3], "Couldn't find property for class expectation COther 0 in " + IdAndType());
  EXPECT_EQ(lines[4], "Handed in NULL pSpec to " + strDef);
  EXPECT_EQ(lines[5], "Couldn't find property for class expectation (UNKNOWN) 3 in " + IdAndType());
  EXPECT_EQ(capture.Records()[1].strSource, "Virizorave");
  EXPECT_EQ(capture.Records()[1].nLevel, 1);
}

TEST_F(ExpectationTest, SlotsByIDAndByNameCheckTheirArguments) {
  LogCapture capture;
  EXPECT_EQ(m_lvUnit->GetProperty(0), m_lvUnit->GetPropData(0));
  EXPECT_EQ(m_lvUnit->GetProperty(m_lvUnit->GetNumProperties()), nullptr);
  EXPECT_EQ(m_lvUnit->GetProperty(-1), nullptr);
  EXPECT_EQ(m_lvUnit->GetProperty("nothing"), nullptr);  // silent: the definition lacks it
  EXPECT_EQ(m_lvUnit->GetProperty(static_cast<const char*>(nullptr)), nullptr);
  EXPECT_EQ(m_lvUnit->GetProperty(static_cast<CKVString*>(nullptr)), nullptr);
  const std::string strRange = "nPropertyID >= 0 && nPropertyID < GetNumProperties() is false in " + Owner();
  EXPECT_EQ(capture.Texts(), (Lines{strRange, strRange, "Handed in NULL szName to " + Owner(),
                                    "Handed in NULL lvPropName to " + Owner()}));

  // An object without properties has no slot 0.
  KeltorPtr<TThing> lvEmpty = Make(Def("Empty", {}));
  capture.Clear();
  EXPECT_EQ(lvEmpty->GetProperty(0), nullptr);
  EXPECT_EQ(capture.Count("nPropertyID >= 0 && nPropertyID < GetNumProperties() is false in " +
                          std::string(lvEmpty->ToDebugString().c_str())),
            1u);
}

TEST_F(ExpectationTest, StorageKindIsCheckedBeforeUse) {
  PropData* pHP = m_lvUnit->GetProperty("hp");
  PropData* pItems = m_lvUnit->GetProperty("items");
  LogCapture capture;
  EXPECT_EQ(m_lvUnit->GetSafePropSingle(pHP), pHP);
  EXPECT_EQ(m_lvUnit->GetSafePropSingle(&m_unitSpec, EP_HP), pHP);
  EXPECT_EQ(m_lvUnit->GetSafePropVar(pItems), pItems);
  EXPECT_EQ(capture.Texts(), Lines{});

  EXPECT_EQ(m_lvUnit->GetSafePropSingle(pItems), nullptr);
  EXPECT_EQ(m_lvUnit->GetSafePropVar(pHP), nullptr);
  EXPECT_EQ(m_lvUnit->GetVarPropSize(&m_unitSpec, EP_HP), 0);
  EXPECT_EQ(capture.Texts(),
            (Lines{"Asked for property " + SlotText(pItems) + " as a single storage from " + IdAndType() +
                       ", but it wasn't single storage",
                   "Asked for property " + SlotText(pHP) + " as a variable storage from " + IdAndType() +
                       ", but it wasn't variable storage",
                   "pPropData->IsVariable() is false in " + Owner()}));

  ASSERT_GE(pItems->AddIndexedValue(Make(m_lvUnitDef).get()), 0);
  EXPECT_EQ(m_lvUnit->GetVarPropSize(&m_unitSpec, EP_ITEMS), 1);
}

TEST_F(ExpectationTest, StringsReadFromStringsAndFilesAndRefuseOtherValues) {
  LogCapture capture;
  EXPECT_TRUE(m_lvUnit->SetStringPropValue(&m_unitSpec, EP_NAME, "Vala"));
  EXPECT_EQ(m_lvUnit->GetStringPropValue(&m_unitSpec, EP_NAME), "Vala");
  // Stored as the pool's interned string.
  EXPECT_EQ(m_lvUnit->GetProperty("name")->GetValue(), Pool()->GetString("Vala").get());
  EXPECT_EQ(capture.Texts(), Lines{});

  PropData* pPath = m_lvUnit->GetProperty("path");
  KeltorPtr<CKVFile> lvFile = CKVFile::Create(Pool(), Pool()->GetString("/data").get(), Pool()->GetString("a.txt").get());
  ASSERT_TRUE(pPath->SetValue(lvFile.get()));
  EXPECT_EQ(m_lvUnit->GetStringPropValue(&m_unitSpec, EP_PATH), CKVString::CStr(lvFile->GetFullPath()));
  EXPECT_EQ(capture.Texts(), Lines{});

  ASSERT_TRUE(m_lvUnit->GetProperty("hp")->SetValue(Int(12).get()));
  capture.Clear();
  EXPECT_EQ(m_lvUnit->GetStringPropValue(&m_unitSpec, EP_HP), "");
  EXPECT_FALSE(m_lvUnit->SetStringPropValue(&m_unitSpec, EP_HP, "12"));
  EXPECT_EQ(capture.Texts(), (Lines{"Can't convert value " + std::string(Int(12)->ToDebugString().c_str()) +
                                        " into a string",
                                    "pPropData->IsValueType<CKVString>() is false in " + Owner()}));
  EXPECT_EQ(m_lvUnit->GetProperty("hp")->GetValue(), Int(12).get());
}

TEST_F(ExpectationTest, ValuesGoThroughTextBothWays) {
  PropData* pHP = m_lvUnit->GetProperty("hp");
  LogCapture capture;
  EXPECT_TRUE(m_lvUnit->SafeSetPropValueFromString(pHP, Pool()->GetString("42").get()));
  EXPECT_EQ(ObjText(m_lvUnit->SafeGetPropertyValue(pHP)), "42");
  EXPECT_EQ(m_lvUnit->SafeGetPropertyValue(pHP->GetPropertyID()), pHP->GetValue());
  KeltorPtr<CKVString> lvText = m_lvUnit->SafeGetPropValueAsString(pHP);
  ASSERT_NE(lvText, nullptr);
  EXPECT_STREQ(lvText->GetChars(), "42");
  EXPECT_EQ(capture.Texts(), Lines{});

  EXPECT_FALSE(m_lvUnit->SafeSetPropValueFromString(pHP, Pool()->GetString("many").get()));
  EXPECT_TRUE(capture.Contains("Can't set value of property " + SlotText(pHP) + " as a string to 'many' in " +
                               IdAndType() + "."));
  EXPECT_EQ(ObjText(pHP->GetValue()), "42");

  capture.Clear();
  EXPECT_FALSE(m_lvUnit->SafeSetPropertyValue(pHP, nullptr));
  EXPECT_FALSE(m_lvUnit->SetPropDataValue(nullptr, Int(1).get()));  // silent
  EXPECT_TRUE(m_lvUnit->SetPropDataValue(pHP, nullptr));             // the null value
  EXPECT_TRUE(pHP->IsValueNull());
  EXPECT_EQ(capture.Texts(), Lines{"Handed in NULL lvValue to " + Owner()});
}

TEST_F(ExpectationTest, ObjectsOfAClassAndDefinitionsAreCheckedAgainstWhatIsExpected) {
  PropData* pTarget = m_lvUnit->GetProperty("target");
  PropData* pKind = m_lvUnit->GetProperty("kind");
  KeltorPtr<TThing> lvOtherUnit = Make(m_lvUnitDef);
  KeltorPtr<TThing> lvRock = Make(Def("Rock", {}));
  LogCapture capture;
  // The null value: nothing there, nothing said.
  EXPECT_EQ(m_lvUnit->GetPropObjectOfClass(pTarget, &m_unitSpec), nullptr);
  ASSERT_TRUE(pTarget->SetValue(lvOtherUnit.get()));
  EXPECT_EQ(CZTObject::GetPropObject(pTarget), lvOtherUnit.get());
  EXPECT_EQ(m_lvUnit->GetPropObjectOfClass(pTarget, &m_unitSpec), lvOtherUnit.get());
  EXPECT_EQ(capture.Texts(), Lines{});

  ASSERT_TRUE(pTarget->SetValue(lvRock.get()));
  EXPECT_EQ(m_lvUnit->GetPropObjectOfClass(pTarget, &m_unitSpec), nullptr);
  EXPECT_EQ(capture.Texts(), Lines{"Object " + std::to_string(lvRock->GetObjectID()) + " Rock stored in " +
                                   SlotText(pTarget) + " of " + IdAndType() + " was expected to be a Unit - CUnit"});

  capture.Clear();
  EXPECT_TRUE(m_lvUnit->SetPropObjectDef(pKind, m_lvUnitDef));
  EXPECT_EQ(m_lvUnit->GetPropObjectDef(pKind), m_lvUnitDef);
  EXPECT_TRUE(m_lvUnit->SetPropObjectDef(pKind, nullptr));
  EXPECT_TRUE(pKind->IsValueNull());
  EXPECT_EQ(m_lvUnit->GetPropObjectDef(pKind), nullptr);
  EXPECT_EQ(m_lvUnit->GetPropObjectDef(pTarget), nullptr);
  EXPECT_FALSE(m_lvUnit->SetPropObjectDef(pTarget, m_lvUnitDef));
  const std::string strType =
      "Property " + SlotText(pTarget) + " was not of type \"ObjectType\" in " + IdAndType();
  EXPECT_EQ(capture.Texts(), (Lines{strType, strType}));
  EXPECT_EQ(pTarget->GetValue(), lvRock.get());
}

TEST_F(ExpectationTest, ListsOfObjectsAndIndexedValues) {
  PropData* pItems = m_lvUnit->GetProperty("items");
  KeltorPtr<TThing> lvA = Make(m_lvUnitDef), lvB = Make(m_lvUnitDef), lvC = Make(m_lvUnitDef);
  LogCapture capture;
  for (TThing* lv : {lvA.get(), lvB.get(), lvC.get()}) EXPECT_TRUE(m_lvUnit->AddPropVarObject(pItems, lv));
  EXPECT_TRUE(m_lvUnit->RemovePropVarObject(pItems, lvB.get()));
  std::vector<CZTObject*> vecObjects;
  EXPECT_TRUE(m_lvUnit->GetPropVarObjects(pItems, vecObjects));
  EXPECT_EQ(vecObjects, (std::vector<CZTObject*>{lvA.get(), lvC.get()}));
  // B's place is free again and taken first.
  EXPECT_EQ(m_lvUnit->AddPropIndexedValue(&m_unitSpec, EP_ITEMS, lvB.get()), 1);
  EXPECT_EQ(m_lvUnit->AddPropIndexedValue(Name("items").get(), lvB.get()), 3);
  EXPECT_TRUE(m_lvUnit->SetPropIndexedValue(Name("items").get(), 3, lvA.get()));
  EXPECT_EQ(capture.Texts(), Lines{});

  EXPECT_FALSE(m_lvUnit->RemovePropVarObject(pItems, m_lvUnit.get()));
  EXPECT_TRUE(capture.Contains("Failed to remove object " + IdAndType() + " from property " + SlotText(pItems) +
                               " - " + IdAndType()));

  capture.Clear();
  PropData* pTarget = m_lvUnit->GetProperty("target");
  EXPECT_EQ(m_lvUnit->AddPropIndexedValue(Name("hp").get(), Int(1).get()), -1);
  EXPECT_EQ(m_lvUnit->AddPropIndexedValue(Name("nothing").get(), Int(1).get()), -1);
  EXPECT_FALSE(m_lvUnit->AddPropVarObject(pTarget, lvA.get()));
  EXPECT_FALSE(m_lvUnit->GetPropVarObjects(pTarget, vecObjects));
  EXPECT_EQ(capture.Texts(), (Lines{"pPropData->IsVariable() is false in " + Owner(),
                                    "pPropData is NULL in " + Owner(),
                                    "pPropData->IsVariable() is false in " + Owner(),
                                    "pPropData->IsVariable() is false in " + Owner()}));
}

TEST_F(ExpectationTest, AFailedIndexedAddNamesTheValueAndTheProperty) {
  // A list of ints refuses an object.
  CClassSpecification scoreSpec(1, "CScored", "Scored");
  ASSERT_TRUE(scoreSpec.AddExpectedProperty(0, "scores", PT_INT, STORAGE_VARIABLE));
  KeltorPtr<TThing> lvScored = Make(DefOfClass("Scored", {{"scores", "int", true}}, &scoreSpec));
  LogCapture capture;
  EXPECT_LT(lvScored->AddPropIndexedValue(&scoreSpec, 0, m_lvUnit.get()), 0);
  EXPECT_TRUE(capture.Contains("Failed to add value: " + Owner()));
  EXPECT_TRUE(capture.Contains("To Scored " + std::to_string(lvScored->GetObjectID()) + " property 'scores'"));
}

TEST_F(ExpectationTest, MessagesTellWhichExpectedPropertyChanged) {
  CClassSpecification spec(2, "CWatched", "Watched");
  ASSERT_TRUE(spec.AddExpectedProperty(0, "hp", PT_INT));
  ASSERT_TRUE(spec.AddExpectedProperty(1, "mp", PT_INT));
  CKVObjectDef* lvDef = DefOfClass("Watched", {{"hp"}, {"mp"}}, &spec);
  KeltorPtr<TThing> lvThing = Make(lvDef);
  KeltorPtr<TThing> lvOther = Make(lvDef);
  KeltorPtr<TRecorder> lvRecorder = Recorder("obj");
  std::vector<std::string> vecAnswers;
  lvRecorder->m_fnOnMessage = [&](const CKeltorMessage& rMsg) {
    vecAnswers.push_back(std::to_string(rMsg.IsPropChange(lvThing.get(), &spec, 0)) +
                         std::to_string(rMsg.IsPropChange(lvThing.get(), &spec, 1)) +
                         std::to_string(rMsg.IsPropChange(lvOther.get(), &spec, 0)) +
                         std::to_string(rMsg.IsFromProperty(lvThing.get(), &spec, 0)) +
                         std::to_string(rMsg.GetProperty() == lvThing->GetPropData(0)));
  };
  lvThing->StartSendingMessagesTo(lvRecorder.get());
  ASSERT_TRUE(lvThing->GetPropData(0)->SetValue(Int(5).get()));
  ASSERT_TRUE(lvThing->GetPropData(1)->SetValue(Int(6).get()));
  EXPECT_EQ(vecAnswers, (std::vector<std::string>{"10011", "01000"}));

  LogCapture capture;
  CKMsg_PropValueChanged msg(lvThing.get(), Name("hp").get(), nullptr, nullptr);
  EXPECT_FALSE(msg.IsPropChange(nullptr, &spec, 0));
  EXPECT_FALSE(msg.IsFromProperty(lvThing.get(), nullptr, 0));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Handed in NULL lvObject", "Handed in NULL pClass"}));
}

}  // namespace
}  // namespace zt::test
