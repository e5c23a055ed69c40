// The script step: every included document is tried and each bad one logged, the fail code names
// the first kind of failure, native classes must find their types, the query optimisation waits
// while an editor is open, and one module's content errors do not fail later loads of the pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "testsupport/TempDir.h"
#include "virizorave/context/KeltorHostCallbacks.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/core/CKeltorScriptInterface.h"
#include "virizorave/core/CObjectErrorHandler.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/objects/CBlueprintObject.h"
#include "virizorave/objects/CClassExpectations.h"
#include "virizorave/objects/CClassRegistration.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/tests/modules/NameSpaceTestSupport.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVTuple.h"

using namespace zt::test;

namespace {

// A native class whose registration names a type the module's documents do not define.
class TExpectingRegistration : public CClassRegistration {
 public:
  bool InitClassSpec() override {
    if (!m_upSpec) m_upSpec = std::make_unique<CClassSpecification>(0, "CExpectingClass", "ExpectedType");
    return true;
  }
  bool CleanupClassSpec() override {
    const bool bHad = m_upSpec != nullptr;
    m_upSpec.reset();
    return bHad;
  }
  CClassSpecification* GetClassSpec() override { return m_upSpec.get(); }

 private:
  std::unique_ptr<CClassSpecification> m_upSpec;
};

class TExpectingItems : public TNameSpaceTestItems {
 public:
  using TNameSpaceTestItems::TNameSpaceTestItems;
  bool AddStandardItems() override {
    return TNameSpaceTestItems::AddStandardItems() && RegisterClassA(std::make_shared<TExpectingRegistration>());
  }
};

int s_nOptimizerRuns = 0;
bool CountOptimizerRun(CNameSpace* /*pNameSpace*/) {
  ++s_nOptimizerRuns;
  return true;
}

class TScriptStepQuit : public CCallbackQuit {
 public:
  bool QuitGame(int32_t) override { return true; }
  bool SuspendGame(const int64_t*) override { return true; }
  bool SetFailCode(int32_t) override { return true; }
};

class NameSpaceScriptsTest : public NameSpaceTestBase {
 protected:
  // The pool keeps a fail code only while a host listens for it.
  void SetUp() override {
    NameSpaceTestBase::SetUp();
    m_pPool->SetCallbackQuit(m_spQuit.get());
  }
  void TearDown() override {
    CNameSpace::SetModuleOptimizer(nullptr);
    m_pPool->SetCallbackQuit(nullptr);
  }

  std::string WriteFile(const char* szName, const char* szText) {
    const std::filesystem::path path = m_dir / szName;
    std::ofstream(path) << szText;
    return path.string();
  }
  // A module of the temporary folder that includes the given documents.
  std::shared_ptr<CModuleDesc> DescribeWithFiles(const char* szName, const std::vector<std::string>& vecFiles,
                                                 const char* szDLLName = "") {
    auto spDesc = std::make_shared<CModuleDesc>(Ref(szName), CZTString(m_dir.Path().string().c_str()));
    spDesc->SetDLLName(CZTString(szDLLName));
    for (const std::string& strFile : vecFiles) spDesc->AddFile(CZTString(strFile.c_str()));
    Offer(spDesc);
    return spDesc;
  }

