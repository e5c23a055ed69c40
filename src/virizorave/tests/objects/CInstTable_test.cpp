// The instantiation table of a name space: indices and the name index, the load phases that turn
// blueprints into entries, module properties and descriptions, the prototype queue, the two
// clearing operations, and the two records the table keeps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "virizorave/objects/CBlueprintObject.h"
#include "virizorave/objects/CInstTable.h"
#include "virizorave/objects/CInstTableEntry.h"
#include "virizorave/objects/CKVObjectDesc.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/tests/objects/ObjectTestSupport.h"

namespace zt::test {
namespace {

class CInstTableTest : public ObjectFixture {
 protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    m_pNameSpace = ModuleID().GetNameSpace();
    m_lvLoadedModule = m_pNameSpace->GetModuleValue();
    m_lvModule = CKVPropList::Create(Pool(), nullptr);
    m_pNameSpace->SetModuleValue(m_lvModule.get());
    m_pTable = m_pNameSpace->GetInstTable().get();
    ASSERT_NE(m_pTable, nullptr);
    // Loading the module ran the table through its phases; the tests read into it afresh.
    ASSERT_TRUE(m_pTable->ClearTable());
    Def("Unit", {{"hp"}});
  }
  void TearDown() override {
    // The descriptions go while their definitions and the pool are still there.
    if (m_pNameSpace->GetModuleValue()) EXPECT_TRUE(m_pTable->ClearTable());
    // Descriptions hold their module: those a test left in the table would keep it alive.
    m_pTable->ClearObjectDescs();
    m_pNameSpace->SetModuleValue(m_lvLoadedModule.get());
    m_lvLoadedModule.reset();
    m_lvModule.reset();
    ObjectFixture::TearDown();
  }

  KeltorPtr<CKVString> Str(const char* sz) const { return Pool()->GetString(sz); }
  KeltorPtr<CKVPropList> m_lvLoadedModule;
  KeltorPtr<CBlueprintObject> Blueprint(const char* szName, const char* szType = "Unit",
                                        int32_t eNameKind = CBlueprintObject::NAME_MODULE_OBJECT) {
    return CBlueprintObject::Create(Pool(), Str("doc.xml").get(), Str(szType).get(), eNameKind, Str(szName).get(),
                                    nullptr, CBlueprintObject::CONSTRUCT_NONE, nullptr, 1, 1,
                                    CBlueprintObject::OVERRIDE_DEFAULT);
  }
  // Adds the blueprints as named objects read from one document.
  void Read(const std::vector<const char*>& vecNames) {
    for (const char* szName : vecNames)
      ASSERT_TRUE(m_pTable->AddInstBlueprint(Str("doc.xml").get(), Blueprint(szName).get()));
  }
  // Reads, names and builds the instances.
  void Built(const std::vector<const char*>& vecNames) {
    Read(vecNames);
    ASSERT_TRUE(m_pTable->ProcessInstNames());
    ASSERT_TRUE(m_pTable->BuildInsts());
  }
  KeltorPtr<CKVObjectDesc> Desc() {
    return CKVObjectDesc::Create(Pool(), m_vecDefs.front().get(), ModuleID(), CKVObjectDesc::ORIGIN_DESCRIPTION,
                                 CBlueprintObject::OVERRIDE_DEFAULT);
  }
  // A description waiting for the prototypes its blueprint names.
  struct Pending {
    KeltorPtr<CBlueprintObject> lvBlueprint;
    KeltorPtr<CKVObjectDesc> lvDesc;
  };
  Pending WithProtos(const std::vector<const char*>& vecProtos) {
    Pending objPending{Blueprint("user"), Desc()};
    for (const char* szProto : vecProtos) EXPECT_TRUE(objPending.lvBlueprint->AddProto(Str(szProto).get()));
    return objPending;
  }
  bool ModuleHas(const char* szName) { return m_lvModule->HasPropValueImpl(Str(szName).get()); }

