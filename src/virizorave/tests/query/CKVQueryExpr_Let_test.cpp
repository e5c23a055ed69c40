// Let expressions, "let a = A, b = B { inner }": the live instance starts the inner expression once
// every argument has a value and stops it when one is withdrawn; bindings that change are followed
// by the inner expression's variables; the one-shot value, the optimisation and the text.
#include "virizorave/query/CKVQueryExpr_Let.h"

#include <gtest/gtest.h>

#include "virizorave/objects/CKVPropList.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/query/CKVQueryExpr_Variable.h"
#include "virizorave/tests/query/QueryTestSupport.h"

namespace zt::test {
namespace {

class LetTest : public QueryExprTest {
 protected:
  void SetUp() override {
    QueryExprTest::SetUp();
    m_lvOuter = CKVPropList::Create(m_pPool, nullptr);
    m_lvOuter->SetPropValueImpl(Name("x"), Int(9).get());
    m_lvA = Source("A");
    m_lvB = Source("B");
    m_lvInner = Source("inner", Int(7));
  }
  void TearDown() override {
    if (m_lvInst) EXPECT_TRUE(Stop(m_lvLet.get()));
    m_lvLet = nullptr;
    m_lvA = m_lvB = m_lvInner = nullptr;
    m_lvOuter = nullptr;
    QueryExprTest::TearDown();
  }

  CKVString* Name(const char* sz) { return m_pPool->GetString(sz).get(); }
  // let a = A, b = B { inner } (or only a with one argument).
  KeltorPtr<CKVQueryExpr_Let> MakeLet(CKVQueryExpr* lvInner, int32_t nArgs = 2) {
    KeltorPtr<CKVQueryExpr_Let> lvLet = CKVQueryExpr_Let::Create(m_context, lvInner, nArgs);
    EXPECT_TRUE(lvLet->SetArg(0, Name("a"), m_lvA.get()));
    if (nArgs > 1) EXPECT_TRUE(lvLet->SetArg(1, Name("b"), m_lvB.get()));
    return lvLet;
  }
  bool StartLet() {
    return m_lvLet->StartUpdatingQueryTarget(&m_lvInst, m_lvTarget.get(), 0, m_lvSelf.get(), m_lvOuter.get());
  }

  KeltorPtr<CKVPropList> m_lvOuter;
  KeltorPtr<TSource> m_lvA, m_lvB, m_lvInner;
  KeltorPtr<CKVQueryExpr_Let> m_lvLet;
};

// ---- Live instance

TEST_F(LetTest, TheInnerExpressionStartsOnceOnTheDeliveryThatCompletesTheBindings) {
  m_lvLet = MakeLet(m_lvInner.get());
  ASSERT_TRUE(StartLet());
  m_lvA->Deliver(Int(1));
  EXPECT_TRUE(m_lvInner->m_vecRunning.empty());
  EXPECT_TRUE(m_lvTarget->m_vecEvents.empty());
  m_lvB->Deliver(Int(2));
  ASSERT_EQ(m_lvInner->m_vecRunning.size(), 1u);
  TSourceInst* lvInnerInst = m_lvInner->m_vecRunning[0];
  EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"set 0 7"}));
  // A new value for a bound name changes the binding only.
  m_lvA->Deliver(Int(3));
  ASSERT_EQ(m_lvInner->m_vecRunning.size(), 1u);
  EXPECT_EQ(m_lvInner->m_vecRunning[0], lvInnerInst);
  EXPECT_EQ(m_lvInner->GetNumLiveInstances(), 1);
  EXPECT_EQ(ValueText(m_lvInst->GetChildValue(0)), "3");
  EXPECT_EQ(m_lvInst->GetChildValue(CKVQueryExprInst_Let::CHILD_INDEX_INNER), m_lvTarget->m_mapValues[0].get());
}

TEST_F(LetTest, AWithdrawnArgumentStopsTheInnerExpressionAndADeliveryRestartsIt) {
  m_lvLet = MakeLet(m_lvInner.get());
  ASSERT_TRUE(StartLet());
  m_lvA->Deliver(Int(1));
  m_lvB->Deliver(Int(2));
  m_lvA->Withdraw();
  EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"set 0 7", "clear 0"}));
  EXPECT_TRUE(m_lvInner->m_vecRunning.empty());
  EXPECT_EQ(m_lvInst->GetChildValue(0), nullptr);
  EXPECT_EQ(ValueText(m_lvInst->GetChildValue(1)), "2") << "the other binding stays";
  m_lvA->Deliver(Int(4));
  EXPECT_EQ(m_lvInner->m_vecRunning.size(), 1u);
  EXPECT_EQ(m_lvTarget->Output(), "7");
}

