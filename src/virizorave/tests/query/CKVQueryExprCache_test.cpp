// The fan, the expression cache and the live calls of queries written as expressions: equal
// inputs share one live evaluation, a changed argument moves a target between fans without a
// clear, and a fan hands out its own set in place of a proxy.
#include "virizorave/query/CKVQueryExprCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/callables/CKVQueryFromExpr.h"
#include "virizorave/callables/CKVQueryFromFunctionCall.h"
#include "virizorave/callables/CKVQueryFromMethodCall.h"
#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/containers/CKVIndexedSetProxy.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/core/CKeltorMethodInterface.h"
#include "virizorave/core/CKeltorQueryArgsInterface.h"
#include "virizorave/core/CKeltorQueryInterface.h"
#include "virizorave/core/CKeltorQueryStringInterface.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/query/CKVQueryExpr_BinaryOp.h"
#include "virizorave/query/CKVQueryExpr_Variable.h"
#include "virizorave/query/CKVQueryInst_ExprCache.h"
#include "virizorave/query/CKVQueryInst_MethodCall.h"
#include "virizorave/query/CKVQueryTargetFan.h"
#include "virizorave/query/CQueryToken.h"
#include "virizorave/tests/query/QueryTestSupport.h"
#include "virizorave/values/CKVTuple.h"

namespace zt::test {
namespace {

// Some logged line holds the text.
bool Logged(const LogCapture& rCapture, const std::string& strPart) {
  for (const std::string& str : rCapture.Texts())
    if (str.find(strPart) != std::string::npos) return true;
  return false;
}

// An argument source whose values the test sets: each running query instance hears every change.
class TCacheArgs : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TCacheArgs> s_typeData("testCacheArgs", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorQueryArgsImpl<TCacheArgs>>();
    return lvType;
  }
  void DestroyValue() override {
    m_vecValues.clear();
    m_vecInsts.clear();
  }
  int32_t GetNumQueryArgsImpl() { return static_cast<int32_t>(m_vecValues.size()); }
  bool StartUpdatingQueryArgImpl(int32_t nArg, CKeltorValue* lvInst) {
    if (std::find(m_vecInsts.begin(), m_vecInsts.end(), lvInst) == m_vecInsts.end()) m_vecInsts.push_back(lvInst);
    CKeltorValue* lvValue = m_vecValues[nArg].get();
    return !lvValue || KeltorCast<CKVQueryInst>(lvInst)->SetArgValue(nArg, lvValue);
  }
  bool StopUpdatingQueryArgImpl(int32_t nArg, CKeltorValue* lvInst) {
    if (nArg == GetNumQueryArgsImpl() - 1)
      m_vecInsts.erase(std::remove(m_vecInsts.begin(), m_vecInsts.end(), lvInst), m_vecInsts.end());
    return !m_vecValues[nArg] || KeltorCast<CKVQueryInst>(lvInst)->ClearArgValue(nArg);
  }
  void Set(int32_t nArg, KeltorValuePtr lvValue) {
    m_vecValues[nArg] = lvValue;
    for (CKeltorValue* lvInst : std::vector<CKeltorValue*>(m_vecInsts)) {
      auto* lvQueryInst = KeltorCast<CKVQueryInst>(lvInst);
      if (lvValue)
        lvQueryInst->SetArgValue(nArg, lvValue.get());
      else
        lvQueryInst->ClearArgValue(nArg);
    }
  }

