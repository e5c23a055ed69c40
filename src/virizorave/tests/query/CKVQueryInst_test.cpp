// The query-instance base and its idempotent form, driven directly: binding once, the output and
// its error, argument slots, and a call instance that goes without being stopped.
#include "virizorave/query/CKVQueryInst.h"

#include <gtest/gtest.h>

#include <string>

#include "virizorave/callables/CKVQueryFromFunctionCall.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorQueryArgsInterface.h"
#include "virizorave/core/CKeltorQueryInterface.h"
#include "virizorave/query/CKVQueryExpr_Call.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/query/CKVQueryInst_FunctionCall.h"
#include "virizorave/tests/query/QueryTestSupport.h"

namespace zt::test {
namespace {

KeltorValuePtr Query_negate(CKeltorPool* pPool, CKeltorValue*, const CKeltorArray& rArgs) {
  auto* lvInt = KeltorCast<CKVInt>(rArgs[0].get());
  return lvInt ? CKVInt::Create(pPool, -lvInt->GetValue()) : KeltorValuePtr(pPool->GetNotImplemented());
}
KeltorValuePtr Query_seven(CKeltorPool* pPool, CKeltorValue*, const CKeltorArray&) { return CKVInt::Create(pPool, 7); }

// A query instance that only notes its start and stop, and does not hold its argument source.
class TProbeInst : public CKVQueryInst {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TProbeInst> s_typeData("testProbeInst", CKVQueryInst::GetStaticTypeData());
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    return CKVType::Create(pPool, pTypeData);
  }
  bool StartUpdatingQueryTarget() override { return ++m_nStarts, true; }
  bool StopUpdatingQueryTarget() override { return ++*m_pnStops, true; }
  CKeltorValue* GetArgValue(int32_t) override { return nullptr; }
  bool SetArgValue(int32_t, CKeltorValue*) override { return true; }
  bool ClearArgValue(int32_t) override { return true; }

  int32_t m_nStarts = 0;
  int32_t* m_pnStops = nullptr;
};

// A query value whose live instances are probes.
class TProbeQuery : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TProbeQuery> s_typeData("testProbeQuery", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorQueryImpl<TProbeQuery>>();
    return lvType;
  }
  KeltorValuePtr CreateQueryInstanceImpl(CKeltorValue* lvTarget, int32_t nIndex, const CKeltorArray&) {
    KeltorPtr<TProbeInst> lvInst = GetPool()->CreateValue<TProbeInst>();
    lvInst->InitQueryInst(lvTarget, nIndex);
    lvInst->m_pnStops = &m_nStops;
    return lvInst;
  }
  bool OptimizeQueryImpl(CQueryOptimizer*, CKVType*, CKeltorValue*) { return true; }
  KeltorValuePtr AnalyzeQueryResultImpl(CKeltorValue*, CKeltorValue*, CKeltorValue*) { return nullptr; }

  int32_t m_nStops = 0;
};

class QueryInstTest : public QueryExprTest {
 protected:
  void SetUp() override {
    StartPool<TInt, TFloat, TStr, TPlain, TQueryRecorder, TSource, TSourceInst, TShapeNode, TProbeInst, TProbeQuery>();
    m_lvTarget = m_pPool->CreateValue<TQueryRecorder>();
    m_lvSelf = Int(100);
    m_lvNames = Int(0);
    m_context = CParseContext(m_pPool);
  }
  KeltorPtr<CKVQueryInst_FunctionCall> Negate(CKeltorValue* lvArgs) {
    return CKVQueryInst_FunctionCall::Create(m_pPool, &Query_negate, m_lvTarget.get(), 0, lvArgs);
  }
};

TEST_F(QueryInstTest, BindingSelfAndNameSpaceAreSetOnce) {
  KeltorPtr<CKVQueryInst_FunctionCall> lvInst = Negate(nullptr);
  ASSERT_NE(lvInst, nullptr);
  LogCapture capture;
  EXPECT_FALSE(lvInst->InitQueryInst(Int(1).get(), 3));
  EXPECT_EQ(lvInst->GetQueryTarget(), m_lvTarget.get());
  EXPECT_EQ(lvInst->GetTargetIndex(), 0);

  KeltorValuePtr lvOther = Int(2);
  EXPECT_TRUE(lvInst->SetSelf(m_lvSelf.get()));
  EXPECT_FALSE(lvInst->SetSelf(lvOther.get()));
  EXPECT_EQ(lvInst->GetSelf(), m_lvSelf.get());
  EXPECT_TRUE(lvInst->SetVarNameSpace(m_lvNames.get()));
  EXPECT_FALSE(lvInst->SetVarNameSpace(lvOther.get()));
  EXPECT_EQ(lvInst->GetVarNameSpace(), m_lvNames.get());

  const std::string strInst = lvInst->ToDebugString().c_str();
  EXPECT_EQ(strInst, "[QueryInst_FunctionCall args=NULL VALUE]") << strInst;
  for (const char* szExpected : {"kvQueryTarget->Implements<CKeltorQueryTargetInterface>() is false in ",
                                 "m_kvSelf == 0 is false in ", "m_kvVarNameSpace == 0 is false in "}) {
    EXPECT_TRUE(capture.Contains(szExpected + strInst)) << szExpected;
  }
}

