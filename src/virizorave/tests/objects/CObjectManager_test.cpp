// The object manager's class, enumeration and definition tables, its error reports and its life
// inside a pool.
#include "virizorave/objects/CObjectManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/core/CObjectErrorHandler.h"
#include "virizorave/modules/CModuleManager.h"
#include "virizorave/objects/CClassExpectations.h"
#include "virizorave/objects/CEnum.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CObjectFactory.h"
#include "virizorave/testing/PoolFixture.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLogSources.h"

namespace zt::test {
namespace {

using Texts = std::vector<std::string>;

// Stands in for the default factory, which comes with the object base class.
class TFactory final : public CObjectFactory {
 public:
  TFactory(const char* szClassName, bool bDefault) : CObjectFactory(szClassName), m_bDefault(bDefault) {}
  KeltorPtr<CKeltorValue> CreateObject(CKeltorPool*, CKVObjectDef*) override { return nullptr; }
  bool IsDefaultFactory() const override { return m_bDefault; }

 private:
  bool m_bDefault;
};

class ObjectManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_fixture.Start());
    m_pPool = m_fixture.Get();
    DropCoreModule(m_pPool);
    m_pOM = m_pPool->GetObjectManager();
    ASSERT_NE(m_pOM, nullptr);
  }
  // Held here as the module items would hold them, so the manager's own count shows.
  zt::IntrusivePtr<TFactory> Factory(const char* szName, bool bDefault = false) {
    return zt::IntrusivePtr<TFactory>(new TFactory(szName, bDefault));
  }
  PoolFixture m_fixture;
  CKeltorPool* m_pPool = nullptr;
  CObjectManager* m_pOM = nullptr;
};

TEST_F(ObjectManagerTest, ClassIDsAreTableIndicesReusedOldestFirstAndEachEntryHoldsOneReference) {
  std::vector<zt::IntrusivePtr<TFactory>> vecFactories;
  for (int i = 0; i < 20; ++i) {
    vecFactories.push_back(Factory(("C" + std::to_string(i)).c_str()));
    // Past the initial capacity of 16 the table grows; IDs stay dense.
    ASSERT_EQ(m_pOM->AddClass(vecFactories.back().get()), i);
    EXPECT_EQ(vecFactories.back()->GetRefCount(), 2);
  }
  EXPECT_EQ(m_pOM->GetObjectFactory(7), vecFactories[7].get());
  EXPECT_STREQ(m_pOM->GetFactoryName(7), "C7");

  ASSERT_TRUE(m_pOM->RemoveClass(5));
  ASSERT_TRUE(m_pOM->RemoveClass(3));
  EXPECT_EQ(vecFactories[5]->GetRefCount(), 1);
  EXPECT_EQ(m_pOM->GetObjectFactory(5), nullptr);
  EXPECT_STREQ(m_pOM->GetFactoryName(5), "");

  auto spA = Factory("A"), spB = Factory("B"), spC = Factory("C");
  EXPECT_EQ(m_pOM->AddClass(spA.get()), 5);
  EXPECT_EQ(m_pOM->AddClass(spB.get()), 3);
  EXPECT_EQ(m_pOM->AddClass(spC.get()), 20);

  // Emptying the table starts numbering at 0 again and gives every reference back.
  for (int32_t n = 0; n <= 20; ++n) ASSERT_TRUE(m_pOM->RemoveClass(n)) << n;
  for (const auto& sp : vecFactories) EXPECT_EQ(sp->GetRefCount(), 1);
  EXPECT_EQ(spC->GetRefCount(), 1);
  EXPECT_EQ(m_pOM->AddClass(spC.get()), 0);
  EXPECT_TRUE(m_pOM->RemoveClass(0));
}

