// The binary-operator records and the BinaryOp node: evaluation, folding, text forms, and the live
// instance that applies the operator again as its operands change.
#include "virizorave/query/CKVQueryExpr_BinaryOp.h"

#include <gtest/gtest.h>

#include <string>

#include "virizorave/objects/CKVPropList.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/query/CKVQueryExpr_And.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/query/CQueryToken.h"
#include "virizorave/tests/query/QueryTestSupport.h"

namespace zt::test {
namespace {

class BinaryOpTest : public QueryExprTest {
 protected:
  KeltorPtr<CKVQueryExpr_BinaryOp> Op(int32_t eToken, CKVQueryExpr* lvLeft, CKVQueryExpr* lvRight) {
    const CQueryBinaryOperator* pOperator = CQueryBinaryOperator::ForTokenType(eToken);
    EXPECT_NE(pOperator, nullptr);
    return CKVQueryExpr_BinaryOp::Create(m_context, *pOperator, lvLeft, lvRight);
  }
  KeltorPtr<CKVQueryExpr_Literal> Lit(KeltorValuePtr lvValue) {
    return CKVQueryExpr_Literal::Create(m_context, lvValue.get(), nullptr);
  }
};

TEST_F(BinaryOpTest, TokenKindsPickTheRecordsWithTheirSymbolsAndWords) {
  struct Row {
    int32_t eToken;
    const char* szSymbol;
    const char* szWord;
  };
  const Row arrRows[] = {
      {CQueryToken::TOKEN_TYPE_EQUAL, "==", "=="}, {CQueryToken::TOKEN_TYPE_NOT_EQUAL, "!=", "!="},
      {CQueryToken::TOKEN_TYPE_LT, "<", "LT"},     {CQueryToken::TOKEN_TYPE_LTE, "<=", "LTE"},
      {CQueryToken::TOKEN_TYPE_GT, ">", "GT"},     {CQueryToken::TOKEN_TYPE_GTE, ">=", "GTE"},
      {CQueryToken::TOKEN_TYPE_PLUS, "+", "+"},    {CQueryToken::TOKEN_TYPE_MINUS, "-", "-"},
      {CQueryToken::TOKEN_TYPE_MULTIPLY, "*", "*"}, {CQueryToken::TOKEN_TYPE_DIVIDE, "/", "/"},
      {CQueryToken::TOKEN_TYPE_MODULUS, "%", "%"},
  };
  for (const Row& row : arrRows) {
    SCOPED_TRACE(row.szSymbol);
    const CQueryBinaryOperator* pOperator = CQueryBinaryOperator::ForTokenType(row.eToken);
    ASSERT_NE(pOperator, nullptr);
    EXPECT_EQ(pOperator->GetSymbol(), row.szSymbol);
    EXPECT_EQ(pOperator->GetWord(), row.szWord);
  }
  for (int32_t eToken : {CQueryToken::TOKEN_TYPE_AND, CQueryToken::TOKEN_TYPE_OR, CQueryToken::TOKEN_TYPE_NOT})
    EXPECT_EQ(CQueryBinaryOperator::ForTokenType(eToken), nullptr) << eToken;
  EXPECT_EQ(CQueryBinaryOperator(nullptr, "#", "").GetWord(), "#");
  EXPECT_EQ(CQueryBinaryOperator().Apply(m_pPool, Int(1).get(), Int(1).get()), nullptr);
}

TEST_F(BinaryOpTest, EvaluatesTheOperatorOnBothOperands) {
  struct Row {
    int32_t eToken;
    int32_t nLeft, nRight;
    std::string strResult;
  };
  const Row arrRows[] = {
      {CQueryToken::TOKEN_TYPE_EQUAL, 1, 1, "true"},   {CQueryToken::TOKEN_TYPE_NOT_EQUAL, 1, 1, "false"},
      {CQueryToken::TOKEN_TYPE_LT, 7, 9, "true"},      {CQueryToken::TOKEN_TYPE_GTE, 7, 9, "false"},
      {CQueryToken::TOKEN_TYPE_MULTIPLY, 2, 3, "6"},   {CQueryToken::TOKEN_TYPE_MINUS, 2, 3, "-1"},
      {CQueryToken::TOKEN_TYPE_MODULUS, 7, 4, "3"},
  };
  for (const Row& row : arrRows) {
    KeltorPtr<CKVQueryExpr_BinaryOp> lvOp = Op(row.eToken, Lit(Int(row.nLeft)).get(), Lit(Int(row.nRight)).get());
    SCOPED_TRACE(Text(lvOp.get(), EXPR_STRING_PLAIN));
    KeltorValuePtr lvResult = lvOp->Evaluate(m_lvSelf.get(), m_lvNames.get());
    // True and false are the pool's shared values, which ValueText recognises by address.
    EXPECT_EQ(ValueText(lvResult.get()), row.strResult);
  }

  // A failing left operand comes back as it is, and the right one is not evaluated.
  KeltorPtr<TSource> lvFailing = Source("broken", KeltorValuePtr(m_pPool->GetNotImplemented()));
  KeltorPtr<TSource> lvRight = Source("r", Int(1));
  LogCapture capture;
  KeltorPtr<CKVQueryExpr_BinaryOp> lvOp = Op(CQueryToken::TOKEN_TYPE_PLUS, lvFailing.get(), lvRight.get());
  EXPECT_EQ(lvOp->Evaluate(m_lvSelf.get(), m_lvNames.get()).get(), m_pPool->GetNotImplemented());
  EXPECT_EQ(lvRight->m_nEvaluations, 0);
  ASSERT_EQ(capture.Records().size(), 1u);
  EXPECT_EQ(capture.Records()[0].strText.rfind("ERROR IN [QueryExpr_BinaryOp at ", 0), 0u) << capture.Texts()[0];
}

TEST_F(BinaryOpTest, ComparisonsWriteTheirSymbolOnlyInThePlainForm) {
  KeltorPtr<CKVQueryExpr_BinaryOp> lvLess = Op(CQueryToken::TOKEN_TYPE_LT, Source("a").get(), Source("b").get());
  EXPECT_EQ(Text(lvLess.get(), EXPR_STRING_PLAIN), "a < b");
  EXPECT_EQ(Text(lvLess.get(), EXPR_STRING_XML_SAFE), "a LT b");
  EXPECT_EQ(Text(lvLess.get(), EXPR_STRING_DEBUG), "a LT b");
  CZTString strLabel;
  ASSERT_TRUE(lvLess->GetTreeLabel(strLabel));
  EXPECT_EQ(std::string(strLabel.c_str()), "binary(<)");
}

TEST_F(BinaryOpTest, ParenthesesStayInEveryFormButNotInTheRawText) {
  KeltorPtr<CKVQueryExpr_BinaryOp> lvSum = Op(CQueryToken::TOKEN_TYPE_GT, Source("a").get(), Source("b").get());
  lvSum->SetParenthesized(true);
  KeltorPtr<CKVQueryExpr_And> lvAnd = CKVQueryExpr_And::Create(m_context, lvSum.get(), Source("c").get());
  EXPECT_EQ(Text(lvAnd.get(), EXPR_STRING_XML_SAFE), "(a GT b) AND c");
  EXPECT_EQ(Text(lvAnd.get(), EXPR_STRING_PLAIN), "(a > b) AND c");
  EXPECT_EQ(Text(lvAnd.get(), EXPR_STRING_DEBUG), "(a GT b) AND c");
  CZTString strRaw;
  ASSERT_TRUE(lvSum->ToRawExprString(strRaw, EXPR_STRING_PLAIN));
  EXPECT_EQ(std::string(strRaw.c_str()), "a > b");
}

TEST_F(BinaryOpTest, TwoLiteralsFoldToALiteralThatPrintsAsWritten) {
  KeltorPtr<CKVQueryExpr_BinaryOp> lvProduct =
      Op(CQueryToken::TOKEN_TYPE_MULTIPLY, Lit(Int(2)).get(), Lit(Int(3)).get());
  KeltorPtr<CKVQueryExpr> lvFolded = lvProduct->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get());
  auto* lvLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(lvFolded);
  ASSERT_NE(lvLiteral, nullptr);
  EXPECT_EQ(ValueText(lvLiteral->GetValue()), "6");
  for (int32_t eType : {EXPR_STRING_XML_SAFE, EXPR_STRING_PLAIN, EXPR_STRING_DEBUG})
    EXPECT_EQ(Text(lvLiteral, eType), "2 * 3") << eType;
  EXPECT_EQ(std::string(lvLiteral->GetLocationText().c_str()), "test.kmd(3:7)");

