// The module manager over a real repository folder: module ids, save potentials, the locale,
// modules loaded by hand, failed loads and the shutdown report; runnables; the core module.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "testsupport/TempDir.h"
#include "virizorave/commands/CCommandFactory.h"
#include "virizorave/modules/CModuleRepository.h"
#include "virizorave/modules/CModuleRepositoryList.h"
#include "virizorave/modules/CRunnable.h"
#include "virizorave/objects/CNameSpaceNameTable.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/tests/modules/NameSpaceTestSupport.h"
#include "ztcommon/ZTLogSources.h"

namespace zt::test {
namespace {

// Module folders "t/<name>" with a module.kmd each, in a repository the pool loads from.
class ModuleManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_fixture.Start());
    m_pPool = m_fixture.Get();
    m_pManager = m_pPool->GetModuleManager();
    m_pManager->GetRepositoryList()->AddRepository(
        zt::IntrusivePtr<CModuleRepository>(new CModuleRepositoryImpl(CZTString(m_root.Path().string().c_str()))));
  }

  void Write(const char* szName, const std::string& strAttributes = "", const std::string& strBody = "") {
    const std::filesystem::path dir = m_root / "t" / szName;
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "module.kmd", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<keltorModule xmlns=\"urn:keltor\" type=\"t\" name=\""
        << szName << "\" " << (strAttributes.find("keltorVersion") == std::string::npos ? "keltorVersion=\"3.0\" " : "")
        << strAttributes << ">" << strBody << "</keltorModule>\n";
  }
  CModuleRef Ref(const char* szName) {
    CModuleRef objRef;
    CModuleRef::FromString(m_pPool, (std::string("t:") + szName).c_str(), objRef);
    return objRef;
  }
  CModuleID Load(const char* szName, ModuleSavePotential e = DONT_CARE) {
    return m_pManager->LoadModule(Ref(szName), e, CZTString(), nullptr, false);
  }
  int32_t NumClassesNamed(const char* szName) const {
    int32_t nCount = 0;
    CObjectManager* pOM = m_pPool->GetObjectManager();
    for (int32_t nClassID = 0; nClassID < 64; ++nClassID)
      if (std::string(pOM->GetFactoryName(nClassID)) == szName) ++nCount;
    return nCount;
  }

  TempDir m_root;
  PoolFixture m_fixture;
  CKeltorPool* m_pPool = nullptr;
  CModuleManager* m_pManager = nullptr;
};

TEST_F(ModuleManagerTest, TheCoreModuleIsFirstAndAFreedIdIsReusedFirst) {
  EXPECT_EQ(m_pPool->GetObjectManager()->GetCoreModuleID().GetModuleIndex(), 0);
  std::vector<CModuleID> vecIDs;
  for (const char* szName : {"m1", "m2", "m3", "m4", "m5"}) {
    Write(szName);
    vecIDs.push_back(Load(szName));
    ASSERT_TRUE(vecIDs.back().IsValid()) << szName;
  }
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(vecIDs[static_cast<std::size_t>(i)].GetModuleIndex(), i + 1);
  vecIDs[2].Clear();  // id 3
  EXPECT_EQ(m_pManager->GetNameSpaceForModuleID(3), nullptr);
  Write("m6");
  EXPECT_EQ(Load("m6").GetModuleIndex(), 3);

  // A module the engine cannot read takes no id.
  Write("future", "keltorVersion=\"9.0\"");
  LogCapture capture;
  EXPECT_FALSE(Load("future").IsValid());
  EXPECT_TRUE(capture.Contains("Module t:future has version 9.0 KeltorScript, which cannot be parsed by version 3.0"));
  Write("m7");
  EXPECT_EQ(Load("m7").GetModuleIndex(), 3) << "3 was freed again when m6's handle went";
}

