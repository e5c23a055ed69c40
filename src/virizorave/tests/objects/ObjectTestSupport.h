// Objects for the tests of the object base and its property slots: definitions processed through
// the pool's own object manager, objects of a small native class that write their Init and
// Cleanup calls into a shared journal, observers that write each message they hear into the same
// journal (so the order between observers shows), a value type with a restriction, and a query
// target whose start and stop the test decides.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/containers/KeltorMessages_IndexedContainers.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorDefaultInterface.h"
#include "virizorave/core/CKeltorRestrictableInterface.h"
#include "virizorave/modules/CModuleDesc.h"
#include "virizorave/modules/CModuleManager.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/dispatch/CKeltorMessageTargetImpl.h"
#include "virizorave/dispatch/KeltorMessages_ObjectsAndTables.h"
#include "virizorave/objects/CBlueprintObjectDef.h"
#include "virizorave/objects/CObjectFactory.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/objects/PropData.h"
#include "virizorave/query/CKVQueryTargetForPropBase.h"
#include "virizorave/testing/PoolFixture.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVString.h"

namespace zt::test {

using Journal = std::vector<std::string>;

// A value as the journal shows it; named apart from the container tests' helper of the same shape.
inline std::string ObjText(const CKeltorValue* lvValue) {
  if (!lvValue) return "<none>";
  if (lvValue->IsNull()) return "null";
  if (lvValue == lvValue->True()) return "true";
  if (lvValue == lvValue->False()) return "false";
  if (const CKVInt* lvInt = KeltorCast<CKVInt>(lvValue)) return std::to_string(lvInt->GetValue());
  if (const auto* lvObject = KeltorCast<CZTObject>(lvValue)) return "#" + std::to_string(lvObject->GetObjectID());
  return CKeltorValue::SafeToDebugString(lvValue).c_str();
}

// Objects of the native class "CThing"; Init and Cleanup go to the journal as "init #<id>".
class TThing : public CZTObject {
 public:
  void Init() override { Note("init"); }
  void Cleanup() override { Note("cleanup"); }
  Journal* m_pJournal = nullptr;

 private:
  void Note(const char* szWhat) {
    if (m_pJournal) m_pJournal->push_back(std::string(szWhat) + " #" + std::to_string(GetObjectID()));
  }
};

// A listener; each message it hears becomes "<name>: <message>" in the journal.
class TRecorder : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TRecorder> s_typeData("testObjectRecorder", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorMessageTargetImpl<TRecorder>>();
    return lvType;
  }
  bool HandleMessageImpl(CDispatcher*, const CKeltorMessage* pMsg) {
    if (m_pJournal) m_pJournal->push_back(m_strName + ": " + Describe(*pMsg));
    if (m_fnOnMessage) m_fnOnMessage(*pMsg);
    return true;
  }
  CDispatchTargetLinkedList* GetMsgDispatchListImpl() { return &m_objDispatchList; }
  void DestroyValue() override { m_fnOnMessage = nullptr; }

  static std::string Describe(const CKeltorMessage& rMsg) {
    if (auto* p = KeltorMessageCast<CKMsg_PropValueChanged>(&rMsg))
      return std::string(p->GetPropName()->GetChars()) + " " + ObjText(p->GetOldValue()) + "->" +
             ObjText(p->GetNewValue());
    if (auto* p = KeltorMessageCast<CKMsg_ChildObjectAdded>(&rMsg)) return "child added " + ObjText(p->GetChild());
    if (auto* p = KeltorMessageCast<CKMsg_ChildObjectRemoved>(&rMsg)) return "child removed " + ObjText(p->GetChild());
    if (auto* p = KeltorMessageCast<CKMsg_IndexedValueAdded>(&rMsg))
      return "added " + std::to_string(p->GetIndex()) + " " + ObjText(p->GetNewValue());
    if (auto* p = KeltorMessageCast<CKMsg_IndexedValueRemoved>(&rMsg))
      return "removed " + std::to_string(p->GetIndex()) + " " + ObjText(p->GetOldValue());
    return rMsg.GetMessageType().GetName();
  }

