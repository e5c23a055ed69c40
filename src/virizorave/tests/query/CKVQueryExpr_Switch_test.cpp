// Switch and if expressions: the live instance runs the conditions in case order up to the first
// true one and only that case's result, or the default; a condition that changes stops and starts
// just what follows it. The one-shot value, the if(c, true, false) fold and the two text forms.
#include "virizorave/query/CKVQueryExpr_Switch.h"

#include <gtest/gtest.h>

#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/tests/query/QueryTestSupport.h"

namespace zt::test {
namespace {

class SwitchTest : public QueryExprTest {
 protected:
  void TearDown() override {
    if (m_lvInst) EXPECT_TRUE(Stop(m_lvSwitch.get()));
    m_lvSwitch = nullptr;
    m_vecConds.clear();
    m_vecResults.clear();
    m_lvDefault = nullptr;
    QueryExprTest::TearDown();
  }

  // switch { case c0: r0 ... default: d } with conditions holding the given values (null: none yet);
  // result i delivers 10 + i, the default 99.
  void MakeSwitch(std::vector<KeltorValuePtr> vecConditions, bool bDefault = true) {
    const int32_t nCases = static_cast<int32_t>(vecConditions.size());
    m_lvDefault = bDefault ? Source("d", Int(99)) : nullptr;
    m_lvSwitch = CKVQueryExpr_Switch::Create(m_context, nCases, m_lvDefault.get());
    ASSERT_NE(m_lvSwitch, nullptr);
    for (int32_t i = 0; i < nCases; ++i) {
      const std::string strIndex = std::to_string(i);
      m_vecConds.push_back(Source(("c" + strIndex).c_str(), vecConditions[i]));
      m_vecResults.push_back(Source(("r" + strIndex).c_str(), Int(10 + i)));
      ASSERT_TRUE(m_lvSwitch->SetCase(i, m_vecConds[i].get(), m_vecResults[i].get()));
    }
  }
  CKVQueryExprInst_Switch* Inst() { return KeltorPtrCast<CKVQueryExprInst_Switch>(m_lvInst); }
  // Which children run: "c0 c1 r1", "c0 d".
  std::string Running() {
    std::string str;
    auto Add = [&](TSource* lvSource) {
      if (!lvSource->m_vecRunning.empty()) str += (str.empty() ? "" : " ") + lvSource->m_strName;
    };
    for (auto& lvCond : m_vecConds) Add(lvCond.get());
    for (auto& lvResult : m_vecResults) Add(lvResult.get());
    if (m_lvDefault) Add(m_lvDefault.get());
    return str;
  }

  KeltorPtr<CKVQueryExpr_Switch> m_lvSwitch;
  std::vector<KeltorPtr<TSource>> m_vecConds, m_vecResults;
  KeltorPtr<TSource> m_lvDefault;
};

// ---- Live instance

TEST_F(SwitchTest, TheFirstTrueConditionSelectsItsResultAndNothingAfterItRuns) {
  struct Case {
    std::vector<bool> vecConditions;
    const char* szRunning;
    const char* szOutput;
  };
  const Case arrCases[] = {
      {{true, true}, "c0 r0", "10"},
      {{false, true}, "c0 c1 r1", "11"},
      {{false, false}, "c0 c1 d", "99"},
      {{}, "d", "99"},
  };
  for (const Case& rCase : arrCases) {
    std::vector<KeltorValuePtr> vecValues;
    for (bool b : rCase.vecConditions) vecValues.push_back(Bool(b));
    MakeSwitch(vecValues);
    ASSERT_TRUE(Start(m_lvSwitch.get()));
    EXPECT_EQ(Running(), rCase.szRunning);
    EXPECT_EQ(m_lvTarget->Output(), rCase.szOutput);
    ASSERT_TRUE(Stop(m_lvSwitch.get()));
    EXPECT_EQ(Running(), "");
    EXPECT_EQ(m_lvTarget->Output(), "(null)");
    m_vecConds.clear();
    m_vecResults.clear();
  }
}

TEST_F(SwitchTest, AnEarlierConditionTurningTrueStopsTheLaterOnesAndTheRunningResult) {
  for (bool bDefaultRuns : {false, true}) {
    MakeSwitch({Bool(false), Bool(false), Bool(!bDefaultRuns)});
    m_lvTarget->m_vecEvents.clear();
    ASSERT_TRUE(Start(m_lvSwitch.get()));
    EXPECT_EQ(Running(), bDefaultRuns ? "c0 c1 c2 d" : "c0 c1 c2 r2");
    m_vecConds[0]->Deliver(Bool(true));
    EXPECT_EQ(Running(), "c0 r0") << bDefaultRuns;
    EXPECT_EQ(m_lvTarget->m_vecEvents,
              (std::vector<std::string>{bDefaultRuns ? "set 0 99" : "set 0 12", "clear 0", "set 0 10"}));
    EXPECT_EQ(Inst()->GetMaxConditionCase(), 0);
    EXPECT_EQ(Inst()->GetCurResultCase(), 0);
    ASSERT_TRUE(Stop(m_lvSwitch.get()));
    m_vecConds.clear();
    m_vecResults.clear();
  }
}

TEST_F(SwitchTest, TheSelectedConditionTurningFalseMovesOnToTheNextCase) {
  MakeSwitch({Bool(true), Bool(true)});
  ASSERT_TRUE(Start(m_lvSwitch.get()));
  m_vecConds[0]->Deliver(Bool(false));
  EXPECT_EQ(Running(), "c0 c1 r1");
  EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"set 0 10", "clear 0", "set 0 11"}));
  // Reports that change nothing: the selected condition true again, an earlier one false again.
  m_vecConds[1]->Deliver(Bool(true));
  m_vecConds[0]->Deliver(Bool(false));
  EXPECT_EQ(m_lvTarget->m_vecEvents.size(), 3u);
  EXPECT_EQ(Running(), "c0 c1 r1");
}