TEST_F(ModuleManagerTest, SavePotentialsOfALoadedModuleMustAgree) {
  Write("a", "savePotential=\"NONE\"");
  LogCapture capture;
  CModuleID objA = Load("a", WHOLE_MODULE);
  ASSERT_TRUE(objA.IsValid());
  EXPECT_EQ(objA.GetNameSpace()->GetSavePotential(), WHOLE_MODULE);
  EXPECT_TRUE(capture.Contains("Asked to load module t:a with save potential WHOLE_MODULE.  However, description had "
                               "save potential NONE.  Ignoring description."));
  for (ModuleSavePotential e : {DONT_CARE, DEFER_TO_MODULE_DESC, WHOLE_MODULE})
    EXPECT_EQ(Load("a", e).GetNameSpace(), objA.GetNameSpace()) << e;
  capture.Clear();
  EXPECT_FALSE(Load("a", OBJECTS_ONLY).IsValid());
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Asked to load module t:a with save potential OBJECTS_ONLY, but "
                                                       "was already loaded with save potential WHOLE_MODULE"}));

  Write("b");
  capture.Clear();
  CModuleID objB = Load("b", DEFER_TO_MODULE_DESC);
  EXPECT_EQ(objB.GetNameSpace()->GetSavePotential(), DEFER_TO_MODULE_DESC);
  EXPECT_EQ(capture.Count("Loading module t:b with save potential deferred to the module description.  However, "
                          "the module description didn't contain a save potential value."),
            1u);
}

TEST_F(ModuleManagerTest, ASecondLocaleIsRefusedAndTheFirstStays) {
  Write("en");
  Write("fr");
  CModuleID objEn = m_pManager->LoadLocaleModule(Ref("en"));
  ASSERT_TRUE(objEn.IsValid());
  EXPECT_EQ(m_pPool->GetLocale().get(), objEn.GetNameSpace()->GetKeltorValue());
  EXPECT_EQ(m_pManager->LoadLocaleModule(Ref("en")).GetNameSpace(), objEn.GetNameSpace()) << "the same again";
  LogCapture capture;
  CModuleID objFr = m_pManager->LoadLocaleModule(Ref("fr"));
  EXPECT_FALSE(objFr.IsValid());
  ASSERT_EQ(capture.Texts().size(), 1u);
  EXPECT_EQ(capture.Texts()[0].rfind("Already had locale ", 0), 0u);
  EXPECT_NE(capture.Texts()[0].find(" when trying to load locale t:fr"), std::string::npos);
  EXPECT_FALSE(m_pManager->GetLoadedModule(Ref("fr")).IsValid()) << "released again";
  EXPECT_EQ(m_pPool->GetLocale().get(), objEn.GetNameSpace()->GetKeltorValue());

  Write("de");
  CModuleID objDe = Load("de");
  EXPECT_TRUE(m_pManager->UnloadLocaleModule(objDe));
  EXPECT_EQ(m_pPool->GetLocale().get(), objEn.GetNameSpace()->GetKeltorValue());
  EXPECT_TRUE(m_pManager->UnloadLocaleModule(objEn));
  EXPECT_EQ(m_pPool->GetLocale(), nullptr);
}

TEST_F(ModuleManagerTest, EachManualLoadKeepsTheModuleUntilItsOwnUnload) {
  Write("tool");
  ASSERT_TRUE(m_pManager->ManualLoadModule(Ref("tool")));
  ASSERT_TRUE(m_pManager->ManualLoadModule(Ref("tool")));
  EXPECT_TRUE(m_pManager->ManualUnloadModule(Ref("tool")));
  EXPECT_TRUE(m_pManager->GetLoadedModule(Ref("tool")).IsValid());
  EXPECT_TRUE(m_pManager->ManualUnloadModule(Ref("tool")));
  EXPECT_FALSE(m_pManager->GetLoadedModule(Ref("tool")).IsValid());
  LogCapture capture;
  EXPECT_FALSE(m_pManager->ManualUnloadModule(Ref("tool")));
  EXPECT_FALSE(m_pManager->ManualLoadModule(Ref("missing")));
  EXPECT_TRUE(capture.Contains("Module \"t:tool\" doesn't appear to be loaded."));
  EXPECT_TRUE(capture.Contains("Failed to load module \"t:missing\""));
}

