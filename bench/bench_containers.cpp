// The map value against std::unordered_map with the same keys and steps, and the indexed set's
// add/remove churn without observers and with eight of them.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "virizorave/dispatch/CDispatchTargetLink.h"
#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/containers/CKVMap.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/values/CKVTuple.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/dispatch/CKeltorMessageTargetImpl.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorInterface.h"
#include "virizorave/testing/PoolFixture.h"

namespace {

constexpr int32_t NUM_KEYS = 1000;

// A listener that only counts what it hears.
class BListener : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<BListener> s_typeData("benchListener", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorMessageTargetImpl<BListener>>();
    return lvType;
  }
  bool HandleMessageImpl(CDispatcher*, const CKeltorMessage*) {
    ++m_nHeard;
    return true;
  }
  CDispatchTargetLinkedList* GetMsgDispatchListImpl() { return &m_objDispatchList; }

  int64_t m_nHeard = 0;
  CDispatchTargetLinkedList m_objDispatchList;
};

CKeltorPool* GetBenchPool() {
  return zt::test::PoolFixture::Shared<CKVTuple, CKVMap, CKVIterMap, CKVIterMapKeys, CKVIterMapValues,
                                       CKVIterMapItems, CKVIndexedSet, BListener>();
}

// Insert every key, then find every key: one fresh map per iteration.
void BM_MapInsertFind_Int(benchmark::State& state) {
  CKeltorPool* pPool = GetBenchPool();
  std::vector<KeltorValuePtr> vecKeys;
  for (int32_t i = 0; i < NUM_KEYS; ++i) vecKeys.push_back(CKVInt::Create(pPool, i * 7919));
  KeltorValuePtr lvItem = CKVInt::Create(pPool, 1);
  for (auto _ : state) {
    KeltorPtr<CKVMap> lvMap = CKVMap::Create(pPool);
    for (const KeltorValuePtr& lvKey : vecKeys) lvMap->SetKeyedItemImpl(lvKey.get(), lvItem.get());
    for (const KeltorValuePtr& lvKey : vecKeys) benchmark::DoNotOptimize(lvMap->HasKeyedItemImpl(lvKey.get()));
  }
  state.SetItemsProcessed(state.iterations() * NUM_KEYS);
}
BENCHMARK(BM_MapInsertFind_Int);

void BM_UnorderedMapInsertFind_Int(benchmark::State& state) {
  std::vector<int32_t> vecKeys;
  for (int32_t i = 0; i < NUM_KEYS; ++i) vecKeys.push_back(i * 7919);
  for (auto _ : state) {
    std::unordered_map<int32_t, int32_t> map;
    for (int32_t nKey : vecKeys) map[nKey] = 1;
    for (int32_t nKey : vecKeys) benchmark::DoNotOptimize(map.find(nKey) != map.end());
  }
  state.SetItemsProcessed(state.iterations() * NUM_KEYS);
}
BENCHMARK(BM_UnorderedMapInsertFind_Int);

void BM_MapInsertFind_String(benchmark::State& state) {
  CKeltorPool* pPool = GetBenchPool();
  std::vector<KeltorValuePtr> vecKeys;
  for (int32_t i = 0; i < NUM_KEYS; ++i) vecKeys.push_back(pPool->GetString(("key" + std::to_string(i)).c_str()));
  KeltorValuePtr lvItem = CKVInt::Create(pPool, 1);
  for (auto _ : state) {
    KeltorPtr<CKVMap> lvMap = CKVMap::Create(pPool);
    for (const KeltorValuePtr& lvKey : vecKeys) lvMap->SetKeyedItemImpl(lvKey.get(), lvItem.get());
    for (const KeltorValuePtr& lvKey : vecKeys) benchmark::DoNotOptimize(lvMap->HasKeyedItemImpl(lvKey.get()));
  }
  state.SetItemsProcessed(state.iterations() * NUM_KEYS);
}
BENCHMARK(BM_MapInsertFind_String);

void BM_UnorderedMapInsertFind_String(benchmark::State& state) {
  std::vector<std::string> vecKeys;
  for (int32_t i = 0; i < NUM_KEYS; ++i) vecKeys.push_back("key" + std::to_string(i));
  for (auto _ : state) {
    std::unordered_map<std::string, int32_t> map;
    for (const std::string& strKey : vecKeys) map[strKey] = 1;
    for (const std::string& strKey : vecKeys) benchmark::DoNotOptimize(map.find(strKey) != map.end());
  }
  state.SetItemsProcessed(state.iterations() * NUM_KEYS);
}
BENCHMARK(BM_UnorderedMapInsertFind_String);

// Fill a set, then empty it from the middle outwards so that freed indices are queued and reused.
void IndexedSetChurn(benchmark::State& state, int32_t nObservers) {
  CKeltorPool* pPool = GetBenchPool();
  KeltorPtr<CKVIndexedSet> lvSet = CKVIndexedSet::Create(pPool);
  std::vector<KeltorPtr<BListener>> vecListeners;
  for (int32_t i = 0; i < nObservers; ++i) {
    vecListeners.push_back(pPool->CreateValue<BListener>());
    CDispatchTargetLink::Create(lvSet.get(), vecListeners.back().get());
  }
  KeltorValuePtr lvValue = CKVInt::Create(pPool, 5);
  const int32_t nValuesBefore = pPool->GetCounters().nNumValuesCreated;
  for (auto _ : state) {
    for (int32_t i = 0; i < NUM_KEYS; ++i) lvSet->AddIndexedValueImpl(lvValue.get());
    for (int32_t i = 0; i < NUM_KEYS; i += 2) lvSet->RemoveIndexedValueImpl(i);
    for (int32_t i = 0; i < NUM_KEYS / 2; ++i) lvSet->AddIndexedValueImpl(lvValue.get());
    lvSet->ClearImpl();
  }
  state.counters["values_made_per_iter"] = benchmark::Counter(
      static_cast<double>(pPool->GetCounters().nNumValuesCreated - nValuesBefore) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * NUM_KEYS * 3);
  for (auto& lvListener : vecListeners) lvListener->m_objDispatchList.ClearDispatchList();
}

void BM_IndexedSetChurn_NoObserver(benchmark::State& state) { IndexedSetChurn(state, 0); }
BENCHMARK(BM_IndexedSetChurn_NoObserver);

void BM_IndexedSetChurn_8Observers(benchmark::State& state) { IndexedSetChurn(state, 8); }
BENCHMARK(BM_IndexedSetChurn_8Observers);

}  // namespace
