#include <gtest/gtest.h>

#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/objects/CBlueprintObjectDef.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/CNameSpaceNameTable.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/tests/modules/NameSpaceTestSupport.h"

using namespace zt::test;

namespace {

using Texts = std::vector<std::string>;

class TRecordingObserver : public CNameSpace::CObjectDefObserver {
 public:
  TRecordingObserver(KeltorPtr<CKVString> lvTypeName, std::vector<std::string>& rLog, const char* szTag,
                     bool bAccepts = true)
      : CObjectDefObserver(std::move(lvTypeName)), m_rLog(rLog), m_strTag(szTag), m_bAccepts(bAccepts) {}
  bool NotifyObjectDefAdded(CKVObjectDef*) override { return Record("added"); }
  bool NotifyPropertiesProcessed(CKVObjectDef*) override { return Record("processed"); }
  bool NotifyObjectDefRemoved(CKVObjectDef*) override { return Record("removed"); }

 private:
  bool Record(const char* szEvent) {
    m_rLog.push_back(m_strTag + " " + szEvent);
    return m_bAccepts;
  }
  std::vector<std::string>& m_rLog;
  std::string m_strTag;
  bool m_bAccepts;
};

class NameSpaceDefsTest : public NameSpaceTestBase {
 protected:
  void SetUp() override {
    NameSpaceTestBase::SetUp();
    Describe("lib");
    auto spDesc = Describe("game");
    Import(spDesc, Ref("lib"), Str("lib"));
    m_objGame = Load("game");
    ASSERT_TRUE(m_objGame.IsValid());
    m_pGame = m_objGame.GetNameSpace();
    m_pLib = m_pGame->GetImportNameSpace(0);
    m_pOM = m_pPool->GetObjectManager();
  }
  void TearDown() override {
    for (CNameSpace* pNameSpace : {m_pGame, m_pLib})
      for (int32_t nSlot = 0; nSlot < 8; ++nSlot)
        if (pNameSpace->GetDefTypeID(nSlot) >= 0) {
          LogCapture quiet;
          pNameSpace->RemoveDefinition(pNameSpace->GetObjectDef(nSlot));
        }
    m_objGame.Clear();
  }
  bool Define(CNameSpace* pNameSpace, const char* szType) {
    return pNameSpace->AddDefinition(
        CBlueprintObjectDef::Create(Str("game.kml").get(), Str(szType).get(), nullptr, nullptr, false, nullptr));
  }
  int32_t NumDefsInManager() {
    int32_t nCount = 0;
    for (int32_t nTypeID = 0; nTypeID < 64; ++nTypeID) nCount += m_pOM->IsValidTypeID(nTypeID) ? 1 : 0;
    return nCount;
  }

