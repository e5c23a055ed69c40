// Reading a module's description file: what each element and attribute fills, each refusal and
// its line, the included file list, and names that would lead out of the module directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "testsupport/TempDir.h"
#include "virizorave/context/KeltorHostCallbacks.h"
#include "virizorave/modules/CModuleDesc.h"
#include "virizorave/modules/CXMLEltParse_DocModule.h"
#include "virizorave/modules/ModuleSavePotential.h"
#include "virizorave/tests/ValueTestSupport.h"

namespace fs = std::filesystem;

namespace zt::test {
namespace {

using Texts = std::vector<std::string>;

class TModuleDescQuit : public CCallbackQuit {
 public:
  bool QuitGame(int32_t) override { return true; }
  bool SuspendGame(const int64_t*) override { return true; }
  bool SetFailCode(int32_t) override { return true; }
};

class ModuleDescLoadTest : public PoolTest {
 protected:
  void SetUp() override {
    StartPool<>();
    m_pPool->SetCallbackQuit(m_spQuit.get());
  }
  void TearDown() override {
    if (m_pPool) m_pPool->SetCallbackQuit(nullptr);
    PoolTest::TearDown();
  }

  // Writes module.kmd of the folder and loads it for szRef.
  std::shared_ptr<CModuleDesc> Load(const char* szRef, const std::string& strKmd, bool bExpectLoaded) {
    std::ofstream(m_dir / "module.kmd", std::ios::binary) << strKmd;
    return LoadFrom(szRef, bExpectLoaded);
  }
  std::shared_ptr<CModuleDesc> LoadFrom(const char* szRef, bool bExpectLoaded) {
    CModuleRef objRef;
    EXPECT_TRUE(CModuleRef::FromString(m_pPool, szRef, objRef));
    auto spDesc = std::make_shared<CModuleDesc>(objRef, CZTString(m_dir.Path().string()));
    EXPECT_EQ(spDesc->Load(m_pPool), bExpectLoaded);
    return spDesc;
  }
  std::string FailedLine(const char* szRef) const {
    return "Failed to parse module description file " + (m_dir / "module.kmd").string() + " for module " + szRef + ".";
  }
  void Touch(const char* szName) { std::ofstream(m_dir / szName) << "<keltor/>"; }

