// A property path of eight steps over eight property lists, base.s0.s1...s7, whose last property
// alternates between two values: kept current by one live instance, beside evaluating the whole
// path once after every change. Both loops include the change itself.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorQueryTargetInterface.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/query/CKVQueryExpr_PropPath.h"
#include "virizorave/testing/PoolFixture.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVString.h"

namespace {

constexpr int32_t NUM_STEPS = 8;

// The query target: keeps the last value and counts the writes.
class BPathTarget : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<BPathTarget> s_typeData("benchPathTarget", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorQueryTargetImpl<BPathTarget>>();
    return lvType;
  }
  void DestroyValue() override { m_lvValue = nullptr; }
  CKeltorValue* GetQueryTargetValueImpl(int32_t) { return m_lvValue.get(); }
  bool SetQueryTargetValueImpl(int32_t, CKeltorValue* lvValue) {
    m_lvValue = lvValue;
    ++m_nSets;
    return true;
  }
  bool ClearQueryTargetValueImpl(int32_t) {
    m_lvValue = nullptr;
    return true;
  }
  KeltorValuePtr m_lvValue;
  int64_t m_nSets = 0;
};

struct BPath {
  explicit BPath(CKeltorPool* pPool) {
    std::vector<KeltorPtr<CKVString>> vecNames;
    for (int32_t i = 0; i < NUM_STEPS; ++i) vecNames.push_back(pPool->GetPropName(("s" + std::to_string(i)).c_str()));
    lvOne = CKVInt::Create(pPool, 1);
    lvTwo = CKVInt::Create(pPool, 2);
    for (int32_t i = 0; i < NUM_STEPS; ++i) vecLists.push_back(CKVPropList::Create(pPool, nullptr));
    for (int32_t i = 0; i + 1 < NUM_STEPS; ++i) vecLists[i]->SetPropValueImpl(vecNames[i].get(), vecLists[i + 1].get());
    lvLastName = vecNames.back();
    vecLists.back()->SetPropValueImpl(lvLastName.get(), lvOne.get());
    CParseContext context(pPool);
    lvBase = CKVQueryExpr_Literal::Create(context, vecLists.front().get(), nullptr);
    lvPath = CKVQueryExpr_PropPath::Create(context, lvBase.get(), vecNames);
    lvSelf = CKVInt::Create(pPool, 0);
  }
  ~BPath() {
    for (const auto& lvList : vecLists) lvList->ClearImpl();
  }
  // The change both loops make: the last property flips between 1 and 2.
  void Change(size_t nStep) {
    vecLists.back()->SetPropValueImpl(lvLastName.get(), (nStep & 1) ? lvOne.get() : lvTwo.get());
  }

  std::vector<KeltorPtr<CKVPropList>> vecLists;
  KeltorPtr<CKVString> lvLastName;
  KeltorValuePtr lvOne, lvTwo, lvSelf;
  KeltorPtr<CKVQueryExpr_Literal> lvBase;
  KeltorPtr<CKVQueryExpr_PropPath> lvPath;
};

CKeltorPool* GetBenchPool() { return zt::test::PoolFixture::Shared<BPathTarget>(); }

void BM_LivePathChange_Depth8(benchmark::State& state) {
  CKeltorPool* pPool = GetBenchPool();
  BPath path(pPool);
  KeltorPtr<BPathTarget> lvTarget = pPool->CreateValue<BPathTarget>();
  KeltorPtr<CKVQueryExprInst> lvInst;
  if (!path.lvPath->StartUpdatingQueryTarget(&lvInst, lvTarget.get(), 0, path.lvSelf.get(), path.lvSelf.get())) {
    state.SkipWithError("the path did not start");
    return;
  }
  const int64_t nSetsBefore = lvTarget->m_nSets;
  size_t nStep = 0;
  for (auto _ : state) {
    path.Change(nStep++);
    benchmark::DoNotOptimize(lvTarget->m_lvValue.get());
  }
  if (lvTarget->m_nSets - nSetsBefore != static_cast<int64_t>(nStep)) state.SkipWithError("the output missed a change");
  path.lvPath->StopUpdatingQueryTarget(&lvInst, lvTarget.get(), 0);
}
BENCHMARK(BM_LivePathChange_Depth8);

void BM_EvaluatePathPerChange_Depth8(benchmark::State& state) {
  CKeltorPool* pPool = GetBenchPool();
  BPath path(pPool);
  size_t nStep = 0;
  for (auto _ : state) {
    path.Change(nStep++);
    KeltorValuePtr lvValue = path.lvPath->Evaluate(path.lvSelf.get(), path.lvSelf.get());
    benchmark::DoNotOptimize(lvValue.get());
  }
}
BENCHMARK(BM_EvaluatePathPerChange_Depth8);

}  // namespace
