// Object and property definitions processed from blueprints: property numbering along the super
// chain, the content errors of bad declarations, keys and class tables. A small module stands in
// for the object manager and the name space.
#include "virizorave/objects/CKVObjectDef.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/objects/CClassExpectationTable.h"
#include "virizorave/objects/CKVPropDef.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/query/CKVKOTIndexDef.h"
#include "virizorave/testing/PoolFixture.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/values/CKVTuple.h"

namespace zt::test {
namespace {

using Lines = std::vector<std::string>;
using OptText = std::optional<std::string>;

// Declarations as the document parser states them, made into blueprints of a pool by Build.
struct TProp {
  std::string strName;
  OptText optType = "int";
  OptText optRestriction = std::nullopt;
  bool bVariable = false;
  bool bStoresChildren = false;
  OptText optKey = std::nullopt;
};

struct TAlias {
  OptText optAlias;
  OptText optProperty;
};

struct TDef {
  std::string strType;
  std::vector<TProp> vecProps;
  OptText optSuper = std::nullopt;
  OptText optClass = std::nullopt;
  OptText optReplicationRule = std::nullopt;
  std::vector<TAlias> vecAliases = {};
};

TProp Prop(const char* szName, OptText optType = "int") { return TProp{szName, std::move(optType)}; }

TDef Def(const char* szType, std::vector<TProp> vecProps, OptText optSuper = std::nullopt) {
  return TDef{szType, std::move(vecProps), std::move(optSuper)};
}

KeltorPtr<CKVString> Text(CKeltorPool* pPool, const OptText& opt) {
  return opt ? pPool->GetString(opt->c_str()) : nullptr;
}

std::shared_ptr<CBlueprintObjectDef> Build(CKeltorPool* pPool, const TDef& def) {
  KeltorPtr<CKVString> lvSource = pPool->GetString("test.xml");
  auto spBlueprint = CBlueprintObjectDef::Create(lvSource.get(), Text(pPool, def.strType).get(),
                                                 Text(pPool, def.optSuper).get(), Text(pPool, def.optClass).get(),
                                                 false, nullptr);
  for (const TProp& prop : def.vecProps) {
    spBlueprint->AddPropertyDef(CBlueprintPropertyDef::Create(
        lvSource.get(), Text(pPool, prop.strName).get(), Text(pPool, prop.optType).get(),
        Text(pPool, prop.optRestriction).get(), prop.bVariable, prop.bStoresChildren, Text(pPool, prop.optKey).get(),
        nullptr));
  }
  for (const TAlias& alias : def.vecAliases) {
    spBlueprint->AddPropertyAlias(std::make_shared<CBlueprintPropertyAlias>(
        lvSource.get(), Text(pPool, alias.optAlias).get(), Text(pPool, alias.optProperty).get()));
  }
  if (def.optReplicationRule) spBlueprint->SetReplicationRule(Text(pPool, def.optReplicationRule).get(), 3, 5);
  return spBlueprint;
}

// One module: definitions by type name, with their type IDs in declaration order, and the
// content errors it was handed.
class TModule : public CObjectDefHost {
 public:
  explicit TModule(CKeltorPool* pPool) : m_pPool(pPool) {}
  ~TModule() override {
    for (auto& lvDef : m_vecDefs) lvDef->OnRemovedFromObjectManager();
  }

  CKVObjectDef* Add(const TDef& def) {
    KeltorPtr<CKVObjectDef> lvDef = CKVObjectDef::Create(m_pPool);
    lvDef->SetTypeID(static_cast<int32_t>(m_vecDefs.size()) + 100);
    lvDef->SetHost(this, 1);
    lvDef->SetBlueprint(Build(m_pPool, def));
    m_vecDefs.push_back(lvDef);
    return lvDef.get();
  }
  // Every definition through one stage before the next, as the module loader drives them.
  void ProcessAll() {
    for (auto& lvDef : m_vecDefs) lvDef->ProcessBasics();
    for (auto& lvDef : m_vecDefs) lvDef->ProcessProperties();
    for (auto& lvDef : m_vecDefs) lvDef->ProcessPropertyDefinitions();
    for (auto& lvDef : m_vecDefs) lvDef->ProcessDefaults();
  }

