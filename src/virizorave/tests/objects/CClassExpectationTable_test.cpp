// Class tables: how a table maps a native class's expected indices to property IDs, and how
// definitions build, share and drop them for the native classes they implement. The definitions
// live in the pool's object manager, whose factories answer with the test's class specs.
#include "virizorave/objects/CClassExpectationTable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/objects/CClassExpectations.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CObjectFactory.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/testing/PoolFixture.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLogSources.h"

namespace zt::test {
namespace {

using Lines = std::vector<std::string>;
using OptText = std::optional<std::string>;

class TSpecFactory final : public CObjectFactory {
 public:
  TSpecFactory(const char* szClassName, CClassSpecification* pSpec, bool bDefault = false)
      : CObjectFactory(szClassName), m_pSpec(pSpec), m_bDefault(bDefault) {}
  KeltorPtr<CKeltorValue> CreateObject(CKeltorPool*, CKVObjectDef*) override { return nullptr; }
  CClassSpecification* GetClassSpecification(CKVString*) override { return m_pSpec; }
  bool IsDefaultFactory() const override { return m_bDefault; }

 private:
  CClassSpecification* m_pSpec;
  bool m_bDefault;
};

struct TProp {
  const char* szName;
  const char* szType;
};

// Base ("hp" int) is the expected implementation of CBase; Unit, derived from Base, that of CUnit
// ("name" String), whose class requires CBase as its super class.
class ClassSpecTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_pool.Start());
    m_pPool = m_pool.Get();
    DropCoreModule(m_pPool);
    m_pOM = m_pPool->GetObjectManager();
    ASSERT_TRUE(m_baseSpec.AddExpectedProperty(0, "hp", PT_INT));
    ASSERT_TRUE(m_baseSpec.AddExpectedMethod(1, "Heal"));
    ASSERT_TRUE(m_unitSpec.AddExpectedProperty(0, "name", PT_STRING));
    m_unitSpec.SetSuperType(&m_baseSpec);
    for (TSpecFactory* pFactory : {&m_default, &m_baseFactory, &m_unitFactory}) {
      pFactory->AddRef();  // the test owns them; the manager adds its own count
      m_vecClassIDs.push_back(m_pOM->AddClass(pFactory));
    }
  }
  void TearDown() override {
    RemoveDefs();
    for (int32_t nClassID : m_vecClassIDs) m_pOM->RemoveClass(nClassID);
  }
  void RemoveDefs() {
    for (auto it = m_vecDefs.rbegin(); it != m_vecDefs.rend(); ++it) m_pOM->RemoveObjectDef(it->get());
    m_vecDefs.clear();
  }

  CKVObjectDef* Enter(const char* szType, std::vector<TProp> vecProps, OptText optSuper = std::nullopt,
                      OptText optClass = std::nullopt) {
    auto Text = [this](const OptText& opt) { return opt ? m_pPool->GetString(opt->c_str()) : nullptr; };
    KeltorPtr<CKVString> lvSource = m_pPool->GetString("units.kvx");
    auto spBlueprint = CBlueprintObjectDef::Create(lvSource.get(), m_pPool->GetString(szType).get(),
                                                   Text(optSuper).get(), Text(optClass).get(), false, nullptr);
    for (const TProp& prop : vecProps) {
      spBlueprint->AddPropertyDef(CBlueprintPropertyDef::Create(lvSource.get(), m_pPool->GetString(prop.szName).get(),
                                                                m_pPool->GetString(prop.szType).get(), nullptr,
                                                                false, false, nullptr, nullptr));
    }
    KeltorPtr<CKVObjectDef> lvDef = m_pOM->AddObjectDef();
    lvDef->SetHost(m_pOM, 0);
    lvDef->SetBlueprint(spBlueprint);
    m_vecDefs.push_back(lvDef);
    return lvDef.get();
  }
  // Basics and properties for all, in entry order, as the module's loader drives them.
  void ProcessBasicsAndProperties() {
    for (auto& lvDef : m_vecDefs) ASSERT_TRUE(lvDef->ProcessBasics()) << lvDef->GetNameCStr();
    for (auto& lvDef : m_vecDefs) ASSERT_TRUE(lvDef->ProcessProperties()) << lvDef->GetNameCStr();
  }

  PoolFixture m_pool;
  CKeltorPool* m_pPool = nullptr;
  CObjectManager* m_pOM = nullptr;
  CClassSpecification m_baseSpec{2, "CBase", "Base"};
  CClassSpecification m_unitSpec{1, "CUnit", "Unit"};
  TSpecFactory m_default{"CDefault", nullptr, true};
  TSpecFactory m_baseFactory{"CBase", &m_baseSpec};
  TSpecFactory m_unitFactory{"CUnit", &m_unitSpec};
  std::vector<int32_t> m_vecClassIDs;
  std::vector<KeltorPtr<CKVObjectDef>> m_vecDefs;
};

