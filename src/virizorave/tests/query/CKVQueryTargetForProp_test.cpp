// The query targets that feed property slots: a single property follows its one query and falls
// back to its default when the result goes; a variable property collects the results of its
// queries, single values by index and sets value by value, and starts and stops its queries in
// order.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "testsupport/LogCapture.h"
#include "testsupport/TempDir.h"

#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/containers/CKVIndexedSetForProperty.h"
#include "virizorave/containers/CKVIndexedSetProxy.h"
#include "virizorave/query/CKVQueryTargetForPropSingle.h"
#include "virizorave/query/CKVQueryTargetForPropVar.h"
#include "virizorave/tests/objects/ObjectTestSupport.h"
#include "virizorave/tests/query/QueryTestSupport.h"

namespace zt::test {
namespace {

class PropQueryTargetTest : public ObjectFixture {
 protected:
  void SetUp() override {
    // ObjectFixture's set-up, with the live test leaves registered as well.
    ASSERT_TRUE((m_pool.Start<TRecorder, TRanged, TQueryTarget, TSource, TSourceInst>()));
    m_pOM = m_pool.Get()->GetObjectManager();
    ASSERT_NE(m_pOM, nullptr);
    m_spFactory = zt::IntrusivePtr<CObjectFactory>(new TThingFactory());
    m_nClassID = m_pOM->AddClass(m_spFactory.get());
    ASSERT_GE(m_nClassID, 0);
    m_lvDef = Def("Thing", {{"i"}, {"any", std::nullopt}, {"capped", "testRanged", false, false, "10"},
                            {"nums", "int", true}});
    m_lvThing = Make(m_lvDef);
    m_lvNames = Int(0);
  }
  void TearDown() override {
    for (const char* szSlot : {"i", "any", "capped", "nums"}) Slot(szSlot)->StopUpdatingQuery();
    m_lvThing = nullptr;
    m_lvNames = nullptr;
    ObjectFixture::TearDown();
  }

  PropData* Slot(const char* szName) { return m_lvThing->GetProperty(Name(szName).get()); }
  KeltorPtr<TSource> Source(const char* szName, KeltorValuePtr lvValue = nullptr) {
    return TSource::Make(Pool(), szName, lvValue);
  }
  // The slot's own change messages, as the journal writes them.
  void Listen(const char* szSlot) { Recorder("slot")->StartReceivingMessagesFrom(Slot(szSlot)); }
  CKVQueryTargetForPropVar* VarTarget(const char* szSlot) {
    return KeltorCast<CKVQueryTargetForPropVar>(Slot(szSlot)->GetQueryTarget());
  }
  // The values of a variable slot, by index: "0:1 2:5".
  std::string Entries(const char* szSlot) {
    PropData* pSlot = Slot(szSlot);
    std::string str;
    for (int32_t i = 0; i < pSlot->GetIndexUpperBound(); ++i) {
      if (!pSlot->IsValidIndex(i)) continue;
      if (!str.empty()) str += " ";
      str += std::to_string(i) + ":" + ObjText(pSlot->GetIndexedValue(i).get());
    }
    return str;
  }
  // The entries added to and removed from the slot since the journal was cleared.
  Journal EntryChanges() const {
    Journal journal;
    for (const std::string& str : m_journal)
      if (str.rfind("slot: added ", 0) == 0 || str.rfind("slot: removed ", 0) == 0) journal.push_back(str);
    return journal;
  }
  KeltorPtr<CKVIndexedSet> Set(std::initializer_list<int32_t> values) {
    KeltorPtr<CKVIndexedSet> lvSet = CKVIndexedSet::Create(Pool());
    for (int32_t n : values) lvSet->AddIndexedValueImpl(Int(n).get());
    return lvSet;
  }