  std::vector<KeltorValuePtr> m_vecValues;
  std::vector<CKeltorValue*> m_vecInsts;
};

KeltorValuePtr Query_Twice(CKeltorPool* pPool, CKeltorValue*, const CKeltorArray& rArgs) {
  auto* lvInt = rArgs.GetSize() == 1 ? KeltorCast<CKVInt>(rArgs[0].get()) : nullptr;
  if (!lvInt) return KeltorValuePtr(pPool->CreateError("not an int").get());
  return CKVInt::Create(pPool, 2 * lvInt->GetValue());
}

using Strings = std::vector<std::string>;

class ExprCacheTest : public QueryExprTest {
 protected:
  void SetUp() override {
    StartPool<TInt, TFloat, TStr, TPlain, TQueryRecorder, TSource, TSourceInst, TShapeNode, TCacheArgs>();
    m_lvTarget = m_pPool->CreateValue<TQueryRecorder>();
    m_lvOther = m_pPool->CreateValue<TQueryRecorder>();
    m_lvSelf = Int(100);
    m_lvNames = CKVPropList::Create(m_pPool, nullptr);
    m_context = CParseContext(m_pPool);
    // ?{a, b: a + b}
    KeltorPtr<CKVQueryExpr> lvA = CKVQueryExpr_Variable::Create(m_context, m_pPool->GetString("a").get());
    KeltorPtr<CKVQueryExpr> lvB = CKVQueryExpr_Variable::Create(m_context, m_pPool->GetString("b").get());
    m_lvPlus = CKVQueryExpr_BinaryOp::Create(m_context, *CQueryBinaryOperator::ForTokenType(CQueryToken::TOKEN_TYPE_PLUS),
                                             lvA.get(), lvB.get());
    m_lvQuery = CKVQueryFromExpr::Create(m_pPool, m_lvPlus.get(), Names({"a", "b"}).get());
    ASSERT_TRUE(m_lvQuery);
  }
  void TearDown() override {
    for (KeltorPtr<CKVQueryInst>& lvInst : m_vecRunning) lvInst->StopUpdatingQueryTarget();
    m_vecRunning.clear();
    m_lvQuery = nullptr;
    m_lvPlus = nullptr;
    m_lvOther = nullptr;
    QueryExprTest::TearDown();
  }

  KeltorPtr<CKVTuple> Names(const std::vector<const char*>& vecNames) {
    KeltorPtr<CKVTuple> lvNames = CKVTuple::Create(m_pPool, static_cast<int32_t>(vecNames.size()));
    for (std::size_t i = 0; i < vecNames.size(); ++i)
      lvNames->SetTupleValue(static_cast<int32_t>(i), m_pPool->GetString(vecNames[i]).get());
    return lvNames;
  }
  KeltorPtr<TCacheArgs> Args(const std::vector<KeltorValuePtr>& vecValues) {
    KeltorPtr<TCacheArgs> lvArgs = m_pPool->CreateValue<TCacheArgs>();
    lvArgs->m_vecValues = vecValues;
    return lvArgs;
  }
  // A live call of the query into the target at index 0, bound to the fixture's self and names.
  KeltorPtr<CKVQueryInst> Call(CKeltorValue* lvQuery, CKeltorValue* lvTarget, CKeltorValue* lvArgs) {
    CKeltorArray arrArgs = lvArgs ? CKeltorArray(m_pPool, {lvArgs}) : CKeltorArray();
    KeltorValuePtr lvInst = keltor::CreateQueryInstance(lvQuery, lvTarget, 0, arrArgs);
    KeltorPtr<CKVQueryInst> lvQueryInst(KeltorCast<CKVQueryInst>(lvInst.get()));
    if (!lvQueryInst) return nullptr;
    lvQueryInst->SetSelf(m_lvSelf.get());
    lvQueryInst->SetVarNameSpace(m_lvNames.get());
    return lvQueryInst;
  }
  bool StartCall(const KeltorPtr<CKVQueryInst>& lvInst) {
    if (!lvInst || !lvInst->StartUpdatingQueryTarget()) return false;
    m_vecRunning.push_back(lvInst);
    return true;
  }
  void StopCall(const KeltorPtr<CKVQueryInst>& lvInst) {
    EXPECT_TRUE(lvInst->StopUpdatingQueryTarget());
    m_vecRunning.erase(std::remove(m_vecRunning.begin(), m_vecRunning.end(), lvInst), m_vecRunning.end());
  }
  int32_t NumFans() { return m_lvQuery->GetExprCache()->GetNumFans(); }

