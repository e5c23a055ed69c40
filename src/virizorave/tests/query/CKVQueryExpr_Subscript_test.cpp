// Subscripts, base[key]: the live instance looks the item up when the base or the key changes and
// then follows the base container's messages for that one key or index; a failed lookup is
// recorded as the instance's error with the output cleared; the one-shot value, the fold of two
// constants and the stop of a half-started instance.
#include "virizorave/query/CKVQueryExpr_Subscript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/containers/CKVMap.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/tests/query/QueryTestSupport.h"
#include "virizorave/values/CKVString.h"

namespace zt::test {
namespace {

class SubscriptTest : public QueryExprTest {
 protected:
  void TearDown() override {
    if (m_lvInst) EXPECT_TRUE(Stop(m_lvSub.get()));
    m_lvBase = nullptr;
    m_lvKey = nullptr;
    m_lvSub = nullptr;
    QueryExprTest::TearDown();
  }

  KeltorValuePtr Str(const char* sz) { return m_pPool->GetString(sz); }
  KeltorPtr<CKVMap> Map(std::vector<std::pair<const char*, int32_t>> vecItems) {
    KeltorPtr<CKVMap> lvMap = CKVMap::Create(m_pPool);
    for (auto& [szKey, n] : vecItems) lvMap->SetKeyedItemImpl(Str(szKey).get(), Int(n).get());
    return lvMap;
  }
  KeltorPtr<CKVIndexedList> List(std::vector<int32_t> vecItems) {
    KeltorPtr<CKVIndexedList> lvList = CKVIndexedList::Create(m_pPool);
    for (int32_t n : vecItems) lvList->AppendListItemImpl(Int(n).get());
    return lvList;
  }
  // base[key] over two hand-driven sources.
  void Make(KeltorValuePtr lvBaseValue, KeltorValuePtr lvKeyValue) {
    m_lvBase = Source("b", lvBaseValue);
    m_lvKey = Source("k", lvKeyValue);
    m_lvSub = CKVQueryExpr_Subscript::Create(m_context, m_lvBase.get(), m_lvKey.get());
    ASSERT_NE(m_lvSub, nullptr);
  }
  std::string LastError() {
    CKVError* lvError = m_lvInst->GetLastOutputError();
    return lvError ? lvError->GetMessage()->GetChars() : "(none)";
  }
  std::string D(CKeltorValue* lv) { return CKeltorValue::SafeToDebugString(lv).c_str(); }
  std::string ErrorText(const KeltorValuePtr& lv) {
    auto* lvError = KeltorPtrCast<CKVError>(lv);
    return lvError ? lvError->GetMessage()->GetChars() : "not an error: " + ValueText(lv.get());
  }
  bool Linked() { return !KeltorPtrCast<CKVQueryExprInst_Subscript>(m_lvInst)->GetMsgDispatchListImpl()->IsEmpty(); }

  KeltorPtr<TSource> m_lvBase;
  KeltorPtr<TSource> m_lvKey;
  KeltorPtr<CKVQueryExpr_Subscript> m_lvSub;
};

// ---- Live instance over a map

TEST_F(SubscriptTest, TheItemUnderTheKeyFollowsTheMapsMessagesForThatKeyOnly) {
  KeltorPtr<CKVMap> lvMap = Map({{"a", 1}, {"b", 2}});
  Make(lvMap, Str("a"));
  ASSERT_TRUE(Start(m_lvSub.get()));
  EXPECT_TRUE(Linked());
  lvMap->SetKeyedItemImpl(Str("b").get(), Int(20).get());
  lvMap->SetKeyedItemImpl(Str("a").get(), Int(10).get());
  lvMap->RemoveKeyedItemImpl(Str("a").get());
  lvMap->SetKeyedItemImpl(Str("a").get(), Int(11).get());
  EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"set 0 1", "set 0 10", "clear 0", "set 0 11"}));
}

