// Reading a native class's expected property by class expectation, beside what native code would
// pay without property slots (a member of a struct) and with a name look-up instead (a hash map
// from the property's name to its value). Each step reads one of eight properties in turn, so no
// single address stays in a register.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <unordered_map>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CBlueprintObjectDef.h"
#include "virizorave/objects/CBlueprintPropertyDef.h"
#include "virizorave/objects/CClassExpectations.h"
#include "virizorave/objects/CObjectFactory.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/objects/PropData.h"
#include "virizorave/testing/PoolFixture.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVString.h"

namespace {

constexpr int32_t NUM_PROPS = 8;
constexpr const char* s_arrNames[NUM_PROPS] = {"hp", "mp", "level", "armor", "speed", "gold", "xp", "rank"};

class BUnit : public CZTObject {};

class BUnitFactory final : public CObjectFactory {
 public:
  explicit BUnitFactory(CClassSpecification* pSpec) : CObjectFactory("CBenchUnit"), m_pSpec(pSpec) {}
  KeltorPtr<CKeltorValue> CreateObject(CKeltorPool* pPool, CKVObjectDef*) override {
    return zt::classreg::CreateNativeObject<BUnit>(pPool, zt::LogSite());
  }
  CClassSpecification* GetClassSpecification(CKVString*) override { return m_pSpec; }
  // A definition needs the pool's default class even when it names its own.
  bool IsDefaultFactory() const override { return true; }

 private:
  CClassSpecification* m_pSpec;
};

// One object of the definition "BenchUnit", which implements CBenchUnit and whose property IDs
// run backwards from the expected indices; made once and kept for the process.
struct BUnitWorld {
  CClassSpecification spec{NUM_PROPS, "CBenchUnit", "BenchUnit"};
  KeltorPtr<BUnit> lvUnit;
  bool bReady = false;

  BUnitWorld() {
    CKeltorPool* pPool = zt::test::PoolFixture::Shared();
    CObjectManager* pOM = pPool ? pPool->GetObjectManager() : nullptr;
    if (!pOM) return;
    for (int32_t n = 0; n < NUM_PROPS; ++n) spec.AddExpectedProperty(n, s_arrNames[n], PT_INT);
    auto* pFactory = new BUnitFactory(&spec);
    pFactory->AddRef();  // kept for the process
    if (pOM->AddClass(pFactory) < 0) return;
    KeltorPtr<CKVString> lvSource = pPool->GetString("bench.xml");
    auto spBlueprint = CBlueprintObjectDef::Create(lvSource.get(), pPool->GetString("BenchUnit").get(), nullptr,
                                                   pPool->GetString("CBenchUnit").get(), false, nullptr);
    for (int32_t n = NUM_PROPS - 1; n >= 0; --n)
      spBlueprint->AddPropertyDef(CBlueprintPropertyDef::Create(lvSource.get(), pPool->GetString(s_arrNames[n]).get(),
                                                                pPool->GetString("int").get(), nullptr, false, false,
                                                                nullptr, nullptr));
    KeltorPtr<CKVObjectDef> lvDef = pOM->AddObjectDef();
    lvDef->SetHost(pOM, 1);
    lvDef->SetBlueprint(spBlueprint);
    if (!(lvDef->ProcessBasics() && lvDef->ProcessProperties() && lvDef->ProcessClassExpectations() &&
          lvDef->ProcessPropertyDefinitions() && lvDef->ProcessDefaults()))
      return;
    lvUnit = pPool->CreateValue<BUnit>();
    const int32_t nID = pOM->AddObject(lvUnit.get());
    if (!lvUnit->SetupInternals(nID, lvDef.get(), CModuleID(), nullptr, false)) return;
    for (int32_t n = 0; n < NUM_PROPS; ++n)
      lvUnit->GetProperty(s_arrNames[n])->SetValue(CKVInt::Create(pPool, n + 1).get());
    bReady = true;
  }
};

BUnitWorld& World() {
  static BUnitWorld* s_pWorld = new BUnitWorld();
  return *s_pWorld;
}

// What the same data costs as plain members.
struct BUnitStruct {
  std::array<CKeltorValue*, NUM_PROPS> arrValues;
};

void BM_StructMemberRead(benchmark::State& state) {
  BUnitWorld& rWorld = World();
  if (!rWorld.bReady) return state.SkipWithError("no unit");
  BUnitStruct unit;
  for (int32_t n = 0; n < NUM_PROPS; ++n) unit.arrValues[n] = rWorld.lvUnit->GetProperty(s_arrNames[n])->GetValue();
  BUnitStruct* pUnit = &unit;
  benchmark::DoNotOptimize(pUnit);
  uint32_t nStep = 0;
  for (auto _ : state) {
    CKeltorValue* lvValue = pUnit->arrValues[nStep++ % NUM_PROPS];
    benchmark::DoNotOptimize(lvValue);
  }
}
BENCHMARK(BM_StructMemberRead);

void BM_GetPropByExpectation(benchmark::State& state) {
  BUnitWorld& rWorld = World();
  if (!rWorld.bReady) return state.SkipWithError("no unit");
  const CClassSpecification* pSpec = &rWorld.spec;
  BUnit* pUnit = rWorld.lvUnit.get();
  benchmark::DoNotOptimize(pUnit);
  uint32_t nStep = 0;
  for (auto _ : state) {
    CKeltorValue* lvValue = pUnit->GetProperty(pSpec, static_cast<int32_t>(nStep++ % NUM_PROPS))->GetValue();
    benchmark::DoNotOptimize(lvValue);
  }
}
BENCHMARK(BM_GetPropByExpectation);

void BM_UnorderedMapStringFind(benchmark::State& state) {
  BUnitWorld& rWorld = World();
  if (!rWorld.bReady) return state.SkipWithError("no unit");
  std::unordered_map<std::string, CKeltorValue*> mapValues;
  for (const char* sz : s_arrNames) mapValues[sz] = rWorld.lvUnit->GetProperty(sz)->GetValue();
  const std::array<std::string, NUM_PROPS> arrKeys = {s_arrNames[0], s_arrNames[1], s_arrNames[2], s_arrNames[3],
                                                       s_arrNames[4], s_arrNames[5], s_arrNames[6], s_arrNames[7]};
  uint32_t nStep = 0;
  for (auto _ : state) {
    CKeltorValue* lvValue = mapValues.find(arrKeys[nStep++ % NUM_PROPS])->second;
    benchmark::DoNotOptimize(lvValue);
  }
}
BENCHMARK(BM_UnorderedMapStringFind);

}  // namespace