  CKVObjectDef* m_lvDef = nullptr;
  KeltorPtr<TThing> m_lvThing;
  KeltorValuePtr m_lvNames;
};

// ---- Single property

TEST_F(PropQueryTargetTest, ASingleSlotFollowsItsQueryAndIsMarkedFromTheDefinitionForOriginZero) {
  PropData* pSlot = Slot("i");
  KeltorPtr<TSource> lvSource = Source("a", Int(4));
  ASSERT_TRUE(pSlot->MarkNotFromDef());
  ASSERT_TRUE(pSlot->AddQueryExpr(0, lvSource.get(), m_lvNames.get()));
  auto* lvTarget = KeltorCast<CKVQueryTargetForPropSingle>(pSlot->GetQueryTarget());
  ASSERT_NE(lvTarget, nullptr);
  EXPECT_TRUE(pSlot->IsFromDef());
  EXPECT_FALSE(pSlot->IsQueryUpdating());
  EXPECT_EQ(ObjText(pSlot->GetValue()), "0") << "nothing runs before the start";

  ASSERT_TRUE(pSlot->StartUpdatingQuery());
  EXPECT_TRUE(pSlot->IsQueryUpdating());
  EXPECT_EQ(ObjText(pSlot->GetValue()), "4");
  ASSERT_EQ(lvSource->m_vecRunning.size(), 1u);
  EXPECT_EQ(lvSource->m_vecRunning[0]->GetSelf(), m_lvThing.get()) << "the query runs for the slot's owner";
  lvSource->Deliver(Int(9));
  EXPECT_EQ(ObjText(pSlot->GetValue()), "9");

  ASSERT_TRUE(pSlot->StopUpdatingQuery());
  EXPECT_FALSE(pSlot->IsQueryUpdating());
  EXPECT_TRUE(lvSource->m_vecRunning.empty());
  EXPECT_EQ(ObjText(pSlot->GetValue()), "0") << "the stopped query withdrew its result";
  // Started again, it delivers again.
  ASSERT_TRUE(pSlot->StartUpdatingQuery());
  EXPECT_EQ(ObjText(pSlot->GetValue()), "9");
}

TEST_F(PropQueryTargetTest, AWithdrawnResultResetsThePropertyToItsTypesDefault) {
  struct Case {
    const char* szSlot;
    KeltorValuePtr lvResult;
    const char* szDefault;
  };
  const Case arrCases[] = {
      {"i", Int(4), "0"},
      {"any", Int(4), "null"},
      {"capped", TRanged::Create(Pool(), 7), "[ranged 0]"},
  };
  for (const Case& c : arrCases) {
    PropData* pSlot = Slot(c.szSlot);
    KeltorPtr<TSource> lvSource = Source("a", c.lvResult);
    ASSERT_TRUE(pSlot->AddQueryExpr(1, lvSource.get(), m_lvNames.get())) << c.szSlot;
    ASSERT_TRUE(pSlot->StartUpdatingQuery()) << c.szSlot;
    EXPECT_NE(ObjText(pSlot->GetValue()), c.szDefault) << c.szSlot;
    lvSource->Withdraw();
    EXPECT_EQ(ObjText(pSlot->GetValue()), c.szDefault) << c.szSlot;
    EXPECT_TRUE(pSlot->StopUpdatingQuery()) << c.szSlot;
  }
}

TEST_F(PropQueryTargetTest, ATypeWithoutADefaultLeavesThePropertyUnchangedWhenTheResultGoes) {
  PropData* pSlot = Slot("capped");
  KeltorPtr<TSource> lvSource = Source("a", TRanged::Create(Pool(), 7));
  ASSERT_TRUE(pSlot->AddQueryExpr(1, lvSource.get(), m_lvNames.get()));
  ASSERT_TRUE(pSlot->StartUpdatingQuery());
  TRanged::s_bRefuseDefault = true;
  LogCapture capture;
  auto* lvTarget = pSlot->GetQueryTarget();
  EXPECT_FALSE(lvTarget->ClearQueryTargetValueImpl(0));
  TRanged::s_bRefuseDefault = false;
  EXPECT_EQ(ObjText(pSlot->GetValue()), "[ranged 7]");
  EXPECT_TRUE(capture.Contains("lvDefaultValue is NULL in " + std::string(lvTarget->ToSafeDebugCStr())));
}

TEST_F(PropQueryTargetTest, ASecondQueryOnASingleSlotReplacesAndStopsTheFirst) {
  PropData* pSlot = Slot("i");
  KeltorPtr<TSource> lvFirst = Source("a", Int(4));
  KeltorPtr<TSource> lvSecond = Source("b", Int(5));
  ASSERT_TRUE(pSlot->AddQueryExpr(0, lvFirst.get(), m_lvNames.get()));
  ASSERT_TRUE(pSlot->StartUpdatingQuery());
  KeltorPtr<CKVQueryTargetForPropBase> lvFirstTarget(pSlot->GetQueryTarget());
  LogCapture capture;
  ASSERT_TRUE(pSlot->AddQueryExpr(0, lvSecond.get(), m_lvNames.get()));
  EXPECT_NE(pSlot->GetQueryTarget(), lvFirstTarget.get());
  EXPECT_FALSE(lvFirstTarget->IsUpdating());
  EXPECT_TRUE(lvFirst->m_vecRunning.empty());
  EXPECT_EQ(ObjText(pSlot->GetValue()), "4") << "the slot let the first feed go: its last result stays";
  EXPECT_TRUE(capture.Texts().empty()) << ::testing::PrintToString(capture.Texts());
  ASSERT_TRUE(pSlot->StartUpdatingQuery());
  EXPECT_EQ(ObjText(pSlot->GetValue()), "5");
}

TEST_F(PropQueryTargetTest, ClearQueryKeepsTheLastResultAsTheSlotsOwnValue) {
  PropData* pSlot = Slot("i");
  KeltorPtr<TSource> lvSource = Source("a", Int(4));
  ASSERT_TRUE(pSlot->AddQueryExpr(0, lvSource.get(), m_lvNames.get()));
  ASSERT_TRUE(pSlot->StartUpdatingQuery());
  ASSERT_TRUE(pSlot->ClearQuery());
  EXPECT_EQ(pSlot->GetQueryTarget(), nullptr);
  EXPECT_TRUE(lvSource->m_vecRunning.empty());
  EXPECT_EQ(ObjText(pSlot->GetValue()), "4");
  EXPECT_FALSE(pSlot->IsFromDef());
}

TEST_F(PropQueryTargetTest, AnIndexOtherThanZeroOnASingleTargetChangesNothing) {
  PropData* pSlot = Slot("i");
  KeltorPtr<TSource> lvSource = Source("a", Int(4));
  ASSERT_TRUE(pSlot->AddQueryExpr(0, lvSource.get(), m_lvNames.get()));
  ASSERT_TRUE(pSlot->StartUpdatingQuery());
  CKVQueryTargetForPropBase* lvTarget = pSlot->GetQueryTarget();
  const std::string strLine = "nTargetIndex == 0 is false in " + std::string(lvTarget->ToSafeDebugCStr());
  LogCapture capture;
  EXPECT_EQ(keltor::GetQueryTargetValue(lvTarget, 1), nullptr);
  EXPECT_FALSE(keltor::SetQueryTargetValue(lvTarget, 1, Int(8).get()));
  EXPECT_FALSE(keltor::ClearQueryTargetValue(lvTarget, 1));
  EXPECT_EQ(capture.Count(strLine), 3u) << ::testing::PrintToString(capture.Texts());
  EXPECT_EQ(ObjText(pSlot->GetValue()), "4");
  EXPECT_EQ(ObjText(keltor::GetQueryTargetValue(lvTarget, 0)), "4");
}

TEST_F(PropQueryTargetTest, StoppingASingleTargetThatIsNotUpdatingCallsNothing) {
  PropData* pSlot = Slot("i");
  KeltorPtr<TSource> lvSource = Source("a", Int(4));
  lvSource->m_bFailStart = true;
  ASSERT_TRUE(pSlot->AddQueryExpr(0, lvSource.get(), m_lvNames.get()));
  EXPECT_FALSE(pSlot->StartUpdatingQuery());
  EXPECT_FALSE(pSlot->IsQueryUpdating());
  LogCapture capture;
  EXPECT_TRUE(pSlot->StopUpdatingQuery());
  EXPECT_TRUE(capture.Texts().empty()) << ::testing::PrintToString(capture.Texts());
}

TEST_F(PropQueryTargetTest, DebugTextsNameTheSlotAndTheQuery) {
  KeltorPtr<TSource> lvSource = Source("a", Int(4));
  ASSERT_TRUE(Slot("i")->AddQueryExpr(0, lvSource.get(), m_lvNames.get()));
  ASSERT_TRUE(Slot("nums")->AddQueryExpr(0, lvSource.get(), m_lvNames.get()));
  ASSERT_TRUE(Slot("nums")->AddQueryExpr(0, lvSource.get(), m_lvNames.get()));
  EXPECT_EQ(std::string(Slot("i")->GetQueryTarget()->ToSafeDebugCStr()),
            "[QueryTargetForPropSingle property=[PropData for Thing#0, property 'i'] query_expr=" +
                std::string(lvSource->ToSafeDebugCStr()) + "]");
  EXPECT_EQ(std::string(Slot("nums")->GetQueryTarget()->ToSafeDebugCStr()),
            "[QueryTargetForPropVar property=[PropData for Thing#0, property 'nums'] num_queries=2]");
}

TEST_F(PropQueryTargetTest, TheTargetTypesDeriveFromTheBaseThatCarriesTheQueryTargetInterface) {
  for (const char* szName : {"QueryTargetForPropSingle", "QueryTargetForPropVar"}) {
    CKVType* lvType = m_pool.Type(szName);
    ASSERT_NE(lvType, nullptr) << szName;
    ASSERT_NE(lvType->GetSuperType(), nullptr) << szName;
    EXPECT_STREQ(lvType->GetSuperType()->GetName()->GetChars(), "QueryTargetForPropBase");
  }
  KeltorPtr<TSource> lvSource = Source("a", Int(4));
  ASSERT_TRUE(Slot("nums")->AddQueryExpr(0, lvSource.get(), m_lvNames.get()));
  EXPECT_TRUE(Slot("nums")->GetQueryTarget()->Implements<CKeltorQueryTargetInterface>());
}

// ---- Variable property

TEST_F(PropQueryTargetTest, AVariableSlotCollectsItsQueriesInOneTarget) {
  PropData* pSlot = Slot("nums");
  KeltorPtr<TSource> lvA = Source("a", Int(1));
  KeltorPtr<TSource> lvB = Source("b", Int(2));
  ASSERT_TRUE(pSlot->AddQueryExpr(0, lvA.get(), m_lvNames.get()));
  CKVQueryTargetForPropBase* lvTarget = pSlot->GetQueryTarget();
  ASSERT_TRUE(pSlot->AddQueryExpr(3, lvB.get(), m_lvNames.get()));
  EXPECT_EQ(pSlot->GetQueryTarget(), lvTarget);
  CKVQueryTargetForPropVar* lvVar = VarTarget("nums");
  ASSERT_NE(lvVar, nullptr);
  ASSERT_EQ(lvVar->GetNumQueries(), 2);
  EXPECT_EQ(lvVar->GetQuery(1).m_eOrigin, 3);
  ASSERT_TRUE(pSlot->StartUpdatingQuery());
  EXPECT_EQ(Entries("nums"), "0:1 1:2");
  EXPECT_EQ(lvVar->GetIndexOfLastUpdatingQuery(), 1);
}

TEST_F(PropQueryTargetTest, WhenTheThirdOfFiveQueriesFailsTheFirstTwoRunUntilAStopStopsThemInReverse) {
  PropData* pSlot = Slot("nums");
  std::vector<KeltorPtr<TSource>> vecSources;
  for (int32_t i = 0; i < 5; ++i) {
    vecSources.push_back(Source(std::string(1, static_cast<char>('a' + i)).c_str(), Int(i + 1)));
    ASSERT_TRUE(pSlot->AddQueryExpr(0, vecSources.back().get(), m_lvNames.get()));
  }
  vecSources[2]->m_bFailStart = true;
  Listen("nums");
  CKVQueryTargetForPropVar* lvVar = VarTarget("nums");
  LogCapture capture;
  EXPECT_FALSE(pSlot->StartUpdatingQuery());
  EXPECT_TRUE(capture.Contains("Failed to start updating target for query expression " +
                               std::string(vecSources[2]->ToSafeDebugCStr()) + " in " + lvVar->ToSafeDebugCStr()));
  EXPECT_EQ(Entries("nums"), "0:1 1:2");
  EXPECT_EQ(vecSources[0]->m_vecRunning.size(), 1u);
  EXPECT_EQ(vecSources[1]->m_vecRunning.size(), 1u);
  EXPECT_TRUE(vecSources[3]->m_vecRunning.empty());
  EXPECT_TRUE(vecSources[4]->m_vecRunning.empty());
  EXPECT_TRUE(pSlot->IsQueryUpdating());
  EXPECT_EQ(lvVar->GetIndexOfLastUpdatingQuery(), 1);

  m_journal.clear();
  EXPECT_TRUE(pSlot->StopUpdatingQuery());
  EXPECT_EQ(EntryChanges(), (Journal{"slot: removed 1 2", "slot: removed 0 1"}));
  EXPECT_TRUE(vecSources[0]->m_vecRunning.empty());
  EXPECT_TRUE(vecSources[1]->m_vecRunning.empty());
  EXPECT_FALSE(pSlot->IsQueryUpdating());
}

TEST_F(PropQueryTargetTest, ARunningVariableTargetRefusesASecondStartAndNewQueries) {
  PropData* pSlot = Slot("nums");
  KeltorPtr<TSource> lvA = Source("a", Int(1));
  KeltorPtr<TSource> lvB = Source("b", Int(2));
  ASSERT_TRUE(pSlot->AddQueryExpr(0, lvA.get(), m_lvNames.get()));
  ASSERT_TRUE(pSlot->StartUpdatingQuery());
  CKVQueryTargetForPropVar* lvVar = VarTarget("nums");
  const std::string strIn = std::string(" in ") + lvVar->ToSafeDebugCStr();
  LogCapture capture;
  EXPECT_FALSE(pSlot->StartUpdatingQuery());
  EXPECT_TRUE(capture.Contains("m_nIndexOfLastUpdatingQuery < 0 is false" + strIn))
      << ::testing::PrintToString(capture.Texts());
  EXPECT_EQ(lvA->m_vecRunning.size(), 1u) << "the running query is not started twice";

  EXPECT_FALSE(pSlot->AddQueryExpr(0, lvB.get(), m_lvNames.get()));
  EXPECT_TRUE(capture.Contains("!IsUpdating() is false" + strIn));
  CZTString strSlot;
  pSlot->GetDebugString(strSlot);
  EXPECT_TRUE(capture.Contains("Failed to add query " + std::string(lvB->ToSafeDebugCStr()) + " to query target " +
                               lvVar->ToSafeDebugCStr() + " in " + strSlot.c_str()));
  EXPECT_EQ(lvVar->GetNumQueries(), 1);
  // Stopped, it takes the query.
  ASSERT_TRUE(pSlot->StopUpdatingQuery());
  EXPECT_TRUE(pSlot->AddQueryExpr(0, lvB.get(), m_lvNames.get()));
  EXPECT_EQ(lvVar->GetNumQueries(), 2);
}

TEST_F(PropQueryTargetTest, AVariableTargetWithoutQueriesStartsButDoesNotUpdate) {
  KeltorPtr<CKVQueryTargetForPropVar> lvVar = CKVQueryTargetForPropVar::Create(Pool(), Slot("nums"));
  ASSERT_NE(lvVar, nullptr);
  EXPECT_TRUE(lvVar->StartUpdatingProperty());
  EXPECT_FALSE(lvVar->IsUpdating());
  KeltorPtr<TSource> lvA = Source("a", Int(1));
  EXPECT_TRUE(lvVar->AddQuery(0, lvA.get(), m_lvNames.get()));
  EXPECT_TRUE(lvVar->StartUpdatingProperty());
  EXPECT_TRUE(lvVar->IsUpdating());
  EXPECT_TRUE(lvVar->StopUpdatingProperty());
}

TEST_F(PropQueryTargetTest, AResultTurningIntoASetAddsTheSetBeforeRemovingTheFormerValue) {
  PropData* pSlot = Slot("nums");
  KeltorPtr<TSource> lvA = Source("a", Int(7));
  ASSERT_TRUE(pSlot->AddQueryExpr(0, lvA.get(), m_lvNames.get()));
  ASSERT_TRUE(pSlot->StartUpdatingQuery());
  Listen("nums");
  lvA->Deliver(Set({8, 9}));
  EXPECT_EQ(EntryChanges(), (Journal{"slot: added 1 8", "slot: added 2 9", "slot: removed 0 7"}));
  EXPECT_EQ(Entries("nums"), "1:8 2:9");
  EXPECT_NE(VarTarget("nums")->GetQuery(0).m_lvBridge, nullptr);

  // A later single value takes the set's place at an index of its own.
  m_journal.clear();
  lvA->Deliver(Int(10));
  EXPECT_EQ(pSlot->GetSize(), 1);
  EXPECT_EQ(pSlot->GetIndex(Int(10).get()), VarTarget("nums")->GetQuery(0).m_nIndex);
  EXPECT_EQ(VarTarget("nums")->GetQuery(0).m_lvBridge, nullptr);
  const Journal journal = EntryChanges();
  ASSERT_EQ(journal.size(), 3u);
  EXPECT_EQ(journal.back().rfind("slot: added ", 0), 0u) << journal.back();
}

TEST_F(PropQueryTargetTest, ANewSetReplacesTheFormerSetAndFollowsItsChanges) {
  PropData* pSlot = Slot("nums");
  KeltorPtr<CKVIndexedSet> lvFirst = Set({1, 2});
  KeltorPtr<TSource> lvA = Source("a", lvFirst);
  ASSERT_TRUE(pSlot->AddQueryExpr(0, lvA.get(), m_lvNames.get()));
  ASSERT_TRUE(pSlot->StartUpdatingQuery());
  EXPECT_EQ(pSlot->GetSize(), 2);
  lvFirst->AddIndexedValueImpl(Int(3).get());
  EXPECT_EQ(pSlot->GetSize(), 3) << "the bridge follows the result set";
  KeltorPtr<CKVIndexedSet> lvSecond = Set({5});
  lvA->Deliver(lvSecond);
  EXPECT_EQ(pSlot->GetSize(), 1);
  EXPECT_GE(pSlot->GetIndex(Int(5).get()), 0);
  EXPECT_EQ(keltor::GetQueryTargetValue(pSlot->GetQueryTarget(), 0), lvSecond.get());
  lvFirst->AddIndexedValueImpl(Int(4).get());
  EXPECT_EQ(pSlot->GetSize(), 1) << "the former set is no longer followed";
}

TEST_F(PropQueryTargetTest, ASingleValueDeliveredAgainReplacesItsOwnEntry) {
  PropData* pSlot = Slot("nums");
  KeltorPtr<TSource> lvA = Source("a", Int(7));
  KeltorPtr<TSource> lvB = Source("b", Int(1));
  ASSERT_TRUE(pSlot->AddQueryExpr(0, lvA.get(), m_lvNames.get()));
  ASSERT_TRUE(pSlot->AddQueryExpr(0, lvB.get(), m_lvNames.get()));
  ASSERT_TRUE(pSlot->StartUpdatingQuery());
  lvA->Deliver(Int(8));
  EXPECT_EQ(Entries("nums"), "0:8 1:1");
  EXPECT_EQ(ObjText(keltor::GetQueryTargetValue(pSlot->GetQueryTarget(), 0)), "8");
  lvA->Withdraw();
  EXPECT_EQ(Entries("nums"), "1:1");
  EXPECT_EQ(keltor::GetQueryTargetValue(pSlot->GetQueryTarget(), 0), nullptr);
}

TEST_F(PropQueryTargetTest, AProxyResultWritesIntoThePropertysStorage) {
  PropData* pSlot = Slot("nums");
  KeltorPtr<TSource> lvA = Source("a", Int(7));
  ASSERT_TRUE(pSlot->AddQueryExpr(0, lvA.get(), m_lvNames.get()));
  ASSERT_TRUE(pSlot->StartUpdatingQuery());
  KeltorPtr<CKVIndexedSetProxy> lvProxy = CKVIndexedSetProxy::Create(Pool());
  lvA->Deliver(lvProxy);
  EXPECT_EQ(lvProxy->GetProxiedContainer(), pSlot->GetValue());
  EXPECT_EQ(pSlot->GetSize(), 0) << "the former single value left";
  const int32_t nIndex = lvProxy->AddIndexedValueImpl(Int(3).get());
  EXPECT_EQ(Entries("nums"), std::to_string(nIndex) + ":3");
  // The same proxy again stays attached.
  lvA->Deliver(lvProxy);
  EXPECT_EQ(lvProxy->GetProxiedContainer(), pSlot->GetValue());
  EXPECT_EQ(keltor::GetQueryTargetValue(pSlot->GetQueryTarget(), 0), lvProxy.get());
  lvA->Withdraw();
  EXPECT_EQ(lvProxy->GetProxiedContainer(), nullptr);
}

TEST_F(PropQueryTargetTest, AnIndexPastTheQueriesOnAVariableTargetChangesNothing) {
  PropData* pSlot = Slot("nums");
  KeltorPtr<TSource> lvA = Source("a", Int(7));
  ASSERT_TRUE(pSlot->AddQueryExpr(0, lvA.get(), m_lvNames.get()));
  ASSERT_TRUE(pSlot->StartUpdatingQuery());
  CKVQueryTargetForPropBase* lvTarget = pSlot->GetQueryTarget();
  const std::string strIn = std::string(" is false in ") + lvTarget->ToSafeDebugCStr();
  LogCapture capture;
  EXPECT_EQ(keltor::GetQueryTargetValue(lvTarget, 1), nullptr);
  EXPECT_FALSE(keltor::SetQueryTargetValue(lvTarget, 1, Int(8).get()));
  EXPECT_FALSE(keltor::ClearQueryTargetValue(lvTarget, -1));
  EXPECT_EQ(capture.Count("nTargetIndex < (int) m_vecQueries.size()" + strIn), 2u)
      << ::testing::PrintToString(capture.Texts());
  EXPECT_TRUE(capture.Contains("nTargetIndex >= 0" + strIn));
  EXPECT_EQ(Entries("nums"), "0:7");
}

TEST_F(PropQueryTargetTest, ClearPropertyOnARunningVariableSlotStopsItsQueriesAndKeepsTheValues) {
  PropData* pSlot = Slot("nums");
  KeltorPtr<TSource> lvA = Source("a", Int(7));
  ASSERT_TRUE(pSlot->AddQueryExpr(0, lvA.get(), m_lvNames.get()));
  ASSERT_TRUE(pSlot->StartUpdatingQuery());
  LogCapture capture;
  ASSERT_TRUE(pSlot->ClearProperty());
  EXPECT_EQ(pSlot->GetQueryTarget(), nullptr);
  EXPECT_TRUE(lvA->m_vecRunning.empty());
  EXPECT_EQ(Entries("nums"), "0:7");
  EXPECT_TRUE(capture.Texts().empty()) << ::testing::PrintToString(capture.Texts());
}

TEST_F(PropQueryTargetTest, DebugInfoShowsWhichQueriesRun) {
  PropData* pSlot = Slot("nums");
  KeltorPtr<TSource> lvA = Source("a", Int(1));
  KeltorPtr<TSource> lvB = Source("b", Int(2));
  lvB->m_bFailStart = true;
  ASSERT_TRUE(pSlot->AddQueryExpr(0, lvA.get(), m_lvNames.get()));
  ASSERT_TRUE(pSlot->AddQueryExpr(0, lvB.get(), m_lvNames.get()));
  ASSERT_TRUE(Slot("i")->AddQueryExpr(0, lvA.get(), m_lvNames.get()));
  pSlot->StartUpdatingQuery();
  LogCapture capture;
  pSlot->GetQueryTarget()->OutputDebugInfo();
  Slot("i")->GetQueryTarget()->OutputDebugInfo();
  EXPECT_EQ(capture.Texts(),
            (std::vector<std::string>{"      Queries(1/2):", "        0(on): a", "        1(off): b",
                                      "      Query(off): a"}));
  EXPECT_EQ(capture.Records().at(0).strSource, "Virizorave Info");
}

TEST_F(PropQueryTargetTest, AWalkLabelsEachQueryWithItsPlaceAndState) {
  PropData* pSlot = Slot("nums");
  KeltorPtr<TSource> lvA = Source("a", Int(1));
  KeltorPtr<TSource> lvB = Source("b", Int(2));
  ASSERT_TRUE(pSlot->AddQueryExpr(0, lvA.get(), m_lvNames.get()));
  ASSERT_TRUE(pSlot->AddQueryExpr(0, lvB.get(), m_lvNames.get()));
  ASSERT_TRUE(pSlot->StartUpdatingQuery());
  TTreeLines lines;
  pSlot->GetQueryTarget()->WalkQueryTree(lines);
  EXPECT_EQ(lines.m_vecLines, (std::vector<std::string>{"0(on) source = [int 1] [0] | a", "1(on) source = [int 2] [2] | b"}));
}

TEST_F(PropQueryTargetTest, TheTreeIsLoggedLineByLineAndDrawnAsGraphML) {
  PropData* pSlot = Slot("nums");
  KeltorPtr<TSource> lvA = Source("a", Int(1));
  KeltorPtr<TSource> lvB = Source("b", Int(2));
  ASSERT_TRUE(pSlot->AddQueryExpr(0, lvA.get(), m_lvNames.get()));
  ASSERT_TRUE(pSlot->AddQueryExpr(0, lvB.get(), m_lvNames.get()));
  ASSERT_TRUE(pSlot->StartUpdatingQuery());

  ScopedLogLevel level(g_LogSrc_Virizorave, ZT_LOG_INFO);
  LogCapture capture;
  pSlot->GetQueryTarget()->LogQueryTree();
  std::vector<std::string> vecTexts = capture.Texts();
  // Each node, then its data one level in: here the expression text.
  ASSERT_EQ(vecTexts.size(), 4u);
  EXPECT_EQ(vecTexts[0].rfind("+---0(on): ", 0), 0u) << vecTexts[0];
  EXPECT_NE(vecTexts[0].find("--> [int 1]"), std::string::npos) << vecTexts[0];
  EXPECT_EQ(vecTexts[1], "|   +-----> a");
  EXPECT_EQ(vecTexts[2], "+---1(on): source--> [int 2]");

  TempDir dir;
  const std::string strFile = (dir / "tree.graphml").string();
  pSlot->GetQueryTarget()->WriteQueryTreeGraphML(strFile.c_str());
  std::ifstream file(strFile);
  const std::string strDoc((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  auto Count = [&](const std::string& strNeedle) {
    std::size_t n = 0;
    for (std::size_t i = strDoc.find(strNeedle); i != std::string::npos; i = strDoc.find(strNeedle, i + 1)) ++n;
    return n;
  };
  EXPECT_EQ(Count("<node "), 2u);
  EXPECT_EQ(Count("<edge "), 0u);
  EXPECT_NE(strDoc.find("</graphml>"), std::string::npos);
}

}  // namespace
}  // namespace zt::test
