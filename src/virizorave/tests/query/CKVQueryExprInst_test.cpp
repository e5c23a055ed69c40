// What every live instance gets from the bases: binding to a target, the node's start and stop
// with the caller's slot, child indices, output and output errors, dumps, and the debug checks on
// instances that go while still running.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/objects/CKVPropDef.h"
#include "virizorave/query/CKVQueryExpr_And.h"
#include "virizorave/query/CKVQueryExpr_BinaryOp.h"
#include "virizorave/query/CQueryToken.h"
#include "virizorave/tests/query/QueryTestSupport.h"

namespace zt::test {
namespace {

class ExprInstTest : public QueryExprTest {
 protected:
  KeltorPtr<CKVQueryExpr_BinaryOp> Sum(CKVQueryExpr* lvLeft, CKVQueryExpr* lvRight) {
    return CKVQueryExpr_BinaryOp::Create(m_context, *CQueryBinaryOperator::ForTokenType(CQueryToken::TOKEN_TYPE_PLUS),
                                         lvLeft, lvRight);
  }
};

TEST_F(ExprInstTest, AChildIndexTheKindDoesNotHaveIsRefused) {
  KeltorPtr<CKVQueryExpr> arrNodes[] = {Sum(Source("a").get(), Source("b").get()),
                                        CKVQueryExpr_And::Create(m_context, Source("a").get(), Source("b").get())};
  for (const KeltorPtr<CKVQueryExpr>& lvNode : arrNodes) {
    ASSERT_TRUE(Start(lvNode.get()));
    SCOPED_TRACE(m_lvInst->ToSafeDebugCStr());
    const std::string strInst = m_lvInst->ToSafeDebugCStr();
    LogCapture capture;
    EXPECT_EQ(m_lvInst->GetChildValue(5), nullptr);
    EXPECT_FALSE(m_lvInst->SetChildValue(2, Int(1).get()));
    EXPECT_FALSE(m_lvInst->ClearChildValue(-1));
    // A child reaches its parent through the query-target interface, with the same answer.
    EXPECT_EQ(keltor::GetQueryTargetValue(m_lvInst.get(), 7), nullptr);
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Invalid child index 5 in " + strInst,
                                                         "Invalid child index 2 in " + strInst,
                                                         "Invalid child index -1 in " + strInst,
                                                         "Invalid child index 7 in " + strInst}));
    EXPECT_EQ(capture.Records()[0].strSource, "Virizorave");
    EXPECT_EQ(capture.Records()[0].nLevel, 1);
    ASSERT_TRUE(Stop(lvNode.get()));
  }
}

TEST_F(ExprInstTest, StartingNeedsATargetAndASelfButNoNameSpace) {
  KeltorPtr<TSource> lvSource = Source("a", Int(1));
  LogCapture capture;
  EXPECT_FALSE(lvSource->StartUpdatingQueryTarget(&m_lvInst, m_lvTarget.get(), 0, nullptr, m_lvNames.get()));
  EXPECT_TRUE(capture.Contains("Handed in NULL lvSelf to " + std::string(lvSource->ToSafeDebugCStr())));
  EXPECT_EQ(m_lvInst, nullptr);
  EXPECT_TRUE(m_lvTarget->m_vecEvents.empty());

  ASSERT_TRUE(lvSource->StartUpdatingQueryTarget(&m_lvInst, m_lvTarget.get(), 0, m_lvSelf.get(), nullptr));
  EXPECT_EQ(m_lvInst->GetVarNameSpace(), nullptr);
  EXPECT_EQ(m_lvInst->GetSelf(), m_lvSelf.get());
  EXPECT_EQ(m_lvTarget->Output(), "1");

  // A start that fails leaves the caller's slot and the count as they were.
  KeltorPtr<CKVQueryExprInst> lvRunning = m_lvInst;
  KeltorPtr<TSource> lvFailing = Source("b");
  lvFailing->m_bFailStart = true;
  capture.Clear();
  EXPECT_FALSE(lvFailing->StartUpdatingQueryTarget(&m_lvInst, m_lvTarget.get(), 1, m_lvSelf.get(), nullptr));
  EXPECT_EQ(m_lvInst, lvRunning);
  EXPECT_EQ(lvFailing->GetNumLiveInstances(), 0);
  ASSERT_EQ(capture.Records().size(), 1u);
  EXPECT_EQ(capture.Records()[0].strText.rfind("Failed to start updating query target for expression instance [testSourceInst at ", 0), 0u);
  lvRunning = nullptr;
  ASSERT_TRUE(Stop(lvSource.get()));
}

