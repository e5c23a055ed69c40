// The Or node: its right side runs only while its left side is false, evaluated once and live,
// and its folding never changes what the expression yields.
#include "virizorave/query/CKVQueryExpr_Or.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/tests/query/QueryTestSupport.h"
#include "virizorave/values/CKVBool.h"

namespace zt::test {
namespace {

class OrTest : public QueryExprTest {
 protected:
  KeltorPtr<CKVQueryExpr_Or> Or(CKVQueryExpr* lvLeft, CKVQueryExpr* lvRight) {
    return CKVQueryExpr_Or::Create(m_context, lvLeft, lvRight);
  }
  KeltorPtr<CKVQueryExpr_Literal> Lit(KeltorValuePtr lvValue) {
    return CKVQueryExpr_Literal::Create(m_context, lvValue.get(), nullptr);
  }
  KeltorPtr<CKVQueryExpr> Optimize(CKVQueryExpr* lvExpr) {
    return lvExpr->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get());
  }
  std::vector<std::string> EventsSince(std::size_t nFirst) {
    return {m_lvTarget->m_vecEvents.begin() + static_cast<std::ptrdiff_t>(nFirst), m_lvTarget->m_vecEvents.end()};
  }
};

TEST_F(OrTest, LeftFalseToTrueStopsTheRightBeforeTrueIsSet) {
  KeltorPtr<TSource> lvLeft = Source("l", Bool(false)), lvRight = Source("r", Int(7));
  KeltorPtr<CKVQueryExpr_Or> lvOr = Or(lvLeft.get(), lvRight.get());
  ASSERT_TRUE(Start(lvOr.get()));
  // The output is the right side's bool, not its value.
  EXPECT_EQ(m_lvTarget->m_vecEvents, std::vector<std::string>{"set 0 true"});
  EXPECT_EQ(lvRight->GetNumLiveInstances(), 1);
  const std::size_t nBefore = m_lvTarget->m_vecEvents.size();
  lvLeft->Deliver(Bool(true));
  // The stopped right side withdraws its value first; only then does the true arrive.
  EXPECT_EQ(EventsSince(nBefore), (std::vector<std::string>{"clear 0", "set 0 true"}));
  EXPECT_EQ(lvRight->GetNumLiveInstances(), 0);
  EXPECT_EQ(m_lvInst->GetChildValue(1), nullptr);
  ASSERT_TRUE(Stop(lvOr.get()));
  EXPECT_EQ(m_lvTarget->Output(), "(null)");
  EXPECT_EQ(lvLeft->GetNumLiveInstances() + lvRight->GetNumLiveInstances(), 0);
}

TEST_F(OrTest, LeftTrueToFalseClearsTheOutputUntilTheRightDelivers) {
  KeltorPtr<TSource> lvLeft = Source("l", Bool(true)), lvRight = Source("r");
  KeltorPtr<CKVQueryExpr_Or> lvOr = Or(lvLeft.get(), lvRight.get());
  ASSERT_TRUE(Start(lvOr.get()));
  EXPECT_EQ(m_lvTarget->m_vecEvents, std::vector<std::string>{"set 0 true"});
  EXPECT_EQ(lvRight->GetNumLiveInstances(), 0);

  std::size_t nBefore = m_lvTarget->m_vecEvents.size();
  lvLeft->Deliver(Bool(false));
  EXPECT_EQ(EventsSince(nBefore), std::vector<std::string>{"clear 0"});
  EXPECT_EQ(lvRight->GetNumLiveInstances(), 1);
  lvRight->Deliver(Int(0));
  EXPECT_EQ(m_lvTarget->Output(), "false");
  lvRight->Deliver(Bool(true));
  EXPECT_EQ(m_lvTarget->Output(), "true");

  // Left values that keep their truth change nothing downstream.
  nBefore = m_lvTarget->m_vecEvents.size();
  KeltorValuePtr lvZero = Int(0);
  lvLeft->Deliver(lvZero);
  EXPECT_EQ(EventsSince(nBefore), std::vector<std::string>{});
  EXPECT_EQ(m_lvInst->GetChildValue(0), lvZero.get());
  EXPECT_EQ(lvRight->GetNumLiveInstances(), 1);

  // Stopping withdraws the left value, which stops the right side, whose withdrawal clears.
  ASSERT_TRUE(Stop(lvOr.get()));
  EXPECT_EQ(m_lvTarget->Output(), "(null)");
  EXPECT_EQ(lvLeft->GetNumLiveInstances() + lvRight->GetNumLiveInstances(), 0);
  EXPECT_EQ(lvOr->GetNumLiveInstances(), 0);
}

TEST_F(OrTest, ALiteralTrueOnTheLeftNeverStartsTheRight) {
  KeltorPtr<TSource> lvRight = Source("r", Bool(false));
  KeltorPtr<CKVQueryExpr_Or> lvOr = Or(Lit(Bool(true)).get(), lvRight.get());
  ASSERT_TRUE(Start(lvOr.get()));
  EXPECT_EQ(m_lvTarget->m_vecEvents, std::vector<std::string>{"set 0 true"});
  EXPECT_EQ(lvRight->GetNumLiveInstances(), 0);
  ASSERT_TRUE(Stop(lvOr.get()));
  EXPECT_EQ(m_lvTarget->m_vecEvents.back(), "clear 0");
}

TEST_F(OrTest, ALeftValueThatIsNoBoolCountsAsFalse) {
  KeltorValuePtr lvPlain = m_pPool->CreateValue<TPlain>();
  KeltorPtr<TSource> lvLeft = Source("l", lvPlain), lvRight = Source("r", Bool(true));
  KeltorPtr<CKVQueryExpr_Or> lvOr = Or(lvLeft.get(), lvRight.get());
  LogCapture capture;
  ASSERT_TRUE(Start(lvOr.get()));
  EXPECT_EQ(m_lvTarget->Output(), "true");
  EXPECT_EQ(lvRight->GetNumLiveInstances(), 1);
  EXPECT_TRUE(capture.Contains("Can't convert " + std::string(lvPlain->ToSafeDebugCStr()) + " to a bool in " +
                               m_lvInst->ToSafeDebugCStr()));
  ASSERT_TRUE(Stop(lvOr.get()));
}

TEST_F(OrTest, TheDumpShowsTheRightSideOnlyWhileItRuns) {
  KeltorPtr<TSource> lvLeft = Source("l", Bool(true)), lvRight = Source("r", Bool(false));
  KeltorPtr<CKVQueryExpr_Or> lvOr = Or(lvLeft.get(), lvRight.get());
  ASSERT_TRUE(Start(lvOr.get()));
  auto Edges = [&] {
    TTreeLines lines;
    lvOr->WalkQueryTree(lines, m_lvInst.get(), m_lvSelf.get(), m_lvNames.get(), "root", 0);
    std::vector<std::string> vecEdges;
    for (const std::string& str : lines.m_vecLines) vecEdges.push_back(str.substr(0, str.find(" = ")));
    return vecEdges;
  };
  EXPECT_EQ(Edges(), (std::vector<std::string>{"root or", "  left source"}));
  lvLeft->Deliver(Bool(false));
  EXPECT_EQ(Edges(), (std::vector<std::string>{"root or", "  left source", "  right source"}));
  ASSERT_TRUE(Stop(lvOr.get()));
}

TEST_F(OrTest, EvaluationStopsAtTheFirstSideThatDecides) {
  struct Row {
    const char* szCase;
    KeltorValuePtr lvLeft, lvRight;
    std::string strResult;
    int32_t nRightEvaluations;
  };
  KeltorValuePtr lvError = CKVError::CreateF(m_pPool, "bad left");
  const Row arrRows[] = {
      {"true OR x", Bool(true), Bool(false), "true", 0},
      {"false OR 0", Bool(false), Int(0), "false", 1},
      // The result is a bool, never the right side's own value.
      {"0 OR 7", Int(0), Int(7), "true", 1},
      {"error OR x", lvError, Bool(true), ValueText(lvError.get()), 0},
  };
  for (const Row& row : arrRows) {
    SCOPED_TRACE(row.szCase);
    KeltorPtr<TSource> lvRight = Source("r", row.lvRight);
    KeltorPtr<CKVQueryExpr_Or> lvOr = Or(Source("l", row.lvLeft).get(), lvRight.get());
    LogCapture capture;
    EXPECT_EQ(ValueText(lvOr->Evaluate(m_lvSelf.get(), m_lvNames.get()).get()), row.strResult);
    EXPECT_EQ(lvRight->m_nEvaluations, row.nRightEvaluations);
  }
}

TEST_F(OrTest, FoldingKeepsTheResultABool) {
  KeltorPtr<TSource> lvBoolSide = Source("b"), lvIntSide = Source("n");
  lvBoolSide->m_lvAnalyzedType = KeltorPtr<CKVType>(m_pPool->GetRegisteredType<CKVBool>());
  lvIntSide->m_lvAnalyzedType = KeltorPtr<CKVType>(m_pPool->GetRegisteredType<CKVInt>());

  // false OR b => b, b OR false => b: the other side is a bool already.
  for (bool bFalseOnLeft : {true, false}) {
    KeltorPtr<CKVQueryExpr_Or> lvOr = bFalseOnLeft ? Or(Lit(Bool(false)).get(), lvBoolSide.get())
                                                   : Or(lvBoolSide.get(), Lit(Bool(false)).get());
    EXPECT_EQ(Optimize(lvOr.get()).get(), lvBoolSide.get());
  }
  // false OR n stays: n in its place would yield a number where the Or yields a bool.
  for (bool bFalseOnLeft : {true, false}) {
    KeltorPtr<CKVQueryExpr_Or> lvOr = bFalseOnLeft ? Or(Lit(Bool(false)).get(), lvIntSide.get())
                                                   : Or(lvIntSide.get(), Lit(Bool(false)).get());
    EXPECT_EQ(Optimize(lvOr.get()).get(), lvOr.get());
    EXPECT_EQ(bFalseOnLeft ? lvOr->GetRightExpr() : lvOr->GetLeftExpr(), lvIntSide.get());
  }
  KeltorPtr<CKVQueryExpr_Or> lvFalseOrFive = Or(Lit(Bool(false)).get(), Lit(Int(5)).get());
  KeltorPtr<CKVQueryExpr> lvKept = Optimize(lvFalseOrFive.get());
  EXPECT_EQ(ValueText(lvKept->Evaluate(m_lvSelf.get(), m_lvNames.get()).get()), "true");

  // A true on either side is a literal true where the Or was written, printing as written; the
  // other side is not looked at, even one that would fail.
  KeltorPtr<TSource> lvFailing = Source("broken", KeltorValuePtr(m_pPool->GetNotImplemented()));
  KeltorPtr<CKVQueryExpr_Or> lvAlwaysLeft = Or(Lit(Bool(true)).get(), lvIntSide.get());
  KeltorPtr<CKVQueryExpr_Or> lvAlwaysRight = Or(lvFailing.get(), Lit(Bool(true)).get());
  for (CKVQueryExpr_Or* lvOr : {lvAlwaysLeft.get(), lvAlwaysRight.get()}) {
    const std::string strWritten = Text(lvOr, EXPR_STRING_DEBUG);
    KeltorPtr<CKVQueryExpr> lvFolded = Optimize(lvOr);
    auto* lvLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(lvFolded);
    ASSERT_NE(lvLiteral, nullptr) << strWritten;
    EXPECT_EQ(lvLiteral->GetValue(), m_pPool->GetTrue());
    EXPECT_EQ(Text(lvLiteral, EXPR_STRING_DEBUG), strWritten);
    EXPECT_EQ(std::string(lvLiteral->GetLocationText().c_str()), "test.kmd(3:7)");
  }
}

// A literal that converts to no bool is the author's mistake, shown when the query runs: the
// optimisation logs it and leaves the node, instead of failing the module's optimisation.
TEST_F(OrTest, ALiteralThatIsNoBoolKeepsTheNode) {
  KeltorValuePtr lvPlain = m_pPool->CreateValue<TPlain>();
  for (bool bLeft : {true, false}) {
    KeltorPtr<CKVQueryExpr_Literal> lvOdd = Lit(lvPlain);
    KeltorPtr<TSource> lvOther = Source("x");
    KeltorPtr<CKVQueryExpr_Or> lvOr = bLeft ? Or(lvOdd.get(), lvOther.get()) : Or(lvOther.get(), lvOdd.get());
    LogCapture capture;
    EXPECT_EQ(Optimize(lvOr.get()).get(), lvOr.get());
    EXPECT_TRUE(capture.Contains("Optimized literal value " + std::string(lvPlain->ToSafeDebugCStr()) + " for " +
                                 (bLeft ? "left" : "right") + " side could not be converted to a bool in " +
                                 lvOr->ToSafeDebugCStr()))
        << (bLeft ? "left" : "right");
  }
}

TEST_F(OrTest, TextAndAnalysis) {
  KeltorPtr<CKVQueryExpr_Or> lvOr = Or(Or(Source("a").get(), Source("b").get()).get(), Source("c").get());
  for (int32_t eType : {EXPR_STRING_XML_SAFE, EXPR_STRING_PLAIN, EXPR_STRING_DEBUG})
    EXPECT_EQ(Text(lvOr.get(), eType), "a OR b OR c") << eType;
  KeltorValuePtr lvResult = lvOr->AnalyzeResult(m_lvSelf.get(), m_lvNames.get());
  auto* lvWrapper = KeltorPtrCast<CKVTypeWrapper>(lvResult);
  ASSERT_NE(lvWrapper, nullptr);
  EXPECT_EQ(lvWrapper->GetWrapped(), m_pPool->GetRegisteredType<CKVBool>());
}

}  // namespace
}  // namespace zt::test
