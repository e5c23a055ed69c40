// A log call site whose source drops the message must cost no more than its level comparison.
#include <benchmark/benchmark.h>

#include "ztcommon/ZTLogSources.h"

static void BM_EmptyLoop(benchmark::State& state) {
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(n);
    ++n;
  }
}
BENCHMARK(BM_EmptyLoop);

static void BM_LogDisabled(benchmark::State& state) {
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(n);
    // "Streaming" drops level 4 by default.
    ZT_LOG(g_LogSrc_Streaming, 4, "dropped %d %s", n, "argument");
    ++n;
  }
}
BENCHMARK(BM_LogDisabled);

static void BM_LevelComparison(benchmark::State& state) {
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(g_LogSrc_Streaming.Admits(4));
    ++n;
  }
}
BENCHMARK(BM_LevelComparison);