  // One operand that is not a literal: the node stays, its operands optimised in place.
  KeltorPtr<TSource> lvX = Source("x");
  KeltorPtr<CKVQueryExpr_BinaryOp> lvScaled =
      Op(CQueryToken::TOKEN_TYPE_MULTIPLY, lvX.get(), Op(CQueryToken::TOKEN_TYPE_PLUS, Lit(Int(1)).get(),
                                                          Lit(Int(1)).get()).get());
  EXPECT_EQ(lvScaled->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get()).get(), lvScaled.get());
  EXPECT_EQ(lvScaled->GetLeftChildExpr(), lvX.get());
  auto* lvRightLiteral = KeltorCast<CKVQueryExpr_Literal>(lvScaled->GetRightChildExpr());
  ASSERT_NE(lvRightLiteral, nullptr);
  EXPECT_EQ(ValueText(lvRightLiteral->GetValue()), "2");
  EXPECT_EQ(Text(lvScaled.get(), EXPR_STRING_PLAIN), "x * 1 + 1");
}

// A constant part that cannot be computed keeps its node: the failure shows where the query runs,
// and the optimisation of everything else goes on.
TEST_F(BinaryOpTest, AFoldThatFailsKeepsTheNodeAndLogs) {
  KeltorPtr<CKVQueryExpr_BinaryOp> lvQuotient =
      Op(CQueryToken::TOKEN_TYPE_DIVIDE, Lit(Int(1)).get(), Lit(Int(0)).get());
  LogCapture capture;
  EXPECT_EQ(lvQuotient->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get()).get(), lvQuotient.get());
  const std::string strError = "ERROR IN " + std::string(lvQuotient->ToSafeDebugCStr()) + " (kvResult): ";
  bool bLogged = false;
  for (const LogRecord& rRecord : capture.Records())
    bLogged |= rRecord.strSource == "Keltor Verification" && rRecord.strText.rfind(strError, 0) == 0;
  EXPECT_TRUE(bLogged);
  EXPECT_TRUE(KeltorIsFailure(lvQuotient->Evaluate(m_lvSelf.get(), m_lvNames.get())));
}