  KeltorPtr<CKVQueryExpr> m_lvPlus;
  KeltorPtr<CKVQueryFromExpr> m_lvQuery;
  KeltorPtr<TQueryRecorder> m_lvOther;
  std::vector<KeltorPtr<CKVQueryInst>> m_vecRunning;
};

// ---- The fan on its own

TEST_F(ExprCacheTest, AFanBringsEveryOutputUpToDateAndSkipsEqualValues) {
  KeltorPtr<CKVQueryTargetFan> lvFan = CKVQueryTargetFan::Create(m_pPool);
  ASSERT_TRUE(lvFan->AddOutputTarget(m_lvTarget.get(), 0));
  ASSERT_TRUE(keltor::ClearQueryTargetValue(lvFan.get(), 0));  // no result: no output is called
  ASSERT_TRUE(keltor::SetQueryTargetValue(lvFan.get(), 0, Int(5).get()));
  ASSERT_TRUE(keltor::SetQueryTargetValue(lvFan.get(), 0, Int(5).get()));
  // A late output gets the value at once; the same target under another index is another output.
  ASSERT_TRUE(lvFan->AddOutputTarget(m_lvTarget.get(), 1));
  LogCapture capture;
  EXPECT_FALSE(lvFan->AddOutputTarget(m_lvTarget.get(), 1));
  EXPECT_TRUE(Logged(capture, "m_setOutputs.find(objTarget) == m_setOutputs.end() is false in"));
  EXPECT_EQ(m_lvTarget->m_vecEvents, (Strings{"clear 0", "set 0 5", "set 1 5"}));
  // Without clearing the target keeps its value; with, it is cleared.
  ASSERT_TRUE(lvFan->RemoveOutputTargetWithoutClearing(m_lvTarget.get(), 1));
  ASSERT_TRUE(lvFan->RemoveOutputTarget(m_lvTarget.get(), 0));
  EXPECT_EQ(m_lvTarget->m_vecEvents, (Strings{"clear 0", "set 0 5", "set 1 5", "clear 0"}));
  EXPECT_FALSE(keltor::SetQueryTargetValue(lvFan.get(), 1, Int(5).get()));
}

TEST_F(ExprCacheTest, AFanHoldingAProxyHandsItsOwnSetToEveryOutputLateOnesIncluded) {
  KeltorPtr<CKVQueryTargetFan> lvFan = CKVQueryTargetFan::Create(m_pPool);
  ASSERT_TRUE(lvFan->AddOutputTarget(m_lvTarget.get(), 0));
  KeltorPtr<CKVIndexedSetProxy> lvProxy = CKVIndexedSetProxy::Create(m_pPool);
  ASSERT_TRUE(keltor::SetQueryTargetValue(lvFan.get(), 0, lvProxy.get()));
  lvProxy->AddIndexedValueImpl(Int(7).get());
  CKeltorValue* lvSet = m_lvTarget->GetQueryTargetValueImpl(0);
  ASSERT_NE(KeltorCast<CKVIndexedSet>(lvSet), nullptr);
  EXPECT_EQ(ValueText(keltor::GetIndexedValue(lvSet, 0).get()), "7");
  // The late output gets the same set, never the proxy.
  ASSERT_TRUE(lvFan->AddOutputTarget(m_lvOther.get(), 0));
  EXPECT_EQ(m_lvOther->GetQueryTargetValueImpl(0), lvSet);
  // Another proxy writes into the same set, emptied first; the outputs are not called.
  KeltorPtr<CKVIndexedSetProxy> lvNextProxy = CKVIndexedSetProxy::Create(m_pPool);
  ASSERT_TRUE(keltor::SetQueryTargetValue(lvFan.get(), 0, lvNextProxy.get()));
  EXPECT_FALSE(keltor::IsValidIndex(lvSet, 0));
  lvNextProxy->AddIndexedValueImpl(Int(8).get());
  EXPECT_EQ(m_lvTarget->m_vecEvents.size(), 2u);  // the clear on joining and the set
  EXPECT_EQ(m_lvOther->GetQueryTargetValueImpl(0), lvSet);
  // A plain value replaces the set in every output.
  ASSERT_TRUE(keltor::SetQueryTargetValue(lvFan.get(), 0, Int(9).get()));
  EXPECT_EQ(m_lvTarget->Output(), "9");
  EXPECT_EQ(m_lvOther->Output(), "9");
  ASSERT_TRUE(lvFan->RemoveOutputTarget(m_lvTarget.get(), 0));
  ASSERT_TRUE(lvFan->RemoveOutputTarget(m_lvOther.get(), 0));
}

// ---- The cache through live calls

TEST_F(ExprCacheTest, EqualSelfNamesAndArgumentsShareOneFan) {
  KeltorPtr<TCacheArgs> lvArgs = Args({Int(1), Int(2)});
  KeltorPtr<TCacheArgs> lvSameArgs = Args({Int(1), Int(2)});
  KeltorPtr<CKVQueryInst> lvFirst = Call(m_lvQuery.get(), m_lvTarget.get(), lvArgs.get());
  KeltorPtr<CKVQueryInst> lvSecond = Call(m_lvQuery.get(), m_lvOther.get(), lvSameArgs.get());
  ASSERT_NE(KeltorCast<CKVQueryInst_ExprCache>(lvFirst.get()), nullptr);
  ASSERT_TRUE(StartCall(lvFirst));
  ASSERT_TRUE(StartCall(lvSecond));
  EXPECT_EQ(m_lvTarget->Output(), "3");
  EXPECT_EQ(m_lvOther->Output(), "3");
  EXPECT_EQ(NumFans(), 1);
  EXPECT_EQ(m_lvPlus->GetNumLiveInstances(), 1);
  StopCall(lvFirst);
  EXPECT_EQ(m_lvTarget->Output(), "(null)");
  EXPECT_EQ(m_lvOther->Output(), "3");
  EXPECT_EQ(NumFans(), 1);
  StopCall(lvSecond);
  EXPECT_EQ(NumFans(), 0);
  EXPECT_EQ(m_lvPlus->GetNumLiveInstances(), 0);
  // The caller's name space never saw the argument names.
  EXPECT_EQ(keltor::GetSize(m_lvNames.get()), 0);
}

TEST_F(ExprCacheTest, AChangedArgumentMovesTheTargetToAnotherFanWithoutAClear) {
  KeltorPtr<TCacheArgs> lvArgs = Args({Int(1), nullptr});
  KeltorPtr<CKVQueryInst> lvInst = Call(m_lvQuery.get(), m_lvTarget.get(), lvArgs.get());
  ASSERT_TRUE(StartCall(lvInst));
  // One argument of two: nothing reaches the target and no fan runs.
  EXPECT_TRUE(m_lvTarget->m_vecEvents.empty());
  EXPECT_EQ(NumFans(), 0);
  lvArgs->Set(1, Int(2));
  lvArgs->Set(0, Int(10));
  EXPECT_EQ(m_lvTarget->m_vecEvents, (Strings{"set 0 3", "set 0 12"}));
  EXPECT_EQ(NumFans(), 1);
  // A cleared argument withdraws with a clear; its return attaches again.
  lvArgs->Set(1, nullptr);
  EXPECT_EQ(NumFans(), 0);
  lvArgs->Set(1, Int(5));
  EXPECT_EQ(m_lvTarget->m_vecEvents, (Strings{"set 0 3", "set 0 12", "clear 0", "set 0 15"}));
  StopCall(lvInst);
  EXPECT_EQ(NumFans(), 0);
}

TEST_F(ExprCacheTest, AWrongArgumentCountIsAnOutputErrorAndStartsNoFan) {
  KeltorPtr<TCacheArgs> lvArgs = Args({Int(1), Int(2), Int(3)});
  KeltorPtr<CKVQueryInst> lvInst = Call(m_lvQuery.get(), m_lvTarget.get(), lvArgs.get());
  LogCapture capture;
  EXPECT_FALSE(lvInst->StartUpdatingQueryTarget());
  EXPECT_TRUE(Logged(capture, "Passed 3 arguments to query taking 2 arguments"));
  ASSERT_NE(lvInst->GetOutputError(), nullptr);
  EXPECT_EQ(NumFans(), 0);
  // No source at all counts as no arguments.
  KeltorPtr<CKVQueryInst> lvBare = Call(m_lvQuery.get(), m_lvTarget.get(), nullptr);
  EXPECT_FALSE(lvBare->StartUpdatingQueryTarget());
  EXPECT_TRUE(Logged(capture, "Passed 0 arguments to query taking 2 arguments"));
}

// Mend: an instance without an argument source attaches when it starts and must withdraw when it
// stops, or its fan would run and its target keep a stale value for ever.
TEST_F(ExprCacheTest, AQueryWithoutArgumentSourceStillWithdrawsFromItsFan) {
  KeltorPtr<TSource> lvSource = Source("n", Int(4));
  KeltorPtr<CKVQueryFromExpr> lvQuery = CKVQueryFromExpr::Create(m_pPool, lvSource.get(), Names({}).get());
  KeltorPtr<CKVQueryInst> lvInst = Call(lvQuery.get(), m_lvTarget.get(), nullptr);
  ASSERT_TRUE(StartCall(lvInst));
  EXPECT_EQ(m_lvTarget->Output(), "4");
  EXPECT_EQ(lvQuery->GetExprCache()->GetNumFans(), 1);
  StopCall(lvInst);
  EXPECT_EQ(m_lvTarget->Output(), "(null)");
  EXPECT_EQ(lvQuery->GetExprCache()->GetNumFans(), 0);
  EXPECT_TRUE(lvSource->m_vecRunning.empty());
}

TEST_F(ExprCacheTest, OptimisingAfterTheFirstLiveCallIsRefused) {
  KeltorPtr<TCacheArgs> lvArgs = Args({Int(1), Int(2)});
  ASSERT_TRUE(StartCall(Call(m_lvQuery.get(), m_lvTarget.get(), lvArgs.get())));
  LogCapture capture;
  EXPECT_FALSE(m_lvQuery->GetExprCache()->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get()));
  EXPECT_TRUE(Logged(capture, "m_mapFans.empty() is false in"));
  EXPECT_EQ(m_lvQuery->GetExpr(), m_lvPlus.get());
}

