// Class registrations, a module's class items and object factories: when a class's spec
// exists, who holds a factory, and what a factory makes.
#include "virizorave/objects/CClassRegistration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/objects/CModuleClassItems.h"
#include "virizorave/objects/CObjectFactory.h"
#include "virizorave/testing/PoolFixture.h"
#include "ztcommon/ZTLogSources.h"

namespace zt::test {
namespace {

// A native class with a complete class spec of two expected entries; counts its builds.
class TNative : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TNative> s_typeData("testNative", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    return CKVType::Create(pPool, pTypeData);
  }

  static inline const std::string ms_strClassName = "TNative";
  static inline CClassSpecification* ms_pClassSpec = nullptr;
  static CClassSpecification* CreateClassSpec() {
    ++ms_nBuilds;
    auto* pSpec = new CClassSpecification(2, "TNative", "Native");
    pSpec->AddExpectedProperty(0, "name", PT_STRING);
    pSpec->AddExpectedMethod(1, "Run");
    return pSpec;
  }
  static inline int ms_nBuilds = 0;
};

// Its builder forgets index 1.
struct TIncomplete {
  static inline const std::string ms_strClassName = "TIncomplete";
  static inline CClassSpecification* ms_pClassSpec = nullptr;
  static CClassSpecification* CreateClassSpec() {
    auto* pSpec = new CClassSpecification(3, "TIncomplete", "Incomplete");
    pSpec->AddExpectedProperty(0, "a", PT_INT);
    pSpec->AddExpectedProperty(2, "c", PT_INT);
    return pSpec;
  }
};

struct TNoSpec {
  static inline const std::string ms_strClassName = "TNoSpec";
  static inline CClassSpecification* ms_pClassSpec = nullptr;
  static CClassSpecification* CreateClassSpec() { return nullptr; }
};

TEST(CClassRegistration, LoadUnloadLoadBuildsANewClassSpec) {
  const int nBuildsBefore = TNative::ms_nBuilds;
  CModuleClassItems items;
  ASSERT_TRUE(items.AddStandardClass<TNative>());
  CClassSpecification* pFirst = TNative::ms_pClassSpec;
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(items.GetClassSpecs(), (std::vector<CClassSpecification*>{pFirst}));
  ASSERT_EQ(items.GetFactories().size(), 1u);
  CObjectFactory* pFactory = items.GetFactories()[0];
  EXPECT_EQ(pFactory->GetClassName(), "TNative");
  EXPECT_EQ(pFactory->GetClassSpecification(nullptr), pFirst);
  // Marks the first class spec, so that a rebuilt one at the same address still shows as new.
  PoolFixture pool;
  ASSERT_TRUE(pool.Start());
  ASSERT_TRUE(pFirst->SetTypeID(pool.Get(), 5));

  zt::IntrusivePtr<CObjectFactory> spKept(pFactory);  // outlives the items' count
  items.RemoveClassItems();
  EXPECT_EQ(TNative::ms_pClassSpec, nullptr);
  EXPECT_TRUE(items.GetClassSpecs().empty());
  EXPECT_TRUE(items.GetFactories().empty());
  EXPECT_EQ(spKept->GetClassSpecification(nullptr), nullptr);

  ASSERT_TRUE(items.AddStandardClass<TNative>());
  ASSERT_NE(TNative::ms_pClassSpec, nullptr);
  EXPECT_EQ(TNative::ms_nBuilds, nBuildsBefore + 2);
  EXPECT_EQ(TNative::ms_pClassSpec->GetTypeID(pool.Get()), -1);
  EXPECT_EQ(spKept->GetClassSpecification(nullptr), TNative::ms_pClassSpec);
  items.RemoveClassItems();
}

TEST(CClassRegistration, ASecondRegistrationOfAClassIsRefused) {
  CModuleClassItems items;
  ASSERT_TRUE(items.RegisterClassA<TNative>());
  CClassSpecification* pSpec = TNative::ms_pClassSpec;

  CClassRegTmpl<TNative> reg;
  LogCapture capture;
  EXPECT_TRUE(reg.InitClassSpec());
  std::vector<LogRecord> records = capture.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].nLevel, 7);
  EXPECT_EQ(records[0].strFunction, "CClassRegTmpl<class TNative>::InitClassSpec");
  EXPECT_EQ(records[0].strFile, "CClassRegistration");
  EXPECT_EQ(records[0].strText, "Class specification for class TNative has already been registered.");

  // Other module items registering the same class: refused and not recorded.
  CModuleClassItems other;
  capture.Clear();
  EXPECT_FALSE(other.RegisterClassA<TNative>());
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Already registered class spec TNative",
                                                       "Call RegisterClassA(spClassReg) failed"}));
  EXPECT_EQ(capture.Records()[0].strFunction, "CModuleItems::RegisterClassA");
  EXPECT_TRUE(other.GetClassSpecs().empty());
  other.RemoveClassItems();
  EXPECT_EQ(TNative::ms_pClassSpec, pSpec);

  items.RemoveClassItems();
  capture.Clear();
  EXPECT_FALSE(reg.CleanupClassSpec());
  records = capture.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].strFunction, "CClassRegTmpl<class TNative>::CleanupClassSpec");
  EXPECT_EQ(records[0].strText, "Class specification for class TNative doesn't exist.");
}

