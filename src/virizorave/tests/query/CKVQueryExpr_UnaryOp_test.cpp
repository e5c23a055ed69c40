// The prefix-operator records and the UnaryOp node: evaluation, folding, text forms, and the live
// instance that applies the operator again as its operand changes.
#include "virizorave/query/CKVQueryExpr_UnaryOp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/query/CQueryToken.h"
#include "virizorave/tests/query/QueryTestSupport.h"

namespace zt::test {
namespace {

class UnaryOpTest : public QueryExprTest {
 protected:
  KeltorPtr<CKVQueryExpr_UnaryOp> Not(CKVQueryExpr* lvChild) {
    return CKVQueryExpr_UnaryOp::Create(m_context, CQueryUnaryOp::LogicalNot(), lvChild);
  }
  KeltorPtr<CKVQueryExpr_UnaryOp> Neg(CKVQueryExpr* lvChild) {
    return CKVQueryExpr_UnaryOp::Create(m_context, CQueryUnaryOp::Negation(), lvChild);
  }
  KeltorPtr<CKVQueryExpr_Literal> Lit(KeltorValuePtr lvValue) {
    return CKVQueryExpr_Literal::Create(m_context, lvValue.get(), nullptr);
  }
  KeltorPtr<CKVQueryExpr> Optimize(CKVQueryExpr* lvExpr) {
    return lvExpr->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get());
  }
  std::string Label(CKVQueryExpr* lvExpr) {
    CZTString str;
    EXPECT_TRUE(lvExpr->GetTreeLabel(str));
    return str.c_str();
  }
  std::vector<std::string> EventsSince(std::size_t nFirst) {
    return {m_lvTarget->m_vecEvents.begin() + static_cast<std::ptrdiff_t>(nFirst), m_lvTarget->m_vecEvents.end()};
  }
};

TEST_F(UnaryOpTest, TokenKindsPickTheRecords) {
  const CQueryUnaryOp* pNot = CQueryUnaryOp::ForTokenType(CQueryToken::TOKEN_TYPE_NOT);
  const CQueryUnaryOp* pNeg = CQueryUnaryOp::ForTokenType(CQueryToken::TOKEN_TYPE_MINUS);
  ASSERT_NE(pNot, nullptr);
  ASSERT_NE(pNeg, nullptr);
  EXPECT_EQ(pNot->GetSymbol(), "!");
  EXPECT_EQ(pNot->GetWord(), "!");
  EXPECT_EQ(pNeg->GetSymbol(), "-");
  EXPECT_EQ(pNeg->GetWord(), "-");
  for (int32_t eToken : {CQueryToken::TOKEN_TYPE_PLUS, CQueryToken::TOKEN_TYPE_AND, CQueryToken::TOKEN_TYPE_EQUAL})
    EXPECT_EQ(CQueryUnaryOp::ForTokenType(eToken), nullptr) << eToken;
  EXPECT_EQ(CQueryUnaryOp().Apply(Int(1).get()), nullptr);
  EXPECT_EQ(CQueryUnaryOp::LogicalNot().Apply(nullptr), nullptr);
}

// The word stands in the stored and debug forms, the symbol in the plain form; a record built
// without a word uses its symbol everywhere.
TEST_F(UnaryOpTest, TheWordIsWrittenInStoredAndDebugText) {
  const CQueryUnaryOp objWithWord(nullptr, "~", "NEG ");
  KeltorPtr<CKVQueryExpr_UnaryOp> lvWithWord = CKVQueryExpr_UnaryOp::Create(m_context, objWithWord, Source("x").get());
  EXPECT_EQ(Text(lvWithWord.get(), EXPR_STRING_XML_SAFE), "NEG x");
  EXPECT_EQ(Text(lvWithWord.get(), EXPR_STRING_PLAIN), "~x");
  EXPECT_EQ(Text(lvWithWord.get(), EXPR_STRING_DEBUG), "NEG x");
  KeltorPtr<CKVQueryExpr_UnaryOp> lvNot = Not(Source("x").get());
  for (int32_t eType : {EXPR_STRING_XML_SAFE, EXPR_STRING_PLAIN, EXPR_STRING_DEBUG})
    EXPECT_EQ(Text(lvNot.get(), eType), "!x") << eType;
  EXPECT_EQ(Label(lvNot.get()), "unary(!)");
  EXPECT_EQ(Label(Neg(Source("x").get()).get()), "unary(-)");
  EXPECT_EQ(lvNot->AnalyzeResult(m_lvSelf.get(), m_lvNames.get()).get(), m_pPool->GetUnknownTypeWrapper());
}

TEST_F(UnaryOpTest, NotAnswersWithThePoolsSharedValues) {
  struct Row {
    const char* szCase;
    KeltorValuePtr lvOperand;
    CKeltorValue* lvExpected;
  };
  const Row arrRows[] = {
      {"!true", Bool(true), m_pPool->GetFalse()},
      {"!false", Bool(false), m_pPool->GetTrue()},
      {"!0", Int(0), m_pPool->GetTrue()},
      {"!7", Int(7), m_pPool->GetFalse()},
      {"!plain", m_pPool->CreateValue<TPlain>(), m_pPool->GetNotImplemented()},
  };
  for (const Row& row : arrRows) {
    SCOPED_TRACE(row.szCase);
    EXPECT_EQ(CQueryUnaryOp::LogicalNot().Apply(row.lvOperand.get()).get(), row.lvExpected);
    KeltorPtr<CKVQueryExpr_UnaryOp> lvNot = Not(Source("x", row.lvOperand).get());
    EXPECT_EQ(lvNot->Evaluate(m_lvSelf.get(), m_lvNames.get()).get(), row.lvExpected);
  }
}

TEST_F(UnaryOpTest, NegationOfAValueWithoutArithmeticIsNullWithOneLine) {
  EXPECT_EQ(ValueText(CQueryUnaryOp::Negation().Apply(Int(5).get()).get()), "-5");
  KeltorValuePtr lvPlain = m_pPool->CreateValue<TPlain>();
  LogCapture capture;
  EXPECT_EQ(CQueryUnaryOp::Negation().Apply(lvPlain.get()), nullptr);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Arithmetic interface is not implemented by " +
                                                      std::string(lvPlain->ToSafeDebugCStr())});
}