TEST_F(ExprInstTest, BindingOnceToAQueryTarget) {
  KeltorPtr<CKVQueryExpr_BinaryOp> lvSum = Sum(Source("a").get(), Source("b").get());
  KeltorValuePtr lvPlain = m_pPool->CreateValue<TPlain>();
  LogCapture capture;
  EXPECT_EQ(CKVQueryExprInst_BinaryOp::Create(m_pPool, lvSum.get(), lvPlain.get(), 0, m_lvSelf.get(), nullptr), nullptr);
  EXPECT_TRUE(capture.Contains("Call kvValue->InitExprInst(kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace) failed"));
  bool bRefusedTarget = false;
  for (const std::string& str : capture.Texts())
    bRefusedTarget |= str.rfind("lvQueryTarget->Implements<CKeltorQueryTargetInterface>() is false in ", 0) == 0;
  EXPECT_TRUE(bRefusedTarget);

  KeltorPtr<CKVQueryExprInst_BinaryOp> lvInst =
      CKVQueryExprInst_BinaryOp::Create(m_pPool, lvSum.get(), m_lvTarget.get(), 4, m_lvSelf.get(), m_lvNames.get());
  ASSERT_NE(lvInst, nullptr);
  EXPECT_EQ(lvInst->GetQueryTarget(), m_lvTarget.get());
  EXPECT_EQ(lvInst->GetTargetIndex(), 4);
  capture.Clear();
  EXPECT_FALSE(lvInst->InitExprInst(lvPlain.get(), 0, m_lvSelf.get(), nullptr));
  EXPECT_FALSE(lvInst->InitExprInst(m_lvTarget.get(), 0, m_lvSelf.get(), nullptr));
  EXPECT_EQ(lvInst->GetTargetIndex(), 4);
  EXPECT_TRUE(capture.Contains("m_lvQueryTarget == NULL is false in " + std::string(lvInst->ToSafeDebugCStr())));

  // An output is removed with ClearOutputValue, never written as null.
  capture.Clear();
  EXPECT_FALSE(lvInst->SetOutputValue(nullptr));
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Handed in NULL lvValue to " + std::string(lvInst->ToSafeDebugCStr())});
  EXPECT_TRUE(m_lvTarget->m_vecEvents.empty());
}

TEST_F(ExprInstTest, ADumpShowsTheLastOutputErrorUntilTheNextValue) {
  KeltorPtr<TSource> lvLeft = Source("a", Int(1)), lvRight = Source("b", m_pPool->CreateValue<TPlain>());
  KeltorPtr<CKVQueryExpr_BinaryOp> lvSum = Sum(lvLeft.get(), lvRight.get());
  {
    LogCapture capture;
    ASSERT_TRUE(Start(lvSum.get()));
  }
  ASSERT_NE(m_lvInst->GetLastOutputError(), nullptr);
  const std::string strError = CKeltorValue::SafeToDebugString(m_lvInst->GetLastOutputError()).c_str();
  TTreeLines walker;
  lvSum->WalkQueryTree(walker, m_lvInst.get(), m_lvSelf.get(), m_lvNames.get(), "root", 0);
  EXPECT_EQ(walker.m_vecLines,
            (std::vector<std::string>{"root binary(+) = " + strError + " [4] | test.kmd(3:7) | a + b",
                                      "  left source = [int 1] [0] | a",
                                      "  right source = " + ValueText(lvRight->m_lvValue.get()) + " [2] | b"}));

  lvRight->Deliver(Int(2));
  TTreeLines after;
  lvSum->WalkQueryTree(after, m_lvInst.get(), m_lvSelf.get(), m_lvNames.get(), "root", 0);
  ASSERT_FALSE(after.m_vecLines.empty());
  EXPECT_EQ(after.m_vecLines[0], "root binary(+) = [int 3] [0] | test.kmd(3:7) | a + b");
  ASSERT_TRUE(Stop(lvSum.get()));
}