TEST_F(ObjectManagerTest, BadClassArgumentsAreCheckedAndChangeNothing) {
  auto spA = Factory("A");
  ASSERT_EQ(m_pOM->AddClass(spA.get()), 0);
  LogCapture capture;
  EXPECT_EQ(m_pOM->AddClass(nullptr), -1);
  EXPECT_FALSE(m_pOM->RemoveClass(-1));
  EXPECT_FALSE(m_pOM->RemoveClass(1));
  EXPECT_EQ(capture.Texts(), (Texts{"Handed in NULL pFactory", "m_objClassFactories.IsValid(nClassID) is false",
                                    "m_objClassFactories.IsValid(nClassID) is false"}));
  ASSERT_EQ(capture.Records().size(), 3u);
  EXPECT_EQ(capture.Records()[0].strFunction, "CObjectManager::AddClass");
  EXPECT_EQ(capture.Records()[1].strFunction, "CObjectManager::RemoveClass");
  EXPECT_EQ(capture.Records()[1].strSource, "Verification");
  EXPECT_EQ(m_pOM->GetObjectFactory(0), spA.get());
  EXPECT_EQ(spA->GetRefCount(), 2);
  EXPECT_TRUE(m_pOM->RemoveClass(0));
}

TEST_F(ObjectManagerTest, OnlyTheFirstDefaultFactoryBecomesTheDefaultClass) {
  auto spPlain = Factory("Plain"), spFirst = Factory("FirstDefault", true), spSecond = Factory("SecondDefault", true);
  EXPECT_EQ(m_pOM->GetDefaultClassID(), -1);
  ASSERT_EQ(m_pOM->AddClass(spPlain.get()), 0);
  EXPECT_EQ(m_pOM->GetDefaultClassID(), -1);
  ASSERT_EQ(m_pOM->AddClass(spFirst.get()), 1);
  EXPECT_EQ(m_pOM->GetDefaultClassID(), 1);

  LogCapture capture;
  // Still entered as an ordinary class with a valid ID and a reference; only not the default.
  ASSERT_EQ(m_pOM->AddClass(spSecond.get()), 2);
  EXPECT_EQ(capture.Texts(), (Texts{"Tried to add a second default class: SecondDefault"}));
  ASSERT_EQ(capture.Records().size(), 1u);
  EXPECT_EQ(capture.Records()[0].strSource, "Virizorave");
  EXPECT_EQ(capture.Records()[0].nLevel, ZT_LOG_ERROR);
  EXPECT_EQ(capture.Records()[0].strFunction, "CObjectManager::AddClass");
  EXPECT_EQ(capture.Records()[0].strFile, "CObjectManager");
  EXPECT_EQ(m_pOM->GetDefaultClassID(), 1);
  EXPECT_EQ(m_pOM->GetObjectFactory(2), spSecond.get());
  EXPECT_EQ(spSecond->GetRefCount(), 2);

  for (int32_t n : {2, 1, 0}) ASSERT_TRUE(m_pOM->RemoveClass(n));
}

TEST_F(ObjectManagerTest, RemovingTheDefaultClassForgetsItsIDSoAReusedIDIsNotTakenForTheDefault) {
  auto spPlain = Factory("Plain"), spDefault = Factory("Default", true), spOther = Factory("Other");
  ASSERT_EQ(m_pOM->AddClass(spPlain.get()), 0);
  ASSERT_EQ(m_pOM->AddClass(spDefault.get()), 1);
  ASSERT_EQ(m_pOM->AddClass(spOther.get()), 2);
  ASSERT_EQ(m_pOM->GetDefaultClassID(), 1);

  ASSERT_TRUE(m_pOM->RemoveClass(1));
  EXPECT_EQ(m_pOM->GetDefaultClassID(), -1);
  // The freed ID goes to an ordinary class, which must not become the default by way of it.
  auto spReuser = Factory("Reuser");
  ASSERT_EQ(m_pOM->AddClass(spReuser.get()), 1);
  EXPECT_EQ(m_pOM->GetDefaultClassID(), -1);

  // Removing an ordinary class leaves the default alone, and a new default factory is taken
  // without the second-default report.
  auto spNewDefault = Factory("NewDefault", true);
  LogCapture capture;
  ASSERT_EQ(m_pOM->AddClass(spNewDefault.get()), 3);
  EXPECT_EQ(m_pOM->GetDefaultClassID(), 3);
  ASSERT_TRUE(m_pOM->RemoveClass(0));
  EXPECT_EQ(m_pOM->GetDefaultClassID(), 3);
  EXPECT_TRUE(capture.Texts().empty());

  for (int32_t n : {3, 2, 1}) ASSERT_TRUE(m_pOM->RemoveClass(n));
}

