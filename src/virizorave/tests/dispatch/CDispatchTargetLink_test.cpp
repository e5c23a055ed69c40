#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "virizorave/tests/ValueTestSupport.h"
#include "virizorave/dispatch/CDispatchTargetLink.h"
#include "virizorave/dispatch/CDispatcher.h"
#include "virizorave/query/CKVKOTIndex.h"
#include "virizorave/dispatch/CKeltorMessage.h"
#include "virizorave/dispatch/CKeltorMessageTargetImpl.h"
#include "virizorave/core/CKeltorMessageTargetInterface.h"

namespace zt::test {
namespace {

// A message that names itself; every target appends "<target>:<message>" to the journal.
class TMsg : public CKeltorMessage {
 public:
  TMsg(const char* szName, std::vector<std::string>* pJournal) : m_szName(szName), m_pJournal(pJournal) {}
  const char* GetMessageType() const override { return "TMsg"; }
  const char* m_szName;
  std::vector<std::string>* m_pJournal;
};

class TSender : public CKeltorValue, public CDispatcher {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TSender> s_typeData("testSender", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    return CKVType::Create(pPool, pTypeData);
  }
  CKeltorValue* GetOwnerValue() const override { return const_cast<TSender*>(this); }
  CDispatcher* GetDispatcher() const override { return const_cast<TSender*>(this); }
};

// Shared by the plain listener and the index listener.
struct TListening {
  std::string m_strName;
  std::function<void(const TMsg&)> m_fnOnMessage;
  CDispatchTargetLinkedList m_objDispatchList;

  bool Handle(const CKeltorMessage* pMsg) {
    const auto* pTMsg = static_cast<const TMsg*>(pMsg);
    pTMsg->m_pJournal->push_back(m_strName + ":" + pTMsg->m_szName);
    if (m_fnOnMessage) m_fnOnMessage(*pTMsg);
    return true;
  }
};

class TListener : public CKeltorValue, public TListening {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TListener> s_typeData("testListener", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorMessageTargetImpl<TListener>>();
    return lvType;
  }
  void DestroyValue() override { m_fnOnMessage = nullptr; }
  bool HandleMessageImpl(CDispatcher*, const CKeltorMessage* pMsg) { return Handle(pMsg); }
  CDispatchTargetLinkedList* GetMsgDispatchListImpl() { return &m_objDispatchList; }
};

class TIndex : public CKVKOTIndex, public TListening {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TIndex> s_typeData("testIndex", CKVKOTIndex::GetStaticTypeData());
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorMessageTargetImpl<TIndex>>();
    return lvType;
  }
  bool HandleMessageImpl(CDispatcher*, const CKeltorMessage* pMsg) { return Handle(pMsg); }
  CDispatchTargetLinkedList* GetMsgDispatchListImpl() { return CKVKOTIndex::GetMsgDispatchListImpl(); }
};

class DispatchLinkTest : public PoolTest {
 protected:
  void SetUp() override {
    StartPool<TSender, TListener, TIndex>();
    if (HasFatalFailure()) return;
    m_lvSender = m_pPool->CreateValue<TSender>();
  }
  void TearDown() override {
    m_lvSender = nullptr;
    PoolTest::TearDown();
  }
  KeltorPtr<TListener> Listener(const char* szName) {
    KeltorPtr<TListener> lv = m_pPool->CreateValue<TListener>();
    lv->m_strName = szName;
    return lv;
  }
  std::vector<std::string> Send(const char* szName) {
    std::vector<std::string> vecJournal;
    TMsg msg(szName, &vecJournal);
    EXPECT_TRUE(m_lvSender->DispatchMessage(&msg));
    return vecJournal;
  }
  static int32_t CountLinks(const CDispatchTargetLinkedList& rList) {
    int32_t n = 0;
    for (CDispatchTargetLink* p = rList.GetHeadLink(); p; p = p->GetNextInDispatchList()) ++n;
    return n;
  }