  CModuleID m_objGame;
  CNameSpace* m_pGame = nullptr;
  CNameSpace* m_pLib = nullptr;
  CObjectManager* m_pOM = nullptr;
};

TEST_F(NameSpaceDefsTest, ADefinitionIsFiledInEveryTableAndItsSlotIsReused) {
  ASSERT_TRUE(Define(m_pGame, "Unit"));
  ASSERT_TRUE(Define(m_pGame, "City"));
  CKVObjectDef* lvUnit = m_pGame->GetObjectDef(Str("Unit").get());
  ASSERT_NE(lvUnit, nullptr);
  EXPECT_EQ(lvUnit->GetModuleID(), m_pGame->m_nModuleID);
  EXPECT_EQ(m_pGame->GetNameSpaceTypeID(lvUnit), 0);
  EXPECT_EQ(m_pGame->GetObjectDef(0), lvUnit);
  EXPECT_EQ(m_pGame->GetDefTypeID(0), lvUnit->GetTypeID());
  EXPECT_EQ(keltor::GetPropValue(m_pGame->GetKeltorValue(), Str("Unit").get()).get(), lvUnit);

  ASSERT_TRUE(m_pGame->RemoveDefinition(lvUnit));
  EXPECT_EQ(m_pGame->GetDefTypeID(0), -1);
  EXPECT_FALSE(keltor::HasPropValue(m_pGame->GetKeltorValue(), Str("Unit").get()));
  ASSERT_TRUE(Define(m_pGame, "Army"));
  EXPECT_EQ(m_pGame->GetNameSpaceTypeID(m_pGame->GetObjectDef(Str("Army").get())), 0);
}

TEST_F(NameSpaceDefsTest, ADuplicateOrClashingDefinitionLeavesNoTrace) {
  ASSERT_TRUE(Define(m_pGame, "Unit"));
  const int32_t nDefs = NumDefsInManager();
  const int32_t nModuleProps = m_pGame->GetKeltorValue()->GetSizeImpl();
  LogCapture capture;
  EXPECT_FALSE(Define(m_pGame, "Unit"));
  const std::string strRefused = "Failed to add definition mapping from Unit to type ID ";
  bool bLogged = false;
  for (const std::string& strText : capture.Texts())
    bLogged |= strText.rfind(strRefused, 0) == 0 && strText.find("Called from name space game.") != std::string::npos;
  EXPECT_TRUE(bLogged);
  // A name the module value already holds (the import alias) withdraws the definition too.
  EXPECT_FALSE(Define(m_pGame, "lib"));
  EXPECT_TRUE(capture.Contains("Call m_lvModule->AddPropValue(lvObjDef->GetTypeName(), lvObjDef) failed"));
  EXPECT_EQ(NumDefsInManager(), nDefs);
  EXPECT_EQ(m_pGame->GetKeltorValue()->GetSizeImpl(), nModuleProps);
  EXPECT_EQ(m_pGame->GetNumDefinitions(), 1);
  EXPECT_EQ(m_pGame->GetNameTable(1)->GetNumMappings(), 1u);
  // Neither took a slot: the next definition gets slot 1.
  ASSERT_TRUE(Define(m_pGame, "City"));
  EXPECT_EQ(m_pGame->GetNameSpaceTypeID(m_pGame->GetObjectDef(Str("City").get())), 1);
}

TEST_F(NameSpaceDefsTest, AliasedNamesReachTheImportedModulesDefinitions) {
  ASSERT_TRUE(Define(m_pLib, "Road"));
  CKVObjectDef* lvRoad = m_pLib->GetObjectDef(Str("Road").get());
  EXPECT_EQ(m_pGame->GetObjectDef(Str("lib.Road").get()), lvRoad);
  EXPECT_EQ(m_pGame->MakeQualifiedTypeName(lvRoad).get(), Str("lib.Road").get());
  EXPECT_EQ(m_pGame->MakeQualifiedTypeName(lvRoad->GetTypeID()).get(), Str("lib.Road").get());
  LogCapture capture;
  EXPECT_EQ(m_pGame->GetObjectDef(Str("Road").get()), nullptr);
  EXPECT_EQ(capture.Texts(), Texts{"Failed to find type ID for Road in " + std::to_string(m_pGame->m_nModuleID) + " game"});
}

TEST_F(NameSpaceDefsTest, ObserversHearTheirTypeInOrderAndARefusalWithdrawsTheDefinition) {
  std::vector<std::string> vecLog;
  auto spFirst = std::make_shared<TRecordingObserver>(Str("Unit"), vecLog, "first");
  auto spRefuser = std::make_shared<TRecordingObserver>(Str("Unit"), vecLog, "refuser", false);
  auto spLast = std::make_shared<TRecordingObserver>(Str("Unit"), vecLog, "last");
  auto spOther = std::make_shared<TRecordingObserver>(Str("City"), vecLog, "other");
  for (const auto& sp : {spFirst, spRefuser, spLast, spOther}) ASSERT_TRUE(m_pGame->RegisterDefObserver(sp));
  const int32_t nDefs = NumDefsInManager();
  LogCapture capture;
  EXPECT_FALSE(Define(m_pGame, "Unit"));
  EXPECT_EQ(vecLog, (std::vector<std::string>{"first added", "refuser added"}));
  EXPECT_TRUE(capture.Contains("spObserver->NotifyObjectDefAdded(lvObjDef) is false"));
  EXPECT_EQ(NumDefsInManager(), nDefs);

  ASSERT_TRUE(m_pGame->UnregisterDefObserver(spRefuser));
  vecLog.clear();
  ASSERT_TRUE(Define(m_pGame, "Unit"));
  ASSERT_TRUE(m_pGame->RemoveDefinition(m_pGame->GetObjectDef(Str("Unit").get())));
  EXPECT_EQ(vecLog, (std::vector<std::string>{"first added", "last added", "first removed", "last removed"}));

  capture.Clear();
  EXPECT_FALSE(m_pGame->UnregisterDefObserver(spRefuser));
  EXPECT_EQ(capture.Texts(), Texts{"itObserver != rList.end() is false"});
  for (const auto& sp : {spFirst, spLast, spOther}) EXPECT_TRUE(m_pGame->UnregisterDefObserver(sp));
  capture.Clear();
  EXPECT_FALSE(m_pGame->UnregisterDefObserver(spOther));
  EXPECT_EQ(capture.Texts(), Texts{"itObserverList != m_mapTypeNameToObserverList.end() is false"});
}

}  // namespace