TEST_F(SubscriptTest, AMissingKeyIsRecordedAndTheValueAddedLaterBecomesTheOutput) {
  KeltorPtr<CKVMap> lvMap = Map({{"b", 2}});
  const std::string strMessage = "No item for key " + D(Str("a").get()) + " in map " + D(lvMap.get());
  Make(lvMap, Str("a"));
  LogCapture capture;
  ASSERT_TRUE(Start(m_lvSub.get()));
  EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"clear 0"}));
  EXPECT_EQ(LastError(), strMessage);
  ASSERT_EQ(capture.Count(strMessage), 1u) << ::testing::PrintToString(capture.Texts());
  for (const LogRecord& rRecord : capture.Records())
    if (rRecord.strText == strMessage) EXPECT_EQ(rRecord.strSource + "/" + std::to_string(rRecord.nLevel), "Virizorave/1");
  lvMap->SetKeyedItemImpl(Str("a").get(), Int(7).get());
  EXPECT_EQ(m_lvTarget->Output(), "7");
  EXPECT_EQ(LastError(), "(none)") << "a delivered value forgets the error";
}

TEST_F(SubscriptTest, AChangedKeyOrBaseClearsTheOutputBeforeTheNewLookup) {
  KeltorPtr<CKVMap> lvFirst = Map({{"a", 1}, {"b", 2}});
  KeltorPtr<CKVMap> lvSecond = Map({{"b", 5}});
  Make(lvFirst, Str("a"));
  ASSERT_TRUE(Start(m_lvSub.get()));
  m_lvKey->Deliver(Str("b"));
  m_lvBase->Deliver(lvSecond);
  EXPECT_EQ(m_lvTarget->m_vecEvents,
            (std::vector<std::string>{"set 0 1", "clear 0", "set 0 2", "clear 0", "set 0 5"}));
  // Only the current base is heard.
  lvFirst->SetKeyedItemImpl(Str("b").get(), Int(99).get());
  EXPECT_EQ(m_lvTarget->Output(), "5");
  lvSecond->SetKeyedItemImpl(Str("b").get(), Int(6).get());
  EXPECT_EQ(m_lvTarget->Output(), "6");
}

TEST_F(SubscriptTest, TheSameKeyOrBaseAgainSendsNothing) {
  KeltorPtr<CKVMap> lvMap = Map({{"a", 1}});
  Make(lvMap, Str("a"));
  ASSERT_TRUE(Start(m_lvSub.get()));
  m_lvKey->Deliver(Str("a"));
  m_lvBase->Deliver(lvMap);
  EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"set 0 1"}));
}

TEST_F(SubscriptTest, AWithdrawnKeyOrBaseClearsTheOutputAndUnlinks) {
  for (bool bBase : {false, true}) {
    Make(Map({{"a", 1}}), Str("a"));
    m_lvTarget->m_vecEvents.clear();
    ASSERT_TRUE(Start(m_lvSub.get()));
    (bBase ? m_lvBase : m_lvKey)->Withdraw();
    EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"set 0 1", "clear 0"})) << bBase;
    EXPECT_FALSE(Linked()) << bBase;
    EXPECT_EQ(m_lvInst->GetChildValue(bBase ? 0 : 1), nullptr);
    ASSERT_TRUE(Stop(m_lvSub.get()));
  }
}

TEST_F(SubscriptTest, AStopWithdrawsTheOutputAndStopsBothChildren) {
  Make(Map({{"a", 1}}), Str("a"));
  ASSERT_TRUE(Start(m_lvSub.get()));
  KeltorPtr<CKVQueryExprInst> lvInst = m_lvInst;
  LogCapture capture;
  ASSERT_TRUE(Stop(m_lvSub.get()));
  EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"set 0 1", "clear 0"}));
  EXPECT_TRUE(KeltorPtrCast<CKVQueryExprInst_Subscript>(lvInst)->GetMsgDispatchListImpl()->IsEmpty());
  EXPECT_EQ(m_lvBase->GetNumLiveInstances() + m_lvKey->GetNumLiveInstances(), 0);
  EXPECT_TRUE(capture.Texts().empty()) << ::testing::PrintToString(capture.Texts());
}

// ---- Live instance over an indexed container and other bases

TEST_F(SubscriptTest, AnIndexFollowsTheContainersSetMessagesForThatIndex) {
  KeltorPtr<CKVIndexedList> lvList = List({4, 5, 6});
  Make(lvList, Int(1));
  ASSERT_TRUE(Start(m_lvSub.get()));
  lvList->SetIndexedValueImpl(2, Int(60).get());
  lvList->SetIndexedValueImpl(1, Int(50).get());
  EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"set 0 5", "set 0 50"}));
  m_lvKey->Deliver(Int(7));
  EXPECT_EQ(m_lvTarget->Output(), "(null)");
  EXPECT_EQ(LastError(), "No item for index 7 in indexed container " + D(lvList.get()));
}