TEST_F(LetTest, TheInnerVariablesFollowTheBindingsAndSeeTheOuterNames) {
  for (const char* szVar : {"b", "x"}) {
    KeltorPtr<CKVQueryExpr_Variable> lvVar = CKVQueryExpr_Variable::Create(m_context, Name(szVar));
    m_lvLet = MakeLet(lvVar.get());
    m_lvTarget->m_vecEvents.clear();
    ASSERT_TRUE(StartLet());
    m_lvA->Deliver(Int(1));
    m_lvB->Deliver(Int(2));
    m_lvB->Deliver(Int(5));
    m_lvOuter->SetPropValueImpl(Name("x"), Int(10).get());
    if (std::string(szVar) == "b")
      EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"set 0 2", "set 0 5"}));
    else
      EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"set 0 9", "set 0 10"}));
    ASSERT_TRUE(Stop(m_lvLet.get()));
    m_lvOuter->SetPropValueImpl(Name("x"), Int(9).get());
  }
}

TEST_F(LetTest, ArgumentsRunInTheOuterNameSpace) {
  // let a = A, b = a { b }: b's argument sees no a of its own let.
  KeltorPtr<CKVQueryExpr_Variable> lvInnerB = CKVQueryExpr_Variable::Create(m_context, Name("b"));
  KeltorPtr<CKVQueryExpr_Variable> lvArgA = CKVQueryExpr_Variable::Create(m_context, Name("a"));
  m_lvOuter->SetPropValueImpl(Name("a"), Int(50).get());
  m_lvLet = CKVQueryExpr_Let::Create(m_context, lvInnerB.get(), 2);
  ASSERT_TRUE(m_lvLet->SetArg(0, Name("a"), m_lvA.get()));
  ASSERT_TRUE(m_lvLet->SetArg(1, Name("b"), lvArgA.get()));
  ASSERT_TRUE(StartLet());
  m_lvA->Deliver(Int(1));
  EXPECT_EQ(m_lvTarget->Output(), "50");
}

TEST_F(LetTest, AStopStopsEveryChildAndClearsTheOutput) {
  m_lvLet = MakeLet(m_lvInner.get());
  ASSERT_TRUE(StartLet());
  m_lvA->Deliver(Int(1));
  m_lvB->Deliver(Int(2));
  KeltorPtr<CKVQueryExprInst> lvInst = m_lvInst;
  ASSERT_TRUE(Stop(m_lvLet.get()));
  EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"set 0 7", "clear 0"}));
  EXPECT_TRUE(m_lvA->m_vecRunning.empty());
  EXPECT_TRUE(m_lvB->m_vecRunning.empty());
  EXPECT_TRUE(m_lvInner->m_vecRunning.empty());
  EXPECT_EQ(KeltorPtrCast<CKVQueryExprInst_Let>(lvInst)->GetInnerVarNameSpace(), nullptr);
  // The node takes arguments again once nothing runs.
  EXPECT_TRUE(m_lvLet->SetArg(0, Name("a"), m_lvA.get()));
}

TEST_F(LetTest, WithoutArgumentsTheInnerExpressionRunsInTheLetsOwnNameSpace) {
  m_lvLet = CKVQueryExpr_Let::Create(m_context, m_lvInner.get(), 0);
  ASSERT_TRUE(StartLet());
  ASSERT_EQ(m_lvInner->m_vecRunning.size(), 1u);
  EXPECT_EQ(m_lvInner->m_vecRunning[0]->GetVarNameSpace(), m_lvOuter.get());
  EXPECT_EQ(m_lvTarget->Output(), "7");
}

// ---- Node