TEST_F(ObjectManagerTest, EnumIDsNameSharedEnumerationsAndAFreedIDIsReported) {
  auto spFirst = std::make_shared<CEnum>(m_pPool, "First", std::initializer_list<const char*>{"A", "B"});
  auto spSecond = std::make_shared<CEnum>(m_pPool, "Second", std::initializer_list<const char*>{"X"});
  const int32_t nFirst = m_pOM->AddEnum(spFirst);
  const int32_t nSecond = m_pOM->AddEnum(spSecond);
  EXPECT_EQ(nFirst, 0);
  EXPECT_EQ(nSecond, 1);
  EXPECT_EQ(spFirst.use_count(), 2);
  EXPECT_EQ(m_pOM->GetEnum(nSecond), spSecond);

  m_pOM->RemoveEnum(nFirst);
  EXPECT_EQ(spFirst.use_count(), 1);
  EXPECT_FALSE(m_pOM->IsValidEnumID(nFirst));
  LogCapture capture;
  EXPECT_EQ(m_pOM->GetEnum(nFirst), nullptr);
  EXPECT_EQ(m_pOM->GetEnum(-1), nullptr);
  EXPECT_EQ(m_pOM->GetEnum(2), nullptr);
  EXPECT_EQ(capture.Texts(),
            (Texts{"Handed in invalid enum ID 0", "Handed in invalid enum ID -1", "Handed in invalid enum ID 2"}));
  ASSERT_FALSE(capture.Records().empty());
  EXPECT_EQ(capture.Records()[0].strFunction, "CObjectManager::GetEnum");
  EXPECT_EQ(capture.Records()[0].nLevel, ZT_LOG_ERROR);

  // The freed ID is the next one handed out.
  auto spThird = std::make_shared<CEnum>(m_pPool, "Third", std::initializer_list<const char*>{"Q"});
  EXPECT_EQ(m_pOM->AddEnum(spThird), nFirst);
  m_pOM->RemoveEnum(nFirst);
  m_pOM->RemoveEnum(nSecond);
}

TEST_F(ObjectManagerTest, WithoutDefinitionsNoTypeIDIsValid) {
  LogCapture capture;
  for (int32_t n : {-1, 0, 1, 127, 128}) {
    EXPECT_FALSE(m_pOM->IsValidTypeID(n)) << n;
    EXPECT_EQ(m_pOM->GetObjectDef(n), nullptr) << n;
  }
  // Reached through the class specs' seam just the same, and silently.
  const CObjectDefTable* pTable = m_pOM;
  EXPECT_EQ(pTable->GetObjectDef(0), nullptr);
  EXPECT_TRUE(capture.Texts().empty());
}

// A definition entered in the pool's manager and attached to module 0, as the module's name space does.
KeltorPtr<CKVObjectDef> EnterDef(CObjectManager* pOM, const char* szType, std::optional<std::string> optClass,
                                 std::optional<std::string> optSuper = std::nullopt) {
  KeltorPtr<CKVObjectDef> lvDef = pOM->AddObjectDef();
  if (!lvDef) return nullptr;
  CKeltorPool* pPool = pOM->GetPool();
  auto Text = [pPool](const std::optional<std::string>& opt) {
    return opt ? pPool->GetString(opt->c_str()) : nullptr;
  };
  auto spBlueprint = CBlueprintObjectDef::Create(pPool->GetString("units.kvx").get(), pPool->GetString(szType).get(),
                                                 Text(optSuper).get(), Text(optClass).get(), false, nullptr);
  lvDef->SetHost(pOM, 0);
  lvDef->SetBlueprint(spBlueprint);
  return lvDef;
}

