#include <gtest/gtest.h>

#include "virizorave/tests/modules/NameSpaceTestSupport.h"
#include "virizorave/objects/CNameSpaceNameTable.h"
#include "virizorave/objects/CEnum.h"

using namespace zt::test;

namespace {

class NameSpaceLoadTest : public NameSpaceTestBase {
 protected:
  TScopedModuleItemsList m_itemsList;
};

TEST_F(NameSpaceLoadTest, AModuleWithoutLibraryClimbsEveryStateAndUnloadsWithItsLastLoadedReference) {
  Describe("plain");
  LogCapture capture;
  CModuleID objLoaded = Load("plain");
  CNameSpace* pNameSpace = objLoaded.GetNameSpace();
  ASSERT_NE(pNameSpace, nullptr);
  EXPECT_EQ(pNameSpace->GetLoadState(), CNameSpace::LOAD_STATE_LOADED);
  EXPECT_EQ(pNameSpace->GetStatus(), CNameSpace::STATUS_LOADED);
  EXPECT_EQ(pNameSpace->GetModuleItems(), nullptr);
  ASSERT_NE(pNameSpace->GetKeltorValue(), nullptr);
  EXPECT_EQ(pNameSpace->GetKeltorValue()->GetNameSpace(), pNameSpace);
  EXPECT_TRUE(capture.Texts().empty());

  // The manager's table holds a reference taken while loading: it keeps the object, not the load.
  EXPECT_EQ(pNameSpace->GetLoadRefCount(CNameSpace::LOAD_STATE_LOADED), 1);
  EXPECT_EQ(pNameSpace->GetTotalRefCount(), 2);
  std::vector<CNameSpace*> vecLoaded;
  vecLoaded = LoadedBesidesCore();
  EXPECT_EQ(vecLoaded, std::vector<CNameSpace*>{pNameSpace});

  // A holder of a second loaded reference keeps it loaded after the first goes.
  CModuleID objSecond(objLoaded);
  objLoaded.Clear();
  EXPECT_TRUE(pNameSpace->IsLoaded());
  KeltorPtr<CKVModule> lvModule(pNameSpace->GetKeltorValue());
  objSecond.Clear();
  // Unloaded and deleted: the value a script kept lives on, detached and empty.
  EXPECT_EQ(lvModule->GetNameSpace(), nullptr);
  EXPECT_STREQ(lvModule->ToDebugString().c_str(), "[Module NULL]");
  vecLoaded.clear();
  vecLoaded = LoadedBesidesCore();
  EXPECT_TRUE(vecLoaded.empty());
  EXPECT_TRUE(capture.Texts().empty());
}

TEST_F(NameSpaceLoadTest, ReferencesTakenWhileLoadingNeverUnload) {
  CModuleID objModuleID = CNameSpace::Create(Describe("early"), m_pPool, CZTString(), DONT_CARE, false, Ref("early"));
  CNameSpace* pNameSpace = objModuleID.GetNameSpace();
  ASSERT_NE(pNameSpace, nullptr);
  EXPECT_EQ(pNameSpace->GetStatus(), CNameSpace::STATUS_IDLE);
  CModuleID objEarly(objModuleID);  // at LOAD_STATE_START
  ASSERT_TRUE(pNameSpace->LoadNameSpace());
  objEarly.Clear();
  EXPECT_TRUE(pNameSpace->IsLoaded());

  // A second load is refused with the status it found.
  LogCapture capture;
  EXPECT_FALSE(pNameSpace->LoadNameSpace());
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Name space for module early started in invalid state 1."});
  ASSERT_EQ(capture.Records().size(), 1u);
  EXPECT_EQ(capture.Records()[0].strFunction, "CNameSpace::LoadNameSpace");
  EXPECT_EQ(capture.Records()[0].strFile, "CNameSpace");

  EXPECT_TRUE(pNameSpace->UnloadNameSpace());
  EXPECT_EQ(pNameSpace->GetLoadState(), CNameSpace::LOAD_STATE_START);
  EXPECT_EQ(pNameSpace->GetStatus(), CNameSpace::STATUS_IDLE);
}

TEST_F(NameSpaceLoadTest, AnUnknownLibraryStopsAfterTheImportsAndUnloadingUndoesOnlyThem) {
  Describe("base");
  auto spDesc = Describe("native", "keltor-missing-2_15.dll");
  Import(spDesc, Ref("base"), Str("b"));
  CModuleID objModuleID = CNameSpace::Create(spDesc, m_pPool, CZTString(), DONT_CARE, false, Ref("native"));
  CNameSpace* pNameSpace = objModuleID.GetNameSpace();
  LogCapture capture;
  EXPECT_FALSE(pNameSpace->LoadNameSpace());
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{
                                 "No module items for DLL name 'keltor-missing-2_15.dll' in module native",
                                 "Error loading DLL for module native.",
                             }));
  EXPECT_EQ(pNameSpace->GetLoadState(), CNameSpace::LOAD_STATE_IMPORTS);
  EXPECT_EQ(pNameSpace->GetStatus(), CNameSpace::STATUS_LOADING);
  CNameSpace* pBase = pNameSpace->GetImportNameSpace(0);
  ASSERT_NE(pBase, nullptr);
  EXPECT_TRUE(pBase->IsImported());

  capture.Clear();
  EXPECT_TRUE(pNameSpace->UnloadNameSpace());
  EXPECT_TRUE(capture.Texts().empty());
  EXPECT_EQ(pNameSpace->GetLoadState(), CNameSpace::LOAD_STATE_START);
  EXPECT_EQ(pNameSpace->GetNumImports(), 0);
  // The import held the only loaded reference of "base": it is gone with it.
  std::vector<CNameSpace*> vecLoaded;
  vecLoaded = LoadedBesidesCore();
  EXPECT_EQ(vecLoaded, std::vector<CNameSpace*>{pNameSpace});
}