TEST_F(SubscriptTest, AKeyNotConvertibleToAnIntegerLeavesTheOutputClearedWithTheMessage) {
  KeltorPtr<CKVIndexedList> lvList = List({4});
  Make(lvList, Str("abc"));
  ASSERT_TRUE(Start(m_lvSub.get()));
  EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"clear 0"}));
  EXPECT_EQ(LastError(),
            D(lvList.get()) + " is an indexed container, but key " + D(Str("abc").get()) +
                " is not convertible to an integer");
  // A message of the container is matched against no index then, and changes nothing.
  lvList->SetIndexedValueImpl(0, Int(8).get());
  EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"clear 0"}));
}

TEST_F(SubscriptTest, ABaseThatCannotBeSubscriptedIsNotKeptAndIsReportedEachTime) {
  KeltorValuePtr lvNumber = Int(3);
  Make(lvNumber, Str("a"));
  LogCapture capture;
  ASSERT_TRUE(Start(m_lvSub.get()));
  const std::string strMessage = "Subscripting is not supported by " + D(lvNumber.get());
  EXPECT_EQ(LastError(), strMessage);
  EXPECT_EQ(m_lvInst->GetChildValue(0), nullptr);
  m_lvBase->Deliver(lvNumber);
  EXPECT_EQ(capture.Count(strMessage), 2u) << ::testing::PrintToString(capture.Texts());
  EXPECT_EQ(m_lvTarget->Output(), "(null)");
}

TEST_F(SubscriptTest, AKeyThatFailsToStartStopsTheBaseAlreadyRunning) {
  Make(Map({{"a", 1}}), Str("a"));
  m_lvKey->m_bFailStart = true;
  LogCapture capture;
  EXPECT_FALSE(Start(m_lvSub.get()));
  EXPECT_EQ(m_lvBase->GetNumLiveInstances(), 0);
  EXPECT_TRUE(m_lvBase->m_vecRunning.empty());
  bool bFound = false;
  for (const std::string& str : capture.Texts())
    bFound |= str.rfind("Failed to start updating output value of key expression " + D(m_lvKey.get()), 0) == 0;
  EXPECT_TRUE(bFound) << ::testing::PrintToString(capture.Texts());
}

TEST_F(SubscriptTest, TheTreeDumpShowsBaseThenKeyAsTheLastChild) {
  Make(Map({{"a", 1}}), Str("a"));
  ASSERT_TRUE(Start(m_lvSub.get()));
  TTreeLines lines;
  m_lvSub->WalkQueryTree(lines, m_lvInst.get(), m_lvSelf.get(), m_lvNames.get(), "root", 0);
  ASSERT_EQ(lines.m_vecLines.size(), 3u);
  EXPECT_EQ(lines.m_vecLines[0], "root subscript = [int 1] [0] | test.kmd(3:7) | b[k]");
  EXPECT_EQ(lines.m_vecLines[1].rfind("  base source = ", 0), 0u) << lines.m_vecLines[1];
  EXPECT_NE(lines.m_vecLines[1].find(" [0] | b"), std::string::npos) << lines.m_vecLines[1];
  EXPECT_EQ(lines.m_vecLines[2].rfind("  key source = ", 0), 0u) << lines.m_vecLines[2];
  EXPECT_NE(lines.m_vecLines[2].find(" [2] | k"), std::string::npos) << lines.m_vecLines[2];
}

// ---- One-shot value and optimisation

TEST_F(SubscriptTest, EvaluationGivesTheItemOrAnErrorNamingWhatFailed) {
  KeltorPtr<CKVMap> lvMap = Map({{"a", 1}});
  KeltorPtr<CKVIndexedList> lvList = List({4, 5});
  KeltorValuePtr lvNumber = Int(3);
  struct Case {
    KeltorValuePtr lvBase, lvKey;
    std::string strExpected;  // the value's text, or the error's message with "{node}" for the node
  } arrCases[] = {
      {lvMap, Str("a"), "1"},
      {lvMap, Str("z"), "Unknown key " + D(Str("z").get()) + " map " + D(lvMap.get()) + " in {node}"},
      {lvList, Int(1), "5"},
      {lvList, Str("abc"),
       "Can't convert key " + D(Str("abc").get()) + " to int for indexed container " + D(lvList.get()) + " in {node}"},
      {lvList, Int(2), "Invalid index 2 for indexed container " + D(lvList.get()) + " in {node}"},
      {lvNumber, Int(0), D(lvNumber.get()) + " is neither a map or an indexed container in {node}"},
  };
  for (const Case& rCase : arrCases) {
    Make(rCase.lvBase, rCase.lvKey);
    std::string strExpected = rCase.strExpected;
    if (auto nAt = strExpected.find("{node}"); nAt != std::string::npos) strExpected.replace(nAt, 6, D(m_lvSub.get()));
    KeltorValuePtr lvResult = m_lvSub->Evaluate(m_lvSelf.get(), m_lvNames.get());
    EXPECT_EQ(KeltorPtrCast<CKVError>(lvResult) ? ErrorText(lvResult) : ValueText(lvResult.get()), strExpected);
  }
}

