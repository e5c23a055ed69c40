// The pool against the C library's allocator on the same three patterns: a batch freed in reverse
// order, a million blocks freed in random order, and four threads sharing one allocator.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "ztcommon/CMemPool.h"

namespace {

constexpr std::size_t kBatch = 1000;
constexpr std::size_t kChurnBlocks = 1'000'000;

// Small-block sizes as the string heap and value memory see them: mostly short, now and then up
// to the 128-byte limit.
std::vector<std::size_t> MakeSizes(std::size_t nCount, unsigned uSeed) {
  std::mt19937 rng(uSeed);
  std::vector<std::size_t> vec(nCount);
  for (auto& n : vec) n = rng() % 4 == 0 ? 1 + rng() % 128 : 8 + rng() % 40;
  return vec;
}

struct PoolAllocator {
  static CMemPool& Pool() {
    static CMemPool* s_pPool = new CMemPool("bench");
    return *s_pPool;
  }
  static void* Alloc(std::size_t n) { return Pool().Alloc(n); }
  static void Free(void* pv) { Pool().Free(pv); }
};

struct MallocAllocator {
  static void* Alloc(std::size_t n) { return std::malloc(n); }
  static void Free(void* pv) { std::free(pv); }
};

template <typename A>
void Lifo(benchmark::State& state) {
  const auto vecSizes = MakeSizes(kBatch, 1 + static_cast<unsigned>(state.thread_index()));
  std::vector<char*> vecBlocks(kBatch);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kBatch; ++i) {
      vecBlocks[i] = static_cast<char*>(A::Alloc(vecSizes[i]));
      vecBlocks[i][0] = static_cast<char>(i);
    }
    for (std::size_t i = kBatch; i-- > 0;) A::Free(vecBlocks[i]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kBatch));
}

template <typename A>
void Churn(benchmark::State& state) {
  const auto vecSizes = MakeSizes(kChurnBlocks, 7);
  std::vector<std::size_t> vecOrder(kChurnBlocks);
  for (std::size_t i = 0; i < kChurnBlocks; ++i) vecOrder[i] = i;
  std::shuffle(vecOrder.begin(), vecOrder.end(), std::mt19937(11));
  std::vector<char*> vecBlocks(kChurnBlocks);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kChurnBlocks; ++i) {
      vecBlocks[i] = static_cast<char*>(A::Alloc(vecSizes[i]));
      vecBlocks[i][0] = static_cast<char>(i);
    }
    for (std::size_t i : vecOrder) A::Free(vecBlocks[i]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kChurnBlocks));
}

void BM_MemPool_LIFO(benchmark::State& state) { Lifo<PoolAllocator>(state); }
void BM_Malloc_LIFO(benchmark::State& state) { Lifo<MallocAllocator>(state); }
void BM_MemPool_Churn(benchmark::State& state) { Churn<PoolAllocator>(state); }
void BM_Malloc_Churn(benchmark::State& state) { Churn<MallocAllocator>(state); }
// Four threads on one allocator: the pool is shared the way the string heap is.
void BM_MemPool_Threads4(benchmark::State& state) { Lifo<PoolAllocator>(state); }
void BM_Malloc_Threads4(benchmark::State& state) { Lifo<MallocAllocator>(state); }

}  // namespace

BENCHMARK(BM_MemPool_LIFO);
BENCHMARK(BM_Malloc_LIFO);
BENCHMARK(BM_MemPool_Churn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Malloc_Churn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemPool_Threads4)->Threads(4)->UseRealTime();
BENCHMARK(BM_Malloc_Threads4)->Threads(4)->UseRealTime();