  CNameSpace* m_pNameSpace = nullptr;
  KeltorPtr<CKVPropList> m_lvModule;
  CInstTable* m_pTable = nullptr;
};

// ---- Names and indices

TEST_F(CInstTableTest, InstancesReadInOrderGetIndicesFromZeroAndNullModuleProperties) {
  Read({"a", "b", "c"});
  EXPECT_EQ(m_pTable->GetProcessState(), CInstTable::PROCESS_STATE_READING_INSTS);
  ASSERT_TRUE(m_pTable->ProcessInstNames());
  EXPECT_EQ(m_pTable->GetProcessState(), CInstTable::PROCESS_STATE_NAMES);
  EXPECT_EQ(m_pTable->GetInstIndex(Str("a").get()), 0);
  EXPECT_EQ(m_pTable->GetInstIndex(Str("b").get()), 1);
  EXPECT_EQ(m_pTable->GetInstIndex(Str("c").get()), 2);
  for (const char* szName : {"a", "b", "c"}) {
    ASSERT_TRUE(ModuleHas(szName)) << szName;
    EXPECT_EQ(m_lvModule->GetPropValueImpl(Str(szName).get()).get(), Pool()->GetNull()) << szName;
  }
  // Named, not yet built: a live entry without a description, and no message.
  LogCapture capture;
  EXPECT_EQ(m_pTable->GetObjectDesc(1), nullptr);
  EXPECT_TRUE(capture.Texts().empty()) << ::testing::PrintToString(capture.Texts());
}

TEST_F(CInstTableTest, AnUnknownNameGivesMinusOneAndNoDescription) {
  Built({"a"});
  LogCapture capture;
  EXPECT_EQ(m_pTable->GetInstIndex(Str("zed").get()), -1);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Handed in invalid name \"zed\""});
  capture.Clear();
  EXPECT_EQ(m_pTable->GetObjectDesc(Str("zed").get()), nullptr);
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Handed in invalid name \"zed\"",
                                                       "Tried to get description for an unknown name: zed."}));
}

TEST_F(CInstTableTest, AnIndexOutsideTheLiveEntriesGivesNullWithOneCheck) {
  Built({"a", "b", "c"});
  struct Case {
    int32_t nIndex;
    const char* szCheck;
  };
  for (const Case& rCase : {Case{-1, "nInstIndex >= 0 is false"}, Case{3, "IsValidInstIndex(nInstIndex) is false"},
                            Case{100, "IsValidInstIndex(nInstIndex) is false"}}) {
    LogCapture capture;
    EXPECT_EQ(m_pTable->GetObjectDesc(rCase.nIndex), nullptr) << rCase.nIndex;
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{rCase.szCheck}) << rCase.nIndex;
  }
  for (int32_t nIndex : {0, 1, 2}) EXPECT_NE(m_pTable->GetObjectDesc(nIndex), nullptr) << nIndex;
}

TEST_F(CInstTableTest, ADuplicateNameFailsTheNamePassAfterTheFirstWasEntered) {
  Read({"a", "b", "a"});
  LogCapture capture;
  EXPECT_FALSE(m_pTable->ProcessInstNames());
  EXPECT_TRUE(capture.Contains("Adding an inst named \"a\" but one already exists"));
  EXPECT_EQ(m_pTable->GetProcessState(), CInstTable::PROCESS_STATE_READING_INSTS);
  EXPECT_EQ(m_pTable->GetInstIndex(Str("a").get()), 0);
  EXPECT_EQ(m_pTable->GetInstIndex(Str("b").get()), 1);
  EXPECT_TRUE(ModuleHas("a"));
  // The duplicate's list entry stays, live but not indexed by name.
  EXPECT_TRUE(m_pTable->IsValidInstIndex(2));
}