  KeltorPtr<TSender> m_lvSender;
};

using Journal = std::vector<std::string>;

TEST_F(DispatchLinkTest, SubscribersHearInOrderAfterTheIndexes) {
  KeltorPtr<TListener> lvA = Listener("A");
  KeltorPtr<TListener> lvB = Listener("B");
  KeltorPtr<TIndex> lvK = m_pPool->CreateValue<TIndex>();
  lvK->m_strName = "K";
  ASSERT_TRUE(CDispatchTargetLink::Create(m_lvSender.get(), lvA.get()));
  ASSERT_TRUE(CDispatchTargetLink::Create(m_lvSender.get(), lvB.get()));
  ASSERT_TRUE(CDispatchTargetLink::Create(m_lvSender.get(), lvK.get()));
  EXPECT_EQ(Send("m"), (Journal{"K:m", "A:m", "B:m"}));
  EXPECT_EQ(Send("n"), (Journal{"K:n", "A:n", "B:n"}));
}

TEST_F(DispatchLinkTest, UnsubscribingInsideAHandlerFinishesTheDeliveryAndSkipsLater) {
  KeltorPtr<TListener> lvA = Listener("A");
  KeltorPtr<TListener> lvB = Listener("B");
  KeltorPtr<TListener> lvC = Listener("C");
  for (TListener* lv : {lvA.get(), lvB.get(), lvC.get()}) CDispatchTargetLink::Create(m_lvSender.get(), lv);
  // A ends its own subscription (its link is in use) and C's (not yet served).
  lvA->m_fnOnMessage = [&](const TMsg&) {
    EXPECT_TRUE(lvA->m_objDispatchList.ClearDispatchList());
    EXPECT_TRUE(lvA->m_objDispatchList.GetHeadLink()->IsDestroyPending());
    EXPECT_TRUE(lvC->m_objDispatchList.ClearDispatchList());
    EXPECT_TRUE(lvC->m_objDispatchList.IsEmpty());
  };
  EXPECT_EQ(Send("m"), (Journal{"A:m", "B:m"}));
  EXPECT_TRUE(lvA->m_objDispatchList.IsEmpty());  // freed once the delivery left it
  EXPECT_EQ(Send("n"), (Journal{"B:n"}));
}

TEST_F(DispatchLinkTest, ASubscriberAddedDuringADispatchHearsTheNextMessage) {
  KeltorPtr<TListener> lvA = Listener("A");
  KeltorPtr<TListener> lvLate = Listener("L");
  CDispatchTargetLink::Create(m_lvSender.get(), lvA.get());
  lvA->m_fnOnMessage = [&](const TMsg&) {
    if (lvLate->m_objDispatchList.IsEmpty()) CDispatchTargetLink::Create(m_lvSender.get(), lvLate.get());
  };
  EXPECT_EQ(Send("m"), (Journal{"A:m"}));
  EXPECT_EQ(Send("n"), (Journal{"A:n", "L:n"}));
}

// A's handler sends m2 on the same dispatcher while m1 is on its way: m2 reaches every target
// first, then m1 goes on to the targets it had not reached. What else A's handler does before
// sending decides who hears what.
TEST_F(DispatchLinkTest, ANestedSendOnTheSameDispatcherLosesNoMessage) {
  struct Case {
    const char* szName;
    bool bUnlinkC;    // A ends C's subscription before sending m2
    bool bLinkLate;   // A subscribes L before sending m2
    bool bBUnlinksItselfOnM2;
    Journal expected;
    Journal expectedNext;  // a later send reaches exactly the targets still linked
  };
  const Case arrCases[] = {
      {"plain", false, false, false,
       {"A:m1", "A:m2", "B:m2", "C:m2", "B:m1", "C:m1"}, {"A:n", "B:n", "C:n"}},
      {"C unlinked", true, false, false,
       {"A:m1", "A:m2", "B:m2", "B:m1"}, {"A:n", "B:n"}},
      {"L linked during m1", false, true, false,
       {"A:m1", "A:m2", "B:m2", "C:m2", "L:m2", "B:m1", "C:m1"}, {"A:n", "B:n", "C:n", "L:n"}},
      // B's link is freed by the nested walk while the outer walk stands on A, its neighbour.
      {"B leaves while hearing m2", false, false, true,
       {"A:m1", "A:m2", "B:m2", "C:m2", "C:m1"}, {"A:n", "C:n"}},
  };
  for (const Case& c : arrCases) {
    SCOPED_TRACE(c.szName);
    KeltorPtr<TListener> lvA = Listener("A");
    KeltorPtr<TListener> lvB = Listener("B");
    KeltorPtr<TListener> lvC = Listener("C");
    KeltorPtr<TListener> lvL = Listener("L");
    for (TListener* lv : {lvA.get(), lvB.get(), lvC.get()}) {
      ASSERT_TRUE(CDispatchTargetLink::Create(m_lvSender.get(), lv));
    }
    lvA->m_fnOnMessage = [&](const TMsg& rMsg) {
      if (std::string(rMsg.m_szName) != "m1") return;
      if (c.bUnlinkC) {
        EXPECT_TRUE(lvC->m_objDispatchList.ClearDispatchList());
      }
      if (c.bLinkLate) {
        EXPECT_TRUE(CDispatchTargetLink::Create(m_lvSender.get(), lvL.get()));
      }
      TMsg m2("m2", rMsg.m_pJournal);
      EXPECT_TRUE(m_lvSender->DispatchMessage(&m2));
    };
    if (c.bBUnlinksItselfOnM2)
      lvB->m_fnOnMessage = [&](const TMsg&) { EXPECT_TRUE(lvB->m_objDispatchList.ClearDispatchList()); };
    EXPECT_EQ(Send("m1"), c.expected);
    lvA->m_fnOnMessage = nullptr;
    EXPECT_EQ(Send("n"), c.expectedNext);
    EXPECT_TRUE(m_lvSender->StopSendingAllMessages());
  }
}

// Each level of nesting interrupts the one above it; every message still reaches every target once.
TEST_F(DispatchLinkTest, DeeplyNestedSendsEachReachEveryTargetOnce) {
  KeltorPtr<TListener> lvA = Listener("A");
  KeltorPtr<TListener> lvB = Listener("B");
  CDispatchTargetLink::Create(m_lvSender.get(), lvA.get());
  CDispatchTargetLink::Create(m_lvSender.get(), lvB.get());
  static const char* const s_aszNames[] = {"m0", "m1", "m2", "m3"};
  int nDepth = 0;
  lvA->m_fnOnMessage = [&](const TMsg& rMsg) {
    if (nDepth + 1 >= 4 || std::string(rMsg.m_szName) != s_aszNames[nDepth]) return;
    ++nDepth;
    TMsg next(s_aszNames[nDepth], rMsg.m_pJournal);
    EXPECT_TRUE(m_lvSender->DispatchMessage(&next));
  };
  EXPECT_EQ(Send("m0"), (Journal{"A:m0", "A:m1", "A:m2", "A:m3", "B:m3", "B:m2", "B:m1", "B:m0"}));
}

TEST_F(DispatchLinkTest, ClearingAListWithALinkInUseKeepsItUntilTheDeliveryEnds) {
  KeltorPtr<TListener> lvA = Listener("A");
  KeltorPtr<TSender> lvOther1 = m_pPool->CreateValue<TSender>();
  KeltorPtr<TSender> lvOther2 = m_pPool->CreateValue<TSender>();
  CDispatchTargetLink::Create(lvOther1.get(), lvA.get());
  CDispatchTargetLink::Create(m_lvSender.get(), lvA.get());  // the middle link of A's list
  CDispatchTargetLink::Create(lvOther2.get(), lvA.get());
  ASSERT_EQ(CountLinks(lvA->m_objDispatchList), 3);
  lvA->m_fnOnMessage = [&](const TMsg&) {
    EXPECT_TRUE(lvA->m_objDispatchList.ClearDispatchList());
    EXPECT_EQ(CountLinks(lvA->m_objDispatchList), 1);
    EXPECT_TRUE(lvOther1->GetTargetList().IsEmpty());
    EXPECT_TRUE(lvOther2->GetTargetList().IsEmpty());
  };
  const CKeltorPool::Counters before = m_pPool->GetCounters();
  EXPECT_EQ(Send("m"), (Journal{"A:m"}));
  EXPECT_TRUE(lvA->m_objDispatchList.IsEmpty());
  EXPECT_TRUE(m_lvSender->GetTargetList().IsEmpty());
  EXPECT_EQ(m_pPool->GetCounters().nNumDeallocs - before.nNumDeallocs, 3);
}

TEST_F(DispatchLinkTest, DestroyingEitherEndUnlinks) {
  KeltorPtr<TListener> lvA = Listener("A");
  KeltorPtr<TListener> lvB = Listener("B");
  CDispatchTargetLink::Create(m_lvSender.get(), lvA.get());
  CDispatchTargetLink::Create(m_lvSender.get(), lvB.get());
  lvA = nullptr;
  EXPECT_EQ(Send("m"), (Journal{"B:m"}));
  m_lvSender = nullptr;
  EXPECT_TRUE(lvB->m_objDispatchList.IsEmpty());
}

TEST_F(DispatchLinkTest, RefusesTargetsOfAnotherPoolOrWithoutTheInterface) {
  CKeltorPool* pOther = new CKeltorPool();
  pOther->AddRef();
  pOther->InitBuiltinType<TListener>();
  ASSERT_TRUE(InitPoolForTest(pOther));
  {
    KeltorPtr<TListener> lvForeign = pOther->CreateValue<TListener>();
    LogCapture capture;
    EXPECT_EQ(CDispatchTargetLink::Create(m_lvSender.get(), lvForeign.get()), nullptr);
    EXPECT_TRUE(capture.Contains("pPool == lvTarget->GetPool() is false"));
    EXPECT_EQ(CDispatchTargetLink::Create(m_lvSender.get(), m_pPool->GetTrue()), nullptr);
    EXPECT_TRUE(capture.Contains("lvTarget->Implements<CKeltorMessageTargetInterface>() is false"));
    EXPECT_EQ(CDispatchTargetLink::Create(nullptr, lvForeign.get()), nullptr);
    EXPECT_TRUE(capture.Contains("Handed in NULL pDispatcher"));
  }
  pOther->CleanupPool();
  pOther->Release();
}

TEST_F(DispatchLinkTest, HandleCountStopsAtItsLimits) {
  KeltorPtr<TListener> lvA = Listener("A");
  CDispatchTargetLink* pLink = CDispatchTargetLink::Create(m_lvSender.get(), lvA.get());
  LogCapture capture;
  pLink->DecHandleCount();
  EXPECT_TRUE(capture.Contains("m_uiHandleCount > 0 is false"));
  for (int i = 0; i < 256; ++i) pLink->IncHandleCount();
  EXPECT_EQ(pLink->GetHandleCount(), 255u);
  EXPECT_EQ(capture.Count("m_uiHandleCount < MAX_HANDLE_COUNT is false"), 1u);
  EXPECT_FALSE(pLink->IsDestroyPending());
  for (int i = 0; i < 255; ++i) pLink->DecHandleCount();
}

}  // namespace
}  // namespace zt::test