TEST_F(QueryInstTest, TheOutputErrorLastsUntilTheNextDeliveredOutput) {
  KeltorPtr<CKVQueryInst_FunctionCall> lvInst = Negate(nullptr);
  LogCapture capture;
  lvInst->ReportOutputError("%s went wrong", "it");
  EXPECT_TRUE(capture.Contains("it went wrong"));
  ASSERT_TRUE(lvInst->ClearOutputValue());
  EXPECT_NE(lvInst->GetOutputError(), nullptr);
  EXPECT_FALSE(lvInst->SetOutputValue(nullptr));
  m_lvTarget->m_bRefuse = true;
  EXPECT_FALSE(lvInst->SetOutputValue(Int(1)));
  EXPECT_NE(lvInst->GetOutputError(), nullptr);
  m_lvTarget->m_bRefuse = false;
  EXPECT_TRUE(lvInst->SetOutputValue(Int(1)));
  EXPECT_EQ(lvInst->GetOutputError(), nullptr);

  // A message longer than the log buffer is cut the same in the log and in the error.
  capture.Clear();
  lvInst->ReportOutputError("%s", std::string(3000, 'x').c_str());
  ASSERT_EQ(capture.Texts().size(), 1u);
  EXPECT_EQ(capture.Texts()[0].size(), 2047u);
  EXPECT_EQ(std::string(lvInst->GetOutputError()->GetMessage()->GetChars()).size(), 2047u);

  capture.Clear();
  EXPECT_EQ(lvInst->GetDebugQueryString(), "");
  EXPECT_TRUE(capture.Contains("Not implemented in " + std::string(lvInst->ToDebugString().c_str())));
}

TEST_F(QueryInstTest, ArgumentSlotsCheckTheirIndexAndIgnoreNothingToClear) {
  // A call of one argument is the argument source.
  KeltorPtr<CKVQueryExpr_Call> lvCall = CKVQueryExpr_Call::Create(
      m_context,
      CKVQueryExpr_Literal::Create(
          m_context, CKVQueryFromFunctionCall::Create(m_pPool, m_pPool->GetString("negate").get(), &Query_negate).get(),
          nullptr)
          .get(),
      1);
  ASSERT_TRUE(lvCall->SetArgExpr(0, Source("x").get()));
  KeltorPtr<CKVQueryExprInst_Call> lvCallInst =
      CKVQueryExprInst_Call::Create(m_pPool, lvCall.get(), m_lvTarget.get(), 0, m_lvSelf.get(), m_lvNames.get());
  KeltorPtr<CKVQueryInst_FunctionCall> lvInst = Negate(lvCallInst.get());
  ASSERT_NE(lvInst, nullptr);
  LogCapture capture;
  EXPECT_EQ(lvInst->GetArgValue(1), nullptr);
  EXPECT_TRUE(capture.Contains("nArgIndex < m_kvArgs->GetNumQueryArgs() is false in " +
                               std::string(lvInst->ToDebugString().c_str())));
  EXPECT_FALSE(lvInst->SetArgValue(-1, Int(1).get()));
  EXPECT_TRUE(lvInst->ClearArgValue(0));
  EXPECT_TRUE(m_lvTarget->m_vecEvents.empty());

  EXPECT_TRUE(lvInst->SetArgValue(0, Int(4).get()));
  EXPECT_EQ(m_lvTarget->Output(), "-4");
  // A failure without usage text is the output error as it is.
  EXPECT_TRUE(lvInst->SetArgValue(0, KeltorValuePtr(m_pPool->GetString("four")).get()));
  EXPECT_EQ(m_lvTarget->m_vecEvents.back(), "clear 0");
  EXPECT_NE(lvInst->GetOutputError(), nullptr);
  // The tree walk reaches the call's arguments; without them the callee is the last child.
  EXPECT_TRUE(lvInst->HasQueryTreeChildren(lvCallInst.get()));
  EXPECT_FALSE(lvInst->HasQueryTreeChildren(nullptr));
}

TEST_F(QueryInstTest, WithoutArgumentsItComputesOnceAtTheStart) {
  KeltorPtr<CKVQueryInst_FunctionCall> lvInst =
      CKVQueryInst_FunctionCall::Create(m_pPool, &Query_seven, m_lvTarget.get(), 0, nullptr);
  ASSERT_TRUE(lvInst->StartUpdatingQueryTarget());
  EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"set 0 7"}));
  ASSERT_TRUE(lvInst->StopUpdatingQueryTarget());
  EXPECT_EQ(m_lvTarget->m_vecEvents.back(), "clear 0");
}

TEST_F(QueryInstTest, ACallInstanceLetGoWithoutAStopStopsItsQueryInstance) {
  KeltorPtr<TProbeQuery> lvQuery = m_pPool->CreateValue<TProbeQuery>();
  KeltorPtr<CKVQueryExpr_Call> lvCall =
      CKVQueryExpr_Call::Create(m_context, CKVQueryExpr_Literal::Create(m_context, lvQuery.get(), nullptr).get(), 0);
  KeltorPtr<CKVQueryExprInst_Call> lvCallInst =
      CKVQueryExprInst_Call::Create(m_pPool, lvCall.get(), m_lvTarget.get(), 0, m_lvSelf.get(), m_lvNames.get());
  ASSERT_TRUE(lvCallInst->StartUpdatingQueryTarget());
  ASSERT_NE(lvCallInst->GetQueryInst(), nullptr);
  EXPECT_EQ(lvQuery->m_nStops, 0);
  lvCallInst = nullptr;
  EXPECT_EQ(lvQuery->m_nStops, 1);
}

}  // namespace
}  // namespace zt::test
