// Objects made, copied and released through the object manager: their IDs, the counts of live
// objects per module, the refusals that use no ID, copies of owned and foreign objects, and
// releases that must free the ID whatever goes wrong on the way.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "virizorave/objects/CClassExpectations.h"
#include "virizorave/objects/CObjectFactory.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/tests/objects/ObjectTestSupport.h"

namespace zt::test {
namespace {

// A class whose factory makes nothing, or values that are no objects.
class TRefusingFactory final : public CObjectFactory {
 public:
  TRefusingFactory(const char* szClassName, bool bMakeInt) : CObjectFactory(szClassName), m_bMakeInt(bMakeInt) {}
  KeltorPtr<CKeltorValue> CreateObject(CKeltorPool* pPool, CKVObjectDef*) override {
    return m_bMakeInt ? KeltorPtr<CKeltorValue>(CKVInt::Create(pPool, 1)) : nullptr;
  }
  bool m_bMakeInt;
};

using CObjectManagerCreateTest = ObjectFixture;

TEST_F(CObjectManagerCreateTest, ACreatedObjectIsSetUpInItsModuleAndCountedUntilReleased) {
  CKVObjectDef* lvDef = Def("Thing", {{"a"}, {"many", "int", true}});
  KeltorPtr<CZTObject> lvObject = m_pOM->CreateObject(ModuleID(), lvDef);
  ASSERT_NE(lvObject, nullptr);
  EXPECT_EQ(lvObject->GetObjectID(), 0);
  EXPECT_EQ(m_pOM->GetObjectA(0), lvObject.get());
  EXPECT_EQ(lvObject->GetObjDef(), lvDef);
  EXPECT_EQ(lvObject->GetFromModuleID(), ModuleID());
  EXPECT_FALSE(lvObject->IsReplicant());
  EXPECT_NE(lvObject->GetPropData(1), nullptr);
  EXPECT_EQ(m_pOM->GetNumObjects(1), 1);
  EXPECT_EQ(m_pOM->GetNumObjectsFrom(1), 1);

  LogCapture capture;
  lvObject = nullptr;
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{});
  EXPECT_FALSE(m_pOM->IsValidObjectID(0));
  EXPECT_EQ(m_pOM->GetNumObjects(1), 0);
  EXPECT_EQ(m_pOM->GetNumObjectsFrom(1), 0);
}

TEST_F(CObjectManagerCreateTest, AClassSpecificationCreatesInTheDefinitionsModuleWhenNoneIsGiven) {
  CKVObjectDef* lvDef = Def("Thing", {{"a"}});
  const CModuleID objModule = ModuleID();  // the definitions' module is loaded
  CClassSpecification spec(0, "CThing", "Thing");
  ASSERT_TRUE(spec.SetTypeID(Pool(), lvDef->GetTypeID()));
  KeltorPtr<CZTObject> lvObject = m_pOM->CreateObject(CModuleID(), &spec);
  ASSERT_NE(lvObject, nullptr);
  EXPECT_EQ(lvObject->GetObjDef(), lvDef);
  EXPECT_EQ(lvObject->GetFromModuleID(), objModule);

  LogCapture capture;
  EXPECT_EQ(m_pOM->CreateObject(objModule, static_cast<const CClassSpecification*>(nullptr)), nullptr);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Handed in NULL pClassSpec"});
}

// Each refusal is reported, and the next object still gets the first free ID.
TEST_F(CObjectManagerCreateTest, RefusedCreationsAreReportedAndUseNoObjectID) {
  AddTestClass(new TRefusingFactory("CNull", false));
  AddTestClass(new TRefusingFactory("CInt", true));
  const int32_t nGoneClass = AddTestClass(new TRefusingFactory("CGone", false));
  CKVObjectDef* lvNull = DefFrom({.szType = "Null", .vecProps = {{"a"}}, .szClass = "CNull"});
  CKVObjectDef* lvInt = DefFrom({.szType = "Int", .vecProps = {{"a"}}, .szClass = "CInt"});
  CKVObjectDef* lvGone = DefFrom({.szType = "Gone", .vecProps = {{"a"}}, .szClass = "CGone"});
  CKVObjectDef* lvBadSetup = Def("BadSetup", {{"a"}, {"r", "testRanged"}});
  ASSERT_TRUE(m_pOM->RemoveClass(nGoneClass));
  auto Debug = [](CKVObjectDef* lvDef) { return std::string(CKeltorValue::ToSafeDebugCStr(lvDef)); };

  struct Case {
    const char* szName;
    std::function<KeltorPtr<CZTObject>()> fnCreate;
    std::vector<std::string> vecMessages;
  };
  const std::vector<Case> vecCases = {
      {"no definition",
       [&] { return m_pOM->CreateObject(ModuleID(), static_cast<CKVObjectDef*>(nullptr)); },
       {"Handed in NULL lvObjectDef"}},
      {"no factory under the class",
       [&] { return m_pOM->CreateObject(ModuleID(), lvGone); },
       {"Couldn't find object factory for class " + std::to_string(nGoneClass) + " for " + Debug(lvGone),
        "pFactory is NULL"}},
      {"no module", [&] { return m_pOM->CreateObject(CModuleID(), lvNull); }, {"pFromNameSpace is NULL"}},
      {"factory makes nothing",
       [&] { return m_pOM->CreateObject(ModuleID(), lvNull); },
       {"Factory won't create object of class CNull and type " + Debug(lvNull), "Creation of lvObject failed"}},
      {"factory makes no object",
       [&] { return m_pOM->CreateObject(ModuleID(), lvInt); },
       {"Factory won't create object of class CInt and type " + Debug(lvInt), "Creation of lvObject failed"}},
      {"set-up fails",
       [&] {
         TRanged::s_bRefuseDefault = true;
         KeltorPtr<CZTObject> lv = m_pOM->CreateObject(ModuleID(), lvBadSetup);
         TRanged::s_bRefuseDefault = false;
         return lv;
       },
       {"Failed to set up object of class CThing and type " + Debug(lvBadSetup), "Creation of lvObject failed"}},
  };
  for (const Case& rCase : vecCases) {
    SCOPED_TRACE(rCase.szName);
    LogCapture capture;
    EXPECT_EQ(rCase.fnCreate(), nullptr);
    for (const std::string& strMessage : rCase.vecMessages)
      EXPECT_TRUE(capture.Contains(strMessage)) << strMessage << " in " << ::testing::PrintToString(capture.Texts());
    EXPECT_FALSE(m_pOM->IsValidObjectID(0));
    EXPECT_EQ(m_pOM->GetNumObjects(1), 0);
    EXPECT_EQ(m_pOM->GetNumObjectsFrom(1), 0);
  }
  KeltorPtr<CZTObject> lvFirst = m_pOM->CreateObject(ModuleID(), Def("Fine", {{"a"}}));
  ASSERT_NE(lvFirst, nullptr);
  EXPECT_EQ(lvFirst->GetObjectID(), 0);
}

TEST_F(CObjectManagerCreateTest, ABuildOutsideAModuleIsRefusedBeforeTheFactoryIsAsked) {
  CKVObjectDef* lvDef = Def("Thing", {{"a"}});
  LogCapture capture;
  EXPECT_EQ(m_pOM->CreateObjectInternal(CModuleID(), m_spFactory.get(), lvDef, nullptr, false), nullptr);
  ASSERT_EQ(capture.Records().size(), 1u);
  EXPECT_EQ(capture.Records()[0].strSource, "Virizorave Info");
  EXPECT_EQ(capture.Records()[0].strText, "Tried to build object of type " +
                                              std::string(CKeltorValue::ToSafeDebugCStr(lvDef)) +
                                              " with invalid from module -1 (null)");
  EXPECT_FALSE(m_pOM->IsValidObjectID(0));
}

// Source #0 owns #1 in "one"; "one" of #0 also refers to nothing else; "ref" holds #2, a child of
// another object #3 (shared); "many" holds three values; #1 owns #4 in turn.
TEST_F(CObjectManagerCreateTest, ACopyOwnsCopiesOfTheSourcesChildrenAndSharesEverythingElse) {
  CKVObjectDef* lvDef = Def("Node", {{"one", "Object", false, true},
                                     {"ref", "Object", false, true},
                                     {"many", "int", true},
                                     {"kids", "Object", true, true}});
  KeltorPtr<CZTObject> lvSource = m_pOM->CreateObject(ModuleID(), lvDef);
  KeltorPtr<CZTObject> lvChild = m_pOM->CreateObject(ModuleID(), lvDef);
  KeltorPtr<CZTObject> lvForeign = m_pOM->CreateObject(ModuleID(), lvDef);
  KeltorPtr<CZTObject> lvOwner = m_pOM->CreateObject(ModuleID(), lvDef);
  KeltorPtr<CZTObject> lvGrandChild = m_pOM->CreateObject(ModuleID(), lvDef);
  ASSERT_TRUE(lvSource->GetPropData(0)->SetValue(lvChild.get()));
  ASSERT_TRUE(lvOwner->GetPropData(0)->SetValue(lvForeign.get()));
  ASSERT_TRUE(lvSource->GetPropData(1)->SetValue(lvForeign.get()));
  for (int32_t n : {7, 8, 9}) ASSERT_GE(lvSource->GetPropData(2)->AddIndexedValue(Int(n).get()), 0);
  ASSERT_GE(lvChild->GetPropData(3)->AddIndexedValue(lvGrandChild.get()), 0);
  ASSERT_EQ(lvForeign->GetParent(), lvOwner.get());
  const int32_t nLiveBefore = m_pOM->GetNumObjectsFrom(1);

  KeltorPtr<CZTObject> lvCopy = lvSource->CreateCopy();
  ASSERT_NE(lvCopy, nullptr);
  EXPECT_EQ(lvCopy->GetObjDef(), lvDef);
  EXPECT_EQ(lvCopy->GetFromModuleID(), ModuleID());
  EXPECT_FALSE(lvCopy->HasParent());

  auto* lvChildCopy = KeltorCast<CZTObject>(lvCopy->GetPropData(0)->GetValue());
  ASSERT_NE(lvChildCopy, nullptr);
  EXPECT_NE(lvChildCopy, lvChild.get());
  EXPECT_EQ(lvChildCopy->GetParent(), lvCopy.get());
  EXPECT_EQ(lvChild->GetParent(), lvSource.get());
  // The grandchild is copied with its parent's copy.
  ASSERT_EQ(lvChildCopy->GetPropData(3)->GetSize(), 1);
  auto* lvGrandCopy = KeltorCast<CZTObject>(lvChildCopy->GetPropData(3)->GetIndexedValue(0).get());
  ASSERT_NE(lvGrandCopy, nullptr);
  EXPECT_NE(lvGrandCopy, lvGrandChild.get());
  EXPECT_EQ(lvGrandCopy->GetParent(), lvChildCopy);

  EXPECT_EQ(lvCopy->GetPropData(1)->GetValue(), lvForeign.get());
  EXPECT_EQ(lvForeign->GetParent(), lvOwner.get());
  ASSERT_EQ(lvCopy->GetPropData(2)->GetSize(), 3);
  for (int32_t i = 0; i < 3; ++i)
    EXPECT_EQ(ObjText(lvCopy->GetPropData(2)->GetIndexedValue(i).get()), std::to_string(7 + i));
  EXPECT_EQ(m_pOM->GetNumObjectsFrom(1), nLiveBefore + 3);

  // The copied tree lives on its own: Init bottom-up, Cleanup top-down.
  for (CZTObject* lv : {lvCopy.get(), lvChildCopy, lvGrandCopy}) static_cast<TThing*>(lv)->m_pJournal = &m_journal;
  const std::string strA = std::to_string(lvCopy->GetObjectID());
  const std::string strB = std::to_string(lvChildCopy->GetObjectID());
  const std::string strC = std::to_string(lvGrandCopy->GetObjectID());
  ASSERT_TRUE(lvCopy->TopLevelInit());
  ASSERT_TRUE(lvCopy->TopLevelCleanup());
  EXPECT_EQ(m_journal, (Journal{"init #" + strC, "init #" + strB, "init #" + strA, "cleanup #" + strA,
                                "cleanup #" + strB, "cleanup #" + strC}));

  lvCopy = nullptr;
  EXPECT_EQ(m_pOM->GetNumObjectsFrom(1), nLiveBefore);
}

TEST_F(CObjectManagerCreateTest, CopyingNeedsAnObjectOfAModule) {
  LogCapture capture;
  EXPECT_EQ(m_pOM->CopyObject(nullptr), nullptr);
  KeltorPtr<TThing> lvLoose = Pool()->CreateValue<TThing>();
  EXPECT_EQ(m_pOM->CopyObject(lvLoose.get()), nullptr);
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Handed in NULL lvObject", "pFromNameSpace is NULL"}));
}

// However a release goes wrong, the object's slots go and its ID is free for the next object.
TEST_F(CObjectManagerCreateTest, EveryReleaseFreesTheSlotsAndTheID) {
  CKVObjectDef* lvDef = Def("Thing", {{"a"}, {"b"}});
  const int32_t nSlotsBefore = PropData::GetNumLiveSlots();
  struct Case {
    const char* szName;
    std::function<void(TThing*)> fnSetUp;
    std::string strMessage;
  };
  const std::vector<Case> vecCases = {
      {"outside any module",
       [&](TThing* lv) { ASSERT_TRUE(lv->SetupInternals(0, lvDef, CModuleID(), nullptr, false)); },
       "Tried to release object 0 that had invalid from name space -1."},
      {"never given its ID",
       [&](TThing* lv) { EXPECT_FALSE(lv->SetupInternals(0, nullptr, ModuleID(), nullptr, false)); },
       "m_objObjects.IsValid(nObjectID) is false"},
      {"class gone",
       [&](TThing* lv) {
         ASSERT_TRUE(lv->SetupInternals(0, lvDef, ModuleID(), nullptr, false));
         ASSERT_TRUE(m_pOM->RemoveClass(m_nClassID));
       },
       "Couldn't find object factory for class " + std::to_string(m_nClassID) + " in module 1 while releasing object 0."},
  };
  for (const Case& rCase : vecCases) {
    SCOPED_TRACE(rCase.szName);
    KeltorPtr<TThing> lvThing = Pool()->CreateValue<TThing>();
    ASSERT_EQ(m_pOM->AddObject(lvThing.get()), 0);
    rCase.fnSetUp(lvThing.get());
    LogCapture capture;
    lvThing = nullptr;
    EXPECT_TRUE(capture.Contains(rCase.strMessage)) << ::testing::PrintToString(capture.Texts());
    EXPECT_FALSE(m_pOM->IsValidObjectID(0));
    EXPECT_EQ(PropData::GetNumLiveSlots(), nSlotsBefore);
  }
  // The fixture's class goes back for its own tear-down.
  m_nClassID = m_pOM->AddClass(m_spFactory.get());
}

// Nothing locks a definition yet while objects of it live: a release after its properties were
// cleaned up still destroys the slots the object was made with.
TEST_F(CObjectManagerCreateTest, ObjectsGiveBackTheSlotsTheyWereMadeWithThoughTheirDefinitionChanged) {
  CKVObjectDef* lvDef = Def("Thing", {{"a"}, {"many", "int", true}});
  const int32_t nSlotsBefore = PropData::GetNumLiveSlots();
  KeltorPtr<CZTObject> lvObject = m_pOM->CreateObject(ModuleID(), lvDef);
  ASSERT_NE(lvObject, nullptr);
  ASSERT_TRUE(lvObject->GetPropData(1)->AddIndexedValue(Int(3).get()) >= 0);
  ASSERT_TRUE(lvDef->CleanupDefaults() && lvDef->CleanupPropertyDefinitions() && lvDef->CleanupProperties());
  ASSERT_EQ(lvDef->GetNumProps(), 0);
  lvObject = nullptr;
  EXPECT_EQ(PropData::GetNumLiveSlots(), nSlotsBefore);
}

TEST_F(CObjectManagerCreateTest, TheDefaultFactoryMakesPlainObjects) {
  CDefaultObjectFactory factory;
  EXPECT_TRUE(factory.IsDefaultFactory());
  EXPECT_EQ(factory.GetClassName(), "Object");
  KeltorPtr<CKeltorValue> lvMade = factory.CreateObject(Pool(), nullptr);
  ASSERT_NE(lvMade, nullptr);
  EXPECT_NE(KeltorCast<CZTObject>(lvMade.get()), nullptr);
  EXPECT_EQ(lvMade->GetPool(), Pool());
  lvMade = nullptr;

  LogCapture capture;
  EXPECT_EQ(factory.CreateObject(nullptr, nullptr), nullptr);
  ASSERT_EQ(capture.Records().size(), 1u);
  EXPECT_EQ(capture.Records()[0].strText, "Handed in NULL pPool");
  EXPECT_EQ(capture.Records()[0].strFunction, "CDefaultObjectFactory::CreateObject");
}

}  // namespace
}  // namespace zt::test