  void ReportContentError(const char* szContext, const char* szMessage) override {
    m_vecErrors.push_back(std::string(szContext ? szContext : "(null)") + ": " + szMessage);
  }
  int32_t GetErrorCount() const override { return static_cast<int32_t>(m_vecErrors.size()); }
  int32_t LookupTypeID(int32_t, CKVString* lvTypeName) const override {
    for (const auto& lvDef : m_vecDefs)
      if (lvDef->GetTypeName() == lvTypeName) return lvDef->GetTypeID();
    return -1;
  }
  int32_t GetModuleOfType(int32_t nTypeID) const override { return IsValidTypeID(nTypeID) ? 1 : -1; }
  int32_t GetDefaultClassID() const override { return 7; }
  int32_t GetClassID(int32_t, CKVString* lvClassName) const override {
    return std::string(lvClassName->GetChars()) == "CThing" ? 9 : -1;
  }
  bool IsValidTypeID(int32_t nTypeID) const override {
    return nTypeID >= 100 && nTypeID < 100 + static_cast<int32_t>(m_vecDefs.size());
  }
  CKVObjectDef* GetObjectDef(int32_t nTypeID) const override {
    return IsValidTypeID(nTypeID) ? m_vecDefs[static_cast<std::size_t>(nTypeID - 100)].get() : nullptr;
  }

  Lines m_vecErrors;

 private:
  CKeltorPool* m_pPool;
  std::vector<KeltorPtr<CKVObjectDef>> m_vecDefs;
};

class CKVObjectDefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_pool.Start());
    m_upModule = std::make_unique<TModule>(m_pool.Get());
  }
  void TearDown() override { m_upModule.reset(); }
  KeltorPtr<CKVString> Name(const char* sz) { return m_pool.Get()->GetPropName(sz); }

  PoolFixture m_pool;
  std::unique_ptr<TModule> m_upModule;
};

TEST_F(CKVObjectDefTest, DerivedTypeNumbersItsPropertiesAfterItsSuperType) {
  // B stands first, so its super type must be processed ahead of it.
  CKVObjectDef* lvB = m_upModule->Add(Def("B", {Prop("d"), Prop("e")}, "A"));
  CKVObjectDef* lvA = m_upModule->Add(Def("A", {Prop("a"), Prop("b"), Prop("c")}));
  m_upModule->ProcessAll();
  ASSERT_EQ(m_upModule->m_vecErrors, Lines{});
  EXPECT_EQ(lvA->GetProcessStage(), 4);
  EXPECT_EQ(lvB->GetProcessStage(), 4);
  EXPECT_EQ(lvB->GetSuperTypeDef(), lvA);
  EXPECT_EQ(lvB->GetClassID(), 7);
  EXPECT_EQ(lvB->GetFirstPropID(), 3);
  EXPECT_EQ(lvB->GetNumProps(), 5);
  const std::map<std::string, int32_t> expected = {{"a", 0}, {"b", 1}, {"c", 2}, {"d", 3}, {"e", 4}};
  for (const auto& [strName, nID] : expected) {
    CKVPropDef* lvPropDef = lvB->GetPropDef(Name(strName.c_str()).get());
    ASSERT_NE(lvPropDef, nullptr) << strName;
    EXPECT_EQ(lvPropDef->GetPropID(), nID) << strName;
    EXPECT_EQ(lvB->GetPropDef(nID), lvPropDef) << strName;
  }
  EXPECT_EQ(lvA->GetPropDef(3), nullptr);
  EXPECT_EQ(lvA->GetPropDef(Name("d").get()), nullptr);
  EXPECT_EQ(lvB->GetPropDef(Name("a").get())->GetObjectDef(), lvA);
}

TEST_F(CKVObjectDefTest, RedeclaredAncestorPropertyKeepsTheAncestorsIdAndDefinition) {
  CKVObjectDef* lvA = m_upModule->Add(Def("A", {Prop("a"), Prop("b"), Prop("c")}));
  CKVObjectDef* lvB = m_upModule->Add(Def("B", {Prop("b", "String"), Prop("x")}, "A"));
  LogCapture capture;
  m_upModule->ProcessAll();
  EXPECT_EQ(m_upModule->m_vecErrors, Lines{});
  EXPECT_EQ(capture.Texts(), Lines{});
  EXPECT_EQ(lvB->GetNumProps(), 4);
  EXPECT_EQ(lvB->GetPropDef(Name("b").get()), lvA->GetPropDef(1));
  EXPECT_EQ(lvB->GetPropDef(Name("x").get())->GetPropID(), 3);
}

