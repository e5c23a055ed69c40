// Module repositories over folder trees and their ordered list: where a module is looked for,
// exact letter case, listing and querying, loading from the first repository that holds a module,
// and the modules reachable through imports.
#include "virizorave/modules/CModuleRepository.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "testsupport/TempDir.h"
#include "virizorave/modules/CModuleDesc.h"
#include "virizorave/modules/CModuleRepositoryList.h"
#include "virizorave/tests/ValueTestSupport.h"

namespace fs = std::filesystem;

namespace zt::test {
namespace {

using Names = std::set<CZTString>;

class ModuleRepositoryTest : public PoolTest {
 protected:
  void SetUp() override { StartPool<>(); }

  CModuleRef Ref(const char* szRef) {
    CModuleRef objRef;
    EXPECT_TRUE(CModuleRef::FromString(m_pPool, szRef, objRef));
    return objRef;
  }
  // A module folder under root at the given layout path, with a description naming it.
  static void AddModule(const fs::path& pathDir, const std::string& strType, const std::string& strName,
                        const std::string& strBody = "") {
    fs::create_directories(pathDir);
    std::ofstream(pathDir / "module.kmd") << "<keltorModule type=\"" << strType << "\" name=\"" << strName
                                          << "\" keltorVersion=\"3.0\">" << strBody << "</keltorModule>";
  }
  static std::string Import(const char* szRef) { return std::string("<import module=\"") + szRef + "\"/>"; }
  static zt::IntrusivePtr<CModuleRepository> Repo(const fs::path& pathRoot) {
    return zt::IntrusivePtr<CModuleRepository>(new CModuleRepositoryImpl(CZTString(pathRoot.string())));
  }
  std::string DirOf(CModuleRepository& rRepo, const char* szRef) {
    CZTString strDir;
    EXPECT_TRUE(rRepo.GetModuleDirectory(Ref(szRef), strDir));
    return strDir.ToStd();
  }

