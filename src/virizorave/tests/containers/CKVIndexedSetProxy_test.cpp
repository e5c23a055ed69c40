#include "virizorave/tests/containers/ContainerTestSupport.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/core/CKeltorIndexedSetInterface.h"
#include "virizorave/core/CKeltorPropListInterface.h"

namespace zt::test {
namespace {

class IndexedSetProxyTest : public ContainerTest {
 protected:
  void SetUp() override {
    ContainerTest::SetUp();
    m_lvProxy = CKVIndexedSetProxy::Create(m_pPool);
    ASSERT_TRUE(m_lvProxy);
  }
  void TearDown() override {
    m_lvProxy = nullptr;
    ContainerTest::TearDown();
  }
  KeltorPtr<CKVIndexedSetProxy> m_lvProxy;
};

TEST_F(IndexedSetProxyTest, FirstUseMakesAnEmptySetOfItsOwn) {
  EXPECT_FALSE(m_lvProxy->GetProxiedContainer());
  CKeltorValue* lvProxy = m_lvProxy.get();
  EXPECT_EQ(keltor::GetSize(lvProxy), 0);
  ASSERT_TRUE(KeltorCast<CKVIndexedSet>(m_lvProxy->GetProxiedContainer()));
  EXPECT_EQ(m_lvProxy->ToDebugString(), "[IndexedSetProxy proxied_count=0 proxied=[IndexedSet with 0 values]]");
}

TEST_F(IndexedSetProxyTest, TheCountFollowsWhatWentInThroughTheProxy) {
  CKeltorValue* lvProxy = m_lvProxy.get();
  struct Step {
    const char* szName;
    std::function<void()> fnAct;
    int32_t nCount, nSize;
  };
  const Step steps[] = {
      {"three adds", [&] { for (int32_t i = 0; i < 3; ++i) keltor::AddIndexedValue(lvProxy, I(i).get()); }, 3, 3},
      {"remove", [&] { keltor::RemoveIndexedValue(lvProxy, 1); }, 2, 2},
      {"set a valid index", [&] { keltor::SetIndexedValue(lvProxy, 0, I(7).get()); }, 2, 2},
      {"set a free index", [&] { keltor::SetIndexedValue(lvProxy, 1, I(8).get()); }, 3, 3},
      // Counted before the container refuses the null value.
      {"refused set of a free index", [&] { keltor::SetIndexedValue(lvProxy, 5, nullptr); }, 4, 3},
      {"reserve", [&] { keltor::ReserveIndex(lvProxy); }, 4, 3},
      {"fill", [&] { keltor::FillReservedIndex(lvProxy, 3, I(9).get()); }, 5, 4},
      {"unfill", [&] { keltor::UnfillReservedIndex(lvProxy, 3); }, 4, 3},
      {"clear", [&] { keltor::Clear(lvProxy); }, 0, 0},
  };
  LogCapture capture;
  for (const Step& step : steps) {
    step.fnAct();
    EXPECT_EQ(m_lvProxy->GetProxiedCount(), step.nCount) << step.szName;
    EXPECT_EQ(keltor::GetSize(m_lvProxy->GetProxiedContainer()), step.nSize) << step.szName;
  }
}

TEST_F(IndexedSetProxyTest, ReplacingTheContainerMovesNothing) {
  m_lvProxy->AddIndexedValueImpl(I(1).get());
  KeltorPtr<CKVIndexedSet> lvOther = CKVIndexedSet::Create(m_pPool);
  for (int32_t i = 0; i < 4; ++i) lvOther->AddIndexedValueImpl(I(i).get());
  ASSERT_TRUE(m_lvProxy->SetProxiedContainer(lvOther.get()));
  EXPECT_EQ(m_lvProxy->GetSizeImpl(), 4);
  EXPECT_EQ(m_lvProxy->GetProxiedCount(), 1);
  EXPECT_EQ(m_lvProxy->GetIndexImpl(I(2).get(), 0, -1), 2);

  LogCapture capture;
  EXPECT_FALSE(m_lvProxy->SetProxiedContainer(nullptr));
  EXPECT_TRUE(LogHas(capture, "Handed in NULL lvContainer to [IndexedSetProxy proxied_count=1"));
  EXPECT_EQ(m_lvProxy->GetProxiedContainer(), lvOther.get());

  ASSERT_TRUE(m_lvProxy->ClearProxiedContainer());
  EXPECT_FALSE(m_lvProxy->ClearProxiedContainer());
  EXPECT_TRUE(LogHas(capture, "m_lvProxiedContainer is NULL in [IndexedSetProxy proxied_count=1 proxied="));
  EXPECT_EQ(m_lvProxy->GetSizeImpl(), 0) << "a fresh set after a clear";
  EXPECT_NE(m_lvProxy->GetProxiedContainer(), lvOther.get());
}

TEST_F(IndexedSetProxyTest, ObserversRegisterOnTheContainer) {
  KeltorPtr<CKVString> lvSize = m_pPool->GetString("size");
  EXPECT_EQ(keltor::GetPropDispatcher(m_lvProxy.get(), lvSize.get(), nullptr), nullptr);
  EXPECT_FALSE(m_lvProxy->GetProxiedContainer()) << "asking without the flag makes no container";
  EXPECT_EQ(m_lvProxy->GetDispatcher(), nullptr);

  int nFlag = 1;
  CDispatcher* pDispatcher = keltor::GetPropDispatcher(m_lvProxy.get(), lvSize.get(), &nFlag);
  CKVIndexedSet* lvSet = KeltorCast<CKVIndexedSet>(m_lvProxy->GetProxiedContainer());
  ASSERT_TRUE(lvSet);
  EXPECT_EQ(pDispatcher, static_cast<CDispatcher*>(lvSet));

  Recorder rec(pDispatcher);
  std::vector<CKeltorValue*> vecSenders;
  rec.OnMessage([&](const CKeltorMessage& rMsg) {
    vecSenders.push_back(static_cast<const CKVSenderMessage&>(rMsg).GetSender());
  });
  m_lvProxy->AddIndexedValueImpl(I(5).get());
  EXPECT_EQ(rec.LinesHeard(), Lines({"added 0 5", "size 0->1", "length 0->1"}));
  EXPECT_EQ(vecSenders, std::vector<CKeltorValue*>(3, lvSet));
}

}  // namespace
}  // namespace zt::test
