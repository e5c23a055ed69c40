// The call node and its live instance, driving the function-call, member-function and method-call
// query instances: evaluation, folding, the protocol of arguments and the callee's replacement.
#include "virizorave/query/CKVQueryExpr_Call.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "virizorave/callables/CKVQueryFromFunctionCall.h"
#include "virizorave/callables/CKVQueryFromMemberFunction.h"
#include "virizorave/callables/CKeltorMemberFunction.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/query/CKVQueryExpr_IndexedSet.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/query/CKVQueryInstIdempotent.h"
#include "virizorave/query/CKVQueryInst_FunctionCall.h"
#include "virizorave/tests/query/QueryTestSupport.h"
#include "virizorave/values/CKVString.h"

namespace zt::test {
namespace {

// add(a, b): the sum of two ints, an error for anything else.
KeltorValuePtr Query_add(CKeltorPool* pPool, CKeltorValue*, const CKeltorArray& rArgs) {
  auto* lvA = KeltorCast<CKVInt>(rArgs[0].get());
  auto* lvB = KeltorCast<CKVInt>(rArgs[1].get());
  if (!lvA || !lvB) return pPool->CreateError("add takes two ints");
  return CKVInt::Create(pPool, lvA->GetValue() + lvB->GetValue());
}

int g_nAnswerCalls = 0;
KeltorValuePtr Query_answer(CKeltorPool* pPool, CKeltorValue*, const CKeltorArray&) {
  ++g_nAnswerCalls;
  return CKVInt::Create(pPool, 42);
}

// A member binding of the class "CThing" that fails for every argument.
class TFailingMember final : public CKeltorMemberFunction {
 public:
  TFailingMember() : CKeltorMemberFunction("int n", "CThing", 0) {}
  KeltorPtr<CKeltorValue> Call(CKeltorPool* pPool, CKeltorValue*, const CKeltorArray&) override {
    return pPool->CreateError("no thing here");
  }
};

bool HasLineStartingWith(const LogCapture& rCapture, const std::string& strPrefix) {
  for (const std::string& str : rCapture.Texts()) {
    if (str.rfind(strPrefix, 0) == 0) return true;
  }
  return false;
}

class CallTest : public QueryExprTest {
 protected:
  KeltorPtr<CKVQueryExpr_Literal> Lit(KeltorValuePtr lvValue) {
    return CKVQueryExpr_Literal::Create(m_context, lvValue.get(), nullptr);
  }
  KeltorValuePtr Function(const char* szName, PFKeltorCall pfCall) {
    return CKVQueryFromFunctionCall::Create(m_pPool, m_pPool->GetString(szName).get(), pfCall);
  }
  KeltorPtr<CKVQueryExpr_Call> Call(CKVQueryExpr* lvBase, std::initializer_list<CKVQueryExpr*> args) {
    KeltorPtr<CKVQueryExpr_Call> lvCall =
        CKVQueryExpr_Call::Create(m_context, lvBase, static_cast<int32_t>(args.size()));
    int32_t nArg = 0;
    for (CKVQueryExpr* lvArg : args) EXPECT_TRUE(lvCall->SetArgExpr(nArg++, lvArg));
    return lvCall;
  }
  CKVQueryExprInst_Call* CallInst() { return KeltorPtrCast<CKVQueryExprInst_Call>(m_lvInst); }
};

TEST_F(CallTest, AnIncompleteNodeNeitherEvaluatesNorMakesInstances) {
  KeltorPtr<CKVQueryExpr_Call> lvCall = CKVQueryExpr_Call::Create(m_context, Lit(Function("add", &Query_add)).get(), 2);
  ASSERT_TRUE(lvCall->SetArgExpr(0, Lit(Int(1)).get()));
  LogCapture capture;
  EXPECT_EQ(lvCall->Evaluate(m_lvSelf.get(), m_lvNames.get()), nullptr);
  EXPECT_TRUE(HasLineStartingWith(capture, "m_nNumArgs == m_nNumArgsSet is false in "));
  EXPECT_FALSE(Start(lvCall.get()));
  EXPECT_TRUE(HasLineStartingWith(capture, "Tried to create an instance when only 1 of 2 arguments had been set in "));
  EXPECT_EQ(m_lvInst, nullptr);
}

TEST_F(CallTest, EvaluatesTheCalleeOnTheArgumentsAndPassesFailuresOn) {
  KeltorPtr<CKVQueryExpr_Call> lvCall =
      Call(Lit(Function("add", &Query_add)).get(), {Lit(Int(2)).get(), Lit(Int(3)).get()});
  EXPECT_EQ(Text(lvCall.get(), EXPR_STRING_PLAIN), "add(2, 3)");
  EXPECT_EQ(ValueText(lvCall->Evaluate(m_lvSelf.get(), m_lvNames.get()).get()), "5");

  // The first failing argument is the call's value; the second is not evaluated.
  KeltorPtr<TSource> lvBroken = Source("broken", KeltorValuePtr(m_pPool->GetNotImplemented()));
  KeltorPtr<TSource> lvSecond = Source("second", Int(1));
  KeltorPtr<CKVQueryExpr_Call> lvFailing =
      Call(Lit(Function("add", &Query_add)).get(), {lvBroken.get(), lvSecond.get()});
  EXPECT_EQ(lvFailing->Evaluate(m_lvSelf.get(), m_lvNames.get()).get(), m_pPool->GetNotImplemented());
  EXPECT_EQ(lvSecond->m_nEvaluations, 0);

  // A callee that is no query.
  LogCapture capture;
  KeltorPtr<CKVQueryExpr_Call> lvNumber = Call(Lit(Int(7)).get(), {Lit(Int(1)).get()});
  EXPECT_EQ(lvNumber->Evaluate(m_lvSelf.get(), m_lvNames.get()), nullptr);
  EXPECT_TRUE(HasLineStartingWith(capture, "[int 7] does not implement the Query interface in "))
      << capture.Texts().size();
}

TEST_F(CallTest, FoldsACallOfConstantsButNotOfAnObject) {
  ScopedLogLevel level(g_LogSrc_Virizorave, ZT_LOG_DEBUG);
  {
    LogCapture capture;
    KeltorPtr<CKVQueryExpr_Call> lvCall =
        Call(Lit(Function("add", &Query_add)).get(), {Lit(Int(2)).get(), Lit(Int(3)).get()});
    KeltorPtr<CKVQueryExpr> lvFolded = lvCall->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get());
    auto* lvLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(lvFolded);
    ASSERT_NE(lvLiteral, nullptr);
    EXPECT_EQ(ValueText(lvLiteral->GetValue()), "5");
    // The folded literal still reads as the call it was.
    EXPECT_EQ(Text(lvFolded.get(), EXPR_STRING_PLAIN), "add(2, 3)");
    EXPECT_TRUE(HasLineStartingWith(capture, "Optimized [QueryExpr_Call"));
  }
  {
    LogCapture capture;
    KeltorPtr<CZTObject> lvObject = m_pPool->CreateValue<CZTObject>();
    ASSERT_NE(lvObject, nullptr);
    KeltorPtr<CKVQueryExpr_Call> lvCall =
        Call(Lit(Function("add", &Query_add)).get(), {Lit(Int(2)).get(), Lit(lvObject).get()});
    KeltorPtr<CKVQueryExpr> lvKept = lvCall->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get());
    EXPECT_EQ(lvKept.get(), lvCall.get());
    EXPECT_TRUE(HasLineStartingWith(capture, "Mutable argument: "));
  }
  {
    // A non-literal argument keeps the node too.
    LogCapture capture;
    KeltorPtr<CKVQueryExpr_Call> lvCall =
        Call(Lit(Function("add", &Query_add)).get(), {Source("x").get(), Lit(Int(3)).get()});
    EXPECT_EQ(lvCall->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get()).get(), lvCall.get());
    EXPECT_TRUE(capture.Contains("Not a literal: [testSource]") || HasLineStartingWith(capture, "Not a literal: "));
  }
}