TEST_F(NameSpaceLoadTest, ModulesOfOneLibraryFillTheSharedItemsOnce) {
  TNameSpaceTestItems objItems("keltor-shared-2_15.dll");
  ASSERT_TRUE(m_itemsList.Get().AddModuleItems(&objItems));
  Describe("first", "keltor-shared-2_15.dll");
  Describe("second", "keltor-shared-2_15.dll");
  {
    CModuleID objFirst = Load("first");
    CModuleID objSecond = Load("second");
    ASSERT_TRUE(objFirst.IsValid() && objSecond.IsValid());
    EXPECT_EQ(objFirst.GetNameSpace()->GetModuleItems(), &objItems);
    EXPECT_EQ(objItems.m_nFilled, 1);
    EXPECT_EQ(objItems.GetRefCount(), 2);
    objFirst.Clear();
    EXPECT_EQ(objItems.m_nEmptied, 0);
  }
  EXPECT_EQ(objItems.m_nFilled, 1);
  EXPECT_EQ(objItems.m_nEmptied, 1);
  EXPECT_EQ(objItems.GetRefCount(), 0);
}

std::shared_ptr<CEnum> MakeCompleteEnum(CKeltorPool* pPool) {
  return std::make_shared<CEnum>(pPool, "Colour", std::initializer_list<const char*>{"RED", "GREEN"});
}
std::shared_ptr<CEnum> MakeIncompleteEnum(CKeltorPool* pPool) {
  return std::make_shared<CEnum>(pPool->GetString("Gappy"), 2);
}

TEST_F(NameSpaceLoadTest, PreScriptItemsRegisterEnumerationsAndAnIncompleteOneFailsTheStep) {
  TNameSpaceTestItems objGood("keltor-good-2_15.dll");
  objGood.m_vecEnums = {&MakeCompleteEnum};
  TNameSpaceTestItems objBad("keltor-bad-2_15.dll");
  objBad.m_vecEnums = {&MakeIncompleteEnum, &MakeCompleteEnum};
  ASSERT_TRUE(m_itemsList.Get().AddModuleItems(&objGood));
  ASSERT_TRUE(m_itemsList.Get().AddModuleItems(&objBad));
  Describe("good", "keltor-good-2_15.dll");
  Describe("bad", "keltor-bad-2_15.dll");

  CModuleID objGoodID = Load("good");
  ASSERT_TRUE(objGoodID.IsValid());
  CNameSpaceNameTable* pEnums = objGoodID.GetNameSpace()->GetNameTable(2);
  ASSERT_NE(pEnums, nullptr);
  EXPECT_GE(pEnums->LookupID(Str("Colour").get()), 0);

  LogCapture capture;
  EXPECT_FALSE(Load("bad").IsValid());
  EXPECT_TRUE(capture.Contains("Enum Gappy in module bad is not complete"));
  EXPECT_TRUE(capture.Contains("Error loading standard items for module bad."));
  // Nothing after the incomplete enumeration was loaded, and the failed load bound nothing.
  EXPECT_EQ(objBad.GetRefCount(), 0);
}

TEST_F(NameSpaceLoadTest, ReleaseRefusesStatesOutsideTheRange) {
  CModuleID objModuleID = CNameSpace::Create(Describe("range"), m_pPool, CZTString(), DONT_CARE, false, Ref("range"));
  CNameSpace* pNameSpace = objModuleID.GetNameSpace();
  for (int32_t nState : {CNameSpace::LOAD_STATE_COUNT, -2}) {
    LogCapture capture;
    EXPECT_FALSE(pNameSpace->Release(nState));
    EXPECT_EQ(capture.Records().size(), 1u) << nState;
    EXPECT_EQ(pNameSpace->GetTotalRefCount(), 1);
  }
  EXPECT_STREQ(CNameSpace::LoadStateToString(4).c_str(), "LOAD_STATE_KELTOR_SCRIPT");
  EXPECT_STREQ(CNameSpace::LoadStateToString(9).c_str(), "Unknown State 9");
}

}  // namespace