// A command class without a registration of its own.
struct TPlainCommand {};

TEST(CClassRegistration, CommandsKeepTableOrderAndCarryTheirClassSpecOnlyWhenRegistered) {
  CModuleClassItems items;
  items.AddCommand<TNative>("CmdNative", "do native", "do native <name>", nullptr);
  items.AddCommand<TPlainCommand>("CmdPlain", "Do Plain", "do plain", nullptr);
  ASSERT_NE(TNative::ms_pClassSpec, nullptr);
  EXPECT_EQ(items.GetClassSpecs(), (std::vector<CClassSpecification*>{TNative::ms_pClassSpec}));
  const std::vector<CModuleClassItems::CommandEntry>& commands = items.GetCommands();
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].strTypeName, "CmdNative");
  EXPECT_EQ(commands[0].strCommand, "do native");
  EXPECT_EQ(commands[0].strHelp, "do native <name>");
  EXPECT_EQ(commands[0].pClassSpec, TNative::ms_pClassSpec);
  EXPECT_EQ(commands[1].strCommand, "Do Plain");  // case kept; the command factory matches without it
  EXPECT_EQ(commands[1].pClassSpec, nullptr);

  // A command whose class is already registered by other items keeps the existing class spec.
  CModuleClassItems other;
  LogCapture capture;
  other.AddCommand<TNative>("CmdNative2", "do native again", "", nullptr);
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Already registered class spec TNative",
                                                       "Call RegisterClassA(spClassReg) failed"}));
  ASSERT_EQ(other.GetCommands().size(), 1u);
  EXPECT_EQ(other.GetCommands()[0].pClassSpec, TNative::ms_pClassSpec);
  other.RemoveClassItems();

  items.RemoveClassItems();
  EXPECT_TRUE(items.GetCommands().empty());
  EXPECT_EQ(TNative::ms_pClassSpec, nullptr);
}

TEST(CClassRegistration, FailedBuildsLeaveNoClassSpec) {
  CModuleClassItems items;
  LogCapture capture;
  EXPECT_FALSE(items.RegisterClassA<TIncomplete>());
  EXPECT_EQ(TIncomplete::ms_pClassSpec, nullptr);
  EXPECT_EQ(capture.Texts(),
            (std::vector<std::string>{
                "Class specification TIncomplete failed on property 1.  Last successful property before failure: a",
                "Class specification for TIncomplete is not complete.  See previous log messages for more info.",
                "Call spClassReg->InitClassSpec() failed", "Call RegisterClassA(spClassReg) failed"}));

  capture.Clear();
  EXPECT_FALSE(items.RegisterClassA<TNoSpec>());
  EXPECT_TRUE(capture.Contains("Error building class specification for class TNoSpec."));
  EXPECT_TRUE(items.GetClassSpecs().empty());

  capture.Clear();
  EXPECT_FALSE(items.RegisterClassA(nullptr));
  EXPECT_FALSE(items.UnregisterClassA(nullptr));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Handed in NULL spClassReg", "Handed in NULL spClassReg"}));
}

// A factory that counts the live instances of its class.
class TCountedFactory : public CObjectFactory {
 public:
  TCountedFactory() : CObjectFactory("TCounted") { ++ms_nLive; }
  ~TCountedFactory() override { --ms_nLive; }
  KeltorPtr<CKeltorValue> CreateObject(CKeltorPool*, CKVObjectDef*) override { return nullptr; }
  static inline int ms_nLive = 0;
};