namespace zt::test {
namespace {

// The pool's clean-up deletes its object manager; an object released after it still gives its
// slots, and the values they hold, back.
TEST(CObjectReleaseWithoutManagerTest, AnObjectOutlivingTheManagerStillFreesItsSlots) {
  PoolFixture pool;
  ASSERT_TRUE(pool.Start());
  CKeltorPool* pPool = pool.Get();
  CObjectManager* pOM = pPool->GetObjectManager();
  zt::IntrusivePtr<CObjectFactory> spFactory(new CDefaultObjectFactory());
  const int32_t nClassID = pOM->AddClass(spFactory.get());
  KeltorPtr<CKVString> lvSource = pPool->GetString("test.xml");
  auto spBlueprint = CBlueprintObjectDef::Create(lvSource.get(), pPool->GetString("Thing").get(), nullptr, nullptr,
                                                 false, nullptr);
  spBlueprint->AddPropertyDef(CBlueprintPropertyDef::Create(lvSource.get(), pPool->GetString("a").get(),
                                                            pPool->GetString("int").get(), nullptr, false, false,
                                                            nullptr, nullptr));
  KeltorPtr<CKVObjectDef> lvDef = pOM->AddObjectDef();
  lvDef->SetHost(pOM, 1);
  lvDef->SetBlueprint(spBlueprint);
  spBlueprint.reset();
  ASSERT_TRUE(lvDef->ProcessBasics() && lvDef->ProcessProperties() && lvDef->ProcessPropertyDefinitions());
  const int32_t nSlotsBefore = PropData::GetNumLiveSlots();
  KeltorPtr<CZTObject> lvObject = pPool->CreateValue<CZTObject>();
  ASSERT_TRUE(lvObject->SetupInternals(pOM->AddObject(lvObject.get()), lvDef.get(), CModuleID(), nullptr, false));
  ASSERT_EQ(PropData::GetNumLiveSlots(), nSlotsBefore + 1);
  // The manager's destructor lets go of the definition it still holds; the object keeps its own.
  lvDef = nullptr;
  ASSERT_TRUE(pOM->RemoveClass(nClassID));

  ASSERT_TRUE(pPool->CleanupPool());
  ASSERT_EQ(pPool->GetObjectManager(), nullptr);
  LogCapture capture;
  lvObject = nullptr;
  EXPECT_TRUE(capture.Contains("Can't release object [Thing id=0 pool=" + std::to_string(pPool->GetPoolIndex()) +
                               "] - the Object Manager Instance doesn't exist anymore!"))
      << ::testing::PrintToString(capture.Texts());
  EXPECT_EQ(PropData::GetNumLiveSlots(), nSlotsBefore);
}

}  // namespace
}  // namespace zt::test
