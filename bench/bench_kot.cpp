// Finding objects by key value in a keyed object table over 100,000 objects of one property,
// beside what native code pays with a hash multimap from the key to the objects. Each step looks
// up another key, in a scattered order, so that no bucket stays in the cache.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "virizorave/containers/CKVIndexedSetForProperty.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CBlueprintObjectDef.h"
#include "virizorave/objects/CBlueprintPropertyDef.h"
#include "virizorave/objects/CObjectFactory.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/objects/PropData.h"
#include "virizorave/query/CKVKOTEntry.h"
#include "virizorave/query/CKVKOTIndex.h"
#include "virizorave/query/CKVKeyedObjectTable.h"
#include "virizorave/testing/PoolFixture.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVString.h"

namespace {

constexpr int32_t NUM_OBJECTS = 100000;

class BKeyed : public CZTObject {};

class BKeyedFactory final : public CObjectFactory {
 public:
  BKeyedFactory() : CObjectFactory("CBenchKeyed") {}
  KeltorPtr<CKeltorValue> CreateObject(CKeltorPool* pPool, CKVObjectDef*) override {
    return zt::classreg::CreateNativeObject<BKeyed>(pPool, zt::LogSite());
  }
  bool IsDefaultFactory() const override { return true; }
};

KeltorPtr<CKVObjectDef> ProcessedDef(CObjectManager* pOM, const char* szType,
                                     std::vector<std::shared_ptr<CBlueprintPropertyDef>> vecProps) {
  CKeltorPool* pPool = pOM->GetPool();
  KeltorPtr<CKVString> lvSource = pPool->GetString("bench.xml");
  auto spBlueprint =
      CBlueprintObjectDef::Create(lvSource.get(), pPool->GetString(szType).get(), nullptr, nullptr, false, nullptr);
  for (auto& spProp : vecProps) spBlueprint->AddPropertyDef(spProp);
  KeltorPtr<CKVObjectDef> lvDef = pOM->AddObjectDef();
  lvDef->SetHost(pOM, 1);
  lvDef->SetBlueprint(spBlueprint);
  if (!(lvDef->ProcessBasics() && lvDef->ProcessProperties() && lvDef->ProcessPropertyDefinitions() &&
        lvDef->ProcessDefaults()))
    return nullptr;
  return lvDef;
}

// An owner whose variable property "items" holds 100,000 objects keyed by "id" (two objects for
// each id from 0 to 49,999), with the index over "id" built; made once and kept for the process.
struct BKeyedWorld {
  KeltorPtr<BKeyed> lvOwner;
  KeltorPtr<CKVPropDef> lvKeyDef;
  KeltorPtr<CKVKeyedObjectTable> lvTable;
  KeltorPtr<CKVKOTIndex> lvIndex;
  std::vector<KeltorValuePtr> vecKeys;  // the look-up order
  std::vector<int32_t> vecIntKeys;
  std::vector<CZTObject*> vecObjects;
  bool bReady = false;