TEST_F(CKVObjectDefTest, DuplicateNamesAreContentErrorsAndKeepTheDefinitionAtStageOne) {
  struct Case {
    const char* szLabel;
    TDef def;
  };
  TDef aliasClash = Def("T", {Prop("x"), Prop("y")});
  aliasClash.vecAliases = {{"x", "y"}};
  const Case cases[] = {{"two properties", Def("T", {Prop("x"), Prop("y"), Prop("x", "String")})},
                        {"alias named like a property", aliasClash}};
  for (const Case& c : cases) {
    TModule module(m_pool.Get());
    CKVObjectDef* lvDef = module.Add(c.def);
    module.ProcessAll();
    EXPECT_EQ(module.m_vecErrors,
              Lines{"test.xml: Found two properties named \"x\" in definition of object type \"T\"."})
        << c.szLabel;
    EXPECT_EQ(lvDef->GetProcessStage(), 1) << c.szLabel;
    EXPECT_EQ(lvDef->GetNumProps(), 0) << c.szLabel;
    EXPECT_EQ(lvDef->GetPropDef(Name("y").get()), nullptr) << c.szLabel;
    EXPECT_EQ(lvDef->GetPropDef(0), nullptr) << c.szLabel;
  }
}

TEST_F(CKVObjectDefTest, AliasNamesAnExistingPropertyWithoutAnIdOfItsOwn) {
  TDef def = Def("T", {Prop("x")});
  def.vecAliases = {{"ex", "x"}, {"why", "y"}};
  CKVObjectDef* lvDef = m_upModule->Add(def);
  LogCapture capture;
  m_upModule->ProcessAll();
  EXPECT_EQ(lvDef->GetProcessStage(), 4);
  EXPECT_EQ(lvDef->GetNumProps(), 1);
  EXPECT_EQ(lvDef->GetPropDef(Name("ex").get()), lvDef->GetPropDef(0));
  EXPECT_TRUE(capture.Contains("y was not the name of a property that could be aliased in [ObjectType 100 T]"));
}

TEST_F(CKVObjectDefTest, BadSuperTypesAndClassesAreContentErrorsNotCrashes) {
  struct Case {
    const char* szLabel;
    std::vector<TDef> vecDefs;
    Lines vecErrors;
  };
  TDef badClass = Def("T", {});
  badClass.optClass = "CNothing";
  const Case cases[] = {
      {"unknown super type",
       {Def("T", {}, "Missing")},
       {"test.xml: Unknown type \"Missing\" given for super type in definition of object type \"T\"."}},
      {"invalid class", {badClass}, {"test.xml: Invalid class \"CNothing\" given in definition of object type \"T\"."}},
      {"loop of super types",
       {Def("P", {}, "Q"), Def("Q", {}, "R"), Def("R", {}, "P")},
       // Each definition on the loop is refused when its own turn comes.
       {"test.xml: Super types of object type \"R\" lead back to it.",
        "test.xml: Super types of object type \"P\" lead back to it.",
        "test.xml: Super types of object type \"Q\" lead back to it."}},
  };
  for (const Case& c : cases) {
    TModule module(m_pool.Get());
    std::vector<CKVObjectDef*> vecDefs;
    for (const TDef& def : c.vecDefs) vecDefs.push_back(module.Add(def));
    module.ProcessAll();
    EXPECT_EQ(module.m_vecErrors, c.vecErrors) << c.szLabel;
    for (CKVObjectDef* lvDef : vecDefs) {
      EXPECT_EQ(lvDef->GetProcessStage(), 0) << c.szLabel;
      EXPECT_EQ(lvDef->GetSuperTypeDef(), nullptr) << c.szLabel;
      EXPECT_EQ(lvDef->GetClassID(), -1) << c.szLabel;
    }
  }

  // A type naming itself is refused with a log line only.
  TModule module(m_pool.Get());
  CKVObjectDef* lvSelf = module.Add(Def("S", {}, "S"));
  LogCapture capture;
  EXPECT_FALSE(lvSelf->ProcessBasics());
  EXPECT_TRUE(capture.Contains("Object type S has itself as a super type."));
}

