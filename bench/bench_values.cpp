// Value creation and counted-pointer copies against their standard-library counterparts.
#include <benchmark/benchmark.h>

#include <memory>
#include <thread>

#include "virizorave/testing/PoolFixture.h"
#include "virizorave/values/CKVBool.h"

namespace {

// The engine always runs several threads; a process that never started one would let the
// standard library drop the atomic counting of shared_ptr.
void MakeProcessMultiThreaded() {
  static const bool s_bDone = [] {
    std::thread([] {}).join();
    return true;
  }();
  (void)s_bDone;
}

void BM_ValueCreateRelease(benchmark::State& state) {
  MakeProcessMultiThreaded();
  CKeltorPool* pPool = zt::test::PoolFixture::Shared();
  for (auto _ : state) {
    KeltorPtr<CKVBool> lvBool = CKVBool::Create(pPool, true);
    benchmark::DoNotOptimize(lvBool.get());
  }
}
BENCHMARK(BM_ValueCreateRelease);

void BM_MakeSharedInt(benchmark::State& state) {
  MakeProcessMultiThreaded();
  for (auto _ : state) {
    std::shared_ptr<int> sp = std::make_shared<int>(1);
    benchmark::DoNotOptimize(sp.get());
  }
}
BENCHMARK(BM_MakeSharedInt);

void BM_KeltorPtrCopy(benchmark::State& state) {
  MakeProcessMultiThreaded();
  KeltorPtr<CKeltorValue> lvValue(zt::test::PoolFixture::Shared()->GetTrue());
  for (auto _ : state) {
    KeltorPtr<CKeltorValue> lvCopy(lvValue);
    benchmark::DoNotOptimize(lvCopy.get());
  }
}
BENCHMARK(BM_KeltorPtrCopy);

void BM_SharedPtrCopy(benchmark::State& state) {
  MakeProcessMultiThreaded();
  std::shared_ptr<int> sp = std::make_shared<int>(1);
  for (auto _ : state) {
    std::shared_ptr<int> spCopy(sp);
    benchmark::DoNotOptimize(spCopy.get());
  }
}
BENCHMARK(BM_SharedPtrCopy);

}  // namespace