TEST_F(CallTest, ArgumentsAreFrozenWhileAnInstanceRuns) {
  KeltorPtr<TSource> lvA = Source("a");
  KeltorPtr<CKVQueryExpr_Call> lvCall = Call(Lit(Function("add", &Query_add)).get(), {lvA.get(), Source("b").get()});
  ASSERT_TRUE(Start(lvCall.get()));
  LogCapture capture;
  EXPECT_FALSE(lvCall->SetArgExpr(0, Source("c").get()));
  EXPECT_TRUE(HasLineStartingWith(capture,
                                  "Tried to set a argument on a call expression after it started updating values in "));
  ASSERT_TRUE(Stop(lvCall.get()));
  EXPECT_TRUE(lvCall->SetArgExpr(0, Source("c").get()));
}

TEST_F(CallTest, AFunctionComputesOnceEveryArgumentHasAValue) {
  KeltorPtr<TSource> lvA = Source("a");
  KeltorPtr<TSource> lvB = Source("b");
  KeltorPtr<CKVQueryExpr_Call> lvCall = Call(Lit(Function("add", &Query_add)).get(), {lvA.get(), lvB.get()});
  ASSERT_TRUE(Start(lvCall.get()));
  ASSERT_NE(CallInst()->GetQueryInst(), nullptr);
  const std::string strDebug = CallInst()->GetQueryInst()->ToDebugString().c_str();
  EXPECT_EQ(strDebug.rfind("[QueryInst_FunctionCall args=[QueryExprInst_Call", 0), 0u) << strDebug;

  lvA->Deliver(Int(2));
  EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"clear 0"}));
  lvB->Deliver(Int(3));
  EXPECT_EQ(m_lvTarget->m_vecEvents.back(), "set 0 5");
  // An equal argument computes nothing.
  lvA->Deliver(Int(2));
  EXPECT_EQ(m_lvTarget->m_vecEvents.size(), 2u);
  EXPECT_EQ(ValueText(CallInst()->GetChildValue(1)), "3");

  // A failing computation clears the output and keeps the error for the dump.
  {
    LogCapture capture;
    lvA->Deliver(KeltorValuePtr(m_pPool->GetString("two")));
    EXPECT_EQ(m_lvTarget->m_vecEvents.back(), "clear 0");
    ASSERT_NE(CallInst()->GetQueryInst()->GetOutputError(), nullptr);
    // Without a usage text the output error is the failure's own text.
    EXPECT_TRUE(capture.Contains("add takes two ints"));
    EXPECT_TRUE(HasLineStartingWith(capture, "ERROR IN [QueryInst_FunctionCall args="));
  }
  lvA->Deliver(Int(4));
  EXPECT_EQ(m_lvTarget->m_vecEvents.back(), "set 0 7");
  EXPECT_EQ(CallInst()->GetQueryInst()->GetOutputError(), nullptr);

  // Withdrawing an argument clears; stopping withdraws them all.
  lvB->Withdraw();
  EXPECT_EQ(m_lvTarget->m_vecEvents.back(), "clear 0");
  ASSERT_TRUE(Stop(lvCall.get()));
  EXPECT_EQ(m_lvTarget->Output(), "(null)");
  EXPECT_TRUE(lvA->m_vecRunning.empty());
}