TEST_F(CKVObjectDefTest, ClassAttributeWinsOverTheInheritedClass) {
  TDef b = Def("B", {}, "A");
  b.optClass = "CThing";
  m_upModule->Add(Def("A", {}));
  CKVObjectDef* lvB = m_upModule->Add(b);
  m_upModule->ProcessAll();
  EXPECT_EQ(lvB->GetClassID(), 9);
}

TEST_F(CKVObjectDefTest, PropertyTypesAndRestrictions) {
  CKVObjectDef* lvA = m_upModule->Add(Def("A", {Prop("k")}));
  auto Restricted = [](const char* szName, OptText optType, const char* szRestriction) {
    TProp prop = Prop(szName, std::move(optType));
    prop.optRestriction = szRestriction;
    return prop;
  };
  CKVObjectDef* lvT = m_upModule->Add(
      Def("T", {Prop("byDef", "A"), Restricted("anyObject", "Object", "Object"), Restricted("ofA", "Object", "A"),
                Prop("plain", "int"), Prop("untyped", std::nullopt)}));
  m_upModule->ProcessAll();
  ASSERT_EQ(m_upModule->m_vecErrors, Lines{});
  CKVType* lvObjectType = m_pool.Type("Object");
  ASSERT_NE(lvObjectType, nullptr);

  CKVPropDef* lvByDef = lvT->GetPropDef(Name("byDef").get());
  CKVPropDef* lvOfA = lvT->GetPropDef(Name("ofA").get());
  CKVPropDef* lvAny = lvT->GetPropDef(Name("anyObject").get());
  for (CKVPropDef* lvPropDef : {lvByDef, lvOfA, lvAny}) EXPECT_EQ(lvPropDef->GetValueType(), lvObjectType);
  EXPECT_EQ(lvByDef->GetRestriction(), lvA);
  EXPECT_EQ(lvOfA->GetRestriction(), lvA);
  EXPECT_EQ(lvAny->GetRestriction(), nullptr);
  EXPECT_EQ(lvT->GetPropDef(Name("plain").get())->GetValueType(), m_pool.Type("int"));
  EXPECT_EQ(lvT->GetPropDef(Name("untyped").get())->GetValueType(), nullptr);
  EXPECT_EQ(std::string(lvByDef->ToDebugString().c_str()),
            "[PropDef def=[ObjectType 101 T] ID=0 name=byDef type=" +
                std::string(CKeltorValue::SafeToDebugString(lvObjectType).c_str()) +
                " stores_children=0 variable=0 restriction=[ObjectType 100 A]]");
}

TEST_F(CKVObjectDefTest, BadPropertyTypesAndRestrictionsAreContentErrors) {
  struct Case {
    const char* szLabel;
    std::optional<std::string> optType;
    std::optional<std::string> optRestriction;
    std::string strError;
  };
  const Case cases[] = {
      {"unknown type", "Nothing", std::nullopt,
       "Unknown property type \"Nothing\" in definition of property \"p\" in definition of object type \"T\"."},
      {"restriction without type", std::nullopt, "A", "Cannot set a restriction when the value type is NULL."},
      {"restriction naming no definition", "Object", "Nothing",
       "Sub type \"Nothing\" is invalid for a property of type \"Object\" in definition of property \"p\" in definition "
       "of object type \"T\"."},
  };
  for (const Case& c : cases) {
    TModule module(m_pool.Get());
    module.Add(Def("A", {}));
    TProp prop = Prop("p", c.optType);
    prop.optRestriction = c.optRestriction;
    CKVObjectDef* lvT = module.Add(Def("T", {Prop("before"), prop, Prop("after")}));
    module.ProcessAll();
    EXPECT_EQ(module.m_vecErrors, Lines{"test.xml: " + c.strError}) << c.szLabel;
    EXPECT_EQ(lvT->GetProcessStage(), 1) << c.szLabel;
    EXPECT_EQ(lvT->GetNumProps(), 0) << c.szLabel;
  }
}

