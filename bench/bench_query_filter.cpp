// One element of a filtered set changes: a live filter re-runs that element's condition and moves
// that element alone, while a query evaluated afresh tests all N elements again. Each step flips
// one element (in turn) between passing and failing x > 0.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorQueryTargetInterface.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/query/CKVQueryExpr_BinaryOp.h"
#include "virizorave/query/CKVQueryExpr_Filter.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/query/CKVQueryExpr_Variable.h"
#include "virizorave/query/CQueryToken.h"
#include "virizorave/testing/PoolFixture.h"
#include "virizorave/values/CKVInt.h"

namespace {

// A query target that only keeps what it is given.
class BFilterTarget : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<BFilterTarget> s_typeData("benchFilterTarget", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorQueryTargetImpl<BFilterTarget>>();
    return lvType;
  }
  void DestroyValue() override { m_lvValue = nullptr; }
  CKeltorValue* GetQueryTargetValueImpl(int32_t) { return m_lvValue.get(); }
  bool SetQueryTargetValueImpl(int32_t, CKeltorValue* lvValue) { return m_lvValue = lvValue, true; }
  bool ClearQueryTargetValueImpl(int32_t) { return m_lvValue = nullptr, true; }

  KeltorValuePtr m_lvValue;
};

CKeltorPool* GetBenchPool() { return zt::test::PoolFixture::Shared<BFilterTarget>(); }

// filter(?{x: x > 0}, input) over N ones, with the values a step flips between.
struct BFilterWorld {
  KeltorPtr<CKVIndexedSet> lvInput;
  KeltorPtr<CKVQueryExpr> lvFilter;
  KeltorPtr<CKVPropList> lvNames;
  KeltorValuePtr lvSelf, lvPass, lvFail;

  explicit BFilterWorld(CKeltorPool* pPool, int32_t nElements) {
    CParseContext context(pPool);
    lvPass = CKVInt::Create(pPool, 1);
    lvFail = CKVInt::Create(pPool, -1);
    lvSelf = CKVInt::Create(pPool, 0);
    lvNames = CKVPropList::Create(pPool, nullptr);
    lvInput = CKVIndexedSet::Create(pPool);
    for (int32_t i = 0; i < nElements; ++i) lvInput->AddIndexedValueImpl(lvPass.get());
    KeltorPtr<CKVString> lvX = pPool->GetString("x");
    KeltorPtr<CKVQueryExpr> lvVar = CKVQueryExpr_Variable::Create(context, lvX.get());
    KeltorValuePtr lvZero = CKVInt::Create(pPool, 0);
    KeltorPtr<CKVQueryExpr> lvZeroLit = CKVQueryExpr_Literal::Create(context, lvZero.get(), nullptr);
    KeltorPtr<CKVQueryExpr> lvWhere = CKVQueryExpr_BinaryOp::Create(
        context, *CQueryBinaryOperator::ForTokenType(CQueryToken::TOKEN_TYPE_GT), lvVar.get(), lvZeroLit.get());
    KeltorPtr<CKVQueryExpr> lvFrom = CKVQueryExpr_Literal::Create(context, lvInput.get(), nullptr);
    lvFilter = CKVQueryExpr_Filter::Create(context, lvFrom.get(), lvX.get(), lvWhere.get());
  }
  // Element i in turn, flipped: the output gains or loses exactly that element.
  void Change(int64_t nStep) {
    const int32_t nIndex = static_cast<int32_t>(nStep % lvInput->GetIndexUpperBoundImpl());
    const bool bPassing = lvInput->GetIndexedValueImpl(nIndex).get() == lvPass.get();
    lvInput->SetIndexedValueImpl(nIndex, bPassing ? lvFail.get() : lvPass.get());
  }
};

void BM_LiveFilterOneChange(benchmark::State& state) {
  CKeltorPool* pPool = GetBenchPool();
  if (!pPool) return state.SkipWithError("no pool");
  BFilterWorld world(pPool, static_cast<int32_t>(state.range(0)));
  KeltorPtr<BFilterTarget> lvTarget = pPool->CreateValue<BFilterTarget>();
  KeltorPtr<CKVQueryExprInst> lvInst;
  if (!world.lvFilter->StartUpdatingQueryTarget(&lvInst, lvTarget.get(), 0, world.lvSelf.get(), world.lvNames.get()))
    return state.SkipWithError("start failed");
  int64_t nStep = 0;
  for (auto _ : state) world.Change(nStep++);
  benchmark::DoNotOptimize(lvTarget->m_lvValue.get());
  world.lvFilter->StopUpdatingQueryTarget(&lvInst, lvTarget.get(), 0);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LiveFilterOneChange)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::o1);

void BM_EvaluateFilterPerChange(benchmark::State& state) {
  CKeltorPool* pPool = GetBenchPool();
  if (!pPool) return state.SkipWithError("no pool");
  BFilterWorld world(pPool, static_cast<int32_t>(state.range(0)));
  int64_t nStep = 0;
  for (auto _ : state) {
    world.Change(nStep++);
    KeltorValuePtr lvResult = world.lvFilter->Evaluate(world.lvSelf.get(), world.lvNames.get());
    benchmark::DoNotOptimize(lvResult.get());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EvaluateFilterPerChange)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

}  // namespace
