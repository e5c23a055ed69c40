#include <gtest/gtest.h>

#include <algorithm>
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
  static const CMessageType& GetStaticMessageType() {
    static CMessageType s_type("testMsg");
    return s_type;
  }
  const CMessageType& GetMessageType() const override { return GetStaticMessageType(); }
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
  CKeltorValue* GetOwner() const override { return const_cast<TSender*>(this); }
  CDispatcher* GetDispatcher() const override { return const_cast<TSender*>(this); }
};

// Shared by the plain listener and the index listener.
struct TListening {
  std::string m_strName;
  std::function<void(const TMsg&)> m_fnOnMessage;
  bool m_bAnswer = true;
  CDispatchTargetLinkedList m_objDispatchList;

  bool Handle(const CKeltorMessage* pMsg) {
    const auto* pTMsg = KeltorMessageCast<TMsg>(pMsg);
    if (!pTMsg) return false;
    pTMsg->m_pJournal->push_back(m_strName + ":" + pTMsg->m_szName);
    if (m_fnOnMessage) m_fnOnMessage(*pTMsg);
    return m_bAnswer;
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
  KeltorPtr<TIndex> Index(const char* szName) {
    KeltorPtr<TIndex> lv = m_pPool->CreateValue<TIndex>();
    lv->m_strName = szName;
    return lv;
  }
  std::vector<std::string> Send(const char* szName, bool bExpectedResult = true) {
    std::vector<std::string> vecJournal;
    TMsg msg(szName, &vecJournal);
    EXPECT_EQ(m_lvSender->DispatchMessageA(&msg), bExpectedResult);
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

// Indexes hear first, the last linked first, so that each is current when the others react.
TEST_F(DispatchLinkTest, TargetsHearInLinkOrderAfterTheIndexesNewestIndexFirst) {
  KeltorPtr<TListener> lvA = Listener("A");
  KeltorPtr<TListener> lvB = Listener("B");
  KeltorPtr<TIndex> lvK1 = Index("K1");
  KeltorPtr<TListener> lvC = Listener("C");
  KeltorPtr<TIndex> lvK2 = Index("K2");
  for (CKeltorValue* lv : {static_cast<CKeltorValue*>(lvA.get()), static_cast<CKeltorValue*>(lvB.get()),
                           static_cast<CKeltorValue*>(lvK1.get()), static_cast<CKeltorValue*>(lvC.get()),
                           static_cast<CKeltorValue*>(lvK2.get())}) {
    ASSERT_TRUE(m_lvSender->StartSendingMessagesTo(lv));
  }
  EXPECT_EQ(Send("m"), (Journal{"K2:m", "K1:m", "A:m", "B:m", "C:m"}));
  EXPECT_EQ(Send("n"), (Journal{"K2:n", "K1:n", "A:n", "B:n", "C:n"}));
}

TEST_F(DispatchLinkTest, NobodyLinkedMeansNothingToDo) {
  EXPECT_FALSE(m_lvSender->HasMsgTargets());
  EXPECT_EQ(Send("m"), Journal{});
}

TEST_F(DispatchLinkTest, AFailingHandlerFailsTheSendButNotTheOtherTargets) {
  KeltorPtr<TListener> lvA = Listener("A");
  KeltorPtr<TListener> lvB = Listener("B");
  KeltorPtr<TListener> lvC = Listener("C");
  for (TListener* lv : {lvA.get(), lvB.get(), lvC.get()}) m_lvSender->StartSendingMessagesTo(lv);
  lvA->m_bAnswer = false;
  EXPECT_EQ(Send("m", false), (Journal{"A:m", "B:m", "C:m"}));
  lvA->m_bAnswer = true;
  EXPECT_EQ(Send("n"), (Journal{"A:n", "B:n", "C:n"}));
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

TEST_F(DispatchLinkTest, ATargetLinkedDuringADispatchHearsOnlyTheNextMessage) {
  KeltorPtr<TListener> lvA = Listener("A");
  KeltorPtr<TListener> lvB = Listener("B");
  KeltorPtr<TListener> lvC = Listener("C");
  KeltorPtr<TListener> lvD = Listener("D");
  for (TListener* lv : {lvA.get(), lvB.get(), lvC.get()}) m_lvSender->StartSendingMessagesTo(lv);
  lvB->m_fnOnMessage = [&](const TMsg&) {
    if (lvD->m_objDispatchList.IsEmpty()) EXPECT_TRUE(m_lvSender->StartSendingMessagesTo(lvD.get()));
  };
  EXPECT_EQ(Send("m"), (Journal{"A:m", "B:m", "C:m"}));
  EXPECT_EQ(Send("n"), (Journal{"A:n", "B:n", "C:n", "D:n"}));
}

// B's link is in use while B ends it: it is freed, and its end logged, when B's handler returns.
TEST_F(DispatchLinkTest, ATargetUnlinkingItselfIsFreedAfterItsHandler) {
  ScopedLogLevel level(g_LogSrc_Virizorave, 15);
  KeltorPtr<TListener> lvA = Listener("A");
  KeltorPtr<TListener> lvB = Listener("B");
  KeltorPtr<TListener> lvC = Listener("C");
  for (TListener* lv : {lvA.get(), lvB.get(), lvC.get()}) m_lvSender->StartSendingMessagesTo(lv);
  LogCapture capture;
  auto EndsLogged = [&] {
    std::vector<LogRecord> vecEnds;
    for (const LogRecord& rRecord : capture.Records())
      if (rRecord.strText.rfind("-- Messages: ", 0) == 0) vecEnds.push_back(rRecord);
    return vecEnds;
  };
  const CKeltorPool::Counters before = m_pPool->GetCounters();
  std::size_t nEndsLoggedInHandler = 99;
  int64_t nFreedInHandler = -1;
  lvB->m_fnOnMessage = [&](const TMsg&) {
    EXPECT_TRUE(lvB->StopReceivingMessagesFrom(static_cast<CDispatcher*>(m_lvSender.get())));
    nEndsLoggedInHandler = EndsLogged().size();
    nFreedInHandler = m_pPool->GetCounters().nNumDeallocs - before.nNumDeallocs;
  };
  EXPECT_EQ(Send("m"), (Journal{"A:m", "B:m", "C:m"}));
  EXPECT_EQ(nEndsLoggedInHandler, 0u);
  EXPECT_EQ(nFreedInHandler, 0);
  EXPECT_EQ(m_pPool->GetCounters().nNumDeallocs - before.nNumDeallocs, 1);
  const std::vector<LogRecord> vecEnds = EndsLogged();
  ASSERT_EQ(vecEnds.size(), 1u);
  EXPECT_EQ(vecEnds[0].nLevel, 15);
  EXPECT_EQ(vecEnds[0].strSource, "Virizorave");
  EXPECT_EQ(vecEnds[0].strText, "-- Messages: " + std::string(m_lvSender->ToSafeDebugCStr()) + " => " +
                                    lvB->ToSafeDebugCStr());
  EXPECT_TRUE(lvB->m_objDispatchList.IsEmpty());
  EXPECT_EQ(Send("n"), (Journal{"A:n", "C:n"}));
}

TEST_F(DispatchLinkTest, StopSendingToATargetEndsEachOfItsLinks) {
  KeltorPtr<TListener> lvA = Listener("A");
  KeltorPtr<TListener> lvB = Listener("B");
  m_lvSender->StartSendingMessagesTo(lvA.get());
  m_lvSender->StartSendingMessagesTo(lvB.get());
  m_lvSender->StartSendingMessagesTo(lvA.get());
  EXPECT_EQ(Send("m"), (Journal{"A:m", "B:m", "A:m"}));
  EXPECT_TRUE(m_lvSender->StopSendingMessagesTo(lvA.get()));
  EXPECT_TRUE(lvA->m_objDispatchList.IsEmpty());
  EXPECT_EQ(Send("n"), (Journal{"B:n"}));
  EXPECT_TRUE(m_lvSender->StopSendingMessagesTo(lvA.get()));  // none left: still fine
}

TEST_F(DispatchLinkTest, StopSendingRefusesWhatIsNotItsOwn) {
  KeltorPtr<TListener> lvA = Listener("A");
  KeltorPtr<TSender> lvOther = m_pPool->CreateValue<TSender>();
  CDispatchTargetLink* pOthersLink = lvOther->StartSendingMessagesTo(lvA.get());
  LogCapture capture;
  EXPECT_EQ(m_lvSender->StartSendingMessagesTo(nullptr), nullptr);
  EXPECT_TRUE(capture.Contains("Handed in NULL lvTarget to CDispatcher::StartSendingMessagesTo"));
  EXPECT_FALSE(m_lvSender->StopSendingMessagesTo(static_cast<CKeltorValue*>(nullptr)));
  EXPECT_FALSE(m_lvSender->StopSendingMessagesTo(static_cast<CDispatchTargetLink*>(nullptr)));
  EXPECT_TRUE(capture.Contains("Handed in NULL pLink to CDispatcher::StopSendingMessagesTo"));
  EXPECT_FALSE(m_lvSender->StopSendingMessagesTo(pOthersLink));
  EXPECT_TRUE(capture.Contains("pLink->GetDispatcher() == this is false in CDispatcher::StopSendingMessagesTo"));
  EXPECT_TRUE(lvOther->HasMsgTargets());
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
      EXPECT_TRUE(m_lvSender->DispatchMessageA(&m2));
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
    EXPECT_TRUE(m_lvSender->DispatchMessageA(&next));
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

// A keeps sending from its own handler: 255 deliveries through A's link can be under way at once,
// the 256th is refused and logged, and the link and B come out of it whole.
TEST_F(DispatchLinkTest, TheTwoHundredFiftySixthNestedDeliveryThroughOneLinkIsRefused) {
  KeltorPtr<TListener> lvA = Listener("A");
  KeltorPtr<TListener> lvB = Listener("B");
  m_lvSender->StartSendingMessagesTo(lvA.get());
  m_lvSender->StartSendingMessagesTo(lvB.get());
  int nHeardByA = 0;
  int nSends = 1;
  int nFailedSends = 0;
  lvA->m_fnOnMessage = [&](const TMsg& rMsg) {
    ++nHeardByA;
    ++nSends;
    TMsg inner("x", rMsg.m_pJournal);
    if (!m_lvSender->DispatchMessageA(&inner)) ++nFailedSends;
  };
  LogCapture capture;
  std::vector<std::string> vecJournal;
  TMsg outer("x", &vecJournal);
  EXPECT_TRUE(m_lvSender->DispatchMessageA(&outer));
  EXPECT_EQ(nHeardByA, 255);
  EXPECT_EQ(nSends, 256);
  EXPECT_EQ(nFailedSends, 1);  // only the send that could not reach A
  EXPECT_EQ(capture.Count("m_uiHandleCount < MAX_HANDLE_COUNT is false"), 1u);
  EXPECT_EQ(std::count(vecJournal.begin(), vecJournal.end(), "B:x"), 256);
  EXPECT_EQ(m_lvSender->GetTargetList().GetHeadLink()->GetHandleCount(), 0u);
  lvA->m_fnOnMessage = nullptr;
  EXPECT_EQ(Send("n"), (Journal{"A:n", "B:n"}));
}

}  // namespace
}  // namespace zt::test