TEST_F(CKVObjectDefTest, KeysBecomeThePrimaryIndexOfVariableObjectProperties) {
  auto Keyed = [](const char* szName, OptText optType, bool bVariable, const char* szKey) {
    TProp prop = Prop(szName, std::move(optType));
    prop.bVariable = bVariable;
    prop.optKey = szKey;
    return prop;
  };
  struct Case {
    const char* szLabel;
    TProp prop;
    std::string strError;  // empty: accepted
  };
  const Case cases[] = {
      {"variable objects of a definition", Keyed("items", "Item", true, "id"), ""},
      {"single property", Keyed("items", "Item", false, "id"),
       "Property of type \"Item\" in definition of property \"items\" cannot have a key.  Must be a variable storage of "
       "objects.  Error in definition of object type \"T\"."},
      {"variable non-objects", Keyed("items", "int", true, "id"),
       "Property of type \"int\" in definition of property \"items\" cannot have a key.  Must be a variable storage of "
       "objects.  Error in definition of object type \"T\"."},
      {"unrestricted objects", Keyed("items", "Object", true, "id"),
       "Can't use key on property of type \"Object\" in definition of property \"items\".  Error in definition of "
       "object type \"T\"."},
      {"key naming no property", Keyed("items", "Item", true, "nope"),
       "Key property \"nope\" is not a property in definition of object type \"Item\". Error in definition of property "
       "\"items\" of type \"Item\" in definition of object type \"T\"."},
  };
  for (const Case& c : cases) {
    TModule module(m_pool.Get());
    CKVObjectDef* lvItem = module.Add(Def("Item", {Prop("id")}));
    CKVObjectDef* lvT = module.Add(Def("T", {c.prop}));
    module.ProcessAll();
    CKVPropDef* lvItems = lvT->GetPropDef(Name("items").get());
    if (c.strError.empty()) {
      EXPECT_EQ(module.m_vecErrors, Lines{}) << c.szLabel;
      EXPECT_EQ(lvT->GetProcessStage(), 4) << c.szLabel;
      ASSERT_NE(lvItems->GetKOTIndexDefs(), nullptr) << c.szLabel;
      EXPECT_EQ(lvItems->GetKOTIndexDefs()->GetSizeImpl(), 1) << c.szLabel;
      EXPECT_TRUE(lvItems->HasPrimaryIndex()) << c.szLabel;
      // The primary index is keyed by the element type's key property alone.
      auto* lvIndexDef = KeltorCast<CKVKOTIndexDef>(lvItems->GetKOTIndexDefs()->GetIndexedValueImpl(0).get());
      ASSERT_NE(lvIndexDef, nullptr) << c.szLabel;
      EXPECT_TRUE(lvIndexDef->IsPrimary()) << c.szLabel;
      auto* lvKeys = KeltorCast<CKVTuple>(lvIndexDef->GetKeys().get());
      ASSERT_NE(lvKeys, nullptr) << c.szLabel;
      EXPECT_EQ(lvKeys->GetSizeImpl(), 1) << c.szLabel;
      EXPECT_TRUE(lvKeys->ContainsImpl(lvItem->GetPropDef(Name("id").get()))) << c.szLabel;
      EXPECT_EQ(lvItem->GetProcessStage(), 4) << c.szLabel;
    } else {
      EXPECT_EQ(module.m_vecErrors, Lines{"test.xml: " + c.strError}) << c.szLabel;
      EXPECT_EQ(lvT->GetProcessStage(), 2) << c.szLabel;
      // The failed stage resets what it processed.
      EXPECT_EQ(lvItems->GetName(), nullptr) << c.szLabel;
    }
  }
}

TEST_F(CKVObjectDefTest, SecondKeyIndexIsRefused) {
  m_upModule->Add(Def("Item", {Prop("id")}));
  TProp items = Prop("items", "Item");
  items.bVariable = true;
  items.optKey = "id";
  CKVObjectDef* lvT = m_upModule->Add(Def("T", {items}));
  m_upModule->ProcessAll();
  CKVPropDef* lvItems = lvT->GetPropDef(0);
  ASSERT_TRUE(lvItems->HasPrimaryIndex());
  LogCapture capture;
  EXPECT_FALSE(lvItems->AddKOTIndexDef(lvItems));
  const std::vector<LogRecord> records = capture.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].strSource, "Virizorave");
  EXPECT_EQ(records[0].nLevel, 1);
  EXPECT_EQ(records[0].strText, "Already had primary index in " + std::string(lvItems->ToDebugString().c_str()));
  EXPECT_EQ(lvItems->GetKOTIndexDefs()->GetSizeImpl(), 1);
}

