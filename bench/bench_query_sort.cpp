// One key of a sorted collection changes: the live sort moves that element alone (one erase and
// one insert in its ordered map and in its output list), the same work a hand-kept multiset of
// the keys does. Each step gives element i (in turn) a new key x.k.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <set>
#include <vector>

#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorQueryTargetInterface.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/query/CKVQueryExpr_PropRef.h"
#include "virizorave/query/CKVQueryExpr_Sort.h"
#include "virizorave/query/CKVQueryExpr_Variable.h"
#include "virizorave/testing/PoolFixture.h"
#include "virizorave/values/CKVInt.h"

namespace {

// A query target that only keeps what it is given.
class BSortTarget : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<BSortTarget> s_typeData("benchSortTarget", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorQueryTargetImpl<BSortTarget>>();
    return lvType;
  }
  void DestroyValue() override { m_lvValue = nullptr; }
  CKeltorValue* GetQueryTargetValueImpl(int32_t) { return m_lvValue.get(); }
  bool SetQueryTargetValueImpl(int32_t, CKeltorValue* lvValue) { return m_lvValue = lvValue, true; }
  bool ClearQueryTargetValueImpl(int32_t) { return m_lvValue = nullptr, true; }

  KeltorValuePtr m_lvValue;
};

CKeltorPool* GetBenchPool() { return zt::test::PoolFixture::Shared<BSortTarget>(); }

// The key element i gets at step n: spread over the whole range, so that it moves far, and one
// further on each round, so that no step sets the key an element already has.
int32_t KeyAt(int64_t nStep, int32_t nElements) {
  return static_cast<int32_t>((nStep * 7919 + nStep / nElements) % nElements);
}

// sortAscending(?{x: x.k }, input) over N elements with keys 0..N-1.
struct BSortWorld {
  std::vector<KeltorPtr<CKVPropList>> vecElements;
  std::vector<KeltorValuePtr> vecKeys;
  KeltorPtr<CKVIndexedSet> lvInput;
  KeltorPtr<CKVQueryExpr> lvSort;
  KeltorPtr<CKVPropList> lvNames;
  KeltorPtr<CKVString> lvK;
  KeltorValuePtr lvSelf;

  BSortWorld(CKeltorPool* pPool, int32_t nElements) {
    CParseContext context(pPool);
    lvSelf = CKVInt::Create(pPool, 0);
    lvNames = CKVPropList::Create(pPool, nullptr);
    lvK = pPool->GetPropName("k");
    lvInput = CKVIndexedSet::Create(pPool);
    for (int32_t i = 0; i < nElements; ++i) vecKeys.push_back(CKVInt::Create(pPool, i));
    for (int32_t i = 0; i < nElements; ++i) {
      vecElements.push_back(CKVPropList::Create(pPool, nullptr));
      vecElements.back()->SetPropValueImpl(lvK.get(), vecKeys[i].get());
      lvInput->AddIndexedValueImpl(vecElements.back().get());
    }
    KeltorPtr<CKVString> lvX = pPool->GetString("x");
    KeltorPtr<CKVQueryExpr> lvVar = CKVQueryExpr_Variable::Create(context, lvX.get());
    KeltorPtr<CKVQueryExpr> lvKey = CKVQueryExpr_PropRef::Create(context, lvVar.get(), lvK.get());
    KeltorPtr<CKVQueryExpr> lvFrom = CKVQueryExpr_Literal::Create(context, lvInput.get(), nullptr);
    lvSort = CKVQueryExpr_Sort::Create(context, lvFrom.get(), true, lvX.get(), lvKey.get());
  }
  void Change(int64_t nStep) {
    const int32_t nElements = static_cast<int32_t>(vecElements.size());
    vecElements[nStep % nElements]->SetPropValueImpl(lvK.get(), vecKeys[KeyAt(nStep, nElements)].get());
  }
};

void BM_LiveSortKeyChange(benchmark::State& state) {
  CKeltorPool* pPool = GetBenchPool();
  if (!pPool) return state.SkipWithError("no pool");
  BSortWorld world(pPool, static_cast<int32_t>(state.range(0)));
  KeltorPtr<BSortTarget> lvTarget = pPool->CreateValue<BSortTarget>();
  KeltorPtr<CKVQueryExprInst> lvInst;
  if (!world.lvSort->StartUpdatingQueryTarget(&lvInst, lvTarget.get(), 0, world.lvSelf.get(), world.lvNames.get()))
    return state.SkipWithError("start failed");
  int64_t nStep = 0;
  for (auto _ : state) world.Change(nStep++);
  benchmark::DoNotOptimize(lvTarget->m_lvValue.get());
  world.lvSort->StopUpdatingQueryTarget(&lvInst, lvTarget.get(), 0);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LiveSortKeyChange)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oLogN);

// The same key changes kept by hand: erase the element's old key, insert its new one.
void BM_MultisetEraseInsert(benchmark::State& state) {
  const int32_t nElements = static_cast<int32_t>(state.range(0));
  std::multiset<int32_t> setKeys;
  std::vector<int32_t> vecKeyOf(nElements);
  for (int32_t i = 0; i < nElements; ++i) setKeys.insert(vecKeyOf[i] = i);
  int64_t nStep = 0;
  for (auto _ : state) {
    const int32_t nIndex = static_cast<int32_t>(nStep % nElements);
    setKeys.erase(setKeys.find(vecKeyOf[nIndex]));
    vecKeyOf[nIndex] = KeyAt(nStep++, nElements);
    setKeys.insert(vecKeyOf[nIndex]);
  }
  benchmark::DoNotOptimize(setKeys.size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MultisetEraseInsert)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oLogN);

}  // namespace