TEST_F(ObjectManagerTest, DefinitionsAreFoundByTypeIDAndThroughTheClassSpecUntilRemoved) {
  KeltorPtr<CKVObjectDef> lvA = m_pOM->AddObjectDef();
  KeltorPtr<CKVObjectDef> lvB = m_pOM->AddObjectDef();
  ASSERT_TRUE(lvA && lvB);
  EXPECT_EQ(lvA->GetTypeID(), 0);
  EXPECT_EQ(lvB->GetTypeID(), 1);
  EXPECT_EQ(m_pOM->GetObjectDef(0), lvA.get());
  EXPECT_EQ(m_pOM->GetObjectDef(1), lvB.get());
  EXPECT_EQ(lvB->GetHost(), m_pOM);

  CClassSpecification spec(0, "CThing", "Thing");
  ASSERT_TRUE(spec.SetTypeID(m_pPool, lvB->GetTypeID()));
  EXPECT_EQ(spec.GetObjectDef(m_pPool), lvB.get());

  // Removing frees the ID for the next definition; the table's reference goes, the caller's stays.
  ASSERT_TRUE(m_pOM->RemoveObjectDef(lvA.get()));
  EXPECT_FALSE(m_pOM->IsValidTypeID(0));
  EXPECT_EQ(m_pOM->GetObjectDef(0), nullptr);
  EXPECT_EQ(spec.GetObjectDef(m_pPool), lvB.get());
  EXPECT_EQ(lvA->GetTypeName(), nullptr);
  KeltorPtr<CKVObjectDef> lvC = m_pOM->AddObjectDef();
  ASSERT_TRUE(lvC);
  EXPECT_EQ(lvC->GetTypeID(), 0);

  ASSERT_TRUE(m_pOM->RemoveObjectDef(lvB.get()));
  LogCapture capture;
  EXPECT_EQ(spec.GetObjectDef(m_pPool), nullptr);
  EXPECT_TRUE(capture.Contains("Invalid type ID 1 for class CThing"));
  ASSERT_TRUE(m_pOM->RemoveObjectDef(lvC.get()));
}

TEST_F(ObjectManagerTest, RemoveObjectDefRefusesADefinitionItDoesNotHoldUnderItsTypeID) {
  KeltorPtr<CKVObjectDef> lvHeld = m_pOM->AddObjectDef();
  ASSERT_TRUE(lvHeld);
  KeltorPtr<CKVObjectDef> lvNever = CKVObjectDef::Create(m_pPool);
  KeltorPtr<CKVObjectDef> lvImpostor = CKVObjectDef::Create(m_pPool);
  ASSERT_TRUE(lvNever && lvImpostor);
  lvImpostor->SetTypeID(lvHeld->GetTypeID());
  struct Case {
    CKVObjectDef* lvDef;
    const char* szCheck;
  };
  for (const Case& c :
       {Case{nullptr, "Handed in NULL lvObjDef"}, Case{lvNever.get(), "m_objDefinitions.IsValid(nTypeID) is false"},
        Case{lvImpostor.get(), "m_objDefinitions.GetElement(nTypeID) == lvObjDef is false"}}) {
    LogCapture capture;
    EXPECT_FALSE(m_pOM->RemoveObjectDef(c.lvDef)) << c.szCheck;
    EXPECT_EQ(capture.Texts(), (Texts{c.szCheck}));
    EXPECT_EQ(capture.Records()[0].strFunction, "CObjectManager::RemoveObjectDef");
  }
  EXPECT_EQ(m_pOM->GetObjectDef(lvHeld->GetTypeID()), lvHeld.get());
  ASSERT_TRUE(m_pOM->RemoveObjectDef(lvHeld.get()));
}