TEST_F(CKVObjectDefTest, ClassTableReportsEveryMissingOrMismatchedProperty) {
  TProp list = Prop("list");
  list.bVariable = true;
  CKVObjectDef* lvT = m_upModule->Add(Def("T", {Prop("count"), Prop("label", "String"), list}));
  m_upModule->ProcessAll();

  CClassSpecification spec(6, "CThing", "T");
  ASSERT_TRUE(spec.AddExpectedProperty(0, "count", PT_INT));
  ASSERT_TRUE(spec.AddExpectedProperty(1, "missingOne", PT_INT));
  ASSERT_TRUE(spec.AddExpectedMethod(2, "Run"));
  ASSERT_TRUE(spec.AddExpectedProperty(3, "missingTwo", PT_STRING));
  ASSERT_TRUE(spec.AddExpectedProperty(4, "label", PT_STRING));
  ASSERT_TRUE(spec.AddExpectedProperty(5, "list", PT_INT));
  CClassSpecTable table;
  LogCapture capture;
  EXPECT_FALSE(table.BuildTable(&spec, lvT));
  EXPECT_EQ(capture.Texts(),
            (Lines{"Program expects a property named \"missingOne\" in object type \"T\".",
                   "Program expects a property named \"missingTwo\" in object type \"T\".",
                   "Program expects a property named \"list\" that is not variable storage in object type \"T\".  "
                   "Found one that was variable storage."}));
  // A failed build keeps nothing: the table can be built again.
  EXPECT_EQ(table.GetNumEntries(), 0);
  EXPECT_EQ(table.GetClassSpecification(), nullptr);

  CClassSpecification good(3, "CThing", "T");
  ASSERT_TRUE(good.AddExpectedProperty(0, "label", PT_STRING));
  ASSERT_TRUE(good.AddExpectedQuery(1, "IsReady"));
  ASSERT_TRUE(good.AddExpectedProperty(2, "list", PT_INT, STORAGE_VARIABLE));
  capture.Clear();
  EXPECT_TRUE(table.BuildTable(&good, lvT));
  EXPECT_EQ(table.GetClassSpecification(), &good);
  std::vector<int32_t> vecIDs;
  for (int32_t n = 0; n < table.GetNumEntries(); ++n) vecIDs.push_back(table.GetPropertyID(n));
  EXPECT_EQ(vecIDs, (std::vector<int32_t>{1, -1, 2}));
  EXPECT_EQ(capture.Texts(), Lines{});
}

TEST_F(CKVObjectDefTest, ReplicationRulesOfLiteralsAndTheirInheritance) {
  struct Case {
    std::optional<std::string> optRule;
    int32_t nStage;
    int32_t nMode;
  };
  const Case cases[] = {{std::nullopt, 4, 1}, {"true", 4, 1}, {" false ", 4, 3}, {"?{: true}", 4, 2},
                        {"17", 3, 1},         {"1 + 2", 3, 1}};
  for (const Case& c : cases) {
    TModule module(m_pool.Get());
    TDef base = Def("Base", {});
    base.optReplicationRule = c.optRule;
    module.Add(base);
    CKVObjectDef* lvDerived = module.Add(Def("Derived", {}, "Base"));
    LogCapture capture;
    module.ProcessAll();
    EXPECT_EQ(lvDerived->GetSuperTypeDef()->GetProcessStage(), c.nStage) << c.optRule.value_or("none");
    EXPECT_EQ(lvDerived->GetEffectiveReplicationMode(), c.nMode) << c.optRule.value_or("none");
    if (c.nStage == 3)
      EXPECT_TRUE(capture.Contains("File: test.xml - \"" + *c.optRule +
                                   "\" was not a valid replication rule.  Must evaluate to a "
                                   "literal bool or query in \"Base\"."));
    EXPECT_EQ(lvDerived->GetReplicationQuery() != nullptr, c.nMode == 2) << c.optRule.value_or("none");
  }
}