TEST_F(ClassSpecTableTest, BuildRefusesBadArgumentsAndASecondBuild) {
  CKVObjectDef* lvBase = Enter("Base", {{"hp", "int"}}, std::nullopt, "CBase");
  ProcessBasicsAndProperties();
  CClassSpecification negative(-2, "CNegative", "Negative");
  struct Case {
    const CClassSpecification* pSpec;
    CKVObjectDef* lvDef;
    const char* szMessage;
  };
  for (const Case& c : {Case{nullptr, lvBase, "NULL group."}, Case{&m_baseSpec, nullptr, "NULL object definition."},
                        Case{&negative, lvBase, "Group Negative had invalid number of properties: -2."}}) {
    CClassSpecTable table;
    LogCapture capture;
    EXPECT_FALSE(table.BuildTable(c.pSpec, c.lvDef)) << c.szMessage;
    EXPECT_EQ(capture.Texts(), Lines{c.szMessage});
    EXPECT_EQ(capture.Records()[0].strFunction, "CClassSpecTable::BuildTable");
    EXPECT_EQ(table.GetClassSpecification(), nullptr);
  }

  CClassSpecTable table;
  ASSERT_TRUE(table.BuildTable(&m_baseSpec, lvBase));
  LogCapture capture;
  EXPECT_FALSE(table.BuildTable(&m_unitSpec, lvBase));
  EXPECT_EQ(capture.Texts(), Lines{"Trying to rebuild a table that is already built."});
  EXPECT_EQ(table.GetClassSpecification(), &m_baseSpec);
  EXPECT_EQ(table.GetPropertyID(0), 0);
}

TEST_F(ClassSpecTableTest, LookUpsOutsideTheTableAreReportedAndMethodsAnswerMinusOneSilently) {
  CKVObjectDef* lvBase = Enter("Base", {{"hp", "int"}}, std::nullopt, "CBase");
  ProcessBasicsAndProperties();
  CClassSpecTable table;
  ASSERT_TRUE(table.BuildTable(&m_baseSpec, lvBase));
  LogCapture capture;
  EXPECT_EQ(table.GetPropertyID(1), -1);  // the expected method "Heal"
  EXPECT_EQ(capture.Texts(), Lines{});
  EXPECT_EQ(table.GetPropertyID(2), -1);
  EXPECT_EQ(table.GetPropertyID(-1), -1);
  EXPECT_EQ(capture.Texts(), (Lines{"Got invalid expected property 2.", "Got invalid expected property -1."}));

  // A class that expects nothing gives a built table in which every index is invalid.
  CClassSpecification empty(0, "CEmpty", "Empty");
  CClassSpecTable emptyTable;
  ASSERT_TRUE(emptyTable.BuildTable(&empty, lvBase));
  EXPECT_EQ(emptyTable.GetClassSpecification(), &empty);
  capture.Clear();
  EXPECT_EQ(emptyTable.GetPropertyID(0), -1);
  EXPECT_EQ(capture.Texts(), Lines{"Got invalid expected property 0."});
}

