// The bracketed list: evaluation into an indexed set, folding of literal lists, and the live
// instance that keeps index i equal to element i.
#include "virizorave/query/CKVQueryExpr_IndexedSet.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/tests/query/QueryTestSupport.h"

namespace zt::test {
namespace {

class IndexedSetExprTest : public QueryExprTest {
 protected:
  KeltorPtr<CKVQueryExpr_Literal> Lit(KeltorValuePtr lvValue) {
    return CKVQueryExpr_Literal::Create(m_context, lvValue.get(), nullptr);
  }
  KeltorPtr<CKVQueryExpr_IndexedSet> List(std::initializer_list<CKVQueryExpr*> args) {
    KeltorPtr<CKVQueryExpr_IndexedSet> lvList =
        CKVQueryExpr_IndexedSet::Create(m_context, static_cast<int32_t>(args.size()));
    int32_t nArg = 0;
    for (CKVQueryExpr* lvArg : args) EXPECT_TRUE(lvList->SetArgExpr(nArg++, lvArg));
    return lvList;
  }
  // "i:value" for each valid index of an indexed set, in index order.
  static std::string Contents(CKeltorValue* lvSet) {
    std::string str;
    for (int32_t i = 0; i < keltor::GetIndexUpperBound(lvSet); ++i) {
      if (!keltor::IsValidIndex(lvSet, i)) continue;
      if (!str.empty()) str += " ";
      str += std::to_string(i) + ":" + ValueText(keltor::GetIndexedValue(lvSet, i).get());
    }
    return str;
  }
};

TEST_F(IndexedSetExprTest, EvaluatesEachElementAtItsOwnIndex) {
  KeltorValuePtr lvEmpty = List({})->Evaluate(m_lvSelf.get(), m_lvNames.get());
  ASSERT_NE(KeltorCast<CKVIndexedSet>(lvEmpty.get()), nullptr);
  EXPECT_EQ(Contents(lvEmpty.get()), "");

  // Equal elements are not merged.
  KeltorPtr<CKVQueryExpr_IndexedSet> lvTwice = List({Lit(Int(4)).get(), Source("x", Int(4)).get()});
  EXPECT_EQ(Text(lvTwice.get(), EXPR_STRING_PLAIN), "[4, x]");
  EXPECT_EQ(Contents(lvTwice->Evaluate(m_lvSelf.get(), m_lvNames.get()).get()), "0:4 1:4");

  // A failing element is the list's value.
  KeltorPtr<CKVQueryExpr_IndexedSet> lvBroken =
      List({Lit(Int(1)).get(), Source("bad", KeltorValuePtr(m_pPool->GetNotImplemented())).get()});
  EXPECT_EQ(lvBroken->Evaluate(m_lvSelf.get(), m_lvNames.get()).get(), m_pPool->GetNotImplemented());
}

TEST_F(IndexedSetExprTest, AnIncompleteListNeitherEvaluatesNorMakesInstances) {
  KeltorPtr<CKVQueryExpr_IndexedSet> lvList = CKVQueryExpr_IndexedSet::Create(m_context, 2);
  ASSERT_TRUE(lvList->SetArgExpr(0, Lit(Int(1)).get()));
  LogCapture capture;
  EXPECT_EQ(lvList->Evaluate(m_lvSelf.get(), m_lvNames.get()), nullptr);
  EXPECT_FALSE(Start(lvList.get()));
  bool bLogged = false;
  for (const std::string& str : capture.Texts()) {
    bLogged |= str.rfind("Tried to create an instance when only 1 of 2 arguments had been set in ", 0) == 0;
  }
  EXPECT_TRUE(bLogged);
}

TEST_F(IndexedSetExprTest, AListOfLiteralsFoldsAndOneOtherElementKeepsTheNode) {
  ScopedLogLevel level(g_LogSrc_Virizorave, ZT_LOG_DEBUG);
  KeltorPtr<CKVQueryExpr_IndexedSet> lvLiterals = List({Lit(Int(1)).get(), Lit(Int(2)).get()});
  KeltorPtr<CKVQueryExpr> lvFolded = lvLiterals->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get());
  auto* lvLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(lvFolded);
  ASSERT_NE(lvLiteral, nullptr);
  EXPECT_EQ(Contents(lvLiteral->GetValue()), "0:1 1:2");
  EXPECT_EQ(Text(lvFolded.get(), EXPR_STRING_PLAIN), "[1, 2]");

  KeltorPtr<CKVQueryExpr_Literal> lvEmpty = KeltorPtr<CKVQueryExpr_Literal>(
      KeltorPtrCast<CKVQueryExpr_Literal>(List({})->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get())));
  ASSERT_NE(lvEmpty, nullptr);
  EXPECT_EQ(Contents(lvEmpty->GetValue()), "");

  LogCapture capture;
  KeltorPtr<CKVQueryExpr_IndexedSet> lvMixed = List({Lit(Int(1)).get(), Source("x").get()});
  EXPECT_EQ(lvMixed->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get()).get(), lvMixed.get());
  bool bLogged = false;
  for (const std::string& str : capture.Texts()) bLogged |= str.rfind("Not a literal: ", 0) == 0;
  EXPECT_TRUE(bLogged);
}

TEST_F(IndexedSetExprTest, TheLiveSetFollowsEachElementAtItsIndex) {
  KeltorPtr<TSource> lvA = Source("a", Int(1));
  KeltorPtr<TSource> lvB = Source("b");
  KeltorPtr<TSource> lvC = Source("c", Int(3));
  KeltorPtr<CKVQueryExpr_IndexedSet> lvList = List({lvA.get(), lvB.get(), lvC.get()});
  ASSERT_TRUE(Start(lvList.get()));
  // The set is published once, before any element.
  ASSERT_EQ(m_lvTarget->m_vecEvents.size(), 1u);
  CKeltorValue* lvSet = m_lvTarget->GetQueryTargetValueImpl(0);
  EXPECT_EQ(Contents(lvSet), "0:1 2:3");

  lvB->Deliver(Int(2));
  EXPECT_EQ(Contents(lvSet), "0:1 1:2 2:3");
  EXPECT_EQ(ValueText(m_lvInst->GetChildValue(1)), "2");
  // A withdrawn element takes only its own index out.
  lvA->Withdraw();
  EXPECT_EQ(Contents(lvSet), "1:2 2:3");
  lvA->Deliver(Int(5));
  EXPECT_EQ(Contents(lvSet), "0:5 1:2 2:3");
  EXPECT_EQ(m_lvTarget->m_vecEvents.size(), 1u);

  ASSERT_TRUE(Stop(lvList.get()));
  EXPECT_EQ(m_lvTarget->m_vecEvents.back(), "clear 0");
  EXPECT_TRUE(lvB->m_vecRunning.empty());
}

}  // namespace
}  // namespace zt::test