TEST_F(UnaryOpTest, EvaluationHandsBackAFailingOperandUnchanged) {
  KeltorValuePtr lvError = CKVError::CreateF(m_pPool, "bad operand");
  KeltorPtr<CKVQueryExpr_UnaryOp> lvNeg = Neg(Source("x", lvError).get());
  LogCapture capture;
  EXPECT_EQ(lvNeg->Evaluate(m_lvSelf.get(), m_lvNames.get()).get(), lvError.get());
  EXPECT_EQ(capture.Count("ERROR IN " + std::string(lvNeg->ToSafeDebugCStr()) + " (kvChildValue): " +
                          ValueText(lvError.get())),
            1u);
}

TEST_F(UnaryOpTest, ALiteralOperandFoldsToALiteralThatPrintsAsWritten) {
  struct Row {
    KeltorPtr<CKVQueryExpr_UnaryOp> lvExpr;
    std::string strText, strValue;
  };
  const Row arrRows[] = {
      {Neg(Lit(Int(5)).get()), "-5", "-5"},
      {Not(Lit(Bool(true)).get()), "!true", "false"},
  };
  for (const Row& row : arrRows) {
    SCOPED_TRACE(row.strText);
    KeltorPtr<CKVQueryExpr> lvFolded = Optimize(row.lvExpr.get());
    auto* lvLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(lvFolded);
    ASSERT_NE(lvLiteral, nullptr);
    EXPECT_EQ(ValueText(lvLiteral->GetValue()), row.strValue);
    EXPECT_EQ(Text(lvLiteral, EXPR_STRING_DEBUG), row.strText);
    EXPECT_EQ(lvLiteral->GetFoldedExpr(), row.lvExpr.get());
  }
  // An operand that is not constant stays, and the node with it.
  KeltorPtr<CKVQueryExpr_UnaryOp> lvLive = Not(Source("x").get());
  EXPECT_EQ(Optimize(lvLive.get()).get(), lvLive.get());
}

// Computed live, !plain reports where the author sees it; failing the optimisation would lose the
// whole module's.
TEST_F(UnaryOpTest, AFoldThatFailsKeepsTheNodeAndLogs) {
  KeltorValuePtr lvPlain = m_pPool->CreateValue<TPlain>();
  KeltorPtr<CKVQueryExpr_UnaryOp> lvNot = Not(Lit(lvPlain).get());
  LogCapture capture;
  EXPECT_EQ(Optimize(lvNot.get()).get(), lvNot.get());
  EXPECT_TRUE(capture.Contains("ERROR IN " + std::string(lvNot->ToSafeDebugCStr()) + " (kvValue): " +
                               ValueText(m_pPool->GetNotImplemented())));
}