  TempDir m_dir;
  TScopedModuleItemsList m_itemsList;
  zt::IntrusivePtr<TScriptStepQuit> m_spQuit{new TScriptStepQuit()};
};

TEST_F(NameSpaceScriptsTest, EveryDocumentIsTriedAndTheFirstFailCodeStays) {
  const std::string strMissing = (m_dir / "missing.xml").string();
  const std::string strMalformed = WriteFile("malformed.xml", "<keltor>");
  DescribeWithFiles("broken", {strMissing, strMalformed});
  LogCapture capture;
  EXPECT_FALSE(Load("broken").IsValid());
  EXPECT_TRUE(capture.Contains("Couldn't open file " + strMissing + " for module broken."));
  EXPECT_TRUE(capture.Contains("Failed to parse file " + strMalformed + " for module broken."));
  EXPECT_EQ(m_pPool->GetFailCode(), 3);
  // Bad documents stop the step before anything is processed.
  EXPECT_FALSE(capture.Contains("Failed to process definitions in broken"));
  for (const LogRecord& rRecord : capture.Records()) {
    if (rRecord.strText.rfind("Couldn't open file", 0) != 0) continue;
    EXPECT_EQ(rRecord.strFunction, "CNameSpace::LoadKeltorScript");
    EXPECT_EQ(rRecord.strFile, "CNameSpace");
  }
}

TEST_F(NameSpaceScriptsTest, ANativeClassWithoutItsTypeFailsTheExpectations) {
  TExpectingItems objItems("keltor-expecting-2_15.dll");
  ASSERT_TRUE(m_itemsList.Get().AddModuleItems(&objItems));
  DescribeWithFiles("expecting", {WriteFile("empty.xml", "<keltor/>")}, "keltor-expecting-2_15.dll");
  LogCapture capture;
  EXPECT_FALSE(Load("expecting").IsValid());
  const std::vector<std::string> vecTexts = capture.Texts();
  const auto itExpects = std::find(vecTexts.begin(), vecTexts.end(),
                                   "Program expects class named \"CExpectingClass\" to be implemented by type named "
                                   "\"ExpectedType\", but one was not found in namespace expecting.");
  ASSERT_NE(itExpects, vecTexts.end());
  // The content error follows its explanation, and the step names what failed.
  EXPECT_NE(std::find_if(itExpects, vecTexts.end(),
                         [](const std::string& s) {
                           return s.find("Expectation error.  See previous message.") != std::string::npos;
                         }),
            vecTexts.end());
  EXPECT_TRUE(capture.Contains("Failed to process expectations in expecting"));
  EXPECT_EQ(m_pPool->GetObjectManager()->GetErrorHandler()->GetErrorCount(), 1);
}

TEST_F(NameSpaceScriptsTest, AGoodModuleLoadsAfterAnotherModuleHadContentErrors) {
  TExpectingItems objItems("keltor-expecting-2_15.dll");
  ASSERT_TRUE(m_itemsList.Get().AddModuleItems(&objItems));
  const std::string strEmpty = WriteFile("empty.xml", "<keltor/>");
  DescribeWithFiles("expecting", {strEmpty}, "keltor-expecting-2_15.dll");
  DescribeWithFiles("good", {strEmpty});
  ASSERT_FALSE(Load("expecting").IsValid());
  ASSERT_GT(m_pPool->GetObjectManager()->GetErrorHandler()->GetErrorCount(), 0);
  LogCapture capture;
  CModuleID objGood = Load("good");
  EXPECT_TRUE(objGood.IsValid());
  EXPECT_FALSE(capture.Contains("Failed to process definitions in good"));
}

TEST_F(NameSpaceScriptsTest, TheQueryOptimisationWaitsWhileAnEditorIsOpen) {
  CNameSpace::SetModuleOptimizer(&CountOptimizerRun);
  s_nOptimizerRuns = 0;
  const std::string strEmpty = WriteFile("empty.xml", "<keltor/>");
  DescribeWithFiles("edited", {strEmpty});
  DescribeWithFiles("plain", {strEmpty});
  ASSERT_TRUE(m_pPool->IncEditorCount());
  CModuleID objEdited = Load("edited");
  EXPECT_TRUE(objEdited.IsValid());
  EXPECT_EQ(s_nOptimizerRuns, 0);
  ASSERT_TRUE(m_pPool->DecEditorCount());
  CModuleID objPlain = Load("plain");
  EXPECT_TRUE(objPlain.IsValid());
  EXPECT_EQ(s_nOptimizerRuns, 1);
}

TEST_F(NameSpaceScriptsTest, AFailingOptimisationFailsTheStep) {
  CNameSpace::SetModuleOptimizer([](CNameSpace*) { return false; });
  DescribeWithFiles("plain", {WriteFile("empty.xml", "<keltor/>")});
  LogCapture capture;
  EXPECT_FALSE(Load("plain").IsValid());
  EXPECT_TRUE(capture.Contains("Call objOptimizer.OptimizeModule() failed"));
}

}  // namespace

