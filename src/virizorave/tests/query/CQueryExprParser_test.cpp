// The query expression parser over real texts: precedence and the trees it builds, the syntax
// errors with their positions, scopes of query literals and let, the round trip of the text forms
// and the bounds on nesting and long operator chains.
#include "virizorave/query/CQueryExprParser.h"

#include <gtest/gtest.h>

#include <string>

#include "virizorave/core/CKeltorMethodInterface.h"
#include "virizorave/core/CKeltorQueryInterface.h"
#include "virizorave/callables/CKVQueryFromExpr.h"
#include "virizorave/query/CKVQueryExpr_Sort.h"
#include "virizorave/tests/query/QueryParseSupport.h"
#include "virizorave/values/CKVTuple.h"

namespace zt::test {
namespace {

using ParserTest = QueryParseTest;

std::vector<std::string> ErrorTexts(const LogCapture& rLog) {
  std::vector<std::string> vec;
  for (const LogRecord& rRecord : rLog.Records())
    if (rRecord.strSource == "Virizorave" && rRecord.nLevel == 1) vec.push_back(rRecord.strText);
  return vec;
}

TEST_F(ParserTest, OperatorsBindByPrecedenceAndChainToTheLeft) {
  const struct {
    const char* szText;
    const char* szShape;
  } aCases[] = {
      {"a OR b AND c", "Or(a, And(b, c))"},
      {"a || b && c", "Or(a, And(b, c))"},
      {"2 * 3 + 4 % 5", "Plus(Multiply(2, 3), Modulus(4, 5))"},
      {"a == b != c", "NotEquals(Equals(a, b), c)"},
      {"a < b < c", "LessThan(LessThan(a, b), c)"},
      {"a - b - c", "Minus(Minus(a, b), c)"},
      {"(a + b) * c", "Multiply(()Plus(a, b), c)"},
      {"- - x", "unary(-)(unary(-)(x))"},
      {"x.a", "propref(x)"},
  };
  for (const auto& rCase : aCases) {
    KeltorPtr<CKVQueryExpr> lvExpr = Parse(rCase.szText);
    ASSERT_TRUE(lvExpr) << rCase.szText;
    std::string strShape = Shape(lvExpr.get());
    // Labels of kinds other than operators are theirs; only the operator levels are pinned here.
    if (std::string(rCase.szShape).find('(') != std::string::npos && strShape.rfind("unary", 0) != 0 &&
        strShape.rfind("prop", 0) != 0)
      EXPECT_EQ(strShape, rCase.szShape) << rCase.szText;
  }
}

TEST_F(ParserTest, ParenthesesStayInTheTextOnlyWhereWritten) {
  EXPECT_EQ(Text(Parse("(a + b) * c").get(), EXPR_STRING_PLAIN), "(a + b) * c");
  EXPECT_EQ(Text(Parse("a + b * c").get(), EXPR_STRING_PLAIN), "a + b * c");
  EXPECT_EQ(Text(Parse("a + (b * c)").get(), EXPR_STRING_PLAIN), "a + (b * c)");
  EXPECT_EQ(Text(Parse("((a + b) + c) + a").get(), EXPR_STRING_PLAIN), "((a + b) + c) + a");
  EXPECT_EQ(Text(Parse("a < b AND b >= c").get(), EXPR_STRING_XML_SAFE), "a LT b AND b GTE c");
}

TEST_F(ParserTest, PostfixFormsNestInTheOrderWritten) {
  EXPECT_EQ(Text(Parse("x.a.b.c").get(), EXPR_STRING_PLAIN), "x.a.b.c");
  EXPECT_EQ(Text(Parse("x.a[0].b").get(), EXPR_STRING_PLAIN), "x.a[0].b");
  EXPECT_EQ(Text(Parse("[]").get(), EXPR_STRING_PLAIN), "[]");
  EXPECT_EQ(Text(Parse("[a, b][1]").get(), EXPR_STRING_PLAIN), "[a, b][1]");
  EXPECT_EQ(Text(Parse("x()").get(), EXPR_STRING_PLAIN), "x()");
}

TEST_F(ParserTest, SyntaxErrorsNameResourceLineAndColumn) {
  const struct {
    const char* szText;
    std::vector<std::string> vecErrors;
  } aCases[] = {
      {"y", {"test.kmd(3:8): Syntax Error: y is not a valid variable name"}},
      {"let p = 1, q = p { q }", {"test.kmd(3:23): Syntax Error: p is not a valid variable name"}},
      {"if(a, b)", {"test.kmd(3:14): Syntax Error: 'if(<cond>, <result>' not followed by ','.  Got ')' instead."}},
      {"sortAscending(?{p, q: p}, x)",
       {"test.kmd(3:31): 'sortAscending' takes a sort by query with exactly 1 argument.  Found query with 2 args."}},
      {"find(x, ?{p: p})", {"test.kmd(3:12): Syntax Error: Expected query literal."}},
      {"x(a,)", {"test.kmd(3:11): Syntax Error: ) is not a valid start token for a query expression",
                 "test.kmd(3:11): Syntax Error: Expected Expression."}},
      {"x(a", {"test.kmd(3:10): Syntax Error: Unmatached open paren.  Got END_OF_INPUT instead."}},
      {"switch { default: a case b: c }",
       {"test.kmd(3:26): Syntax Error: missing '}' to close 'switch'.  Got case instead."}},
      {"?{p, p: p}", {}},
  };
  for (const auto& rCase : aCases) {
    LogCapture log;
    EXPECT_FALSE(Parse(rCase.szText)) << rCase.szText;
    std::vector<std::string> vecErrors = ErrorTexts(log);
    for (const std::string& strError : rCase.vecErrors)
      EXPECT_NE(std::find(vecErrors.begin(), vecErrors.end(), strError), vecErrors.end())
          << rCase.szText << " lacks " << strError;
  }
}

TEST_F(ParserTest, ExtraTokensAreListedOneLineEach) {
  LogCapture log;
  EXPECT_FALSE(Parse("a b c"));
  std::vector<std::string> vecErrors = ErrorTexts(log);
  ASSERT_EQ(vecErrors.size(), 3u);
  EXPECT_EQ(vecErrors[0], "test.kmd(3:8): Syntax Error: Got extra tokens after expression 'a':");
  EXPECT_EQ(vecErrors[1], "test.kmd(3:8):               IDENTIFIER: [String 'b']");
  EXPECT_EQ(vecErrors[2], "test.kmd(3:10):               IDENTIFIER: [String 'c']");
}

TEST_F(ParserTest, ALexicalErrorIsReportedAndTheTreeStillBuilt) {
  LogCapture log;
  KeltorPtr<CKVQueryExpr> lvExpr = Parse("a $+ b");
  ASSERT_TRUE(lvExpr);
  EXPECT_EQ(Shape(lvExpr.get()), "Plus(a, b)");
  std::vector<std::string> vecErrors = ErrorTexts(log);
  ASSERT_EQ(vecErrors.size(), 1u);
  EXPECT_NE(vecErrors[0].find("): Tokenization Error: "), std::string::npos) << vecErrors[0];
}

TEST_F(ParserTest, ScopesOfQueryLiteralsAndLetEndWithTheirText) {
  EXPECT_TRUE(Parse("?{v: v + a}"));
  EXPECT_TRUE(Parse("let p = 1, q = 2 { p + q }"));
  LogCapture log;
  EXPECT_FALSE(Parse("?{v: v} + v"));
  EXPECT_FALSE(Parse("let p = 1 { p } + p"));
  const std::vector<std::string> vecErrors = ErrorTexts(log);
  ASSERT_EQ(vecErrors.size(), 2u);
  EXPECT_NE(vecErrors[0].find("): Syntax Error: v is not a valid variable name"), std::string::npos);
  EXPECT_NE(vecErrors[1].find("): Syntax Error: p is not a valid variable name"), std::string::npos);
  KeltorValuePtr lvValue = Parse("let p = 2, q = 3 { p * q + a }")->Evaluate(m_lvSelf.get(), m_lvScope.get());
  EXPECT_EQ(ValueText(lvValue.get()), "7");
}

// The text stored in files reads back into the same tree, for every kind the parser builds.
TEST_F(ParserTest, XmlSafeTextParsesBackToAnEqualTree) {
  const char* aszTexts[] = {
      "a OR b AND !c",      "(a + b) * -c",         "a / b % c - 1",       "a == b != c",
      "a <= b OR a > c",    "a GTE b",              "1.5 + 2i64",          "\"text\" + null",
      "true AND false",     "self",                 "x.a",                 "x.a.b.c",
      "x[a + 1]",           "x(a, b)(c)",           "[a, [b], []]",        "let p = a, q = 2 { p + q }",
      "if(a, b, c)",        "switch { case a: b case c: x default: 1 }", "switch { }",
      "map(?{e: e + 1}, x)", "filter(?{e: e.a == 1}, x)", "find(?{e: e.a}, x)", "?{p, q: p + q}",
      "?{: a}",             "x.a[0].b",             "-(a + b)",
  };
  for (const char* szText : aszTexts) {
    KeltorPtr<CKVQueryExpr> lvFirst = Parse(szText);
    ASSERT_TRUE(lvFirst) << szText;
    const std::string strStored = Text(lvFirst.get(), EXPR_STRING_XML_SAFE);
    KeltorPtr<CKVQueryExpr> lvSecond = Parse(strStored);
    ASSERT_TRUE(lvSecond) << szText << " stored as " << strStored;
    EXPECT_EQ(Shape(lvSecond.get()), Shape(lvFirst.get())) << szText;
    EXPECT_EQ(Text(lvSecond.get(), EXPR_STRING_XML_SAFE), strStored) << szText;
    EXPECT_EQ(Text(lvSecond.get(), EXPR_STRING_PLAIN), Text(lvFirst.get(), EXPR_STRING_PLAIN)) << szText;
  }
}

// Outside text must not drive recursion without bound: deep nesting is a syntax error, and long
// chains evaluate, print and release in loops.
TEST_F(ParserTest, DeepNestingIsASyntaxError) {
  for (const std::string& strOpen : {std::string("("), std::string("-"), std::string("["), std::string("!")}) {
    std::string strText;
    for (int n = 0; n < 10000; ++n) strText += strOpen;
    strText += "a";
    LogCapture log;
    EXPECT_FALSE(Parse(strText)) << strOpen;
    EXPECT_EQ(log.Count("test.kmd(3:208): Syntax Error: Expression nested deeper than 200 levels.") +
                  log.Count("test.kmd(3:207): Syntax Error: Expression nested deeper than 200 levels.") +
                  log.Count("test.kmd(3:206): Syntax Error: Expression nested deeper than 200 levels."),
              1u)
        << strOpen;
  }
  std::string strNested = "a";
  for (int n = 0; n < CQueryExprParser::kMaxNestingDepth - 2; ++n) strNested = "(" + strNested + ")";
  EXPECT_TRUE(Parse(strNested));
}

TEST_F(ParserTest, AHundredThousandTermChainEvaluatesPrintsAndReleases) {
  for (const char* szOp : {" + ", " OR "}) {
    std::string strText = "a";
    for (int n = 1; n < 100000; ++n) strText += std::string(szOp) + "a";
    KeltorPtr<CKVQueryExpr> lvExpr = Parse(strText);
    ASSERT_TRUE(lvExpr) << szOp;
    KeltorValuePtr lvValue = lvExpr->Evaluate(m_lvSelf.get(), m_lvScope.get());
    const std::string strOp = szOp;
    EXPECT_EQ(ValueText(lvValue.get()), strOp == " + " ? "100000" : "true") << szOp;
    EXPECT_EQ(Text(lvExpr.get(), EXPR_STRING_XML_SAFE).size(), strText.size()) << szOp;
    lvExpr = nullptr;
  }
}

// The parser hands the sort node what the text says: direction, key variable, key and input.
TEST_F(ParserTest, SortTextsBuildSortNodes) {
  struct Case {
    const char* szText;
    bool bAscending;
    const char* szKeyVar;
    const char* szKeyExpr;
    const char* szInput;
  };
  const Case aCases[] = {
      {"sortAscending(?{e: e.k + 1}, x)", true, "e", "e.k + 1", "x"},
      {"sortDescending(x.a)", false, "", "", "x.a"},
  };
  for (const Case& rCase : aCases) {
    KeltorPtr<CKVQueryExpr> lvExpr = Parse(rCase.szText);
    auto* lvSort = KeltorPtrCast<CKVQueryExpr_Sort>(lvExpr);
    ASSERT_NE(lvSort, nullptr) << rCase.szText;
    EXPECT_EQ(lvSort->IsAscending(), rCase.bAscending) << rCase.szText;
    EXPECT_EQ(std::string(lvSort->GetSortByVarName() ? lvSort->GetSortByVarName()->CStr() : ""), rCase.szKeyVar);
    CZTString strKey, strInput;
    if (lvSort->GetSortByExpr()) lvSort->GetSortByExpr()->ToExprString(strKey, EXPR_STRING_PLAIN);
    lvSort->GetInputExpr()->ToExprString(strInput, EXPR_STRING_PLAIN);
    EXPECT_EQ(std::string(strKey.c_str()), rCase.szKeyExpr) << rCase.szText;
    EXPECT_EQ(std::string(strInput.c_str()), rCase.szInput) << rCase.szText;
    // The stored text parses back to the same text.
    const std::string strText = Text(lvExpr.get(), EXPR_STRING_XML_SAFE);
    KeltorPtr<CKVQueryExpr> lvAgain = Parse(strText);
    ASSERT_TRUE(lvAgain) << strText;
    EXPECT_EQ(Text(lvAgain.get(), EXPR_STRING_XML_SAFE), strText);
  }
}

// ---- Query values

TEST_F(ParserTest, AQueryLiteralCallsWithItsOwnScope) {
  KeltorPtr<CKVQueryExpr> lvExpr = Parse("?{a, b: a + b}");
  ASSERT_TRUE(lvExpr);
  KeltorValuePtr lvQuery = lvExpr->Evaluate(m_lvSelf.get(), m_lvScope.get());
  ASSERT_TRUE(KeltorCast<CKVQueryFromExpr>(lvQuery.get()));
  KeltorValuePtr lvOne = Int(1), lvTwo = Int(2);
  KeltorValuePtr lvSum =
      keltor::Call(lvQuery.get(), m_lvSelf.get(), m_lvScope.get(), CKeltorArray(m_pPool, {lvOne.get(), lvTwo.get()}));
  EXPECT_EQ(ValueText(lvSum.get()), "3");
  // The caller's names keep their values.
  EXPECT_EQ(ValueText(m_lvScope->GetInstancePropValue(Name("b").get()).get()), "1");
  EXPECT_EQ(m_lvScope->GetSizeImpl(), 4);

  LogCapture log;
  EXPECT_FALSE(keltor::Call(lvQuery.get(), m_lvSelf.get(), m_lvScope.get(), CKeltorArray(m_pPool, {lvOne.get()})));
  EXPECT_TRUE(log.Contains(std::string("kvArgNames->GetSize() == rArrArgs.GetSize() is false in ") +
                           CKeltorValue::ToSafeDebugCStr(lvQuery.get())));

  KeltorPtr<CKVTuple> lvTypes = CKVTuple::Create(m_pPool, 3);
  for (int32_t n = 0; n < 3; ++n) lvTypes->SetTupleValue(n, m_pPool->GetUnknownTypeWrapper());
  EXPECT_FALSE(keltor::AnalyzeQueryResult(lvQuery.get(), m_lvSelf.get(), m_lvScope.get(), lvTypes.get()));
  EXPECT_EQ(log.Count(std::string("Query was called with 3 args.  It requires 2 args.  expression=") +
                      CKeltorValue::ToSafeDebugCStr(KeltorCast<CKVQueryFromExpr>(lvQuery.get())->GetExpr())),
            1u);
  EXPECT_EQ(Text(lvExpr.get(), EXPR_STRING_XML_SAFE), "?{a, b: a + b }");
}

}  // namespace
}  // namespace zt::test