TEST_F(UnaryOpTest, LiveNotReportsAnOperandWithoutABoolAndClearsTheOutput) {
  KeltorValuePtr lvPlain = m_pPool->CreateValue<TPlain>();
  KeltorPtr<TSource> lvOperand = Source("x", Bool(true));
  KeltorPtr<CKVQueryExpr_UnaryOp> lvNot = Not(lvOperand.get());
  ASSERT_TRUE(Start(lvNot.get()));
  // The shared false itself reaches the target.
  EXPECT_EQ(m_lvTarget->GetQueryTargetValueImpl(0), m_pPool->GetFalse());

  const std::string strMessage = "! is not implemented for " + std::string(lvPlain->ToSafeDebugCStr());
  {
    LogCapture capture;
    const std::size_t nBefore = m_lvTarget->m_vecEvents.size();
    lvOperand->Deliver(lvPlain);
    EXPECT_EQ(EventsSince(nBefore), std::vector<std::string>{"clear 0"});
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{strMessage, "   at test.kmd(3:7):", "     !x"}));
    ASSERT_NE(m_lvInst->GetLastOutputError(), nullptr);
    EXPECT_EQ(std::string(m_lvInst->GetLastOutputError()->GetMessage()->GetChars()), strMessage);
  }
  // A value with a bool brings the output back and forgets the error.
  lvOperand->Deliver(Int(0));
  EXPECT_EQ(m_lvTarget->GetQueryTargetValueImpl(0), m_pPool->GetTrue());
  EXPECT_EQ(m_lvInst->GetLastOutputError(), nullptr);

  ASSERT_TRUE(Stop(lvNot.get()));
  EXPECT_EQ(m_lvTarget->Output(), "(null)");
  EXPECT_EQ(lvOperand->GetNumLiveInstances(), 0);
}

TEST_F(UnaryOpTest, AnEqualOperandValueDeliversNothing) {
  KeltorPtr<TSource> lvOperand = Source("x", Int(3));
  KeltorPtr<CKVQueryExpr_UnaryOp> lvNeg = Neg(lvOperand.get());
  ASSERT_TRUE(Start(lvNeg.get()));
  EXPECT_EQ(m_lvTarget->m_vecEvents, std::vector<std::string>{"set 0 -3"});
  lvOperand->Deliver(CKVInt::Create(m_pPool, 3));
  EXPECT_EQ(m_lvTarget->m_vecEvents, std::vector<std::string>{"set 0 -3"});
  lvOperand->Deliver(Int(4));
  EXPECT_EQ(m_lvTarget->m_vecEvents.back(), "set 0 -4");
  // A withdrawn operand takes the output with it.
  lvOperand->Withdraw();
  EXPECT_EQ(m_lvTarget->m_vecEvents.back(), "clear 0");
  EXPECT_EQ(m_lvInst->GetChildValue(0), nullptr);
  ASSERT_TRUE(Stop(lvNeg.get()));
}

// A target must not go on showing -3 for an operand that is no longer 3.
TEST_F(UnaryOpTest, ANullResultClearsTheOutputInsteadOfKeepingAStaleOne) {
  KeltorPtr<TSource> lvOperand = Source("x", Int(3));
  KeltorPtr<CKVQueryExpr_UnaryOp> lvNeg = Neg(lvOperand.get());
  ASSERT_TRUE(Start(lvNeg.get()));
  KeltorValuePtr lvPlain = m_pPool->CreateValue<TPlain>();
  LogCapture capture;
  EXPECT_FALSE(m_lvInst->SetChildValue(0, lvPlain.get()));
  EXPECT_EQ(m_lvTarget->Output(), "(null)");
  EXPECT_TRUE(capture.Contains("kvResult is NULL in " + std::string(m_lvInst->ToSafeDebugCStr())));
  ASSERT_TRUE(Stop(lvNeg.get()));
}

TEST_F(UnaryOpTest, OnlyChildIndexZeroExists) {
  KeltorPtr<CKVQueryExpr_UnaryOp> lvNot = Not(Source("x", Bool(true)).get());
  ASSERT_TRUE(Start(lvNot.get()));
  LogCapture capture;
  EXPECT_EQ(m_lvInst->GetChildValue(1), nullptr);
  EXPECT_FALSE(m_lvInst->SetChildValue(1, Bool(true).get()));
  EXPECT_FALSE(m_lvInst->ClearChildValue(-1));
  EXPECT_EQ(capture.Count("nChildIndex == 0 is false in " + std::string(m_lvInst->ToSafeDebugCStr())), 3u);
  EXPECT_EQ(m_lvTarget->Output(), "false");
  ASSERT_TRUE(Stop(lvNot.get()));
}

}  // namespace
}  // namespace zt::test