// Filter and find become keyed look-ups only over a variable property of objects with a
// restriction; each other result says why not.
TEST_F(ExprInstTest, KeyedObjectDefAnalysisSaysWhyItGivesUp) {
  ScopedLogLevel level(g_LogSrc_Virizorave, ZT_LOG_DEBUG);
  KeltorPtr<TSource> lvExplicit = Source("e"), lvType = Source("t"), lvSingle = Source("s");
  lvExplicit->m_lvAnalyzedResult = Int(5);
  lvType->m_lvAnalyzedType = KeltorPtr<CKVType>(m_pPool->GetRegisteredType<CKVInt>());
  KeltorPtr<CKVPropDef> lvSingleProp = CKVPropDef::Create(m_pPool);
  lvSingle->m_lvAnalyzedResult = CKVTypeWrapper::CreateForPropDef(m_pPool, lvSingleProp.get());
  struct Row {
    CKVQueryExpr* lvExpr;
    const char* szWhy;
  } arrRows[] = {
      {lvExplicit.get(), "From expression result type is explicit."},
      {lvType.get(), "From expression result type is not a prop def."},
      {lvSingle.get(), "From expression result type is not variable storage."},
  };
  for (const Row& row : arrRows) {
    LogCapture capture;
    EXPECT_EQ(row.lvExpr->AnalyzeKeyedObjectDefResult(m_lvSelf.get(), m_lvNames.get()), nullptr);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{row.szWhy});
  }
}

#ifndef NDEBUG
// Links and running children hold no references to what they write into: an instance that goes
// while running, or that stops with a link left, would have them write into released memory.
TEST_F(ExprInstTest, DebugBuildsReportInstancesThatGoWhileRunningOrStillLinked) {
  KeltorPtr<CKVQueryExpr_BinaryOp> lvSum = Sum(Source("a", Int(1)).get(), Source("b", Int(2)).get());
  ASSERT_TRUE(Start(lvSum.get()));
  {
    LogCapture capture;
    m_lvInst = nullptr;
    // The sum and both of its operands.
    std::size_t nReports = 0;
    for (const std::string& str : capture.Texts()) nReports += str.rfind("!m_bRunning is false in ", 0) == 0;
    EXPECT_EQ(nReports, 3u);
  }

  KeltorPtr<CKVIndexedSet> lvSet = CKVIndexedSet::Create(m_pPool);
  KeltorPtr<TSource> lvListener = Source("l", Int(1));
  lvListener->m_pListenTo = lvSet->GetDispatcher();
  ASSERT_TRUE(Start(lvListener.get()));
  ASSERT_TRUE(Stop(lvListener.get()));
  lvListener->m_bKeepLinks = true;
  ASSERT_TRUE(Start(lvListener.get()));
  LogCapture capture;
  EXPECT_TRUE(Stop(lvListener.get()));
  ASSERT_EQ(capture.Texts().size(), 1u);
  EXPECT_EQ(capture.Texts()[0].rfind("GetMsgDispatchList()->IsEmpty() is false in [testSourceInst at ", 0), 0u);
}
#endif

}  // namespace
}  // namespace zt::test
