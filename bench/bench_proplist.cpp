// Setting a name of a property list, without watchers and with four, beside a Qt 5 dynamic property
// set through QObject::setProperty. Each step alternates between two values, so that every set is
// a real change (stored, and announced when somebody listens); eight names are held, as in a small
// variable scope.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/dispatch/CKeltorMessageTargetImpl.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/testing/PoolFixture.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVString.h"

#ifdef ZT_HAVE_QT5
#include <QtCore/QObject>
#include <QtCore/QVariant>
#endif

namespace {

constexpr int32_t NUM_NAMES = 8;
constexpr const char* s_arrNames[NUM_NAMES] = {"alpha", "beta", "gamma", "delta", "x", "zeta", "eta", "theta"};

// A watcher that only counts what it hears.
class BWatcher : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<BWatcher> s_typeData("benchPropWatcher", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorMessageTargetImpl<BWatcher>>();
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

CKeltorPool* GetBenchPool() { return zt::test::PoolFixture::Shared<BWatcher>(); }

void RunPropListSet(benchmark::State& state, int32_t nWatchers) {
  CKeltorPool* pPool = GetBenchPool();
  KeltorPtr<CKVPropList> lvList = CKVPropList::Create(pPool, nullptr);
  KeltorValuePtr lvOne = CKVInt::Create(pPool, 1), lvTwo = CKVInt::Create(pPool, 2);
  for (const char* sz : s_arrNames) lvList->SetPropValueImpl(pPool->GetPropName(sz).get(), lvOne.get());
  std::vector<KeltorPtr<BWatcher>> vecWatchers;
  for (int32_t i = 0; i < nWatchers; ++i) {
    vecWatchers.push_back(pPool->CreateValue<BWatcher>());
    vecWatchers.back()->StartReceivingMessagesFrom(lvList.get());
  }
  KeltorPtr<CKVString> lvName = pPool->GetPropName("x");
  std::array<CKeltorValue*, 2> arrValues = {lvTwo.get(), lvOne.get()};
  size_t nStep = 0;
  for (auto _ : state) {
    bool bSet = lvList->SetPropValueImpl(lvName.get(), arrValues[nStep++ & 1]);
    benchmark::DoNotOptimize(bSet);
  }
  for (const auto& lvWatcher : vecWatchers) {
    if (lvWatcher->m_nHeard != static_cast<int64_t>(nStep)) state.SkipWithError("a watcher missed a change");
    lvWatcher->StopReceivingAllMessages();
  }
}

void BM_PropListSet_NoObserver(benchmark::State& state) { RunPropListSet(state, 0); }
BENCHMARK(BM_PropListSet_NoObserver);

void BM_PropListSet_4Observers(benchmark::State& state) { RunPropListSet(state, 4); }
BENCHMARK(BM_PropListSet_4Observers);

#ifdef ZT_HAVE_QT5
void BM_QObjectSetProperty(benchmark::State& state) {
  QObject obj;
  for (const char* sz : s_arrNames) obj.setProperty(sz, QVariant(1));
  const std::array<QVariant, 2> arrValues = {QVariant(2), QVariant(1)};
  size_t nStep = 0;
  for (auto _ : state) {
    bool bSet = obj.setProperty("x", arrValues[nStep++ & 1]);
    benchmark::DoNotOptimize(bSet);
  }
}
BENCHMARK(BM_QObjectSetProperty);
#endif

}  // namespace