  std::string m_strName;
  Journal* m_pJournal = nullptr;
  std::function<void(const CKeltorMessage&)> m_fnOnMessage;

 private:
  CDispatchTargetLinkedList m_objDispatchList;
};

// "testRanged": a number that meets a restriction (an int) when it is not above it.
class TRanged : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TRanged> s_typeData("testRanged", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorDefaultImpl<TRanged>>();
    lvType->AddInterface<CKeltorRestrictableImpl<TRanged>>();
    return lvType;
  }
  static KeltorPtr<TRanged> Create(CKeltorPool* pPool, int32_t n) {
    KeltorPtr<TRanged> lv = pPool->CreateValue<TRanged>();
    lv->m_n = n;
    return lv;
  }
  // While set, the type has no default value to give: a slot of it cannot start.
  static inline bool s_bRefuseDefault = false;
  static KeltorValuePtr GetDefaultValueImpl(CKeltorPool* pPool, CKeltorValue*) {
    return s_bRefuseDefault ? nullptr : Create(pPool, 0);
  }
  static KeltorValuePtr GetDefaultRestrictionTypeImpl(CKeltorPool* pPool) {
    return KeltorValuePtr(pPool->GetRegisteredType<CKVInt>());
  }
  bool MeetsRestrictionImpl(CKeltorValue* lvRestriction) {
    const CKVInt* lvMax = KeltorCast<CKVInt>(lvRestriction);
    return lvMax && m_n <= lvMax->GetValue();
  }
  CZTString ToDebugString() const override { return CZTString(("[ranged " + std::to_string(m_n) + "]").c_str()); }
  int32_t m_n = 0;
};

// A query feed whose start and stop answer as the test says; each call goes to the journal.
class TQueryTarget : public CKVQueryTargetForPropBase {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TQueryTarget> s_typeData("testQueryTarget", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    return CKVType::Create(pPool, pTypeData);
  }
  bool StartUpdatingProperty() override {
    if (m_pJournal) m_pJournal->push_back("start query");
    if (!m_bStartAnswer) return false;
    m_bUpdating = true;
    return true;
  }
  bool StopUpdatingProperty() override {
    if (m_pJournal) m_pJournal->push_back("stop query");
    if (!m_bStopAnswer) return false;
    m_bUpdating = false;
    return true;
  }
  bool IsUpdating() const override { return m_bUpdating; }

  bool m_bStartAnswer = true;
  bool m_bStopAnswer = true;
  bool m_bUpdating = false;
  Journal* m_pJournal = nullptr;
};

// The pool's default class, making TThing objects.
class TThingFactory final : public CObjectFactory {
 public:
  TThingFactory() : CObjectFactory("CThing") {}
  KeltorPtr<CKeltorValue> CreateObject(CKeltorPool* pPool, CKVObjectDef*) override {
    return zt::classreg::CreateNativeObject<TThing>(pPool, zt::LogSite());
  }
  bool IsDefaultFactory() const override { return true; }
};

struct PropSpec {
  const char* szName;
  std::optional<std::string> optType = "int";
  bool bVariable = false;
  bool bStoresChildren = false;
  std::optional<std::string> optRestriction = std::nullopt;
};