TEST_F(BinaryOpTest, LiveOutputNeedsBothOperandsAndFollowsTheirChanges) {
  KeltorPtr<TSource> lvLeft = Source("a"), lvRight = Source("b");
  KeltorPtr<CKVQueryExpr_BinaryOp> lvSum = Op(CQueryToken::TOKEN_TYPE_PLUS, lvLeft.get(), lvRight.get());
  ASSERT_TRUE(Start(lvSum.get()));
  EXPECT_EQ(lvSum->GetNumLiveInstances(), 1);
  lvLeft->Deliver(Int(2));
  EXPECT_TRUE(m_lvTarget->m_vecEvents.empty()) << "no output until both operands delivered";
  lvRight->Deliver(Int(3));
  EXPECT_EQ(m_lvTarget->Output(), "5");
  const std::size_t nWrites = m_lvTarget->m_vecEvents.size();
  lvRight->Deliver(Int(3));
  EXPECT_EQ(m_lvTarget->m_vecEvents.size(), nWrites) << "an equal value writes nothing";
  lvRight->Withdraw();
  EXPECT_EQ(m_lvTarget->Output(), "(null)");
  lvRight->Deliver(Int(4));
  EXPECT_EQ(m_lvTarget->Output(), "6");
  EXPECT_EQ(m_lvInst->GetChildValue(0), lvLeft->m_lvValue.get());

  ASSERT_TRUE(Stop(lvSum.get()));
  EXPECT_EQ(m_lvTarget->Output(), "(null)");
  EXPECT_EQ(m_lvInst, nullptr);
  EXPECT_EQ(lvSum->GetNumLiveInstances(), 0);
  EXPECT_EQ(lvLeft->GetNumLiveInstances() + lvRight->GetNumLiveInstances(), 0);
}