  TempDir m_dir;
  zt::IntrusivePtr<TModuleDescQuit> m_spQuit{new TModuleDescQuit};
};

std::string Kmd(const std::string& strAttributes, const std::string& strBody = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<keltorModule xmlns=\"urn:keltor\" " + strAttributes + ">" +
         strBody + "</keltorModule>\n";
}

TEST_F(ModuleDescLoadTest, AMinimalDescriptionFillsOnlyTheVersion) {
  LogCapture capture;
  auto spDesc = Load("t:n", Kmd("type=\"t\" name=\"n\" keltorVersion=\"3.0\""), true);
  EXPECT_EQ(spDesc->GetKeltorVersion(), CKeltorVersion(CZTString("3.0")));
  EXPECT_TRUE(spDesc->GetImports().empty());
  EXPECT_TRUE(spDesc->GetFiles().empty());
  EXPECT_TRUE(spDesc->GetRunnableName().empty());
  EXPECT_TRUE(spDesc->GetDLLName().empty());
  EXPECT_EQ(spDesc->GetSavePotential(), DONT_CARE);
  EXPECT_TRUE(capture.Texts().empty());
  EXPECT_EQ(m_pPool->GetFailCode(), 0);
}

TEST_F(ModuleDescLoadTest, EveryAttributeOfAModuleIsTaken) {
  Touch("a.xml");
  auto spDesc =
      Load("t:n",
           Kmd("owner=\"\" version=\"anything\" type=\"t\" name=\"n\" keltorVersion=\"2.5\" runnable=\"Game\" "
               "dll=\"keltor-media-2_15.dll\" savePotential=\"WHOLE_MODULE\"",
               "<import module=\"t:a\" default=\"true\" as=\"A\"/><import module=\"core\" as=\"\"/>"
               "<include>a.xml</include>"),
           true);
  EXPECT_EQ(spDesc->GetRunnableName(), "Game");
  EXPECT_EQ(spDesc->GetDLLName(), "keltor-media-2_15.dll");
  EXPECT_EQ(spDesc->GetSavePotential(), WHOLE_MODULE);
  ASSERT_EQ(spDesc->GetImports().size(), 2u);
  const CModuleImportInfo& rFirst = spDesc->GetImports()[0];
  EXPECT_STREQ(rFirst.GetModuleRef().GetFullNameCStr(), "t:a");
  EXPECT_STREQ(rFirst.GetAlias()->CStr(), "A");
  EXPECT_TRUE(rFirst.IsUsing());
  const CModuleImportInfo& rSecond = spDesc->GetImports()[1];
  EXPECT_TRUE(rSecond.GetModuleRef().IsBaseModuleRef());
  ASSERT_NE(rSecond.GetAlias(), nullptr);
  EXPECT_EQ(rSecond.GetAlias()->GetLength(), 0);
  EXPECT_FALSE(rSecond.IsUsing());
  EXPECT_EQ(spDesc->GetFiles(), std::vector<CZTString>{CZTString((m_dir / "a.xml").string())});
}

TEST_F(ModuleDescLoadTest, EachRefusalLogsItsLineAndFailsTheLoadWithFailCode2) {
  struct Case {
    const char* szName;
    std::string strKmd;
    std::string strLine;
  };
  const std::vector<Case> cases = {
      {"another module", Kmd("type=\"t\" name=\"n\" keltorVersion=\"3.0\""),
       "While loading module t:m, got description of module t:n instead"},
      {"no version", Kmd("type=\"t\" name=\"m\""),
       "Missing required attribute 'keltorVersion' in element <keltorModule>"},
      {"empty version", Kmd("type=\"t\" name=\"m\" keltorVersion=\"\""),
       "Missing required attribute 'keltorVersion' in element <keltorModule>"},
      {"no type", Kmd("name=\"m\" keltorVersion=\"3.0\""),
       "Missing required attribute 'type' in element <keltorModule>"},
      {"unknown attribute", Kmd("type=\"t\" name=\"m\" keltorVersion=\"3.0\" colour=\"red\""),
       "Unknown attribute colour for element <keltorModule>"},
      {"lower-case potential", Kmd("type=\"t\" name=\"m\" keltorVersion=\"3.0\" savePotential=\"objects_only\""),
       "Invalid value 'objects_only' for attribute 'savePotential' in element <keltorModule>"},
      {"foreign root", "<keltor/>", "<keltor> is not a valid top level element"},
      {"import default false",
       Kmd("type=\"t\" name=\"m\" keltorVersion=\"3.0\"", "<import module=\"t:a\" default=\"false\"/>"),
       "<import> had invalid value 'false' for attribute 'default'.  'true' is the only valid value."},
      {"import without module", Kmd("type=\"t\" name=\"m\" keltorVersion=\"3.0\"", "<import as=\"x\"/>"),
       "<import> missing required attribute 'module'."},
      {"import of three parts", Kmd("type=\"t\" name=\"m\" keltorVersion=\"3.0\"", "<import module=\"a:b:c\"/>"),
       "'a:b:c' is not a valid module reference for <import>."},
      {"child of import", Kmd("type=\"t\" name=\"m\" keltorVersion=\"3.0\"", "<import module=\"t:a\"><x/></import>"),
       "<x> is not valid inside of <import>."},
      {"include with attribute", Kmd("type=\"t\" name=\"m\" keltorVersion=\"3.0\"", "<include a=\"1\"></include>"),
       "Some attributes specified for <include> that takes no attributes."},
      {"unknown child", Kmd("type=\"t\" name=\"m\" keltorVersion=\"3.0\"", "<object/>"),
       "<object> is not a valid child of <keltorModule>"},
      {"module inside a base module",
       "<keltorBaseModule name=\"t:m\" keltorVersion=\"3.0\"><keltorModule/></keltorBaseModule>",
       "<keltorModule> is not a valid child of <keltorBaseModule>"},
      {"base module without version", "<keltorBaseModule name=\"t:m\"/>",
       "<keltorBaseModule> missing required attribute 'keltorVersion'."},
      {"zero bytes", "", "(1:0) - 3 - no element found"},
      {"malformed", "<keltorModule", "(1:0) - 5 - unclosed token"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    LogCapture capture;
    Load("t:m", c.strKmd, false);
    const Texts texts = capture.Texts();
    bool bFound = false;
    for (const std::string& str : texts) bFound = bFound || str.find(c.strLine) != std::string::npos;
    EXPECT_TRUE(bFound) << ::testing::PrintToString(texts);
    EXPECT_TRUE(capture.Contains(FailedLine("t:m")));
    EXPECT_EQ(m_pPool->GetFailCode(), 2);
  }
}

TEST_F(ModuleDescLoadTest, AMissingFileFailsTheLoad) {
  LogCapture capture;
  LoadFrom("t:n", false);
  bool bFound = false;
  for (const LogRecord& r : capture.Records()) {
    if (r.strText != FailedLine("t:n")) continue;
    bFound = true;
    EXPECT_EQ(r.strFunction, "CModuleDesc::Load");
    EXPECT_EQ(r.strFile, "CModuleDesc");
    EXPECT_EQ(r.nLevel, 1);
  }
  EXPECT_TRUE(bFound);
  EXPECT_EQ(m_pPool->GetFailCode(), 2);
}

TEST_F(ModuleDescLoadTest, ABaseModuleIsNamedByItsNameAlone) {
  auto spDesc = Load("core", "<keltorBaseModule name=\"core\" keltorVersion=\"3.0\"/>", true);
  EXPECT_EQ(spDesc->GetKeltorVersion(), CKeltorVersion(CZTString("3.0")));
  LogCapture capture;
  Load("other", "<keltorBaseModule name=\"core\" keltorVersion=\"3.0\"/>", false);
  ASSERT_FALSE(capture.Texts().empty());
  EXPECT_EQ(capture.Texts()[0].rfind("While loading module other (0x", 0), 0u) << capture.Texts()[0];
}

TEST_F(ModuleDescLoadTest, IncludedNamesAreTrimmedOneALineAndMustExist) {
  Touch("a.xml");
  Touch("b.xml");
  const std::string strBase = "type=\"t\" name=\"n\" keltorVersion=\"3.0\"";
  auto spDesc = Load("t:n", Kmd(strBase, "<include>\n\ta.xml \n\n  b.xml\n</include><include>   </include>"), true);
  EXPECT_EQ(spDesc->GetFiles(),
            (std::vector<CZTString>{CZTString((m_dir / "a.xml").string()), CZTString((m_dir / "b.xml").string())}));

  LogCapture capture;
  spDesc = Load("t:n", Kmd(strBase, "<include>  a.xml\n\nmissing.xml\nb.xml</include>"), false);
  EXPECT_EQ(capture.Count("File '" + (m_dir / "missing.xml").string() + "' doesn't exist"), 1u);
  // Found names before and after the missing one stay listed.
  EXPECT_EQ(spDesc->GetFiles().size(), 2u);
}

TEST_F(ModuleDescLoadTest, IncludedNamesStayInsideTheModuleDirectory) {
  TempDir outside;
  std::ofstream(outside / "x") << "<keltor/>";
  std::ofstream(outside / "secret.xml") << "<keltor/>";
  fs::create_symlink(outside / "secret.xml", m_dir / "link.xml");
  fs::create_directory(m_dir / "sub");
  Touch("sub/c.xml");
  const std::string strBase = "type=\"t\" name=\"n\" keltorVersion=\"3.0\"";
  const std::vector<std::string> vecNames = {"../x",    (outside / "x").string(), "..", "sub/c.xml", "sub\\c.xml",
                                             "link.xml"};
  for (const std::string& strName : vecNames) {
    SCOPED_TRACE(strName);
    LogCapture capture;
    auto spDesc = Load("t:n", Kmd(strBase, "<include>" + strName + "</include>"), false);
    EXPECT_TRUE(spDesc->GetFiles().empty());
  }
}

TEST_F(ModuleDescLoadTest, ANameInAnotherLetterCaseIsFoundWithAWarning) {
  Touch("Units.xml");
  LogCapture capture;
  auto spDesc = Load("t:n", Kmd("type=\"t\" name=\"n\" keltorVersion=\"3.0\"", "<include>units.XML</include>"), true);
  EXPECT_EQ(spDesc->GetFiles(), std::vector<CZTString>{CZTString((m_dir / "Units.xml").string())});
  ASSERT_EQ(capture.Records().size(), 1u);
  EXPECT_EQ(capture.Records()[0].nLevel, ZT_LOG_WARN);
  EXPECT_EQ(capture.Records()[0].strText, "Content path '" + (m_dir / "units.XML").string() + "' found as '" +
                                              (m_dir / "Units.xml").string() + "' only by ignoring letter case");

  Touch("UNITS.xml");  // now two names differ only in case: neither is taken
  Load("t:n", Kmd("type=\"t\" name=\"n\" keltorVersion=\"3.0\"", "<include>units.XML</include>"), false);
}

TEST(ModuleSavePotentialNames, NamesMatchExactlyAndUnknownValuesAreLogged) {
  ModuleSavePotential e = DONT_CARE;
  EXPECT_TRUE(ModuleSavePotentialFromString("WHOLE_MODULE", e));
  EXPECT_EQ(e, WHOLE_MODULE);
  LogCapture capture;
  EXPECT_FALSE(ModuleSavePotentialFromString("none", e));
  EXPECT_EQ(e, WHOLE_MODULE);
  EXPECT_STREQ(ModuleSavePotentialToString(7), "");
  EXPECT_STREQ(ModuleSavePotentialToString(NONE), "NONE");
  EXPECT_EQ(capture.Texts(),
            (Texts{"Invalid module save potential value: 'none'", "Invalid module save potential value 7"}));
}

}  // namespace
}  // namespace zt::test