// Items of a library whose one class is counted in the object manager.
class TRetryItems : public CModuleItems {
 public:
  CZTString GetLibraryName() const override { return CZTString("keltor-retry-2_15.dll"); }
  bool AddStandardItems() override {
    AddFactory(new CObjectFactoryTemplate<CZTObject>("TRetryThing"));
    return true;
  }
};

TEST_F(ModuleManagerTest, AFailedLoadIsUndoneSoThatARetryRegistersEverythingOnce) {
  TScopedModuleItemsList list;
  TRetryItems items;
  list.Get().AddModuleItems(&items);
  Write("lib", "dll=\"keltor-retry-2_15.dll\"");
  Write("top", "", "<import module=\"t:lib\"/><import module=\"t:late\"/>");
  {
    LogCapture capture;
    EXPECT_FALSE(Load("top").IsValid());
    EXPECT_TRUE(capture.Contains("Error loading name space for module t:top."));
  }
  // Neither the failed module nor the import it had loaded stays behind with its id or class.
  EXPECT_FALSE(m_pManager->GetLoadedModule(Ref("top")).IsValid());
  EXPECT_FALSE(m_pManager->GetLoadedModule(Ref("lib")).IsValid());
  std::vector<CNameSpace*> vecLoaded;
  m_pManager->GetLoadedModules(vecLoaded);
  EXPECT_EQ(vecLoaded.size(), 1u) << "the core module only";
  EXPECT_EQ(NumClassesNamed("TRetryThing"), 0);
  EXPECT_EQ(items.GetRefCount(), 0);

  Write("late");  // fixed on disk
  CModuleID objTop = Load("top");
  ASSERT_TRUE(objTop.IsValid());
  EXPECT_EQ(objTop.GetModuleIndex(), 1);
  EXPECT_EQ(NumClassesNamed("TRetryThing"), 1);
  objTop.Clear();
  EXPECT_EQ(NumClassesNamed("TRetryThing"), 0);
}

TEST_F(ModuleManagerTest, TheShutdownReportCountsWhatIsLeft) {
  Write("kept");
  CModuleID objKept = Load("kept");
  {
    LogCapture capture;
    m_pManager->DumpLingerers();
    EXPECT_TRUE(capture.Contains("Found 2 lingering modules at exit."));
  }
  objKept.Clear();
  m_pPool->GetObjectManager()->Cleanup();  // drops the core module, as the pool's clean-up does
  ScopedLogLevel level(g_LogSrc_Virizorave, ZT_LOG_INFO);
  LogCapture capture;
  m_pManager->DumpLingerers();
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Everything from module manager cleaned up and accounted for."});
}

TEST_F(ModuleManagerTest, GetNameSpaceForModuleIDChecksTheId) {
  LogCapture capture;
  EXPECT_EQ(m_pManager->GetNameSpaceForModuleID(-1), nullptr);
  EXPECT_EQ(m_pManager->GetNameSpaceForModuleID(64), nullptr);
  EXPECT_EQ(capture.Count("m_objModules.IsValid(nModuleID) is false"), 2u);
}

// ---- Runnables ----------------------------------------------------------------------------------

TEST_F(ModuleManagerTest, ARunnableIsNamedByTheDescriptionAndMustExist) {
  Write("plain");
  Write("game", "runnable=\"Game\"");
  LogCapture capture;
  EXPECT_EQ(CRunnable::Load(m_pPool, Ref("plain"), DONT_CARE, CZTString(), false), nullptr);
  EXPECT_EQ(CRunnable::Load(m_pPool, Ref("game"), DONT_CARE, CZTString(), false), nullptr);
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{
                                 "Module t:plain is not runnable.",
                                 "Module t:game doesn't have object named 'Game' that was specified as runnable."}));
  capture.Clear();
  EXPECT_EQ(m_pPool->StartRunnable(Ref("plain"), DEFER_TO_MODULE_DESC, CZTString()), nullptr);
  EXPECT_TRUE(capture.Contains("Creation of spRunnable failed"));
  EXPECT_EQ(m_pPool->GetRunnable(), nullptr);
}