TEST_F(CKVObjectDefTest, CleanupStepsUndoTheStagesInReverse) {
  CKVObjectDef* lvA = m_upModule->Add(Def("A", {Prop("a")}));
  CKVObjectDef* lvB = m_upModule->Add(Def("B", {Prop("b")}, "A"));
  m_upModule->ProcessAll();
  ASSERT_EQ(lvB->GetProcessStage(), 4);
  LogCapture capture;
  EXPECT_FALSE(lvB->CleanupProperties());
  EXPECT_EQ(lvB->GetProcessStage(), 4);
  for (CKVObjectDef* lvDef : {lvB, lvA}) {
    EXPECT_TRUE(lvDef->CleanupDefaults());
    EXPECT_TRUE(lvDef->CleanupPropertyDefinitions());
    EXPECT_TRUE(lvDef->CleanupProperties());
    EXPECT_TRUE(lvDef->CleanupBasics());
    EXPECT_EQ(lvDef->GetProcessStage(), 0);
    EXPECT_EQ(lvDef->GetNumProps(), 0);
  }
  EXPECT_EQ(lvB->GetSuperTypeDef(), nullptr);
  // The blueprint is still attached, so the module can be processed again to the same ids.
  m_upModule->ProcessAll();
  EXPECT_EQ(lvB->GetPropDef(Name("b").get())->GetPropID(), 1);
}

TEST_F(CKVObjectDefTest, ClassMembersEnterTheDefinitionThroughTheClassSpec) {
  CKVObjectDef* lvT = m_upModule->Add(Def("T", {}));
  CClassSpecification spec(0, "CThing", "T");
  ASSERT_TRUE(spec.AddBuiltinProperty("state", [](CKeltorPool* pPool, CKeltorValue*) {
    return KeltorPtr<CKeltorValue>(pPool->GetNull());
  }));
  ASSERT_TRUE(spec.AddDefProperty("kind", [](CKeltorPool* pPool, CKeltorValue*) {
    return KeltorPtr<CKeltorValue>(pPool->GetNull());
  }));
  EXPECT_TRUE(spec.AddPropertiesToDef(lvT));
  EXPECT_NE(lvT->GetBuiltinProperty(Name("state").get()), nullptr);
  EXPECT_TRUE(lvT->GetPropList()->HasPropValueImpl(Name("kind").get()));
}

TEST_F(CKVObjectDefTest, BuiltinAccessorsReadAPropertyDefinition) {
  CKVObjectDef* lvA = m_upModule->Add(Def("A", {}));
  TProp items = Prop("items", "A");
  items.bVariable = true;
  items.bStoresChildren = true;
  CKVObjectDef* lvT = m_upModule->Add(Def("T", {items, Prop("n")}));
  m_upModule->ProcessAll();
  CKVPropDef* lvItems = lvT->GetPropDef(0);
  CKVPropDef* lvN = lvT->GetPropDef(1);
  CKeltorPool* pPool = m_pool.Get();
  // Through the "PropDef" type's own property look-up, as a script reads them.
  auto Read = [&](CKVPropDef* lvPropDef, const char* szName) {
    return KeltorValuePtr(lvPropDef->GetInstancePropValue(pPool->GetPropName(szName).get()));
  };
  EXPECT_EQ(Read(lvItems, "name").get(), Name("items").get());
  EXPECT_EQ(Read(lvItems, "propType").get(), lvA);
  EXPECT_EQ(Read(lvItems, "restriction").get(), lvA);
  EXPECT_EQ(Read(lvItems, "isVariable").get(), pPool->GetTrue());
  EXPECT_EQ(Read(lvItems, "storesChildren").get(), pPool->GetTrue());
  EXPECT_EQ(Read(lvN, "propType").get(), m_pool.Type("int"));
  EXPECT_EQ(Read(lvN, "restriction").get(), pPool->GetNull());
  EXPECT_EQ(Read(lvN, "isVariable").get(), pPool->GetFalse());

  // On another kind of value: not implemented, reported except for the restriction.
  LogCapture capture;
  EXPECT_EQ(CKVPropDef_GetBuiltinPropValueRestriction(pPool, lvA).get(), pPool->GetNotImplemented());
  EXPECT_EQ(capture.Texts(), Lines{});
  EXPECT_EQ(CKVPropDef_GetBuiltinPropValueName(pPool, lvA).get(), pPool->GetNotImplemented());
  EXPECT_EQ(capture.Texts(), Lines{"Only valid on PropDefs."});
}

}  // namespace
}  // namespace zt::test