// ---- Queries from expressions and method calls, called once

TEST_F(ExprCacheTest, AQueryFromAnExpressionCalledOnceBindsItsArgumentsInANameSpaceOfItsOwn) {
  KeltorValuePtr lvSum =
      keltor::Call(m_lvQuery.get(), m_lvSelf.get(), m_lvNames.get(), CKeltorArray(m_pPool, {Int(1).get(), Int(2).get()}));
  EXPECT_EQ(ValueText(lvSum.get()), "3");
  EXPECT_EQ(keltor::GetSize(m_lvNames.get()), 0);
  LogCapture capture;
  EXPECT_EQ(keltor::Call(m_lvQuery.get(), m_lvSelf.get(), m_lvNames.get(), CKeltorArray(m_pPool, {Int(1).get()})),
            nullptr);
  EXPECT_TRUE(Logged(capture, "kvArgNames->GetSize() == rArrArgs.GetSize() is false in"));
  KeltorPtr<CKVTuple> lvTypes = CKVTuple::Create(m_pPool, 3);
  for (int32_t i = 0; i < 3; ++i) lvTypes->SetTupleValue(i, m_pPool->GetUnknownTypeWrapper());
  EXPECT_EQ(keltor::AnalyzeQueryResult(m_lvQuery.get(), m_lvSelf.get(), m_lvNames.get(), lvTypes.get()), nullptr);
  EXPECT_TRUE(Logged(capture, "Query was called with 3 args.  It requires 2 args.  expression="));
  KeltorPtr<CKVString> lvText = m_lvQuery->ToQueryString(m_context);
  ASSERT_TRUE(lvText);
  EXPECT_EQ(std::string(lvText->GetChars()).substr(0, 8), "?{a, b: ");
  EXPECT_EQ(std::string(lvText->GetChars()).back(), '}');
}