TEST_F(CallTest, AFunctionWithoutArgumentsComputesWhenStartedAndClearsWhenStopped) {
  g_nAnswerCalls = 0;
  KeltorPtr<CKVQueryExpr_Call> lvCall = Call(Lit(Function("answer", &Query_answer)).get(), {});
  ASSERT_TRUE(Start(lvCall.get()));
  EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"set 0 42"}));
  EXPECT_EQ(g_nAnswerCalls, 1);
  ASSERT_TRUE(Stop(lvCall.get()));
  EXPECT_EQ(m_lvTarget->m_vecEvents.back(), "clear 0");
}

TEST_F(CallTest, AMemberFunctionNamesItsUsageWhenItFails) {
  KeltorValuePtr lvQuery = CKVQueryFromMemberFunction::Create(m_pPool, m_pPool->GetString("twice").get(),
                                                              std::make_shared<TFailingMember>());
  KeltorPtr<TSource> lvN = Source("n", Int(1));
  KeltorPtr<CKVQueryExpr_Call> lvCall = Call(Lit(lvQuery).get(), {lvN.get()});
  LogCapture capture;
  ASSERT_TRUE(Start(lvCall.get()));
  EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"clear 0"}));
  EXPECT_TRUE(HasLineStartingWith(capture, "Usage: CThing.twice(int n) - ")) << capture.Texts().size();
  ASSERT_TRUE(Stop(lvCall.get()));
}