TEST(CObjectFactory, DiesOnlyAtTheLastOfItsHoldersReleases) {
  CModuleClassItems items;
  auto* pFactory = new TCountedFactory();
  ASSERT_EQ(TCountedFactory::ms_nLive, 1);
  items.AddFactory(pFactory);
  // Two object managers add it as a class.
  zt::IntrusivePtr<CObjectFactory> spServerManager(pFactory);
  zt::IntrusivePtr<CObjectFactory> spClientManager(pFactory);
  EXPECT_EQ(pFactory->GetRefCount(), 3);

  items.RemoveClassItems();
  EXPECT_EQ(TCountedFactory::ms_nLive, 1);
  spServerManager = nullptr;
  EXPECT_EQ(TCountedFactory::ms_nLive, 1);
  spClientManager = nullptr;
  EXPECT_EQ(TCountedFactory::ms_nLive, 0);

  LogCapture capture;
  items.AddFactory(nullptr);
  EXPECT_TRUE(capture.Contains("Handed in NULL pFactory"));
  EXPECT_TRUE(items.GetFactories().empty());
}

// Object managers of server and client pools add and remove the same factory on their own threads.
TEST(CObjectFactory, ManagersOnTwoThreadsCountTheSameFactory) {
  CModuleClassItems items;
  auto* pFactory = new TCountedFactory();
  items.AddFactory(pFactory);
  auto manager = [pFactory] {
    for (int n = 0; n < 20000; ++n) zt::IntrusivePtr<CObjectFactory> spHeld(pFactory);
  };
  std::thread serverThread(manager);
  std::thread clientThread(manager);
  serverThread.join();
  clientThread.join();
  EXPECT_EQ(pFactory->GetRefCount(), 1);
  items.RemoveClassItems();
  EXPECT_EQ(TCountedFactory::ms_nLive, 0);
}

TEST(CObjectFactory, MakesRegisteredNativeObjectsOnly) {
  CObjectFactoryClassSpecification<TNative> factory;
  EXPECT_FALSE(factory.IsDefaultFactory());
  LogCapture capture;
  EXPECT_EQ(factory.CreateObject(nullptr, nullptr), nullptr);
  std::vector<LogRecord> records = capture.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].strText, "Handed in NULL pPool");
  EXPECT_EQ(records[0].strFunction, "CObjectFactoryClassSpecification<class TNative>::CreateObject");

  // A pool that never registered the class's value type.
  PoolFixture plain;
  ASSERT_TRUE(plain.Start());
  capture.Clear();
  EXPECT_EQ(factory.CreateObject(plain.Get(), nullptr), nullptr);
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Tried to create a value of type testNative that was not "
                                                       "registered.",
                                                       "Creation of lvObject failed"}));

  PoolFixture pool;
  ASSERT_TRUE(pool.Start<TNative>());
  {
    KeltorPtr<CKeltorValue> lvObject = factory.CreateObject(pool.Get(), nullptr);
    ASSERT_NE(lvObject, nullptr);
    EXPECT_EQ(lvObject->GetTypeData(), TNative::GetStaticTypeData());
    EXPECT_EQ(lvObject->GetPool(), pool.Get());
  }
}

TEST(CObjectFactory, ATemplateFactoryMakesItsClassUnderAnyName) {
  LogCapture capture;
  std::vector<LogRecord> records;
  {
    ScopedLogLevel verbose(g_LogSrc_VirizoraveInfo, 8);
    CObjectFactoryTemplate<TNative> factory("CUnstoredNative");
    records = capture.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].strSource, "Virizorave Info");
    EXPECT_EQ(records[0].nLevel, 8);
    EXPECT_EQ(records[0].strText,
              "CObjectFactoryTemplate: class CUnstoredNative has size " + std::to_string(sizeof(TNative)));
    EXPECT_EQ(factory.GetClassName(), "CUnstoredNative");
    EXPECT_EQ(factory.GetClassSpecification(nullptr), nullptr);

    capture.Clear();
    EXPECT_EQ(factory.CreateObject(nullptr, nullptr), nullptr);
    records = capture.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].strText, "Handed in NULL pPool");
    EXPECT_EQ(records[0].strFunction.rfind("CObjectFactoryTemplate<class ", 0), 0u) << records[0].strFunction;
    EXPECT_TRUE(records[0].strFunction.ends_with("TNative>::CreateObject")) << records[0].strFunction;

    PoolFixture pool;
    ASSERT_TRUE(pool.Start<TNative>());
    KeltorPtr<CKeltorValue> lvObject = factory.CreateObject(pool.Get(), nullptr);
    ASSERT_NE(lvObject, nullptr);
    EXPECT_EQ(lvObject->GetTypeData(), TNative::GetStaticTypeData());
  }
  // The size line is a debug line: at the default level it is not written.
  capture.Clear();
  CObjectFactoryTemplate<TNative> quiet("CQuiet");
  EXPECT_TRUE(capture.Texts().empty());
}

}  // namespace
}  // namespace zt::test
