// The value base as a message target and sender: its links to dispatchers, the order in which a
// dying value ends them, and change reports by property-name ID.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "virizorave/tests/containers/ContainerTestSupport.h"
#include "virizorave/core/CKeltorIndexedSetInterface.h"

namespace zt::test {
namespace {

// Watches a set and takes its own entry out of it when it goes: a clean-up that makes a
// dispatcher it listens to send.
class TWatcher : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TWatcher> s_typeData("testWatcher", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorMessageTargetImpl<TWatcher>>();
    return lvType;
  }
  void DestroyValue() override {
    m_bCleanedUp = true;
    if (m_lvSet) keltor::RemoveIndexedValue(m_lvSet.get(), m_nIndex);
    m_lvSet = nullptr;
  }
  bool HandleMessageImpl(CDispatcher*, const CKeltorMessage*) {
    ++*m_pnHeard;
    if (m_bCleanedUp) ++*m_pnHeardWhileCleaningUp;
    return true;
  }
  CDispatchTargetLinkedList* GetMsgDispatchListImpl() { return &m_objDispatchList; }

  KeltorPtr<CKVIndexedSet> m_lvSet;
  int32_t m_nIndex = -1;
  bool m_bCleanedUp = false;
  int32_t* m_pnHeard = nullptr;
  int32_t* m_pnHeardWhileCleaningUp = nullptr;
  CDispatchTargetLinkedList m_objDispatchList;
};

// Tells its targets that its last value went, from its own clean-up.
class TLoudSender : public CKeltorValue, public CDispatcher {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TLoudSender> s_typeData("testLoudSender", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    return CKVType::Create(pPool, pTypeData);
  }
  CKeltorValue* GetOwner() const override { return const_cast<TLoudSender*>(this); }
  CDispatcher* GetDispatcher() const override { return const_cast<TLoudSender*>(this); }
  void DestroyValue() override {
    CKMsg_IndexedValueRemoved msg(this, 0, GetNullValue());
    *m_pbSent = DispatchMessageA(&msg);
  }
  bool* m_pbSent = nullptr;
};

class ValueMessagesTest : public ContainerTest {
 protected:
  void SetUp() override { StartPool<TInt, TFloat, TStr, TPlain, TRecorderValue, TWatcher, TLoudSender>(); }
  KeltorPtr<TRecorderValue> Target() { return m_pPool->CreateValue<TRecorderValue>(); }
  static int32_t CountLinks(CDispatchTargetLinkedList& rList) {
    int32_t n = 0;
    for (CDispatchTargetLink* p = rList.GetHeadLink(); p; p = p->GetNextInDispatchList()) ++n;
    return n;
  }
};

TEST_F(ValueMessagesTest, OneCallStopsEveryDispatcherTheValueHears) {
  KeltorPtr<CKVIndexedSet> lvSetA = CKVIndexedSet::Create(m_pPool);
  KeltorPtr<CKVIndexedSet> lvSetB = CKVIndexedSet::Create(m_pPool);
  KeltorPtr<TRecorderValue> lvTarget = Target();
  ASSERT_NE(lvTarget->StartReceivingMessagesFrom(lvSetA.get()), nullptr);
  ASSERT_NE(lvTarget->StartReceivingMessagesFrom(lvSetB.get()), nullptr);
  lvSetA->AddIndexedValueImpl(I(1).get());
  lvSetB->AddIndexedValueImpl(I(2).get());
  EXPECT_EQ(lvTarget->m_vecLines, Lines({"added 0 1", "size 0->1", "length 0->1", "added 0 2", "size 0->1",
                                         "length 0->1"}));

  EXPECT_TRUE(lvTarget->StopReceivingAllMessages());
  EXPECT_EQ(CountLinks(lvTarget->m_objDispatchList), 0);
  EXPECT_FALSE(lvSetA->HasMsgTargets());
  EXPECT_FALSE(lvSetB->HasMsgTargets());
  lvTarget->m_vecLines.clear();
  lvSetA->AddIndexedValueImpl(I(3).get());
  lvSetB->AddIndexedValueImpl(I(4).get());
  EXPECT_TRUE(lvTarget->m_vecLines.empty());
}

TEST_F(ValueMessagesTest, StoppingOneDispatcherLeavesTheOthers) {
  KeltorPtr<CKVIndexedSet> lvSetA = CKVIndexedSet::Create(m_pPool);
  KeltorPtr<CKVIndexedSet> lvSetB = CKVIndexedSet::Create(m_pPool);
  KeltorPtr<TRecorderValue> lvTarget = Target();
  lvTarget->StartReceivingMessagesFrom(lvSetA.get());
  lvTarget->StartReceivingMessagesFrom(lvSetB.get());

  LogCapture capture;
  EXPECT_TRUE(lvTarget->StopReceivingMessagesFrom(static_cast<CDispatcher*>(lvSetA.get())));
  EXPECT_TRUE(lvTarget->StopReceivingMessagesFrom(static_cast<CDispatcher*>(lvSetA.get())));  // nothing left to end
  EXPECT_TRUE(capture.Texts().empty());
  lvSetA->AddIndexedValueImpl(I(1).get());
  lvSetB->AddIndexedValueImpl(I(2).get());
  EXPECT_EQ(lvTarget->m_vecLines, Lines({"added 0 2", "size 0->1", "length 0->1"}));
}

// A value asked twice, while a message is delivered to it, to stop hearing a dispatcher it is
// linked to twice: the link in use only ends when the delivery leaves, so the second request
// must end the other link rather than mark the first one again.
TEST_F(ValueMessagesTest, ASecondStopWhileHandlingEndsTheSecondLink) {
  KeltorPtr<CKVIndexedSet> lvSet = CKVIndexedSet::Create(m_pPool);
  KeltorPtr<TRecorderValue> lvTarget = Target();
  lvTarget->StartReceivingMessagesFrom(lvSet.get());
  lvTarget->StartReceivingMessagesFrom(lvSet.get());
  // The newer link is served second and is the first the value's list names: stop from there.
  int32_t nDeliveries = 0;
  lvTarget->m_fnOnMessage = [&](const CKeltorMessage&) {
    if (++nDeliveries < 2) return;
    lvTarget->StopReceivingMessagesFrom(static_cast<CDispatcher*>(lvSet.get()));
    lvTarget->StopReceivingMessagesFrom(static_cast<CDispatcher*>(lvSet.get()));
    lvTarget->m_fnOnMessage = nullptr;
  };
  lvSet->AddIndexedValueImpl(I(1).get());
  EXPECT_FALSE(lvSet->HasMsgTargets());
  EXPECT_EQ(CountLinks(lvTarget->m_objDispatchList), 0);
  EXPECT_EQ(lvTarget->m_vecLines, Lines({"added 0 1", "added 0 1"}));
}

TEST_F(ValueMessagesTest, RefusedLinkRequestsAreLoggedWithTheirCheck) {
  KeltorPtr<CKVIndexedSet> lvSet = CKVIndexedSet::Create(m_pPool);
  KeltorPtr<TRecorderValue> lvTarget = Target();
  KeltorPtr<TRecorderValue> lvOther = Target();
  CDispatchTargetLink* pOthersLink = lvOther->StartReceivingMessagesFrom(lvSet.get());
  ASSERT_NE(pOthersLink, nullptr);
  const std::string strTarget = lvTarget->ToSafeDebugCStr();

  struct Row {
    const char* szName;
    std::function<bool()> fnCall;
    std::string strExpected;
  };
  const Row arrRows[] = {
      {"start, no dispatcher", [&] { return lvTarget->StartReceivingMessagesFrom(nullptr) != nullptr; },
       "Handed in NULL pDispatcher to " + strTarget},
      {"stop, no dispatcher", [&] { return lvTarget->StopReceivingMessagesFrom(static_cast<CDispatcher*>(nullptr)); },
       "Handed in NULL pDispatcher to " + strTarget},
      {"stop, no link", [&] { return lvTarget->StopReceivingMessagesFrom(static_cast<CDispatchTargetLink*>(nullptr)); },
       "Handed in NULL pLink to " + strTarget},
      {"stop, another value's link", [&] { return lvTarget->StopReceivingMessagesFrom(pOthersLink); },
       "pLink->GetTarget() == this is false in " + strTarget},
  };
  for (const Row& row : arrRows) {
    SCOPED_TRACE(row.szName);
    LogCapture capture;
    EXPECT_FALSE(row.fnCall());
    ASSERT_EQ(capture.Records().size(), 1u);
    EXPECT_EQ(capture.Records()[0].strSource, "Keltor Verification");
    EXPECT_EQ(capture.Texts()[0], row.strExpected);
  }
  EXPECT_TRUE(lvSet->HasMsgTargets());  // the other value's link survived the refusal

  // A value that cannot be a target: the link is refused and the refusal is told in its terms.
  KeltorPtr<CKeltorValue> lvPlain = m_pPool->CreateValue<TPlain>();
  LogCapture capture;
  EXPECT_EQ(lvPlain->StartReceivingMessagesFrom(lvSet.get()), nullptr);
  EXPECT_TRUE(capture.Contains("Creation of pLink failed in " + std::string(lvPlain->ToSafeDebugCStr())));
}

// The bridge links itself through the value base: the base's one call ends its following.
TEST_F(ValueMessagesTest, TheBridgeFollowsItsInputThroughTheValueBaseLinks) {
  KeltorPtr<CKVIndexedSet> lvInput = CKVIndexedSet::Create(m_pPool);
  KeltorPtr<CKVIndexedSet> lvOutput = CKVIndexedSet::Create(m_pPool);
  KeltorPtr<CKVIndexedSetBridge> lvBridge = CKVIndexedSetBridge::Create(m_pPool, lvInput.get());
  ASSERT_TRUE(lvBridge->SetOutput(lvOutput.get()));
  lvInput->AddIndexedValueImpl(I(5).get());
  EXPECT_EQ(lvOutput->GetSizeImpl(), 1);

  EXPECT_TRUE(lvBridge->StopReceivingMessagesFrom(static_cast<CDispatcher*>(lvInput.get())));
  lvInput->AddIndexedValueImpl(I(6).get());
  EXPECT_EQ(lvOutput->GetSizeImpl(), 1);
  EXPECT_FALSE(lvInput->HasMsgTargets());
}

TEST_F(ValueMessagesTest, StopReceivingAllMessagesEndsTheBridgesUpdates) {
  KeltorPtr<CKVIndexedSet> lvInput = CKVIndexedSet::Create(m_pPool);
  KeltorPtr<CKVIndexedSet> lvOutput = CKVIndexedSet::Create(m_pPool);
  KeltorPtr<CKVIndexedSetBridge> lvBridge = CKVIndexedSetBridge::Create(m_pPool, lvInput.get());
  ASSERT_TRUE(lvBridge->SetOutput(lvOutput.get()));
  EXPECT_TRUE(lvBridge->StopReceivingAllMessages());
  lvInput->AddIndexedValueImpl(I(5).get());
  EXPECT_EQ(lvOutput->GetSizeImpl(), 0);
  // Taking the output back afterwards still finds nothing more to stop.
  LogCapture capture;
  EXPECT_TRUE(lvBridge->ClearOutput());
  EXPECT_TRUE(capture.Texts().empty());
}

// A dying value ends its links before its own clean-up, so nothing reaches it once it has begun
// releasing what it holds.
TEST_F(ValueMessagesTest, AValueHearsNothingDuringItsOwnCleanUp) {
  KeltorPtr<CKVIndexedSet> lvSet = CKVIndexedSet::Create(m_pPool);
  int32_t nHeard = 0, nHeardWhileCleaningUp = 0;
  {
    KeltorPtr<TWatcher> lvWatcher = m_pPool->CreateValue<TWatcher>();
    lvWatcher->m_pnHeard = &nHeard;
    lvWatcher->m_pnHeardWhileCleaningUp = &nHeardWhileCleaningUp;
    lvWatcher->m_lvSet = lvSet;
    ASSERT_NE(lvWatcher->StartReceivingMessagesFrom(lvSet.get()), nullptr);
    lvWatcher->m_nIndex = lvSet->AddIndexedValueImpl(I(9).get());
    EXPECT_EQ(nHeard, 3);  // added, size, length
  }
  EXPECT_EQ(lvSet->GetSizeImpl(), 0);  // the clean-up did run
  EXPECT_EQ(nHeardWhileCleaningUp, 0);
  EXPECT_EQ(nHeard, 3);
  EXPECT_FALSE(lvSet->HasMsgTargets());
}

// ... and a dying sender tells no one: a target handed the sender in a message could keep it.
TEST_F(ValueMessagesTest, ADyingSenderHasNoTargetsLeftForItsCleanUp) {
  KeltorPtr<TRecorderValue> lvTarget = Target();
  bool bSent = false;
  {
    KeltorPtr<TLoudSender> lvSender = m_pPool->CreateValue<TLoudSender>();
    lvSender->m_pbSent = &bSent;
    ASSERT_NE(lvTarget->StartReceivingMessagesFrom(lvSender.get()), nullptr);
  }
  EXPECT_TRUE(bSent);
  EXPECT_TRUE(lvTarget->m_vecLines.empty());
  EXPECT_EQ(CountLinks(lvTarget->m_objDispatchList), 0);
}

TEST_F(ValueMessagesTest, ContainerTypesNameTheirPropertyIDs) {
  struct Row {
    KeltorPtr<CKeltorValue> lvContainer;
    int32_t nID;
    const char* szName;
  };
  const Row arrRows[] = {
      {CKVIndexedSet::Create(m_pPool), CKVIndexedSet::kPropID_length, "length"},
      {CKVIndexedSet::Create(m_pPool), CKVIndexedSet::kPropID_size, "size"},
      {CKVIndexedList::Create(m_pPool), CKVIndexedList::kPropID_length, "length"},
      {CKVIndexedList::Create(m_pPool), CKVIndexedList::kPropID_size, "size"},
      {CKVLinkedList::Create(m_pPool), CKVLinkedList::kPropID_size, "size"},
      {CKVLinkedList::Create(m_pPool), CKVLinkedList::kPropID_first, "first"},
      {CKVLinkedList::Create(m_pPool), CKVLinkedList::kPropID_last, "last"},
  };
  for (const Row& row : arrRows) {
    SCOPED_TRACE(row.szName);
    KeltorPtr<CKVString> lvName = m_pPool->GetString(row.szName);
    EXPECT_EQ(row.lvContainer->GetPropNameByID(row.nID), lvName.get());
    EXPECT_TRUE(row.lvContainer->IsPropNameWithID(lvName.get(), row.nID));
    EXPECT_FALSE(row.lvContainer->IsPropNameWithID(m_pPool->GetString("other").get(), row.nID));
  }
}

TEST_F(ValueMessagesTest, AChangeReportByIDReachesTheTargetsUnderItsName) {
  KeltorPtr<CKVIndexedSet> lvSet = CKVIndexedSet::Create(m_pPool);
  Recorder rec(lvSet.get());
  EXPECT_TRUE(lvSet->DispatchPropValueChanged(CKVIndexedSet::kPropID_size, I(4), I(5)));
  EXPECT_EQ(rec.Take(), Lines({"size 4->5"}));
  // The containers' own reports go the same way.
  KeltorPtr<CKVIndexedList> lvList = CKVIndexedList::Create(m_pPool);
  Recorder recList(lvList.get());
  lvList->AppendListItemImpl(I(8).get());
  EXPECT_EQ(recList.Take(), Lines({"inserted 0 8", "length 0->1", "size 0->1"}));
}

TEST_F(ValueMessagesTest, RefusedChangeReportsNameWhatIsMissing) {
  KeltorPtr<CKVIndexedSet> lvSet = CKVIndexedSet::Create(m_pPool);
  KeltorPtr<CKVTuple> lvTuple = CKVTuple::Create(m_pPool, 0);  // names its IDs, sends nothing
  const std::string strSet = lvSet->ToSafeDebugCStr();
  const std::string strTuple = lvTuple->ToSafeDebugCStr();
  struct Row {
    const char* szName;
    std::function<bool()> fnCall;
    std::vector<std::string> vecExpected;
  };
  const Row arrRows[] = {
      {"no old value", [&] { return lvSet->DispatchPropValueChanged(CKVIndexedSet::kPropID_size, nullptr, I(1)); },
       {"Handed in NULL lvOldValue to " + strSet}},
      {"no new value", [&] { return lvSet->DispatchPropValueChanged(CKVIndexedSet::kPropID_size, I(1), nullptr); },
       {"Handed in NULL lvNewValue to " + strSet}},
      {"unknown ID", [&] { return lvSet->DispatchPropValueChanged(2, I(1), I(2)); },
       {"nPropNameID < m_arrPropNames.GetSize() is false in [Type ",
        "lvPropName is NULL in " + strSet}},
      {"no dispatcher", [&] { return lvTuple->DispatchPropValueChanged(CKVTuple::kPropID_size, I(1), I(2)); },
       {"pDispatcher is NULL in " + strTuple}},
  };
  for (const Row& row : arrRows) {
    SCOPED_TRACE(row.szName);
    LogCapture capture;
    EXPECT_FALSE(row.fnCall());
    const auto vecTexts = capture.Texts();
    ASSERT_EQ(vecTexts.size(), row.vecExpected.size());
    for (std::size_t i = 0; i < vecTexts.size(); ++i)
      EXPECT_EQ(vecTexts[i].rfind(row.vecExpected[i], 0), 0u) << vecTexts[i];
    EXPECT_EQ(capture.Records().back().strFunction, "CKeltorValue::DispatchPropValueChanged");
  }
}

}  // namespace
}  // namespace zt::test