TEST_F(CallTest, ATypeUsedAsAQueryConstructsAgainOnEveryChange) {
  // The string type constructs a string from its argument.
  KeltorValuePtr lvType(m_pPool->GetRegisteredType<CKVString>());
  KeltorPtr<TSource> lvArg = Source("s", KeltorValuePtr(m_pPool->GetString("a")));
  KeltorPtr<CKVQueryExpr_Call> lvCall = Call(Lit(lvType).get(), {lvArg.get()});
  ASSERT_TRUE(Start(lvCall.get()));
  ASSERT_NE(CallInst()->GetQueryInst(), nullptr);
  EXPECT_STREQ(CallInst()->GetQueryInst()->GetTypeData()->GetName(), "QueryInst_MethodCall");
  const size_t nBefore = m_lvTarget->m_vecEvents.size();
  lvArg->Deliver(KeltorValuePtr(m_pPool->GetString("b")));
  EXPECT_EQ(m_lvTarget->m_vecEvents.size(), nBefore + 1);
  ASSERT_TRUE(Stop(lvCall.get()));
}

TEST_F(CallTest, ABaseThatIsNoQueryLeavesTheCallWithoutOutput) {
  KeltorPtr<CKVQueryExpr_Call> lvCall = Call(Lit(Int(7)).get(), {Source("x", Int(1)).get()});
  LogCapture capture;
  ASSERT_TRUE(Start(lvCall.get()));
  EXPECT_TRUE(capture.Contains("Query interface is not implemented by base value [int 7]"));
  ASSERT_NE(CallInst()->GetLastOutputError(), nullptr);
  EXPECT_EQ(CallInst()->GetQueryInst(), nullptr);
  EXPECT_TRUE(m_lvTarget->m_vecEvents.empty());
  ASSERT_TRUE(Stop(lvCall.get()));
}

TEST_F(CallTest, ANewCalleeReplacesTheQueryInstanceAndAnEqualOneKeepsIt) {
  KeltorValuePtr lvAdd = Function("add", &Query_add);
  KeltorPtr<TSource> lvBase = Source("f", lvAdd);
  KeltorPtr<TSource> lvA = Source("a", Int(1));
  KeltorPtr<CKVQueryExpr_Call> lvCall = Call(lvBase.get(), {lvA.get(), Source("b", Int(2)).get()});
  ASSERT_TRUE(Start(lvCall.get()));
  EXPECT_EQ(m_lvTarget->Output(), "3");
  // Held, so that a new instance cannot take its address.
  KeltorPtr<CKVQueryInst> lvFirst(CallInst()->GetQueryInst());
  lvBase->Deliver(lvAdd);
  EXPECT_EQ(CallInst()->GetQueryInst(), lvFirst.get());

  lvBase->Deliver(Function("add", &Query_add));
  EXPECT_NE(CallInst()->GetQueryInst(), lvFirst.get());
  EXPECT_EQ(m_lvTarget->Output(), "3");
  // The old instance stopped its arguments: one running instance per argument node.
  EXPECT_EQ(lvA->m_vecRunning.size(), 1u);

  // A withdrawn callee drops the query instance and with it the output.
  lvBase->Withdraw();
  EXPECT_EQ(CallInst()->GetQueryInst(), nullptr);
  EXPECT_EQ(m_lvTarget->Output(), "(null)");
  EXPECT_TRUE(lvA->m_vecRunning.empty());
  ASSERT_TRUE(Stop(lvCall.get()));
}

TEST_F(CallTest, TheDumpShowsTheBaseAndEachArgument) {
  KeltorPtr<CKVQueryExpr_Call> lvCall =
      Call(Lit(Function("add", &Query_add)).get(), {Source("a", Int(1)).get(), Source("b", Int(2)).get()});
  ASSERT_TRUE(Start(lvCall.get()));
  TTreeLines walker;
  lvCall->WalkQueryTree(walker, m_lvInst.get(), m_lvSelf.get(), m_lvNames.get(), "root", 0);
  ASSERT_EQ(walker.m_vecLines.size(), 4u);
  EXPECT_EQ(walker.m_vecLines[1].rfind("  base ", 0), 0u) << walker.m_vecLines[1];
  // A literal is drawn marked (1); only the last argument carries the last-child flag (2).
  EXPECT_NE(walker.m_vecLines[1].find("] [1] |"), std::string::npos) << walker.m_vecLines[1];
  EXPECT_EQ(walker.m_vecLines[2], "  arg 0 source = [int 1] [0] | a");
  EXPECT_EQ(walker.m_vecLines[3], "  arg 1 source = [int 2] [2] | b");
  ASSERT_TRUE(Stop(lvCall.get()));

  // Without arguments the base is the last child.
  KeltorPtr<CKVQueryExpr_Call> lvNone = Call(Lit(Function("answer", &Query_answer)).get(), {});
  ASSERT_TRUE(Start(lvNone.get()));
  TTreeLines walkerNone;
  lvNone->WalkQueryTree(walkerNone, m_lvInst.get(), m_lvSelf.get(), m_lvNames.get(), "root", 0);
  ASSERT_EQ(walkerNone.m_vecLines.size(), 2u);
  EXPECT_NE(walkerNone.m_vecLines[1].find("] [3] |"), std::string::npos) << walkerNone.m_vecLines[1];
  ASSERT_TRUE(Stop(lvNone.get()));
}