TEST_F(CInstTableTest, BlueprintsAreAcceptedOnlyAsNamedInstancesWhileReading) {
  struct Case {
    const char* szWhat;
    int32_t eNameKind;
    bool bNamesProcessed;
    std::string strCheck;
  };
  const std::vector<Case> vecCases = {
      {"template", CBlueprintObject::NAME_TEMPLATE, false,
       "spBlueprint->GetNameType() == CBlueprintObject::NAME_TYPE_INST is false"},
      {"unnamed", CBlueprintObject::NAME_NONE, false,
       "spBlueprint->GetNameType() == CBlueprintObject::NAME_TYPE_INST is false"},
      {"after the names", CBlueprintObject::NAME_MODULE_OBJECT, true,
       "GetProcessState() == PROCESS_STATE_READING_INSTS is false"},
  };
  for (const Case& rCase : vecCases) {
    ASSERT_TRUE(m_pTable->ClearTable());
    if (rCase.bNamesProcessed) ASSERT_TRUE(m_pTable->ProcessInstNames());
    LogCapture capture;
    EXPECT_FALSE(m_pTable->AddInstBlueprint(Str("doc.xml").get(), Blueprint("x", "Unit", rCase.eNameKind).get()))
        << rCase.szWhat;
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{rCase.strCheck}) << rCase.szWhat;
  }
  // Nothing was queued: naming and building from a fresh start enter no "x".
  ASSERT_TRUE(m_pTable->ClearTable());
  ASSERT_TRUE(m_pTable->ProcessInstNames());
  EXPECT_FALSE(ModuleHas("x"));
  LogCapture capture;
  EXPECT_FALSE(m_pTable->AddInstBlueprint(Str("doc.xml").get(), nullptr));
}

// ---- Building

TEST_F(CInstTableTest, WithNoInstancesEveryPhaseStillAdvances) {
  EXPECT_TRUE(m_pTable->ProcessInstNames());
  EXPECT_TRUE(m_pTable->BuildInsts());
  EXPECT_EQ(m_pTable->GetProcessState(), CInstTable::PROCESS_STATE_BUILT);
  EXPECT_TRUE(m_pTable->ProcessPrototypes());
  EXPECT_EQ(m_pTable->GetProcessState(), CInstTable::PROCESS_STATE_PROTOTYPES);
}

TEST_F(CInstTableTest, BuildingGivesEachEntryTheDescriptionOfItsBlueprint) {
  Built({"a", "b"});
  EXPECT_EQ(m_pTable->GetProcessState(), CInstTable::PROCESS_STATE_BUILT);
  CKVObjectDesc* lvA = m_pTable->GetObjectDesc(Str("a").get());
  CKVObjectDesc* lvB = m_pTable->GetObjectDesc(1);
  ASSERT_NE(lvA, nullptr);
  ASSERT_NE(lvB, nullptr);
  EXPECT_NE(lvA, lvB);
  EXPECT_EQ(lvA->GetObjectDef(), m_vecDefs.front().get());
  EXPECT_EQ(lvA->GetModuleID(), ModuleID());
  // Phases run once per load: building again is refused.
  LogCapture capture;
  EXPECT_FALSE(m_pTable->BuildInsts());
  EXPECT_TRUE(capture.Contains("GetProcessState() == PROCESS_STATE_NAMES is false"));
}

TEST_F(CInstTableTest, AnInstanceThatCannotBeBuiltStopsThePhaseAndKeepsTheState) {
  ASSERT_TRUE(m_pTable->AddInstBlueprint(Str("doc.xml").get(), Blueprint("a").get()));
  ASSERT_TRUE(m_pTable->AddInstBlueprint(Str("doc.xml").get(), Blueprint("ghost", "Nothing").get()));
  ASSERT_TRUE(m_pTable->ProcessInstNames());
  LogCapture capture;
  EXPECT_FALSE(m_pTable->BuildInsts());
  EXPECT_TRUE(capture.Contains("Creation of lvObjectDesc failed")) << ::testing::PrintToString(capture.Texts());
  EXPECT_TRUE(capture.Contains("Failed to build instantiation of Nothing named ghost."));
  EXPECT_EQ(m_pTable->GetProcessState(), CInstTable::PROCESS_STATE_NAMES);
  EXPECT_NE(m_pTable->GetObjectDesc(0), nullptr);
  EXPECT_EQ(m_pTable->GetObjectDesc(1), nullptr);
}

// ---- Prototypes