TEST_F(BinaryOpTest, AnOperatorNotImplementedForTheOperandsClearsTheOutputAndReportsIt) {
  KeltorPtr<TSource> lvLeft = Source("a", Int(1)), lvRight = Source("b", Int(1));
  KeltorPtr<CKVQueryExpr_BinaryOp> lvSum = Op(CQueryToken::TOKEN_TYPE_PLUS, lvLeft.get(), lvRight.get());
  ASSERT_TRUE(Start(lvSum.get()));
  EXPECT_EQ(m_lvTarget->Output(), "2");

  KeltorValuePtr lvPlain = m_pPool->CreateValue<TPlain>();
  {
    LogCapture capture;
    lvRight->Deliver(lvPlain);
    EXPECT_EQ(m_lvTarget->m_vecEvents.back(), "clear 0");
    const std::string strMessage = "+ is not implemented for " + std::string(CKeltorValue::SafeToDebugString(
                                       lvLeft->m_lvValue.get()).c_str()) + " and " +
                                   CKeltorValue::SafeToDebugString(lvPlain.get()).c_str();
    const std::vector<LogRecord> vecRecords = capture.Records();
    ASSERT_EQ(vecRecords.size(), 3u);
    EXPECT_EQ(vecRecords[0].strText, strMessage);
    EXPECT_EQ(vecRecords[1].strText, "   at test.kmd(3:7):");
    EXPECT_EQ(vecRecords[2].strText, "     a + b");
    EXPECT_EQ(vecRecords[0].strSource, "Virizorave");
    ASSERT_NE(m_lvInst->GetLastOutputError(), nullptr);
    EXPECT_EQ(std::string(m_lvInst->GetLastOutputError()->GetMessage()->GetChars()), strMessage);
  }
  // The author's fix arrives: the value is back and the error forgotten.
  lvRight->Deliver(Int(5));
  EXPECT_EQ(m_lvTarget->Output(), "6");
  EXPECT_EQ(m_lvInst->GetLastOutputError(), nullptr);

  // The null value is one still on its way: the output goes without a report.
  {
    LogCapture capture;
    lvRight->Deliver(KeltorValuePtr(m_pPool->GetNull()));
    EXPECT_EQ(m_lvTarget->Output(), "(null)");
    EXPECT_TRUE(capture.Records().empty());
  }
  ASSERT_TRUE(Stop(lvSum.get()));
}

TEST_F(BinaryOpTest, AnErrorValueFromTheOperatorIsTheOutput) {
  KeltorValuePtr lvSeven = TInt::Make(m_pPool, 7), lvZero = TInt::Make(m_pPool, 0);
  KeltorPtr<CKVQueryExpr_BinaryOp> lvQuotient =
      Op(CQueryToken::TOKEN_TYPE_DIVIDE, Source("a", lvSeven).get(), Source("b", lvZero).get());
  ASSERT_TRUE(Start(lvQuotient.get()));
  CKeltorValue* lvOutput = m_lvTarget->GetQueryTargetValueImpl(0);
  ASSERT_NE(KeltorCast<CKVError>(lvOutput), nullptr);
  EXPECT_EQ(std::string(KeltorCast<CKVError>(lvOutput)->GetMessage()->GetChars()), "Division by zero.");
  ASSERT_TRUE(Stop(lvQuotient.get()));
}