TEST_F(SwitchTest, AWithdrawnConditionStopsWhatFollowsItUntilItReportsAgain) {
  MakeSwitch({Bool(false), Bool(true)});
  ASSERT_TRUE(Start(m_lvSwitch.get()));
  // The selected condition: its result stops and nothing after it starts.
  m_vecConds[1]->Withdraw();
  EXPECT_EQ(Running(), "c0 c1");
  EXPECT_EQ(m_lvTarget->Output(), "(null)");
  m_vecConds[1]->Deliver(Bool(true));
  EXPECT_EQ(Running(), "c0 c1 r1");
  // An earlier, false one: the whole tail stops.
  m_vecConds[0]->Withdraw();
  EXPECT_EQ(Running(), "c0");
  EXPECT_EQ(m_lvTarget->Output(), "(null)");
  EXPECT_EQ(Inst()->GetMaxConditionCase(), 0);
  m_vecConds[0]->Deliver(Bool(false));
  EXPECT_EQ(Running(), "c0 c1 r1");
  EXPECT_EQ(m_lvTarget->Output(), "11");
}

TEST_F(SwitchTest, AConditionThatIsNoBoolCountsAsFalseAfterAMessage) {
  KeltorValuePtr lvPlain = m_pPool->CreateValue<TPlain>();
  MakeSwitch({lvPlain, Bool(true)});
  LogCapture capture;
  ASSERT_TRUE(Start(m_lvSwitch.get()));
  EXPECT_EQ(m_lvTarget->Output(), "11");
  EXPECT_EQ(capture.Count(std::string(m_vecConds[0]->ToSafeDebugCStr()) + " evaluated to " +
                          CKeltorValue::SafeToDebugString(lvPlain.get()).c_str() +
                          ", which cannot be converted to a bool value."),
            1u)
      << ::testing::PrintToString(capture.Texts());
}

TEST_F(SwitchTest, WithoutCasesOrDefaultTheOutputIsNeverSet) {
  MakeSwitch({}, false);
  ASSERT_TRUE(Start(m_lvSwitch.get()));
  EXPECT_TRUE(m_lvTarget->m_vecEvents.empty());
  EXPECT_EQ(m_lvSwitch->Evaluate(m_lvSelf.get(), m_lvNames.get()).get(), m_pPool->GetNotImplemented());
  ASSERT_TRUE(Stop(m_lvSwitch.get()));
}

TEST_F(SwitchTest, TheTreeDumpShowsTheRunningConditionsAndTheResultLast) {
  MakeSwitch({Bool(false), Bool(true)});
  ASSERT_TRUE(Start(m_lvSwitch.get()));
  TTreeLines lines;
  m_lvSwitch->WalkQueryTree(lines, m_lvInst.get(), m_lvSelf.get(), m_lvNames.get(), "root", 0);
  ASSERT_EQ(lines.m_vecLines.size(), 4u) << ::testing::PrintToString(lines.m_vecLines);
  EXPECT_EQ(lines.m_vecLines[1].rfind("  cond 0 source = ", 0), 0u) << lines.m_vecLines[1];
  EXPECT_NE(lines.m_vecLines[2].find(" [0] | c1"), std::string::npos) << lines.m_vecLines[2];
  EXPECT_EQ(lines.m_vecLines[3].rfind("  result 1 source = [int 11] [2]", 0), 0u) << lines.m_vecLines[3];
}

// ---- Node