TEST_F(ObjectManagerTest, ClasslessDefinitionsGetTheDefaultFactoryAndNoneOnceTheDefaultClassIsGone) {
  auto spDefault = Factory("CDefault", true);
  auto spThing = Factory("CThing");
  ASSERT_EQ(m_pOM->AddClass(spDefault.get()), 0);
  ASSERT_EQ(m_pOM->AddClass(spThing.get()), 1);

  // Own class, default class, and the default class inherited from a super type found by name.
  KeltorPtr<CKVObjectDef> lvThing = EnterDef(m_pOM, "Thing", "CThing");
  KeltorPtr<CKVObjectDef> lvPlain = EnterDef(m_pOM, "Plain", std::nullopt);
  KeltorPtr<CKVObjectDef> lvDerived = EnterDef(m_pOM, "Derived", std::nullopt, "Plain");
  ASSERT_TRUE(lvThing && lvPlain && lvDerived);
  EXPECT_EQ(m_pOM->LookupTypeID(0, m_pPool->GetPropName("Plain").get()), lvPlain->GetTypeID());
  for (CKVObjectDef* lvDef : {lvThing.get(), lvPlain.get(), lvDerived.get()}) ASSERT_TRUE(lvDef->ProcessBasics());
  EXPECT_EQ(lvDerived->GetSuperTypeDef(), lvPlain.get());
  EXPECT_EQ(m_pOM->GetObjectFactoryInternal(lvThing.get()), spThing.get());
  EXPECT_EQ(m_pOM->GetObjectFactoryInternal(lvPlain.get()), spDefault.get());
  EXPECT_EQ(m_pOM->GetObjectFactoryInternal(lvDerived.get()), spDefault.get());

  // The next class takes the freed ID 0; a classless definition must not end up with it.
  ASSERT_TRUE(m_pOM->RemoveClass(0));
  auto spOther = Factory("COther");
  ASSERT_EQ(m_pOM->AddClass(spOther.get()), 0);
  KeltorPtr<CKVObjectDef> lvLate = EnterDef(m_pOM, "Late", std::nullopt);
  ASSERT_TRUE(lvLate);
  LogCapture capture;
  EXPECT_FALSE(lvLate->ProcessBasics());
  EXPECT_EQ(m_pOM->GetErrorCount(), 1);
  EXPECT_EQ(m_pOM->GetObjectFactoryInternal(lvLate.get()), nullptr);
  EXPECT_EQ(m_pOM->GetObjectFactoryInternal(nullptr), nullptr);
  const Texts texts = capture.Texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], "Error in file units.kvx: Invalid class \"(null)\" given in definition of object type \"Late\".");
  EXPECT_EQ(texts[1].rfind("Couldn't find object factory for class -1 for ", 0), 0u) << texts[1];
  EXPECT_EQ(texts[2], "Handed in NULL lvObjDef");

  for (CKVObjectDef* lvDef : {lvLate.get(), lvDerived.get(), lvPlain.get(), lvThing.get()})
    ASSERT_TRUE(m_pOM->RemoveObjectDef(lvDef));
  ASSERT_TRUE(m_pOM->RemoveClass(0));
  ASSERT_TRUE(m_pOM->RemoveClass(1));
}

TEST_F(ObjectManagerTest, ContentErrorsOfADefinitionCountInTheManagerAndStopLaterStages) {
  auto spDefault = Factory("CDefault", true);
  ASSERT_EQ(m_pOM->AddClass(spDefault.get()), 0);
  KeltorPtr<CKVObjectDef> lvBad = EnterDef(m_pOM, "Bad", std::nullopt, "Nowhere");
  KeltorPtr<CKVObjectDef> lvUnknownClass = EnterDef(m_pOM, "Odd", "CNowhere");
  KeltorPtr<CKVObjectDef> lvFine = EnterDef(m_pOM, "Fine", std::nullopt);
  ASSERT_TRUE(lvBad && lvUnknownClass && lvFine);
  const int32_t nBefore = m_pOM->GetErrorHandler()->GetErrorCount();
  LogCapture capture;
  EXPECT_FALSE(lvBad->ProcessBasics());
  EXPECT_FALSE(lvUnknownClass->ProcessBasics());
  EXPECT_EQ(m_pOM->GetErrorHandler()->GetErrorCount(), nBefore + 2);
  EXPECT_EQ(m_pOM->GetErrorCount(), nBefore + 2);
  EXPECT_EQ(capture.Texts(),
            (Texts{"Error in file units.kvx: Unknown type \"Nowhere\" given for super type in definition of object "
                   "type \"Bad\".",
                   "Error in file units.kvx: Invalid class \"CNowhere\" given in definition of object type \"Odd\"."}));
  // The pool has errors now, so a sound definition stops short of its properties stage.
  ASSERT_TRUE(lvFine->ProcessBasics());
  lvFine->ProcessProperties();
  EXPECT_EQ(lvFine->GetProcessStage(), 1);

  for (CKVObjectDef* lvDef : {lvBad.get(), lvUnknownClass.get(), lvFine.get()})
    ASSERT_TRUE(m_pOM->RemoveObjectDef(lvDef));
  ASSERT_TRUE(m_pOM->RemoveClass(0));
}