// A right operand that cannot start must not leave the left one writing into an instance its
// owner drops.
TEST_F(BinaryOpTest, ARightOperandThatFailsToStartStopsTheLeftOne) {
  KeltorPtr<TSource> lvLeft = Source("a", Int(1)), lvRight = Source("b");
  lvRight->m_bFailStart = true;
  KeltorPtr<CKVQueryExpr_BinaryOp> lvSum = Op(CQueryToken::TOKEN_TYPE_PLUS, lvLeft.get(), lvRight.get());
  LogCapture capture;
  EXPECT_FALSE(Start(lvSum.get()));
  EXPECT_EQ(m_lvInst, nullptr);
  EXPECT_EQ(lvSum->GetNumLiveInstances(), 0);
  EXPECT_EQ(lvLeft->GetNumLiveInstances(), 0);
  EXPECT_TRUE(lvLeft->m_vecRunning.empty());
  bool bLogged = false;
  for (const std::string& str : capture.Texts())
    bLogged |= str.rfind("Failed to start updating output value of right child expression [testSource at ", 0) == 0;
  EXPECT_TRUE(bLogged);
}

TEST_F(BinaryOpTest, AnEqualityWithAPropertyOfTheVariableBecomesANamePair) {
  KeltorPtr<CKVString> lvX = m_pPool->GetString("x");
  KeltorPtr<CKVQueryExpr_Literal> lvThree = Lit(Int(3));
  KeltorPtr<TShapeNode> lvY = TShapeNode::Variable(m_pPool, "y");
  KeltorPtr<CKVQueryExpr_BinaryOp> lvCondition = CKVQueryExpr_BinaryOp::Create(
      m_context, CQueryBinaryOperator::Equality(), lvThree.get(), TShapeNode::PropRef(m_pPool, "x", "a").get());
  KeltorPtr<CKVQueryExpr_BinaryOp> lvSecond = Op(CQueryToken::TOKEN_TYPE_EQUAL,
                                                 TShapeNode::PropRef(m_pPool, "x", "b").get(), lvY.get());
  KeltorPtr<CKVQueryExpr_And> lvBoth = CKVQueryExpr_And::Create(m_context, lvCondition.get(), lvSecond.get());

  KeltorValuePtr lvPairs = CKVPropList::Create(m_pPool, nullptr);
  ASSERT_TRUE(lvBoth->ParseExprIntoNameExprPairs(lvX.get(), lvBoth.get(), lvPairs.get()));
  EXPECT_EQ(keltor::GetPropValue(lvPairs.get(), m_pPool->GetString("a").get()).get(), lvThree.get());
  EXPECT_EQ(keltor::GetPropValue(lvPairs.get(), m_pPool->GetString("b").get()).get(), lvY.get());

  struct Row {
    const char* szCase;
    KeltorPtr<CKVQueryExpr> lvExpr;
  } arrRows[] = {
      {"x.a == x.a", Op(CQueryToken::TOKEN_TYPE_EQUAL, TShapeNode::PropRef(m_pPool, "x", "a").get(),
                        TShapeNode::PropRef(m_pPool, "x", "a").get())},
      {"x.a < 3", Op(CQueryToken::TOKEN_TYPE_LT, TShapeNode::PropRef(m_pPool, "x", "a").get(), lvThree.get())},
      {"3 == y.a", Op(CQueryToken::TOKEN_TYPE_EQUAL, lvThree.get(), TShapeNode::PropRef(m_pPool, "y", "a").get())},
  };
  for (Row& row : arrRows) {
    SCOPED_TRACE(row.szCase);
    KeltorValuePtr lvNone = CKVPropList::Create(m_pPool, nullptr);
    EXPECT_FALSE(lvBoth->ParseExprIntoNameExprPairs(lvX.get(), row.lvExpr.get(), lvNone.get()));
  }
}

}  // namespace
}  // namespace zt::test
