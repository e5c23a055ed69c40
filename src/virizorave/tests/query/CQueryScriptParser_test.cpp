// Query scripts: the script parser's entries and errors, the unparsed queries it leaves, and the
// script value that lists names at once and parses bodies on first use.
#include "virizorave/query/CQueryScriptParser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/core/CKeltorMethodInterface.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorScriptInterface.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/callables/CKVQueryFromExpr.h"
#include "virizorave/query/CKVScript_KeltorQuery.h"
#include "virizorave/query/CKVUnparsedQuery.h"
#include "virizorave/tests/query/QueryParseSupport.h"
#include "virizorave/values/CKVTuple.h"

namespace zt::test {
namespace {

class ScriptParserTest : public QueryParseTest {
 protected:
  void TearDown() override {
    m_context.m_objModuleID = CModuleID();
    m_upNameSpace.reset();
    QueryParseTest::TearDown();
  }

  KeltorPtr<CKVIndexedList> ParseScript(const std::string& strText) {
    return CQueryScriptParser::ParseScript(SourceList(strText).get(), m_context);
  }
  static std::vector<KeltorValuePtr> Walk(CKeltorValue* lvIter) {
    std::vector<KeltorValuePtr> vec;
    for (KeltorValuePtr lv = keltor::GetNext(lvIter); lv && !lv->IsEndOfIter(); lv = keltor::GetNext(lvIter))
      vec.push_back(lv);
    return vec;
  }
  static std::string NameOf(CKeltorValue* lvPair) {
    return KeltorCast<CKVString>(KeltorCast<CKVTuple>(lvPair)->GetIndexedValueImpl(0).get())->CStr();
  }
  static CKVUnparsedQuery* QueryOf(CKeltorValue* lvPair) {
    return KeltorCast<CKVUnparsedQuery>(KeltorCast<CKVTuple>(lvPair)->GetIndexedValueImpl(1).get());
  }
  void UseNameSpace() {
    m_upNameSpace = std::make_unique<CNameSpace>(m_pPool, 1, "testModule");
    m_context.m_objModuleID = CModuleID(m_upNameSpace.get());
  }

  std::unique_ptr<CNameSpace> m_upNameSpace;
};

TEST_F(ScriptParserTest, EntriesKeepScriptOrderAndTheirBodyTokens) {
  KeltorPtr<CKVIndexedList> lvList =
      ParseScript("// the sums\nfirst = ?{p: p + 1}  second = ?{: switch { case a: b default: c } }\nthird=?{p,q:p}");
  ASSERT_TRUE(lvList);
  ASSERT_EQ(lvList->GetSizeImpl(), 3);
  const char* aszNames[] = {"first", "second", "third"};
  const int32_t anArgs[] = {1, 0, 2};
  for (int32_t n = 0; n < 3; ++n) {
    KeltorValuePtr lvPair = lvList->GetIndexedValueImpl(n);
    EXPECT_EQ(NameOf(lvPair.get()), aszNames[n]);
    CKVUnparsedQuery* lvQuery = QueryOf(lvPair.get());
    ASSERT_TRUE(lvQuery);
    EXPECT_EQ(lvQuery->GetArgNames()->GetNumValues(), anArgs[n]);
    ASSERT_FALSE(lvQuery->GetTokens().empty());
    EXPECT_EQ(lvQuery->GetTokens().back().GetType(), CQueryToken::TOKEN_TYPE_END_OF_INPUT);
  }
  // The braces of the body travel with it: 10 tokens and the end.
  EXPECT_EQ(QueryOf(lvList->GetIndexedValueImpl(1).get())->GetTokens().size(), 11u);
  KeltorValuePtr lvFirst = QueryOf(lvList->GetIndexedValueImpl(0).get())->Parse();
  KeltorValuePtr lvAgain = QueryOf(lvList->GetIndexedValueImpl(0).get())->Parse();
  ASSERT_TRUE(lvFirst && lvAgain);
  EXPECT_NE(lvFirst.get(), lvAgain.get());
  KeltorValuePtr lvFour = Int(4);
  EXPECT_EQ(ValueText(keltor::Call(lvFirst.get(), m_lvSelf.get(), m_lvScope.get(), CKeltorArray(m_pPool, {lvFour.get()}))
                          .get()),
            "5");
}

TEST_F(ScriptParserTest, TheFirstSyntaxErrorFailsTheWholeScript) {
  const struct {
    const char* szText;
    const char* szError;
  } aCases[] = {
      {"  // nothing\n", "Syntax Error: Expected identifier.  Got END_OF_INPUT instead."},
      {"f = ?{a + b}", "Syntax Error: Expected colon or comma.  Got + instead."},
      {"f = ?{1}", "Syntax Error: Expected colon or identifier.  Got LITERAL instead."},
      {"f = ?{a, : a}", "Syntax Error: Identifier of argument name.  Got : instead."},
      {"f ?{: a}", "Syntax Error: Expected assignment.  Got QUERY instead."},
      {"f = ?(: a)", "Syntax Error: Expected left brace.  Got ( instead."},
      {"f = ?{: switch { case a: b }", "Syntax Error: Got end of input while looking for '}' to end query."},
      {"f = ?{: a} 3", "Syntax Error: Expected identifier.  Got LITERAL instead."},
  };
  for (const auto& rCase : aCases) {
    LogCapture log;
    EXPECT_FALSE(ParseScript(rCase.szText)) << rCase.szText;
    bool bFound = false;
    for (const std::string& strText : log.Texts())
      bFound = bFound || (strText.rfind("test.kmd(", 0) == 0 && strText.find(std::string("): ") + rCase.szError) !=
                                                                    std::string::npos);
    EXPECT_TRUE(bFound) << rCase.szText << ": " << ::testing::PrintToString(log.Texts());
  }
  LogCapture log;
  EXPECT_FALSE(ParseScript("f = ?{p, p: p}"));
  EXPECT_TRUE(log.Contains("Call lvVarNameSpace->AddPropValue(lvArgName, Null()) failed"));
}

TEST_F(ScriptParserTest, ALexicalErrorInABodyIsReportedAndSkipped) {
  LogCapture log;
  KeltorPtr<CKVIndexedList> lvList = ParseScript("f = ?{: a $ + b }");
  ASSERT_TRUE(lvList);
  EXPECT_EQ(lvList->GetSizeImpl(), 1);
  bool bFound = false;
  for (const std::string& strText : log.Texts()) bFound = bFound || strText.find("): Tokenization Error: ") != std::string::npos;
  EXPECT_TRUE(bFound);
}

TEST_F(ScriptParserTest, UnparsedQueriesNameTheFirstMissingArgument) {
  KeltorPtr<CKVTuple> lvNames = CKVTuple::Create(m_pPool, 0);
  std::vector<CQueryToken> listTokens;
  LogCapture log;
  EXPECT_FALSE(CKVUnparsedQuery::Create(nullptr, nullptr, nullptr, listTokens));
  EXPECT_FALSE(CKVUnparsedQuery::Create(m_pPool, nullptr, nullptr, listTokens));
  EXPECT_FALSE(CKVUnparsedQuery::Create(m_pPool, nullptr, lvNames.get(), listTokens));
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Handed in NULL lpObjPool", "Handed in NULL lvArgNames",
                                                   "Handed in NULL lvVarNameSpace"}));
}