TEST_F(ObjectManagerTest, WithoutObjectsAnObjectLookUpIsReportedAndAValidityTestIsSilent) {
  LogCapture capture;
  for (int32_t n : {-1, 0, 256}) EXPECT_FALSE(m_pOM->IsValidObjectID(n)) << n;
  EXPECT_TRUE(capture.Texts().empty());
  EXPECT_EQ(m_pOM->GetObjectA(-1), nullptr);
  EXPECT_EQ(m_pOM->GetObjectA(0), nullptr);
  EXPECT_EQ(capture.Texts(), (Texts(2, "m_objObjects.IsValid(nObjectID) is false")));
  EXPECT_EQ(capture.Records()[0].strFunction, "CObjectManager::GetObjectA");
}

TEST_F(ObjectManagerTest, GenerateErrorCountsAndLogsThroughTheHandler) {
  CObjectErrorHandler* pHandler = m_pOM->GetErrorHandler();
  ASSERT_NE(pHandler, nullptr);
  const int32_t nBefore = pHandler->GetErrorCount();
  LogCapture capture;
  m_pOM->GenerateError(m_pPool->GetString("units.kvx").get(), "Unknown property %s on %d", "speed", 3);
  m_pOM->GenerateError(nullptr, "No file here");
  EXPECT_EQ(pHandler->GetErrorCount(), nBefore + 2);
  EXPECT_EQ(capture.Texts(), (Texts{"Error in file units.kvx: Unknown property speed on 3", "Error: No file here"}));
}

TEST(ObjectManagerStandaloneTest, InitWithoutAPoolFailsAndCleanupIsHarmless) {
  CObjectManager objManager(nullptr, nullptr, CZTString(), CZTString("sys/"), CZTString(), CZTString());
  LogCapture capture;
  EXPECT_FALSE(objManager.Init());
  EXPECT_EQ(capture.Texts(), (Texts{"m_pPool is NULL"}));
  EXPECT_EQ(capture.Records()[0].strFunction, "CObjectManager::Init");
  objManager.Cleanup();
  EXPECT_FALSE(objManager.GetCoreModuleID().IsValid());
  EXPECT_STREQ(objManager.GetSystemPath().c_str(), "sys/");
}

TEST(ObjectManagerInPoolTest, LivesFromInitToCleanupAndLeavesThePoolClean) {
  ASSERT_TRUE(RegisterInterfaceKindsOnce());
  auto* pPool = new CKeltorPool();
  pPool->AddRef();
  ASSERT_TRUE(InitLibraryOnce());
  const CZTString strSystem = TestSystemPath();
  ASSERT_TRUE(pPool->InitPool(CZTString("base/"), strSystem, CZTString("schema/"), CZTString("bin/"),
                              std::make_shared<CModuleRepositoryList>()));
  CObjectManager* pOM = pPool->GetObjectManager();
  ASSERT_NE(pOM, nullptr);
  EXPECT_EQ(pOM->GetPool(), pPool);
  EXPECT_EQ(pOM->GetModuleManager(), pPool->GetModuleManager());
  EXPECT_EQ(pOM->GetSystemPath(), strSystem);

  // A table entry made from pool values and a reported error, both gone again before clean-up.
  auto spEnum = std::make_shared<CEnum>(pPool, "Mode", std::initializer_list<const char*>{"ON", "OFF"});
  const int32_t nEnumID = pOM->AddEnum(spEnum);
  pOM->GenerateError(pPool->GetString("f.kvx").get(), "bad %d", 1);
  pOM->RemoveEnum(nEnumID);
  spEnum.reset();

  ScopedLogLevel level(g_LogSrc_Virizorave, ZT_LOG_INFO);
  LogCapture capture;
  ASSERT_TRUE(pPool->CleanupPool());
  EXPECT_EQ(pPool->GetObjectManager(), nullptr);
  EXPECT_EQ(pPool->GetModuleManager(), nullptr);
  EXPECT_TRUE(capture.Contains(std::to_string(pPool->GetPoolIndex()) + " => Pool is fully clean! Yay!!!"));
  EXPECT_EQ(pPool->GetCounters().nNumAllocs, pPool->GetCounters().nNumDeallocs);

  // A pool cleaned up starts again with a fresh manager.
  ASSERT_TRUE(InitPoolForTest(pPool));
  EXPECT_NE(pPool->GetObjectManager(), nullptr);
  EXPECT_EQ(pPool->GetObjectManager()->GetDefaultClassID(), 0) << "the core module's plain objects";
  ASSERT_TRUE(pPool->CleanupPool());
  pPool->Release();
}

}  // namespace
}  // namespace zt::test