TEST_F(LetTest, ArgumentsAreFilledOnceBeforeUseAndNotWhileRunning) {
  KeltorPtr<CKVQueryExpr_Let> lvLet = CKVQueryExpr_Let::Create(m_context, m_lvInner.get(), 2);
  ASSERT_TRUE(lvLet->SetArg(0, Name("a"), m_lvA.get()));
  ASSERT_TRUE(lvLet->SetArg(0, Name("a"), m_lvB.get()));
  EXPECT_EQ(lvLet->GetNumArgsSet(), 1);
  EXPECT_EQ(lvLet->GetArgExpr(0), m_lvB.get());
  LogCapture capture;
  EXPECT_FALSE(lvLet->StartUpdatingQueryTarget(&m_lvInst, m_lvTarget.get(), 0, m_lvSelf.get(), m_lvOuter.get()));
  EXPECT_TRUE(capture.Contains("Tried to create an instance when only 1 of 2 arguments had been set in " +
                               std::string(lvLet->ToSafeDebugCStr())));
  EXPECT_EQ(lvLet->Evaluate(m_lvSelf.get(), m_lvOuter.get()), nullptr);

  m_lvLet = MakeLet(m_lvInner.get());
  ASSERT_TRUE(StartLet());
  capture.Clear();
  EXPECT_FALSE(m_lvLet->SetArg(1, Name("c"), m_lvA.get()));
  EXPECT_TRUE(capture.Contains("Tried to set a argument on a call expression after it started updating values in " +
                               std::string(m_lvLet->ToSafeDebugCStr())));
  EXPECT_EQ(m_lvLet->GetArgName(1), Name("b"));
}

TEST_F(LetTest, TheTextListsThePairsThenTheInnerExpressionInBraces) {
  EXPECT_EQ(Text(MakeLet(m_lvInner.get()).get(), EXPR_STRING_PLAIN), "let a = A,\n\tb = B\n{\n\tinner\n}");
  EXPECT_EQ(Text(MakeLet(m_lvInner.get(), 1).get(), EXPR_STRING_PLAIN), "let a = A {\n\tinner\n}");
}

TEST_F(LetTest, EvaluationBindsTheArgumentsForTheInnerExpression) {
  KeltorPtr<CKVQueryExpr_Variable> lvVar = CKVQueryExpr_Variable::Create(m_context, Name("b"));
  m_lvLet = MakeLet(lvVar.get());
  m_lvA->m_lvValue = Int(1);
  m_lvB->m_lvValue = Int(2);
  EXPECT_EQ(ValueText(m_lvLet->Evaluate(m_lvSelf.get(), m_lvOuter.get()).get()), "2");
  // A failed argument is the let's value, after a message.
  KeltorValuePtr lvError(m_pPool->CreateError("no a").get());
  m_lvA->m_lvValue = lvError;
  LogCapture capture;
  EXPECT_EQ(m_lvLet->Evaluate(m_lvSelf.get(), m_lvOuter.get()).get(), lvError.get());
  EXPECT_EQ(capture.Count("ERROR IN " + std::string(m_lvLet->ToSafeDebugCStr()) + " (kvArg): " +
                          CKeltorValue::SafeToDebugString(lvError.get()).c_str()),
            1u)
      << ::testing::PrintToString(capture.Texts());
}

TEST_F(LetTest, AnInnerExpressionThatFoldsReplacesTheLet) {
  KeltorPtr<CKVQueryExpr_Literal> lvTwo = CKVQueryExpr_Literal::Create(m_context, Int(2).get(), nullptr);
  KeltorPtr<CKVQueryExpr_Variable> lvVar = CKVQueryExpr_Variable::Create(m_context, Name("a"));
  KeltorPtr<CKVQueryExpr_Let> lvConstant = CKVQueryExpr_Let::Create(m_context, lvVar.get(), 1);
  ASSERT_TRUE(lvConstant->SetArg(0, Name("a"), lvTwo.get()));
  KeltorPtr<CKVQueryExpr> lvFolded = lvConstant->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvOuter.get());
  ASSERT_NE(KeltorPtrCast<CKVQueryExpr_Literal>(lvFolded), nullptr);
  EXPECT_EQ(ValueText(lvFolded->Evaluate(m_lvSelf.get(), m_lvOuter.get()).get()), "2");

  // A live argument leaves the variable live: the let stays.
  KeltorPtr<CKVQueryExpr_Let> lvLive = MakeLet(lvVar.get(), 1);
  EXPECT_EQ(lvLive->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvOuter.get()).get(), lvLive.get());
  EXPECT_EQ(lvLive->GetInnerExpr(), lvVar.get());
}

}  // namespace
}  // namespace zt::test