TEST_F(SubscriptTest, AFailedOperandIsHandedOnAsItIs) {
  for (bool bBase : {true, false}) {
    Make(Map({{"a", 1}}), Str("a"));
    KeltorValuePtr lvError(m_pPool->CreateError("no operand").get());
    (bBase ? m_lvBase : m_lvKey)->m_lvValue = lvError;
    LogCapture capture;
    EXPECT_EQ(m_lvSub->Evaluate(m_lvSelf.get(), m_lvNames.get()).get(), lvError.get());
    EXPECT_EQ(capture.Count("ERROR IN " + D(m_lvSub.get()) + (bBase ? " (kvBaseValue): " : " (kvKeyValue): ") +
                            D(lvError.get())),
              1u)
        << ::testing::PrintToString(capture.Texts());
  }
}

TEST_F(SubscriptTest, TwoConstantsOverAMapFoldToALiteralThatPrintsAsWritten) {
  KeltorPtr<CKVMap> lvMap = Map({{"a", 1}});
  KeltorPtr<CKVQueryExpr_Literal> lvBase = CKVQueryExpr_Literal::Create(m_context, lvMap.get(), nullptr);
  KeltorPtr<CKVQueryExpr_Literal> lvKey = CKVQueryExpr_Literal::Create(m_context, Str("a").get(), nullptr);
  KeltorPtr<CKVQueryExpr_Subscript> lvSub = CKVQueryExpr_Subscript::Create(m_context, lvBase.get(), lvKey.get());
  KeltorPtr<CKVQueryExpr> lvOptimized = lvSub->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get());
  auto* lvLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(lvOptimized);
  ASSERT_NE(lvLiteral, nullptr);
  EXPECT_EQ(ValueText(lvLiteral->GetValue()), "1");
  // The literal prints as the subscript it was folded from.
  EXPECT_EQ(lvLiteral->GetFoldedExpr(), lvSub.get());

  // A key the map lacks fails the optimisation of the whole query.
  KeltorPtr<CKVQueryExpr_Literal> lvMissing = CKVQueryExpr_Literal::Create(m_context, Str("z").get(), nullptr);
  KeltorPtr<CKVQueryExpr_Subscript> lvBad = CKVQueryExpr_Subscript::Create(m_context, lvBase.get(), lvMissing.get());
  LogCapture capture;
  EXPECT_EQ(lvBad->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get()), nullptr);
  EXPECT_EQ(capture.Count("ERROR IN " + D(lvBad.get()) + " (kvValue): NULL VALUE"), 1u)
      << ::testing::PrintToString(capture.Texts());
}

TEST_F(SubscriptTest, AConstantIndexedContainerIsNotFoldedSoItsChangesStillArrive) {
  KeltorPtr<CKVIndexedList> lvList = List({4});
  KeltorPtr<CKVQueryExpr_Literal> lvBase = CKVQueryExpr_Literal::Create(m_context, lvList.get(), nullptr);
  KeltorPtr<CKVQueryExpr_Literal> lvKey = CKVQueryExpr_Literal::Create(m_context, Int(0).get(), nullptr);
  m_lvSub = CKVQueryExpr_Subscript::Create(m_context, lvBase.get(), lvKey.get());
  EXPECT_EQ(m_lvSub->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get()).get(), m_lvSub.get());
  ASSERT_TRUE(Start(m_lvSub.get()));
  lvList->SetIndexedValueImpl(0, Int(9).get());
  EXPECT_EQ(m_lvTarget->Output(), "9");
}

}  // namespace
}  // namespace zt::test