// A game server answers what it runs with and leaves pausing to the base.
class TServerRunnable : public CRunnable {
 public:
  bool InitRunnable() override { return true; }
  bool CleanupRunnable() override { return true; }
  bool Run() override { return true; }
};

TEST_F(ModuleManagerTest, PausingAGameServerIsACallToTheBase) {
  KeltorPtr<TServerRunnable> lvServer = m_pPool->CreateValue<TServerRunnable>();
  ASSERT_NE(lvServer, nullptr);
  LogCapture capture;
  EXPECT_TRUE(lvServer->Run());
  EXPECT_FALSE(lvServer->Pause(nullptr));
  EXPECT_FALSE(lvServer->Unpause());
  ASSERT_EQ(capture.Texts().size(), 2u);
  EXPECT_EQ(capture.Texts()[0].rfind("Got invalid call to base class in -1 ", 0), 0u);
  EXPECT_EQ(capture.Records()[0].strFunction, "CRunnable::Pause");
}

// ---- Core module --------------------------------------------------------------------------------

TEST_F(ModuleManagerTest, TheCoreNameSpaceKnowsTheCoreClassesAndTheFactoryItsCommands) {
  CNameSpace* pCore = m_pPool->GetObjectManager()->GetCoreModuleID().GetNameSpace();
  ASSERT_NE(pCore, nullptr);
  CNameSpaceNameTable* pClasses = pCore->GetNameTable(0);
  for (const char* szClass : {"Object", "CZTObject", "CUnstoredObject", "CCommand", "CRunnable", "CTestRunnable",
                              "CTemplate", "CTemplateList", "CZTOUnitTestSuite", "CZTOUnitTest", "CZTODataFromFile"})
    EXPECT_GE(pClasses->LookupID(m_pPool->GetString(szClass).get()), 0) << szClass;
  EXPECT_EQ(m_pPool->GetObjectManager()->GetCommandFactory()->GetNumCommands(), 24);
}

TEST(CoreModuleStart, AnUnreadableCoreDescriptionFailsThePoolsStart) {
  ASSERT_TRUE(RegisterInterfaceKindsOnce());
  TempDir emptySystem;
  auto* pPool = new CKeltorPool();
  pPool->AddRef();
  {
    LogCapture capture;
    EXPECT_FALSE(pPool->InitPool(CZTString(), CZTString(emptySystem.Path().string().c_str()), CZTString(),
                                 CZTString(), std::make_shared<CModuleRepositoryList>()));
    EXPECT_TRUE(capture.Contains("Failed to load module description for core name space."));
  }
  EXPECT_EQ(pPool->GetObjectManager(), nullptr);
  pPool->Release();
}

TEST(CoreModuleStart, TheShippedSystemFolderStartsAPool) {
  ASSERT_TRUE(RegisterInterfaceKindsOnce());
  ASSERT_TRUE(InitLibraryOnce());
  auto* pPool = new CKeltorPool();
  pPool->AddRef();
  EXPECT_TRUE(pPool->InitPool(CZTString(), TestSystemPath(), CZTString(), CZTString(),
                              std::make_shared<CModuleRepositoryList>()));
  if (pPool->IsInitialized()) {
    EXPECT_TRUE(pPool->GetObjectManager()->GetCoreModuleID().IsValid());
    EXPECT_TRUE(pPool->CleanupPool());
  }
  pPool->Release();
}

}  // namespace
}  // namespace zt::test