TEST_F(CInstTableTest, AFailingQueuedPairDoesNotStopTheOnesAfterIt) {
  Read({"a"});
  ASSERT_TRUE(m_pTable->ProcessInstNames());
  Pending objFirst = WithProtos({"a"});
  Pending objSecond = WithProtos({"nobody"});
  Pending objThird = WithProtos({"a"});
  // Queued while the names are known but "a" has no description yet.
  for (Pending* pPending : {&objFirst, &objSecond, &objThird})
    ASSERT_TRUE(m_pTable->AddDescWithPrototypes(pPending->lvBlueprint.get(), pPending->lvDesc.get()));
  ASSERT_TRUE(m_pTable->BuildInsts());
  EXPECT_EQ(objFirst.lvDesc->GetNumPrototypes(), 0);

  LogCapture capture;
  EXPECT_FALSE(m_pTable->ProcessPrototypes());
  EXPECT_EQ(capture.Count("Call lvDesc->ProcessPrototypes(pBlueprint) failed"), 1u);
  EXPECT_TRUE(capture.Contains("No object description with name nobody in module 1 testModule"));
  EXPECT_EQ(objFirst.lvDesc->GetNumPrototypes(), 1);
  EXPECT_EQ(objThird.lvDesc->GetNumPrototypes(), 1);
  EXPECT_EQ(m_pTable->GetProcessState(), CInstTable::PROCESS_STATE_BUILT);
  // The queue was emptied all the same: a second run has nothing left to fail.
  capture.Clear();
  EXPECT_TRUE(m_pTable->ProcessPrototypes());
  EXPECT_EQ(objThird.lvDesc->GetNumPrototypes(), 1);
  EXPECT_EQ(m_pTable->GetProcessState(), CInstTable::PROCESS_STATE_PROTOTYPES);
}

TEST_F(CInstTableTest, PrototypesAreRefusedWhileReadingAndProcessedAtOnceWhenDone) {
  Pending objPending = WithProtos({"a"});
  {
    LogCapture capture;
    EXPECT_FALSE(m_pTable->AddDescWithPrototypes(objPending.lvBlueprint.get(), objPending.lvDesc.get()));
    EXPECT_EQ(capture.Texts(),
              std::vector<std::string>{
                  "GetProcessState() == PROCESS_STATE_NAMES || GetProcessState() == PROCESS_STATE_BUILT is false"});
  }
  Built({"a"});
  ASSERT_TRUE(m_pTable->ProcessPrototypes());
  EXPECT_TRUE(m_pTable->AddDescWithPrototypes(objPending.lvBlueprint.get(), objPending.lvDesc.get()));
  EXPECT_EQ(objPending.lvDesc->GetNumPrototypes(), 1);

  Pending objUnknown = WithProtos({"nobody"});
  LogCapture capture;
  EXPECT_FALSE(m_pTable->AddDescWithPrototypes(objUnknown.lvBlueprint.get(), objUnknown.lvDesc.get()));
  EXPECT_TRUE(capture.Contains("Call lvDesc->ProcessPrototypes(pBlueprint) failed"));
}

TEST_F(CInstTableTest, ADescriptionBuiltAfterTheInstancesFindsItsPrototypeInTheTable) {
  Built({"a"});
  ASSERT_TRUE(m_pTable->ProcessPrototypes());
  KeltorPtr<CBlueprintObject> lvBlueprint = Blueprint("user");
  ASSERT_TRUE(lvBlueprint->AddProto(Str("a").get()));
  KeltorPtr<CKVObjectDesc> lvDesc = lvBlueprint->BuildObjectDesc(ModuleID());
  ASSERT_NE(lvDesc, nullptr);
  EXPECT_EQ(lvDesc->GetNumPrototypes(), 1);
}

// ---- Clearing

TEST_F(CInstTableTest, ClearingDescriptionsKeepsNamesAndIndices) {
  Built({"a", "b"});
  EXPECT_TRUE(m_pTable->ClearObjectDescs());
  EXPECT_EQ(m_pTable->GetInstIndex(Str("b").get()), 1);
  EXPECT_EQ(m_pTable->GetObjectDesc(0), nullptr);
  EXPECT_EQ(m_pTable->GetObjectDesc(1), nullptr);
  EXPECT_EQ(m_pTable->GetProcessState(), CInstTable::PROCESS_STATE_BUILT);
  EXPECT_TRUE(ModuleHas("a"));
}

TEST_F(CInstTableTest, ClearingTheTableRemovesEntriesAndPropertiesAndStartsIndicesAgain) {
  Built({"a", "b", "c"});
  ASSERT_TRUE(m_pTable->ClearTable());
  EXPECT_EQ(m_pTable->GetProcessState(), CInstTable::PROCESS_STATE_READING_INSTS);
  for (const char* szName : {"a", "b", "c"}) EXPECT_FALSE(ModuleHas(szName)) << szName;
  for (int32_t nIndex : {0, 1, 2}) EXPECT_FALSE(m_pTable->IsValidInstIndex(nIndex)) << nIndex;
  {
    LogCapture capture;
    EXPECT_EQ(m_pTable->GetInstIndex(Str("a").get()), -1);
  }
  Read({"c", "d"});
  ASSERT_TRUE(m_pTable->ProcessInstNames());
  EXPECT_EQ(m_pTable->GetInstIndex(Str("c").get()), 0);
  EXPECT_EQ(m_pTable->GetInstIndex(Str("d").get()), 1);
}