TEST_F(ClassSpecTableTest, DefinitionsBuildTheirClassTablesAndDerivedTypesShareThem) {
  // Hero stands first: its super types are processed ahead of it. It names no class and inherits CUnit.
  CKVObjectDef* lvHero = Enter("Hero", {{"level", "int"}}, "Unit");
  CKVObjectDef* lvUnit = Enter("Unit", {{"name", "String"}}, "Base", "CUnit");
  CKVObjectDef* lvBase = Enter("Base", {{"hp", "int"}}, std::nullopt, "CBase");
  ProcessBasicsAndProperties();
  LogCapture capture;
  ASSERT_TRUE(lvHero->ProcessClassExpectations());
  EXPECT_EQ(capture.Texts(), Lines{});

  const CClassSpecTable* pBaseTable = lvBase->GetClassSpecTable(&m_baseSpec);
  const CClassSpecTable* pUnitTable = lvUnit->GetClassSpecTable(&m_unitSpec);
  ASSERT_NE(pBaseTable, nullptr);
  ASSERT_NE(pUnitTable, nullptr);
  EXPECT_EQ(lvBase->GetClassSpecTable(&m_unitSpec), nullptr);
  EXPECT_EQ(lvUnit->GetClassSpecTable(&m_baseSpec), pBaseTable);
  EXPECT_EQ(lvHero->GetClassSpecTable(&m_baseSpec), pBaseTable);
  EXPECT_EQ(lvHero->GetClassSpecTable(&m_unitSpec), pUnitTable);
  EXPECT_EQ(pUnitTable->GetPropertyID(0), 1);  // "name" follows Base's "hp"
  EXPECT_EQ(lvHero->GetPropertyID(&m_baseSpec, 0), 0);
  EXPECT_EQ(lvHero->GetPropertyID(&m_unitSpec, 0), 1);
  // Each class is bound to its expected implementation, not to a type derived from it.
  EXPECT_EQ(m_baseSpec.GetObjectDef(m_pPool), lvBase);
  EXPECT_EQ(m_unitSpec.GetObjectDef(m_pPool), lvUnit);

  // Done once: a second call changes nothing and says nothing.
  EXPECT_TRUE(lvUnit->ProcessClassExpectations());
  EXPECT_EQ(lvUnit->GetClassSpecTable(&m_unitSpec), pUnitTable);
  EXPECT_EQ(capture.Texts(), Lines{});

  // A class the definition does not implement.
  CClassSpecification other(0, "COther", "Other");
  EXPECT_EQ(lvHero->GetPropertyID(&other, 0), -1);
  EXPECT_EQ(capture.Texts(), Lines{"Object def [ObjectType " + std::to_string(lvHero->GetTypeID()) +
                                   " Hero] didn't implement class COther"});
}

TEST_F(ClassSpecTableTest, RemovedDefinitionDropsItsTablesWhileDerivedDefinitionsKeepTheirShare) {
  CKVObjectDef* lvBase = Enter("Base", {{"hp", "int"}}, std::nullopt, "CBase");
  CKVObjectDef* lvUnit = Enter("Unit", {{"name", "String"}}, "Base", "CUnit");
  ProcessBasicsAndProperties();
  ASSERT_TRUE(lvUnit->ProcessClassExpectations());
  for (auto& lvDef : m_vecDefs) lvDef->CleanupProperties(), lvDef->CleanupBasics();

  KeltorPtr<CKVObjectDef> lvHeldBase(lvBase);
  ASSERT_TRUE(m_pOM->RemoveObjectDef(lvBase));
  m_vecDefs.erase(m_vecDefs.begin());
  EXPECT_EQ(lvHeldBase->GetClassSpecTable(&m_baseSpec), nullptr);
  const CClassSpecTable* pShared = lvUnit->GetClassSpecTable(&m_baseSpec);
  ASSERT_NE(pShared, nullptr);
  EXPECT_EQ(pShared->GetPropertyID(0), 0);
  EXPECT_EQ(pShared->GetClassSpecification(), &m_baseSpec);

  KeltorPtr<CKVObjectDef> lvHeldUnit(lvUnit);
  ASSERT_TRUE(m_pOM->RemoveObjectDef(lvUnit));
  m_vecDefs.clear();
  EXPECT_EQ(lvHeldUnit->GetClassSpecTable(&m_unitSpec), nullptr);
  EXPECT_EQ(lvHeldUnit->GetClassSpecTable(&m_baseSpec), nullptr);
}