// A pool with the test's classes, the native class "CThing" as its object manager's default, and
// helpers that make definitions and objects the way the object manager does.
class ObjectFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE((m_pool.Start<TRecorder, TRanged, TQueryTarget>()));
    // The fixture's factory is the default class, which the core module's would otherwise be.
    DropCoreModule(m_pool.Get());
    m_pOM = m_pool.Get()->GetObjectManager();
    ASSERT_NE(m_pOM, nullptr);
    m_spFactory = zt::IntrusivePtr<CObjectFactory>(new TThingFactory());
    m_nClassID = m_pOM->AddClass(m_spFactory.get());
    ASSERT_GE(m_nClassID, 0);
  }
  void TearDown() override {
    m_vecKeep.clear();
    for (auto& lvDef : m_vecDefs) m_pOM->RemoveObjectDef(lvDef.get());
    m_vecDefs.clear();
    m_pOM->RemoveClass(m_nClassID);
  }

  CKeltorPool* Pool() const { return m_pool.Get(); }
  KeltorPtr<CKVString> Name(const char* sz) const { return Pool()->GetPropName(sz); }

  CKVObjectDef* Def(const char* szType, const std::vector<PropSpec>& vecProps) {
    auto Text = [&](const std::optional<std::string>& opt) {
      return opt ? Pool()->GetString(opt->c_str()) : KeltorPtr<CKVString>();
    };
    KeltorPtr<CKVString> lvSource = Pool()->GetString("test.xml");
    auto spBlueprint =
        CBlueprintObjectDef::Create(lvSource.get(), Pool()->GetString(szType).get(), nullptr, nullptr, false, nullptr);
    for (const PropSpec& rProp : vecProps) {
      spBlueprint->AddPropertyDef(CBlueprintPropertyDef::Create(
          lvSource.get(), Pool()->GetString(rProp.szName).get(), Text(rProp.optType).get(),
          Text(rProp.optRestriction).get(), rProp.bVariable, rProp.bStoresChildren, nullptr, nullptr));
    }
    KeltorPtr<CKVObjectDef> lvDef = m_pOM->AddObjectDef();
    lvDef->SetHost(m_pOM, 1);
    lvDef->SetBlueprint(spBlueprint);
    LogCapture capture;
    const bool bProcessed = lvDef->ProcessBasics() && lvDef->ProcessProperties() &&
                            lvDef->ProcessPropertyDefinitions() && lvDef->ProcessDefaults();
    EXPECT_TRUE(bProcessed) << szType << ": " << ::testing::PrintToString(capture.Texts());
    m_vecDefs.push_back(lvDef);
    return lvDef.get();
  }

  // A new object of the definition, entered in the object table and set up.
  KeltorPtr<TThing> Make(CKVObjectDef* lvDef) {
    KeltorPtr<TThing> lvThing = Pool()->CreateValue<TThing>();
    lvThing->m_pJournal = &m_journal;
    const int32_t nID = m_pOM->AddObject(lvThing.get());
    EXPECT_TRUE(lvThing->SetupInternals(nID, lvDef, ModuleID(), nullptr, false));
    return lvThing;
  }

  KeltorPtr<TRecorder> Recorder(const char* szName) {
    KeltorPtr<TRecorder> lvRecorder = Pool()->CreateValue<TRecorder>();
    lvRecorder->m_strName = szName;
    lvRecorder->m_pJournal = &m_journal;
    m_vecKeep.push_back(lvRecorder);
    return lvRecorder;
  }

  KeltorPtr<TQueryTarget> Target() {
    KeltorPtr<TQueryTarget> lvTarget = Pool()->CreateValue<TQueryTarget>();
    lvTarget->m_pJournal = &m_journal;
    return lvTarget;
  }

  KeltorPtr<CKVInt> Int(int32_t n) const { return CKVInt::Create(Pool(), n); }

  PoolFixture m_pool;
  CObjectManager* m_pOM = nullptr;
  zt::IntrusivePtr<CObjectFactory> m_spFactory;
  int32_t m_nClassID = -1;
  std::vector<KeltorPtr<CKVObjectDef>> m_vecDefs;
  std::vector<KeltorPtr<CKeltorValue>> m_vecKeep;
  Journal m_journal;

  // -- object creation and copies --
  // The module the fixture's definitions belong to (module 1), loaded in the pool's module
  // manager; objects made here are owned by it.
  CModuleID ModuleID() {
    if (!m_upModule) {
      // Module 0 stays empty, so that the fixture's module is module 1 as a module beside the
      // core module would be.
      m_upFirstModule = std::make_unique<TLoadedModule>(Pool(), "firstModule");
      m_upModule = std::make_unique<TLoadedModule>(Pool(), "testModule");
    }
    return m_upModule->m_objModuleID;
  }
  // A module loaded from a description made in memory.
  struct TLoadedModule {
    TLoadedModule(CKeltorPool* pPool, const char* szName) {
      CModuleRef objRef(pPool->GetString(szName));
      m_objModuleID =
          pPool->GetModuleManager()->LoadModule(objRef, std::make_shared<CModuleDesc>(objRef, CZTString("/none")));
    }
    CModuleID m_objModuleID;
  };
  std::unique_ptr<TLoadedModule> m_upFirstModule;
  // Let go before the pool is cleaned up, after the test's objects.
  std::unique_ptr<TLoadedModule> m_upModule;

  // A definition with a super type, a class, aliases (alias, property) and a replication rule,
  // processed up to the stage given (4: defaults; with bClassTables its class tables are built).
  struct DefSpec {
    const char* szType;
    std::vector<PropSpec> vecProps;
    const char* szSuper = nullptr;
    const char* szClass = nullptr;
    std::vector<std::pair<const char*, const char*>> vecAliases;
    const char* szRule = nullptr;
    int32_t nStage = 4;
    bool bClassTables = false;
  };
  CKVObjectDef* DefFrom(const DefSpec& rSpec) {
    auto Text = [&](const char* sz) { return sz ? Pool()->GetString(sz) : KeltorPtr<CKVString>(); };
    KeltorPtr<CKVString> lvSource = Pool()->GetString("test.xml");
    auto spBlueprint = CBlueprintObjectDef::Create(lvSource.get(), Text(rSpec.szType).get(), Text(rSpec.szSuper).get(),
                                                   Text(rSpec.szClass).get(), false, nullptr);
    for (const PropSpec& rProp : rSpec.vecProps)
      spBlueprint->AddPropertyDef(CBlueprintPropertyDef::Create(
          lvSource.get(), Text(rProp.szName).get(), Text(rProp.optType ? rProp.optType->c_str() : nullptr).get(),
          Text(rProp.optRestriction ? rProp.optRestriction->c_str() : nullptr).get(), rProp.bVariable,
          rProp.bStoresChildren, nullptr, nullptr));
    for (const auto& [szAlias, szProp] : rSpec.vecAliases)
      spBlueprint->AddPropertyAlias(
          std::make_shared<CBlueprintPropertyAlias>(lvSource.get(), Text(szAlias).get(), Text(szProp).get()));
    if (rSpec.szRule) spBlueprint->SetReplicationRule(Text(rSpec.szRule).get(), 1, 1);
    KeltorPtr<CKVObjectDef> lvDef = m_pOM->AddObjectDef();
    lvDef->SetHost(m_pOM, 1);
    lvDef->SetBlueprint(spBlueprint);
    LogCapture capture;
    bool bProcessed = lvDef->ProcessBasics();
    if (bProcessed && rSpec.nStage >= 2) bProcessed = lvDef->ProcessProperties();
    if (bProcessed && rSpec.bClassTables) bProcessed = lvDef->ProcessClassExpectations();
    if (bProcessed && rSpec.nStage >= 3) bProcessed = lvDef->ProcessPropertyDefinitions();
    if (bProcessed && rSpec.nStage >= 4) bProcessed = lvDef->ProcessDefaults();
    EXPECT_TRUE(bProcessed) << rSpec.szType << ": " << ::testing::PrintToString(capture.Texts());
    m_vecDefs.push_back(lvDef);
    return lvDef.get();
  }

  // A further class of the object manager, removed again when the test ends (unless the test
  // removed it itself).
  int32_t AddTestClass(CObjectFactory* pFactory) {
    m_vecTestClasses.push_back(std::make_unique<TTestClass>(m_pOM, pFactory));
    return m_vecTestClasses.back()->m_nClassID;
  }
  struct TTestClass {
    TTestClass(CObjectManager* pOM, CObjectFactory* pFactory)
        : m_pOM(pOM), m_spFactory(pFactory), m_nClassID(pOM->AddClass(pFactory)) {}
    ~TTestClass() {
      if (m_pOM->GetObjectFactory(m_nClassID) == m_spFactory.get()) m_pOM->RemoveClass(m_nClassID);
    }
    CObjectManager* m_pOM;
    zt::IntrusivePtr<CObjectFactory> m_spFactory;
    int32_t m_nClassID;
  };
  std::vector<std::unique_ptr<TTestClass>> m_vecTestClasses;
  // -- end of object creation and copies --
};