  BKeyedWorld() {
    CKeltorPool* pPool = zt::test::PoolFixture::Shared();
    CObjectManager* pOM = pPool ? pPool->GetObjectManager() : nullptr;
    if (!pOM) return;
    auto* pFactory = new BKeyedFactory();
    pFactory->AddRef();  // kept for the process
    if (pOM->AddClass(pFactory) < 0) return;
    KeltorPtr<CKVString> lvSource = pPool->GetString("bench.xml");
    auto Prop = [&](const char* szName, const char* szType, const char* szRestriction, bool bVariable) {
      return CBlueprintPropertyDef::Create(
          lvSource.get(), pPool->GetString(szName).get(), pPool->GetString(szType).get(),
          szRestriction ? pPool->GetString(szRestriction).get() : nullptr, bVariable, bVariable, nullptr, nullptr);
    };
    KeltorPtr<CKVObjectDef> lvItemDef = ProcessedDef(pOM, "BenchKeyedItem", {Prop("id", "int", nullptr, false)});
    KeltorPtr<CKVObjectDef> lvOwnerDef =
        ProcessedDef(pOM, "BenchKeyedOwner", {Prop("items", "Object", "BenchKeyedItem", true)});
    if (!lvItemDef || !lvOwnerDef) return;
    lvKeyDef = lvItemDef->GetPropDef(pPool->GetPropName("id").get());
    lvOwner = pPool->CreateValue<BKeyed>();
    if (!lvOwner->SetupInternals(pOM->AddObject(lvOwner.get()), lvOwnerDef.get(), CModuleID(), nullptr, false)) return;
    PropData* pItems = lvOwner->GetProperty("items");
    lvTable = KeltorPtr<CKVKeyedObjectTable>(pItems->GetOrCreateKeyedObjectTable());
    lvIndex = lvTable ? lvTable->GetOrCreateIndex(lvKeyDef.get()) : nullptr;
    if (!lvIndex) return;
    for (int32_t n = 0; n < NUM_OBJECTS; ++n) {
      KeltorPtr<BKeyed> lvItem = pPool->CreateValue<BKeyed>();
      if (!lvItem->SetupInternals(pOM->AddObject(lvItem.get()), lvItemDef.get(), CModuleID(), nullptr, false)) return;
      const int32_t nKey = n / 2;
      lvItem->GetProperty("id")->SetValue(CKVInt::Create(pPool, nKey).get());
      if (pItems->AddIndexedValue(lvItem.get()) < 0) return;
      vecObjects.push_back(lvItem.get());
      vecIntKeys.push_back(nKey);
    }
    // A scattered walk over every key that objects carry.
    for (uint32_t n = 0, nKey = 0; n < static_cast<uint32_t>(NUM_OBJECTS); ++n) {
      nKey = (nKey + 40503u) % static_cast<uint32_t>(NUM_OBJECTS);
      vecKeys.push_back(CKVInt::Create(pPool, vecIntKeys[nKey]));
    }
    bReady = true;
  }
};

BKeyedWorld& World() {
  static BKeyedWorld* s_pWorld = new BKeyedWorld();
  return *s_pWorld;
}

// The look-up through the index that callers keep (a table's primary index, a live filter's).
void BM_KOTResolve_100k(benchmark::State& state) {
  BKeyedWorld& rWorld = World();
  if (!rWorld.bReady) return state.SkipWithError("no table");
  const KeltorPtr<CKVPropDef> arrKeyDefs[1] = {rWorld.lvKeyDef};
  std::size_t nStep = 0;
  for (auto _ : state) {
    const KeltorValuePtr* pKey = &rWorld.vecKeys[nStep++ % rWorld.vecKeys.size()];
    KeltorPtr<CKVKOTEntry> lvEntry = rWorld.lvIndex->Resolve(1, arrKeyDefs, pKey);
    CKeltorValue* lvFirst = lvEntry->GetFirstObject();
    benchmark::DoNotOptimize(lvFirst);
  }
}
BENCHMARK(BM_KOTResolve_100k);

// The same through the table, which finds the index by its key properties on every call.
void BM_KOTTableResolve_100k(benchmark::State& state) {
  BKeyedWorld& rWorld = World();
  if (!rWorld.bReady) return state.SkipWithError("no table");
  const KeltorPtr<CKVPropDef> arrKeyDefs[1] = {rWorld.lvKeyDef};
  std::size_t nStep = 0;
  for (auto _ : state) {
    const KeltorValuePtr* pKey = &rWorld.vecKeys[nStep++ % rWorld.vecKeys.size()];
    KeltorPtr<CKVKOTEntry> lvEntry = rWorld.lvTable->Resolve(1, arrKeyDefs, pKey);
    CKeltorValue* lvFirst = lvEntry->GetFirstObject();
    benchmark::DoNotOptimize(lvFirst);
  }
}
BENCHMARK(BM_KOTTableResolve_100k);

void BM_UnorderedMultimapFind_100k(benchmark::State& state) {
  BKeyedWorld& rWorld = World();
  if (!rWorld.bReady) return state.SkipWithError("no table");
  std::unordered_multimap<int32_t, CZTObject*> mapObjects;
  for (std::size_t n = 0; n < rWorld.vecObjects.size(); ++n)
    mapObjects.emplace(rWorld.vecIntKeys[n], rWorld.vecObjects[n]);
  std::vector<int32_t> vecKeys;
  for (const KeltorValuePtr& lvKey : rWorld.vecKeys) vecKeys.push_back(static_cast<CKVInt*>(lvKey.get())->GetValue());
  std::size_t nStep = 0;
  for (auto _ : state) {
    CZTObject* lvFirst = mapObjects.find(vecKeys[nStep++ % vecKeys.size()])->second;
    benchmark::DoNotOptimize(lvFirst);
  }
}
BENCHMARK(BM_UnorderedMultimapFind_100k);

}  // namespace