TEST_F(ExprCacheTest, AQueryFromAMethodCallCallsTheMethodOnceAndLive) {
  KeltorPtr<CKVQueryFromFunctionCall> lvMethod =
      CKVQueryFromFunctionCall::Create(m_pPool, m_pPool->GetPropName("twice").get(), &Query_Twice);
  KeltorPtr<CKVQueryFromMethodCall> lvQuery = CKVQueryFromMethodCall::Create(m_pPool, lvMethod.get());
  EXPECT_EQ(ValueText(keltor::Call(lvQuery.get(), m_lvSelf.get(), m_lvNames.get(), CKeltorArray(m_pPool, {Int(4).get()})).get()),
            "8");
  EXPECT_EQ(keltor::AnalyzeQueryResult(lvQuery.get(), nullptr, nullptr, nullptr).get(),
            static_cast<CKeltorValue*>(m_pPool->GetUnknownTypeWrapper()));
  EXPECT_TRUE(keltor::OptimizeQuery(lvQuery.get(), nullptr, nullptr, nullptr));
  {
    LogCapture capture;
    KeltorValuePtr lvError = keltor::Call(lvQuery.get(), m_lvSelf.get(), m_lvNames.get(), CKeltorArray(m_pPool, 0));
    EXPECT_TRUE(KeltorIsFailure(lvError));
    EXPECT_TRUE(Logged(capture, "(kvResult)"));
  }
  KeltorPtr<TCacheArgs> lvArgs = Args({Int(5)});
  KeltorPtr<CKVQueryInst> lvInst = Call(lvQuery.get(), m_lvTarget.get(), lvArgs.get());
  ASSERT_NE(KeltorCast<CKVQueryInst_MethodCall>(lvInst.get()), nullptr);
  ASSERT_TRUE(StartCall(lvInst));
  lvArgs->Set(0, Int(6));
  EXPECT_EQ(m_lvTarget->m_vecEvents, (Strings{"set 0 10", "set 0 12"}));
}

}  // namespace
}  // namespace zt::test