TEST_F(ScriptParserTest, AScriptValueListsNamesFirstAndParsesBodiesOnce) {
  UseNameSpace();
  KeltorPtr<CKVScript_KeltorQuery> lvScript = CKVScript_KeltorQuery::Create(
      m_pPool, m_context, SourceList("double = ?{p: p * 2} broken = ?{: a b}").get());
  ASSERT_TRUE(lvScript);
  std::vector<std::string> vecNames;
  for (const KeltorValuePtr& lv : Walk(keltor::IterScriptPropNames(lvScript.get()).get()))
    vecNames.push_back(KeltorCast<CKVString>(lv.get())->CStr());
  EXPECT_EQ(vecNames, (std::vector<std::string>{"double", "broken"}));
  EXPECT_EQ(keltor::GetScriptSourceList(lvScript.get()), nullptr);
  {
    LogCapture log;
    EXPECT_FALSE(keltor::GetIterator(lvScript.get()));
    // The broken body fails the parse and leaves the script unparsed for a later try.
    EXPECT_FALSE(keltor::IterScriptProperties(lvScript.get()));
    EXPECT_FALSE(keltor::GetIterator(lvScript.get()));
  }
  KeltorPtr<CKVScript_KeltorQuery> lvGood =
      CKVScript_KeltorQuery::Create(m_pPool, m_context, SourceList("double = ?{p: p * 2}").get());
  std::vector<KeltorValuePtr> vecFirst = Walk(keltor::IterScriptProperties(lvGood.get()).get());
  std::vector<KeltorValuePtr> vecSecond = Walk(keltor::IterScriptProperties(lvGood.get()).get());
  ASSERT_EQ(vecFirst.size(), 1u);
  ASSERT_EQ(vecSecond.size(), 1u);
  EXPECT_EQ(vecFirst[0].get(), vecSecond[0].get());
  EXPECT_EQ(Walk(keltor::GetIterator(lvGood.get()).get()).size(), 1u);
  EXPECT_EQ(std::string(CKVScript_KeltorQuery::GetScriptTypeImpl(m_pPool)->CStr()), "application/x-keltor-query");
}

}  // namespace
}  // namespace zt::test
