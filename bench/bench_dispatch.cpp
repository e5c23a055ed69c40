// One change message delivered to eight linked targets, beside the floor it is measured against:
// a plain loop of virtual calls over eight objects. Delivery should cost at most twice that loop
// (it also walks the links, holds each target and counts the handling), and a send with nobody
// linked no more than one virtual call.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "virizorave/containers/KeltorMessages_IndexedContainers.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/dispatch/CDispatcher.h"
#include "virizorave/dispatch/CKeltorMessageTargetImpl.h"
#include "virizorave/testing/PoolFixture.h"

namespace {

constexpr int kTargets = 8;

class BSender : public CKeltorValue, public CDispatcher {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<BSender> s_typeData("benchSender", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    return CKVType::Create(pPool, pTypeData);
  }
  CKeltorValue* GetOwner() const override { return const_cast<BSender*>(this); }
  CDispatcher* GetDispatcher() const override { return const_cast<BSender*>(this); }
};

class BTarget : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<BTarget> s_typeData("benchTarget", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorMessageTargetImpl<BTarget>>();
    return lvType;
  }
  bool HandleMessageImpl(CDispatcher*, const CKeltorMessage* pMsg) {
    if (KeltorMessageCast<CKMsg_IndexedListItemInserted>(pMsg)) ++m_nHeard;
    return true;
  }
  CDispatchTargetLinkedList* GetMsgDispatchListImpl() { return &m_objDispatchList; }

  int64_t m_nHeard = 0;
  CDispatchTargetLinkedList m_objDispatchList;
};

CKeltorPool* GetBenchPool() { return zt::test::PoolFixture::Shared<BSender, BTarget>(); }

void BM_Dispatch_8Targets(benchmark::State& state) {
  CKeltorPool* pPool = GetBenchPool();
  KeltorPtr<BSender> lvSender = pPool->CreateValue<BSender>();
  std::vector<KeltorPtr<BTarget>> vecTargets;
  for (int i = 0; i < kTargets; ++i) {
    vecTargets.push_back(pPool->CreateValue<BTarget>());
    lvSender->StartSendingMessagesTo(vecTargets.back().get());
  }
  CKMsg_IndexedListItemInserted msg(lvSender.get(), 0, nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(lvSender->DispatchMessageA(&msg));
  state.counters["heard"] = static_cast<double>(vecTargets[0]->m_nHeard);
  lvSender->StopSendingAllMessages();
}
BENCHMARK(BM_Dispatch_8Targets);

// The floor: eight objects each told once through a virtual call that does the same counting.
class BPlain {
 public:
  virtual ~BPlain() = default;
  virtual bool Handle(const CKeltorMessage* pMsg) = 0;
};

class BPlainTarget final : public BPlain {
 public:
  bool Handle(const CKeltorMessage* pMsg) override {
    if (KeltorMessageCast<CKMsg_IndexedListItemInserted>(pMsg)) ++m_nHeard;
    return true;
  }
  int64_t m_nHeard = 0;
};

void BM_VirtualCallLoop_8Targets(benchmark::State& state) {
  std::vector<std::unique_ptr<BPlain>> vecTargets;
  for (int i = 0; i < kTargets; ++i) vecTargets.push_back(std::make_unique<BPlainTarget>());
  CKeltorPool* pPool = GetBenchPool();
  KeltorPtr<BSender> lvSender = pPool->CreateValue<BSender>();
  CKMsg_IndexedListItemInserted msg(lvSender.get(), 0, nullptr);
  for (auto _ : state) {
    bool bAll = true;
    for (const auto& upTarget : vecTargets) bAll = upTarget->Handle(&msg) && bAll;
    benchmark::DoNotOptimize(bAll);
  }
}
BENCHMARK(BM_VirtualCallLoop_8Targets);

// What a sender pays when nobody listens: the one virtual question it asks first.
void BM_Dispatch_NoTargets(benchmark::State& state) {
  CKeltorPool* pPool = GetBenchPool();
  KeltorPtr<BSender> lvSender = pPool->CreateValue<BSender>();
  CDispatcher* pDispatcher = lvSender->GetDispatcher();
  benchmark::DoNotOptimize(pDispatcher);
  for (auto _ : state) {
    bool bSent = true;
    if (pDispatcher->HasMsgTargets()) {
      CKMsg_IndexedListItemInserted msg(lvSender.get(), 0, nullptr);
      bSent = pDispatcher->DispatchMessageA(&msg);
    }
    benchmark::DoNotOptimize(bSent);
  }
}
BENCHMARK(BM_Dispatch_NoTargets);

// The one virtual call itself, for comparison with the above.
void BM_OneVirtualCall(benchmark::State& state) {
  std::unique_ptr<BPlain> upTarget = std::make_unique<BPlainTarget>();
  BPlain* pTarget = upTarget.get();
  benchmark::DoNotOptimize(pTarget);
  for (auto _ : state) benchmark::DoNotOptimize(pTarget->Handle(nullptr));
}
BENCHMARK(BM_OneVirtualCall);

}  // namespace
