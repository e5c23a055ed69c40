#include <gtest/gtest.h>

#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/tests/modules/NameSpaceTestSupport.h"
#include "ztcommon/ZTLogSources.h"

using namespace zt::test;

namespace {

using Texts = std::vector<std::string>;

class NameSpaceImportsTest : public NameSpaceTestBase {};

TEST_F(NameSpaceImportsTest, ModulesImportingEachOtherAreALoop) {
  Import(Describe("A"), Ref("B"), Str("b"));
  Import(Describe("B"), Ref("A"), Str("a"));
  LogCapture capture;
  EXPECT_FALSE(Load("A").IsValid());
  EXPECT_EQ(capture.Texts(), (Texts{
                                 "Import loop detected!!! B directly imports A and A either directly indirectly imports B.",
                                 "Error loading imports for module B.",
                                 "Error loading name space for module B.",
                                 "Failed to load module B imported into module A.",
                                 "Error loading imports for module A.",
                                 "Error loading name space for module A.",
                             }));
  std::vector<CNameSpace*> vecLoaded;
  vecLoaded = LoadedBesidesCore();
  EXPECT_TRUE(vecLoaded.empty());
}

TEST_F(NameSpaceImportsTest, ASecondUseOfAnAliasUndoesTheWholeStep) {
  Describe("one");
  Describe("two");
  auto spDesc = Describe("top");
  Import(spDesc, Ref("one"), Str("x"));
  Import(spDesc, Ref("two"), Str("x"));
  CModuleID objTop = CNameSpace::Create(spDesc, m_pPool, CZTString(), DONT_CARE, false, Ref("top"));
  CNameSpace* pTop = objTop.GetNameSpace();
  LogCapture capture;
  EXPECT_FALSE(pTop->LoadNameSpace());
  ASSERT_GE(capture.Texts().size(), 1u);
  const std::string strExpected = "Already have module alias for x.  Tried to alias it to ";
  EXPECT_EQ(capture.Texts()[0].substr(0, strExpected.size()), strExpected);
  EXPECT_TRUE(capture.Contains("Call AddImport(objModuleID, rObjImportInfo.GetAlias(), rObjImportInfo.IsUsing()) failed"));
  EXPECT_EQ(pTop->GetLoadState(), CNameSpace::LOAD_STATE_START);
  EXPECT_EQ(pTop->GetNumImports(), 0);
  EXPECT_FALSE(keltor::HasPropValue(pTop->GetKeltorValue(), Str("x").get()));
  // The imported modules went with the imports that held them; "top" keeps its ID while it lives.
  std::vector<CNameSpace*> vecLoaded;
  vecLoaded = LoadedBesidesCore();
  EXPECT_EQ(vecLoaded, std::vector<CNameSpace*>{pTop});
  pTop->UnloadNameSpace();
}

TEST_F(NameSpaceImportsTest, QualifiedNamesGoThroughAliasesAndUsingImports) {
  Describe("lib");
  Describe("std");
  Describe("silent");
  auto spDesc = Describe("app");
  Import(spDesc, Ref("lib"), Str("l"));
  Import(spDesc, Ref("std"), nullptr, true);
  Import(spDesc, Ref("silent"), nullptr);
  CModuleID objApp = Load("app");
  ASSERT_TRUE(objApp.IsValid());
  CNameSpace* pApp = objApp.GetNameSpace();
  ASSERT_EQ(pApp->GetNumImports(), 3);
  CNameSpace* pLib = pApp->GetImportNameSpace(0);
  CNameSpace* pStd = pApp->GetImportNameSpace(1);
  CNameSpace* pSilent = pApp->GetImportNameSpace(2);
  EXPECT_EQ(pApp->GetKeltorValue()->GetPrototype(), pStd->GetKeltorValue());
  EXPECT_EQ(keltor::GetPropValue(pApp->GetKeltorValue(), Str("l").get()).get(), pLib->GetKeltorValue());

  CNameSpace* pFound = nullptr;
  KeltorPtr<CKVString> lvName = pApp->ProcessQualifiedName(Str("l.b.c").get(), pFound);
  EXPECT_EQ(lvName.get(), Str("b.c").get());
  EXPECT_EQ(pFound, pLib);
  lvName = pApp->ProcessQualifiedName(Str("plain").get(), pFound);
  EXPECT_EQ(lvName.get(), Str("plain").get());
  EXPECT_EQ(pFound, nullptr);

  LogCapture capture;
  EXPECT_FALSE(pApp->ProcessQualifiedName(Str("l.").get(), pFound));
  EXPECT_TRUE(capture.Contains("Creation of lvStrName failed"));
  capture.Clear();
  EXPECT_FALSE(pApp->ProcessQualifiedName(Str(".x").get(), pFound));
  EXPECT_EQ(capture.Texts().at(0), " does not translate to a loaded module while parsing .x as a qualified name in name space " +
                                       std::to_string(pApp->m_nModuleID) + " app.");
  capture.Clear();

  struct Case {
    CNameSpace* pOwner;
    const char* szExpected;  // null: cannot be written
  };
  for (const Case& rCase : {Case{pApp, "T"}, Case{pLib, "l.T"}, Case{pStd, "T"}, Case{pSilent, nullptr}}) {
    KeltorPtr<CKVString> lvQualified = pApp->MakeQualifiedName(CModuleID(rCase.pOwner), Str("T").get());
    if (rCase.szExpected)
      EXPECT_EQ(lvQualified.get(), Str(rCase.szExpected).get()) << rCase.pOwner->GetNameCStr();
    else
      EXPECT_EQ(lvQualified, nullptr);
  }
  EXPECT_EQ(capture.Texts(), Texts{"Couldn't find an alias for silent in " + std::to_string(pApp->m_nModuleID) + " app"});

  {
    ScopedLogLevel objInfo(g_LogSrc_VirizoraveInfo, 7);
    LogCapture dump;
    pApp->OutputDebugInfo(true);
    const Texts vecLines = dump.Texts();
    ASSERT_EQ(vecLines.size(), 5u);
    EXPECT_NE(vecLines[0].find(" Imported:   3 Using:   1 "), std::string::npos) << vecLines[0];
    EXPECT_NE(vecLines[0].find("State: LOAD_STATE_LOADED"), std::string::npos);
    EXPECT_EQ(vecLines[1], "  Imports:");
    EXPECT_EQ(vecLines[2].substr(0, 47), "    Importing lib                              ");
    EXPECT_EQ(vecLines[3].substr(vecLines[3].size() - 20), "Using: true  Alias: ");
  }

  // The imported modules are locked while imported and stay loaded as long as the importer.
  EXPECT_TRUE(pLib->IsImported());
  const int32_t nLibID = pLib->m_nModuleID;
  objApp.Clear();
  EXPECT_EQ(m_pPool->GetModuleManager()->FindNameSpace(nLibID), nullptr);
}

TEST_F(NameSpaceImportsTest, AddImportRefusesTheSameModuleTwiceAndRemoveImportChecksTheIndex) {
  Describe("dep");
  Describe("host");
  CModuleID objHost = Load("host");
  CModuleID objDep = Load("dep");
  CNameSpace* pHost = objHost.GetNameSpace();
  ASSERT_TRUE(pHost->AddImport(objDep, Str("d").get(), false));
  LogCapture capture;
  EXPECT_FALSE(pHost->AddImport(objDep, Str("e").get(), false));
  EXPECT_FALSE(pHost->AddImport(CModuleID(), nullptr, false));
  EXPECT_FALSE(pHost->RemoveImport(1));
  const std::string strHost = std::to_string(pHost->m_nModuleID) + " host";
  EXPECT_EQ(capture.Texts(), (Texts{
                                 "Tried to add import for module " + std::to_string(objDep.GetModuleIndex()) +
                                     " dep a second time to module " + strHost + ".",
                                 "Tried to add invalid module -1 as import to module " + strHost + ".",
                                 "Tried to remove import at invalid index 1 in module " + strHost + ".",
                             }));
  EXPECT_TRUE(pHost->RemoveImport(0));
  EXPECT_EQ(pHost->GetImportIndex(objDep.GetModuleIndex()), -1);
  EXPECT_FALSE(objDep.GetNameSpace()->IsImported());
  EXPECT_TRUE(pHost->AddImport(objDep, Str("d").get(), false));
}

}  // namespace