TEST_F(CInstTableTest, ClearingNeedsTheModuleValue) {
  Built({"a"});
  m_pNameSpace->SetModuleValue(nullptr);
  LogCapture capture;
  EXPECT_FALSE(m_pTable->ClearTable());
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"lvModule is NULL"});
  EXPECT_EQ(m_pTable->GetProcessState(), CInstTable::PROCESS_STATE_BUILT);
  EXPECT_EQ(m_pTable->GetInstIndex(Str("a").get()), 0);
}

TEST(CInstTableCreate, ANullNameSpaceGivesNoTable) {
  LogCapture capture;
  EXPECT_EQ(CInstTable::Create(nullptr), nullptr);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"pNameSpace is NULL"});
}

// ---- Records

class CInstRecordsTest : public CInstTableTest {};

TEST_F(CInstRecordsTest, AnIndexNeedsToBeValidAndTheRecordABlueprint) {
  CInstProcessData objData(Str("doc.xml").get(), Blueprint("a").get());
  EXPECT_EQ(objData.GetIndex(), -1);
  ASSERT_TRUE(objData.InitIndex(4));
  {
    LogCapture capture;
    EXPECT_FALSE(objData.InitIndex(-1));
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Handed in invalid instantiation index."});
    EXPECT_EQ(objData.GetIndex(), 4);
  }
  EXPECT_TRUE(objData.InitIndex(2));
  EXPECT_EQ(objData.GetIndex(), 2);

  CInstProcessData objEmpty(Str("doc.xml").get(), nullptr);
  LogCapture capture;
  EXPECT_FALSE(objEmpty.InitIndex(0));
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Had NULL blueprint."});
  EXPECT_EQ(objEmpty.GetIndex(), -1);
}

TEST_F(CInstRecordsTest, CopyingOverABlueprintIsReportedAndStillCopies) {
  CInstProcessData objSource(Str("one.xml").get(), Blueprint("a").get());
  ASSERT_TRUE(objSource.InitIndex(3));
  CInstProcessData objTarget(Str("two.xml").get(), Blueprint("b").get());
  LogCapture capture;
  objTarget.Copy(objSource);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Had non-NULL blueprint in copy function."});
  EXPECT_EQ(objTarget.GetIndex(), 3);
  EXPECT_EQ(objTarget.GetFileName(), objSource.GetFileName());
  EXPECT_EQ(objTarget.GetBlueprint(), objSource.GetBlueprint());
  capture.Clear();
  objTarget.OutputDebugInfo();
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"File name: one.xml - Index: 3"});
  objTarget.Clear();
  EXPECT_EQ(objTarget.GetIndex(), -1);
  EXPECT_EQ(objTarget.GetBlueprint(), nullptr);
}

TEST_F(CInstRecordsTest, AnEntryTakesOneDescriptionOnly) {
  CInstTableEntry objEntry(Str("a").get());
  KeltorPtr<CKVObjectDesc> lvFirst = Desc();
  KeltorPtr<CKVObjectDesc> lvSecond = Desc();
  LogCapture capture;
  EXPECT_FALSE(objEntry.SetObjectDesc(nullptr));
  EXPECT_TRUE(objEntry.SetObjectDesc(lvFirst.get()));
  EXPECT_FALSE(objEntry.SetObjectDesc(lvSecond.get()));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Handed in NULL object desc to entry with name a.",
                                                       "Already have an object desc with name a."}));
  EXPECT_EQ(objEntry.GetObjectDesc(), lvFirst.get());
  for (const LogRecord& rRecord : capture.Records()) {
    EXPECT_EQ(rRecord.strSource, "Virizorave");
    EXPECT_EQ(rRecord.nLevel, 1);
  }
}

}  // namespace
}  // namespace zt::test