TEST_F(CallTest, AQueryInstanceThatFailsToStartLeavesNoArgumentRunning) {
  KeltorPtr<TSource> lvA = Source("a", Int(1));
  KeltorPtr<TSource> lvB = Source("b", Int(2));
  lvB->m_bFailStart = true;
  KeltorPtr<CKVQueryExpr_Call> lvCall = Call(Lit(Function("add", &Query_add)).get(), {lvA.get(), lvB.get()});
  LogCapture capture;
  ASSERT_TRUE(Start(lvCall.get()));
  EXPECT_EQ(CallInst()->GetQueryInst(), nullptr);
  EXPECT_TRUE(lvA->m_vecRunning.empty());
  ASSERT_NE(CallInst()->GetLastOutputError(), nullptr);
  bool bLogged = false;
  for (const std::string& str : capture.Texts()) bLogged |= str.rfind("Call failed: ", 0) == 0;
  EXPECT_TRUE(bLogged);
  ASSERT_TRUE(Stop(lvCall.get()));
}

TEST_F(CallTest, FlattenSetFollowsALiveListThroughTheCall) {
  KeltorPtr<TSource> lvA = Source("a", Int(1));
  KeltorPtr<TSource> lvB = Source("b");
  KeltorPtr<CKVQueryExpr_IndexedSet> lvInner = CKVQueryExpr_IndexedSet::Create(m_context, 1);
  ASSERT_TRUE(lvInner->SetArgExpr(0, lvB.get()));
  KeltorPtr<CKVQueryExpr_IndexedSet> lvOuter = CKVQueryExpr_IndexedSet::Create(m_context, 2);
  ASSERT_TRUE(lvOuter->SetArgExpr(0, lvA.get()));
  ASSERT_TRUE(lvOuter->SetArgExpr(1, lvInner.get()));
  CKeltorValue* lvFlatten = m_pPool->GetBuiltin(m_pPool->GetString("flattenSet").get());
  ASSERT_NE(lvFlatten, nullptr);
  KeltorPtr<CKVQueryExpr_Call> lvCall = Call(Lit(KeltorValuePtr(lvFlatten)).get(), {lvOuter.get()});
  EXPECT_EQ(Text(lvCall.get(), EXPR_STRING_PLAIN), "flattenSet([a, [b]])");
  ASSERT_TRUE(Start(lvCall.get()));
  CKeltorValue* lvResult = m_lvTarget->GetQueryTargetValueImpl(0);
  ASSERT_NE(lvResult, nullptr);
  auto values = [&] {
    std::vector<std::string> vec;
    for (int32_t i = 0; i < keltor::GetIndexUpperBound(lvResult); ++i) {
      if (keltor::IsValidIndex(lvResult, i)) vec.push_back(ValueText(keltor::GetIndexedValue(lvResult, i).get()));
    }
    return vec;
  };
  EXPECT_EQ(values(), (std::vector<std::string>{"1"}));
  lvB->Deliver(Int(2));
  EXPECT_EQ(values(), (std::vector<std::string>{"1", "2"}));
  lvA->Withdraw();
  EXPECT_EQ(values(), (std::vector<std::string>{"2"}));
  ASSERT_TRUE(Stop(lvCall.get()));
  EXPECT_EQ(m_lvTarget->Output(), "(null)");
  EXPECT_TRUE(lvB->m_vecRunning.empty());
}

}  // namespace
}  // namespace zt::test
