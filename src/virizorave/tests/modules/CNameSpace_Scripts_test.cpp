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
#include "virizorave/core/CObjectErrorHandler.h"
#include "virizorave/objects/CClassExpectations.h"
#include "virizorave/objects/CClassRegistration.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/tests/modules/NameSpaceTestSupport.h"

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
    m_pPool->GetModuleManager()->AddKnownModule(spDesc);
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