  TempDir m_root;
};

TEST_F(ModuleRepositoryTest, AModuleIsFoundInThePlainOrTheVersionedLayout) {
  AddModule(m_root / "T" / "N", "T", "N");
  AddModule(m_root / "zt" / "U" / "M" / "1.0", "U", "M");
  auto spRepo = Repo(m_root.Path());
  EXPECT_TRUE(spRepo->ContainsModule(Ref("T:N")));
  EXPECT_TRUE(spRepo->ContainsModule(Ref("U:M")));
  EXPECT_EQ(DirOf(*spRepo, "U:M"), (m_root / "zt" / "U" / "M" / "1.0").string());
  EXPECT_EQ(DirOf(*spRepo, "T:N"), (m_root / "T" / "N").string());
  // A module that does not exist goes to the plain layout.
  EXPECT_EQ(DirOf(*spRepo, "V:W"), (m_root / "V" / "W").string());
  EXPECT_FALSE(spRepo->ContainsModule(Ref("V:W")));

  auto spDesc = spRepo->LoadModuleDesc(m_pPool, Ref("U:M"));
  ASSERT_NE(spDesc, nullptr);
  EXPECT_EQ(spDesc->GetDirectory().ToStd(), (m_root / "zt" / "U" / "M" / "1.0").string());
}

TEST_F(ModuleRepositoryTest, ThePlainLayoutWinsEvenWithoutADescription) {
  fs::create_directories(m_root / "T" / "N");
  AddModule(m_root / "save" / "T" / "N" / "1.0", "T", "N");
  auto spRepo = Repo(m_root.Path());
  EXPECT_EQ(DirOf(*spRepo, "T:N"), (m_root / "T" / "N").string());
  EXPECT_FALSE(spRepo->ContainsModule(Ref("T:N")));

  std::vector<CModuleRef> vecAll;
  ASSERT_TRUE(spRepo->GetAllModules(m_pPool, vecAll));
  EXPECT_TRUE(vecAll.empty()) << vecAll.size();
  std::vector<CModuleRef> vecQueried;
  ASSERT_TRUE(spRepo->QueryModules(m_pPool, CModuleRef(m_pPool->GetString("T"), nullptr), vecQueried));
  ASSERT_EQ(vecQueried.size(), 1u);
  EXPECT_STREQ(vecQueried[0].GetFullNameCStr(), "T:N");
}

TEST_F(ModuleRepositoryTest, FolderNamesMatchInExactLetterCase) {
  AddModule(m_root / "units" / "infantry", "Units", "Infantry");
  CModuleRepositoryList objList;
  ASSERT_TRUE(objList.AddRepository(Repo(m_root.Path())));
  LogCapture capture;
  EXPECT_EQ(objList.LoadModuleDesc(m_pPool, Ref("Units:Infantry")), nullptr);
  EXPECT_TRUE(capture.Contains(
      "Module ref Units:Infantry not found in repository - are you sure the case sensitivity is correct?"));
}

TEST_F(ModuleRepositoryTest, TypesAndNamesThatAreNoSingleFolderNameAreRefused) {
  TempDir outside;
  AddModule(outside / "x", "..", "x");
  AddModule(m_root / "T" / "N", "T", "N");
  fs::create_directories(m_root / "L");
  fs::create_directory_symlink(outside.Path() / "x", m_root / "L" / "out");
  auto spRepo = Repo(m_root.Path() / "T");
  auto spRoot = Repo(m_root.Path());
  LogCapture capture;
  CZTString strDir;
  // "..:x" would name the folder outside/x from the root T.
  EXPECT_FALSE(spRepo->ContainsModule(CModuleRef(m_pPool->GetString(".."), m_pPool->GetString("x"))));
  EXPECT_FALSE(spRepo->GetModuleDirectory(CModuleRef(m_pPool->GetString(".."), m_pPool->GetString("x")), strDir));
  EXPECT_FALSE(spRoot->GetModuleDirectory(CModuleRef(m_pPool->GetString("T"), m_pPool->GetString("N/../N")), strDir));
  EXPECT_FALSE(spRoot->ContainsModule(CModuleRef(m_pPool->GetString("/abs"), m_pPool->GetString("x"))));
  // A folder inside the root that is a link to a folder outside it holds no module.
  EXPECT_FALSE(spRoot->ContainsModule(Ref("L:out")));
  EXPECT_TRUE(capture.Contains("Module directory '" + (m_root / "L" / "out").string() + "' leads out of repository '" +
                               m_root.Path().string() + "'"));
  // Asked to load it all the same, the description file is not read through the link.
  EXPECT_EQ(spRoot->LoadModuleDesc(m_pPool, Ref("L:out")), nullptr);
  EXPECT_TRUE(capture.Contains("Content path '" + (m_root / "L" / "out" / "module.kmd").string() + "' leads out of '" +
                               m_root.Path().string() + "'"));
  EXPECT_FALSE(capture.Contains("While loading module L:out, got description of module ..:x instead"));
  EXPECT_TRUE(spRoot->ContainsModule(Ref("T:N")));
}

TEST_F(ModuleRepositoryTest, TheFirstRepositoryThatHoldsAModuleServesIt) {
  TempDir second;
  AddModule(second / "T" / "N", "T", "N");
  CModuleRepositoryList objList;
  ASSERT_TRUE(objList.AddRepository(Repo(m_root.Path())));
  ASSERT_TRUE(objList.AddRepository(Repo(second.Path())));
  LogCapture capture;
  auto spDesc = objList.LoadModuleDesc(m_pPool, Ref("T:N"));
  ASSERT_NE(spDesc, nullptr);
  EXPECT_EQ(spDesc->GetDirectory().ToStd(), (second / "T" / "N").string());
  EXPECT_TRUE(capture.Texts().empty()) << ::testing::PrintToString(capture.Texts());
  EXPECT_TRUE(objList.DoesModuleExist(Ref("T:N")));

  CZTString strDir;
  ASSERT_TRUE(objList.GetModuleDirectory(Ref("New:One"), strDir));
  EXPECT_EQ(strDir.ToStd(), (m_root / "New" / "One").string());
  CModuleRepositoryList objEmpty;
  EXPECT_FALSE(objEmpty.GetModuleDirectory(Ref("New:One"), strDir));
  EXPECT_TRUE(capture.Contains("!m_vecRepositories.empty() is false"));
}

TEST_F(ModuleRepositoryTest, ARepositoryThatFailsToLoadItsModuleHandsOnToTheNext) {
  TempDir second;
  AddModule(m_root / "T" / "N", "T", "Other");  // names another module
  AddModule(second / "T" / "N", "T", "N");
  CModuleRepositoryList objList;
  objList.AddRepository(Repo(m_root.Path()));
  objList.AddRepository(Repo(second.Path()));
  LogCapture capture;
  auto spDesc = objList.LoadModuleDesc(m_pPool, Ref("T:N"));
  ASSERT_NE(spDesc, nullptr);
  EXPECT_EQ(spDesc->GetDirectory().ToStd(), (second / "T" / "N").string());
  EXPECT_TRUE(capture.Contains("Repository claimed it contained module T:N, but failed to load it."));
  EXPECT_TRUE(capture.Contains("Call spModuleDesc->Load(pPool) failed"));
}

TEST_F(ModuleRepositoryTest, DependenciesFollowImportsButNotBaseModulesAndEndOnCycles) {
  AddModule(m_root / "t" / "A", "t", "A", Import("t:B") + Import("C"));
  AddModule(m_root / "t" / "B", "t", "B", Import("t:D"));
  AddModule(m_root / "t" / "D", "t", "D");
  AddModule(m_root / "t" / "X", "t", "X", Import("t:Y"));
  AddModule(m_root / "t" / "Y", "t", "Y", Import("t:X"));
  CModuleRepositoryList objList;
  objList.AddRepository(Repo(m_root.Path()));

  Names setNames;
  ASSERT_TRUE(objList.GetModuleDependencyList(m_pPool, Ref("t:A"), setNames));
  EXPECT_EQ(setNames, (Names{"t:B", "t:D"}));

  setNames.clear();
  ASSERT_TRUE(objList.GetModuleDependencyList(m_pPool, Ref("t:X"), setNames));
  EXPECT_EQ(setNames, (Names{"t:X", "t:Y"}));

  AddModule(m_root / "t" / "E", "t", "E", Import("t:Missing"));
  setNames.clear();
  LogCapture capture;
  EXPECT_FALSE(objList.GetModuleDependencyList(m_pPool, Ref("t:E"), setNames));
  EXPECT_TRUE(capture.Contains("spObjModDesc is NULL"));
}

TEST_F(ModuleRepositoryTest, ListingAndQueryingSpanEveryRepository) {
  TempDir second;
  AddModule(m_root / "T" / "N", "T", "N");
  AddModule(second / "T" / "N", "T", "N");
  fs::create_directories(second / "saved game" / "Autosave");
  CModuleRepositoryList objList;
  objList.AddRepository(Repo(m_root.Path()));
  objList.AddRepository(Repo(second.Path()));
  std::vector<CModuleRef> vecAll;
  ASSERT_TRUE(objList.GetAllModules(m_pPool, vecAll));
  EXPECT_EQ(vecAll.size(), 2u);  // once per repository
  std::vector<CModuleRef> vecSaves;
  ASSERT_TRUE(objList.QueryModules(m_pPool, CModuleRef(m_pPool->GetString("saved game"), nullptr), vecSaves));
  ASSERT_EQ(vecSaves.size(), 1u);
  EXPECT_STREQ(vecSaves[0].GetFullNameCStr(), "saved game:Autosave");
  LogCapture capture;
  EXPECT_FALSE(objList.AddRepository(nullptr));
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Handed in NULL spObjRepository"});
}

}  // namespace
}  // namespace zt::test
