// Test support for parsing query text: a fixture with a scope of declared names, a parse from
// text, and a tree rendering in which operators read by name: Or(a, And(b, c)).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/query/CKVQueryExpr_BinaryOp.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/query/CKVQueryExpr_Variable.h"
#include "virizorave/query/CQueryExprParser.h"
#include "virizorave/tests/query/QueryTestSupport.h"

namespace zt::test {

class QueryParseTest : public QueryExprTest {
 protected:
  void SetUp() override {
    QueryExprTest::SetUp();
    m_lvScope = CKVPropList::Create(m_pPool, nullptr);
    for (const char* szName : {"a", "b", "c", "x"}) m_lvScope->AddPropValueImpl(Name(szName).get(), Int(1).get());
    m_context.m_lvVariableNameSpace = m_lvScope;
  }
  void TearDown() override {
    m_lvScope = nullptr;
    QueryExprTest::TearDown();
  }

  KeltorPtr<CKVString> Name(const char* sz) { return m_pPool->GetString(sz); }
  KeltorPtr<CKVIndexedList> SourceList(const std::string& strText) {
    KeltorPtr<CKVIndexedList> lvList = CKVIndexedList::Create(m_pPool);
    EXPECT_TRUE(lvList->AppendListItemImpl(m_pPool->GetString(strText.c_str()).get()));
    return lvList;
  }
  KeltorPtr<CKVQueryExpr> Parse(const std::string& strText) {
    return CQueryExprParser::ParseSingleExpr(SourceList(strText).get(), m_context);
  }

  // Operators by name, variables and literals as written, other kinds by their tree label.
  static std::string Shape(CKVQueryExpr* lvExpr) {
    if (!lvExpr) return "(null)";
    static const std::map<std::string, std::string> s_mapOps = {
        {"+", "Plus"},       {"-", "Minus"},        {"*", "Multiply"},     {"/", "Divide"},
        {"%", "Modulus"},    {"==", "Equals"},      {"!=", "NotEquals"},   {"<", "LessThan"},
        {"<=", "LessThanOrEqual"}, {">", "GreaterThan"}, {">=", "GreaterThanOrEqual"}};
    std::string strHead;
    if (auto* lvOp = KeltorCast<CKVQueryExpr_BinaryOp>(lvExpr)) {
      strHead = s_mapOps.at(lvOp->GetOperator().GetSymbol());
    } else if (KeltorCast<CKVQueryExpr_Variable>(lvExpr) || KeltorCast<CKVQueryExpr_Literal>(lvExpr)) {
      CZTString str;
      lvExpr->ToRawExprString(str, EXPR_STRING_PLAIN);
      return str.c_str();
    } else {
      CZTString strLabel;
      lvExpr->GetTreeLabel(strLabel);
      strHead = strLabel.c_str();
      if (strHead == "and" || strHead == "or") strHead = strHead == "and" ? "And" : "Or";
    }
    if (lvExpr->IsParenthesized()) strHead = "()" + strHead;
    std::vector<KeltorPtr<CKVQueryExpr>> vecChildren;
    lvExpr->GetChildExprs(vecChildren);
    if (vecChildren.empty()) return strHead;
    std::string str = strHead + "(";
    for (std::size_t n = 0; n < vecChildren.size(); ++n) str += (n ? ", " : "") + Shape(vecChildren[n].get());
    return str + ")";
  }

  KeltorPtr<CKVPropList> m_lvScope;
};

}  // namespace zt::test