TEST_F(SwitchTest, CasesAreFilledOnceBeforeUseAndNotWhileRunning) {
  KeltorPtr<TSource> lvC = Source("c", Bool(true)), lvR = Source("r", Int(1));
  KeltorPtr<CKVQueryExpr_Switch> lvSwitch = CKVQueryExpr_Switch::Create(m_context, 2, nullptr);
  ASSERT_TRUE(lvSwitch->SetCase(0, lvC.get(), lvR.get()));
  ASSERT_TRUE(lvSwitch->SetCase(0, lvC.get(), lvR.get()));
  LogCapture capture;
  EXPECT_FALSE(lvSwitch->StartUpdatingQueryTarget(&m_lvInst, m_lvTarget.get(), 0, m_lvSelf.get(), m_lvNames.get()));
  EXPECT_TRUE(capture.Contains("Tried to create an instance when only 1 of 2 cases had been set in " +
                               std::string(lvSwitch->ToSafeDebugCStr())));
  ASSERT_TRUE(lvSwitch->SetCase(1, lvC.get(), lvR.get()));
  m_lvSwitch = lvSwitch;
  ASSERT_TRUE(Start(m_lvSwitch.get()));
  capture.Clear();
  EXPECT_FALSE(m_lvSwitch->SetCase(1, lvR.get(), lvC.get()));
  EXPECT_TRUE(capture.Contains("Tried to set a case on a switch expression after it started updating values in " +
                               std::string(m_lvSwitch->ToSafeDebugCStr())));
}

TEST_F(SwitchTest, EvaluationTakesTheFirstTrueCaseAndCountsFailuresAsFalse) {
  KeltorValuePtr lvError(m_pPool->CreateError("no condition").get());
  MakeSwitch({lvError, KeltorValuePtr(m_pPool->CreateValue<TPlain>()), Bool(true), Bool(true)});
  LogCapture capture;
  EXPECT_EQ(ValueText(m_lvSwitch->Evaluate(m_lvSelf.get(), m_lvNames.get()).get()), "12");
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"ERROR IN " + std::string(m_lvSwitch->ToSafeDebugCStr()) +
                                                       " (kvConditionResult): " +
                                                       CKeltorValue::SafeToDebugString(lvError.get()).c_str()}));
  m_vecConds[2]->m_lvValue = Bool(false);
  m_vecConds[3]->m_lvValue = Bool(false);
  EXPECT_EQ(ValueText(m_lvSwitch->Evaluate(m_lvSelf.get(), m_lvNames.get()).get()), "99");
}

TEST_F(SwitchTest, IfTrueElseFalseOptimisesToItsCondition) {
  KeltorPtr<TSource> lvC = Source("c");
  KeltorPtr<CKVQueryExpr_Literal> lvTrue = CKVQueryExpr_Literal::Create(m_context, m_pPool->GetTrue(), nullptr);
  KeltorPtr<CKVQueryExpr_Literal> lvFalse = CKVQueryExpr_Literal::Create(m_context, m_pPool->GetFalse(), nullptr);
  for (bool bSwapped : {false, true}) {
    KeltorPtr<CKVQueryExpr_Switch> lvIf =
        CKVQueryExpr_Switch::Create(m_context, 1, bSwapped ? lvTrue.get() : lvFalse.get());
    ASSERT_TRUE(lvIf->SetCase(0, lvC.get(), bSwapped ? lvFalse.get() : lvTrue.get()));
    LogCapture capture;
    KeltorPtr<CKVQueryExpr> lvOptimized = lvIf->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get());
    EXPECT_EQ(lvOptimized.get(), bSwapped ? static_cast<CKVQueryExpr*>(lvIf.get()) : lvC.get());
    EXPECT_EQ(capture.Count("What were you thinking?!?  Optimizing away an 'if(x, true, false)' in " +
                            std::string(lvIf->ToSafeDebugCStr())),
              bSwapped ? 0u : 1u);
  }
}

TEST_F(SwitchTest, TheIfFormIsWrittenForOneCaseWithADefaultOnly) {
  MakeSwitch({Bool(true)});
  EXPECT_EQ(Text(m_lvSwitch.get(), EXPR_STRING_PLAIN), "if(c0, r0, d)");
  m_vecConds.clear();
  m_vecResults.clear();
  MakeSwitch({Bool(true)}, false);
  EXPECT_EQ(Text(m_lvSwitch.get(), EXPR_STRING_PLAIN), "switch {\ncase c0: r0\n}\n");
  m_vecConds.clear();
  m_vecResults.clear();
  MakeSwitch({Bool(true), Bool(false)});
  EXPECT_EQ(Text(m_lvSwitch.get(), EXPR_STRING_PLAIN), "switch {\ncase c0: r0\ncase c1: r1\ndefault: d\n}\n");
}

}  // namespace
}  // namespace zt::test