namespace {

// A script type whose scripts declare "a" and "b" with the values 1 and 2; it refuses a source
// that is not the string "ok".
class TTwoPropScript : public CTmplTypedValue<TTwoPropScript, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TTwoPropScript> s_typeData("TwoPropScript", nullptr);
    return &s_typeData;
  }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    if (lvType) lvType->AddInterface<CKeltorScriptImpl<TTwoPropScript>>();
    return lvType;
  }
  static KeltorPtr<CKVString> GetScriptTypeImpl(CKeltorPool* pPool) { return pPool->GetString("test/two"); }
  static KeltorPtr<CKeltorValue> ParseScriptImpl(const CParseContext& rContext, CKeltorValue* lvSource) {
    const CKVString* lvText = KeltorCast<CKVString>(lvSource);
    if (!lvText || std::string(lvText->CStr()) != "ok") return nullptr;
    return rContext.m_pPool->CreateValue<TTwoPropScript>();
  }
  const CParseContext& GetScriptParseContextImpl() { return KeltorDefaultParseContext(); }
  KeltorPtr<CKeltorValue> GetScriptSourceListImpl() { return nullptr; }
  KeltorPtr<CKeltorValue> IterScriptPropNamesImpl() {
    KeltorPtr<CKVTuple> lvNames = Pair(GetPool()->GetString("a"), GetPool()->GetString("b"));
    return keltor::GetIterator(lvNames.get());
  }
  KeltorPtr<CKeltorValue> IterScriptPropertiesImpl() {
    CKeltorPool* pPool = GetPool();
    KeltorPtr<CKVTuple> lvItems = Pair(Pair(pPool->GetString("a"), CKVInt::Create(pPool, 1)),
                                       Pair(pPool->GetString("b"), CKVInt::Create(pPool, 2)));
    return keltor::GetIterator(lvItems.get());
  }

 private:
  KeltorPtr<CKVTuple> Pair(KeltorPtr<CKeltorValue> lvFirst, KeltorPtr<CKeltorValue> lvSecond) {
    KeltorPtr<CKVTuple> lvPair = CKVTuple::Create(GetPool(), 2);
    lvPair->SetTupleValue(0, lvFirst.get());
    lvPair->SetTupleValue(1, lvSecond.get());
    return lvPair;
  }
};

class ModuleScriptTest : public NameSpaceTestBase {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_fixture.Start<TTwoPropScript>());
    m_pPool = m_fixture.Get();
    m_pPool->GetModuleManager()->GetRepositoryList()->AddRepository(m_spKnown);
    // The pool files a type with the Script interface under its script type when it registers it.
    Describe("scripted");
    m_objModule = Load("scripted");
    ASSERT_TRUE(m_objModule.IsValid());
  }
  void TearDown() override {
    m_objModule.Clear();
  }
  std::shared_ptr<CBlueprintScript> Script(const char* szSource) {
    return std::make_shared<CBlueprintScript>(Str("test/two").get(), Str(szSource).get(), Str("doc.xml").get(), 12, 5);
  }
  std::string PropText(const char* szName) {
    KeltorPtr<CKeltorValue> lvValue =
        keltor::GetPropValue(m_objModule.GetNameSpace()->GetKeltorValue(), Str(szName).get());
    return lvValue ? CKeltorValue::SafeToDebugString(lvValue.get()).c_str() : "<none>";
  }

  CModuleID m_objModule;
};

TEST_F(ModuleScriptTest, ScriptPropertiesAreNullUntilTheDefinitionsAreProcessed) {
  CNameSpace* pNameSpace = m_objModule.GetNameSpace();
  const std::string strNull = CKeltorValue::SafeToDebugString(m_pPool->GetNull()).c_str();
  ASSERT_TRUE(pNameSpace->ProcessScript(Script("ok")));
  EXPECT_EQ(pNameSpace->GetNumScripts(), 1);
  EXPECT_EQ(PropText("a"), strNull);
  EXPECT_EQ(PropText("b"), strNull);
  ASSERT_TRUE(pNameSpace->AddScriptProperties());
  EXPECT_EQ(PropText("a"), "[int 1]");
  EXPECT_EQ(PropText("b"), "[int 2]");

  LogCapture capture;
  EXPECT_FALSE(pNameSpace->ProcessScript(Script("broken")));
  EXPECT_TRUE(capture.Contains("Failed to parse script of type 'test/two' at doc.xml(12:5)"));
  EXPECT_EQ(pNameSpace->GetNumScripts(), 1);
}

}  // namespace