TEST_F(ClassSpecTableTest, ImplementationsThatDoNotMatchTheirClassAreRefused) {
  struct TDef {
    const char* szType;
    std::vector<TProp> vecProps;
    OptText optSuper;
    OptText optClass;
  };
  struct Case {
    const char* szLabel;
    std::vector<TDef> vecDefs;  // the last one is checked
    Lines vecMessages;
  };
  const Case cases[] = {
      {"another type name",
       {{"Other", {{"hp", "int"}}, std::nullopt, "CBase"}},
       {"Class CBase expects to be implemented by type Base, but instead, it was implemented by type Other."}},
      {"no super type",
       {{"Unit", {{"name", "String"}}, std::nullopt, "CUnit"}},
       {"Class CUnit expects to be implemented by type Unit with super type Base, but type Unit had no supertype."}},
      {"super type without the super class",
       {{"Plain", {}, std::nullopt, std::nullopt}, {"Unit", {{"name", "String"}}, "Plain", "CUnit"}},
       {"Class CUnit expects to be implemented by type Unit with super type Base, but type Unit had super type Plain "
        "which doesn't implement CBase."}},
      {"missing expected property",
       {{"Base", {{"hit points", "int"}}, std::nullopt, "CBase"}},
       {"Program expects a property named \"hp\" in object type \"Base\".",
        "Error building class specification table for class CBase for type Base."}},
      {"super type that fails",
       {{"Base", {{"health", "int"}}, std::nullopt, "CBase"}, {"Unit", {{"name", "String"}}, "Base", "CUnit"}},
       {"Program expects a property named \"hp\" in object type \"Base\".",
        "Error building class specification table for class CBase for type Base."}},
  };
  for (const Case& c : cases) {
    for (const TDef& def : c.vecDefs) Enter(def.szType, def.vecProps, def.optSuper, def.optClass);
    ProcessBasicsAndProperties();
    CKVObjectDef* lvDef = m_vecDefs.back().get();
    LogCapture capture;
    EXPECT_FALSE(lvDef->ProcessClassExpectations()) << c.szLabel;
    Lines vecTexts = capture.Texts();
    // A failing super type is also reported as a failed call by the derived one.
    if (std::string(c.szLabel) == "super type that fails") {
      ASSERT_FALSE(vecTexts.empty());
      EXPECT_EQ(vecTexts.back(), "Call m_lvSuperTypeDef->ProcessClassExpectations() failed in [ObjectType " +
                                     std::to_string(lvDef->GetTypeID()) + " Unit]");
      vecTexts.pop_back();
    }
    EXPECT_EQ(vecTexts, c.vecMessages) << c.szLabel;
    EXPECT_EQ(lvDef->GetClassSpecTable(&m_baseSpec), nullptr) << c.szLabel;
    EXPECT_EQ(lvDef->GetClassSpecTable(&m_unitSpec), nullptr) << c.szLabel;
    EXPECT_EQ(m_baseSpec.GetTypeID(m_pPool), -1) << c.szLabel;
    EXPECT_EQ(m_unitSpec.GetTypeID(m_pPool), -1) << c.szLabel;
    RemoveDefs();
  }
}

TEST_F(ClassSpecTableTest, ASecondAttemptAfterAFailedBuildReplacesTheLocalTable) {
  CKVObjectDef* lvBase = Enter("Base", {{"health", "int"}}, std::nullopt, "CBase");
  ProcessBasicsAndProperties();
  ASSERT_FALSE(lvBase->ProcessClassExpectations());
  LogCapture capture;
  EXPECT_FALSE(lvBase->ProcessClassExpectations());
  const std::vector<LogRecord> records = capture.Records();
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records[0].strText,
            "Already had local class specification table for type Base.  Deleting existing one and creating a new one.");
  EXPECT_EQ(records[0].nLevel, 7);
  EXPECT_EQ(records[0].strFunction, "CKVObjectDef::ProcessClassExpectations");
}

TEST_F(ClassSpecTableTest, DefinitionsWithoutAClassOrFactoryAreRefused) {
  CKVObjectDef* lvUnprocessed = Enter("Loose", {});
  LogCapture capture;
  EXPECT_FALSE(lvUnprocessed->ProcessClassExpectations());
  const std::string strDebug = "[ObjectType " + std::to_string(lvUnprocessed->GetTypeID()) + " Loose]";
  EXPECT_EQ(capture.Texts(), Lines{"nClassID >= 0 is false in " + strDebug});

  ASSERT_TRUE(lvUnprocessed->ProcessBasics());
  ASSERT_TRUE(m_pOM->RemoveClass(m_vecClassIDs[0]));  // its default class
  m_vecClassIDs.erase(m_vecClassIDs.begin());
  capture.Clear();
  EXPECT_FALSE(lvUnprocessed->ProcessClassExpectations());
  EXPECT_EQ(capture.Texts(), Lines{"pFactory is NULL in " + strDebug});
}

}  // namespace
}  // namespace zt::test
