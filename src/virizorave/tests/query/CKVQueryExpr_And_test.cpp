// The And node: its right side runs only while its left side is true, evaluated once and live,
// and its folding never changes what the expression yields.
#include "virizorave/query/CKVQueryExpr_And.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/tests/query/QueryTestSupport.h"
#include "virizorave/values/CKVBool.h"

namespace zt::test {
namespace {

class AndTest : public QueryExprTest {
 protected:
  KeltorPtr<CKVQueryExpr_And> And(CKVQueryExpr* lvLeft, CKVQueryExpr* lvRight) {
    return CKVQueryExpr_And::Create(m_context, lvLeft, lvRight);
  }
  KeltorPtr<CKVQueryExpr_Literal> Lit(KeltorValuePtr lvValue) {
    return CKVQueryExpr_Literal::Create(m_context, lvValue.get(), nullptr);
  }
  std::vector<std::string> EventsSince(std::size_t nFirst) {
    return {m_lvTarget->m_vecEvents.begin() + static_cast<std::ptrdiff_t>(nFirst), m_lvTarget->m_vecEvents.end()};
  }
};

TEST_F(AndTest, ALiteralFalseOnTheLeftNeverStartsTheRight) {
  KeltorPtr<TSource> lvRight = Source("r", Bool(true));
  KeltorPtr<CKVQueryExpr_And> lvAnd = And(Lit(Bool(false)).get(), lvRight.get());
  ASSERT_TRUE(Start(lvAnd.get()));
  EXPECT_EQ(m_lvTarget->m_vecEvents, std::vector<std::string>{"set 0 false"});
  EXPECT_EQ(lvRight->GetNumLiveInstances(), 0);
  ASSERT_TRUE(Stop(lvAnd.get()));
  EXPECT_EQ(m_lvTarget->m_vecEvents.back(), "clear 0");
  EXPECT_EQ(lvRight->GetNumLiveInstances(), 0);
}

TEST_F(AndTest, LeftTrueToFalseStopsTheRightWhoseClearArrivesBeforeFalse) {
  KeltorPtr<TSource> lvLeft = Source("l", Bool(true)), lvRight = Source("r", Int(7));
  KeltorPtr<CKVQueryExpr_And> lvAnd = And(lvLeft.get(), lvRight.get());
  ASSERT_TRUE(Start(lvAnd.get()));
  // The output is the right side's bool, not its value.
  EXPECT_EQ(m_lvTarget->m_vecEvents, std::vector<std::string>{"set 0 true"});
  EXPECT_EQ(lvRight->GetNumLiveInstances(), 1);
  const std::size_t nBefore = m_lvTarget->m_vecEvents.size();
  lvLeft->Deliver(Bool(false));
  EXPECT_EQ(EventsSince(nBefore), (std::vector<std::string>{"clear 0", "set 0 false"}));
  EXPECT_EQ(lvRight->GetNumLiveInstances(), 0);
  EXPECT_EQ(m_lvInst->GetChildValue(1), nullptr);
  ASSERT_TRUE(Stop(lvAnd.get()));
  EXPECT_EQ(m_lvTarget->Output(), "(null)");
}

TEST_F(AndTest, LeftFalseToTrueClearsTheOutputUntilTheRightDelivers) {
  KeltorPtr<TSource> lvLeft = Source("l", Bool(false)), lvRight = Source("r");
  KeltorPtr<CKVQueryExpr_And> lvAnd = And(lvLeft.get(), lvRight.get());
  ASSERT_TRUE(Start(lvAnd.get()));
  EXPECT_EQ(m_lvTarget->Output(), "false");
  const std::size_t nBefore = m_lvTarget->m_vecEvents.size();
  lvLeft->Deliver(Bool(true));
  EXPECT_EQ(EventsSince(nBefore), std::vector<std::string>{"clear 0"});
  EXPECT_EQ(lvRight->GetNumLiveInstances(), 1);
  lvRight->Deliver(Bool(false));
  EXPECT_EQ(m_lvTarget->Output(), "false");
  lvRight->Deliver(Int(3));
  EXPECT_EQ(m_lvTarget->Output(), "true");
  // The right side withdrawing takes the output with it; the left side staying true keeps it running.
  lvRight->Withdraw();
  EXPECT_EQ(m_lvTarget->Output(), "(null)");
  EXPECT_EQ(lvRight->GetNumLiveInstances(), 1);

  // Stopping withdraws the left value, which stops the right side.
  ASSERT_TRUE(Stop(lvAnd.get()));
  EXPECT_EQ(lvLeft->GetNumLiveInstances() + lvRight->GetNumLiveInstances(), 0);
  EXPECT_EQ(lvAnd->GetNumLiveInstances(), 0);
}

TEST_F(AndTest, ALeftValueThatIsNoBoolCountsAsFalse) {
  KeltorValuePtr lvPlain = m_pPool->CreateValue<TPlain>();
  KeltorPtr<TSource> lvLeft = Source("l", lvPlain), lvRight = Source("r", Bool(true));
  KeltorPtr<CKVQueryExpr_And> lvAnd = And(lvLeft.get(), lvRight.get());
  LogCapture capture;
  ASSERT_TRUE(Start(lvAnd.get()));
  EXPECT_EQ(m_lvTarget->Output(), "false");
  EXPECT_EQ(lvRight->GetNumLiveInstances(), 0);
  EXPECT_TRUE(capture.Contains("Can't convert " + std::string(lvPlain->ToSafeDebugCStr()) + " to a bool in " +
                               m_lvInst->ToSafeDebugCStr()));
  ASSERT_TRUE(Stop(lvAnd.get()));
}

TEST_F(AndTest, EvaluationStopsAtTheFirstSideThatDecides) {
  struct Row {
    const char* szCase;
    KeltorValuePtr lvLeft, lvRight;
    std::string strResult;
    int32_t nRightEvaluations;
  };
  KeltorValuePtr lvError = CKVError::CreateF(m_pPool, "bad left");
  const Row arrRows[] = {
      {"false AND x", Bool(false), Bool(true), "false", 0},
      {"true AND 0", Bool(true), Int(0), "false", 1},
      {"1 AND 2", Int(1), Int(2), "true", 1},
      {"error AND x", lvError, Bool(true), ValueText(lvError.get()), 0},
  };
  for (const Row& row : arrRows) {
    SCOPED_TRACE(row.szCase);
    KeltorPtr<TSource> lvRight = Source("r", row.lvRight);
    KeltorPtr<CKVQueryExpr_And> lvAnd = And(Source("l", row.lvLeft).get(), lvRight.get());
    LogCapture capture;
    EXPECT_EQ(ValueText(lvAnd->Evaluate(m_lvSelf.get(), m_lvNames.get()).get()), row.strResult);
    EXPECT_EQ(lvRight->m_nEvaluations, row.nRightEvaluations);
  }
}

TEST_F(AndTest, FoldingKeepsTheResultABool) {
  KeltorPtr<CKVType> lvBoolType(m_pPool->GetRegisteredType<CKVBool>());
  KeltorPtr<CKVType> lvIntType(m_pPool->GetRegisteredType<CKVInt>());
  KeltorPtr<TSource> lvBoolSide = Source("b"), lvIntSide = Source("n");
  lvBoolSide->m_lvAnalyzedType = lvBoolType;
  lvIntSide->m_lvAnalyzedType = lvIntType;

  // true AND b => b, b AND true => b: the other side is a bool already.
  for (bool bTrueOnLeft : {true, false}) {
    KeltorPtr<CKVQueryExpr_And> lvAnd = bTrueOnLeft ? And(Lit(Bool(true)).get(), lvBoolSide.get())
                                                    : And(lvBoolSide.get(), Lit(Bool(true)).get());
    EXPECT_EQ(lvAnd->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get()).get(), lvBoolSide.get());
  }
  // true AND n stays: n in its place would yield a number where the And yields a bool.
  for (bool bTrueOnLeft : {true, false}) {
    KeltorPtr<CKVQueryExpr_And> lvAnd = bTrueOnLeft ? And(Lit(Bool(true)).get(), lvIntSide.get())
                                                    : And(lvIntSide.get(), Lit(Bool(true)).get());
    EXPECT_EQ(lvAnd->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get()).get(), lvAnd.get());
    EXPECT_EQ(bTrueOnLeft ? lvAnd->GetRightExpr() : lvAnd->GetLeftExpr(), lvIntSide.get());
  }
  KeltorPtr<CKVQueryExpr_And> lvTrueAndFive = And(Lit(Bool(true)).get(), Lit(Int(5)).get());
  KeltorPtr<CKVQueryExpr> lvKept = lvTrueAndFive->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get());
  EXPECT_EQ(ValueText(lvKept->Evaluate(m_lvSelf.get(), m_lvNames.get()).get()), "true");

  // A false on either side is a literal false where the And was written, printing as written.
  KeltorPtr<CKVQueryExpr_And> lvNeverLeft = And(Lit(Bool(false)).get(), lvIntSide.get());
  KeltorPtr<CKVQueryExpr_And> lvNeverRight = And(lvIntSide.get(), Lit(Bool(false)).get());
  for (CKVQueryExpr_And* lvAnd : {lvNeverLeft.get(), lvNeverRight.get()}) {
    const std::string strWritten = Text(lvAnd, EXPR_STRING_DEBUG);
    KeltorPtr<CKVQueryExpr> lvFolded = lvAnd->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get());
    auto* lvLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(lvFolded);
    ASSERT_NE(lvLiteral, nullptr) << strWritten;
    EXPECT_EQ(lvLiteral->GetValue(), m_pPool->GetFalse());
    EXPECT_EQ(Text(lvLiteral, EXPR_STRING_DEBUG), strWritten);
    EXPECT_EQ(std::string(lvLiteral->GetLocationText().c_str()), "test.kmd(3:7)");
  }
}