// ---- access: definitions that implement a native class with expected properties.
// A factory of TThing objects for a named native class whose specification the test owns.
class TSpecThingFactory final : public CObjectFactory {
 public:
  TSpecThingFactory(const char* szClassName, CClassSpecification* pSpec)
      : CObjectFactory(szClassName), m_pSpec(pSpec) {}
  KeltorPtr<CKeltorValue> CreateObject(CKeltorPool* pPool, CKVObjectDef*) override {
    return zt::classreg::CreateNativeObject<TThing>(pPool, zt::LogSite());
  }
  CClassSpecification* GetClassSpecification(CKVString*) override { return m_pSpec; }

 private:
  CClassSpecification* m_pSpec;
};

// ObjectFixture whose definitions may name a native class: the definition is processed with its
// class expectations, so objects reach their properties through the class tables.
class ExpectationFixture : public ObjectFixture {
 protected:
  void TearDown() override {
    ObjectFixture::TearDown();
    for (int32_t nClassID : m_vecSpecClassIDs) m_pOM->RemoveClass(nClassID);
    m_vecSpecClassIDs.clear();
  }

  // The definition szType of pSpec's native class (entered once per class), derived
  // from szSuper when given; supers are made first.
  CKVObjectDef* DefOfClass(const char* szType, const std::vector<PropSpec>& vecProps, CClassSpecification* pSpec,
                           const char* szSuper = nullptr) {
    if (pSpec && std::find(m_vecSpecs.begin(), m_vecSpecs.end(), pSpec) == m_vecSpecs.end()) {
      m_vecSpecs.push_back(pSpec);
      zt::IntrusivePtr<CObjectFactory> spFactory(new TSpecThingFactory(pSpec->GetClassName(), pSpec));
      m_vecSpecClassIDs.push_back(m_pOM->AddClass(spFactory.get()));
      EXPECT_GE(m_vecSpecClassIDs.back(), 0);
    }
    KeltorPtr<CKVString> lvSource = Pool()->GetString("test.xml");
    auto spBlueprint = CBlueprintObjectDef::Create(
        lvSource.get(), Pool()->GetString(szType).get(), szSuper ? Pool()->GetString(szSuper).get() : nullptr,
        pSpec ? Pool()->GetString(pSpec->GetClassName()).get() : nullptr, false, nullptr);
    for (const PropSpec& rProp : vecProps) {
      KeltorPtr<CKVString> lvType = rProp.optType ? Pool()->GetString(rProp.optType->c_str()) : nullptr;
      KeltorPtr<CKVString> lvRestriction =
          rProp.optRestriction ? Pool()->GetString(rProp.optRestriction->c_str()) : nullptr;
      spBlueprint->AddPropertyDef(CBlueprintPropertyDef::Create(lvSource.get(), Pool()->GetString(rProp.szName).get(),
                                                                lvType.get(), lvRestriction.get(), rProp.bVariable,
                                                                rProp.bStoresChildren, nullptr, nullptr));
    }
    KeltorPtr<CKVObjectDef> lvDef = m_pOM->AddObjectDef();
    lvDef->SetHost(m_pOM, 1);
    lvDef->SetBlueprint(spBlueprint);
    LogCapture capture;
    const bool bProcessed = lvDef->ProcessBasics() && lvDef->ProcessProperties() &&
                            lvDef->ProcessClassExpectations() && lvDef->ProcessPropertyDefinitions() &&
                            lvDef->ProcessDefaults();
    EXPECT_TRUE(bProcessed) << szType << ": " << ::testing::PrintToString(capture.Texts());
    m_vecDefs.push_back(lvDef);
    return lvDef.get();
  }

  std::vector<CClassSpecification*> m_vecSpecs;
  std::vector<int32_t> m_vecSpecClassIDs;
};
// ---- end access

}  // namespace zt::test
