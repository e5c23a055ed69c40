// Interning a text in the pool against finding it in a standard unordered set of views.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "virizorave/testing/PoolFixture.h"

namespace {

// Property-name-like texts, as the engine interns them.
const std::vector<std::string>& GetTexts() {
  static const std::vector<std::string> s_vecTexts = [] {
    std::vector<std::string> vec;
    for (int i = 0; i < 1024; ++i) {
      std::string strText = "propertyName";
      strText += std::to_string(i * 7919);
      vec.push_back(std::move(strText));
    }
    return vec;
  }();
  return s_vecTexts;
}

void BM_InternHit(benchmark::State& state) {
  CKeltorPool* pPool = zt::test::PoolFixture::Shared();
  std::vector<KeltorPtr<CKVString>> vecHeld;
  for (const std::string& str : GetTexts()) vecHeld.push_back(pPool->GetString(str.c_str()));
  std::size_t n = 0;
  for (auto _ : state) {
    KeltorPtr<CKVString> lvString = pPool->GetString(GetTexts()[n++ & 1023].c_str());
    benchmark::DoNotOptimize(lvString.get());
  }
}
BENCHMARK(BM_InternHit);

// Each look-up makes the value and its release takes it out of the table again.
void BM_InternMiss(benchmark::State& state) {
  CKeltorPool* pPool = zt::test::PoolFixture::Shared();
  std::size_t n = 0;
  for (auto _ : state) {
    KeltorPtr<CKVString> lvString = pPool->GetString(GetTexts()[n++ & 1023].c_str());
    benchmark::DoNotOptimize(lvString.get());
  }
}
BENCHMARK(BM_InternMiss);

void BM_UnorderedSetStringFind(benchmark::State& state) {
  std::unordered_set<std::string_view> setTexts;
  for (const std::string& str : GetTexts()) setTexts.insert(str);
  std::size_t n = 0;
  for (auto _ : state) {
    auto it = setTexts.find(std::string_view(GetTexts()[n++ & 1023].c_str()));
    benchmark::DoNotOptimize(it);
  }
}
BENCHMARK(BM_UnorderedSetStringFind);

}  // namespace