// A literal that converts to no bool is the author's mistake, shown when the query runs: the
// optimisation logs it and leaves the node, instead of failing the module's optimisation.
TEST_F(AndTest, ALiteralThatIsNoBoolKeepsTheNode) {
  KeltorValuePtr lvPlain = m_pPool->CreateValue<TPlain>();
  for (bool bLeft : {true, false}) {
    KeltorPtr<CKVQueryExpr_Literal> lvOdd = Lit(lvPlain);
    KeltorPtr<TSource> lvOther = Source("x");
    KeltorPtr<CKVQueryExpr_And> lvAnd = bLeft ? And(lvOdd.get(), lvOther.get()) : And(lvOther.get(), lvOdd.get());
    LogCapture capture;
    EXPECT_EQ(lvAnd->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get()).get(), lvAnd.get());
    EXPECT_TRUE(capture.Contains("Optimized literal value " + std::string(lvPlain->ToSafeDebugCStr()) + " for " +
                                 (bLeft ? "left" : "right") + " side could not be converted to a bool in " +
                                 lvAnd->ToSafeDebugCStr()))
        << (bLeft ? "left" : "right");
  }
}

TEST_F(AndTest, TextAndAnalysis) {
  KeltorPtr<CKVQueryExpr_And> lvAnd = And(Source("a").get(), Source("b").get());
  for (int32_t eType : {EXPR_STRING_XML_SAFE, EXPR_STRING_PLAIN, EXPR_STRING_DEBUG})
    EXPECT_EQ(Text(lvAnd.get(), eType), "a AND b") << eType;
  KeltorValuePtr lvResult = lvAnd->AnalyzeResult(m_lvSelf.get(), m_lvNames.get());
  auto* lvWrapper = KeltorPtrCast<CKVTypeWrapper>(lvResult);
  ASSERT_NE(lvWrapper, nullptr);
  EXPECT_EQ(lvWrapper->GetWrapped(), m_pPool->GetRegisteredType<CKVBool>());
}

}  // namespace
}  // namespace zt::test
